/*
 * Callbacks receive the page as an untyped pointer, cast it back and log their name before doing
 * anything else. Spans, boxes, bitmaps and run sets then go pixel by pixel through one painter,
 * which clips to the picture and counts hits in the ink grid. The query methods read only that
 * grid and the log, so a test passes the page along with the table, draws, and then asks.
 */
#include "Imager/Font/testing/recording_page.h"

#include <algorithm>
#include <cmath>

namespace velgfx::font::testing {

namespace {
RecordingPage* Page(void* pm) { return static_cast<RecordingPage*>(pm); }
}  // namespace

RecordingPage::RecordingPage(int32_t w, int32_t h) : width(w), height(h), ink(size_t(w) * h) {}

void RecordingPage::Paint(int32_t x, int32_t y) {
  // Shapes drawn between StartClip and EndClip only describe a clip, so they are logged but leave
  // no ink. The bounds test must come before the index is computed, since a negative x would land
  // in the previous row.
  if (inClip || x < 0 || y < 0 || x >= width || y >= height) return;
  ++ink[size_t(y) * width + x];
}

int32_t RecordingPage::Count(const std::string& call) const {
  return int32_t(std::count(calls.begin(), calls.end(), call));
}

int64_t RecordingPage::Painted() const {
  int64_t n = 0;
  for (uint8_t v : ink) n += v != 0;
  return n;
}

std::vector<int32_t> RecordingPage::Bounds() const {
  // The limits start inside out, so the first inked pixel sets all four; r still at -1 afterwards
  // means no ink was found.
  int32_t l = width, t = height, r = -1, b = -1;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (ink[size_t(y) * width + x]) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  return r < 0 ? std::vector<int32_t>{-1, -1, -1, -1} : std::vector<int32_t>{l, t, r, b};
}

const IMG_FontPageOps& RecordingPage::Ops() {
  // The table is filled by position, so the lambdas must stay in the field order of
  // IMG_FontPageOps. One table serves every page because the state lives behind pm.
  static const IMG_FontPageOps ops{
      [](void* pm, int32_t, uint32_t colour, const IMG_PatternRecord*, int32_t) {
        Page(pm)->calls.push_back("SetPaint");
        Page(pm)->paints.push_back(colour);
        return 0;
      },
      [](void* pm) {
        Page(pm)->calls.push_back("EndObject");
        return 0;
      },
      [](void* pm) {
        Page(pm)->calls.push_back("SaveClip");
        return 0;
      },
      [](void* pm) {
        Page(pm)->calls.push_back("RestoreClip");
        return 0;
      },
      [](void* pm, int32_t) {
        Page(pm)->calls.push_back("StartClip");
        Page(pm)->inClip = true;
        return 0;
      },
      [](void* pm) {
        Page(pm)->calls.push_back("EndClip");
        Page(pm)->inClip = false;
        return 0;
      },
      [](void* pm, int32_t rect[4], int32_t* kind, IMG_FontClipSpan** spans, int32_t* count) {
        Page(pm)->calls.push_back("IntersectClip");
        *kind = Page(pm)->clipKind;
        *spans = nullptr;
        *count = 0;
        (void)rect;
        return 0;
      },
      [](void* pm, int32_t row, double first, double last) {
        Page(pm)->calls.push_back("DrawSpan");
        // Both ends are inclusive after flooring: 2.3 to 5.0 paints columns 2, 3, 4 and 5.
        for (int32_t x = int32_t(std::floor(first)); x <= int32_t(std::floor(last)); ++x) Page(pm)->Paint(x, row);
        return 0;
      },
      [](void* pm, int32_t top, int32_t bottom, double left, double right) {
        Page(pm)->calls.push_back("DrawBox");
        Page(pm)->boxes.push_back({top, bottom, left, right});
        for (int32_t y = top; y <= bottom; ++y)
          for (int32_t x = int32_t(std::floor(left)); x <= int32_t(std::floor(right)); ++x) Page(pm)->Paint(x, y);
        return 0;
      },
      [](void* pm, const double* r) {
        Page(pm)->calls.push_back("DrawRectangle");
        // Only the coordinates are kept; a rectangle adds no ink.
        Page(pm)->rectangles.push_back({r[0], r[1], r[2], r[3]});
        return 0;
      },
      [](void* pm, const IMG_FontBitmap* b) {
        Page(pm)->calls.push_back("DrawBitmap");
        const int32_t stride = b->rowBits / 8;
        for (int32_t y = 0; y < b->rows; ++y)
          for (int32_t x = 0; x < b->rowBits; ++x)
            if (b->bits[y * stride + x / 8] & (0x80 >> (x % 8))) Page(pm)->Paint(b->x + x, b->y + y);
        return 0;
      },
      [](void* pm, const IMG_FontRunSet* s) {
        Page(pm)->calls.push_back("DrawBitmapSet");
        // Runs of successive rows lie back to back, so this index carries on across rows. Each run
        // is a pair of inclusive first and last columns.
        int32_t at = 0;
        for (int32_t y = 0; y < s->rows; ++y)
          for (int32_t k = 0; k < s->rowCounts[y]; ++k, ++at)
            for (int32_t x = s->runs[2 * at]; x <= s->runs[2 * at + 1]; ++x) Page(pm)->Paint(s->x + x, s->y + y);
        return 0;
      },
  };
  return ops;
}

}  // namespace velgfx::font::testing
