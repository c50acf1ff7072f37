/*
 * Draws a text call of the engine: the opaque rectangle first, then the glyphs, then the extra
 * rectangles, and last the emphasis of red text. TextOutPclXl guards the surface and brings the
 * page up to date, and TextOutPrepared does the drawing. DrawGlyphRun takes each batch of glyphs,
 * asks ChooseFontMode for a resident, TrueType or bitmap font, and falls back towards bitmaps when
 * the first choice cannot show the run. Downloaded fonts get their header and glyphs into the
 * stream before SendTextRun uses them. A pen carries the end of a resident run over to the next
 * batch.
 */
#include "pclxl/text/runs/text_out.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_records.h"
#include "module/drawing/raster_codes.h"
#include "module/drawing/text/text_colour.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/drawing/paths/xl_clip.h"
#include "pclxl/drawing/paint/xl_stamp.h"
#include "pclxl/drawing/paths/xl_text_emphasis.h"
#include "pclxl/download/font_download.h"
#include "module/drawing/drawing_colours.h"
#include "module/entry/module_services.h"
#include "module/entry/escapes/stamp_mode.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/geometry/path_operators.h"
#include "module/job/job_flow.h"
#include "pclxl/job/start/xl_document.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/text/devicefonts/device_font_metrics.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "pclxl/text/runs/send_text_run.h"
#include "pclxl/text/runs/text_run_state.h"
#include "velwin/last_error.h"
#include "velwin/text.h"
#include "velwin/win_error.h"

namespace {

constexpr uint32_t kDevDataSkipDrawing = 0x200000;
constexpr int32_t kSubstituteDeviceFonts = 3;    // DMTT_SUBDEV
constexpr BYTE kFillEvenOdd = 1;
constexpr float kDeviceFontEm = 1000.0f;
constexpr int kRgbPixels = 4;  // the colour check's 24-bit pixel format

constexpr uint8_t kMixRop[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};

// The Windows character sets for Shift-JIS (128), Hangul (129), GB2312 (134) and Big5 (136).
bool IsDoubleByteCharSet(uint8_t charSet) {
  return charSet == 128 || charSet == 129 || charSet == 134 || charSet == 136;
}

// A character's code in the font: the character itself for symbol fonts,
// else its bytes in the system code page (two bytes high first); false
// when the code page has none.
bool DeviceFontCode(const XlDeviceFontRecord& record, UINT codePage, uint16_t c, uint16_t* code) {
  // 2 is SYMBOL_CHARSET, whose codes have no meaning in a code page.
  if (record.charSet == 2) {
    *code = c;
    return true;
  }
  const WCHAR wide = static_cast<WCHAR>(c);
  char bytes[2] = {};
  // On code page 932, for example, U+3042 becomes the bytes 0x82 0xA0 and so the code 0x82A0.
  const int n = WideCharToMultiByte(codePage, 0, &wide, 1, bytes, 2, nullptr, nullptr);
  // An unmapped character usually comes back as the default '?', so a '?' counts as a miss unless
  // the text really has one.
  if (n <= 0 || (n == 1 && bytes[0] == '?' && c != u'?')) return false;
  *code = n == 1 ? static_cast<uint8_t>(bytes[0])
                 : static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
  return true;
}

// Whether the font has a character: a single-byte code inside its range,
// or a two-byte code of a double-byte font.
bool HasGlyph(const XlDeviceFontRecord& record, uint16_t code) {
  // firstChar and lastChar bound only single bytes, so a two-byte code is judged by the character
  // set alone.
  if (code > 0xFF) return IsDoubleByteCharSet(record.charSet);
  return code >= record.firstChar && code <= record.lastChar;
}

// Byte 0 takes the lowest byte: 0x00112233 becomes 0x33, 0x22, 0x11.
void ToBgr(ULONG colour, uint8_t bgr[3]) {
  bgr[0] = static_cast<uint8_t>(colour);
  bgr[1] = static_cast<uint8_t>(colour >> 8);
  bgr[2] = static_cast<uint8_t>(colour >> 16);
}

bool FillRectangle(XlDevData* dev, RECTL r) {
  // The corners are sorted, so a rectangle given right to left or bottom to top is drawn as well.
  const POINTL leftTop{std::min(r.left, r.right), std::min(r.top, r.bottom)};
  const POINTL rightBottom{std::max(r.left, r.right), std::max(r.top, r.bottom)};
  return XlDrawRectangle(dev, leftTop, rightBottom) == 0;
}

// The text colour, raster operation and transfer modes of a run.
bool SetTextPaint(XlDevData* dev, ULONG colour, MIX mix, int pass) {
  if (XlSetRop(dev, TextMixRop(mix)) < 0) return false;
  uint8_t bgr[3];
  // 0xFFFFFFFF is what a brush without a solid colour reports; such text is painted black.
  ToBgr(colour == 0xFFFFFFFFu ? 0 : colour, bgr);
  const bool stamp = WantsSecondStampPass(dev);
  // The text colour is checked as an image of one pixel before the stamp screen is chosen.
  if (stamp && CheckImageForColor(dev, bgr, 1, 1, nullptr, 0, kRgbPixels, 24) != 0) return false;
  if (XlSetPaintTxMode(dev, 0) < 0 || XlSetSourceTxMode(dev, 0) < 0) return false;
  const int painted = stamp ? SetStampScreen(dev, kXlTargetBrush, bgr, pass)
                            : SetSolidColorPenBrush(dev, bgr, kXlTargetBrush, true);
  // The success values differ: the two paint setters answer 1, the Xl operators 0.
  return painted == 1 && XlSetFillMode(dev, kFillEvenOdd) == 0;
}

XlFontMatrix FontMatrix(FONTOBJ* font) {
  XlFontMatrix m;
  XFORML x{};
  XFORMOBJ* xform = FONTOBJ_pxoGetXform(font);
  // A font without a readable transform keeps the default matrix.
  if (xform != nullptr && XFORMOBJ_iGetXform(xform, &x) != DDI_ERROR) m = {x.eM11, x.eM12, x.eM21, x.eM22};
  return m;
}

std::string FaceNameBytes(const WCHAR* face) {
  const int length = static_cast<int>(std::char_traits<char16_t>::length(face));
  char bytes[kXlFaceNameBytes + 1] = {};
  // The length leaves out the terminator; the zeroed buffer supplies it. A name too long for the
  // buffer makes the conversion answer 0, which gives an empty name.
  const int n = WideCharToMultiByte(CP_ACP, 0, face, length, bytes, kXlFaceNameBytes, nullptr, nullptr);
  return std::string(bytes, static_cast<size_t>(std::max(n, 0)));
}

const WCHAR* FaceName(const IFIMETRICS* ifi) {
  if (ifi == nullptr || ifi->dpwszFaceName == 0) return u"";
  // dpwszFaceName is an offset in bytes from the start of the metrics. A missing name yields an
  // empty string instead of null, so callers can read the first character without a check.
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFaceName);
}

