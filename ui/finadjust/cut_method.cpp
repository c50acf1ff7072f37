/*
 * Lets the base handler deal with a change first, then treats it as a new cut method if
 * "CutMethod" gets an option other than the one in the data. Explain marks such a change and
 * ChangeOption adds the resets to its solutions. Both compare with the data, so they depend on it
 * still holding the old option when they run.
 */
#include "cut_method.h"

#include <vector>

#include "constraint/rule/cst_info.h"
#include "msg_info.h"

namespace Qvpf {

const std::array<const char*, 16> kCutMethodResetFeatures = {
    "EnableFinishingSizeShift",      "FinishingSizeShift_HeadTail", "FinishingSizeShift_Fore",
    "EnableImagePositionShift",      "ImagePositionShift_Height",   "ImagePositionShift_Width",
    "EnableTrimAngleShift_HeadTail", "EnableTrimAngleShift_Fore",   "TrimAngleShift_Head",
    "TrimAngleShift_Tail",           "TrimAngleShift_Fore",         "EnableTrimPositionShift",
    "TrimPositionShift_HeadTail",    "EnableCoverPositionShift",    "CoverPositionShift_Vertical",
    "CoverPositionShift_Horizontal"};

bool CCstHandler_CutMethod::IsCutMethodChange(const std::string& feature, const std::string& option) {
  if (feature != "CutMethod") return false;
  std::string current;
  // A current option that cannot be read counts as a change, so the resets are made rather than
  // skipped.
  return FAILED(data_->GetOption("CutMethod", &current)) || current != option;
}

bool CCstHandler_CutMethod::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                    CWhyCstInfo* why, bool reset) {
  if (!CCstHandler_Override::Explain(r1, r2, feature, option, why, reset)) return false;
  if (why && IsCutMethodChange(feature, option)) {
    // A stronger answer of the rules (a refusal, a message) is kept.
    if (why->GetResultCode() < kCstSilentChange) why->SetResultCode(kCstSilentChange);
    why->AddCause("CutMethod", option, 0);
  }
  return true;
}

bool CCstHandler_CutMethod::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                                         CFinalSolutionsInfo* final) {
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  bool changed = IsCutMethodChange(feature, option);
  // The request may name another feature while the rules bring in a new cut method, so the
  // collected solutions are searched as well.
  if (final)
    for (const auto& record : final->GetSolutions())
      changed = changed || IsCutMethodChange(record->feature, record->option);
  if (!changed || !final) return true;
  for (const char* reset : kCutMethodResetFeatures) {
    std::vector<std::string> defaults;
    // A feature whose default cannot be read, or is empty, is passed over and the others are still
    // reset.
    if (SUCCEEDED(data_->GetFeatureAttribute(reset, "*DefaultOption:", &defaults)) && !defaults.empty())
      final->SetSolution(reset, defaults.front());
  }
  return true;
}

LRESULT CComboBox_PerfectBindingPaperSize::CommitSelection(CMsgInfo* record) {
  // Records the feature's name, not the chosen size, and does so whatever the base commit then
  // answers.
  data_->SetOption("CenterPaperSize", GetFeatureName());
  return CComboBox::CommitSelection(record);
}

}  // namespace Qvpf
