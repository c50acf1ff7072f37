// The icon controls: painting the frame and the option icon from the
// layout resources, the tooltip text, and the clickable icon's mouse
// states.
#include "icon_ctrl.h"

#include <cstdlib>
#include <vector>

#include "constraint/message/message.h"
#include "description/text/string_convert.h"
#include "user_data_subclass.h"
#include "velwin/commctrl.h"
#include "velwin/cursor.h"
#include "velwin/icon.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace Qvpf {

// Shows an option's icon inside a frame and, in the clickable variant, moves on to the next option
// on a click. OnActivate takes over the window's procedure, so its messages reach
// HandleWindowMessage through IconSubclassProc; those not used up go on to the previous procedure.
// Refresh updates icon, tooltip and state and repaints when something changed. The clickable
// control keeps a mouse state from which the frame icon follows. The destructor gives the window
// back.
CIconCtrl::CIconCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
    : CCtrlBase(context, data, dialog, std::move(name), 3) {}

// The window can live longer than this object, so its procedure must stop leading here.
CIconCtrl::~CIconCtrl() { GiveBackWindow(window_, previous_); }

bool CIconCtrl::Initialize(CToolTip* tooltip) {
  SetToolTip(tooltip);
  return CCtrlBase::Initialize(tooltip);
}

LRESULT CIconCtrl::OnActivate(CMsgInfo* record) {
  SubclassWindow();
  return Refresh(record);
}

// The change flags are read before the updates and then used for both applying and the redraw
// test. The answer is 0 when nothing had to be painted.
LRESULT CIconCtrl::Refresh(CMsgInfo*) {
  const unsigned flags = GetChangeFlags();
  const bool indexChanged = info_ && info_->UpdateCurrentIndex();
  UpdateOptionIcon();
  UpdateToolTip();
  ApplyChangeFlags(flags, indexChanged);
  if (NeedsRedraw(flags, indexChanged)) return Redraw();
  return 0;
}

LRESULT CIconCtrl::OnGetToolTipText(CMsgInfo* record) {
  // The tooltip gets a pointer, not a copy, so the text has to be a member that outlives this
  // call.
  if (auto* info = reinterpret_cast<NMTTDISPINFOW*>(record->lParam)) info->lpszText = tooltipText_.data();
  return 0;
}

LRESULT CIconCtrl::HandleWindowMessage(CMsgInfo* record) {
  if (record->message == WM_PAINT) return OnPaint(record);
  return CallPreviousWindowProc(record);
}

RECT CIconCtrl::GetWindowRectInDialog() {
  RECT rect{};
  if (!window_) return rect;
  GetWindowRect(window_, &rect);
  // Both corners are converted from screen to dialog coordinates, because Redraw invalidates an
  // area of the dialog. Without a window the rectangle is empty.
  POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
  ScreenToClient(dialog_, &a);
  ScreenToClient(dialog_, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

bool CIconCtrl::Redraw() {
  const RECT rect = GetWindowRectInDialog();
  // The dialog is invalidated rather than the icon's own window, so the background under the icon
  // is erased and painted too; RDW_ALLCHILDREN takes the icon's window along.
  return RedrawWindow(dialog_, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME) != FALSE;
}

void CIconCtrl::UpdateToolTip() {
  if (!tooltip_) return;
  tooltipText_ = RemoveMnemonics(BuildTitleText());
  // The current option's name follows the title directly, with nothing added in between.
  if (info_ && info_->GetOptionCount() != 0) tooltipText_ += info_->GetOptionDisplayName(info_->GetCurrentIndex());
  if (tooltip_->GetWindow()) SendMessageW(tooltip_->GetWindow(), TTM_UPDATE, 0, 0);
}

POINT CIconCtrl::ScaleToDevice(HDC dc, POINT point) {
  // Positions and sizes are given for 96 dots per inch: at 120 a 16 becomes 16 * 120 / 96 = 20.
  return POINT{MulDiv(point.x, GetDeviceCaps(dc, LOGPIXELSX), 96), MulDiv(point.y, GetDeviceCaps(dc, LOGPIXELSY), 96)};
}

void CIconCtrl::DrawIcon(HMODULE module, HDC dc, int id, POINT position, POINT size) {
  const POINT at = ScaleToDevice(dc, position), extent = ScaleToDevice(dc, size);
  // A shared icon belongs to the system and must not be destroyed here. Size 0 loads it at the
  // resource's own size, and DrawIconEx stretches it to the scaled one.
  auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(WORD(id)), IMAGE_ICON, 0, 0, LR_SHARED));
  if (icon) DrawIconEx(dc, at.x, at.y, icon, extent.x, extent.y, 0, nullptr, DI_NORMAL);
}

