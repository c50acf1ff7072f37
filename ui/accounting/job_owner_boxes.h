#pragma once
// The account text boxes of the accounting and user-details dialogs: the
// job owner (cut to what the device takes, never only blanks; the login
// name shown read-only where it is the owner), the owner's password, the
// billing ID (which frees its password box only while it is set) and the
// billing password (at least the model's minimum on OK).
#include <string>

#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_JobOwnerName : public CEditBoxMBCS {
 public:
  LRESULT CommitText(CMsgInfo* record) override;
  bool IsInRange(const std::u16string& text) override;
  void ShowInvalidMessage() override;
  bool TruncateToLimit(std::u16string* text) override;

 protected:
  CEditBox_JobOwnerName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}
  // The cut and display-info update of each text change.
  void UpdateOwnerText();
};

class CEditBox_JobOwnerName_Init : public CEditBox_JobOwnerName {
 public:
  CEditBox_JobOwnerName_Init(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CEditBox_JobOwnerName(context, data, dialog, std::move(name)) {}
  bool Validate() override;
  LRESULT Refresh(CMsgInfo* record) override;
  void UpdateTitle() override;

  const std::u16string& LoginName() const { return loginName_; }

 private:
  bool ShowsLoginName() { return GetFeatureName() == "JobOwnerName_LoginName"; }

  std::u16string loginName_;
};

class CEditBox_JobOwnerNamePassword : public CEditBoxMBCS {
 public:
  CEditBox_JobOwnerNamePassword(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                const std::string&)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}
  // Empty always passes; else its length within the feature's limits.
  bool IsInRange(const std::u16string& text) override;
};

class CEditBox_BillingID : public CEditBoxMBCS_UserID {
 public:
  CEditBox_BillingID(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS_UserID(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
  bool IsInRange(const std::u16string& text) override;

 protected:
  // The typed ID, cut to the limit, in the display info and the window.
  std::u16string UpdateBillingText();
  // Frees the password box of that layout item and its label while an ID
  // is typed; true when both exist and changed state, wasEnabled tells how
  // the box was before.
  bool FreePasswordBox(const char* passwordItem, bool hasId, bool* wasEnabled);
};

class CEditBox_BillingIDPassword : public CEditBoxSBCS {
 public:
  CEditBox_BillingIDPassword(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}
  bool Validate() override;
};

// The login name as the default job owner, cut to limit (UTF-16 units when
// the device takes UTF-8 text, else bytes of the ANSI code page); the
// description's string 13076 when the name cannot be read.
std::u16string GetDefaultJobOwnerName(IDataMgr* data, size_t limit);

// A job-owner text cut to limit: UTF-8 bytes on a "Selvor" device (selvor),
// else UTF-8 bytes and characters where the device takes UTF-8 text, else
// bytes of its code page; true when it got shorter.
bool CutJobOwnerText(IDataMgr* data, std::u16string* text, size_t limit, bool selvor);

}  // namespace Qvpf
