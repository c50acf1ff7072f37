/*
 * Fills the engine's DEVINFO from the core's answer and puts the printer's resident fonts over it.
 * The fonts are loaded first, the core then fills a local record, and the font fields are replaced
 * if fonts were found. The caller's buffer is written last, so a failure leaves it untouched.
 */
#include "pclxl/context/xl_device_info.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "module/context/device_caps.h"
#include "pclxl/context/xl_devdata.h"
#include "module/settings/setting_helpers.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "module/settings/setting_numbers.h"

namespace {
constexpr BYTE kVariablePitchSwiss = 0x22;
constexpr BYTE kFixedPitchModern = 0x31;

LOGFONTW WithFace(LOGFONTW font, std::u16string_view face, BYTE pitchAndFamily) {
  // Clearing the whole name removes the tail of a longer old face and leaves the terminating zero,
  // as the copy stops one character short of the array.
  std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
  std::copy_n(face.begin(), std::min(face.size(), std::size(font.lfFaceName) - 1), font.lfFaceName);
  font.lfPitchAndFamily = pitchAndFamily;
  return font;
}

bool SettingIsOne(XlDevData* dev, uint16_t id) {
  int64_t value = 0;
  // A setting that cannot be read counts as not one.
  return ReadSettingNumber(dev, id, &value) && value == 1;
}

}  // namespace

bool FillXlDeviceInfo(DEVDATA* devdata, ULONG size, DEVINFO* devInfo) {
  if (devdata == nullptr || devInfo == nullptr) return false;
  auto* dev = static_cast<XlDevData*>(devdata);
  // Without resident fonts text goes out as downloaded fonts.
  LoadDeviceFonts(dev);
  // Capabilities, dither format and palette are the core's.
  DEVINFO info{};
  if (!FillDevInfo(devdata, sizeof info, &info)) return false;
  if (dev->deviceFonts != nullptr) {
    LOGFONTW font{};
    if (!FillDefaultDeviceFont(dev, &font)) return false;
    info.lfDefaultFont = font;
    info.lfAnsiVarFont = WithFace(font, u"Helvetica", kVariablePitchSwiss);
    info.lfAnsiFixFont = WithFace(font, u"Courier", kFixedPitchModern);
    const bool offered = !SettingIsOne(dev, SettingId::kFontSubstitution) && !SettingIsOne(dev, SettingId::kImageConversion);
    info.cFonts = offered ? static_cast<ULONG>(dev->deviceFonts->reported.size()) : 0;
  }
  // A caller with a smaller DEVINFO gets just its leading part.
  std::memcpy(devInfo, &info, std::min<size_t>(size, sizeof info));
  return true;
}
