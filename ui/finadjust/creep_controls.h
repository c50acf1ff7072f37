#pragma once
// The creep dialogs: the units dimmed while creep is off, the paper type
// that brings the creep size read for it when the dialog opened, and the
// margin field whose shown limits are rounded away from zero.
#include <string>

#include "combo_box.h"
#include "spin_edit_box.h"
#include "unit_controls.h"

namespace Qvpf {

class CCstHandler_CreepSettingUnits : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_CreepSettingUnits(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "Creep", "Off", false, kCstDimout) {}
};

class CRadioButtons_CreepSettingUnits : public TUnitsControl<CRadioButtons_Units, CCstHandler_CreepSettingUnits> {
 public:
  CRadioButtons_CreepSettingUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                  const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CComboBox_CreepPaperType : public CComboBox {
 public:
  CComboBox_CreepPaperType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override;
  void RefreshDisplayState() override;
  LRESULT CommitSelection(CMsgInfo* record) override;
  // "CreepSize" from the size kept for the chosen paper type.
  virtual void ApplyCreepSize();

 private:
  int normalSize_ = 0;
  int thickSize_ = 0;
  bool hasNormal_ = false;
  bool hasThick_ = false;
};

// A limit of the shown range moved half a shown digit away from zero, so
// that shown with fewer digits than stored it rounds away from zero.
int RoundLimitAwayFromZero(int limit, int scale, int shownDigits);

class CSpinEditBox_CreepMarginSize : public CSpinEditBox_Decimal {
 public:
  CSpinEditBox_CreepMarginSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&)
      : CSpinEditBox_Decimal(context, data, dialog, std::move(name), 0, 10, true) {}
  void GetDisplayRange(int* maximum, int* minimum) override;
};

}  // namespace Qvpf
