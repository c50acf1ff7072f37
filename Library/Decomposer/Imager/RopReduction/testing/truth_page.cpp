/*
 * Carries out filter calls on an in-memory RGB page. Rectangles, images, masks and paths become a
 * coverage map with one flag per pixel, which goes to Paint; there the clip, the brush and the
 * raster operation decide the new colour. Between StartClip and EndClip the same coverage gathers
 * into a clip shape instead of changing pixels. Path, clip, brush and raster state stay in the
 * page from call to call, so the order of calls matters. Lines, scanlines and curves are logged
 * and their buffers freed, but they leave no mark.
 */
#include "truth_page.h"

#include <cmath>
#include <cstring>

#include "Imager/src/memory/img_memory.h"

namespace velgfx::testing {

namespace {

// Works only if the filter record lies at the very start of TruthPage.
TruthPage* Page(IMG_CommandFilter* f) { return reinterpret_cast<TruthPage*>(f); }

void Free(IMG_CommandFilter* f, const void* block) {
  if (block) IMG_Memory_Free(Page(f)->job_->memory, const_cast<void*>(block));
}

// Codes run from 1 to 16, and code - 1 is a truth table indexed by pen * 2 + dest. Code 7 gives
// table 6, binary 0110, set for indexes 1 and 2, which is exclusive or: pen 0xF0 on dest 0xCC
// yields 0x3C. Code 13 gives table 12, which copies the pen.
uint8_t Rop2(int32_t code, uint8_t pen, uint8_t dest) {
  const unsigned table = unsigned(code - 1) & 15;
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const unsigned p = (pen >> bit) & 1, d = (dest >> bit) & 1;
    out |= uint8_t(((table >> (p * 2 + d)) & 1) << bit);
  }
  return out;
}

// The low eight bits of the code are the truth table, indexed by pattern * 4 + source * 2 + dest.
// 0xCC has bits 2, 3, 6 and 7 set, exactly those with source = 1, so it copies the source; 0xF0
// copies the pattern in the same way.
uint8_t Rop3(int32_t code, uint8_t pattern, uint8_t source, uint8_t dest) {
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const unsigned p = (pattern >> bit) & 1, s = (source >> bit) & 1, d = (dest >> bit) & 1;
    out |= uint8_t(((unsigned(code) >> (p * 4 + s * 2 + d)) & 1) << bit);
  }
  return out;
}

// Form 1 is one byte of darkness, so 0 becomes white and 255 black; 64 becomes a grey of 191.
// Other forms are read as three RGB bytes.
Rgb Color(int32_t form, const uint8_t* c) {
  if (form == 1) return {uint8_t(255 - c[0]), uint8_t(255 - c[0]), uint8_t(255 - c[0])};
  return {c[0], c[1], c[2]};
}

// The pixels of an image placed at its position, one device pixel each.
std::vector<Rgb> ImagePixels(const IMG_ImageRecord* r, const uint8_t* palette, const uint8_t* data, int* w, int* h) {
  *w = r->width;
  *h = r->height;
  std::vector<Rgb> out(size_t(r->width) * r->height);
  const int depth = r->depth;
  const int rowSamples = r->colorSpace == 0 ? 3 * r->width : r->width;
  // Rows are padded to whole bytes: three RGB pixels at depth 4 are 9 samples or 36 bits, so 5
  // bytes.
  const int rowBytes = (rowSamples * depth + 7) / 8;
  auto sample = [&](int y, int s) -> int {
    const uint8_t* row = data + size_t(y) * rowBytes;
    if (depth == 8) return row[s];
    const int perByte = 8 / depth;
    // Samples are packed from the high bits down. At depth 2, sample 1 of byte 0x1B is shifted
    // right by 4 and masked with 3, giving 1.
    return (row[s / perByte] >> (8 - depth * (s % perByte + 1))) & (255 >> (8 - depth));
  };
  // The largest sample value, used to stretch samples to 0..255: at depth 2 it is 3, so sample 2
  // becomes 170. Palette indexes are used unscaled.
  const int maximum = 255 >> (8 - depth);
  for (int y = 0; y < r->height; ++y) {
    for (int x = 0; x < r->width; ++x) {
      Rgb& o = out[size_t(y) * r->width + x];
      switch (r->colorSpace) {
        case 0:
          o = {uint8_t(sample(y, 3 * x) * 255 / maximum), uint8_t(sample(y, 3 * x + 1) * 255 / maximum),
               uint8_t(sample(y, 3 * x + 2) * 255 / maximum)};
          break;
        // A single channel counts darkness, as in form 1 of Color, so it is inverted.
        case 1: {
          const uint8_t v = uint8_t(255 - sample(y, x) * 255 / maximum);
          o = {v, v, v};
          break;
        }
        // The palette has three bytes per entry here, but one darkness byte per entry in the
        // default case.
        case 2: {
          const uint8_t* e = palette + 3 * sample(y, x);
          o = {e[0], e[1], e[2]};
          break;
        }
        default: {
          const uint8_t v = uint8_t(255 - palette[sample(y, x)]);
          o = {v, v, v};
          break;
        }
      }
    }
  }
  return out;
}

