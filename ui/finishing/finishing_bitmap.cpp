// The finishing preview control: the layers drawn over magenta at client
// size, and the magenta left showing the layout library's pattern.
#include "finishing_bitmap.h"

#include "finishing_bitmap_tt.h"
#include "velwin/paint.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 255);

}  // namespace

CFinishingBitmap::CFinishingBitmap(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
    : CBitmapCtrl(context, data, dialog, std::move(name)) {
  if (data_ && FAILED(data_->GetOption("PDLKind", &pdl_))) pdl_.clear();
}

CFinishingBitmap::~CFinishingBitmap() = default;

bool CFinishingBitmap::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  info_ = CreateDspInfo(data_, feature, nullptr);
  if (tooltip) tooltips_ = std::make_unique<CFinishingBitmapTT>(tooltip, data_, this);
  if (!IsFeatureAvailable()) {
    UpdateDisplayState(nullptr);
    return false;
  }
  return true;
}

LRESULT CFinishingBitmap::OnActivate(CMsgInfo* record) {
  if (tooltips_) tooltips_->CreateTools();
  ApplyClientEdge();
  return Refresh(record);
}

LRESULT CFinishingBitmap::Refresh(CMsgInfo*) {
  GetChangeFlags();
  if (!state_) state_ = std::make_unique<FinishingPreviewState>(ReadFinishingState(data_, pdl_));
  SubclassWindow();
  UpdateDisplayState(nullptr);
  auto now = std::make_unique<FinishingPreviewState>(ReadFinishingState(data_, pdl_));
  if (!(*now == *state_)) {
    state_ = std::move(now);
    if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_FRAME);
  }
  if (tooltips_) tooltips_->UpdateTools(dialog_, itemId_);
  return 0;
}

void CFinishingBitmap::ApplyClientEdge() {
  if (!window_) return;
  SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  UpdateWindow(window_);
}

bool CFinishingBitmap::ComposeLayers() {
  const FinishingPreviewState state = state_ ? *state_ : ReadFinishingState(data_, pdl_);
  ComposeFinishingLayers(state, pdl_, &layers_);
  return true;
}

void CFinishingBitmap::ClearToKeyColor(HDC dc, int width, int height) {
  HBRUSH key = CreateSolidBrush(kKeyColour);
  if (!key) return;
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, key);
  DeleteObject(key);
}

LRESULT CFinishingBitmap::OnPaint(CMsgInfo*) {
  layers_.clear();
  ComposeLayers();
  PAINTSTRUCT paint{};
  HDC window = BeginPaint(window_, &paint);
  if (!window) {
    EndPaint(window_, &paint);
    return 0;
  }
  RECT client{};
  GetClientRect(window_, &client);
  const int w = client.right, h = client.bottom;
  int pw = w, ph = h;
  if (!DrawsAtClientSize()) GetPictureSize(&pw, &ph);
  HDC picture = w > 0 && h > 0 && pw > 0 && ph > 0 ? CreateCompatibleDC(window) : nullptr;
  HBITMAP bitmap = picture ? CreateCompatibleBitmap(window, pw, ph) : nullptr;
  if (picture && bitmap) {
    HGDIOBJ old = SelectObject(picture, bitmap);
    ClearToKeyColor(picture, pw, ph);
    for (const BitmapLayer& layer : layers_) {
      MaskedBitmap piece;
      // A bitmap the library does not hold draws nothing.
      if (LoadMaskedBitmap(GetBitmapModule(layer.id), layer.id, &piece)) {
        BitBlt(picture, layer.x, layer.y, piece.width, piece.height, piece.maskDc, 0, 0, SRCPAINT);
        BitBlt(picture, layer.x, layer.y, piece.width, piece.height, piece.imageDc, 0, 0, SRCAND);
      }
      FreeMaskedBitmap(&piece);
    }
    PresentPicture(window, w, h, picture, pw, ph);
    SelectObject(picture, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (picture) DeleteDC(picture);
  EndPaint(window_, &paint);
  return 0;
}

void CFinishingBitmap::PresentPicture(HDC window, int width, int height, HDC picture, int pictureWidth,
                                      int pictureHeight) {
  HDC memory = CreateCompatibleDC(window);
  HBITMAP canvas = memory ? CreateCompatibleBitmap(window, width, height) : nullptr;
  HDC maskDc = CreateCompatibleDC(window);
  HBITMAP mask = CreateBitmap(pictureWidth, pictureHeight, 1, 1, nullptr);
  if (memory && canvas && maskDc && mask) {
    HGDIOBJ oldCanvas = SelectObject(memory, canvas);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    const RECT all{0, 0, width, height};
    HBITMAP tile = LoadBitmapResource(GetBitmapModule(kFinishingPatternBitmap), kFinishingPatternBitmap);
    HBRUSH pattern = tile ? CreatePatternBrush(tile) : nullptr;
    FillRect(memory, &all, pattern ? pattern : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The mask is white where the picture is the key colour; there the
    // picture turns black so that ORing it keeps the pattern.
    const COLORREF background = SetBkColor(picture, kKeyColour);
    BitBlt(maskDc, 0, 0, pictureWidth, pictureHeight, picture, 0, 0, SRCCOPY);
    SetBkColor(picture, background);
    // The mask's 1 bits arrive as the background colour: black here.
    const COLORREF text = SetTextColor(picture, RGB(255, 255, 255));
    const COLORREF back = SetBkColor(picture, RGB(0, 0, 0));
    BitBlt(picture, 0, 0, pictureWidth, pictureHeight, maskDc, 0, 0, SRCAND);
    SetTextColor(picture, text);
    SetBkColor(picture, back);
    const COLORREF memText = SetTextColor(memory, RGB(0, 0, 0));
    const COLORREF memBack = SetBkColor(memory, RGB(255, 255, 255));
    StretchBlt(memory, 0, 0, width, height, maskDc, 0, 0, pictureWidth, pictureHeight, SRCAND);
    SetTextColor(memory, memText);
    SetBkColor(memory, memBack);
    StretchBlt(memory, 0, 0, width, height, picture, 0, 0, pictureWidth, pictureHeight, SRCPAINT);
    BitBlt(window, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    if (pattern) DeleteObject(pattern);
    if (tile) DeleteObject(tile);
    SelectObject(maskDc, oldMask);
    SelectObject(memory, oldCanvas);
  }
  if (mask) DeleteObject(mask);
  if (maskDc) DeleteDC(maskDc);
  if (canvas) DeleteObject(canvas);
  if (memory) DeleteDC(memory);
}

}  // namespace Qvpf
