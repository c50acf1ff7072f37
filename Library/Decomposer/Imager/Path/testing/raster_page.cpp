/*
 * Rasterises page primitives into a byte-per-pixel bitmap so that tests can examine what was
 * painted. The constructor sets up the heap, the interface slots and the tag filter; drawing code
 * then calls the slots, which count and record the primitive, may fail on request, apply the page
 * offset where it belongs, and hand rows to paintRow. Records hold the primitive as it arrived,
 * because spans, boxes and trapezoids are changed in place afterwards.
 */
#include "raster_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Imager/src/memory/img_memory.h"

namespace velgfx::testing {

namespace {

// Twin of the private struct inside RasterPage. Page() casts the interface pointer to this type,
// so the interface must stay first and the two layouts must stay alike.
struct Binding {
  IMG_PageInterface pi;
  RasterPage* page;
};
RasterPage* Page(IMG_PageInterface* pi) { return reinterpret_cast<Binding*>(pi)->page; }

// The page manager rounds every coordinate to single precision, then adds
// 0.5 in double precision before flooring.
int64_t Centre(double v) { return static_cast<int64_t>(std::floor(static_cast<double>(static_cast<float>(v)) + 0.5)); }

// A negative failAfter disables failing. With 2, two primitives are accepted and the third fails,
// as does every later one, because the counter stays at 0.
bool Fail(RasterPage* p) {
  if (p->failAfter == 0) return true;
  if (p->failAfter > 0) --p->failAfter;
  return false;
}

int32_t Span(IMG_PageInterface* pi, IMG_Span* r) {
  RasterPage* p = Page(pi);
  ++p->counts.spans;
  if (p->record) p->spans.push_back(*r);
  if (Fail(p)) return -1;
  r->y += pi->yOffset;
  r->x0 += static_cast<float>(pi->xOffset);
  r->x1 += static_cast<float>(pi->xOffset);
  if (r->y > pi->pageHeight || r->y < 0 || r->x0 > pi->pageWidth || r->x1 < 0) return 0;
  // The right edge is exclusive by pixel centres: x0 = 2 and x1 = 5 paint columns 2 to 4, and an
  // x0 of 2.5 starts at column 3.
  p->paintRow(r->y, Centre(r->x0), Centre(r->x1) - 1);
  return 0;
}

int32_t Box(IMG_PageInterface* pi, IMG_Box* r, int32_t addX, int32_t addY) {
  RasterPage* p = Page(pi);
  ++p->counts.boxes;
  if (p->record) p->boxes.push_back(*r);
  if (Fail(p)) return -1;
  // The caller chooses per axis whether the page offset still has to be added.
  if (addX) {
    r->x0 += static_cast<float>(pi->xOffset);
    r->x1 += static_cast<float>(pi->xOffset);
  }
  if (addY) {
    r->y0 += pi->yOffset;
    r->y1 += pi->yOffset;
  }
  if (r->y0 > pi->pageHeight || r->y1 < 0 || r->x0 > pi->pageWidth || r->x1 < 0) return 0;
  const int32_t y0 = std::max(r->y0, 0), y1 = std::min(r->y1, pi->pageHeight);
  // Unlike the columns, the rows include both y0 and y1.
  for (int32_t y = y0; y <= y1; ++y) p->paintRow(y, Centre(r->x0), Centre(r->x1) - 1);
  return 0;
}

int32_t Trapezoid(IMG_PageInterface* pi, IMG_Trapezoid* r) {
  RasterPage* p = Page(pi);
  ++p->counts.trapezoids;
  if (p->record) p->trapezoids.push_back(*r);
  if (Fail(p)) return -1;
  r->y0 += pi->yOffset;
  r->y1 += pi->yOffset;
  r->leftX += static_cast<float>(pi->xOffset);
  r->rightX += static_cast<float>(pi->xOffset);
  if (r->y0 > pi->pageHeight || r->y1 < 0) return 0;
  // The sides are moved along their slopes to row 0: with y0 = -3 and a slope of 0.5, the edge
  // moves by 1.5.
  if (r->y0 < 0) {
    r->leftX -= static_cast<float>(r->y0) * r->leftSlope;
    r->rightX -= static_cast<float>(r->y0) * r->rightSlope;
    r->y0 = 0;
  }
  r->y1 = std::min(r->y1, pi->pageHeight);
  // The edges accumulate in double precision from single-precision starts and slopes; changing
  // either precision can move a pixel on long trapezoids.
  double xl = static_cast<float>(r->leftX), xr = static_cast<float>(r->rightX);
  for (int32_t y = r->y0; y <= r->y1; ++y) {
    p->paintRow(y, Centre(xl), Centre(xr) - 1);
    xl += static_cast<float>(r->leftSlope);
    xr += static_cast<float>(r->rightSlope);
  }
  return 0;
}

// The page manager's hairline rule, with the ends rounded by + 0.5.
int32_t Line(IMG_PageInterface* pi, const IMG_Rectangle* r) {
  RasterPage* p = Page(pi);
  ++p->counts.lines;
  if (p->record) p->lines.push_back(*r);
  if (Fail(p)) return -1;
  double x0 = r->x0 + 0.5, y0 = r->y0 + 0.5, x1 = r->x1 + 0.5, y1 = r->y1 + 0.5;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // Infinite and NaN ends are refused here, because the casts to integers below are undefined for
  // them.
  if (!std::isfinite(x0 + y0 + x1 + y1)) return -1;
  // Rows are clamped to just outside the page, so narrowing cannot wrap a distant row onto it;
  // paintRow drops rows -1 and height.
  auto span = [&](int64_t row, double u, double v) {
    p->paintRow(static_cast<int32_t>(std::clamp<int64_t>(row, -1, p->height())),
                static_cast<int64_t>(std::floor(std::min(u, v))), static_cast<int64_t>(std::floor(std::max(u, v))));
  };
  const int64_t r0 = static_cast<int64_t>(std::trunc(y0)), r1 = static_cast<int64_t>(std::trunc(y1));
  if (r0 == r1) {
    span(r0, x0, x1);
  } else if (y1 - y0 <= 1) {
    // The line is split where it crosses the row boundary. From (1, 2.5) to (4, 3.25), xm = 1 +
    // 0.5 * 3 / 0.75 = 3, so row 2 gets 1 to 3 and row 3 gets 3 to 4.
    const double xm = x0 + (std::floor(y1) - y0) * (x1 - x0) / (y1 - y0);
    span(r0, x0, xm);
    span(r1, xm, x1);
  } else {
    const double s = (x1 - x0) / (y1 - y0);
    // b0 and b1 bound the full rows: for y from 2.5 to 5.5 they are 3 and 5, so rows 3 and 4 are
    // full and rows 2 and 5 are partial.
    const double b0 = std::floor(y0 + 1), b1 = std::floor(y1);
    const double g = x0 + (b0 - y0) * s, h = x1 + (b1 - y1) * s;
    span(r0, x0, g);
    double x = g;
    // Only the rows on the page are walked.
    const double from = std::max(b0, 0.0), to = std::min(b1, p->height() + 1.0);
    // Skipped rows still advance x, so the visible part stays on the line.
    x += (from - b0) * s;
    for (double i = from; i < to; ++i, x += s) span(static_cast<int64_t>(i), x, x + s);
    span(r1, h, x1);
  }
  return 0;
}

int32_t SetPaint(IMG_PageInterface* pi, int32_t kind) {
  ++Page(pi)->counts.setPaint;
  return kind >= 1 && kind <= 3 ? 0 : -1;
}
int32_t EndObject(IMG_PageInterface* pi) {
  ++Page(pi)->counts.endObject;
  return 0;
}
int32_t SetSolidColor(IMG_PageInterface* pi, uint8_t red, uint8_t green, uint8_t blue) {
  pi->solidColor = static_cast<uint32_t>(red) << 24 | static_cast<uint32_t>(green) << 16 |
                   static_cast<uint32_t>(blue) << 8;
  pi->solid = 1;
  return 0;
}

}  // namespace

IMG_GraphicsContext DefaultGraphicsState() {
  IMG_GraphicsContext gc{};
  gc.drawMode = 1;
  gc.ropCode = 13;
  gc.ctm = {1, 0, 0, 1, 0, 0};
  return gc;
}

RasterPage::RasterPage(int32_t width, int32_t height, uint32_t heapBytes)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height),
      listBlock_(heapBytes), renderBlock_(1 << 17) {
  // The heap works inside vectors owned by the page, which outlive the destructor's body, so the
  // heap is destroyed before its blocks are freed.
  context_.memory = IMG_Memory_Create(listBlock_.data(), renderBlock_.data(), heapBytes,
                                      static_cast<uint32_t>(renderBlock_.size()), 2, "/tmp");
  binding_.page = this;
  context_.pageInterface = &pi_;
  pi_.span = Span;
  pi_.box = Box;
  pi_.trapezoid = Trapezoid;
  pi_.rectangle = Line;
  pi_.setPaint = SetPaint;
  pi_.endObject = EndObject;
  pi_.setSolidColor = SetSolidColor;
  pi_.context = &context_;
  pi_.pageWidth = width;
  pi_.pageHeight = height;
  pi_.solid = 1;
  pi_.paintAttribute = 12;
  gc_ = DefaultGraphicsState();
  // The filter is given the context and the interface, so it is created after both are filled in
  // and destroyed before the heap.
  filter_ = IMG_TagFilter2Bit_Create(&context_, &pi_);
  filter_->disabled = 0;
}

