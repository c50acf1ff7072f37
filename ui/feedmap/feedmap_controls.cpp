// The paper navigator's dialog and its controls over the navigator's rules.
#include "feedmap_controls.h"

#include "feedmap_rules.h"
#include "msg_info.h"
#include "velwin/dialog.h"
#include "velwin/image.h"
#include "velwin/message.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// The step marker's items, one per step.
constexpr int kMarkerItems[] = {32000, 32001, 32002};
constexpr UINT kMarkerString = 32003;
constexpr int kStatusTextItem = 31109;
constexpr int kGuidanceTextItem = 31163;
constexpr UINT kStatusStrings[] = {31114, 31115, 31116};
constexpr UINT kFinishCaption = 31196;
constexpr int kStepPicture = 31120;

std::u16string DescriptionString(IDataMgr* data, UINT id) {
  std::u16string text;
  if (!data->GetDescriptionResourceString(id, &text)) text.clear();
  return text;
}

// Which of three names ends the layout name: 0 to 2, or -1.
int StepOfName(const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    const std::string end = "_Step" + std::to_string(i + 1);
    if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) return i;
  }
  return -1;
}

void SetShown(CCtrlBase* control, bool shown) {
  control->SetDisplayState(shown ? kDisplayNormal : kDisplayHidden, control->GetWindow());
}

}  // namespace

void ShowStepMarker(IDataMgr* data, HWND dialog) {
  const int step = FeedmapStep(data);
  const std::u16string marker = DescriptionString(data, kMarkerString);
  for (int i = 0; i < 3; ++i)
    if (HWND item = GetDlgItem(dialog, kMarkerItems[i]))
      SetWindowTextW(item, reinterpret_cast<LPCWSTR>(i + 1 == step ? marker.c_str() : u""));
}

void CenterStaticTextVertically(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  RECT client{};
  GetClientRect(item, &client);
  const int length = GetWindowTextLengthW(item);
  std::u16string text(size_t(length) + 1, u'\0');
  GetWindowTextW(item, reinterpret_cast<LPWSTR>(text.data()), length + 1);
  text.resize(size_t(length));
  HDC dc = GetDC(item);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
  RECT measured = client;
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), length, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(item, dc);
  const int spare = (client.bottom - client.top) - (measured.bottom - measured.top);
  if (spare / 2 < 1) return;
  RECT placed{};
  GetWindowRect(item, &placed);
  POINT corner{placed.left, placed.top};
  ScreenToClient(dialog, &corner);
  MoveWindow(item, corner.x, corner.y + spare / 2, placed.right - placed.left, placed.bottom - placed.top - spare,
             FALSE);
}

LRESULT CDlgFeedmap::OnInitDialog(CMsgInfo* record) {
  OpenFeedmap(data_, window_);
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgFeedmap::OnOK(CMsgInfo* record) {
  FinishFeedmap(data_);
  return CDspDlg::OnOK(record);
}

LRESULT CDlgFeedmap::OnCancel(CMsgInfo* record) {
  CancelFeedmap(data_);
  return CDspDlg::OnCancel(record);
}

std::u16string CButton_FeedmapOk::BuildTitleText() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  if (!data_->LoadString(strings, kFinishCaption, &caption_)) caption_.clear();
  return caption_;
}

LRESULT CButton_FeedmapOk::OnActivate(CMsgInfo* record) {
  const LRESULT answer = CButton::OnActivate(record);
  if (window_) SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(BuildTitleText().c_str()));
  if (FeedmapStep(data_) == 1) SetShown(this, false);
  return answer;
}

LRESULT CButton_FeedmapOk::Refresh(CMsgInfo* record) {
  const LRESULT answer = CButton::Refresh(record);
  SetShown(this, FeedmapStep(data_) == 3);
  return answer;
}

void CButton_FeedmapBack::UpdateDisplayState(HWND window) {
  if (window_ && GetDisplayState() == kDisplayDisabled && GetFocus() == window_)
    SendMessageW(dialog_, WM_NEXTDLGCTL, 0, 0);
  CButton::UpdateDisplayState(window);
}

LRESULT CButton_FeedmapBack::OnCommand(CMsgInfo* record) {
  FeedmapBack(data_);
  ShowStepMarker(data_, dialog_);
  if (record) record->PostRefreshRequest();
  return CButton::OnCommand(record);
}

LRESULT CButton_FeedmapNext::OnCommand(CMsgInfo* record) {
  FeedmapNext(data_);
  ShowStepMarker(data_, dialog_);
  if (record) record->PostRefreshRequest();
  return CButton::OnCommand(record);
}

LRESULT CRadioButtons_ObjectType::OnCommand(CMsgInfo* record) {
  if (record) record->PostRefreshRequest();
  return CRadioButtons::OnCommand(record);
}

LRESULT CBitmapCtrl_ObjectType::Refresh(CMsgInfo*) {
  GetChangeFlags();
  if (info_) info_->UpdateCurrentIndex();
  SubclassWindow();
  UpdateDisplayState(nullptr);
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return 0;
}