// `pen`: where a resident font standing in for the face left the run
// before (unset when the engine's places hold).
BOOL DrawGlyphRun(XlDevData* dev, ULONG colour, std::span<GLYPHPOS> glyphs, FONTOBJ* font, STROBJ* string,
                  const WCHAR* chars, MIX mix, int pass, XlResidentPen* pen) {
  // The old pen is taken and the caller's cleared at once, so every way out except a successful
  // placement by resident widths leaves it unset, and the next batch starts at the engine's own
  // places.
  const XlResidentPen from = *pen;
  *pen = XlResidentPen{};
  if (glyphs.empty()) return TRUE;
  if (chars == nullptr || font == nullptr) return FALSE;
  if (!SetTextPaint(dev, colour, mix, pass)) return FALSE;
  // The codes start out as the string's characters, which is what a resident font needs.
  // Downloaded fonts overwrite them further down.
  std::vector<uint16_t> codes(chars, chars + glyphs.size());
  int mode = kXlFontBitmap;
  int deviceFont = -1;
  if (ChooseFontMode(dev, font, string, &mode, &deviceFont) != 0) return FALSE;
  const bool trueType = (font->flFontType & FO_TYPE_TRUETYPE) != 0;
  const auto otherwise = trueType && ReadSettingNumber(dev, SettingId::kTrueTypeAsBitmap) == 0 ? kXlFontTrueType : kXlFontBitmap;
  if (mode == kXlFontDevice) {
    AdjustDeviceFontCodes(dev->deviceFonts->entries[static_cast<size_t>(deviceFont)].charSet, codes);
    // Only a font standing in for another is tested. A device font that the engine chose itself is
    // used as it is.
    if (!(font->flFontType & FO_TYPE_DEVICE) && !DeviceFontHasCodes(dev, deviceFont, codes)) mode = otherwise;
  }
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  TextRunState state;
  // The transform scales the font's design units, so the em must be in the same units: 1000 for a
  // device font the engine selected, the face's own for all others, even when a printer font
  // stands in.
  const float em = mode == kXlFontDevice && (font->flFontType & FO_TYPE_DEVICE) ? kDeviceFontEm
                   : ifi != nullptr && ifi->fwdUnitsPerEm != 0 ? static_cast<float>(ifi->fwdUnitsPerEm)
                                                                : kDeviceFontEm;
  DeriveCharGeometry(FontMatrix(font), em, &state);
  const WCHAR* face = FaceName(ifi);
  // A leading '@' marks the vertical variant of a face in Windows.
  const bool vertical = face[0] == u'@';
  // Vertical TrueType faces go out as bitmaps.
  if (trueType && vertical && mode == kXlFontTrueType) mode = kXlFontBitmap;
  const bool simBold = (font->flFontType & FO_SIM_BOLD) != 0, simItalic = (font->flFontType & FO_SIM_ITALIC) != 0;
  if (mode == kXlFontDevice) {
    const DeviceFontEntry& entry = dev->deviceFonts->entries[static_cast<size_t>(deviceFont)];
    const std::string_view name(reinterpret_cast<const char*>(entry.pclName.data()), kXlPclFontNameBytes);
    if (font->flFontType & FO_TYPE_DEVICE) {
      NameDeviceFont(name, entry.symbolSet, simBold, simItalic, vertical, &state);
      return SendTextRun(dev, glyphs, string->ulCharInc, string->flAccel, codes, state) == 0 ? TRUE : FALSE;
    }
    // A printer font standing in for a TrueType face: it has the weight
    // and slant asked for, so nothing is simulated, and where the engine
    // placed the glyphs by the face's own widths they step by the printer
    // font's.
    NameDeviceFont(name, entry.symbolSet, false, false, vertical, &state);
    // Placement works on a copy. It may give up after moving some glyphs, and a second stamp pass
    // needs the engine's positions unchanged.
    std::vector<GLYPHPOS> placed(glyphs.begin(), glyphs.end());
    XlResidentPen at = from;
    if ((string->flAccel & SO_FLAG_DEFAULT_PLACEMENT) && !vertical && ifi != nullptr &&
        PlaceByResidentWidths(dev->deviceFonts->records[static_cast<size_t>(deviceFont)], FontMatrix(font),
                              ifi->fwdUnitsPerEm, codes, placed, &at)) {
      *pen = at;
      // An increment of 0 makes the spacing follow the new places instead of the engine's fixed
      // step.
      return SendTextRun(dev, placed, 0, string->flAccel, codes, state) == 0 ? TRUE : FALSE;
    }
    return SendTextRun(dev, glyphs, string->ulCharInc, string->flAccel, codes, state) == 0 ? TRUE : FALSE;
  }
  // A TrueType run goes out as bitmaps when its font file, or a glyph of
  // the run, cannot be sent as outlines.
  for (size_t i = 0; i < glyphs.size(); ++i) codes[i] = static_cast<uint16_t>(glyphs[i].hg);
  // `codes` now holds glyph handles instead of characters; both the download calls and the Text
  // operator use them, so the two agree on what a code stands for.
  TrueTypeTableList tables;
  if (mode == kXlFontTrueType &&
      (ReadTrueTypeTables(dev, font, face, &tables) != 0 ||
       CanDownloadTrueTypeRun(dev, &tables, static_cast<ULONG>(codes.size()), codes.data()) != 1))
    mode = kXlFontBitmap;
  // The naming has to wait until the mode is final, because the font's name depends on it.
  XlFaceNaming naming;
  naming.faceName = FaceNameBytes(face);
  naming.selvorEudc = IsSelvorPlatform() && naming.faceName == "EUDC";
  naming.uniqueness = static_cast<uint32_t>(font->iTTUniq);
  naming.faceBold = ifi != nullptr && (ifi->fsSelection & FM_SEL_BOLD) != 0;
  naming.faceItalic = ifi != nullptr && (ifi->fsSelection & FM_SEL_ITALIC) != 0;
  naming.simBold = simBold;
  naming.simItalic = simItalic;
  NameDownloadedFont(mode, naming, vertical, &state);
  const BYTE kind = mode == kXlFontTrueType ? kDownloadTrueType : kDownloadBitmap;
  const TrueTypeTableList* list = mode == kXlFontTrueType ? &tables : nullptr;
  const auto count = static_cast<ULONG>(glyphs.size());
  // The header comes first, then the glyphs, and the text only after both: the printer must know a
  // font and its characters before a run refers to them.
  if (EnsureFontHeader(dev, font, string, count, kind, state.fontName.c_str(), state.symbolSet, list) != 0 ||
      DownloadGlyphs(dev, font, string, count, glyphs.data(), kind, codes.data(), state.fontName.c_str(), list) != 0)
    return FALSE;
  return SendTextRun(dev, glyphs, string->ulCharInc, string->flAccel, codes, state) == 0 ? TRUE : FALSE;
}

}  // namespace