int32_t Destroy(IMG_CommandFilter*) { return 0; }
int32_t Flush(IMG_CommandFilter* f) {
  Page(f)->calls.push_back("Flush");
  return 0;
}

// Only stores the mode; Paint reads it at the next drawing, so it has to arrive before the drawing
// it is meant for.
int32_t SetRopMode(IMG_CommandFilter* f, int32_t kind, int32_t code) {
  TruthPage* p = Page(f);
  p->ropKind_ = kind;
  p->ropCode_ = code;
  p->calls.push_back("SetRopMode " + std::to_string(kind) + " " + std::to_string(code));
  return 0;
}

int32_t SetSolidColor(IMG_CommandFilter* f, int32_t target, int32_t form, const uint8_t* color) {
  TruthPage* p = Page(f);
  p->calls.push_back("SetSolidColor");
  // Targets 0 and 2 change the brush; another target is only logged. A solid colour also switches
  // off an earlier pattern.
  if (target == 0 || target == 2) {
    p->brush_ = Color(form, color);
    p->patternBrush_ = false;
  }
  return 0;
}

int32_t SetMaskPattern(IMG_CommandFilter* f, int32_t target, IMG_MaskRecord* r, const uint8_t* data) {
  TruthPage* p = Page(f);
  p->calls.push_back("SetMaskPattern");
  if (target == 0 || target == 2) {
    p->patternBrush_ = true;
    p->pattern_ = *r;
    // The bits are copied because Paint needs them long after this call, when an owned block has
    // already been freed.
    p->patternBits_.assign(data, data + r->dataSize);
  }
  if (r->ownsData) Free(f, data);
  return 0;
}

int32_t DrawRectangle(IMG_CommandFilter* f, const IMG_Point* c1, const IMG_Point* c2, uint8_t) {
  TruthPage* p = Page(f);
  p->calls.push_back("DrawRectangle");
  // A null source tells Paint to take the colour from the brush.
  p->Paint(p->Rectangle(c1->x, c1->y, c2->x, c2->y), nullptr);
  return 0;
}

int32_t DrawImage(IMG_CommandFilter* f, IMG_ImageRecord* r, const uint8_t* mask, const uint8_t* palette,
                  const uint8_t* data, const char*) {
  TruthPage* p = Page(f);
  p->calls.push_back("DrawImage");
  int w = 0, h = 0;
  const std::vector<Rgb> image = ImagePixels(r, palette, data, &w, &h);
  std::vector<bool> cover(size_t(p->width_) * p->height_, false);
  // Has the same size and indexing as cover, so Paint can look up both with one pixel index.
  std::vector<Rgb> source(cover.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int px = int(r->x) + x, py = int(r->y) + y;
      // Parts outside the page are dropped: an image at x = -2 loses its first two columns, and
      // the rest starts at column 0.
      if (px < 0 || py < 0 || px >= p->width_ || py >= p->height_) continue;
      cover[size_t(py) * p->width_ + px] = true;
      source[size_t(py) * p->width_ + px] = image[size_t(y) * w + x];
    }
  p->Paint(cover, &source);
  if (r->ownsData) Free(f, data);
  if (r->ownsPalette) Free(f, palette);
  Free(f, mask);
  return 0;
}

