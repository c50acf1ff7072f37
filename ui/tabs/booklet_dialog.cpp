/*
 * Applies the booklet sheet limit to proposed changes and typed counts, and converts the centre
 * margin between stored and shown values. A handler asks the rules first through its base class,
 * then uses the limit test given to its constructor to alter the answer or add a lowered sheet
 * count to the change. The edit box works the other way round: it commits the number, then drops
 * stapling and folding if the settings are over.
 */
#include "booklet_dialog.h"

#include <string>

#include "booklet_limits.h"
#include "description/query/feature_queries.h"

namespace Qvpf {

bool CCstHandler_BookletLimit::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                       CWhyCstInfo* why, bool reset) {
  // A refusal by the rules stands: the limit is tested only for a change they allow.
  if (!CCstHandler_Override::Explain(r1, r2, feature, option, why, reset)) return false;
  if (why && test_(data_, feature, option)) MarkOverLimit(why);
  return true;
}

void CCstHandler_BookletLimit::MarkOverLimit(CWhyCstInfo* why) { why->SetResultCode(kCstSilentChange); }

bool CCstHandler_BookletLimit::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                                            CFinalSolutionsInfo* final) {
  // Tested before the change: the settings it starts from.
  const bool over = test_(data_, feature, option);
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  // With 25 sheets and "Sheets_15" the change also carries SheetsPerSubsets=15; a null final skips
  // this.
  if (over && final) final->SetSolution("SheetsPerSubsets", std::to_string(GetMaxBookletSheets(data_)));
  return true;
}

CCstHandler_Divide::CCstHandler_Divide(ICstHandler* inner, IDataMgr* data)
    : CCstHandler_BookletLimit(inner, data, &IsDivideOverBookletLimit) {}

void CCstHandler_Divide::MarkOverLimit(CWhyCstInfo* why) {
  if (!IsFeatureCurrentOption(data_, "PDLKind", "DQZ")) {
    why->SetResultCode(kCstSilentChange);
    return;
  }
  why->SetResultCode(kCstSelectionChange);
  std::string sheets;
  if (FAILED(data_->GetOption("SheetsPerSubsets", &sheets))) sheets.clear();
  why->AddCause("SheetsPerSubsets", sheets, 0);
  // These three can be literals: the limit test has already matched the proposed divide choice and
  // the current layout and finishing.
  why->AddCause("PageLayout", "Booklet", 0);
  why->AddCause("Divide", "CustomSubsets", 0);
  why->AddCause("BookletFinishing", "FoldAndStaple", 0);
}

CCstHandler_BookletFinishing::CCstHandler_BookletFinishing(ICstHandler* inner, IDataMgr* data)
    : CCstHandler_BookletLimit(inner, data, &IsBookletFinishingOverLimit) {}

LRESULT CEditBox_SheetsPerSubsets::CommitValue(CMsgInfo* record) {
  const LRESULT result = CEditBox_Value::CommitValue(record);
  // The test reads the count from the settings, so it must follow the commit.
  if (IsSubsetOverSaddleStitchLimit(data_)) {
    data_->SetOption("BookletFinishing", "Off");
    data_->SetOption("FoldingType", "Off");
  }
  return result;
}

int CenterMarginToStored(int shown, int unit) {
  switch (unit) {
    case 1: {
      // Hundredths of an inch to micrometres, then whole millimetres.
      const int64_t micrometres = int64_t(shown) * 1000 * 254000 / 1000000;
      // 50 hundredths give 12700 micrometres, rounded to 13 mm and stored as 130.
      return int((micrometres + 500) / 1000 * 10);
    }
    case 2: return 0;
    default: return shown;
  }
}

int CenterMarginToShown(int stored, int unit, int maximum, int minimum) {
  switch (unit) {
    case 1: {
      // Needs 64 bits: 130 already makes a product of 13 billion.
      const int64_t units = int64_t(stored) * 100 * 1000000 / 254000;
      // At a limit the tenths are cut, so the shown value stays in range.
      const bool atLimit = stored >= maximum || stored <= minimum;
      // 300 gives 118110, shown as 120 when rounded but 110 at a limit.
      return int((atLimit ? units : units + 5000) / 10000 * 10);
    }
    case 2: return 0;
    default: return stored;
  }
}

int CSpinEditBox_CenterMarginWidth::ToStoredValue(int shown) { return CenterMarginToStored(shown, GetUnitKind()); }

int CSpinEditBox_CenterMarginWidth::ToShownValue(int stored) {
  return CenterMarginToShown(stored, GetUnitKind(), GetMaximum(), GetMinimum());
}

}  // namespace Qvpf
