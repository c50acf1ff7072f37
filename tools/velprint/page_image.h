#pragma once
// Page images from outside: PNG, and PNM as binary bitmap (P4), grey map
// (P5) and pixel map (P6). The header is checked before any pixel is handed
// out; the pixels come a band at a time as 24-bit rows in a DIB's byte order
// (blue, green, red), as the driver's blits take them, so that a page never
// has to be held whole. A transparent PNG is laid on white paper.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "input_error.h"

namespace velprint {

// The limits of a page image; beyond them it is refused.
inline constexpr int32_t kMaxPageImageSide = 30000;                 // pixels, either side
inline constexpr int64_t kMaxPageImagePixels = int64_t{300000000};  // A3 at 1200 dpi fits

struct ImageBand {
  int32_t top = 0;    // first line of the band in the page
  int32_t lines = 0;  // lines in the band
  std::vector<uint8_t> pixels;  // lines rows of width x 3 bytes, no padding
};

class PageImageReader {
 public:
  virtual ~PageImageReader() = default;
  // Recognises the format by its first bytes and checks the header.
  // `name` names the image in errors. Throws InputError.
  static std::unique_ptr<PageImageReader> Open(std::istream& in, const std::string& name);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::string& Format() const { return format_; }  // "PNG", "PBM (P4)", ...
  // The next band of at most maxLines lines; false after the last line.
  // Throws InputError for data that is short, lying or damaged.
  virtual bool NextBand(int32_t maxLines, ImageBand* band) = 0;

 protected:
  PageImageReader(std::string name, std::string format) : name_(std::move(name)), format_(std::move(format)) {}
  [[noreturn]] void Fail(const std::string& what) const { throw InputError(name_, 0, what); }
  void SetSize(int64_t width, int64_t height);

  std::string name_;
  std::string format_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t next_ = 0;  // next line to hand out
};

// Whether the first bytes are those of a page image (PNG or P4/P5/P6).
bool LooksLikePageImage(std::istream& in);

}  // namespace velprint
