// The cover and insert option combo boxes.
#include "sp_option_combos.h"

#include "sp_list_model.h"

namespace Qvpf {

bool CopyFrontCoverPaper(IDataMgr* data, const std::string& before, const std::string& after) {
  if (after != "Both" || (before != "FrontOnly" && before != "BothDifferent")) return false;
  for (const char* feature :
       {"SPPaperSize", "SPPaperType", "SPPaperColor", "SPTray8Inserter", "OpenSPAdvancedPaperSelection"}) {
    std::string option;
    if (SUCCEEDED(data->GetOption(feature, &option))) data->SetOption(std::string(feature) + "2nd", option);
  }
  return true;
}

LRESULT CComboBox_CoverOptions::CommitSelection(CMsgInfo* record) {
  std::string before, after;
  data_->GetOption("CoverOptions", &before);
  const LRESULT answer = CComboBox::CommitSelection(record);
  data_->GetOption("CoverOptions", &after);
  CopyFrontCoverPaper(data_, before, after);
  return answer;
}

void CComboBox_InsertOptions::UpdateDisplayState(HWND window) {
  // Where several inserts go cannot be changed for all of them at once.
  if (CSP_ListViewDisplayInfo::GetInstance(data_, 0)->IsMultiEdit())
    SetDisplayState(kDisplayDisabled, window);
  else
    CComboBox::UpdateDisplayState(window);
}

}  // namespace Qvpf
