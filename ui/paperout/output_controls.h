#pragma once
// The paper/output tab's output controls: the output-colour picture and
// combos, which stay hidden on a model without their feature, and the
// Defaults button of the paper/output, basic and general tabs, whose reset
// follows the printer's language.
#include <string>

#include "bitmap_ctrl.h"
#include "button.h"
#include "combo_box.h"

namespace Qvpf {

class CBitmapCtrl_OutputColor : public CSelectOptionBitmap {
 public:
  CBitmapCtrl_OutputColor(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& = {})
      : CSelectOptionBitmap(context, data, dialog, std::move(name)) {}
};

// Hidden and disabled, with no display info, without the feature.
class CComboBox_OutputColor : public CComboBox {
 public:
  CComboBox_OutputColor(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& = {})
      : CComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override;
};

class CComboBox_OutputMethod : public CComboBox_OutputColor {
 public:
  using CComboBox_OutputColor::CComboBox_OutputColor;
};

// The PCL, DQZ and RQTM languages forget the favourite last picked; PS,
// PCL and RQTM reset through the command that leaves the settings kept
// outside the driver, every other language (or none readable) through the
// plain one.
class CButton_DefaultPaperOutput : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

}  // namespace Qvpf