LRESULT CIconCtrl::OnPaint(CMsgInfo*) {
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = iconId_ ? data_->FindModule(layouts, WORD(iconId_), RT_GROUP_ICON, 0) : nullptr;
  // Without an option icon the frame still shows: its own module then.
  if (!module && frameId_) module = data_->FindModule(layouts, WORD(frameId_), RT_GROUP_ICON, 0);
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint run even when no module was found: without them the area would stay
  // invalid and WM_PAINT would keep coming.
  HDC dc = BeginPaint(window_, &paint);
  if (dc && module) {
    // The frame goes first so that the icon lies on top of it. Both are loaded from the same
    // module.
    if (frameId_ != 0) DrawIcon(module, dc, frameId_, GetFramePosition(), GetFrameSize());
    if (iconId_ != 0) DrawIcon(module, dc, iconId_, GetIconPosition(), GetIconSize());
  }
  EndPaint(window_, &paint);
  return 1;
}

LRESULT CIconCtrl::CallPreviousWindowProc(CMsgInfo* record) {
  // Before the window is taken over there is no procedure to call.
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

void CIconCtrl::SubclassWindow() { TakeOverWindow(window_, this, &IconSubclassProc, &previous_); }

LRESULT CALLBACK CIconCtrl::IconSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return UserDataProc<CIconCtrl, &CIconCtrl::HandleWindowMessage>(window, message, wParam, lParam);
}

// The clickable icon.

CClickIconCtrl::CClickIconCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int offsetX,
                               int offsetY)
    : CIconCtrl(context, data, dialog, std::move(name)), offsetX_(offsetX), offsetY_(offsetY) {}

LRESULT CClickIconCtrl::OnActivate(CMsgInfo* record) {
  const LRESULT answer = CIconCtrl::OnActivate(record);
  DisableDoubleClicks();
  SetFrameIconId(kFrameNormal);
  return answer;
}

void CClickIconCtrl::DisableDoubleClicks() {
  // Without this style the second of two quick presses arrives as another WM_LBUTTONDOWN instead
  // of a double-click message, so fast clicking advances one option per click. It is a class
  // style, shared by the windows of that class.
  if (window_) SetClassLongPtrW(window_, GCL_STYLE, GetClassLongPtrW(window_, GCL_STYLE) & ~ULONG_PTR(CS_DBLCLKS));
}

void CClickIconCtrl::OnSetCursor() {
  if (window_ && IsWindowEnabled(window_) && IsWindowVisible(window_)) SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

LRESULT CClickIconCtrl::OnClick(CMsgInfo*) {
  if (!info_) return 1;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  // SelectByListIndex takes a position in the list, so the next option's index is first converted
  // by CountListedOptions.
  info_->SelectByListIndex(&creator, info_->CountListedOptions(info_->GetNextSelectableIndex()));
  return 1;
}

void CClickIconCtrl::TrackMouseLeave() {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  // A request is used up once WM_MOUSELEAVE has been delivered, which is why each mouse move asks
  // again.
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window_;
  TrackMouseEvent(&track);
}

int CClickIconCtrl::GetOptionIconId() {
  if (!info_ || info_->GetOptionCount() == 0) return 0;
  std::vector<std::string> values;
  if (FAILED(data_->GetOptionAttribute(GetFeatureName(), info_->GetOptionKeyword(info_->GetCurrentIndex()), "*Icon:",
                                       &values)) ||
      values.size() != 2)
    return 0;
  return std::atoi(values[1].c_str());
}

void CClickIconCtrl::UpdateFrameIcon() {
  switch (mouse_) {
    case kNormal: SetFrameIconId(kFrameNormal); break;
    case kHover: SetFrameIconId(kFrameHover); break;
    case kPressed: SetFrameIconId(kFramePressed); break;
    default: break;  // a click keeps the pressed frame
  }
}

POINT CClickIconCtrl::OffsetWhenPressed(POINT point) {
  // One unit right and down while the button is held: (4, 4) becomes (5, 5).
  if (mouse_ == kPressed) return POINT{point.x + 1, point.y + 1};
  return point;
}

LRESULT CClickIconCtrl::HandleWindowMessage(CMsgInfo* record) {
  switch (record->message) {
    // Answering 1 keeps the previous procedure from setting its own cursor over the hand.
    case WM_SETCURSOR: OnSetCursor(); return 1;
    case WM_MOUSEMOVE:
      TrackMouseLeave();
      // A move while pressed keeps the pressed frame, and a move while already hovering causes no
      // further redraw.
      if (mouse_ == kNormal || mouse_ == kClicked) {
        mouse_ = kHover;
        UpdateFrameIcon();
        Redraw();
      }
      break;
    case WM_LBUTTONDOWN:
      mouse_ = kPressed;
      UpdateFrameIcon();
      Redraw();
      return 0;
    case WM_LBUTTONUP:
      // A release counts when the press began here and the mouse has not left since, as leaving
      // resets the state to kNormal.
      if (mouse_ == kPressed) {
        mouse_ = kClicked;
        OnClick(record);
        // Posted after the selection has changed, so the refresh works with the new option.
        record->PostRefreshRequest();
      }
      return 0;
    case WM_MOUSELEAVE:
      mouse_ = kNormal;
      UpdateFrameIcon();
      Redraw();
      break;
    case WM_PAINT: return OnPaint(record);
    default: break;
  }
  return CallPreviousWindowProc(record);
}

}  // namespace Qvpf
