/*
 * Builds the job's colour object from the settings and runs drawing and image colours through it.
 * ReadColorSettings picks the steps, CreateColorObject binds them and attaches the result to the
 * device context, and the two convert functions use it until DestroyColorObject. When dual colour
 * is active its table maps the pixels first; otherwise the core's conversion does the work.
 * Results are 1 for RGB and 2 for grey, and grey always leaves here with 0 as black.
 */
#include "pclxl/colour/xl_colour_object.h"

#include <new>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/colour/dual_colour_lut.h"
#include "pclxl/context/xl_devdata.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint32_t kImageRgbFormat = 4;
constexpr uint32_t kImageIndexedFormat = 11;
constexpr uint16_t kColorModeMonochrome = 1;  // setting 270

bool PageMonochrome(const XlDevData* dev) { return dev->jobPage.pageColourKind == 1; }

// The core answers grey as ink (0 white); PCL XL grey levels are light.
void InvertGrey(uint8_t* grey, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) grey[i] = static_cast<uint8_t>(255 - grey[i]);
}

// A monochrome job prints its drawing colours as their luminance grey, as
// its images and the RQTM module's pages do; left in colour, a printer
// would print them in colour. Pixels are blue-green-red.
int ToLuminanceGrey(uint8_t* bgr, std::size_t count) {
  // Works in place: pixel i is read from byte 3 * i and written to byte i, so going upward never
  // overwrites a pixel still to be read.
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* p = bgr + i * 3;
    // The weights add up to 256, so white stays 255. Blue 30, green 200, red 10 gives 31810 >> 8 =
    // 124.
    bgr[i] = static_cast<uint8_t>((p[1] * 151 + p[0] * 28 + p[2] * 77) >> 8);
  }
  return 2;
}

}  // namespace

int ReadColorSettings(XlDevData* dev, ColorAdjustSelection* selection) {
  ReadColorAdjustSettings(dev, selection);
  if (dev->xlJob.dualColour && !PageMonochrome(dev)) {
    // Must follow the core's reading, which may have set the outside library's flag; the table and
    // the library are not to be chosen together.
    selection->flags &= ~kAdjustOutsideEngine;
    selection->flags |= kAdjustDualColour;
  }
  return 0;
}

int CreateColorObject(XlDevData* dev) {
  if (dev == nullptr) return -1;
  // The old object goes first, so a failure further down leaves the context with no object rather
  // than a stale one.
  DestroyColorObject(dev);
  auto* object = new (std::nothrow) ColorConversion;
  if (object == nullptr) return -2;
  ColorAdjustSelection selection;
  ReadColorSettings(dev, &selection);
  int result = BindColorConversionDll(dev, selection, object);
  // A profile that cannot be read leaves the job without it.
  if (result == -3 || result == -4) result = 0;
  if (result == 0 && (selection.flags & kAdjustDualColour))
    result = CreateDualColorLut(&object->dualColour, dev->xlJob.dualColourCode, dev->xlJob.dualColourSaturation != 0);
  if (result != 0) {
    // The object is not attached yet, so nobody else would free it.
    FreeColorConversion(object);
    return result;
  }
  dev->colourObjects = object;
  return 0;
}

int DestroyColorObject(XlDevData* dev) {
  if (dev == nullptr) return -1;
  FreeColorConversion(ColorObjectsOf(dev));
  dev->colourObjects = nullptr;
  return 0;
}

// The job and page are looked at on each call, so a table bound earlier rests while the page is
// monochrome.
const DualColorLut* ActiveDualColorLut(XlDevData* dev) {
  const ColorConversion* object = ColorObjectsOf(dev);
  if (object == nullptr || object->dualColour == nullptr || !dev->xlJob.dualColour || PageMonochrome(dev))
    return nullptr;
  return object->dualColour.get();
}

int ConvertColors(XlDevData* dev, const uint8_t* bgr, uint8_t* out, uint32_t width, uint32_t height, int kind) {
  if (dev == nullptr || bgr == nullptr || out == nullptr) return -1;
  ColorConversion* object = ColorObjectsOf(dev);
  // Stamp and header drawings keep their own colours and bypass the table.
  const DualColorLut* dual = IsStampOrHeaderDrawing(dev) ? nullptr : ActiveDualColorLut(dev);
  int result = 0;
  const std::size_t count = std::size_t{width} * height;
  // A side above 65535 goes to the core's branch, before any buffer is allocated for it.
  if (dual != nullptr && width <= 0xFFFF && height <= 0xFFFF) {
    // The table's colours are final: only the grey test and curve follow.
    std::vector<uint8_t> mapped;
    try {
      mapped.resize(count * 3);
    } catch (const std::bad_alloc&) {
      return -5;
    }
    ApplyDualColorLut(dual, bgr, mapped.data(), count);
    // A fresh object carrying just the two curves keeps brightness and the other adjustments off
    // the mapped colours. Reading `object` is sound here, since a table is found only when there
    // is an object.
    ColorConversion greyOnly;
    greyOnly.textCurve = object->textCurve;
    greyOnly.graphicsCurve = object->graphicsCurve;
    result = TranslateColors(&greyOnly, 0, dev, mapped.data(), out, width, height, kind, 0);
  } else {
    result = TranslateColors(object, 0, dev, bgr, out, width, height, kind, 0);
  }
  // This test comes before the luminance step, which also sets 2 but whose grey is already light
  // and must not be inverted. `out` needs three bytes a pixel even when the answer is grey.
  if (result == 2) InvertGrey(out, count);
  if (result == 1 && GetSettingUShort(dev, SettingId::kOutputColor) == kColorModeMonochrome)
    result = ToLuminanceGrey(out, count);
  return result;
}

int ConvertXlImageColors(XlDevData* dev, const uint8_t* pixels, uint8_t* pixelsOut, uint32_t width, uint32_t height,
                         const uint8_t* palette, uint8_t* paletteOut, uint32_t entries, bool indexed, uint32_t bits,
                         bool blackAndWhite) {
  ColorConversion* object = ColorObjectsOf(dev);
  if (object == nullptr) return -1;
  if (width > 0xFFFF || height > 0xFFFF) return -5;
  // A black-and-white palette skips the table, so that the core can turn it grey.
  if (const DualColorLut* dual = ActiveDualColorLut(dev); dual != nullptr && !blackAndWhite) {
    // Just the buffers in use are checked: an indexed image may pass null pixels, a 24-bit one a
    // null palette.
    if (indexed ? palette == nullptr || paletteOut == nullptr : pixels == nullptr || pixelsOut == nullptr) return -1;
    // The table's colours are final.
    if (indexed)
      ApplyDualColorLut(dual, palette, paletteOut, entries);
    else
      ApplyDualColorLut(dual, pixels, pixelsOut, std::size_t{width} * height);
    return 1;
  }
  const int result = ConvertImageColors(dev, object, pixels, pixelsOut, width, height, palette, paletteOut, entries,
                                        indexed ? kImageIndexedFormat : kImageRgbFormat, bits, blackAndWhite ? 1 : 0);
  if (result == 2) InvertGrey(indexed ? paletteOut : pixelsOut, indexed ? entries : std::size_t{width} * height);
  return result;
}