RasterPage::~RasterPage() {
  if (filter_) filter_->destroy(filter_);
  IMG_Memory_Destroy(context_.memory);
}

// Both columns are inclusive. Clipping happens here, so callers may pass rows and columns off the
// page.
void RasterPage::paintRow(int32_t y, int64_t c0, int64_t c1) {
  if (y < 0 || y >= height_) return;
  c0 = std::max<int64_t>(c0, 0);
  c1 = std::min<int64_t>(c1, width_ - 1);
  if (c1 < c0) return;
  if (!count) {
    std::memset(&pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(c0)], 1, static_cast<size_t>(c1 - c0 + 1));
    return;
  }
  for (int64_t x = c0; x <= c1; ++x) {
    uint8_t& v = pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)];
    // Stops at 255, since wrapping to 0 would make the pixel look untouched.
    if (v < 255) ++v;
  }
}

int64_t RasterPage::painted() const {
  return std::count_if(pixels_.begin(), pixels_.end(), [](uint8_t v) { return v != 0; });
}

// Drawings, counts and records are reset; failAfter, record, count and the graphics state keep
// their values.
void RasterPage::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  counts = {};
  boxes.clear();
  trapezoids.clear();
  spans.clear();
  lines.clear();
}

// The upper bounds are exclusive, and the range must lie on the page because at() does not check
// it.
std::string RasterPage::picture(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  std::string s;
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) s += at(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

}  // namespace velgfx::testing
