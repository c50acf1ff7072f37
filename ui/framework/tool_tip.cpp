#include "tool_tip.h"

#include "description/system/platform_queries.h"
#include "module_context.h"
#include "velwin/module.h"

namespace Qvpf {

bool CToolTip::Create(HWND parent, int maxTipWidth) {
  parent_ = parent;
  // Windows 2000 knows the version-2 block only.
  infoSize_ = GetWindowsGeneration() == 1 ? TTTOOLINFOW_V2_SIZE : TTTOOLINFOW_V3_SIZE;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, ThisModule(),
                            nullptr);
  if (!window_) return false;
  if (maxTipWidth) SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, maxTipWidth);
  return true;
}

TTTOOLINFOW CToolTip::Info(UINT flags, UINT_PTR id) const {
  TTTOOLINFOW info{};
  info.cbSize = infoSize_;
  info.uFlags = flags;
  info.hwnd = parent_;
  info.uId = id;
  return info;
}

LRESULT CToolTip::Send(UINT message, TTTOOLINFOW* info) const {
  return SendMessageW(window_, message, 0, reinterpret_cast<LPARAM>(info));
}

bool CToolTip::AddTool(HWND tool) {
  TTTOOLINFOW info = Info(TTF_IDISHWND | TTF_SUBCLASS, reinterpret_cast<UINT_PTR>(tool));
  info.hinst = ThisModule();
  info.lpszText = LPSTR_TEXTCALLBACKW;
  return Send(TTM_ADDTOOLW, &info) != 0;
}

bool CToolTip::AddToolWithText(HWND tool, LPCWSTR text) {
  TTTOOLINFOW info = Info(TTF_IDISHWND | TTF_SUBCLASS, reinterpret_cast<UINT_PTR>(tool));
  info.lpszText = const_cast<LPWSTR>(text);
  return Send(TTM_ADDTOOLW, &info) != 0;
}

bool CToolTip::AddToolRect(UINT_PTR id, const RECT& rect, LPCWSTR text) {
  TTTOOLINFOW info = Info(TTF_SUBCLASS, id);
  info.rect = rect;
  info.lpszText = const_cast<LPWSTR>(text);
  return Send(TTM_ADDTOOLW, &info) != 0;
}

LRESULT CToolTip::UpdateToolText(HWND tool, LPCWSTR text) {
  TTTOOLINFOW info = Info(TTF_IDISHWND | TTF_SUBCLASS, reinterpret_cast<UINT_PTR>(tool));
  info.hinst = ThisModule();
  info.lpszText = const_cast<LPWSTR>(text);
  Send(TTM_UPDATETIPTEXTW, &info);
  return Update();
}

LRESULT CToolTip::UpdateRectToolText(UINT_PTR id, LPCWSTR text) {
  TTTOOLINFOW info = Info(TTF_SUBCLASS, id);
  info.lpszText = const_cast<LPWSTR>(text);
  return Send(TTM_UPDATETIPTEXTW, &info);
}

LRESULT CToolTip::SetToolRect(UINT_PTR id, const RECT& rect) {
  TTTOOLINFOW info = Info(TTF_SUBCLASS, id);
  info.rect = rect;
  return Send(TTM_NEWTOOLRECTW, &info);
}

LRESULT CToolTip::Update() { return SendMessageW(window_, TTM_UPDATE, 0, 0); }

}  // namespace Qvpf
