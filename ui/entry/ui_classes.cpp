/*
 * Calls the registration function of each part of the user interface in turn, so that their
 * classes can be made by name afterwards. It holds no state and gets no result back from the
 * calls.
 */
#include "ui_classes.h"

#include "accounting_registration.h"
#include "customform_registration.h"
#include "devoptions_registration.h"
#include "favctrls_registration.h"
#include "feature_registration.h"
#include "graphics_registration.h"
#include "hfctrls_registration.h"
#include "paperout_registration.h"
#include "separator_dialogs.h"
#include "size_dialogs.h"
#include "sp_registration.h"
#include "tab_registration.h"
#include "treetabs_registration.h"
#include "urlctrls_registration.h"
#include "wmtab_registration.h"
#include "finadjust_registration.h"
#include "formctrls_registration.h"
#include "formtab_registration.h"
#include "colourdlg_registration.h"
#include "feedmap_registration.h"

namespace velui {

// Nothing here guards against a second call; the favourites' function, for one, brings its own
// std::call_once. A new part needs a call here, or its names stay unregistered unless something
// else registers them.
void RegisterUiClasses() {
  Qvpf::RegisterTabClasses();
  Qvpf::RegisterFeatureControls();
  Qvpf::RegisterSpecialPagesClasses();
  Qvpf::RegisterAccountingClasses();
  Qvpf::RegisterPaperOutputClasses();
  Qvpf::RegisterCustomFormClasses();
  Qvpf::RegisterTreeTabClasses();
  Qvpf::RegisterGraphicsClasses();
  Qvpf::RegisterDeviceOptionsClasses();
  Qvpf::RegisterFavoriteControls();
  Qvpf::RegisterWatermarkTabClasses();
  Qvpf::RegisterFinishingAdjustClasses();
  Qvpf::RegisterFormControls();
  Qvpf::RegisterWatermarkFormTabClasses();
  Qvpf::RegisterColourDialogClasses();
  Qvpf::RegisterFeedmapClasses();
  Qvpf::RegisterSizeDialogClasses();
  Qvpf::RegisterSeparatorsClasses();
  Qvpf::RegisterHeaderFooterClasses();
  Qvpf::RegisterWebAddressClasses();
}

}  // namespace velui
