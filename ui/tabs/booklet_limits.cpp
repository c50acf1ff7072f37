/*
 * Decides whether a stapled booklet would hold more sheets than the model's maximum. Three tests
 * take a proposed feature and option and combine them with the current settings; the fourth looks
 * at current settings alone. All four end in the same comparison of the stored count with the
 * maximum parsed from an option keyword.
 */
#include "booklet_limits.h"

#include <climits>

#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

bool Is(IDataMgr* data, const char* feature, const char* option) {
  return IsFeatureCurrentOption(data, feature, option);
}

}  // namespace

int GetMaxBookletSheets(IDataMgr* data) {
  std::string keyword;
  if (FAILED(data->GetOption("MaxBookletNumber", &keyword))) return 0;
  const size_t underscore = keyword.rfind('_');
  // "Sheets_15" is read from index 7, a plain "20" from index 0.
  const size_t first = underscore == std::string::npos ? 0 : underscore + 1;
  // Wider than int, so the step past INT_MAX can be seen before it is returned.
  long long n = 0;
  for (size_t i = first; i < keyword.size() && keyword[i] >= '0' && keyword[i] <= '9'; ++i) {
    n = n * 10 + (keyword[i] - '0');
    // A keyword of more digits than an int holds names no smaller limit.
    if (n > INT_MAX) return INT_MAX;
  }
  return int(n);
}

bool IsOverBookletLimit(IDataMgr* data) {
  int sheets = 0;
  if (FAILED(data->GetOptionInt("SheetsPerSubsets", &sheets))) sheets = 0;
  // A count equal to the maximum is still within the limit.
  return GetMaxBookletSheets(data) < sheets;
}

bool IsDivideOverBookletLimit(IDataMgr* data, const std::string& feature, const std::string& option) {
  // The current Divide value is not consulted: moving from AutoSubsets to CustomSubsets with 25
  // sheets over 15 counts as over.
  return feature == "Divide" && option == "CustomSubsets" && Is(data, "PageLayout", "Booklet") &&
         Is(data, "BookletFinishing", "FoldAndStaple") && IsOverBookletLimit(data);
}

bool IsBookletFinishingOverLimit(IDataMgr* data, const std::string& feature, const std::string& option) {
  return Is(data, "PDLKind", "PS") && feature == "BookletFinishing" && option == "FoldAndStaple" &&
         Is(data, "PageLayout", "Booklet") && Is(data, "Divide", "CustomSubsets") && IsOverBookletLimit(data);
}

bool IsFoldOverBookletLimit(IDataMgr* data, const std::string& feature, const std::string& option) {
  // BookletFinishing is left out here, so this fold can be over the limit even while finishing is
  // "Fold".
  return Is(data, "PDLKind", "PS") && feature == "FoldingType" && option == "BiFoldAndStapleMultiple" &&
         Is(data, "PageLayout", "Booklet") && Is(data, "Divide", "CustomSubsets") && IsOverBookletLimit(data);
}

bool IsSubsetOverSaddleStitchLimit(IDataMgr* data) {
  return Is(data, "PageLayout", "Booklet") && Is(data, "Divide", "CustomSubsets") &&
         Is(data, "BookletFinishing", "FoldAndStaple") && IsOverBookletLimit(data);
}

}  // namespace Qvpf
