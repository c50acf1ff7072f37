#pragma once
// What the drawn common dialogs share: a template built in code, the modal
// run that asks the policy once the dialog is up, and the thread's error.
#include <functional>
#include <string>

#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace velwin::commdlg {

// A template of a modal dialog in the shell font, centred.
dialog::Template DialogTemplate(std::u16string title, short cx, short cy);
// One control (class atom 0x80 button .. 0x85 combo box), visible.
void AddItem(dialog::Template* t, WORD atom, DWORD style, short x, short y, short cx, short cy, DWORD id,
             std::u16string text = {});

// The dialog's events: `init` at WM_INITDIALOG, `command` for WM_COMMAND
// and `draw` for WM_DRAWITEM (each answers TRUE when it handled the
// message), then, once the dialog is up and its queue has been worked,
// `present` asks the policy and answers the dialog's result (the dialog
// ends with it). The result of the run, or -1 when the dialog could not
// be made.
struct DrawnDialog {
  std::function<void(HWND)> init;
  std::function<INT_PTR(HWND)> present;
  std::function<BOOL(HWND, WPARAM, LPARAM)> command;
  std::function<BOOL(HWND, const DRAWITEMSTRUCT&)> draw;
};
INT_PTR RunDrawn(const dialog::Template& t, HWND owner, DrawnDialog* events);

// CommDlgExtendedError's value for this thread.
void SetExtendedError(DWORD error);
DWORD ExtendedError();

// A text of at most `most` units (none past a missing terminator).
std::u16string Bounded(LPCWSTR s, size_t most = 32768);

}  // namespace velwin::commdlg

namespace velwin::commdlg {
void ClearColorRecords();
}  // namespace velwin::commdlg
