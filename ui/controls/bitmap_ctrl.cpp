// The bitmap controls: which picture, its module, the composition over the
// captured background with magenta transparent, and the clicks.
#include "bitmap_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "constraint/message/message.h"
#include "user_data_subclass.h"
#include "velwin/cursor.h"
#include "velwin/devcaps.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/utf.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// A memory context with one bitmap selected, both deleted with it.
void DeleteSelected(HDC dc, HBITMAP bitmap) {
  if (dc) DeleteDC(dc);
  if (bitmap) DeleteObject(bitmap);
}

}  // namespace

CBitmapCtrl::CBitmapCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
    : CCtrlBase(context, data, dialog, std::move(name), 3) {
  HDC screen = GetDC(nullptr);
  if (screen) {
    scaleX_ = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
    scaleY_ = GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
    ReleaseDC(nullptr, screen);
  }
}

CBitmapCtrl::~CBitmapCtrl() {
  GiveBackWindow(window_, previous_);
  FreeBackground();
}

void CBitmapCtrl::FreeBackground() {
  if (backgroundDc_) {
    SelectObject(backgroundDc_, backgroundOld_);
    DeleteDC(backgroundDc_);
  }
  if (backgroundBitmap_) DeleteObject(backgroundBitmap_);
  backgroundDc_ = nullptr;
  backgroundBitmap_ = nullptr;
  backgroundOld_ = nullptr;
  backgroundWidth_ = backgroundHeight_ = 0;
}

LRESULT CBitmapCtrl::OnActivate(CMsgInfo* record) {
  PrepareActivate();
  return Refresh(record);
}

LRESULT CBitmapCtrl::Refresh(CMsgInfo*) {
  const unsigned flags = GetChangeFlags();
  const bool moved = info_ && info_->UpdateCurrentIndex();
  SubclassWindow();
  UpdateDisplayState(nullptr);
  if (NeedsRedraw(flags, moved)) Redraw();
  return 0;
}

void CBitmapCtrl::MoveControl(const RECT& rect) {
  MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

LRESULT CBitmapCtrl::OnMessage(CMsgInfo* record) {
  if (record->message == WM_PAINT) return OnPaint(record);
  return CallPreviousProc(record);
}

LRESULT CBitmapCtrl::OnPaint(CMsgInfo*) {
  ClearImages();
  LRESULT answer = 1;
  if (IsImageMixed()) {
    const int loaded = LoadMixedImages();
    PaintImages(images_);
    answer = loaded & 1;
  } else {
    AddImageAndPaint(GetBitmapId(), 0, 0);
    RECT rect{};
    GetControlRect(&rect);
    MoveControl(rect);
  }
  UpdateDisplayState(nullptr);
  return answer;
}

void CBitmapCtrl::GetControlRect(RECT* out) {
  *out = RECT{};
  if (!window_) return;
  GetWindowRect(window_, out);
  POINT a{out->left, out->top}, b{out->right, out->bottom};
  ScreenToClient(dialog_, &a);
  ScreenToClient(dialog_, &b);
  *out = RECT{a.x, a.y, b.x, b.y};
  if (IsImageMixed()) return;
  out->right = std::max(out->right, out->left + lastWidth_);
  out->bottom = std::max(out->bottom, out->top + lastHeight_);
}

bool CBitmapCtrl::Redraw() {
  RECT rect{};
  GetControlRect(&rect);
  return RedrawWindow(dialog_, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME) != FALSE;
}

bool CBitmapCtrl::NeedsRedraw(unsigned flags, bool moved) { return flags != 0 || moved; }

void CBitmapCtrl::SubclassWindow() { TakeOverWindow(window_, this, &BitmapSubclassProc, &previous_); }

LRESULT CALLBACK CBitmapCtrl::BitmapSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return UserDataProc<CBitmapCtrl, &CBitmapCtrl::OnMessage>(window, message, wParam, lParam);
}

