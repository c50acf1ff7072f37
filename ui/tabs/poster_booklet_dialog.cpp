/*
 * Fills in the booklet-maximum note and guards the sheets-per-subset count. A commit runs through
 * the base box first, and the limit check then reads the settings from the data manager; over the
 * limit, a yes/no message decides whether finishing and folding go off or the earlier count
 * returns.
 */
#include "poster_booklet_dialog.h"

#include "booklet_limits.h"
#include "constraint/message/numbered.h"
#include "msg_info.h"
#include "velwin/dialog.h"
#include "velwin/msgbox.h"

namespace Qvpf {

LRESULT CStaticText_CenterMarginInfo::Refresh(CMsgInfo*) {
  GetChangeFlags();
  std::u16string text;
  std::string option;
  // If the maximum cannot be read, text stays empty and the note is blanked.
  if (SUCCEEDED(data_->GetOption("MaxBookletNumber", &option))) {
    std::u16string format, name;
    data_->GetFeatureDisplayName("CenterMarginInfo", &format);
    data_->GetOptionDisplayName("MaxBookletNumber", option, &name);
    text = ReplaceFirstPercentS(format, name, 255);
  }
  SetDlgItemTextW(dialog_, itemId_, text.c_str());
  RefreshDisplayState();
  return 1;
}

std::u16string CSpinEditBox_SheetsPerSubsets::BuildTitleText() {
  SetTitleStringId(0);
  return CSpinEditBox::BuildTitleText();
}

LRESULT CSpinEditBox_SheetsPerSubsets::CommitValue(CMsgInfo* record) {
  std::u16string before;
  // Read ahead of the base commit, which may replace it; the No branch needs the old count for
  // both box and model.
  if (FAILED(data_->GetOptionW("SheetsPerSubsets", &before))) before.clear();
  const LRESULT result = CSpinEditBox::CommitValue(record);
  if (!IsSubsetOverSaddleStitchLimit(data_)) return result;
  std::string now;
  if (FAILED(data_->GetOption("SheetsPerSubsets", &now))) now.clear();
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_08 message(data_, strings, dialog_, MB_YESNO | MB_ICONINFORMATION);
  const MessagePairs causes = {{"SheetsPerSubsets", now},
                               {"PageLayout", "Booklet"},
                               {"Divide", "CustomSubsets"},
                               {"BookletFinishing", "FoldAndStaple"}};
  const MessagePairs solutions = {{"BookletFinishing", "Off"}, {"FoldingType", "Off"}};
  if (message.ShowWith("SheetsPerSubsets", now.c_str(), causes, solutions)) {
    data_->SetOption("BookletFinishing", "Off");
    data_->SetOption("FoldingType", "Off");
    // Posted rather than sent, so the refresh for the two changed options is handled after this
    // commit has returned.
    PostMessageW(dialog_, UIM_REFRESH, 0, 0);
  } else {
    SetText(before);
    data_->SetOptionW("SheetsPerSubsets", before);
  }
  return result;
}

}  // namespace Qvpf