// Foreground mixes run from 1 to 16, so the mask sends R2_WHITE (16) to entry 0, which is 0xFF,
// while R2_COPYPEN (13) reads 0xF0. It also drops the background mix in the higher bits.
uint8_t TextMixRop(MIX mix) { return kMixRop[mix & 15]; }

void AdjustDeviceFontCodes(uint8_t charSet, std::span<uint16_t> codes) {
  for (uint16_t& c : codes) {
    if (charSet == 128) {
      // The no-break space becomes a plain space.
      if (c == 0x00A0) c = 0x0020;
      if (c == 0x00A5) c = 0x005C;  // the yen sign sits where ASCII has the backslash
    } else if ((charSet == 2 || charSet == 255) && c >= 0xF000 && c <= 0xF0FF) {
      // The sum wraps in 16 bits and so takes the private range down to single bytes: 0xF041 +
      // 0x1000 = 0x10041, cut to 0x0041.
      c = static_cast<uint16_t>(c + 0x1000);
    }
  }
}

bool DeviceFontHasCodes(XlDevData* dev, int deviceFont, std::span<const uint16_t> codes) {
  if (dev == nullptr || dev->deviceFonts == nullptr || deviceFont < 0 ||
      static_cast<size_t>(deviceFont) >= dev->deviceFonts->records.size())
    return false;
  const XlDeviceFontRecord& record = dev->deviceFonts->records[static_cast<size_t>(deviceFont)];
  const UINT codePage = GetACP();
  for (uint16_t c : codes) {
    uint16_t code = 0;
    // One missing character rejects the font for the whole run; a run is not split between two
    // fonts.
    if (!DeviceFontCode(record, codePage, c, &code) || !HasGlyph(record, code)) return false;
  }
  return true;
}

