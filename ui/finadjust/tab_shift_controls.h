#pragma once
// The tab margin shift: a template fixes the shift value (127 tenths of a
// millimetre, "NoShift" 0) and its unit, and keeps the value, its units and
// their text dimmed; only a custom shift lets the user set them.
#include <optional>
#include <string>

#include "combo_box.h"
#include "spin_edit_box.h"
#include "unit_controls.h"

namespace Qvpf {

// The value a shift option fixes; none for a custom shift.
std::optional<int> TabShiftTemplateValue(const std::string& option);
// Writes that value into "TabMarginShiftValue".
void ApplyTabShiftTemplate(IDataMgr* data, const std::string& option);

class CCstHandler_TabMarginShift : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_TabMarginShift(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "TabMarginShift", "Custom", true, kCstDimout) {}
};

class CRadioButtons_TabMarginShiftUnits : public TUnitsControl<CRadioButtons_Units, CCstHandler_TabMarginShift> {
 public:
  CRadioButtons_TabMarginShiftUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                    const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
  // A template's unit: inches for Letter, millimetres for A4.
  unsigned GetChangeFlags() override;
};

class CSpinEditBox_TabMarginShiftValue : public TUnitsControl<CSpinEditBox_Decimal, CCstHandler_TabMarginShift> {
 public:
  CSpinEditBox_TabMarginShiftValue(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                   const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 1, 10, true) {}
  LRESULT Refresh(CMsgInfo* record) override;
};

class CStaticText_TabMarginShiftUnitsText : public TUnitsControl<CStaticText_Units, CCstHandler_TabMarginShift> {
 public:
  CStaticText_TabMarginShiftUnitsText(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                      const std::string& page)
      : TUnitsControl(context, data, dialog, std::move(name), page, 0) {}
};

class CComboBox_TabMarginShift : public CComboBox {
 public:
  CComboBox_TabMarginShift(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  LRESULT CommitSelection(CMsgInfo* record) override;
};

}  // namespace Qvpf
