// The image settings preview's picture as its resource holds it: any bytes
// give one of the three kinds, a 256-colour picture only when its header,
// palette and every row lie inside the bytes, and its palette adjusted by
// any values stays a palette.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image_adjust.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Qvpf::PreviewDib dib;
  const Qvpf::PreviewDibKind kind = Qvpf::ReadPreviewDib(data, size, &dib);
  if (kind != Qvpf::PreviewDibKind::kPaletted) return 0;
  Check(size >= 1064);
  Check(dib.bits == data + 1064 && dib.bitsSize <= size - 1064);
  // Every row byte can be read.
  unsigned sum = 0;
  for (size_t i = 0; i < dib.bitsSize; ++i) sum += dib.bits[i];
  (void)sum;
  Qvpf::ImageAdjustValues values;
  values.first = uint16_t(dib.palette[0].rgbRed);
  values.last = uint16_t(values.first + dib.palette[0].rgbGreen);
  values.lightness = int16_t(int8_t(dib.palette[1].rgbRed));
  values.saturation = int16_t(int8_t(dib.palette[1].rgbGreen));
  values.contrast = int16_t(int8_t(dib.palette[1].rgbBlue));
  const bool mono = dib.palette[1].rgbReserved & 1;
  const RGBQUAD before = dib.palette[0];
  const bool done = Qvpf::AdjustPaletteRange(dib.palette, values, mono);
  Check(done == (values.last <= 255));
  if (values.first > 0) Check(std::memcmp(&before, &dib.palette[0], sizeof before) == 0);
  return 0;
}