LRESULT CBitmapCtrl::CallPreviousProc(CMsgInfo* record) {
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

bool CBitmapCtrl::ReadBitmapValues(std::vector<std::string>* values) {
  if (!info_) return false;
  const std::string feature = GetFeatureName();
  if (info_->GetOptionCount() != 0)
    return SUCCEEDED(data_->GetOptionAttribute(feature, info_->GetOptionKeyword(info_->GetCurrentIndex()),
                                               "*Bitmap:", values));
  return SUCCEEDED(data_->GetFeatureAttribute(feature, "*Bitmap:", values));
}

int CBitmapCtrl::GetBitmapId() {
  std::vector<std::string> values;
  if (!ReadBitmapValues(&values) || values.size() != 2) return 0;
  return std::atoi(values[1].c_str());
}

HMODULE FindBitmapModule(IDataMgr* data, const std::string& kind, int id) {
  HMODULE module = kind.empty() ? nullptr : data->FindModule(velwin::ToUtf16(kind), WORD(id), RT_BITMAP, 0);
  if (!module) {
    std::u16string layouts;
    data->GetDefaultResourceDlls("Layout", &layouts);
    module = data->FindModule(layouts, WORD(id), RT_BITMAP, 0);
  }
  return module;
}

HMODULE CBitmapCtrl::GetBitmapModule(int id) {
  std::vector<std::string> values;
  const bool named = ReadBitmapValues(&values) && !values.empty();
  return FindBitmapModule(data_, named ? values[0] : std::string(), id);
}

HBITMAP CBitmapCtrl::LoadBitmapResource(HMODULE module, int id) {
  return static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(WORD(id)), IMAGE_BITMAP, 0, 0, 0));
}

bool CBitmapCtrl::GetBitmapSize(RECT* out) {
  const int id = GetBitmapId();
  HBITMAP bitmap = LoadBitmapResource(GetBitmapModule(id), id);
  if (!bitmap) return false;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  *out = RECT{0, 0, info.bmWidth, info.bmHeight};
  DeleteObject(bitmap);
  return true;
}

bool CBitmapCtrl::IsImageMixed() {
  std::vector<std::string> values;
  return info_ && SUCCEEDED(data_->GetFeatureAttribute(GetFeatureName(), "*ImageMixed:", &values)) &&
         !values.empty() && values[0] == "True";
}

void CBitmapCtrl::GetImageArea(int* width, int* height) {
  if (IsImageMixed()) {
    RECT client{};
    GetClientRect(window_, &client);
    *width = client.right;
    *height = client.bottom;
    return;
  }
  RECT size{};
  if (!GetBitmapSize(&size)) return;
  *width = size.right;
  *height = size.bottom;
}

int CBitmapCtrl::LoadMixedImages() {
  if (!info_) return 1;
  const std::string feature = GetFeatureName();
  auto firstNumber = [&](const std::string& option, const char* keyword) {
    std::vector<std::string> values;
    if (FAILED(data_->GetOptionAttribute(feature, option, keyword, &values)) || values.empty()) return 0;
    return std::atoi(values[0].c_str());
  };
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    if (info_->GetOptionState(i) != kDisplayHidden) continue;
    const std::string option = info_->GetOptionKeyword(i);
    std::vector<std::string> bitmap;
    auto record = std::make_unique<ImageRecord>();
    if (SUCCEEDED(data_->GetOptionAttribute(feature, option, "*Bitmap:", &bitmap)) && bitmap.size() == 2)
      record->id = std::atoi(bitmap[1].c_str());
    record->x = firstNumber(option, "*XOffset:");
    record->y = firstNumber(option, "*YOffset:");
    images_.push_back(std::move(record));
  }
  return 1;
}

void CBitmapCtrl::AddImageAndPaint(int id, int x, int y) {
  auto record = std::make_unique<ImageRecord>();
  record->id = id;
  record->x = x;
  record->y = y;
  images_.push_back(std::move(record));
  PaintImages(images_);
}

void CBitmapCtrl::PaintImages(const std::vector<std::unique_ptr<ImageRecord>>& records) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  if (dc) ComposeImages(dc, records);
  EndPaint(window_, &paint);
}

