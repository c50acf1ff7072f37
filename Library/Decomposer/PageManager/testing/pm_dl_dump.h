#pragma once
// Reading a display list back, for tests: a text dump of every object and
// the pixels the objects cover, decoded from the list's format alone.
#include <cstdint>
#include <string>
#include <vector>

#include "PageManager/dlist/pm_dlist.h"

namespace pm_testing {

struct Span {
  int32_t row;
  int32_t first;
  int32_t last;
  bool operator==(const Span&) const = default;
};

// The spans of a span-list object that starts on line y.
std::vector<Span> DecodeSpanList(const PM_DLSpanList* list, int32_t y);
// The spans an object covers, row by row, as the renderer walks it.
std::vector<Span> ObjectSpans(const PM_DLObject* object, int32_t y);

// One line per object, lines top to bottom, objects oldest first:
// "y=<line> <kind> tag=<t> serial=<n> [raster] ..." with the kind's fields.
std::string Dump(const PM_DLPage* page);

// Covered pixels of a page, one byte a pixel (1 = covered).
struct Coverage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  Coverage(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  void Set(int32_t x, int32_t y) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<size_t>(y) * width + x] = 1;
  }
  void SetSpan(int32_t y, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x <= x1; ++x) Set(x, y);
  }
  bool At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x] != 0; }
  bool operator==(const Coverage&) const = default;
  // Rows of '#' and '.', for failure messages.
  std::string Text() const;
};

Coverage PageCoverage(const PM_DLPage* page);
// All objects of a page, top line first, each line's objects oldest first.
std::vector<std::pair<int32_t, const PM_DLObject*>> Objects(const PM_DLPage* page);

}  // namespace pm_testing