bool PlaceByResidentWidths(const XlDeviceFontRecord& record, const XlFontMatrix& m, uint16_t unitsPerEm,
                           std::span<const uint16_t> codes, std::span<GLYPHPOS> glyphs, XlResidentPen* pen) {
  // Nothing has been changed when the call is refused here.
  if (glyphs.empty() || codes.size() != glyphs.size() || unitsPerEm == 0 || pen == nullptr) return false;
  std::array<uint16_t, 256> widths{};
  FillDeviceFontWidths(record, &widths);
  const UINT codePage = GetACP();
  // The baseline's device vector of one unit of the printer font's
  // 1,000-unit em: the face's em (its units through the transform).
  const double unit = double(unitsPerEm) / 1000.0;
  // With 2048 units per em and m11 = 0.05 the em is 102.4 pixels and ux is 0.1024, so a width of
  // 600 steps 61.44 pixels. m12 carries the slope of a turned baseline.
  const double ux = m.m11 * unit, uy = m.m12 * unit;
  // A set pen continues behind the batch before; otherwise the first glyph's place is the start.
  double x = pen->set ? pen->x : glyphs[0].ptl.x, y = pen->set ? pen->y : glyphs[0].ptl.y;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    uint16_t code = 0;
    // Failing here leaves `pen` as it was, but the glyphs before this one have already moved, so a
    // caller must not go on using the span.
    if (!DeviceFontCode(record, codePage, codes[i], &code)) return false;
    // Rounding a value beyond LONG would give a meaningless place. The negated form also catches a
    // NaN, for which each comparison is false.
    if (!(std::fabs(x) < 0x7FFFFFFF && std::fabs(y) < 0x7FFFFFFF)) return false;
    glyphs[i].ptl = POINTL{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    // A two-byte character is a full em-box of its font.
    const double width = code > 0xFF ? std::max<int>(record.maximumWidth, 0) : widths[code];
    // The sum keeps its fractions, so each glyph is off by at most half a pixel however long the
    // run is.
    x += width * ux;
    y += width * uy;
  }
  *pen = XlResidentPen{true, x, y};
  return true;
}