CBitmapCtrl_StatusStep::CBitmapCtrl_StatusStep(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                               const std::string&)
    : CBitmapCtrl(context, data, dialog, std::move(name)) {
  constexpr int kTextItems[] = {31103, 31105, 31107};
  const int step = StepOfName(name_);
  if (step < 0) return;
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data_->FindModule(layouts, WORD(kStepPicture), RT_BITMAP, 0);
  HBITMAP picture = module ? static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(WORD(kStepPicture)),
                                                             IMAGE_BITMAP, 0, 0, 0))
                           : nullptr;
  HWND text = GetDlgItem(dialog_, kTextItems[step]);
  if (picture && text && window_) {
    BITMAP size{};
    GetObjectW(picture, sizeof size, &size);
    RECT placed{};
    GetWindowRect(window_, &placed);
    POINT corner{placed.left, placed.top};
    ScreenToClient(dialog_, &corner);
    MoveWindow(text, corner.x + 3, corner.y, size.bmWidth - 21, size.bmHeight, FALSE);
  }
  if (picture) DeleteObject(picture);
}

LRESULT CBitmapCtrl_StatusStep::Refresh(CMsgInfo*) {
  GetChangeFlags();
  SubclassWindow();
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return 0;
}

bool CBitmapCtrl_StatusStep::CaptureBackground(HDC memory, int cx, int cy) {
  // The screen behind the picture is copied only when the saved copy is
  // first made or must grow; afterwards the copy is painted unchanged.
  if (cx == 0 || cy == 0) return true;
  if (!backgroundDc_ || backgroundWidth_ < cx || backgroundHeight_ < cy) return CBitmapCtrl::CaptureBackground(memory, cx, cy);
  return BitBlt(memory, 0, 0, cx, cy, backgroundDc_, 0, 0, SRCCOPY) != FALSE;
}

CStaticText_StatusStep::CStaticText_StatusStep(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                               std::string page)
    : CStaticText(context, data, dialog, std::move(name), std::move(page), 0) {
  constexpr UINT kLabels[] = {31117, 31118, 31119};
  if (const int step = StepOfName(name_); step >= 0) label_ = DescriptionString(data_, kLabels[step]);
}

LRESULT CStaticText_StatusStep::OnActivate(CMsgInfo* record) {
  CStaticText::OnActivate(record);
  if (window_) SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(label_.c_str()));
  CenterStaticTextVertically(dialog_, itemId_);
  ShowStepMarker(data_, dialog_);
  return 1;
}

LRESULT CStaticText_StatusStep::Refresh(CMsgInfo*) {
  RefreshDisplayState();
  CenterStaticTextVertically(dialog_, itemId_);
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return 1;
}

LRESULT CStaticText_StatusStep::OnCtlColorStatic(CMsgInfo* record) {
  if (!record || reinterpret_cast<HWND>(record->lParam) != window_) return 0;
  auto dc = reinterpret_cast<HDC>(record->wParam);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

CStaticText_StatusText::~CStaticText_StatusText() {
  if (brush_) DeleteObject(brush_);
}

LRESULT CStaticText_StatusText::OnActivate(CMsgInfo* record) {
  if (!brush_) brush_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  CStaticText::OnActivate(record);
  if (itemId_ == kStatusTextItem && window_) {
    SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(DescriptionString(data_, kStatusStrings[0]).c_str()));
    CenterStaticTextVertically(dialog_, itemId_);
  }
  return 1;
}

LRESULT CStaticText_StatusText::Refresh(CMsgInfo* record) {
  if (itemId_ != kStatusTextItem) return CStaticText::Refresh(record);
  RefreshDisplayState();
  const int step = FeedmapStep(data_);
  const std::u16string text = step > 0 ? DescriptionString(data_, kStatusStrings[step - 1]) : std::u16string();
  if (window_) SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(text.c_str()));
  return 1;
}

LRESULT CStaticText_StatusText::OnCtlColorStatic(CMsgInfo* record) {
  if (!record || reinterpret_cast<HWND>(record->lParam) != window_) return 0;
  auto dc = reinterpret_cast<HDC>(record->wParam);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(brush_);
}

LRESULT CStaticText_GuidanceText::OnActivate(CMsgInfo* record) {
  if (!brush_) brush_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  CStaticText::OnActivate(record);
  if (FeedmapStep(data_) == 1) SetShown(this, false);
  return 1;
}

LRESULT CStaticText_GuidanceText::Refresh(CMsgInfo* record) {
  CStaticText::Refresh(record);
  const bool last = FeedmapStep(data_) == 3;
  SetShown(this, last);
  if (last && itemId_ == kGuidanceTextItem && window_) {
    std::u16string name;
    const std::string guidance = FeedmapOption(data_, "FeedmapGuidance");
    if (!data_->GetOptionDisplayName("FeedmapGuidance", guidance, &name)) name.clear();
    SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(name.c_str()));
  }
  return 1;
}

}  // namespace Qvpf
