// The hot keys of text fields: F1, Alt+D, Alt+H and the page's accelerators.
#include "hot_key_event.h"

#include <cctype>

#include "velwin/user.h"

namespace Qvpf {
namespace {

// Decides what a key message of a text field does before the field sees it, answering 1 when the
// key is used up and 0 when the field should have it. Execute sets option flags for help and
// cancel keys; for other accelerators it has the dialog store its hot keys, looks the key up in
// that table and takes the focus back if the text is invalid.
bool IsDigitOrLetterKey(WPARAM key) { return (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A); }

// The key a character of the hot-key table stands for; 0 for none.
WPARAM KeyOf(char c) {
  if (c >= '0' && c <= '9') return WPARAM(c);
  if (std::isalpha(static_cast<unsigned char>(c))) {
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    // D and H have their own branches in Execute, so a table entry for them must not match.
    return upper == 'D' || upper == 'H' ? 0 : WPARAM(upper);
  }
  return 0;
}

}  // namespace

LRESULT CHotKeyEvent::Execute() {
  switch (record_->message) {
    case WM_KEYDOWN:
      if (record_->wParam != VK_F1) return 0;
      data_->SetOption("IsHelpHotKeyDown", "True");
      // With an invalid text the flag alone is set and no help opens.
      if (control_->ValidateOnApply()) control_->OnHelp(record_);
      return 1;
    case WM_SYSKEYDOWN: {
      const WPARAM key = record_->wParam;
      if (!IsDigitOrLetterKey(key)) return 0;
      if (key == 'D') {
        data_->SetOption("IsDefultCancelBtnDown", "True");
        return 1;
      }
      if (key == 'H') {
        if (!control_->ValidateOnApply()) data_->SetOption("IsHelpHotKeyDown", "True");
        return 1;
      }
      // SendMessageW returns after the dialog has handled the message, so the table is read after
      // that.
      SendMessageW(dialog_, UIM_STOREHOTKEYS, 0, 0);
      std::string table;
      data_->GetOption("HotKeyTable", &table);
      for (char c : table)
        if (KeyOf(c) == key) {
          if (!control_->ValidateOnApply()) SetFocus(field_);
          break;
        }
      return 1;
    }
    case WM_SYSKEYUP:
      if (record_->wParam != 'D') return 0;
      data_->SetOption("IsDefultCancelBtnDown", "False");
      return 1;
    default: return 0;
  }
}

// An invalid text takes the focus and ends here, so the cancel flag stays untouched.
LRESULT CHotKeyEvent_DeleteAction::Execute() {
  if (record_->message == WM_SYSKEYDOWN && record_->wParam == 'D' && !control_->ValidateOnApply()) {
    SetFocus(field_);
    return 1;
  }
  return CHotKeyEvent::Execute();
}

}  // namespace Qvpf
