// The dialog manager's keyboard: tab order, groups, default and cancel
// buttons, access keys and help.
#include <algorithm>
#include <vector>

#include "dialog/dialog_internal.h"
#include "velwin/last_error.h"
#include "velwin/utf.h"

namespace velwin::dialog {

// Turns key messages for a dialog into focus moves, button presses, help requests and access keys.
// IsDialogMessageW first asks the target control through DialogCode which keys it wants, then
// handles the rest. Controls flattens the dialog into one ordered list and Step searches it in a
// circle, which serves Tab, the arrows within a group and access keys alike. Messages of the
// dialog that are not used up are translated and dispatched here, so a message loop does that
// itself only after a FALSE.
UINT DialogCode(HWND ctl, const MSG* msg) {
  return UINT(SendMessageW(ctl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

namespace {

// The dialog's controls in order. A child with WS_EX_CONTROLPARENT (a
// property sheet's page, a nested dialog) is not a control itself: its
// own controls stand in its place, so Tab and access keys reach them.
void CollectControls(HWND parent, std::vector<HWND>* out, int depth) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The depth limit bounds the recursion; at depth 16 such a child is listed as a plain control.
    const bool nested = (DWORD(GetWindowLongW(c, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) && depth < 16;
    if (!nested) {
      out->push_back(c);
    } else if (IsWindowVisible(c) && IsWindowEnabled(c)) {
      // A hidden or disabled container adds nothing: its children may still carry their own
      // enabled style, so Usable alone would not rule them out.
      CollectControls(c, out, depth + 1);
    }
  }
}

std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> out;
  CollectControls(dlg, &out, 0);
  return out;
}

DWORD Style(HWND h) { return DWORD(GetWindowLongW(h, GWL_STYLE)); }

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The next (or previous) control after `from` that passes, wrapping round;
// from null starts at the first (or last).
template <typename Pass>
HWND Step(const std::vector<HWND>& list, HWND from, bool previous, Pass&& pass) {
  const int n = int(list.size());
  if (n == 0) return nullptr;
  // Stays -1 for null and for a window not in the list; both then start from an end.
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == from) at = i;
  // Running to n inclusive tries the starting control last, so it can be its own answer. With
  // three controls, going back from index 0 gives (-1 % 3 + 3) % 3 = 2, then 1, then 0.
  for (int k = 1; k <= n; ++k) {
    int i;
    if (at < 0)
      i = previous ? n - k : k - 1;
    else
      i = ((previous ? at - k : at + k) % n + n) % n;
    if (pass(list[i])) return list[i];
  }
  return nullptr;
}

char16_t AccessKey(HWND h) {
  WCHAR text[256];
  const int n = GetWindowTextW(h, text, 256);
  return AccessKeyOf(std::u16string_view(text, size_t(std::max(0, n))));
}

void Press(HWND dlg, int id) {
  HWND ctl = GetDlgItem(dlg, id);
  // Only a disabled control blocks the command. A missing one does not: Esc still sends IDCANCEL,
  // with a null handle, in a dialog without a Cancel button.
  if (ctl && !IsWindowEnabled(ctl)) return;
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
}

// Alt+letter, or the letter where the focus does not take characters.
bool Mnemonic(HWND dlg, WCHAR typed) {
  const char16_t key = FoldCase(std::u16string(1, typed))[0];
  const std::vector<HWND> list = Controls(dlg);
  HWND focus = GetFocus();
  // Starting after the focus lets repeated presses cycle through controls that share a key.
  HWND start = focus && IsChild(dlg, focus) ? focus : nullptr;
  HWND hit = Step(list, start, false, [&](HWND h) { return Usable(h) && AccessKey(h) == key; });
  if (!hit) return false;
  const UINT code = DialogCode(hit, nullptr);
  if (code & DLGC_STATIC) {
    // A label hands the key to the control after it.
    HWND next = Step(list, hit, false, [](HWND h) { return Usable(h) && (Style(h) & WS_TABSTOP); });
    if (next) SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    return true;
  }
  // Push buttons are clicked without a request to move the focus; check boxes and radio buttons
  // below get the focus first.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageW(hit, BM_CLICK, 0, 0);
    return true;
  }
  SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hit), TRUE);
  if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) SendMessageW(hit, BM_CLICK, 0, 0);
  return true;
}

}  // namespace

