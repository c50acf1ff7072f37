#pragma once
// A combo box whose field can be typed in: the list offers the feature's
// options, the field shows its text. Keys typed into the field are checked
// for the page's access keys. The favourite-name boxes add the character
// and length rules of a feature and commit a list choice once.
#include <cstdint>
#include <memory>
#include <string>

#include "combo_box.h"
#include "description/textcheck/check_string_code.h"

namespace Qvpf {

class CEditComboBox : public CComboBox {
 public:
  // Edit flags.
  enum : uint8_t { kMessageShown = 1, kLeaving = 2 };

  using CComboBox::CComboBox;
  ~CEditComboBox() override;

  LRESULT OnLeave(CMsgInfo*) override {
    editFlags_ |= kLeaving;
    return 0;
  }
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  void UpdateValue() override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;

  virtual std::u16string GetEditText();
  virtual bool OnEditUpdate(CMsgInfo*) { return true; }
  virtual bool OnEditKillFocus(CMsgInfo*) { return true; }
  // False when the field lost the focus to a Cancel-type button, or while a
  // message about its text is up or the page is being left.
  virtual bool ShouldCheckOnKillFocus(CMsgInfo* record);
  virtual void SubclassEditWindow();
  virtual LRESULT EditWindowProc(CMsgInfo* record);

  // The text with the caret after it and nothing selected.
  void SetComboEditText(const std::u16string& text);
  uint8_t GetEditFlags() const { return editFlags_; }
  HWND GetEditWindow() const { return edit_; }

 protected:
  uint8_t editFlags_ = 0;
  WNDPROC previous_ = nullptr;
  HWND edit_ = nullptr;

 private:
  static LRESULT CALLBACK EditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The shared base of the favourite-name boxes; each names its own limits.
class CEditComboBox_Favorite : public CEditComboBox {
 public:
  using CEditComboBox::CEditComboBox;

  LRESULT OnCommand(CMsgInfo* record) override;

  virtual LRESULT OnCloseUp(CMsgInfo* record);
  // Within the limits and the feature's character rules; with refuseBlank,
  // a text of nothing but white space is refused.
  virtual bool IsValidName(const std::u16string& text, bool refuseBlank);
  virtual bool IsTextAccepted(const std::u16string& text);
  virtual int GetMaxLength() = 0;
  virtual int GetMinLength() = 0;

  // Title, CB_LIMITTEXT and the feature's character rules.
  void SetupComboEditLimit(const std::string& feature);
  // Cut to the maximum (UTF-16 units with UTF-8 device text, else bytes of
  // the device code page); true when it had to cut.
  bool IsTextWithinMaxLength(std::u16string* text);
  bool SelectionCommitted() const { return selectionCommitted_; }

 protected:
  // The text's length as the limit counts it.
  size_t CountedLength(const std::u16string& text);

  std::unique_ptr<CCheckStringCode> checker_;
  bool selectionCommitted_ = false;
};

}  // namespace Qvpf