int ChooseFontMode(XlDevData* dev, FONTOBJ* font, STROBJ* string, int* mode, int* deviceFont) {
  if (dev == nullptr || font == nullptr || mode == nullptr || deviceFont == nullptr) return -1;
  *deviceFont = -1;
  XlDeviceFonts* fonts = dev->deviceFonts.get();
  // Such a string holds glyph indices of the face instead of characters, and they mean nothing to
  // a resident font.
  const bool glyphIndices = string != nullptr && (string->flAccel & SO_GLYPHINDEX_TEXTOUT) != 0;
  if (!glyphIndices && (font->flFontType & FO_TYPE_DEVICE)) {
    // iFace counts from 1: face 1 is reported[0]. A face outside the reported list fails the run.
    if (fonts == nullptr || font->iFace < 1 || font->iFace > fonts->reported.size()) return -1;
    const DeviceFontEntry& named = fonts->entries[fonts->reported[font->iFace - 1]];
    *deviceFont = FindDeviceFontById(*fonts, named.fontId);
    if (*deviceFont < 0) return -1;
    *mode = kXlFontDevice;
    return 0;
  }
  // With no resident fonts there is nothing to substitute: the text goes
  // out as downloaded fonts.
  if (!glyphIndices && fonts != nullptr && ReadSettingNumber(dev, SettingId::kTrueTypeOption) == kSubstituteDeviceFonts) {
    // The loader is installed at the first run that needs it. It holds the printer handle by
    // value, not the device data.
    if (!fonts->substitution.load) {
      HANDLE printer = dev->printer;
      fonts->substitution.load = [printer] { return GetFontSubstitutionTable(printer); };
    }
    const IFIMETRICS* ifi = FONTOBJ_pifi(font);
    const XlTrueTypeFace face{FaceName(ifi), ifi, font->flFontType};
    // 2 looks the face up in the substitution table, 0 scores all fonts, and any other value fails
    // the run.
    const int how = ReadSettingNumber(dev, SettingId::kFontSubstitution);
    int index = -1;
    int found = kXlMatchNone;
    if (how == 2) {
      // A face the table lacks, or a table that cannot be read, is no failure here: the run goes
      // on to a downloaded font.
      found = MatchFontBySubstitution(&fonts->substitution, face, fonts->entries, &index);
    } else if (how == 0) {
      found = MatchFontByScore(&fonts->substitution, face, fonts->entries, &index);
      // The scoring, in contrast, must find a font; without one the run fails.
      if (found != kXlMatchFound) return -1;
    } else {
      return -1;
    }
    // The printer's font must have the run's weight and slant (the match
    // prefers the family's face that has them); a family without such a
    // face leaves the run to a downloaded font.
    if (found == kXlMatchFound && DeviceFontHasStyle(fonts->entries[static_cast<size_t>(index)], face)) {
      *deviceFont = index;
      *mode = kXlFontDevice;
      return 0;
    }
  }
  *mode = (font->flFontType & FO_TYPE_TRUETYPE) && ReadSettingNumber(dev, SettingId::kTrueTypeAsBitmap) == 0 ? kXlFontTrueType
                                                                                                    : kXlFontBitmap;
  return 0;
}

