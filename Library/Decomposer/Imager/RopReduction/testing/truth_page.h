#pragma once
// A command filter that paints what it is given into a small RGB page by
// the raster operations' truth tables, independently of the page manager
// and the renderer: the reference that a reduced run and the same run
// unreduced are both held against.
//
// Conventions: fills take the brush as pattern and as source; images give
// the source, the brush the pattern; a binary ROP combines the pen (brush,
// or the image for images) with the page. Images and image masks are
// placed pixel for pixel at their position (unit scale); an image mask
// paints where its bit equals its inverted-polarity value. Clip drawing
// between StartClip and EndClip becomes the clip.
#include <cstdint>
#include <string>
#include <vector>

#include "Imager/src/commands/img_command_filter.h"

namespace velgfx::testing {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

class TruthPage {
 public:
  // The filter's record must come first: the operations find the page from it.
  IMG_CommandFilter base_{};

  TruthPage(IMG_Context* job, int width, int height);
  IMG_CommandFilter* filter() { return &base_; }

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  const std::vector<Rgb>& pixels() const { return pixels_; }
  // One line per call: its name, and the ROP for SetRopMode.
  std::vector<std::string> calls;

  // For the operations.
  void Paint(const std::vector<bool>& cover, const std::vector<Rgb>* source);
  std::vector<bool> Rectangle(float x1, float y1, float x2, float y2) const;
  IMG_Context* job_;
  int width_, height_;
  std::vector<Rgb> pixels_;
  int32_t ropKind_ = 0, ropCode_ = 13;
  Rgb brush_{0, 0, 0};
  std::vector<bool> clip_;
  std::vector<std::vector<bool>> savedClips_;
  bool buildingClip_ = false;
  std::vector<bool> clipShape_;
  std::vector<bool> path_;
  IMG_Point current_{0, 0};
  // A mask-pattern brush, when set.
  bool patternBrush_ = false;
  IMG_MaskRecord pattern_{};
  std::vector<uint8_t> patternBits_;
};

}  // namespace velgfx::testing
