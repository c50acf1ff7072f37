// The watermark painter.
#include "watermark_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mini_bitmap.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"

namespace Qvpf {

namespace {

// Draws a text or bitmap mark on a page and works out its size and position. The text path runs
// from the scaled font through the measured text, the box with its border and the turned box to
// the anchor; the bitmap path goes from the picture's pixels per metre to a size and then the
// anchor. Both end in SetPlacement, which stores a transform in the shared graphics object, so it
// has to run before the fill or bitmap call that relies on it. Shapes are built in box coordinates
// from (0, 0), and the transform alone turns, shifts and scales them.
constexpr float kPi = 3.1415925f;  // the value the layout was made with
// Upper bound for the source pixels of all cells together in RepeatedBitmap. It is a double so
// that the products compared with it are not computed in int, where they could overflow.
constexpr double kLimitPixels = 13791008;

XFORM Translation(float dx, float dy) { return XFORM{1, 0, 0, 1, dx, dy}; }
XFORM Scaling(float sx, float sy) { return XFORM{sx, 0, 0, sy, 0, 0}; }

// The text sits in a fixed array that may be filled to its last element. Without a terminator
// std::find returns the end, so the whole array is taken and nothing beyond it is read.
std::u16string TextOf(const WatermarkSettings& s) {
  const size_t n = std::find(std::begin(s.text), std::end(s.text), u'\0') - std::begin(s.text);
  return std::u16string(s.text, n);
}

// Bounded like TextOf: a path that fills the array is taken whole.
std::u16string PathOf(const WatermarkSettings& s) {
  const size_t n = std::find(std::begin(s.bitmapPath), std::end(s.bitmapPath), u'\0') - std::begin(s.bitmapPath);
  return std::u16string(s.bitmapPath, n);
}

}  // namespace

// The graphics object and the measuring DC are only borrowed, so both must outlive the painter.
CWatermarkPainter::CWatermarkPainter(CGraphics* graphics, HDC measuringDC, SIZE pageSize, RECT pageRect, RECT margins)
    : graphics_(graphics), measuringDC_(measuringDC), pageSize_(pageSize), pageRect_(pageRect), margins_(margins) {}

// Turns points into screen pixels: 36 points at 96 dpi give MulDiv(36, 96, 72) = 48, returned as
// -48. GDI reads a negative height as the character height without internal leading, and
// BorderWidth relies on this sign. A width of 0 stays 0, which leaves the choice of width to GDI.
LOGFONTW CWatermarkPainter::ScaledFont() const {
  LOGFONTW lf = settings.font;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;  // the record comes from outside
  lf.lfHeight = -MulDiv(int(float(settings.font.lfHeight) * fontScale + 0.5f), screen_->logPixelsY, 72);
  lf.lfWidth = -MulDiv(int(float(settings.font.lfWidth) * fontScale + 0.5f), screen_->logPixelsX, 72);
  return lf;
}

// Measures with the same font record that later builds the letters, so the box and the outlines
// agree.
SIZE CWatermarkPainter::TextSize() {
  const LOGFONTW lf = ScaledFont();
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(measuringDC_, font);
  const std::u16string text = TextOf(settings);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT fills the rectangle without drawing, and DT_NOPREFIX keeps an ampersand as a
  // character instead of an underline mark.
  DrawTextW(measuringDC_, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  // The font must be out of the DC before it is deleted, because GDI does not allow deleting a
  // selected object.
  if (old) SelectObject(measuringDC_, old);
  DeleteObject(font);
  SIZE size{r.right - r.left, r.bottom - r.top};
  // Slanted letters lean out beyond the measured width, so italics get extra room: a height of 40
  // adds 10 pixels.
  if (lf.lfItalic == 1) size.cx += LONG(float(size.cy) * 0.2679492f);
  return size;
}

// The frame grows with the font: 48 pixels in bold give 3.36. The thumbnail scale is already
// included here, so callers that need the full-size width divide by it, as DrawThumbnail does for
// its shadow.
float CWatermarkPainter::BorderWidth() const {
  if (settings.type == kWmBitmap) return 0;
  const float height = -float(ScaledFont().lfHeight);
  return height * (settings.font.lfWeight == FW_BOLD ? 0.07f : 0.06f) * thumbnailScale;
}

// The square adds a fifth to each side, the circle takes the text's diagonal as its diameter, and
// both add the border. Text of 30 x 40 with a border of 2 becomes 38 x 50 in a square and 52 x 52
// in a circle. The frame functions compute the letters' origin from the same proportions, so they
// have to change together.
SIZE CWatermarkPainter::BorderedSize(SIZE text, float border) const {
  switch (settings.border) {
    case kWmBorderSquare:
      return SIZE{LONG(float(text.cx) * 1.2f + border), LONG(float(text.cy) * 1.2f + border)};
    case kWmBorderCircle: {
      const LONG d = LONG(std::sqrt(double(text.cx) * text.cx + double(text.cy) * text.cy));
      return SIZE{LONG(float(d) + border), LONG(float(d) + border)};
    }
    default:
      return text;
  }
}

// Gives the upright box around the turned one. It serves anchoring and cell spacing; the shapes
// themselves are still built with the unturned size.
SIZE CWatermarkPainter::RotatedSize(SIZE size) const {
  if (settings.border == kWmBorderCircle) return size;
  // Negative angles turn the other way; their box is that of the same
  // angle in 0 to 359.
  int a = ((settings.angle % 360) + 360) % 360;
  // Folds the angle into 0 to 90, where sine and cosine are not negative and the sums below cannot
  // shrink: 135, 225 and 315 all become 45.
  if (a > 270) a = 360 - a;
  else if (a > 180) a = a - 180;
  else if (a > 90) a = 180 - a;
  // kPi lies just below pi, so the cosine at 90 degrees comes out slightly positive. That matters
  // because the result is truncated: 100 x 20 turned by 90 gives a width just above 20 and so 20,
  // while a value just above pi would give 19.
  const double t = double(float(a) / 180.0f * kPi);
  return SIZE{LONG(size.cx * std::cos(t) + size.cy * std::sin(t)), LONG(size.cx * std::sin(t) + size.cy * std::cos(t))};
}

// Pixels divided by pixels per metre give metres, then inches, then screen pixels, scaled by a
// percentage and rounded. A picture 20 pixels wide at 3780 per metre on a 96 dpi screen gives
// 19.998 and so 20.
SIZE CWatermarkPainter::BitmapPageSize(int32_t pixelsX, int32_t pixelsY, int32_t ppmX, int32_t ppmY) const {
  const double inch = 1000 * 0.03937007859349251;
  auto side = [&](int32_t pixels, int32_t ppm, int dpi) {
    return LONG(double(pixels) / ppm * inch * dpi * settings.scale / 100 + 0.5);
  };
  return SIZE{side(pixelsX, ppmX, screen_->logPixelsX), side(pixelsY, ppmY, screen_->logPixelsY)};
}

// Returns the offset of the mark's centre from the page's centre, with y upwards as SetPlacement
// expects. The position counts row by row from the top left: the remainder by 3 picks the column,
// the quotient the row. A 40 x 20 box at position 0 on a 300 x 400 page without margins lands at
// (-130, 190).
void CWatermarkPainter::Anchor(SIZE size, float border, float* x, float* y) const {
  const LONG W = pageRect_.right - pageRect_.left, H = pageRect_.bottom - pageRect_.top;
  // Half of the frame's line lies outside the box, so marks at an edge move inwards by that half.
  const float k = border * 0.5f;
  // The offsets are in tenths of a millimetre: 100 is 10 mm, or about 37.8 pixels at 96 dpi.
  const float hx = float(settings.horizontal) * 0.03937008f * float(screen_->logPixelsX) / 10;
  const float vy = float(settings.vertical) * 0.03937008f * float(screen_->logPixelsY) / 10;
  // Anchors outside the nine draw at the centre.
  const int position = settings.position >= 0 && settings.position <= 8 ? settings.position : 4;
  switch (position % 3) {
    case 0: *x = float(size.cx / 2) + hx + k - float(W / 2) + float(margins_.left); break;
    case 1: *x = float(margins_.left) + hx - float(margins_.right); break;
    default: *x = float(W / 2) - float(margins_.right) + hx - float(size.cx / 2) - k; break;
  }
  switch (position / 3) {
    case 0: *y = float(H / 2) - float(margins_.top) + vy - float(size.cy / 2) - k; break;
    case 1: *y = float(margins_.bottom) + vy - float(margins_.top); break;
    default: *y = float(size.cy / 2) + vy + k - float(H / 2) + float(margins_.bottom); break;
  }
}

// Lower density moves each channel towards white: at 60, a red of 200 becomes 200 + 55 * 40 / 100
// = 222 and a zero becomes 102. Grey is taken after this step, from the lightened channels.
COLORREF CWatermarkPainter::MarkColor() const {
  const int density = std::clamp<int>(settings.density, 0, 100);
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const int v = int((settings.color >> (8 * i)) & 0xFF);
    c[i] = v + (255 - v) * (100 - density) / 100;
  }
  if (!inColor) c[0] = c[1] = c[2] = int(0.3 * c[0] + 0.6 * c[1] + 0.1 * c[2]);
  return RGB(c[0], c[1], c[2]);
}

// The steps apply in the order they are composed. The origin moves the box's centre to (0, 0), so
// turning and shrinking happen about that centre. Between the two flips y points upwards, so
// positive angles turn counter-clockwise and a positive y moves the mark up. The thumbnail scale
// comes before the shift, so x and y are not shrunk by it.
void CWatermarkPainter::SetPlacement(float originX, float originY, float x, float y, float angle) {
  const float a = angle / 180.0f * kPi;
  const float c = std::cos(a), s = std::sin(a);
  XFORM t = Translation(originX, originY);
  t = CGraphics::Compose(t, Scaling(1, -1));
  t = CGraphics::Compose(t, XFORM{c, s, -s, c, 0, 0});
  t = CGraphics::Compose(t, Scaling(thumbnailScale, thumbnailScale));
  t = CGraphics::Compose(t, Translation(x, y));
  t = CGraphics::Compose(t, Scaling(1, -1));
  t = CGraphics::Compose(t, Translation(float(pageSize_.cx / 2), float(pageSize_.cy / 2)));
  t = CGraphics::Compose(t, Scaling(float(graphics_->resolution[0]) / float(screen_->logPixelsX),
                                    float(graphics_->resolution[1]) / float(screen_->logPixelsY)));
  graphics_->transform = t;
}

// The brush takes the colour as it is at this moment, so a change of settings.color needs a new
// brush.
std::unique_ptr<CBrush> CWatermarkPainter::MakeBrush() const {
  if (transparent) return std::make_unique<CHatchBrush>(1, MarkColor());
  return std::make_unique<CSolidBrush>(MarkColor());
}

bool CWatermarkPainter::BorderedText(SIZE text, SIZE box, float border) {
  const float g = border / 2;
  auto r = [](float v) { return LONG(v + 0.5f); };
  // The frame's line straddles the box edge. With a border of 3.36 the left bar runs from -1 to 2.
  const RECT outer{r(-g), r(-g), r(float(box.cx) + g), r(float(box.cy) + g)};
  const RECT inner{r(g), r(g), r(float(box.cx) - g), r(float(box.cy) - g)};
  CPath frame;
  int origin[2] = {0, 0};
  if (settings.border == kWmBorderSquare) {
    frame.AddRectangle(outer);
    // One outline is reversed so that the two wind in opposite directions; the fill then covers
    // only the ring between them and leaves the middle open for the letters.
    frame.Reverse();
    CPath in;
    in.AddRectangle(inner);
    frame.points.insert(frame.points.end(), in.points.begin(), in.points.end());
    // A tenth of the text size is the padding on one side, and the border comes on top: text 100
    // wide with a border of 3.36 starts at 13.
    origin[0] = int(float(text.cx) * 0.20000005f * 0.5f + border + 0.5f);
    origin[1] = int(float(text.cy) * 0.20000005f * 0.5f + border + 0.5f);
  } else if (settings.border == kWmBorderCircle) {
    frame.AddEllipse(outer);
    frame.Reverse();
    CPath in;
    in.AddEllipse(inner);
    frame.points.insert(frame.points.end(), in.points.begin(), in.points.end());
    origin[0] = int(float((box.cx - text.cx) / 2) + g + 0.5f);
    origin[1] = int(float((box.cy - text.cy) / 2) + g + 0.5f);
  }
  CPath letters;
  letters.AddText(TextOf(settings), CFont(ScaledFont()), origin);
  auto brush = MakeBrush();
  bool drawn = false;
  // The |= operator does not short-circuit, so the letters are drawn even if the frame failed; the
  // result is true if either one was drawn.
  if (!frame.points.empty()) drawn |= graphics_->FillPath(*brush, frame);
  drawn |= graphics_->FillPath(*brush, letters);
  return drawn;
}

bool CWatermarkPainter::RepeatedText(SIZE text, SIZE box, float border) {
  const SIZE rotated = RotatedSize(box);
  // The loops below advance by these sizes and would not end with a zero step.
  if (rotated.cx <= 0 || rotated.cy <= 0) return false;
  const float g = border / 2;
  auto r = [](float v) { return LONG(v + 0.5f); };
  const RECT outer{r(-g), r(-g), r(float(box.cx) + g), r(float(box.cy) + g)};
  const RECT inner{r(g), r(g), r(float(box.cx) - g), r(float(box.cy) - g)};
  CPath frame;
  int origin[2] = {0, 0};
  if (settings.border == kWmBorderSquare || settings.border == kWmBorderCircle) {
    const bool square = settings.border == kWmBorderSquare;
    square ? frame.AddRectangle(inner) : frame.AddEllipse(inner);
    frame.Reverse();
    CPath out;
    square ? out.AddRectangle(outer) : out.AddEllipse(outer);
    frame.points.insert(frame.points.end(), out.points.begin(), out.points.end());
    if (square) {
      origin[0] = int(float(text.cx) * 0.20000005f * 0.5f + border);
      origin[1] = int(float(text.cy) * 0.20000005f * 0.5f + border);
    } else {
      origin[0] = int(float((box.cx - text.cx) / 2) + g + 0.5f);
      origin[1] = int(float((box.cy - text.cy) / 2) + g + 0.5f);
    }
  }
  CPath letters;
  letters.AddText(TextOf(settings), CFont(ScaledFont()), origin);
  auto brush = MakeBrush();
  const LONG W = pageRect_.right - pageRect_.left, H = pageRect_.bottom - pageRect_.top;
  const LONG e = LONG(g + 0.5f);
  bool drawn = false;
  // Tiles from the top left with cells of the turned size, so anchor and offsets play no part. The
  // paths and the brush are built once, and only the transform changes from cell to cell.
  for (LONG cx = 0; cx < pageSize_.cx; cx += rotated.cx)
    for (LONG cy = 0; cy < pageSize_.cy; cy += rotated.cy) {
      SetPlacement(float(-box.cx / 2), float(-box.cy / 2), float(rotated.cx / 2 + e + cx - W / 2),
                   float(H / 2 - cy - e - rotated.cy / 2), settings.angle);
      if (!frame.points.empty()) drawn |= graphics_->FillPath(*brush, frame);
      drawn |= graphics_->FillPath(*brush, letters);
    }
  return drawn;
}

bool CWatermarkPainter::DrawTextMark() {
  // Having nothing to draw counts as success, not as a failure.
  if (TextOf(settings).empty()) return true;
  const SIZE text = TextSize();
  const float border = BorderWidth();
  const SIZE box = BorderedSize(text, border);
  if (settings.repeatOnWholePage) return RepeatedText(text, box, border);
  const SIZE rotated = RotatedSize(box);
  float x = 0, y = 0;
  Anchor(rotated, border, &x, &y);
  SetPlacement(float(-box.cx / 2), float(-box.cy / 2), x, y, settings.angle);
  return BorderedText(text, box, border);
}

bool CWatermarkPainter::RepeatedBitmap(CBitmap& bitmap, SIZE size) {
  if (size.cx <= 0 || size.cy <= 0) return false;
  const LONG W = pageRect_.right - pageRect_.left, H = pageRect_.bottom - pageRect_.top;
  // Counts cells rounded up, as the loops below draw them: a 300 x 400 page with 40 x 30 cells has
  // 8 * 14 = 112.
  const double n = double(((pageSize_.cx + size.cx - 1) / size.cx) * ((pageSize_.cy + size.cy - 1) / size.cy));
  if (n <= 0) return false;
  const double pw = bitmap.width(), ph = bitmap.height(), s = settings.scale;
  // Many cells of a large picture are drawn from a smaller one.
  const float d = std::min(float(pw * 0.0039 * 200 * s / 100) * float(ph * 0.0039 * 200 * s / 100) * float(n),
                           float(kLimitPixels));
  // With this factor all cells together hold as many pixels as 15 full pictures, whatever n is.
  const double q = std::sqrt(15 / n);
  const double total = pw * q * ph * q * n;
  double factor = q;
  // If even that is too much, the factor is chosen so that the cells together meet the limit: 1000
  // x 1000 pixels in 100 cells give about 0.37.
  if (total > kLimitPixels) {
    factor = std::sqrt(kLimitPixels / pw / ph / n);
  } else if (d > total) {
    // Full resolution is kept where it fits: 200 x 100 pixels in 100 cells need 2,000,000, so the
    // factor is 1. Since d is capped at the limit, the next test asks whether the cap was reached.
    if (pw * ph * n <= kLimitPixels) factor = 1;
    else if (d >= float(kLimitPixels)) factor = std::sqrt(kLimitPixels / pw / ph / n);
  }
  // Only the source shrinks. The cell size was computed from the original pixels and stays the
  // target rectangle, so the mark does not change size on the page.
  bitmap.ScaleBy(factor);
  bool drawn = false;
  for (LONG cx = 0; cx < pageSize_.cx; cx += size.cx)
    for (LONG cy = 0; cy < pageSize_.cy; cy += size.cy) {
      SetPlacement(float(-size.cx / 2), float(-size.cy / 2), float(size.cx / 2 + cx - W / 2),
                   float(H / 2 - cy - size.cy / 2), 0);
      drawn |= graphics_->DrawBitmap(bitmap, RECT{0, 0, size.cx, size.cy});
    }
  return drawn;
}

bool CWatermarkPainter::DrawBitmapMark() {
  const std::u16string path = PathOf(settings);
  if (path.empty()) return true;
  CBitmap bitmap(path);
  if (!bitmap.Load() || !bitmap.loaded()) return false;
  // A negative density is raised to 0 first, since -1 would become 65535 in the unsigned type.
  bitmap.Lighten(uint16_t(std::max<int16_t>(settings.density, 0)));
  if (!inColor) bitmap.ToGray();
  // At scale 0 both sides would round to 0.
  if (settings.scale == 0) return false;
  const SIZE size = BitmapPageSize(bitmap.width(), bitmap.height(), bitmap.xPelsPerMeter(), bitmap.yPelsPerMeter());
  if (settings.repeatOnWholePage) return RepeatedBitmap(bitmap, size);
  float x = 0, y = 0;
  Anchor(size, 0, &x, &y);
  SetPlacement(float(-size.cx / 2), float(-size.cy / 2), x, y, 0);
  return graphics_->DrawBitmap(bitmap, RECT{0, 0, size.cx, size.cy});
}

// Reads the picture file on each call for a bitmap mark, and fails if it cannot be loaded. For
// text it gives the turned box without the half border that GetPlacement adds.
bool CWatermarkPainter::GetExtent(RECT* out) {
  if (!out) return false;
  if (settings.type == kWmBitmap) {
    CBitmap bitmap(PathOf(settings));
    if (!bitmap.Load() || !bitmap.loaded()) return false;
    const SIZE s = BitmapPageSize(bitmap.width(), bitmap.height(), bitmap.xPelsPerMeter(), bitmap.yPelsPerMeter());
    *out = RECT{0, 0, s.cx, s.cy};
    return true;
  }
  const SIZE box = BorderedSize(TextSize(), BorderWidth());
  const SIZE s = RotatedSize(box);
  *out = RECT{0, 0, s.cx, s.cy};
  return true;
}

bool CWatermarkPainter::GetPlacement(RECT* out) {
  // With both offsets at zero, or with a repeated mark, there is no single shifted box to report,
  // and out stays untouched.
  if (!out || (settings.horizontal == 0 && settings.vertical == 0) || settings.repeatOnWholePage) return false;
  SIZE r;
  float border = 0;
  if (settings.type == kWmBitmap) {
    CBitmap bitmap(PathOf(settings));
    if (!bitmap.Load() || !bitmap.loaded()) return false;
    r = BitmapPageSize(bitmap.width(), bitmap.height(), bitmap.xPelsPerMeter(), bitmap.yPelsPerMeter());
  } else {
    border = BorderWidth();
    r = RotatedSize(BorderedSize(TextSize(), border));
  }
  float x = 0, y = 0;
  Anchor(r, border, &x, &y);
  // Turns the centre offset into a top left corner, with y flipped to run downwards. A 40 x 20 box
  // shifted right by 37.8 from the centre of a 300 x 400 page starts at (167.8, 190) and is
  // reported as 167, 190, 207, 210.
  const float cx = float(pageSize_.cx / 2) + x - float(r.cx / 2);
  const float cy = float(pageSize_.cy / 2) - y - float(r.cy / 2);
  const float e = float(LONG(border * 0.5f + 0.5f));
  *out = RECT{LONG(cx - e), LONG(cy - e), LONG(float(r.cx) + cx + e), LONG(float(r.cy) + cy + e)};
  return true;
}

// Strokes the frame with a pen instead of filling a ring, and fills the letters as BorderedText
// does. The pen takes kind, colour and hatch from the brush, so both parts match.
bool CWatermarkPainter::OutlinedText(SIZE text, SIZE box, float border) {
  auto brush = MakeBrush();
  XBrushInfo info{};
  brush->GetInfo(&info);
  // The pen width is in the back end's pixels, while the path is in screen pixels: a border of
  // 3.36 at 96 dpi gives 21 at 600.
  const int width = int(float(graphics_->resolution[1]) * border / float(screen_->logPixelsY) + 0.5f);
  CPen pen(info.kind, width, info.color, info.hatch);
  int origin[2] = {0, 0};
  bool drawn = false;
  if (settings.border == kWmBorderSquare) {
    CPath frame;
    frame.AddRectangle(RECT{0, 0, box.cx, box.cy});
    drawn |= graphics_->DrawPath(pen, frame);
    origin[0] = int(float(text.cx) * 0.20000005f * 0.5f + border + 0.5f);
    origin[1] = int(float(text.cy) * 0.20000005f * 0.5f + border + 0.5f);
  } else if (settings.border == kWmBorderCircle) {
    CPath frame;
    frame.AddEllipse(RECT{0, 0, box.cx, box.cy});
    drawn |= graphics_->DrawPath(pen, frame);
    origin[0] = int(float(box.cx - text.cx) / 2 + border * 0.5f + 0.5f);
    origin[1] = int(float(box.cy - text.cy) / 2 + border * 0.5f + 0.5f);
  }
  CPath letters;
  letters.AddText(TextOf(settings), CFont(ScaledFont()), origin);
  drawn |= graphics_->FillPath(*brush, letters);
  return drawn;
}

// Centres the mark and ignores anchor and offsets. For text it overwrites settings.color, which
// holds the blue afterwards.
bool CWatermarkPainter::DrawThumbnail() {
  if (thumbnailScale == 1.0f) return false;
  if (settings.type == kWmBitmap) {
    const std::u16string path = PathOf(settings);
    if (path.empty()) return true;
    CBitmap bitmap(path);
    if (!bitmap.Load() || !bitmap.loaded()) return false;
    bitmap.Lighten(uint16_t(std::max<int16_t>(settings.density, 0)));
    if (!inColor) bitmap.ToGray();
    const SIZE s = BitmapPageSize(bitmap.width(), bitmap.height(), bitmap.xPelsPerMeter(), bitmap.yPelsPerMeter());
    SetPlacement(float(-s.cx / 2), float(-s.cy / 2), 0, 0, 0);
    return graphics_->DrawBitmap(bitmap, RECT{0, 0, s.cx, s.cy});
  }
  if (TextOf(settings).empty()) return true;
  const float border = BorderWidth();
  // Undoes the thumbnail scale inside the border, because the shift is applied after shrinking. At
  // half size a border of 1.68 gives a shift of 3.36 pixels to the right and down.
  const float shadowShift = border / thumbnailScale;
  const SIZE text = TextSize();
  const SIZE box = BorderedSize(text, border);
  // A light grey shadow, then the mark in blue over it.
  settings.color = 0xC8C8C8;
  SetPlacement(float(-box.cx / 2), float(-box.cy / 2), shadowShift, -shadowShift, settings.angle);
  bool drawn = OutlinedText(text, box, border);
  // COLORREF keeps red in the lowest byte, so this is blue. Density still lightens it, as it does
  // the shadow.
  settings.color = 0xFF0000;
  SetPlacement(float(-box.cx / 2), float(-box.cy / 2), 0, 0, settings.angle);
  drawn |= OutlinedText(text, box, border);
  return drawn;
}

}  // namespace Qvpf
