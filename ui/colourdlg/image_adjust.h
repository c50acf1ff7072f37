#pragma once
// The image settings preview's colours: the colour matrix of a lightness,
// saturation and contrast, its use on a range of palette entries, the grey
// of monochrome output, and the reading of the preview picture's resource,
// whose header, palette and rows are checked against its size first.
#include <cstddef>
#include <cstdint>

#include "interface/data_mgr_interface.h"
#include "velwin/gdi.h"

namespace Qvpf {

// Nine coefficients (rows give the new red, green and blue; columns multiply
// the old red, green and blue) and three offsets, each in 16.16 fixed point.
struct ColorMatrix {
  int32_t coefficients[9];
  int32_t offsets[3];
};

// Lightness L, saturation S and contrast C, each first clamped to -100..100.
ColorMatrix BuildColorMatrix(int lightness, int saturation, int contrast);
void ApplyColorMatrix(const ColorMatrix& matrix, RGBQUAD* entries, size_t count);

struct ImageAdjustValues {
  uint16_t first = 0;
  uint16_t last = 0;
  int16_t lightness = 0;
  int16_t saturation = 0;
  int16_t contrast = 0;
};

// The matrix on entries first..last of a 256-entry palette (unless all three
// values are 0), then grey for monochrome output. False when last < first
// or the range leaves the palette.
bool AdjustPaletteRange(RGBQUAD* palette, const ImageAdjustValues& values, bool monochrome);

// "ColorSwitch" "Mono", or "OutputColor" "Gray".
bool IsMonochromeOutput(IDataMgr* data);
// Row 0 of the adjustment groups is the whole page (entries 2-127), rows
// 1-3 images (2-97), text (98-113) and graphics (114-127).
ImageAdjustValues ReadImageAdjustValues(IDataMgr* data, int row);
// The whole page's group when "ElementSettingsMode" is "All", else the
// other three in turn.
void AdjustPreviewPalette(IDataMgr* data, RGBQUAD* palette);

// A 256-colour picture's resource, read after its sizes were checked: the
// 40-byte header and 256 palette entries (1,064 bytes) copied, and the rows
// that follow them.
struct PreviewDib {
  BITMAPINFOHEADER header{};
  RGBQUAD palette[256]{};
  const uint8_t* bits = nullptr;
  size_t bitsSize = 0;
};
enum class PreviewDibKind { kPaletted, kOther, kBroken };
// kPaletted when the picture has 8 bits per pixel and 256 colours (or
// colours used 0) and the resource holds the header, the palette and every
// row; kOther for a picture of another kind whose header is whole; kBroken
// when the resource is shorter than what its header says.
PreviewDibKind ReadPreviewDib(const uint8_t* data, size_t size, PreviewDib* out);

}  // namespace Qvpf
