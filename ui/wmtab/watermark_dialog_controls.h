#pragma once
// The watermark edit dialog's own controls: the name and text fields
// (which follow every keystroke and refuse a text of blanks), the position
// buttons (a new anchor starts without offsets), the colour, font and
// bitmap buttons, which ask the user through the common dialogs.
#include <memory>
#include <string>

#include "button.h"
#include "edit_box_text.h"
#include "gdi_info.h"
#include "radio_buttons.h"

namespace Qvpf {

// String resources of the dialog.
enum : UINT {
  kTextNewWatermarkName = 21089,
  kTextNewWatermarkText = 21091,
  kTextBitmapFilterName = 41137,
  kTextBitmapFilterPattern = 41138,
  kTextBitmapFolder = 41140,
};

// The string module's name, and one of its texts (empty when missing).
std::u16string WatermarkStringModule(IDataMgr* data);
std::u16string WatermarkString(IDataMgr* data, UINT id);

class CEditBox_WmName : public CEditBoxMBCS {
 public:
  CEditBox_WmName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}

  // The characters the device takes, and not blanks only.
  bool IsAllowedText(const std::u16string& text) override;
  // Every keystroke reaches the feature, so that the preview follows it.
  LRESULT CommitText(CMsgInfo* record) override;
  void ShowInvalidMessage() override;
};

class CRadioButtons_WmPosition : public CRadioButtons {
 public:
  CRadioButtons_WmPosition(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CRadioButtons(context, data, dialog, std::move(name), 0) {}
  LRESULT OnCommand(CMsgInfo* record) override;
};

// The buttons that ask the user: the command runs the button's own action
// and then refreshes the page.
class CButton_WmAction : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
  virtual void OpenAction() = 0;
};

class CButton_OpenStampColor : public CButton_WmAction {
 public:
  using CButton_WmAction::CButton_WmAction;
  void OpenAction() override;
};

class CButton_OpenStampFont : public CButton_WmAction {
 public:
  CButton_OpenStampFont(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CButton_WmAction(context, data, dialog, std::move(name), std::move(page)),
        screen_(std::make_unique<GDIInfo>()) {}
  void OpenAction() override;
  // The stored font with its sizes in screen pixels; false when the stored
  // record is not a whole font.
  virtual bool GetLogFont(LOGFONTW* font);
  // Stores the font with its sizes in points.
  virtual void SetLogFont(const LOGFONTW& font);

 private:
  std::unique_ptr<GDIInfo> screen_;
};

class CButton_OpenSelectBitmap : public CButton_WmAction {
 public:
  using CButton_WmAction::CButton_WmAction;
  void OpenAction() override;
};

}  // namespace Qvpf
