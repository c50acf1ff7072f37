// Bitmap files of the mini-GDI.
#include "mini_bitmap.h"

#include <cstddef>
#include <cstring>
#include <fstream>

#include "gs_token.h"
#include "mini_dc.h"
#include "velwin/gdi_palette.h"
#include "velwin/image.h"
#include "velwin/paths.h"

namespace Qvpf {

namespace {

// Turns a bitmap file into one memory block, a 24-bit header followed by the pixel rows, and
// changes that block in place or replaces it. ReadHeader checks the file's own bytes before the
// system is asked to load it, and it supplies the sizes, resolution and colour table that Load
// relies on. Load borrows the device context of the running drawing through the token. Lighten and
// ToGray refuse to work until a load has filled the block. The rows are padded to multiples of 4
// bytes, so the code steps from row to row by RowBytes and not by three times the width.
constexpr int32_t kMaxSide = 0x8000;
constexpr int64_t kMaxPixels = int64_t(1) << 25;
constexpr int32_t kDefaultPelsPerMeter = 3780;  // about 96 dots per inch

// Puts the bytes together lowest first, so the result does not depend on the machine's byte order
// or on alignment.
uint32_t U32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }
uint16_t U16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }

}  // namespace

CBitmap::~CBitmap() {
  if (handle_) DeleteObject(handle_);
}

bool CBitmap::ReadHeader() {
  std::ifstream in(velwin::HostPath(path_), std::ios::binary);
  if (!in) return false;
  uint8_t file[14], info[40];
  if (!in.read(reinterpret_cast<char*>(file), sizeof file) || U16(file) != 0x4D42) return false;
  if (!in.read(reinterpret_cast<char*>(info), sizeof info)) return false;
  const uint32_t headerSize = U32(info);
  const int32_t width = int32_t(U32(info + 4)), height = int32_t(U32(info + 8));
  const uint16_t bits = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  const int32_t xRes = int32_t(U32(info + 24)), yRes = int32_t(U32(info + 28));
  const uint32_t colorCount = U32(info + 32);
  // The file is outside input: only what the watermark can show, bounded.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  if (compression != BI_RGB || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      int64_t(width) * height > kMaxPixels)
    return false;
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) return false;
  // The fields read so far end at byte 40 of the header; a 124-byte header has 84 more to skip
  // before the colour table begins.
  if (headerSize > 40 && !in.seekg(headerSize - 40, std::ios::cur)) return false;
  std::vector<RGBQUAD> colors;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    if (colorCount > most) return false;
    // A count of 0 stands for the full table: 16 colours at 4 bits. A smaller count such as 5 is
    // read as it is.
    colors.resize(colorCount ? colorCount : most);
    if (!in.read(reinterpret_cast<char*>(colors.data()), std::streamsize(colors.size() * sizeof(RGBQUAD))))
      return false;
  }
  // The members change only after every check has passed, so a refused file leaves the earlier
  // values alone.
  width_ = width;
  height_ = height;
  xRes_ = xRes ? xRes : kDefaultPelsPerMeter;
  yRes_ = yRes ? yRes : kDefaultPelsPerMeter;
  colors_ = std::move(colors);
  return true;
}

