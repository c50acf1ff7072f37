/*
 * Sends both controls' set-up through one shared helper, so picture and title obey the same
 * availability test.
 */
#include "favorite_group.h"

#include "favorite_tab_buttons.h"

namespace Qvpf {

bool CBitmapCtrl_Favorites::Initialize(CToolTip* tooltip) { return InitializeIfFeatureAvailable(this, tooltip); }

bool CStaticText_Favorites::Initialize(CToolTip* tooltip) { return InitializeIfFeatureAvailable(this, tooltip); }

}  // namespace Qvpf
