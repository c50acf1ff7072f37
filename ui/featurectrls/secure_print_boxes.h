#pragma once
// The secure-print boxes: the user ID (which frees the passcode only while
// it is set), the passcode (at least the model's minimum of digits on OK),
// and the name a stored job is retrieved by.
#include <string>

#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_SecurePrintUserID : public CEditBoxMBCS_UserID {
 public:
  using CEditBoxMBCS_UserID::CEditBoxMBCS_UserID;
  // As the control factory makes it (the page's name is not needed).
  CEditBox_SecurePrintUserID(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS_UserID(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
  bool IsInRange(const std::u16string& text) override;

 protected:
  // The passcode's layout item, freed only while a user ID is typed.
  virtual const char* PasscodeItem() { return "EDT_D002_SecurePrintPasscode"; }
  // The user ID's length against its maximum, and its cut to it.
  virtual size_t UserIdLength(const std::u16string& text);
  virtual bool CutUserId(std::u16string* text) { return TruncateToLimit(text); }
};

// The private mailbox's user ID counts and cuts bytes of the device code
// page, whatever text the device takes.
class CEditBox_PrivateMailboxUserID : public CEditBox_SecurePrintUserID {
 public:
  using CEditBox_SecurePrintUserID::CEditBox_SecurePrintUserID;

 protected:
  const char* PasscodeItem() override { return "EDT_D092_SecurePrintPasscode"; }
  size_t UserIdLength(const std::u16string& text) override;
  bool CutUserId(std::u16string* text) override;
};

class CEditBox_SecurePrintPasscode : public CEditBoxSBCS {
 public:
  using CEditBoxSBCS::CEditBoxSBCS;
  // As the control factory makes it (the page's name is not needed).
  CEditBox_SecurePrintPasscode(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}
  bool Validate() override;
  LRESULT CommitText(CMsgInfo* record) override;
  void ShowInvalidMessage() override;
};

class CEditBoxMBCS_DocName : public CEditBoxMBCS {
 public:
  using CEditBoxMBCS::CEditBoxMBCS;
  // As the control factory makes it (the page's name is not needed).
  CEditBoxMBCS_DocName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
  void ShowInvalidMessage() override;
};

// The length of a text in the device's units: UTF-16 units when the device
// takes UTF-8 job text, else bytes of the device code page.
size_t DeviceTextLength(IDataMgr* data, const std::u16string& text);

// A dialog item of a layout item's attribute ("Resource" the box, "Title"
// its label); null when the layout or this dialog has none.
HWND LayoutItemWindow(IDataMgr* data, HWND dialog, const char* item, const char* attribute);

}  // namespace Qvpf