bool CBitmap::Load() {
  // Cleared first, so that a reload which fails does not leave the old picture marked as loaded.
  loaded_ = false;
  if (!ReadHeader()) return false;
  if (handle_) DeleteObject(handle_);
  handle_ = static_cast<HBITMAP>(
      LoadImageW(nullptr, path_.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!handle_) return false;
  CDC* current = CGSToken::Instance().currentDC;
  HDC dc = current ? current->hdc : nullptr;
  // The file's colour table as the logical palette while the pixels are read.
  HPALETTE palette = nullptr, previous = nullptr;
  if (dc && !colors_.empty()) {
    // LOGPALETTE declares a single entry at its end, so the room is counted from that entry's
    // offset: 4 bytes plus 4 for each colour, 1028 for 256 colours.
    std::vector<BYTE> logical(offsetof(LOGPALETTE, palPalEntry) + colors_.size() * sizeof(PALETTEENTRY));
    auto* table = reinterpret_cast<LOGPALETTE*>(logical.data());
    table->palVersion = 0x300;
    table->palNumEntries = static_cast<WORD>(colors_.size());
    for (size_t i = 0; i < colors_.size(); ++i)
      table->palPalEntry[i] = PALETTEENTRY{colors_[i].rgbRed, colors_[i].rgbGreen, colors_[i].rgbBlue, 0};
    palette = CreatePalette(table);
    if (palette) {
      previous = SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
  }
  const auto restore = [&] {
    if (!palette) return;
    // A palette still selected into a context cannot be deleted, so the previous one goes back
    // first.
    if (previous) SelectPalette(dc, previous, FALSE);
    DeleteObject(palette);
  };
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, width_, height_, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Without a buffer the call only fills in the header, including the image size; if it gives
  // none, the size is worked out from the padded rows.
  if (GetDIBits(dc, handle_, 0, UINT(height_), nullptr, &info, DIB_RGB_COLORS) == 0 || info.bmiHeader.biSizeImage == 0)
    info.bmiHeader.biSizeImage = RowBytes(width_) * uint32_t(height_);
  std::vector<uint8_t> block(kHeaderBytes + info.bmiHeader.biSizeImage, 0);
  std::memcpy(block.data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
  const int rows = GetDIBits(dc, handle_, 0, UINT(height_), block.data() + kHeaderBytes,
                             reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS);
  // Runs before the row count is looked at, so both ways out leave the context with its old
  // palette.
  restore();
  // Fewer rows than the picture has: nothing is drawn, as with no picture.
  if (rows < height_) return true;
  block_ = std::move(block);
  loaded_ = true;
  return true;
}

bool CBitmap::Lighten(uint16_t density) {
  if (!loaded_) return false;
  const int keep = std::min<int>(density, 100);  // above 100 would darken past black
  const uint32_t row = RowBytes(width_);
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* p = block_.data() + kHeaderBytes + size_t(y) * row;
    // At density 50 a byte of 0 becomes 127 and 200 becomes 227, the division rounding down. Only
    // the 3 * width colour bytes are touched, not the padding.
    for (int32_t i = 0; i < 3 * width_; ++i) p[i] = uint8_t(p[i] + (255 - p[i]) * (100 - keep) / 100);
  }
  return true;
}

bool CBitmap::ToGray() {
  if (!loaded_) return false;
  const uint32_t row = RowBytes(width_);
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* p = block_.data() + kHeaderBytes + size_t(y) * row;
    for (int32_t x = 0; x < width_; ++x, p += 3) {
      // The bytes of a pixel lie blue, green, red, so p[2] is red: a pure red of 200 gives 60.
      const uint8_t grey = uint8_t(0.3 * p[2] + 0.6 * p[1] + 0.1 * p[0]);
      p[0] = p[1] = p[2] = grey;
    }
  }
  return true;
}

bool CBitmap::ScaleBy(double factor) {
  if (!loaded_ || factor > 1 || factor <= 0 || factor == 1) return true;
  // Rounds to the nearest pixel and never below 1: a width of 5 becomes 3 at 0.5 and 1 at 0.2.
  const int32_t newWidth = std::max<int32_t>(1, int32_t(width_ * factor + 0.5));
  const int32_t newHeight = std::max<int32_t>(1, int32_t(height_ * factor + 0.5));
  const uint32_t oldRow = RowBytes(width_), newRow = RowBytes(newWidth);
  std::vector<uint8_t> block(kHeaderBytes + size_t(newHeight) * newRow, 0);
  std::memcpy(block.data(), block_.data(), kHeaderBytes);
  for (int32_t i = 0; i < newHeight; ++i) {
    // At 0.5 the new rows 0, 1 and 2 come from the old rows 0, 2 and 4.
    const int32_t sy = int32_t(i / factor + 0.5);
    if (sy >= height_) break;
    const uint8_t* src = block_.data() + kHeaderBytes + size_t(sy) * oldRow;
    uint8_t* dst = block.data() + kHeaderBytes + size_t(i) * newRow;
    for (int32_t j = 0; j < newWidth; ++j) {
      const int32_t sx = int32_t(j / factor + 0.5);
      if (sx >= width_) break;
      std::memcpy(dst + 3 * size_t(j), src + 3 * size_t(sx), 3);
    }
  }
  block_ = std::move(block);
  width_ = newWidth;
  height_ = newHeight;
  // Taken after the move, so it points into the new block, whose copied header still holds the old
  // sizes.
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block_.data());
  h->biWidth = newWidth;
  h->biHeight = newHeight;
  h->biSizeImage = newRow * uint32_t(newHeight);
  return true;
}

}  // namespace Qvpf
