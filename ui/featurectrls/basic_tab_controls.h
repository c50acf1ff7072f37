#pragma once
// The basic tab's controls with rules of their own: the application zoom
// switch and value, the job type that refuses a sample print of one copy,
// and the copies box that keeps a sample print at two copies or more.
#include <string>

#include "check_box.h"
#include "description/query/feature_queries.h"
#include "combo_box.h"
#include "edit_box_value.h"
#include "spin_edit_box.h"

namespace Qvpf {

// Ticked, the application zoom starts at 100 % with the focus in its value.
class CCheckBox_ApplicationZoom : public CCheckBox {
 public:
  CCheckBox_ApplicationZoom(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CCheckBox(context, data, dialog, std::move(name)) {}
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CEditBox_ApplicationZoom : public CEditBox_Value {
 public:
  CEditBox_ApplicationZoom(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CEditBox_Value(context, data, dialog, std::move(name), 1) {}
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  bool IsValidText(const std::u16string& text) override;
};

class CComboBox_JobType : public CComboBox {
 public:
  CComboBox_JobType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  LRESULT CommitSelection(CMsgInfo* record) override;
};

class CSpinEditBox_Copies : public CSpinEditBox {
 public:
  CSpinEditBox_Copies(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CSpinEditBox(context, data, dialog, std::move(name)) {}
  LRESULT OnDeltaPos(CMsgInfo* record) override;
  bool IsValidText(const std::u16string& text) override;
  void ShowInvalidMessage() override;

 private:
  bool IsSamplePrint() { return IsFeatureCurrentOption(data_, "JobType", "SamplePrint"); }
  void ShowSamplePrintConflict();
};

// The second model's copies: the same rules, its text centred in the
// field's height.
class CSpinEditBox_Copies_Marlo : public CSpinEditBox_Copies {
 public:
  using CSpinEditBox_Copies::CSpinEditBox_Copies;
  bool Initialize(CToolTip* tooltip) override;
};

}  // namespace Qvpf
