#pragma once
// A page interface for tests: an imager heap and context, and drawing slots
// that clip or drop primitives as the real interface does and rasterise them
// into a bitmap by the page manager's pixel-centre rules (hairlines by its
// hairline rule). It also counts paint brackets and keeps every record.
#include <cstdint>
#include <string>
#include <vector>

#include "Imager/Path/img_shape_env.h"

namespace velgfx::testing {

class RasterPage {
 public:
  RasterPage(int32_t width, int32_t height, uint32_t heapBytes = 8u << 20);
  ~RasterPage();
  RasterPage(const RasterPage&) = delete;
  RasterPage& operator=(const RasterPage&) = delete;

  IMG_Context* context() { return &context_; }
  IMG_PageInterface* pi() { return &pi_; }
  IMG_TagFilter* filter() { return filter_; }
  IMG_GraphicsContext& gc() { return gc_; }

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Times each pixel was painted (0 = untouched).
  uint8_t at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  int64_t painted() const;
  void clear();
  // Rows of '#' and '.', for failure messages.
  std::string picture(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

  struct Counts {
    int32_t spans = 0, boxes = 0, trapezoids = 0, lines = 0, setPaint = 0, endObject = 0;
  } counts;
  std::vector<IMG_Box> boxes;
  std::vector<IMG_Trapezoid> trapezoids;
  std::vector<IMG_Span> spans;
  std::vector<IMG_Rectangle> lines;
  int32_t failAfter = -1;  // primitives accepted before one fails
  bool record = true;      // keep every record (off for the benchmark)
  bool count = true;       // count paintings per pixel (off: set to 1, as a page would)

  void paintRow(int32_t y, int64_t c0, int64_t c1);

 private:
  int32_t width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> listBlock_, renderBlock_;
  IMG_Context context_{};
  struct Binding {
    IMG_PageInterface pi;  // first, so the slots find the page from it
    RasterPage* page;
  } binding_{};
  IMG_PageInterface& pi_ = binding_.pi;
  IMG_GraphicsContext gc_{};
  IMG_TagFilter* filter_ = nullptr;
};

// The default graphics state of a page: identity matrix, ROP 13, width 0.
IMG_GraphicsContext DefaultGraphicsState();

}  // namespace velgfx::testing
