#pragma once
// The cut method of perfect binding: a new cut method puts the sixteen fine
// adjustments back to their defaults within the same change. The cut-method
// combo box and the two paper-size combo boxes pass their changes through
// that rule; a paper-size choice also records which size the user set last.
#include <array>
#include <string>

#include "combo_box.h"
#include "constraint/lock/cst_handler_override.h"
#include "interface/data_mgr_interface.h"
#include "unit_controls.h"

namespace Qvpf {

// The adjustments a new cut method resets, in the order they are reset.
extern const std::array<const char*, 16> kCutMethodResetFeatures;

class CCstHandler_CutMethod : public CCstHandler_Override {
 public:
  CCstHandler_CutMethod(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  // A new cut method is always carried out as a silent change.
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  // Adds the adjustments' defaults when the change, or one it brings,
  // gives "CutMethod" a new option.
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 private:
  bool IsCutMethodChange(const std::string& feature, const std::string& option);

  IDataMgr* data_;  // not owned
};

class CComboBox_CutMethod : public TUnitsControl<CComboBox, CCstHandler_CutMethod> {
 public:
  CComboBox_CutMethod(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name)) {}
};

// The body paper and finished size combo boxes.
class CComboBox_PerfectBindingPaperSize : public TUnitsControl<CComboBox, CCstHandler_CutMethod> {
 public:
  CComboBox_PerfectBindingPaperSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                    const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name)) {}
  LRESULT CommitSelection(CMsgInfo* record) override;
};

}  // namespace Qvpf
