/*
 * Draws the page with its watermark as a small picture and, in the edit dialog, lets the user drag
 * the mark. Prepare derives the geometry that painting and dragging share, and both call it before
 * using those members. Painting renders the page at screen resolution in memory, shrinks it into
 * the control and leaves the mark's extent behind for dragging. DragStep turns the cursor position
 * back into offsets from the anchor and stores them, and the redraw that follows shows the result.
 */
#include "watermark_preview.h"

#include <cmath>
#include <vector>

#include "mini_dc.h"
#include "mini_graphics.h"
#include "msg_info.h"
#include "velwin/cursor.h"
#include "velwin/dialog.h"
#include "velwin/focus.h"
#include "velwin/gdi.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "watermark/watermark_info.h"
#include "watermark_painter.h"
#include "watermark_preview_geometry.h"
#include "watermark_preview_margins.h"

namespace Qvpf {
namespace {

// One flag for all previews, set when a file dialog closes. The next button press or mouse move
// over a movable preview clears it and does nothing else.
bool g_clickGuard = false;

constexpr int kItemHorizontalText = 41038;
constexpr int kItemVerticalText = 41040;
// The guide's circles at full scale.
constexpr int kGuideRadius = 15;

std::string OptionOf(IDataMgr* data, const char* feature) {
  std::string value;
  if (data->GetOption(feature, &value) != S_OK) value.clear();
  return value;
}

bool HasWatermark(IDataMgr* data) {
  std::u16string name;
  return data->GetOptionW("wmName", &name) == S_OK && !name.empty();
}

// A memory context with a white 24-bit picture of that size selected.
class MemoryPicture {
 public:
  // The negative height makes the picture top-down. If any step fails the bitmap stays null and
  // Made reports it, while the destructor still frees the context.
  MemoryPicture(HDC like, int width, int height) {
    dc_ = CreateCompatibleDC(like);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap_) old_ = SelectObject(dc_, bitmap_);
    if (bitmap_) PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~MemoryPicture() {
    if (bitmap_) {
      // GDI does not delete a bitmap while it is selected into a context, so the old one goes back
      // first and the context is deleted last.
      SelectObject(dc_, old_);
      DeleteObject(bitmap_);
    }
    if (dc_) DeleteDC(dc_);
  }
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;
  bool Made() const { return bitmap_ != nullptr; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

void ArmWatermarkPreviewClickGuard() { g_clickGuard = true; }

// The control's name decides the mode: a name starting with BMP_D026 is the dialog's large
// preview, which can be dragged in; any other only shows.
CBitmapCtrl_WatermarkPreview::CBitmapCtrl_WatermarkPreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                           std::string name, const std::string&)
    : CBitmapCtrl(context, data, dialog, std::move(name)),
      screen_(std::make_unique<GDIInfo>()),
      inDialog_(name_.rfind("BMP_D026", 0) == 0) {}

CBitmapCtrl_WatermarkPreview::~CBitmapCtrl_WatermarkPreview() = default;

LRESULT CBitmapCtrl_WatermarkPreview::Refresh(CMsgInfo* record) {
  CCtrlBase::Refresh(record);
  SubclassWindow();
  RefreshDisplayState();
  // While dragging, OnMessage redraws after each step itself, so a refresh in between adds no
  // second repaint.
  if (!dragging_ && window_)
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN);
  return 1;
}

// Recomputes everything from the current options and window size. On false the members may be
// partly updated, so callers must not use them.
bool CBitmapCtrl_WatermarkPreview::Prepare() {
  const std::string paper = OptionOf(data_, "wmPreviewPaperSize");
  const bool landscape = OptionOf(data_, "wmPreviewOrientation") == "Landscape" ||
                         OptionOf(data_, "wmPreviewOrientation") == "LANDSCAPE_CC90";
  RECT client{};
  if (!window_ || !GetClientRect(window_, &client)) return false;
  long wp = 0, hp = 0;
  RECT area{};
  if (!PreviewPaperSize(data_, paper, &wp, &hp) || !PreviewPrintableArea(data_, paper, &area)) return false;
  // Brings the paper to portrait first, so that landscape is applied exactly once below. Paper of
  // 297000 by 210000 microns becomes 210000 by 297000, and the printable area swaps its axes with
  // it.
  if (hp < wp) {
    std::swap(wp, hp);
    area = RECT{area.top, area.left, area.bottom, area.right};
  }
  if (!PreviewPageSize(wp, hp, landscape, client.right, client.bottom, &w_, &h_)) return false;
  // Centres the page: 200 pixels of client width and a page 140 wide leave 30 on each side.
  x_ = (client.right - w_) / 2;
  y_ = (client.bottom - h_) / 2;
  RECT pixels{MicronsToPixels(area.left, screen_->logPixelsX), MicronsToPixels(area.top, screen_->logPixelsY),
              MicronsToPixels(area.right, screen_->logPixelsX), MicronsToPixels(area.bottom, screen_->logPixelsY)};
  // Full page size at screen resolution: 210000 microns at 96 dpi is about 794 pixels.
  const int shortSide = MicronsToPixels(wp, screen_->logPixelsX), longSide = MicronsToPixels(hp, screen_->logPixelsY);
  if (landscape) {
    pageWidth_ = longSide;
    pageHeight_ = shortSide;
    pixels = RECT{pixels.top, pixels.left, pixels.bottom, pixels.right};
  } else {
    pageWidth_ = shortSide;
    pageHeight_ = longSide;
  }
  // Rules out empty sizes before the divisions below and before a bitmap of this size is created.
  if (pageWidth_ <= 0 || pageHeight_ <= 0 || pixels.right <= pixels.left || pixels.bottom <= pixels.top)
    return false;
  area_ = pixels;
  // The unprintable edge scaled to the control: a page 794 wide shown at 150 turns a left edge of
  // 16 into 3.
  ix_ = int(float(w_) / float(pageWidth_) * float(area_.left));
  iy_ = int(float(h_) / float(pageHeight_) * float(area_.top));
  // A watermark repeated over the whole page ignores the margins.
  margins_ = Repeated() ? RECT{} : PreviewMargins(data_, paper, area, screen_->logPixelsX, screen_->logPixelsY);
  // Widened to 64 bits before multiplying, so the product cannot overflow; the results are the
  // same margins in control pixels.
  controlMargins_ = RECT{LONG(int64_t(margins_.left) * w_ / pageWidth_), LONG(int64_t(margins_.top) * h_ / pageHeight_),
                         LONG(int64_t(margins_.right) * w_ / pageWidth_),
                         LONG(int64_t(margins_.bottom) * h_ / pageHeight_)};
  return true;
}

bool CBitmapCtrl_WatermarkPreview::Repeated() {
  const std::string repeat = OptionOf(data_, "wmRepeatOnWholePage");
  return repeat == "On" || repeat == "True";
}

// Paints in full-size page pixels, not control pixels. The extent left in extent_ is what DragStep
// uses until the next paint, and it is emptied when the painter has none.
bool CBitmapCtrl_WatermarkPreview::DrawPage(HDC page) {
  WatermarkSettings record{};
  if (!CWatermarkInfo(data_->GetDeviceModelMgr()).GetSettings(&record)) return false;
  CPaintDC dc(page, data_->GetDeviceModelMgr());
  CGraphics graphics(&dc);
  CWatermarkPainter painter(&graphics, page, SIZE{pageWidth_, pageHeight_}, area_, margins_);
  painter.settings = record;
  painter.inColor = OptionOf(data_, "wmPreviewInColor") == "On" ? 1 : 0;
  painter.transparent = 0;
  const bool drawn = record.type == kWmBitmap ? painter.DrawBitmapMark() : painter.DrawTextMark();
  if (!painter.GetExtent(&extent_)) extent_ = RECT{};
  RECT box{};
  // The placement box is asked for only in the dialog; elsewhere a null box is passed on.
  const bool guided = InDialog() && painter.GetPlacement(&box);
  DrawMarginsAndGuide(page, SIZE{pageWidth_, pageHeight_}, area_, margins_, guided ? &box : nullptr,
                      OptionOf(data_, "wmPosition"), kGuideRadius);
  return drawn;
}

LRESULT CBitmapCtrl_WatermarkPreview::OnPaint(CMsgInfo*) {
  PAINTSTRUCT paint{};
  HDC target = BeginPaint(window_, &paint);
  if (!target) return 0;
  RECT client{};
  GetClientRect(window_, &client);
  // A failure here skips the drawing but still reaches EndPaint; leaving BeginPaint without it
  // would break the window's painting.
  const bool prepared = Prepare();
  if (prepared) {
    // Everything is composed off screen and copied in one BitBlt, which avoids flicker during a
    // drag. The page picture needs the sizes Prepare has just set.
    MemoryPicture composed(target, client.right, client.bottom);
    MemoryPicture page(target, pageWidth_, pageHeight_);
    if (composed.Made() && page.Made()) {
      FillRect(composed.dc(), &client, GetSysColorBrush(COLOR_BTNFACE));
      if (HasWatermark(data_)) DrawPage(page.dc());
      const int d = InDialog() ? 5 : 3;
      // Painted before the page face, which covers all of it but a strip along the right and
      // bottom edges.
      RECT shadow{x_ + d, y_ + d, x_ + d + w_, y_ + d + h_};
      FillRect(composed.dc(), &shadow, GetSysColorBrush(InDialog() ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
      RECT face{x_, y_, x_ + w_, y_ + h_};
      FillRect(composed.dc(), &face, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      // HALFTONE averages source pixels; the default mode would drop thin strokes when the page is
      // shrunk.
      SetStretchBltMode(composed.dc(), HALFTONE);
      // Copies only the printable area; the white face around it stays visible as the unprintable
      // edge.
      StretchBlt(composed.dc(), x_ + ix_, y_ + iy_, w_ - 2 * ix_, h_ - 2 * iy_, page.dc(), area_.left, area_.top,
                 area_.right - area_.left, area_.bottom - area_.top, SRCCOPY);
      if (!InDialog()) FrameRect(composed.dc(), &face, GetSysColorBrush(COLOR_3DDKSHADOW));
      BitBlt(target, 0, 0, client.right, client.bottom, composed.dc(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(window_, &paint);
  UpdateDisplayState(nullptr);
  return prepared ? 1 : 0;
}

// With hitTest true (button down) a point outside the movable area ends the drag; with false
// (mouse move) the point is clamped to that area. Returns true only when new offsets were stored.
bool CBitmapCtrl_WatermarkPreview::DragStep(bool hitTest) {
  if (!Prepare()) return false;
  POINT cursor{};
  RECT window{};
  if (!GetCursorPos(&cursor) || !GetWindowRect(window_, &window)) return false;
  const RECT& m = controlMargins_;
  // The cursor is in screen coordinates, so the window's origin, the page's place in it, the
  // unprintable edge and the margin all come off, leaving 0 at the movable area's top left.
  int px = cursor.x - x_ - ix_ - m.left - window.left, py = cursor.y - y_ - iy_ - window.top - m.top;
  const int most_x = w_ - 2 * ix_ - m.right - m.left, most_y = h_ - 2 * iy_ - m.bottom - m.top;
  const bool inside = px >= 0 && py >= 0 && px <= most_x && py <= most_y;
  if (hitTest) {
    outside_ = !inside;
    if (outside_) {
      dragging_ = false;
      return false;
    }
  } else {
    if (outside_) return false;
    px = std::clamp(px, 0, most_x);
    py = std::clamp(py, 0, most_y);
  }
  // Measured from the page centre, with up as positive. On a page 200 wide with an edge of 4 and a
  // margin of 6, px = 90 gives dx = 0.
  const int dx = m.left + ix_ + px - w_ / 2, dy = h_ / 2 - py - m.top - iy_;
  const int spanX = area_.right - area_.left, spanY = area_.bottom - area_.top;
  int e = int(double(spanX * dx / w_) + 0.5), f = int(double(spanY * dy / h_) + 0.5);
  const int ew = (extent_.right - extent_.left) / 2, eh = (extent_.bottom - extent_.top) / 2;
  const RECT& pm = margins_;
  const std::string position = OptionOf(data_, "wmPosition");
  // A substring test, so one position name can anchor both axes, each with its own part.
  const auto has = [&](const char* part) { return position.find(part) != std::string::npos; };
  // Moves the origin from the centre to the anchor. With a span of 760, a mark 200 wide and a left
  // margin of 20, a left-anchored mark rests at -260, and 380 - 100 - 20 brings that to offset 0.
  if (has("Left")) e += spanX / 2 - ew - pm.left;
  else if (has("Right")) e += pm.right + ew - spanX / 2;
  else e += pm.right - pm.left;
  if (has("Top")) f += pm.top + eh - spanY / 2;
  else if (has("Bottom")) f += spanY / 2 - pm.bottom - eh;
  else f += pm.top - pm.bottom;
  // Pixels to millimetres, 0.03937008 being the inches in one: 96 pixels at 96 dpi give 25.4.
  const float hx = (float(e) / 0.03937008f) / float(screen_->logPixelsX);
  const float vy = (float(f) / 0.03937008f) / float(screen_->logPixelsY);
  // The texts first: the offset boxes take a typed text as their value,
  // and the stored offsets are the whole millimetres, not the rounded text.
  const bool inches = OptionOf(data_, "Units") == "Inches";
  SetDlgItemTextW(dialog_, kItemHorizontalText, OffsetText(hx, inches).c_str());
  SetDlgItemTextW(dialog_, kItemVerticalText, OffsetText(vy, inches).c_str());
  // Stored in tenths of a millimetre but in whole-millimetre steps: 25.4 becomes 250.
  data_->SetOptionInt("wmHorizontal", int(std::round(hx)) * 10);
  data_->SetOptionInt("wmVertical", int(std::round(vy)) * 10);
  return true;
}

LRESULT CBitmapCtrl_WatermarkPreview::OnMessage(CMsgInfo* record) {
  // Painting comes before the test below, so previews outside the dialog and those without a
  // watermark are still drawn.
  if (record->message == WM_PAINT) return OnPaint(record);
  if (!InDialog() || !HasWatermark(data_)) return CallPreviousProc(record);
  const bool movable = !Repeated();
  switch (record->message) {
    case WM_LBUTTONDOWN:
      if (!movable) return 0;
      if (g_clickGuard) {
        g_clickGuard = false;
        return 0;
      }
      // Capture keeps the mouse moves coming when the cursor leaves the control, where DragStep
      // clamps them to the edge.
      SetCapture(window_);
      // Set before the hit test, because DragStep clears it again when the press falls outside the
      // movable area.
      dragging_ = true;
      DragStep(true);
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
      return 0;
    case WM_MOUSEMOVE:
      if (!movable) return 0;
      if (g_clickGuard) {
        g_clickGuard = false;
      } else if (GetKeyState(VK_LBUTTON) < 0 && dragging_) {
        DragStep(false);
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
      }
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      // Cleared before the refresh is requested, since Refresh does not redraw while a drag is
      // under way.
      dragging_ = false;
      record->PostRefreshRequest();
      return 0;
    default: return CallPreviousProc(record);
  }
}

}  // namespace Qvpf
