// The dialog item helpers.
#include <cstdlib>
#include <string>

#include "dialog/dialog_internal.h"
#include "velwin/last_error.h"

using namespace velwin;

// Finds a control by its id in a dialog and passes text, numbers or check states to and from it by
// window messages. The integer helpers go through the text ones, so a number field is simply text
// that must parse whole. A missing control gives 0 or FALSE; the radio helper walks the dialog's
// children instead of looking up ids.
LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND ctl = GetDlgItem(hDlg, nIDDlgItem);
  return ctl ? SendMessageW(ctl, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND ctl = GetDlgItem(hDlg, nIDDlgItem);
  return ctl ? SetWindowTextW(ctl, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  // Emptied before the lookup, so a missing control still leaves a terminated string.
  if (lpString && cchMax > 0) lpString[0] = 0;
  HWND ctl = GetDlgItem(hDlg, nIDDlgItem);
  return ctl ? UINT(GetWindowTextW(ctl, lpString, cchMax)) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  const std::string digits = bSigned ? std::to_string(int(uValue)) : std::to_string(uValue);
  const std::u16string text(digits.begin(), digits.end());
  return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Cleared first, so the early returns of 0 can be told from a field that holds 0.
  if (lpTranslated) *lpTranslated = FALSE;
  WCHAR text[64];
  if (!GetDlgItem(hDlg, nIDDlgItem)) return 0;
  const int n = int(GetDlgItemTextW(hDlg, nIDDlgItem, text, 64));
  int i = 0;
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && text[i] == u'-' && bSigned) {
    negative = true;
    ++i;
  }
  if (i >= n || text[i] < u'0' || text[i] > u'9') return 0;
  unsigned long long value = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + unsigned(text[i] - u'0');
    // Tested per digit, so the 64-bit value cannot overflow however many digits follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (i < n && text[i] == u' ') ++i;
  if (i != n) return 0;
  // The negative side reaches one further: signed "-2147483648" passes, "2147483648" fails.
  if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return negative ? UINT(-static_cast<long long>(value)) : UINT(value);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND ctl = GetDlgItem(hDlg, nIDButton);
  if (!ctl) return FALSE;
  SendMessageW(ctl, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return UINT(SendDlgItemMessageW(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!IsWindow(hDlg)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Every button of the range, not only those of one group.
  for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(c);
    // Buttons outside the range keep their state.
    if (id < nIDFirstButton || id > nIDLastButton) continue;
    SendMessageW(c, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
