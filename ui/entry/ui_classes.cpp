#include "ui_classes.h"

#include "accounting_registration.h"
#include "customform_registration.h"
#include "devoptions_registration.h"
#include "favctrls_registration.h"
#include "feature_registration.h"
#include "graphics_registration.h"
#include "hfctrls_registration.h"
#include "paperout_registration.h"
#include "sp_registration.h"
#include "tab_registration.h"
#include "treetabs_registration.h"
#include "urlctrls_registration.h"
#include "wmtab_registration.h"

namespace velui {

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
  Qvpf::RegisterHeaderFooterClasses();
  Qvpf::RegisterWebAddressClasses();
}

}  // namespace velui
