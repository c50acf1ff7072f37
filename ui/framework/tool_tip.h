#pragma once
// One tooltip window with the tools of a page or dialog. Destroying the
// object leaves the window, which goes with its parent.
#include "velwin/commctrl.h"

namespace Qvpf {

class CToolTip {
 public:
  CToolTip() = default;
  virtual ~CToolTip() = default;
  CToolTip(const CToolTip&) = delete;
  CToolTip& operator=(const CToolTip&) = delete;

  // The window, owned by the parent (always-tip, no prefix), with the
  // maximum tip width when not 0.
  virtual bool Create(HWND parent, int maxTipWidth);
  virtual bool AddToolRect(UINT_PTR id, const RECT& rect, LPCWSTR text);
  virtual bool AddToolWithText(HWND tool, LPCWSTR text);
  // A tool whose text the parent gives through TTN_GETDISPINFOW.
  virtual bool AddTool(HWND tool);
  virtual LRESULT UpdateToolText(HWND tool, LPCWSTR text);
  virtual LRESULT UpdateRectToolText(UINT_PTR id, LPCWSTR text);
  virtual LRESULT SetToolRect(UINT_PTR id, const RECT& rect);
  virtual LRESULT Update();

  HWND GetWindow() const { return window_; }
  UINT InfoSize() const { return infoSize_; }

 private:
  TTTOOLINFOW Info(UINT flags, UINT_PTR id) const;
  LRESULT Send(UINT message, TTTOOLINFOW* info) const;

  HWND parent_ = nullptr;
  HWND window_ = nullptr;
  UINT infoSize_ = TTTOOLINFOW_V3_SIZE;
};

}  // namespace Qvpf
