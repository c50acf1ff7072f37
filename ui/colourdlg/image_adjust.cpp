// The colour matrix in 16.16 fixed point as the preview applies it, the
// adjustment groups of the preview's palette, and the checked reading of
// the preview picture.
#include "image_adjust.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Qvpf {
namespace {

// The cast cuts toward zero: 1.0 gives 65536 and -0.5 gives -32768.
int32_t Fixed(double value) { return int32_t(value * 65536.0); }

struct AdjustGroup {
  const char* lightness;
  const char* contrast;
  const char* saturation;
  uint16_t first;
  uint16_t last;
};
// ReadImageAdjustValues indexes this table by row, so the order matters. Rows 1 to 3 split the
// range of row 0 without gap or overlap, so no entry is adjusted twice.
constexpr AdjustGroup kGroups[] = {
    {"LightnessAll", "ContrastAll", "SaturationAll", 2, 127},
    {"LightnessImage", "ContrastImage", "SaturationImage", 2, 97},
    {"LightnessText", "ContrastText", "SaturationText", 98, 113},
    {"LightnessGraph", "ContrastGraph", "SaturationGraph", 114, 127},
};

int16_t ReadValue(IDataMgr* data, const char* feature) {
  int value = 0;
  if (FAILED(data->GetOptionInt(feature, &value))) value = 0;
  // Keeps the low 16 bits as a signed number, so 65535 becomes -1.
  return int16_t(value & 0xFFFF);
}

std::string OptionOf(IDataMgr* data, const char* feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

uint8_t Channel(int64_t sum, int32_t offset) {
  // The sum wraps as the 32-bit arithmetic of the adjustment does.
  const int32_t wrapped = int32_t(uint32_t(uint64_t(sum)));
  // A sum carries 22 fraction bits: 14 from the coefficient and 8 from the widened channel. Factor
  // 1 on 255 gives 16384 * 65535, which shifts down to 255. BuildColorMatrix's largest coefficient
  // is about 1.92, or some 492 levels, below the 512 at which the sum would wrap; wider clamps
  // there could break this.
  const int value = (wrapped >> 22) + (offset >> 16);
  return uint8_t(value < 1 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

ColorMatrix BuildColorMatrix(int lightness, int saturation, int contrast) {
  const double l = std::clamp(lightness, -100, 100);
  const double sat = std::clamp(saturation, -100, 100);
  const double c = std::clamp(contrast, -100, 100);
  const double k = 1 + 0.003 * c;
  // The saturation factor runs from 0.5 at -100 to 2 at 100, the contrast factor k from 0.7 to
  // 1.3.
  const double s = sat < 0 ? 1 + 0.005 * sat : 1 + 0.01 * sat;
  // The second term holds white in place: at contrast 100, 255 * 1.3 - 76.5 is 255 again.
  // Lightness shifts a channel by at most 50.
  const double offset = 0.5 * l + 255 * (1 - k);
  ColorMatrix m{};
  // Each row adds up to k, so saturation leaves greys alone, apart from rounding.
  const double rows[9] = {0.3 * k + 0.7 * s, 0.59 * (k - s),      0.11 * (k - s),
                          0.3 * (k - s),     0.59 * k + 0.41 * s, 0.11 * (k - s),
                          0.3 * (k - s),     0.59 * (k - s),      0.11 * k + 0.89 * s};
  for (int i = 0; i < 9; ++i) m.coefficients[i] = Fixed(rows[i]);
  for (int32_t& o : m.offsets) o = Fixed(offset);
  return m;
}

void ApplyColorMatrix(const ColorMatrix& m, RGBQUAD* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    RGBQUAD& e = entries[i];
    // The old channels are copied before any is written, because each new one needs all three.
    // Times 257 widens 255 to 65535.
    const int64_t old[3] = {int64_t(e.rgbRed) * 257, int64_t(e.rgbGreen) * 257, int64_t(e.rgbBlue) * 257};
    uint8_t out[3];
    for (int row = 0; row < 3; ++row) {
      int64_t sum = 0;
      for (int col = 0; col < 3; ++col) sum += int64_t(m.coefficients[row * 3 + col] >> 2) * old[col];
      out[row] = Channel(sum, m.offsets[row]);
    }
    e.rgbRed = out[0];
    e.rgbGreen = out[1];
    e.rgbBlue = out[2];
  }
}

bool AdjustPaletteRange(RGBQUAD* palette, const ImageAdjustValues& v, bool monochrome) {
  if (v.last < v.first || v.last > 255) return false;
  const size_t count = size_t(v.last - v.first) + 1;
  if (v.lightness != 0 || v.saturation != 0 || v.contrast != 0)
    ApplyColorMatrix(BuildColorMatrix(v.lightness, v.saturation, v.contrast), palette + v.first, count);
  if (monochrome)
    for (size_t i = v.first; i <= v.last; ++i) {
      RGBQUAD& e = palette[i];
      if (e.rgbRed == e.rgbGreen && e.rgbGreen == e.rgbBlue) continue;
      // The weights add up to 256, so the shift cannot give more than 255; pure red becomes 21675
      // >> 8 = 84. This runs on the colours the matrix has already changed.
      const uint8_t g = uint8_t(((e.rgbBlue + e.rgbRed) * 85 + e.rgbGreen * 86) >> 8);
      e.rgbRed = e.rgbGreen = e.rgbBlue = g;
    }
  return true;
}

bool IsMonochromeOutput(IDataMgr* data) {
  return OptionOf(data, "ColorSwitch") == "Mono" || OptionOf(data, "OutputColor") == "Gray";
}

ImageAdjustValues ReadImageAdjustValues(IDataMgr* data, int row) {
  // A row outside the table takes the nearest one: -1 reads the whole page, 9 the graphics.
  const AdjustGroup& g = kGroups[std::clamp(row, 0, 3)];
  ImageAdjustValues v;
  v.first = g.first;
  v.last = g.last;
  v.lightness = ReadValue(data, g.lightness);
  v.contrast = ReadValue(data, g.contrast);
  v.saturation = IsMonochromeOutput(data) ? 0 : ReadValue(data, g.saturation);
  return v;
}

void AdjustPreviewPalette(IDataMgr* data, RGBQUAD* palette) {
  const bool monochrome = IsMonochromeOutput(data);
  // A mode that cannot be read is empty, so it takes the three separate groups.
  if (OptionOf(data, "ElementSettingsMode") == "All") {
    AdjustPaletteRange(palette, ReadImageAdjustValues(data, 0), monochrome);
    return;
  }
  for (int row = 1; row <= 3; ++row) AdjustPaletteRange(palette, ReadImageAdjustValues(data, row), monochrome);
}

PreviewDibKind ReadPreviewDib(const uint8_t* data, size_t size, PreviewDib* out) {
  constexpr size_t kHeader = sizeof(BITMAPINFOHEADER);
  constexpr size_t kWithPalette = kHeader + 256 * sizeof(RGBQUAD);
  static_assert(kWithPalette == 1064);
  if (!data || size < kHeader) return PreviewDibKind::kBroken;
  BITMAPINFOHEADER header{};
  // Copied out, so the resource needs no particular alignment.
  std::memcpy(&header, data, kHeader);
  const bool paletted =
      header.biBitCount == 8 && (header.biClrUsed == 256 || header.biClrUsed == 0) && header.biSize == kHeader;
  if (!paletted) return PreviewDibKind::kOther;
  if (size < kWithPalette || header.biWidth <= 0 || header.biHeight == 0 || header.biCompression != BI_RGB)
    return PreviewDibKind::kBroken;
  // Rows are padded to 4 bytes: a width of 5 gives 71 / 32 * 4 = 8.
  const uint64_t stride = (uint64_t(uint32_t(header.biWidth)) * 8 + 31) / 32 * 4;
  // A negative height is negated in 64 bits, since the lowest 32-bit value has no positive
  // counterpart.
  const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
  const uint64_t rows = stride * uint64_t(height);
  // The subtraction cannot wrap, as the size was checked above.
  if (rows > size - kWithPalette) return PreviewDibKind::kBroken;
  out->header = header;
  std::memcpy(out->palette, data + kHeader, 256 * sizeof(RGBQUAD));
  // Points into the caller's data, which must outlive the result.
  out->bits = data + kWithPalette;
  out->bitsSize = size_t(rows);
  return PreviewDibKind::kPaletted;
}

}  // namespace Qvpf
