#pragma once
// The text boxes of the form pages: the form's name (may stay empty), the
// overlay form's name (any character typed, checked when the page is
// checked) and the form folder (cut to what the device takes as it is
// typed).
#include <string>

#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_FormName : public CEditBoxSBCS {
 public:
  using CEditBoxSBCS::CEditBoxSBCS;
  bool IsInRange(const std::u16string& text) override;
  void ShowInvalidMessage() override;
};

class CEditBox_FormOverlayName : public CEditBoxSBCS {
 public:
  using CEditBoxSBCS::CEditBoxSBCS;
  // The text is kept as typed; the page's check judges it.
  LRESULT CommitValue(CMsgInfo* record) override;
  // No input filter: every message goes to the edit control.
  LRESULT OnSubclassedMessage(CMsgInfo* record) override;
  void ShowInvalidMessage() override;
};

class CEditBox_FormFolder : public CEditBoxMBCS {
 public:
  using CEditBoxMBCS::CEditBoxMBCS;
  LRESULT CommitText(CMsgInfo* record) override;
};

// The message of a refused form or overlay name.
void ShowFormNameRefused(IDataMgr* data, HWND owner, const std::string& feature);

}  // namespace Qvpf
