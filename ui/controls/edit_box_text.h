#pragma once
// Text fields whose characters the device must take: the single-byte box
// allows only single-byte characters of the device code page, the
// multi-byte box double-byte ones too (or Unicode when the device takes
// UTF-8). A refused text is named in a message and the field returns to
// the last accepted text; a page with such a text stays open.
#include <string>

#include "edit_box.h"

namespace Qvpf {

// What both text fields share: the last accepted text and the check on
// leaving the field and the page.
class CEditBoxTextBase : public CEditBox {
 public:
  using CEditBox::CEditBox;

  bool Validate() override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;

  const std::u16string& GetLastAccepted() const { return lastAccepted_; }

 protected:
  // The held rules' verdict; no rules loaded yet refuses.
  bool CheckCharacters(const std::u16string& text, bool singleByteOnly);
  // The message object's module: the one registered for "String".
  std::u16string StringModule();
  // Shows the field's refusal, puts the focus back and the last accepted
  // text in; false, as a refused Validate returns.
  bool RefuseAndRestore();

  std::u16string lastAccepted_;
};

class CEditBoxSBCS : public CEditBoxTextBase {
 public:
  using CEditBoxTextBase::CEditBoxTextBase;
  bool IsAllowedText(const std::u16string& text) override { return CheckCharacters(text, true); }
  void ShowInvalidMessage() override;
};

class CEditBoxMBCS : public CEditBoxTextBase {
 public:
  using CEditBoxTextBase::CEditBoxTextBase;
  bool IsAllowedText(const std::u16string& text) override { return CheckCharacters(text, false); }
  void ShowInvalidMessage() override;
  // Cuts the text to the field's maximum: UTF-16 units (whole characters)
  // when the device takes UTF-8 text, else bytes of the device code page;
  // true when it had to cut.
  virtual bool TruncateToLimit(std::u16string* text);
};

// A user name: the message depends on the device type.
class CEditBoxMBCS_UserID : public CEditBoxMBCS {
 public:
  using CEditBoxMBCS::CEditBoxMBCS;
  void ShowInvalidMessage() override;
};

// Cuts a text to what the device takes: at most limit UTF-16 units (whole
// characters) when it takes UTF-8 text, else at most limit bytes of its
// code page; true when the text got shorter.
bool TruncateToDeviceLength(IDataMgr* data, std::u16string* text, size_t limit);

}  // namespace Qvpf
