// Bitmap files decoded into packed bottom-up DIBs.
#include "velwin/bitmap_file.h"

#include <cstring>

#include "gdi/dib/dib_file.h"

namespace velwin {

bool DecodeBitmapFile(std::span<const uint8_t> file, std::vector<uint8_t>* packed) {
  gdi::Dib dib;
  if (!gdi::ReadBitmapFile(file, &dib)) return false;
  const int32_t rows = dib.Rows();
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = dib.header.biWidth;
  h.biHeight = rows;
  h.biPlanes = 1;
  h.biBitCount = dib.header.biBitCount;
  h.biCompression = BI_RGB;
  h.biXPelsPerMeter = dib.header.biXPelsPerMeter;
  h.biYPelsPerMeter = dib.header.biYPelsPerMeter;
  // A table beside true colour only suggests colours; the pixels hold them.
  const size_t colors = h.biBitCount <= 8 ? dib.palette.size() : 0;
  h.biClrUsed = uint32_t(colors);
  const size_t stride = dib.stride;
  h.biSizeImage = uint32_t(stride * size_t(rows));
  packed->assign(sizeof h + 4 * colors + h.biSizeImage, 0);
  std::memcpy(packed->data(), &h, sizeof h);
  if (colors) std::memcpy(packed->data() + sizeof h, dib.palette.data(), 4 * colors);
  uint8_t* bits = packed->data() + sizeof h + 4 * colors;
  // Bottom-up: the picture's last row first.
  for (int32_t r = 0; r < rows; ++r) std::memcpy(bits + size_t(r) * stride, dib.Row(rows - 1 - r), stride);
  return true;
}

}  // namespace velwin
