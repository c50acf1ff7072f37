#pragma once
// Controls of the basic, tray and general tabs that differ from the
// generic ones only in how they show: the dual-colour hue's icons, the
// output bin text that follows the finishing, and the output colour
// buttons kept across re-initialisation.
#include <memory>
#include <string>

#include "combo_box.h"
#include "constraint/outputbin/cst_handler_output_bin.h"
#include "radio_buttons.h"
#include "static_text.h"

namespace Qvpf {

class CIconicComboBox_DualColorHue : public CIconicComboBox {
 public:
  CIconicComboBox_DualColorHue(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&)
      : CIconicComboBox(context, data, dialog, std::move(name)) {}
  // The hue pictures sit further left and higher than other icons; the
  // text stays where the generic box puts it.
  void DrawIconItem(DRAWITEMSTRUCT* item) override;
  void OffsetIconRect(DRAWITEMSTRUCT* item) override;
};

class CStaticText_OutputBin : public CStaticTextDescription {
 public:
  CStaticText_OutputBin(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& page)
      : CStaticTextDescription(context, data, dialog, std::move(name), page, 0) {}
  bool Initialize(CToolTip* tooltip) override;
  // The bin the finishing needs is written first, when there is one.
  LRESULT Refresh(CMsgInfo* record) override;

 private:
  std::unique_ptr<CCstHandler_OutputBin> bins_;
};

class CRadioButtons_OutputColor : public CRadioButtons {
 public:
  CRadioButtons_OutputColor(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CRadioButtons(context, data, dialog, std::move(name), 3) {}
  bool Initialize(CToolTip* tooltip) override;
};

}  // namespace Qvpf
