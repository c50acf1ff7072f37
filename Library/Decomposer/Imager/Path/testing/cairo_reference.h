#pragma once
// The same geometry drawn by cairo with antialiasing off, as the independent
// rasteriser the shapes are checked against.
#include <cstdint>
#include <string>
#include <vector>

#include "Imager/Path/img_shape_env.h"

namespace velgfx::testing {

struct Figure {
  std::vector<IMG_Point> points;
  bool closed = true;
};

struct StrokeStyle {
  double width = 1;
  int32_t cap = 0;   // ours: 0 flat, 1 round, 2 square
  int32_t join = 0;  // ours: 0 mitre, 1 round, 2 bevel
  double miterLimit = 10;
  std::vector<double> dashes;
};

// One byte a pixel, 1 where cairo paints.
std::vector<uint8_t> CairoFill(int32_t width, int32_t height, const std::vector<Figure>& figures, bool winding);
std::vector<uint8_t> CairoStroke(int32_t width, int32_t height, const std::vector<Figure>& figures,
                                 const StrokeStyle& style);
// An ellipse (or circle) of the given radii about a centre.
std::vector<uint8_t> CairoEllipse(int32_t width, int32_t height, IMG_Point centre, double rx, double ry);

// Pixels where the two masks differ (painted vs not), and pixels where they
// differ and the other mask has no equal pixel within one pixel.
struct Difference {
  int64_t differing = 0;
  int64_t beyondOnePixel = 0;
  std::string where;  // the first differing pixels, "(x,y ours/theirs)"
};
Difference Compare(int32_t width, int32_t height, const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs);

}  // namespace velgfx::testing
