/*
 * Works out the sheet and printable area of the document paper and turns them, with the job
 * settings, into the two structures the core driver asks for. ComputePageGeometry starts from the
 * spooler's form or, failing that, from the paper record, then lets edge-to-edge and user margins
 * override the result in that order. FillGdiInfo converts that geometry to millimetres and pixels,
 * while FillDevInfo needs no geometry and replaces the palette held in the device record. Both
 * build a local structure first, so a failure leaves the caller's buffer untouched and a short
 * buffer gets just the leading bytes.
 */
#include "module/context/device_caps.h"

#include <algorithm>
#include <cstring>

#include "module/context/spooler_queries.h"
#include "module/devicedata/device_data_records.h"
#include "module/entry/common_exports.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "velwin/devmode.h"
#include "velwin/gdi.h"

namespace {

constexpr ULONG kGdiInfoVersion = 0x400;
constexpr ULONG kTextCaps = 0x19F7;
constexpr FLONG kGraphicsCaps = 0x11F;
// Differs from kGraphicsCaps only in bit 0x2000; FillDevInfo picks between the two by a setting.
constexpr FLONG kGraphicsCapsNoJournal = 0x211F;
constexpr int32_t kColourSetting = 2;  // setting 15: colour

// The form's record and the spooler's size of the form give the geometry
// when the plug-in names the document form.
bool GeometryFromForm(DEVDATA* devdata, PageGeometry* g) {
  auto formName = CommonExport<PFN_CWGetPaperFormName>(kGetPaperFormName);
  WCHAR name[32] = {};
  const PaperRecord& paper = devdata->documentPaper;
  if (formName == nullptr || !formName(devdata->pdev, paper.optionName, name)) return false;
  const DeviceDataRecord* record = paper.sizeRecord;
  if (record == nullptr || record->kind != kDdPaperKind) return false;
  const auto* p = static_cast<const PaperSizeRecord*>(record);
  FormSize form{};
  name[31] = 0;
  if (GetFormSize(devdata->printer, name, 0, &form) != kFormOk) return false;
  const SizePair leading = p->pairs[2][0], trailing = p->pairs[2][1];
  const SizePair smallest = p->pairs[1][0], largest = p->pairs[1][1];
  // Signed arithmetic matters: margins wider than the form give a negative size, which the clamp
  // below lifts to the record's smallest printable size. A form 2100 wide with margins of 42 on
  // both sides gives 2016.
  int32_t w = static_cast<int32_t>(form.width) - leading.a - trailing.a;
  int32_t h = static_cast<int32_t>(form.height) - leading.b - trailing.b;
  w = std::max<int32_t>(std::min<int32_t>(w, largest.a), smallest.a);
  h = std::max<int32_t>(std::min<int32_t>(h, largest.b), smallest.b);
  // The form and the size record are both unturned, so a turned paper needs its axes and offsets
  // swapped here.
  if (paper.landscape) {
    *g = {h, w, form.height, form.width, leading.b, leading.a};
  } else {
    *g = {w, h, form.width, form.height, leading.a, leading.b};
  }
  return true;
}

void GeometryFromPaperRecord(const PaperRecord& paper, PageGeometry* g) {
  // No landscape case is needed, because TurnPaperRecord has already swapped the record's own
  // fields. Widening to 64 bits keeps the unsigned edges from wrapping when subtracted.
  g->printableWidth = PaperUnitsToTenthMm(int64_t{paper.right} - paper.left);
  g->printableHeight = PaperUnitsToTenthMm(int64_t{paper.bottom} - paper.top);
  g->paperWidth = PaperUnitsToTenthMm(paper.width);
  g->paperHeight = PaperUnitsToTenthMm(paper.height);
  // The printable area is taken as centred, whatever the record's left and top say: paper 2100 and
  // printable 2016 give an offset of 42.
  g->offsetX = (g->paperWidth - g->printableWidth) / 2;
  g->offsetY = (g->paperHeight - g->printableHeight) / 2;
}

// Read with the availability rules applied again, and nonzero.
bool EffectiveSettingIsSet(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size) {
  const uintptr_t value = GetEffectiveSettingValue(devdata, id, type, size);
  // kNoSettingValue must be excluded explicitly, or a setting without a value would count as set.
  return value != 0 && value != kNoSettingValue;
}

int32_t RoundedDivide(int64_t numerator, int64_t denominator) {
  // Adds half the denominator before dividing, doubled to stay in integers: 7 / 2 becomes (14 + 2)
  // / 4 = 4. The half-up rounding holds for numerators of 0 and above; the denominator must be
  // positive.
  return static_cast<int32_t>((2 * numerator + denominator) / (2 * denominator));
}

COLORINFO DeviceColours() {
  // COLORINFO values carry four implied decimals, so a gamma of 12500 means 1.25 and the white
  // point is x 0.3127, y 0.3290. Fields not set here stay 0.
  COLORINFO c{};
  c.Red = {6380, 3350, 0};
  c.Green = {2345, 6075, 0};
  c.Blue = {1410, 932, 0};
  c.Cyan = {2000, 2450, 0};
  c.Magenta = {5210, 2100, 0};
  c.Yellow = {4750, 5100, 0};
  c.AlignmentWhite = {3127, 3290, 0};
  c.RedGamma = c.GreenGamma = c.BlueGamma = 12500;
  c.MagentaInCyanDye = 585;
  c.YellowInCyanDye = 120;
  c.MagentaInYellowDye = 10000;
  return c;
}

LOGFONTW DefaultFont(int32_t dpi, const char16_t* face, BYTE charSet, BYTE pitchAndFamily) {
  LOGFONTW font{};
  // A negative height asks for the character height of a 10-point font: 600 dpi gives 6000 / 72,
  // truncated to 83. The zeroed structure supplies the face name's terminator.
  font.lfHeight = -(dpi * 10 / 72);
  font.lfCharSet = charSet;
  font.lfPitchAndFamily = pitchAndFamily;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return font;
}

}  // namespace