char16_t AccessKeyOf(std::u16string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    // Both characters of the pair are skipped; otherwise "R&&D" would yield D instead of 0.
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return FoldCase(std::u16string(1, text[i + 1]))[0];
  }
  return 0;
}

}  // namespace velwin::dialog

using namespace velwin;
using namespace velwin::dialog;

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  HWND next = Step(Controls(hDlg), hCtl, bPrevious != FALSE, [](HWND h) { return Usable(h) && (Style(h) & WS_TABSTOP); });
  // With no usable tab stop the caller gets its own control back, which may be null.
  return next ? next : hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  const std::vector<HWND> list = Controls(hDlg);
  // The group: from the last WS_GROUP control at or before hCtl to the
  // control before the next WS_GROUP one.
  size_t at = 0;
  while (at < list.size() && list[at] != hCtl) ++at;
  if (at == list.size()) return hCtl;
  // With WS_GROUP on items 0 and 3 and hCtl at 1, first is 0 and last is 3, so the group is items
  // 0 to 2.
  size_t first = at;
  while (first > 0 && !(Style(list[first]) & WS_GROUP)) --first;
  size_t last = at + 1;
  while (last < list.size() && !(Style(list[last]) & WS_GROUP)) ++last;
  const std::vector<HWND> group(list.begin() + ptrdiff_t(first), list.begin() + ptrdiff_t(last));
  // WS_TABSTOP is not required here: in a radio group the unchecked buttons often lack it.
  HWND next = Step(group, hCtl, bPrevious != FALSE, Usable);
  return next ? next : hCtl;
}

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  // The message goes along with the question, so a control can answer by key and state, as a combo
  // box does when it keeps Enter and Esc only while open.
  const UINT code = lpMsg->hwnd != hDlg ? DialogCode(lpMsg->hwnd, lpMsg) : 0;
  if (!(code & DLGC_WANTMESSAGE)) {
    switch (lpMsg->message) {
      case WM_KEYDOWN: {
        HWND focus = GetFocus();
        switch (lpMsg->wParam) {
          case VK_TAB:
            // This break leaves the inner switch only; the key then falls through to the dispatch
            // at the end and reaches the control.
            if (code & DLGC_WANTTAB) break;
            // With FALSE as lParam, wParam is a direction (1 for back); with TRUE, as elsewhere
            // here, it is the window to focus.
            SendMessageW(hDlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, FALSE);
            return TRUE;
          case VK_LEFT:
          case VK_UP:
          case VK_RIGHT:
          case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            const bool back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
            HWND next = focus ? GetNextDlgGroupItem(hDlg, focus, back) : nullptr;
            // A group with no other usable control leaves the focus alone, yet the key still
            // counts as handled.
            if (next && next != focus) {
              SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
              // Radio buttons are chosen by moving onto them.
              if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
            }
            return TRUE;
          }
          case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS) break;
            int id = IDOK;
            // A focused push button wins over the dialog's default; IDOK remains when neither
            // supplies an id.
            if (focus && IsChild(hDlg, focus) && (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
              id = GetDlgCtrlID(focus);
            } else {
              const LRESULT def = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
              if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
            }
            Press(hDlg, id);
            return TRUE;
          }
          case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) break;
            Press(hDlg, IDCANCEL);
            return TRUE;
          case VK_F1: {
            HWND target = focus && (focus == hDlg || IsChild(hDlg, focus)) ? focus : hDlg;
            HELPINFO help{};
            help.cbSize = sizeof help;
            help.iContextType = HELPINFO_WINDOW;
            help.iCtrlId = target == hDlg ? 0 : GetDlgCtrlID(target);
            help.hItemHandle = target;
            const DWORD pos = GetMessagePos();
            // The coordinates are unpacked as signed, since they can be negative on a monitor left
            // of or above the primary one.
            help.MousePos = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
            SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
            return TRUE;
          }
          default:
            break;
        }
        break;
      }
      case WM_SYSCHAR:
        if (Mnemonic(hDlg, WCHAR(lpMsg->wParam))) return TRUE;
        break;
      case WM_CHAR:
        // Characters up to the space are left out, so Space, Enter, Tab and Esc are not looked up
        // as access keys.
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && lpMsg->wParam > u' ' &&
            Mnemonic(hDlg, WCHAR(lpMsg->wParam)))
          return TRUE;
        break;
      default:
        break;
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  return TRUE;
}
