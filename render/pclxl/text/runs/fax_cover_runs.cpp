/*
 * Writes the texts of a cover page as Text runs in the default device font, stepping a pen by that
 * font's widths. The font's entry (name, symbol set) and record (widths) share one index. Colour,
 * pen and brush are set once; then each item gets its own TextRunState and goes through
 * SendTextRun. The first failure ends the page, with earlier items already in the stream.
 */
#include "pclxl/text/runs/fax_cover_runs.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "pclxl/encoder/xl_tags.h"
#include "module/settings/setting_helpers.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "pclxl/text/runs/send_text_run.h"
#include "pclxl/text/runs/text_run_state.h"
#include "module/settings/setting_numbers.h"

namespace {
constexpr double kEm = 1000.0;

// A code's advance in thousandths of an em; a code the table lacks takes
// the font's default character. -1 without either.
int CodeWidth(const XlDeviceFontRecord& font, int code) {
  const auto at = [&](int c) {
    // A negative stored width or a width list shorter than the range counts as missing too.
    if (c < font.firstChar || c > font.lastChar) return -1;
    const auto i = static_cast<std::size_t>(c - font.firstChar);
    return i < font.widths.size() && font.widths[i] >= 0 ? int{font.widths[i]} : -1;
  };
  const int width = at(code);
  // The default character is an offset from the first one: firstChar 32 with defaultChar 14 means
  // code 46.
  return width >= 0 ? width : at(font.firstChar + font.defaultChar);
}

}  // namespace

int DrawFaxCoverTexts(XlDevData* dev, std::span<const FaxCoverTextItem> items, int resolutionX, int resolutionY) {
  if (dev == nullptr || dev->deviceFonts == nullptr || resolutionX <= 0 || resolutionY <= 0) return -1;
  int64_t id = 0;
  if (!ReadSettingNumber(dev, SettingId::kDefaultDeviceFont, &id)) return -1;
  const int index = FindDeviceFontById(*dev->deviceFonts, static_cast<int32_t>(id));
  if (index < 0) return -1;
  const DeviceFontEntry& entry = dev->deviceFonts->entries[static_cast<std::size_t>(index)];
  const XlDeviceFontRecord& font = dev->deviceFonts->records[static_cast<std::size_t>(index)];
  XlSetColorSpace(dev, kXlGray);
  XlSetPenNull(dev);
  XlSetBrushGray(dev, 0);
  if (XlStreamStatus(dev) < 0) return -1;
  const std::string_view name(reinterpret_cast<const char*>(entry.pclName.data()), kXlPclFontNameBytes);
  for (const FaxCoverTextItem& item : items) {
    std::size_t chars = 0;
    while (chars < kFaxCoverItemChars && item.text[chars] != 0) ++chars;
    std::string text;
    if (!CoverTextToAnsi(std::u16string_view(item.text, chars), &text)) return -1;
    if (text.empty()) continue;
    // The item's size is the em in tenths of a point.
    const double em = item.size / 10.0 / 72.0;
    TextRunState state;
    // A size of 120 is 12 points, 1/6 inch, so 100 pixels at 600 dpi.
    state.charSize = static_cast<float>(em * resolutionY);
    // The size counts vertical pixels; at 1200 by 600 dpi the glyphs need a horizontal scale of 2.
    state.scaleX = static_cast<float>(resolutionX) / static_cast<float>(resolutionY);
    NameDeviceFont(name, entry.symbolSet, false, false, false, &state);
    std::vector<GLYPHPOS> glyphs(text.size());
    std::vector<uint16_t> codes(text.size());
    // Places are in tenths of a millimetre, 254 to the inch.
    double x = item.x * resolutionX / 254.0;
    const auto y = static_cast<LONG>(std::lround(item.y * resolutionY / 254.0));
    for (std::size_t i = 0; i < text.size(); ++i) {
      codes[i] = static_cast<uint8_t>(text[i]);
      const int width = CodeWidth(font, codes[i]);
      if (width < 0) return -1;
      glyphs[i].ptl = POINTL{static_cast<LONG>(std::lround(x)), y};
      // The pen stays unrounded, so rounding errors don't add up along the line. A width of 600 at
      // 12 points and 600 dpi steps 60 pixels.
      x += width / kEm * em * resolutionX;
    }
    if (SendTextRun(dev, glyphs, 0, SO_HORIZONTAL, codes, state) != 0) return -1;
  }
  return 0;
}
