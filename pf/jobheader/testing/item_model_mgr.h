#pragma once
// A table model for the job-header tests that also answers what the items
// ask of the constraint rules.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "model/testing/table_model_mgr.h"

namespace Qvpf::testing {

// The table model with the constraint answers the items ask for: features
// the rules make unavailable, and the changes of the print-time rules.
class ItemModelMgr : public TableModelMgr {
 public:
  std::set<std::string> unavailable;
  // None: the print-time preparation fails.
  std::optional<std::vector<std::pair<std::string, std::string>>> printTimeChanges;

  bool CheckAllConstraints() override { return true; }
  bool IsFeatureShown(const std::string& feature) override { return !unavailable.contains(feature); }
  bool PrepareForPrinting(CFinalSolutionsInfo* solutions) override {
    if (!printTimeChanges || !solutions) return false;
    for (const auto& [feature, option] : *printTimeChanges) solutions->SetSolution(feature, option);
    return true;
  }
};

}  // namespace Qvpf::testing
