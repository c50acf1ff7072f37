// The special-pages paper summaries.
#include "sp_paper_summary.h"

#include "description/text/string_convert.h"
#include "sp_paper_combo.h"

namespace Qvpf {
namespace {

constexpr int kHidden = 10;

}  // namespace

void CEditBox_SPPaperSummary::AppendSettingLine(const std::string& feature, std::u16string* text) {
  std::u16string name, option;
  data_->GetFeatureDisplayName(feature, &name);
  const std::string keyword = SPSettingOf(data_, feature);
  data_->GetOptionDisplayName(feature, keyword, &option);
  if (feature.rfind("SPPaperSize", 0) == 0) option = SPPaperOptionText(data_, feature, keyword, option);
  *text += RemoveMnemonics(DecorateTitleText(name)) + u": " + option + u"\r\n";
}

std::u16string CEditBox_SPPaperSummary::BuildPaperSummary(bool secondSet) {
  const std::string set = secondSet ? "2nd" : "";
  const std::string inserter = "SPTray8Inserter" + set;
  std::u16string text;
  if (data_->GetFeatureAction(inserter) == kHidden || SPSettingOf(data_, "IsOpenAddExceptionsDialog") != "False" ||
      SPSettingOf(data_, inserter) != "On") {
    for (const char* feature : {"SPPaperSize", "SPPaperColor", "SPPaperType"})
      if (SPSettingOf(data_, std::string(feature) + "NoChange") != "On") AppendSettingLine(feature + set, &text);
    if (text.empty() && !data_->GetDescriptionResourceString(kSPNoChangeText, &text)) text.clear();
    return text;
  }
  data_->GetFeatureDisplayName(inserter, &text);
  return RemoveMnemonics(DecorateTitleText(text));
}

std::u16string CEditBox_SPPaperSummary::BuildJobSettingSummary() {
  std::u16string text;
  AppendSettingLine(SPSettingOf(data_, "FitToNewPage") == "Off" ? "PaperSize" : "OutputPaperSize", &text);
  AppendSettingLine("PaperColor", &text);
  AppendSettingLine("PaperType", &text);
  return text;
}

LRESULT CEditBox_SPPaperSummary::Refresh(CMsgInfo*) {
  GetChangeFlags();
  std::u16string text;
  if (name_.ends_with("_JobSettingReferenceSummary")) {
    text = BuildJobSettingSummary();
  } else {
    text = BuildPaperSummary(name_ == "EDT_D035_BackCoverPaperSummary" || name_ == "EDT_D039_SPPaperSummary2nd");
  }
  SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return 1;
}

std::string CEditBox_SPPaperSummary::GetSummaryMenuName() {
  static const struct {
    const char* box;
    const char* button;
    const char* menu;
  } kMenus[] = {{"EDT_D036_InsertPaperSummary", "BTN_D036_InsertSelectPaper", "MN_InsertSelectPaper"},
                {"EDT_D035_CoverPaperSummary", "BTN_D035_CoverSelectPaper", "MN_CoverSelectPaper"},
                {"EDT_D035_BackCoverPaperSummary", "BTN_D035_BackCoverSelectPaper", "MN_BackCoverSelectPaper"},
                {"EDT_D037_ExceptionPaperSummary", "BTN_D037_ExceptionSelectPaper", "MN_ExceptionSelectPaper"}};
  for (const auto& row : kMenus) {
    if (name_ != row.box) continue;
    return MenuButtonAllows(row.button) ? row.menu : std::string();
  }
  return {};
}

}  // namespace Qvpf
