#pragma once
// A Windows bitmap file as a 24-bit picture of the mini-GDI: loaded,
// lightened, made grey and scaled down for a watermark.
//
// Files are outside input: only 1, 4, 8 and 24 bits per pixel with BI_RGB,
// at most 2^bits colour entries, width and height from 1 to 32768 and at
// most 2^25 pixels; anything else is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "mini_objects.h"

namespace Qvpf {

class CBitmap : public CGDIObject {
 public:
  explicit CBitmap(std::u16string path) : path_(std::move(path)) {}
  ~CBitmap() override;

  // Reads and checks the file, lets the system load it and converts it.
  bool Load();
  // Every colour byte moves towards white by (100 - density) percent.
  bool Lighten(uint16_t density);
  bool ToGray();
  // Nearest neighbour; factors above 1 or not above 0 count as 1.
  bool ScaleBy(double factor);

  bool loaded() const { return loaded_; }
  const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(block_.data()); }
  const uint8_t* bits() const { return block_.data() + kHeaderBytes; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t xPelsPerMeter() const { return xRes_; }
  int32_t yPelsPerMeter() const { return yRes_; }
  const std::vector<RGBQUAD>& colorTable() const { return colors_; }

  static constexpr size_t kHeaderBytes = 44;  // BITMAPINFO: the header and four zero bytes

 private:
  bool ReadHeader();
  static uint32_t RowBytes(int32_t width) { return (3u * uint32_t(width) + 3u) / 4u * 4u; }

  std::u16string path_;
  bool loaded_ = false;
  HBITMAP handle_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  int32_t xRes_ = 0, yRes_ = 0;
  std::vector<RGBQUAD> colors_;
  std::vector<uint8_t> block_;
};

}  // namespace Qvpf