int32_t DrawImageMask(IMG_CommandFilter* f, IMG_ImageMaskRecord* r, const uint8_t* data) {
  TruthPage* p = Page(f);
  p->calls.push_back("DrawImageMask");
  std::vector<bool> cover(size_t(p->width_) * p->height_, false);
  const int rowBytes = (r->width + 7) / 8;
  for (int y = 0; y < r->height; ++y)
    for (int x = 0; x < r->width; ++x) {
      const int bit = (data[size_t(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      const int px = int(r->x) + x, py = int(r->y) + y;
      // A 0 bit paints by default and a 1 bit paints when the polarity is inverted. The bounds are
      // tested here because the index would otherwise run into another row or off the map.
      if (bit == (r->invertedPolarity ? 1 : 0) && px >= 0 && py >= 0 && px < p->width_ && py < p->height_)
        cover[size_t(py) * p->width_ + px] = true;
    }
  p->Paint(cover, nullptr);
  if (r->ownsData) Free(f, data);
  return 0;
}

int32_t InitPath(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("InitPath");
  p->path_.assign(p->path_.size(), false);
  return 0;
}
int32_t MovePoint(IMG_CommandFilter* f, const IMG_Point* point) {
  Page(f)->calls.push_back("MovePoint");
  Page(f)->current_ = *point;
  return 0;
}
// The rectangle spans from the current point to the corner, so MovePoint has to come first. It is
// merged into the path as a union, and the current point stays where it was.
int32_t AddRectanglePath(IMG_CommandFilter* f, const IMG_Point* corner) {
  TruthPage* p = Page(f);
  p->calls.push_back("AddRectanglePath");
  const std::vector<bool> r = p->Rectangle(p->current_.x, p->current_.y, corner->x, corner->y);
  for (size_t i = 0; i < r.size(); ++i) p->path_[i] = p->path_[i] || r[i];
  return 0;
}
int32_t DrawPath(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("DrawPath");
  // The path is a single map, so overlapping rectangles are painted once and an exclusive-or mode
  // does not cancel out where they meet.
  p->Paint(p->path_, nullptr);
  p->path_.assign(p->path_.size(), false);
  return 0;
}
int32_t ClosePath(IMG_CommandFilter* f) {
  Page(f)->calls.push_back("ClosePath");
  return 0;
}

// Both maps must have the page's size; the result takes its length from the first.
std::vector<bool> Intersect(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::vector<bool> out(a.size());
  for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] && b[i];
  return out;
}

int32_t InitClip(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("InitClip");
  p->clip_.assign(p->clip_.size(), true);
  return 0;
}
int32_t SetRectangleClip(IMG_CommandFilter* f, int32_t mode, const IMG_Point* c1, const IMG_Point* c2) {
  TruthPage* p = Page(f);
  p->calls.push_back("SetRectangleClip " + std::to_string(mode));
  const std::vector<bool> r = p->Rectangle(c1->x, c1->y, c2->x, c2->y);
  // Mode 2 replaces the clip, and any other mode narrows the existing one. ClipPath follows the
  // same rule.
  p->clip_ = mode == 2 ? r : Intersect(p->clip_, r);
  return 0;
}
int32_t ClipPath(IMG_CommandFilter* f, int32_t mode) {
  TruthPage* p = Page(f);
  p->calls.push_back("ClipPath " + std::to_string(mode));
  p->clip_ = mode == 2 ? p->path_ : Intersect(p->clip_, p->path_);
  // The path is used up by the clip, so the next path starts empty even without InitPath.
  p->path_.assign(p->path_.size(), false);
  return 0;
}
// Saved clips form a stack, so nested save and restore pairs undo each other in reverse order.
int32_t SaveClip(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("SaveClip");
  p->savedClips_.push_back(p->clip_);
  return 0;
}
int32_t RestoreClip(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("RestoreClip");
  // With nothing saved the call fails and the current clip stays; the call has been logged all the
  // same.
  if (p->savedClips_.empty()) return -1;
  p->clip_ = p->savedClips_.back();
  p->savedClips_.pop_back();
  return 0;
}
// The shape starts empty and Paint adds to it until EndClip, while clip_ keeps its old value.
int32_t StartClip(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("StartClip");
  p->buildingClip_ = true;
  p->clipShape_.assign(p->clip_.size(), false);
  return 0;
}
int32_t EndClip(IMG_CommandFilter* f) {
  TruthPage* p = Page(f);
  p->calls.push_back("EndClip");
  p->buildingClip_ = false;
  // The new shape replaces the clip and is not cut with the old one. If nothing was drawn since
  // StartClip, the clip is empty and later painting has no effect until the clip is changed.
  p->clip_ = p->clipShape_;
  return 0;
}

// The points are not drawn, but they were handed over and still have to be freed. The same goes
// for the curve, scanline and dash arrays below.
int32_t DrawLine(IMG_CommandFilter* f, int32_t, IMG_Point* points) {
  Page(f)->calls.push_back("DrawLine");
  Free(f, points);
  return 0;
}
int32_t DrawScanline(IMG_CommandFilter* f, int32_t, IMG_Point* points, int16_t* widths) {
  Page(f)->calls.push_back("DrawScanline");
  Free(f, points);
  Free(f, widths);
  return 0;
}
int32_t DrawBezier(IMG_CommandFilter* f, const IMG_Point*, IMG_Point* points, int32_t) {
  Page(f)->calls.push_back("DrawBezier");
  Free(f, points);
  return 0;
}
int32_t AddBezierPath(IMG_CommandFilter* f, IMG_Point* points, int32_t) {
  Page(f)->calls.push_back("AddBezierPath");
  Free(f, points);
  return 0;
}
int32_t SetRasterPattern(IMG_CommandFilter* f, int32_t, IMG_RasterRecord* r, const uint8_t* data) {
  Page(f)->calls.push_back("SetRasterPattern");
  if (r->ownsData) Free(f, data);
  return 0;
}
int32_t SetLineType(IMG_CommandFilter* f, int32_t, float, int32_t, float* array) {
  Page(f)->calls.push_back("SetLineType");
  Free(f, array);
  return 0;
}

// Every other operation is only logged.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define IMG_TRUTH_IGNORE(name, params, args)                                  \
  int32_t Ignore##name(IMG_CommandFilter* f IMG_STRIP params) {              \
    Page(f)->calls.push_back(#name);                                         \
    return 0;                                                                \
  }
// These functions free nothing, so an operation that receives a buffer needs one of the functions
// above.
IMG_COMMAND_OPERATIONS(IMG_TRUTH_IGNORE)
#undef IMG_TRUTH_IGNORE
#pragma GCC diagnostic pop

}  // namespace

// The page starts white, with the clip open everywhere and no path. clip_ and path_ take their
// length from pixels_, which therefore has to be declared before them.
TruthPage::TruthPage(IMG_Context* job, int width, int height)
    : job_(job), width_(width), height_(height), pixels_(size_t(width) * height, Rgb{255, 255, 255}),
      clip_(pixels_.size(), true), path_(pixels_.size(), false) {
#define IMG_TRUTH_SET(name, params, args) base_.name = Ignore##name;
  // The logging defaults must come first, since the assignments after them replace the ones the
  // page carries out itself.
  IMG_COMMAND_OPERATIONS(IMG_TRUTH_SET)
#undef IMG_TRUTH_SET
#define IMG_TRUTH_OWN(name) base_.name = name;
  IMG_TRUTH_OWN(Destroy)
  IMG_TRUTH_OWN(Flush)
  IMG_TRUTH_OWN(SetRopMode)
  IMG_TRUTH_OWN(SetSolidColor)
  IMG_TRUTH_OWN(SetMaskPattern)
  IMG_TRUTH_OWN(SetRasterPattern)
  IMG_TRUTH_OWN(SetLineType)
  IMG_TRUTH_OWN(DrawRectangle)
  IMG_TRUTH_OWN(DrawImage)
  IMG_TRUTH_OWN(DrawImageMask)
  IMG_TRUTH_OWN(DrawLine)
  IMG_TRUTH_OWN(DrawScanline)
  IMG_TRUTH_OWN(DrawBezier)
  IMG_TRUTH_OWN(AddBezierPath)
  IMG_TRUTH_OWN(InitPath)
  IMG_TRUTH_OWN(MovePoint)
  IMG_TRUTH_OWN(AddRectanglePath)
  IMG_TRUTH_OWN(ClosePath)
  IMG_TRUTH_OWN(DrawPath)
  IMG_TRUTH_OWN(InitClip)
  IMG_TRUTH_OWN(SetRectangleClip)
  IMG_TRUTH_OWN(ClipPath)
  IMG_TRUTH_OWN(SaveClip)
  IMG_TRUTH_OWN(RestoreClip)
  IMG_TRUTH_OWN(StartClip)
  IMG_TRUTH_OWN(EndClip)
#undef IMG_TRUTH_OWN
  base_.context = job;
}

// Corners may come in any order and are rounded to the nearest pixel edge. Right and bottom are
// exclusive: x from 1.4 to 3.6 gives edges 1 and 4 and so columns 1, 2 and 3. Edges that round to
// the same value cover nothing, and parts outside the page are cut off.
std::vector<bool> TruthPage::Rectangle(float x1, float y1, float x2, float y2) const {
  std::vector<bool> out(pixels_.size(), false);
  const int left = int(std::lround(std::fmin(x1, x2))), right = int(std::lround(std::fmax(x1, x2)));
  const int top = int(std::lround(std::fmin(y1, y2))), bottom = int(std::lround(std::fmax(y1, y2)));
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) out[size_t(y) * width_ + x] = true;
  return out;
}

