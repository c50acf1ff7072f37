#include "favctrls_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "favorite_save_dialog.h"
#include "select_favorite_combo.h"

namespace Qvpf {

void RegisterFavoriteControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* name : {"CMB_T003_SelectFavoriteName", "CMB_T013_SelectFavoriteName"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_SelectFavoriteName>);
    CDspCreator::RegisterDialog("CDlgFavoriteSaveSetting", &CDspCreator::MakeTab<CDlgFavoriteSaveSetting>);
    CCtrCreator::RegisterControl("CMB_D058_SaveSettingName",
                                 &CCtrCreator::MakeControl<CEditComboBox_Favoriate_PCLDQZ>);
  });
}

}  // namespace Qvpf
