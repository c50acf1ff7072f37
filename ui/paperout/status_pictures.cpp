// The maker's logo and the status program's link picture.
#include "status_pictures.h"

#include "bidi_link.h"
#include "printer_status.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/message.h"
#include "velwin/window.h"

namespace Qvpf {

// The page argument is accepted but not used; the base class takes only the other four.
CActionBitmap_Corporation::CActionBitmap_Corporation(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                     std::string name, const std::string&)
    : CActionBitmap(context, data, dialog, std::move(name)) {}

LRESULT CActionBitmap_Corporation::OnActivate(CMsgInfo* record) {
  const LRESULT result = CBitmapCtrl::Refresh(record);
  RECT picture{};
  // SWP_NOMOVE makes the two zeros for the position ignored, so only the size changes. Without a
  // window or a readable picture size the control keeps its size.
  if (window_ && GetBitmapSize(&picture))
    SetWindowPos(window_, nullptr, 0, 0, picture.right - picture.left, picture.bottom - picture.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  return result;
}

bool CActionBitmap_Corporation::OnClickAction(CMsgInfo*) {
  OpenMakerWebSite(data_);
  return true;
}

CActionBitmap_BidiLink::CActionBitmap_BidiLink(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                               std::string name, const std::string&)
    : CActionBitmap(context, data, dialog, std::move(name)) {}

// The timer exists only if Initialize set poll_ and there was a window, so the same two conditions
// guard its removal.
CActionBitmap_BidiLink::~CActionBitmap_BidiLink() {
  if (poll_ && window_) KillTimer(window_, kPollTimer);
}

bool CActionBitmap_BidiLink::Initialize(CToolTip* tooltip) {
  std::string link;
  // Testing poll_ first keeps a second Initialize from starting the polling again.
  if (!poll_ && data_->GetOption("BiDirectionalCommunication", &link) == S_OK && link == "On") {
    poll_ = PollRecord{data_->GetPrinter(), u"Printer Bidi"};
    // The first tick comes after 5000 ms; until then linkState_ is 0 and the picture stays hidden.
    if (window_) SetTimer(window_, kPollTimer, kPollPeriod, nullptr);
  }
  return CActionBitmap::Initialize(tooltip);
}

LRESULT CActionBitmap_BidiLink::OnMessage(CMsgInfo* record) {
  if (poll_ && record->message == WM_TIMER) {
    DWORD value = 0;
    // A failed read counts as 0, so a link shown before disappears at the next refresh.
    linkState_ = ReadPrinterUserDword(poll_->printer, poll_->section, u"BidiLink", &value) ? int(value) : 0;
    PostMessageW(dialog_, UIM_REFRESH, WPARAM(itemId_), 0);
  }
  return CActionBitmap::OnMessage(record);
}

LRESULT CActionBitmap_BidiLink::Refresh(CMsgInfo* record) {
  CActionBitmap::Refresh(record);
  ShowLinkState();
  return 1;
}

void CActionBitmap_BidiLink::RefreshDisplayState() {
  // The base class sets its own display state first; the link state must come after it to have the
  // last word.
  CActionBitmap::RefreshDisplayState();
  ShowLinkState();
}

void CActionBitmap_BidiLink::ShowLinkState() {
  if (!window_) return;
  // Only the value 1 means up; 0, 2 or any other value hides and disables the picture.
  const bool up = linkState_ == 1;
  ShowWindow(window_, up ? SW_SHOW : SW_HIDE);
  EnableWindow(window_, up ? TRUE : FALSE);
}

bool CActionBitmap_BidiLink::OnClickAction(CMsgInfo*) {
  RunPrinterStatusProgram(data_, true);
  return true;
}

}  // namespace Qvpf
