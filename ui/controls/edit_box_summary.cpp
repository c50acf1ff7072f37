// The summary fields: the focus passes on to the next control and the
// field's menu opens; right clicks and the context menu are swallowed.
#include "edit_box_summary.h"

#include "menu_entry.h"
#include "velwin/dialog.h"
#include "velwin/sysinfo.h"

namespace Qvpf {

LRESULT CSubClass_Summary::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return 1;
  return CSubClassBase::WindowProc(window, message, wParam, lParam);
}

LRESULT CEditBox_Summary::OnActivate(CMsgInfo* record) {
  subClass_.Attach(window_);
  leaving_ = false;
  return Refresh(record);
}

LRESULT CEditBox_Summary::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND || HIWORD(record->wParam) != EN_SETFOCUS)
    return CEditBox::OnCommand(record);
  // The field takes no text: the focus moves on before the menu opens.
  HWND next = GetNextDlgTabItem(dialog_, window_, FALSE);
  SetFocus(next && next != window_ ? next : nullptr);
  if (OpenSummaryMenu(GetSummaryMenuName())) record->PostRefreshRequest();
  return 1;
}

LRESULT CEditBox_Summary::OnCtlColorStatic(CMsgInfo* record) {
  if (!record) return 0;
  auto dc = reinterpret_cast<HDC>(record->wParam);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

bool CEditBox_Summary::OpenSummaryMenu(const std::string& menu) {
  if (menu.empty()) return false;
  ShowMenuBelow(context_, data_, dialog_, menu, window_);
  return true;
}

bool CEditBox_Summary::MenuButtonAllows(const char* button) {
  std::u16string module;
  UINT id = 0;
  if (!data_->GetResource(button, "Resource", &module, &id)) return true;
  HWND item = GetDlgItem(dialog_, int(id));
  return item && IsWindowEnabled(item);
}

}  // namespace Qvpf
