#pragma once
// What the dialog manager keeps for each dialog.
#include <string_view>

#include "velwin/dialog.h"
#include "velwin/gdi.h"

namespace velwin::dialog {

struct DialogState {
  HFONT font = nullptr;
  bool own_font = false;
  int base_x = 8, base_y = 16;  // the font's dialog base units
  HWND saved_focus = nullptr;   // the focus to give back on activation
  WORD default_id = 0;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND disabled_owner = nullptr;  // the owner a modal dialog disabled
};

// Copies of a dialog's state; false for a window that is not a dialog.
bool GetDialogState(HWND dlg, DialogState* out);
// Changes a dialog's state under the lock; false for a window that is not a dialog.
template <typename F>
bool ChangeDialogState(HWND dlg, F&& change);
bool ChangeDialogStateImpl(HWND dlg, void (*apply)(DialogState&, void*), void* context);
template <typename F>
bool ChangeDialogState(HWND dlg, F&& change) {
  return ChangeDialogStateImpl(
      dlg, [](DialogState& s, void* c) { (*static_cast<F*>(c))(s); }, &change);
}

// What the dialog functions do after reading their template, for hosts of
// dialogs of their own (property sheets): a dialog from a parsed
// template, the modal loop over a made dialog (EndDialog's result), and
// the template of a resource (false with the last error set).
HWND CreateFromTemplate(HINSTANCE instance, const Template& t, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR RunModalLoop(HWND dlg, HWND owner);
bool LoadTemplate(HINSTANCE instance, LPCWSTR name, Template* out);
bool ReadIndirectTemplate(LPCDLGTEMPLATEW t, Template* out);

// The control's WM_GETDLGCODE answer for a message (null for none).
UINT DialogCode(HWND ctl, const MSG* msg);

// The access key of a text ("&x", not "&&"), folded; 0 when none. Menus
// use it too.
char16_t AccessKeyOf(std::u16string_view text);

}  // namespace velwin::dialog
