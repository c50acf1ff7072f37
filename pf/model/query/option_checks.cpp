/*
 * Answers its questions from rule states read through IDataMgr and locks read through
 * CCustomizeInfo. The forbidden checks scan one feature's option list for a code. The selection
 * check takes the early exits first, then the feature's own lock, then the records the rules name
 * as causes or solutions.
 */
#include "model/query/option_checks.h"

#include <vector>

#include "constraint/rule/cst_info.h"
#include "description/customize/customize.h"
#include "description/query/feature_queries.h"
#include "interface/data_mgr_interface.h"
#include "model/devicemodel/driver_customize_info.h"

namespace Qvpf {
namespace {

// The action code of a rule that forbids an option outright.
constexpr int kForbiddenCode = 5;

}  // namespace

bool IsOptionForbidden(IDataMgr* data, const std::string& feature, const std::string& option) {
  CCstOptionsInfo info;
  if (!data->GetOptionsInfo(0, 0, feature, &info)) return false;
  for (const auto& entry : info.GetList())
    if (entry.option == option && entry.code == kForbiddenCode) return true;
  return false;
}

bool IsCurrentOptionForbidden(IDataMgr* data, const std::string& feature) {
  std::string current;
  return data->GetOption(feature, &current) == S_OK && IsOptionForbidden(data, feature, current);
}

bool CanSelectOptionUnderCustomization(IDataMgr* data, const std::string& feature, const std::string& option) {
  IDeviceModelMgr* manager = data->GetDeviceModelMgr();
  CDriverCustomizeInfo driver(manager, nullptr, data->GetPrinter());
  if (!driver.GetCustomizedDriverState()) return true;
  // Comes before the lock test, so the current option is accepted even when the feature is locked
  // to another.
  if (IsFeatureCurrentOption(data, feature, option)) return true;
  CCustomizeInfo customize(manager);
  // An option that is itself the locked one passes here but still has to pass the rule checks
  // below.
  if (customize.IsLocked(feature.c_str()) && !customize.IsLockedToOption(feature.c_str(), option.c_str()))
    return false;
  // A record refuses the option only when its feature is locked to exactly the option the record
  // names.
  auto lockedAt = [&](const CstRecord& record) {
    return customize.IsLockedToOption(record.feature.c_str(), record.option.c_str());
  };
  CWhyCstInfo why;
  data->ExplainAndReset(0, 0, feature, option, &why);
  const int code = why.GetResultCode();
  if (code == 6 || code == 9 || code == 10)
    for (const auto& cause : why.GetCauses())
      if (lockedAt(*cause)) return false;
  CFinalSolutionsInfo final;
  data->ChangeOptionWithLockRules(0, 0, feature, option, &final);
  for (const auto& solution : final.GetSolutions())
    if (lockedAt(*solution)) return false;
  return true;
}

}  // namespace Qvpf
