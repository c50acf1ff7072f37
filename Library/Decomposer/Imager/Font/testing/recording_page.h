#pragma once
// A page manager for the font parts' tests: it records every call of the
// font manager's page operations and paints what is drawn into a picture.
#include <cstdint>
#include <string>
#include <vector>

#include "Imager/Font/font_manager.h"

namespace velgfx::font::testing {

class RecordingPage {
 public:
  RecordingPage(int32_t width, int32_t height);
  static const IMG_FontPageOps& Ops();  // pass the page as the page manager

  int32_t width, height;
  std::vector<uint8_t> ink;  // times painted, per pixel
  std::vector<std::string> calls;
  struct Box {
    int32_t top, bottom;
    double left, right;
  };
  std::vector<Box> boxes;
  std::vector<std::vector<double>> rectangles;
  int32_t clipKind = 1;  // the answer of intersectClip (1 keeps the rectangle)
  bool inClip = false;
  std::vector<uint32_t> paints;  // colour words set

  int32_t Count(const std::string& call) const;
  int64_t Painted() const;
  // The ink's bounding box: left, top, right, bottom (-1s when none).
  std::vector<int32_t> Bounds() const;
  void Paint(int32_t x, int32_t y);
};

}  // namespace velgfx::font::testing
