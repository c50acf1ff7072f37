// The time-of-day picker bound to a numeric feature.
#include "time_ctrl.h"

#include "velwin/commctrl.h"
#include "velwin/datetimepick.h"
#include "velwin/window.h"

namespace Qvpf {

LRESULT CTimeCtrl::OnDateTimeChange(CMsgInfo*) {
  if (!info_) return 1;
  SYSTEMTIME time{};
  SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  info_->SetValue((time.wHour & 0xFF) * 256 + (time.wMinute & 0xFF));
  // Written without the constraint handler; no refresh follows.
  info_->Commit();
  return 1;
}

void CTimeCtrl::UpdateTitle() {
  CCtrlBase::UpdateTitle();
  SendMessageW(window_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"' 'HH' : 'mm"));
}

void CTimeCtrl::UpdateValue() {
  if (info_ && window_) {
    const int value = info_->GetValue();
    SYSTEMTIME time{};
    SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    time.wHour = WORD((value >> 8) & 0xFF);
    time.wMinute = WORD(value & 0xFF);
    SendMessageW(window_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    // The last child the picker has is its spin part.
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM self) -> BOOL {
          reinterpret_cast<CTimeCtrl*>(self)->child_ = child;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }
  RefreshDisplayState();
}

}  // namespace Qvpf
