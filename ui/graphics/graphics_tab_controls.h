#pragma once
// The graphics tab's own controls: the print-position summary, the
// application-zoom slider and value box, and the toner-save pair of which
// the layout shows one (check box or combo box) as its text item's
// feature says.
#include <string>

#include "check_box.h"
#include "combo_box.h"
#include "edit_box_summary.h"
#include "edit_box_value.h"
#include "slider_ctrl.h"

namespace Qvpf {

// Fixed-point text of a shift stored in tenths of a millimetre: d digits
// after the point, a leading "-" for a negative value; empty when it would
// not fit in 255 characters.
std::u16string FormatShiftValue(int value, int decimals);
// Hundredths of an inch of tenths of a millimetre, rounded half up, the
// sign kept.
int TenthsMmToHundredthsInch(int value);

class CEditBox_ImageShiftSummary : public CEditBox_Summary {
 public:
  CEditBox_ImageShiftSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CEditBox_Summary(context, data, dialog, std::move(name)) {}

  LRESULT Refresh(CMsgInfo* record) override;
  std::string GetSummaryMenuName() override { return {}; }

  virtual std::u16string FormatValue(int value);
  // The summary's text as the current settings give it.
  std::u16string BuildSummaryText();

 private:
  bool InchDisplay();

  short decimals_ = 1;
};

// The slider takes the zoom's companion items (its scale texts) with it.
class CSliderCtrl_AppZoomValue : public CSliderCtrl {
 public:
  CSliderCtrl_AppZoomValue(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CSliderCtrl(context, data, dialog, std::move(name)) {}
  void UpdateDisplayState(HWND window) override;
};

// Checked only while the graphics tab is the page shown.
class CEditBox_AppZoomValue : public CEditBox_Value {
 public:
  CEditBox_AppZoomValue(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBox_Value(context, data, dialog, std::move(name), 1) {}
  bool Validate() override;
};

// How a toner-save control shows itself as the text item's feature says:
// false when it is the other control's turn (this one is hidden).
bool ApplyTonerSaveText(CCtrlBase* control, const char* ownTitle, DisplayState state);

class CCheckBox_TonerSave : public CCheckBox {
 public:
  CCheckBox_TonerSave(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CCheckBox(context, data, dialog, std::move(name)) {}
  void UpdateDisplayState(HWND window) override;
};

class CComboBox_TonerSave : public CComboBox {
 public:
  CComboBox_TonerSave(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  void UpdateDisplayState(HWND window) override;
};

}  // namespace Qvpf