// There are 254 tenths of a millimetre to the inch: 2100 at 600 dpi is 4960.6, so 4961 pixels.
int32_t TenthMmToPixels(int64_t tenths, int32_t dpi) { return RoundedDivide(tenths * dpi, 254); }

ULONG HalftonePatternSize(int32_t dpi) {
  // Tested from the highest threshold down, so the first match wins: 600 dpi gives 7 and 300 dpi
  // gives 5.
  if (dpi >= 2400) return 15;
  if (dpi >= 1800) return 13;
  if (dpi >= 1200) return 11;
  if (dpi >= 900) return 9;
  if (dpi >= 400) return 7;
  if (dpi >= 180) return 5;
  return 3;
}

int32_t GetScalePercent(DEVDATA* devdata) {
  if (!(GetDevmodeFields(devdata) & DM_SCALE)) return 100;
  const int32_t scale = ReadSettingNumber(devdata, SettingId::kScale, 100);
  // An application's scale of 0 or less would divide by zero below.
  return scale > 0 ? scale : 100;
}

bool ComputePageGeometry(DEVDATA* devdata, bool marginInfoRead, PageGeometry* g) {
  if (devdata == nullptr || g == nullptr) return false;
  if (!GeometryFromForm(devdata, g)) GeometryFromPaperRecord(devdata->documentPaper, g);
  const bool edge =
      IsEdgeToEdge(devdata) || EffectiveSettingIsSet(devdata, SettingId::kEdgeToEdgeAlt, Qvpf::kSettingByte, 1);
  if (edge) {
    g->printableWidth = g->paperWidth;
    g->printableHeight = g->paperHeight;
    g->offsetX = g->offsetY = 0;
  }
  // User margins come last and replace the printable area outright, even one just set edge to
  // edge. Without margins that were really read, the earlier result stands.
  if (ReadSettingNumber(devdata, SettingId::kUserMargins) == 1 && marginInfoRead) {
    const InputMarginInfo& m = devdata->marginInfo;
    // For any orientation other than 1 the margins turn with the sheet: the width loses top and
    // bottom, and the bottom margin becomes the horizontal offset. On a 2970 by 2100 sheet,
    // margins left 30, right 20, top 100, bottom 50 leave 2820 by 2050 at offset 50, 30.
    if (ReadSettingNumber(devdata, SettingId::kOrientation) == 1) {
      *g = {g->paperWidth - m.left - m.right, g->paperHeight - m.top - m.bottom, g->paperWidth, g->paperHeight,
            m.left, m.top};
    } else {
      *g = {g->paperWidth - m.top - m.bottom, g->paperHeight - m.left - m.right, g->paperWidth, g->paperHeight,
            m.bottom, m.left};
    }
  }
  return true;
}