void CBitmapCtrl::ComposeImages(HDC paint, const std::vector<std::unique_ptr<ImageRecord>>& records) {
  int w = 0, h = 0;
  GetImageArea(&w, &h);
  const bool mixed = IsImageMixed();
  HDC memory = CreateCompatibleDC(paint);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(paint, w, h) : nullptr;
  if (!memory || !bitmap) {
    DeleteSelected(memory, bitmap);
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int targetWidth = mixed ? w : ScaleX(w), targetHeight = mixed ? h : ScaleY(h);
  if (CaptureBackground(memory, targetWidth, targetHeight)) {
    for (const auto& record : records) {
      MaskedBitmap picture;
      if (LoadMaskedBitmap(GetBitmapModule(record->id), record->id, &picture)) {
        DrawMaskedPicture(memory, picture, record->x, record->y);
        if (!mixed) {
          lastWidth_ = ScaleX(picture.width);
          lastHeight_ = ScaleY(picture.height);
        }
      }
      FreeMaskedBitmap(&picture);
    }
  }
  Present(paint, targetWidth, targetHeight, memory, w, h);
  SelectObject(memory, old);
  DeleteSelected(memory, bitmap);
}

void CBitmapCtrl::Present(HDC paint, int targetWidth, int targetHeight, HDC memory, int width, int height) {
  if (IsImageMixed())
    BitBlt(paint, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  else
    StretchBlt(paint, 0, 0, targetWidth, targetHeight, memory, 0, 0, width, height, SRCCOPY);
}

bool MaskPicture(HBITMAP image, MaskedBitmap* out) {
  if (!image) return false;
  BITMAP info{};
  GetObjectW(image, sizeof info, &info);
  out->image = image;
  out->width = info.bmWidth;
  out->height = info.bmHeight;
  out->imageDc = CreateCompatibleDC(nullptr);
  if (!out->imageDc) return false;
  SelectObject(out->imageDc, image);

  // 1 where the picture is magenta.
  HDC monoDc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(out->width, out->height, 1, 1, nullptr);
  if (!monoDc || !mono) {
    DeleteSelected(monoDc, mono);
    return false;
  }
  HGDIOBJ monoOld = SelectObject(monoDc, mono);
  const COLORREF background = SetBkColor(out->imageDc, kTransparent);
  BitBlt(monoDc, 0, 0, out->width, out->height, out->imageDc, 0, 0, SRCCOPY);
  SetBkColor(out->imageDc, background);

  // The mask: black where magenta, white elsewhere.
  out->maskDc = CreateCompatibleDC(nullptr);
  out->mask = CreateCompatibleBitmap(out->imageDc, out->width, out->height);
  const bool made = out->maskDc && out->mask;
  if (made) {
    SelectObject(out->maskDc, out->mask);
    BitBlt(out->maskDc, 0, 0, out->width, out->height, monoDc, 0, 0, NOTSRCCOPY);
  }
  SelectObject(monoDc, monoOld);
  DeleteSelected(monoDc, mono);
  if (!made) return false;
  // The picture's magenta turned white, so that ANDing it keeps the
  // background there.
  BitBlt(out->imageDc, 0, 0, out->width, out->height, out->maskDc, 0, 0, MERGEPAINT);
  return true;
}

void FreeMaskedPicture(MaskedBitmap* picture) {
  // The contexts go first, so that their bitmaps are no longer selected.
  if (picture->imageDc) DeleteDC(picture->imageDc);
  if (picture->maskDc) DeleteDC(picture->maskDc);
  if (picture->image) DeleteObject(picture->image);
  if (picture->mask) DeleteObject(picture->mask);
  *picture = MaskedBitmap{};
}

void DrawMaskedPicture(HDC dc, const MaskedBitmap& picture, int x, int y) {
  BitBlt(dc, x, y, picture.width, picture.height, picture.maskDc, 0, 0, SRCPAINT);
  BitBlt(dc, x, y, picture.width, picture.height, picture.imageDc, 0, 0, SRCAND);
}

bool CBitmapCtrl::LoadMaskedBitmap(HMODULE module, int id, MaskedBitmap* out) {
  return MaskPicture(LoadBitmapResource(module, id), out);
}

void CBitmapCtrl::FreeMaskedBitmap(MaskedBitmap* picture) { FreeMaskedPicture(picture); }

bool CBitmapCtrl::CaptureBackground(HDC memory, int cx, int cy) {
  if (cx == 0 || cy == 0) return true;
  HDC window = GetDC(window_);
  if (!window) return false;
  int copyWidth = cx, copyHeight = cy;
  if (IsImageMixed()) {
    if (!backgroundDc_) {
      RECT client{};
      GetClientRect(window_, &client);
      backgroundDc_ = CreateCompatibleDC(window);
      backgroundBitmap_ = CreateCompatibleBitmap(window, client.right, client.bottom);
      if (backgroundDc_ && backgroundBitmap_) backgroundOld_ = SelectObject(backgroundDc_, backgroundBitmap_);
      backgroundWidth_ = client.right;
      backgroundHeight_ = client.bottom;
    }
  } else {
    RECT rect{};
    GetControlRect(&rect);
    copyWidth = rect.right - rect.left;
    copyHeight = rect.bottom - rect.top;
    if (!backgroundDc_ || backgroundWidth_ < cx || backgroundHeight_ < cy) {
      FreeBackground();
      backgroundWidth_ = std::max(copyWidth, cx);
      backgroundHeight_ = std::max(copyHeight, cy);
      backgroundDc_ = CreateCompatibleDC(window);
      backgroundBitmap_ = CreateCompatibleBitmap(window, backgroundWidth_, backgroundHeight_);
      if (backgroundDc_ && backgroundBitmap_) backgroundOld_ = SelectObject(backgroundDc_, backgroundBitmap_);
    }
  }
  const bool ready = backgroundDc_ && backgroundBitmap_;
  if (ready) {
    BitBlt(backgroundDc_, 0, 0, copyWidth, copyHeight, window, 0, 0, SRCCOPY);
    BitBlt(memory, 0, 0, cx, cy, backgroundDc_, 0, 0, SRCCOPY);
  }
  ReleaseDC(window_, window);
  return ready;
}

// The clickable kinds.

LRESULT CClickBitmap::OnActivate(CMsgInfo* record) {
  if (window_) SetClassLongPtrW(window_, GCL_STYLE, GetClassLongPtrW(window_, GCL_STYLE) & ~ULONG_PTR(CS_DBLCLKS));
  return Refresh(record);
}

LRESULT CClickBitmap::OnMessage(CMsgInfo* record) {
  switch (record->message) {
    case WM_SETCURSOR: return OnSetCursor();
    case WM_LBUTTONDOWN: return OnClickAction(record) ? 1 : CallPreviousProc(record);
    case WM_PAINT: return OnPaint(record);
    default: return CallPreviousProc(record);
  }
}

LRESULT CClickBitmap::OnSetCursor() {
  if (window_ && IsWindowEnabled(window_) && IsWindowVisible(window_)) SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return 1;
}

bool CClickBitmap::OnClickAction(CMsgInfo*) { return true; }

bool CActionBitmap::OnClickAction(CMsgInfo* record) {
  std::vector<std::string> action;
  if (FAILED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &action))) return true;
  if (action.size() > 1 && action[0] == "OpenDialog") OpenDialogByName(action[1]);
  record->PostRefreshRequest();
  return true;
}

bool CSelectOptionBitmap::Redraw() {
  clicked_ = false;
  return CBitmapCtrl::Redraw();
}

bool CSelectOptionBitmap::NeedsRedraw(unsigned flags, bool moved) {
  return clicked_ || CBitmapCtrl::NeedsRedraw(flags, moved);
}

bool CSelectOptionBitmap::OnClickAction(CMsgInfo* record) {
  auto* select = dynamic_cast<CDspInfo_Select*>(info_.get());
  if (!select) return true;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  const unsigned list = select->CountListedOptions(select->GetNextSelectableIndex());
  if (select->SelectByListIndexWithRotateSort(&creator, list)) {
    clicked_ = true;
    record->PostRefreshRequest();
  }
  return true;
}

}  // namespace Qvpf