// Goes through the covered pixels one by one. cover must have the page's size, and so must source
// when it is given.
void TruthPage::Paint(const std::vector<bool>& cover, const std::vector<Rgb>* source) {
  for (size_t i = 0; i < cover.size(); ++i) {
    if (!cover[i]) continue;
    // While a clip is being built, coverage alone counts: the old clip, the brush and the raster
    // code are not consulted.
    if (buildingClip_) {
      clipShape_[i] = true;
      continue;
    }
    if (!clip_[i]) continue;
    Rgb brush = brush_;
    if (patternBrush_) {
      // A two-colour pattern tiled from its start point; a set bit is the
      // foreground unless the polarity is inverted.
      const int x = int(i % width_), y = int(i / width_);
      const int w = pattern_.width, h = pattern_.height, rowBytes = (w + 7) / 8;
      // % keeps the sign of its left side, so w is added before the second %. With x = 1, a start
      // at 3 and w = 8, -2 becomes 6, and the tiling continues to the left of and above the start
      // point.
      const int tx = ((x - int(pattern_.x)) % w + w) % w, ty = ((y - int(pattern_.y)) % h + h) % h;
      const bool set = (patternBits_[size_t(ty) * rowBytes + tx / 8] >> (7 - tx % 8)) & 1;
      const bool fore = set != (pattern_.polarity != 0);
      // Transparent background pixels are left out completely; the raster operation does not run
      // on them either.
      if (!fore && pattern_.transparent) continue;
      brush = fore ? Color(pattern_.foregroundColorSpace, pattern_.foreground)
                   : Color(pattern_.backgroundColorSpace, pattern_.background);
    }
    // Without an image the brush also stands in as the source, so a three-operand code that uses
    // the source still has a value for rectangles, masks and paths.
    const Rgb s = source ? (*source)[i] : brush;
    Rgb& d = pixels_[i];
    // Kind 0 has just two operands: the pen is the image's pixel if there is one and the brush
    // otherwise. Other kinds combine brush, source and page, channel by channel.
    if (ropKind_ == 0) {
      const Rgb pen = source ? s : brush;
      d = {Rop2(ropCode_, pen.r, d.r), Rop2(ropCode_, pen.g, d.g), Rop2(ropCode_, pen.b, d.b)};
    } else {
      d = {Rop3(ropCode_, brush.r, s.r, d.r), Rop3(ropCode_, brush.g, s.g, d.g), Rop3(ropCode_, brush.b, s.b, d.b)};
    }
  }
}

}  // namespace velgfx::testing