bool FillGdiInfo(DEVDATA* devdata, bool marginInfoRead, ULONG size, GDIINFO* gdiInfo) {
  PageGeometry g{};
  if (gdiInfo == nullptr || !ComputePageGeometry(devdata, marginInfoRead, &g)) return false;
  const int32_t dpi = ReadSettingNumber(devdata, SettingId::kResolutionX);
  if (dpi <= 0) return false;
  const int32_t scale = GetScalePercent(devdata);
  const bool colour = ReadSettingNumber(devdata, SettingId::kColor) == kColourSetting;

  GDIINFO info{};
  info.ulVersion = kGdiInfoVersion;
  info.ulTechnology = DT_RASPRINTER;
  // Tenths of a millimetre over a percentage: a width of 2016 is 202 mm at 100 percent and 403 mm
  // at 50. The pixel counts below are not scaled, so the scale shows only in the physical size.
  info.ulHorzSize = static_cast<ULONG>(RoundedDivide(int64_t{g.printableWidth} * 10, scale));
  info.ulVertSize = static_cast<ULONG>(RoundedDivide(int64_t{g.printableHeight} * 10, scale));
  info.ulHorzRes = static_cast<ULONG>(TenthMmToPixels(g.printableWidth, dpi));
  info.ulVertRes = static_cast<ULONG>(TenthMmToPixels(g.printableHeight, dpi));
  info.cBitsPixel = colour ? 24 : 1;
  info.cPlanes = 1;
  if (colour) {
    info.ulNumColors = ReadSettingNumber(devdata, SettingId::kFullColourCount) == 1 ? 0xFFFFFF : 16;
  } else {
    info.ulNumColors = 2;
  }
  // The logical resolution comes from the device record, not from the dpi setting used for the
  // pixel sizes.
  info.ulLogPixelsX = info.ulLogPixelsY = static_cast<ULONG>(devdata->effectiveResolution);
  info.flTextCaps = kTextCaps;
  info.ulAspectX = info.ulAspectY = static_cast<ULONG>(dpi);
  // The diagonal of a square pixel, with 1.414 for the root of 2: 600 gives 848.
  info.ulAspectXY = static_cast<ULONG>(dpi * 1414 / 1000);
  info.xStyleStep = info.yStyleStep = 1;
  info.denStyleStep = dpi / 25;
  info.ptlPhysOffset = {TenthMmToPixels(g.offsetX, dpi), TenthMmToPixels(g.offsetY, dpi)};
  info.szlPhysSize = {TenthMmToPixels(g.paperWidth, dpi), TenthMmToPixels(g.paperHeight, dpi)};
  info.ciDevice = DeviceColours();
  info.ulHTPatternSize = HalftonePatternSize(dpi);
  if (colour) {
    info.ulHTOutputFormat = ReadSettingNumber(devdata, SettingId::kOutputColor) == 1 ? HT_FORMAT_1BPP
                                                                                          : HT_FORMAT_4BPP;
  } else {
    info.ulHTOutputFormat = HT_FORMAT_1BPP;
  }
  info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
  std::memcpy(gdiInfo, &info, std::min<std::size_t>(size, sizeof info));
  return true;
}

bool FillDevInfo(DEVDATA* devdata, ULONG size, DEVINFO* devInfo) {
  if (devdata == nullptr || devInfo == nullptr) return false;
  const int32_t dpi = ReadSettingNumber(devdata, SettingId::kResolutionX);
  DEVINFO info{};
  info.flGraphicsCaps = EffectiveSettingIsSet(devdata, SettingId::kPlainGraphicsCaps, Qvpf::kSettingFlag, 4)
                           ? kGraphicsCaps
                           : kGraphicsCapsNoJournal;
  info.lfDefaultFont = DefaultFont(dpi, u"", DEFAULT_CHARSET, 0);
  info.lfAnsiVarFont = DefaultFont(dpi, u"Helvetica", ANSI_CHARSET, 0x22);
  info.lfAnsiFixFont = DefaultFont(dpi, u"Courier", ANSI_CHARSET, 0x31);
  info.cFonts = 0;
  info.iDitherFormat = BMF_24BPP;
  // The previous palette goes first, so repeated calls do not pile up handles. If creation fails
  // the field is left null and no stale handle can be deleted later.
  if (devdata->palette != nullptr) EngDeletePalette(static_cast<HPALETTE>(devdata->palette));
  devdata->palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  if (devdata->palette == nullptr) return false;
  info.hpalDefault = static_cast<HPALETTE>(devdata->palette);
  std::memcpy(devInfo, &info, std::min<std::size_t>(size, sizeof info));
  return true;
}
