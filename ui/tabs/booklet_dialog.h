#pragma once
// The booklet creation and booklet finishing dialogs: the centre margin and
// its unit, subsets of a number of sheets, folding or folding and stapling.
// A saddle-stitched booklet holds at most the model's maximum of sheets;
// the divide and finishing choices lower a larger count to it, a typed
// larger count drops the stapling.
#include <memory>
#include <string>

#include "constraint/lock/cst_handler_override.h"
#include "edit_box_value.h"
#include "open_flag_dialog.h"
#include "radio_buttons.h"
#include "spin_edit_box.h"
#include "unit_controls.h"

namespace Qvpf {

class CDlgBookletCreation : public CDspDlg_OpenFlag {
 public:
  CDlgBookletCreation(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(layoutName), permission, "IsOpenBookletCreationDialog") {}
};

// The units are dimmed while the page layout is not a booklet.
class CCstHandler_BookletCreationUnits : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_BookletCreationUnits(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "PageLayout", "Booklet", true, kCstDimout) {}
};

// A change that would put more sheets than the maximum into a stapled
// booklet: the rules' check, then a change that also lowers the count.
class CCstHandler_BookletLimit : public CCstHandler_Override {
 public:
  using LimitTest = bool (*)(IDataMgr*, const std::string&, const std::string&);
  CCstHandler_BookletLimit(ICstHandler* inner, IDataMgr* data, LimitTest test)
      : CCstHandler_Override(inner), data_(data), test_(test) {}
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 protected:
  // The answer to a change over the limit that the rules allow.
  virtual void MarkOverLimit(CWhyCstInfo* why);

  IDataMgr* data_;  // not owned
  LimitTest test_;
};

// On a DQZ model the user is asked, with the settings that meet.
class CCstHandler_Divide : public CCstHandler_BookletLimit {
 public:
  CCstHandler_Divide(ICstHandler* inner, IDataMgr* data);

 protected:
  void MarkOverLimit(CWhyCstInfo* why) override;
};

class CCstHandler_BookletFinishing : public CCstHandler_BookletLimit {
 public:
  CCstHandler_BookletFinishing(ICstHandler* inner, IDataMgr* data);
};

class CRadioButtons_BookletCreationUnits
    : public TUnitsControl<CRadioButtons_Units, CCstHandler_BookletCreationUnits> {
 public:
  CRadioButtons_BookletCreationUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                     const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CRadioButtons_Divide : public TUnitsControl<CRadioButtons, CCstHandler_Divide> {
 public:
  CRadioButtons_Divide(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CRadioButtons_BookletFinishing : public TUnitsControl<CRadioButtons, CCstHandler_BookletFinishing> {
 public:
  CRadioButtons_BookletFinishing(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

// A typed count over the maximum is kept; the stapling goes.
class CEditBox_SheetsPerSubsets : public CEditBox_Value {
 public:
  CEditBox_SheetsPerSubsets(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CEditBox_Value(context, data, dialog, std::move(name), 1) {}
  LRESULT CommitValue(CMsgInfo* record) override;
};

// Stored in tenths of a millimetre, always whole millimetres; shown in
// millimetres or in tenths of an inch (as hundredths).
class CSpinEditBox_CenterMarginWidth : public CSpinEditBox_Decimal {
 public:
  CSpinEditBox_CenterMarginWidth(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 const std::string&)
      : CSpinEditBox_Decimal(context, data, dialog, std::move(name), 0, 10, true) {}
  int ToStoredValue(int shown) override;
  int ToShownValue(int stored) override;
};

// The conversions themselves. unit: 0 millimetres, 1 inches, 2 points.
int CenterMarginToStored(int shown, int unit);
int CenterMarginToShown(int stored, int unit, int maximum, int minimum);

}  // namespace Qvpf
