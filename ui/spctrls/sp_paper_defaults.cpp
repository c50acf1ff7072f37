// The special-pages Defaults buttons.
#include "sp_paper_defaults.h"

#include "sp_default_command.h"
#include "sp_list_model.h"
#include "sp_paper_combo.h"

namespace Qvpf {
namespace {

// Runs the defaults command for the dialog's page layout, then adjusts its result. In a multiple
// edit, companions left "Off" go back to "On"; otherwise the paper dialog's two cover sets are
// made equal when they share one paper.
bool IsOption(IDataMgr* data, const char* feature, const char* option) {
  std::string value;
  return SUCCEEDED(data->GetOption(feature, &value)) && value == option;
}

}  // namespace

bool CButton_DefaultSPPaper::IsNoChangeMode() { return IsSPMultipleEdit(data_); }

int CButton_DefaultSPPaper::RestoreDefault() {
  const int origin = context_ ? context_->UiKind() : CSystemUIInfo::kDocumentProperties;
  CUICmd_Default_SP(data_, origin, GetPageLayoutName()).Execute();
  if (IsNoChangeMode()) {
    // The defaults of a multiple edit keep each page's own paper.
    for (const char* companion : {"SPPaperSizeNoChange", "SPPaperColorNoChange", "SPPaperTypeNoChange"})
      if (IsOption(data_, companion, "Off")) data_->SetOption(companion, "On");
    if (name_ == "BTN_D037_Defaults" && IsOption(data_, "ExceptionDuplexNoChange", "Off"))
      data_->SetOption("ExceptionDuplexNoChange", "On");
  } else if (name_ == "BTN_D039_Defaults" || name_ == "BTN_D039_Defaults2nd") {
    // The button names the source: "BTN_D039_Defaults" copies the first set to the second,
    // "BTN_D039_Defaults2nd" the second to the first. The inserter settings are not copied.
    if (IsOption(data_, "CoverOptions", "Both")) CopyCoverPaper(data_, name_ == "BTN_D039_Defaults", false);
  }
  return 1;
}

}  // namespace Qvpf