// The entry for the engine's text call. Everything that may refuse or delay drawing is settled
// here, before TextOutPrepared writes anything.
BOOL TextOutPclXl(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaqueRect,
                  BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix) {
  XlDevData* dev = GuardXlSurface(surface);
  if (dev == nullptr) return FALSE;
  if (dev->flags & kDevDataDocumentFailed) return FALSE;
  // Answers success without output, so the engine takes the text as drawn.
  if (dev->flags & kDevDataSkipDrawing) return TRUE;
  if (string == nullptr || font == nullptr || foreground == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Queued images go out before the text; the page is painted in stream order, and they would
  // otherwise land on top of it.
  if (XlPrepareDrawing(dev) != 0 || FlushImageQueue(dev, true) != 0) return FALSE;
  return TextOutPrepared(dev, string, font, clip, extra, opaqueRect, foreground, opaque, brushOrigin, mix);
}

BOOL TextOutPrepared(XlDevData* dev, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaqueRect,
                     BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix) {
  // Checked again, as this function can also be called without passing through TextOutPclXl.
  if (dev == nullptr || string == nullptr || font == nullptr || foreground == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ClipExemptForStampOrHeader(dev) && ApplyClip(dev, clip, &string->rclBkGround, nullptr) != 1) return FALSE;
  const uint16_t rop = static_cast<uint16_t>(MixToRop4(mix));
  // Has to come before the glyphs, which it would otherwise cover.
  if (opaqueRect != nullptr && opaque != nullptr) {
    if (!RealizeBrush(dev, kXlTargetBrush, brushOrigin, opaque, &rop) || XlSetPenNull(dev) < 0 ||
        XlSetFillMode(dev, kFillEvenOdd) < 0 || !FillRectangle(dev, *opaqueRect))
      return FALSE;
  }
  ULONG colour = foreground->iSolidColor;
  // pwszOrg has no promised terminator, so the length comes from cGlyphs.
  const std::u16string_view text = string->pwszOrg != nullptr ? std::u16string_view(string->pwszOrg, string->cGlyphs)
                                                              : std::u16string_view();
  const std::span<const GLYPHPOS> known =
      string->pgp != nullptr ? std::span<const GLYPHPOS>(string->pgp, string->cGlyphs) : std::span<const GLYPHPOS>();
  // Asks for a solid colour and the job's emphasis setting before the text itself is examined.
  const bool emphasis = colour != 0xFFFFFFFFu && dev->jobSettings.emphasis != 0 &&
                        IsRedText(colour, std::span<const char16_t>(text.data(), text.size()), string->flAccel, known);
  uint8_t textBgr[3];
  // Kept before the colour may turn black below, since the emphasis at the end still needs the
  // original.
  ToBgr(colour, textBgr);
  if (emphasis && ReadSettingNumber(dev, SettingId::kOutputColor) == 1) colour = 0;

  const int passes = WantsSecondStampPass(dev) ? 2 : 1;
  const WCHAR* chars = string->pwszOrg;
  bool ok = true;
  // Resident text goes on from where the run before it ended; each pass of
  // a run starts from the same place.
  XlResidentPen pen;
  const auto drawRun = [&](std::span<GLYPHPOS> run) {
    // Without this, the second stamp pass would start where the first one ended and print the text
    // beside itself.
    const XlResidentPen start = pen;
    for (int pass = 0; ok && pass < passes; ++pass) {
      pen = start;
      ok = DrawGlyphRun(dev, colour, run, font, string, chars, mix, pass, &pen) != FALSE;
    }
  };
  // A pgp that is set holds all glyphs at once; when it is null they have to be fetched in
  // batches.
  if (string->pgp != nullptr) {
    drawRun(std::span<GLYPHPOS>(string->pgp, string->cGlyphs));
  } else {
    STROBJ_vEnumStart(string);
    BOOL more = TRUE;
    while (ok && more) {
      ULONG count = 0;
      GLYPHPOS* glyphs = nullptr;
      more = STROBJ_bEnum(string, &count, &glyphs);
      // `continue` still tests `more`, so an empty last batch ends the loop.
      if (count == 0 || glyphs == nullptr) continue;
      drawRun(std::span<GLYPHPOS>(glyphs, count));
      // The characters move along with the batches, so each run pairs its glyphs with its own part
      // of the text.
      if (chars != nullptr) chars += count;
    }
  }
  if (!ok) return FALSE;

  if (extra != nullptr) {
    // The two differ only when emphasis replaced the colour with black; the underline or strikeout
    // bars then follow the text.
    if (colour != foreground->iSolidColor) {
      uint8_t black[3] = {0, 0, 0};
      if (SetSolidColorPenBrush(dev, black, kXlTargetBrush, true) != 1) return FALSE;
    } else if (!RealizeBrush(dev, kXlTargetBrush, brushOrigin, foreground, &rop)) {
      return FALSE;
    }
    if (XlSetPenNull(dev) < 0 || XlSetFillMode(dev, kFillEvenOdd) < 0) return FALSE;
    // The list has no count; a rectangle of four zeros ends it.
    for (const RECTL* r = extra; r->left != 0 || r->top != 0 || r->right != 0 || r->bottom != 0; ++r)
      if (!FillRectangle(dev, *r)) return FALSE;
  }
  // Comes last, when the text and its bars are already on the page.
  if (emphasis) return EmphasizeRedText(dev, textBgr, string->rclBkGround, font);
  return TRUE;
}
