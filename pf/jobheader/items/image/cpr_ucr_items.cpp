/*
 * Chooses the colour-conversion codes of a print job and writes them as job attributes, along with
 * the gamma, brightness and colour profile switches. The main item turns the options into a key of
 * one bit per setting, picks a table by imager, or the red title table, and writes the codes of
 * the row that matches. A key field left at 0 matches no row, so one unrecognised setting is
 * enough to suppress the codes. A job in barcode mode skips key and tables and gets fixed codes.
 * The switches at the end each read a single option and do not touch the tables.
 */
#include "cpr_ucr_items.h"

#include <array>

#include "image_option_lists.h"
#include "screen_tone_item.h"
#include "jobheader/items/word_table.h"

namespace Qvpf {
namespace {

// The colour-conversion tables: key fields, masks, codes and rows.
namespace cpr_ucr {

// These are positions in both the key and the row masks. The order must agree with the brace lists
// in the row builders below, since nothing else ties a mask to its setting.
enum Field { kAdjust, kColour, kQuality, kImageType, kGuarantee, kIntent, kProfile, kCorrection };
// Accepts any of the low eight bits but still needs one of them: a key field of 0 fails here too.
// Bits from 256 up, as used by the red title types, lie outside it.
constexpr WORD kAny = 0xFF;

// The six values follow the order TCPR, GCPR, ICPR, TUCR, GUCR, IUCR. Both(24, 25) gives 24, 24,
// 25 and the same again for the last three.
constexpr std::array<DWORD, 6> Both(DWORD t, DWORD i) { return {t, t, i, t, t, i}; }
// The zeros in the last three places are skipped on writing, so such a row gives three lines
// instead of six.
constexpr std::array<DWORD, 6> CprOnly(DWORD t, DWORD i) { return {t, t, i, 0, 0, 0}; }

// The colour imagers: adjustment, colour, quality, image type, guarantee.
constexpr CprUcrRow Row(WORD adjust, WORD colour, WORD quality, WORD type, WORD guarantee,
                        std::array<DWORD, 6> codes) {
  // These imagers ignore intent, profile and correction, but the three key fields must still be
  // non-zero.
  return {{adjust, colour, quality, type, guarantee, kAny, kAny, kAny}, codes};
}

// Quality masks join several bits: 11 is 1, 2 or 8, and 3 is 1 or 2. Quality 1 appears in two
// groups, kept apart by the guarantee bit. With adjustment, colour, quality and type all 1,
// guarantee 2 gives Both(24, 25) and guarantee 1 gives CprOnly(3, 4). No row has colour bit 2, so
// gray output matches nothing here. A new row must not overlap an existing one, because the first
// match wins.
constexpr CprUcrRow kPyrel[] = {
    Row(1, 1, 11, 1, 2, Both(24, 25)),   Row(1, 1, 11, 4, 2, Both(26, 27)),   Row(1, 1, 11, 2, 2, Both(22, 22)),
    Row(1, 1, 11, 8, 2, Both(23, 23)),   Row(1, 1, 11, 32, 2, Both(32, 32)),  Row(1, 1, 11, 16, 2, Both(36, 36)),
    Row(1, 1, 1, 1, 1, CprOnly(3, 4)),   Row(1, 1, 1, 4, 1, CprOnly(5, 6)),   Row(1, 1, 1, 2, 1, CprOnly(1, 1)),
    Row(1, 1, 1, 8, 1, CprOnly(2, 2)),   Row(1, 1, 1, 32, 1, CprOnly(11, 11)), Row(1, 1, 1, 16, 1, CprOnly(13, 13)),
    Row(1, 1, 4, 1, kAny, CprOnly(3, 4)), Row(1, 1, 4, 4, kAny, CprOnly(5, 6)), Row(1, 1, 4, 2, kAny, CprOnly(1, 1)),
    Row(1, 1, 4, 8, kAny, CprOnly(2, 2)), Row(1, 1, 4, 32, kAny, CprOnly(11, 11)),
    Row(1, 1, 4, 16, kAny, CprOnly(13, 13)),
    Row(2, 1, 3, kAny, 2, Both(29, 22)), Row(2, 1, 1, kAny, 1, CprOnly(8, 1)), Row(2, 1, 4, kAny, kAny, CprOnly(8, 1)),
    Row(4, 1, 3, kAny, 2, Both(29, 22)), Row(4, 1, 1, kAny, 1, CprOnly(8, 1)), Row(4, 1, 4, kAny, kAny, CprOnly(8, 1)),
    Row(8, 1, 3, kAny, 2, Both(28, 28)), Row(8, 1, 1, kAny, 1, CprOnly(7, 7)), Row(8, 1, 4, kAny, kAny, CprOnly(7, 7)),
    Row(kAny, 4, 3, kAny, 2, Both(28, 28)), Row(kAny, 4, 1, kAny, 1, CprOnly(7, 7)),
    Row(kAny, 4, 4, kAny, kAny, CprOnly(7, 7)),
};

// The masks are those of the table above, row for row. Here the rows with all six values use the
// same numbers as the CprOnly rows, so guarantee 2 mainly adds the last three lines.
constexpr CprUcrRow kZero[] = {
    Row(1, 1, 11, 1, 2, Both(3, 4)),     Row(1, 1, 11, 4, 2, Both(5, 6)),     Row(1, 1, 11, 2, 2, Both(1, 1)),
    Row(1, 1, 11, 8, 2, Both(2, 2)),     Row(1, 1, 11, 32, 2, Both(11, 11)),  Row(1, 1, 11, 16, 2, Both(13, 13)),
    Row(1, 1, 1, 1, 1, CprOnly(3, 4)),   Row(1, 1, 1, 4, 1, CprOnly(5, 6)),   Row(1, 1, 1, 2, 1, CprOnly(1, 1)),
    Row(1, 1, 1, 8, 1, CprOnly(2, 2)),   Row(1, 1, 1, 32, 1, CprOnly(11, 11)), Row(1, 1, 1, 16, 1, CprOnly(13, 13)),
    Row(1, 1, 4, 1, kAny, CprOnly(3, 4)), Row(1, 1, 4, 4, kAny, CprOnly(5, 6)), Row(1, 1, 4, 2, kAny, CprOnly(1, 1)),
    Row(1, 1, 4, 8, kAny, CprOnly(2, 2)), Row(1, 1, 4, 32, kAny, CprOnly(11, 11)),
    Row(1, 1, 4, 16, kAny, CprOnly(13, 13)),
    Row(2, 1, 3, kAny, 2, Both(8, 1)),   Row(2, 1, 1, kAny, 1, CprOnly(8, 1)), Row(2, 1, 4, kAny, kAny, CprOnly(8, 1)),
    Row(4, 1, 3, kAny, 2, Both(8, 1)),   Row(4, 1, 1, kAny, 1, CprOnly(8, 1)), Row(4, 1, 4, kAny, kAny, CprOnly(8, 1)),
    Row(8, 1, 3, kAny, 2, Both(7, 7)),   Row(8, 1, 1, kAny, 1, CprOnly(7, 7)), Row(8, 1, 4, kAny, kAny, CprOnly(7, 7)),
    Row(kAny, 4, 3, kAny, 2, Both(7, 7)), Row(kAny, 4, 1, kAny, 1, CprOnly(7, 7)),
    Row(kAny, 4, 4, kAny, kAny, CprOnly(7, 7)),
};

// The Selvor imagers: adjustment, colour, image type, ICM intent, profile,
// correction.
constexpr CprUcrRow Selvor(WORD adjust, WORD colour, WORD type, WORD intent, WORD profile, WORD correction,
                           std::array<DWORD, 6> codes) {
  // Quality and guarantee do not choose between rows, yet an unrecognised image quality leaves its
  // key field at 0 and still prevents a match.
  return {{adjust, colour, kAny, type, kAny, intent, profile, correction}, codes};
}
// A row with these values matches but writes no line, which records the combination as known and
// without codes.
constexpr std::array<DWORD, 6> kNone = {0, 0, 0, 0, 0, 0};

// Only the rows of adjustment 2 look at the intent. Colour bit 4, the dual colours, is in no row,
// so those modes write nothing on this imager.
constexpr CprUcrRow kSelvorPMR[] = {
    Selvor(1, 1, 1, kAny, kAny, kAny, Both(11, 12)),  Selvor(1, 1, 4, kAny, kAny, kAny, Both(15, 16)),
    Selvor(1, 1, 2, kAny, kAny, kAny, Both(13, 14)),  Selvor(1, 1, 8, kAny, kAny, kAny, Both(17, 18)),
    Selvor(1, 1, 32, kAny, kAny, kAny, Both(19, 20)), Selvor(1, 1, 16, kAny, kAny, kAny, kNone),
    Selvor(2, 1, kAny, 1, kAny, kAny, Both(29, 30)),  Selvor(2, 1, kAny, 2, kAny, kAny, Both(25, 26)),
    Selvor(2, 1, kAny, 4, kAny, kAny, Both(27, 28)),  Selvor(2, 1, kAny, 8, kAny, kAny, kNone),
    Selvor(4, 1, kAny, kAny, kAny, kAny, Both(23, 24)), Selvor(8, 1, kAny, kAny, kAny, kAny, Both(31, 31)),
    Selvor(kAny, 2, kAny, kAny, kAny, kAny, Both(33, 34)),
};

// Correction 1 leads to the ordinary rows, whatever the profile. Corrections 2 to 16 need profile
// 2 or 4 and ignore adjustment and image type. The gray row, colour 2, accepts any profile and
// correction. Profile 2 with correction 2 gives CprOnly(41, 42).
constexpr CprUcrRow kColorSelvorLM1[] = {
    Selvor(1, 1, 1, kAny, kAny, 1, Both(11, 12)),  Selvor(1, 1, 4, kAny, kAny, 1, Both(15, 16)),
    Selvor(1, 1, 2, kAny, kAny, 1, Both(13, 14)),  Selvor(1, 1, 8, kAny, kAny, 1, Both(17, 18)),
    Selvor(1, 1, 32, kAny, kAny, 1, Both(19, 20)), Selvor(1, 1, 16, kAny, kAny, 1, kNone),
    Selvor(1, 1, 64, kAny, kAny, 1, Both(31, 31)), Selvor(2, 1, kAny, 1, kAny, 1, Both(29, 30)),
    Selvor(2, 1, kAny, 2, kAny, 1, Both(25, 26)),  Selvor(2, 1, kAny, 4, kAny, 1, Both(27, 28)),
    Selvor(2, 1, kAny, 8, kAny, 1, kNone),         Selvor(4, 1, kAny, kAny, kAny, 1, Both(23, 24)),
    Selvor(8, 1, kAny, kAny, kAny, 1, Both(31, 31)), Selvor(kAny, 2, kAny, kAny, kAny, kAny, Both(33, 34)),
    Selvor(kAny, 1, kAny, kAny, 2, 2, CprOnly(41, 42)),  Selvor(kAny, 1, kAny, kAny, 2, 4, CprOnly(43, 44)),
    Selvor(kAny, 1, kAny, kAny, 2, 8, CprOnly(45, 46)),  Selvor(kAny, 1, kAny, kAny, 2, 16, CprOnly(47, 48)),
    Selvor(kAny, 1, kAny, kAny, 4, 2, CprOnly(49, 50)),  Selvor(kAny, 1, kAny, kAny, 4, 4, CprOnly(51, 52)),
    Selvor(kAny, 1, kAny, kAny, 4, 8, CprOnly(53, 54)),  Selvor(kAny, 1, kAny, kAny, 4, 16, CprOnly(55, 56)),
};

constexpr CprUcrRow RedTitle(WORD type, DWORD code) {
  // Only the image type chooses the row, and its one code goes to all six attributes: type 4 gives
  // 72 six times.
  return {{kAny, kAny, kAny, type, kAny, kAny, kAny, kAny}, Both(code, code)};
}
constexpr CprUcrRow kRedTitle[] = {RedTitle(1, 70),  RedTitle(2, 71),  RedTitle(4, 72),   RedTitle(8, 73),
                                   RedTitle(16, 74), RedTitle(32, 75), RedTitle(64, 76),  RedTitle(128, 77),
                                   RedTitle(256, 78), RedTitle(512, 79)};

}  // namespace cpr_ucr
}  // namespace

std::span<const CprUcrRow> GetCprUcrTable(CprUcrTable table) {
  switch (table) {
    case CprUcrTable::kPyrel: return cpr_ucr::kPyrel;
    case CprUcrTable::kZero: return cpr_ucr::kZero;
    case CprUcrTable::kSelvorPMR: return cpr_ucr::kSelvorPMR;
    case CprUcrTable::kColorSelvorLM1: return cpr_ucr::kColorSelvorLM1;
    case CprUcrTable::kRedTitle: return cpr_ucr::kRedTitle;
  }
  // Reached only for a value outside the enumeration. The empty table matches no key, so nothing
  // is written.
  return {};
}

void CPjlItem_CprAndUcr::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  static constexpr const char* kCodes[] = {"TCPR", "GCPR", "ICPR", "TUCR", "GUCR", "IUCR"};
  if (OptionEquals("BarcodeMode", "On")) {
    const auto imager = ReadOption("pfsst_ImagerType");
    const auto colour = imager ? ReadOption("OutputColor") : std::nullopt;
    // Both the imager and the output colour must be readable, otherwise a barcode job gets no
    // codes.
    if (!colour) return;
    if (*imager == "SelvorPMR") {
      // SelvorPMR gets all six codes: gray output gives 37, 37, 38 twice, other output 35, 35, 36
      // twice.
      const auto codes = *colour == "Gray" ? cpr_ucr::Both(37, 38) : cpr_ucr::Both(35, 36);
      for (size_t i = 0; i < 6; ++i) WriteJobAttrNumber(out, kCodes[i], codes[i]);
    } else if (*colour != "Gray") {
      // Other imagers get 14 for the first three codes only, and nothing at all for gray output.
      for (size_t i = 0; i < 3; ++i) WriteJobAttrNumber(out, kCodes[i], 14);
    }
    return;
  }

  // All fields start at 0, the value that matches no mask, so each setting has to be recognised
  // before a row can be found.
  CprUcrKey key{};
  std::string value, adjustment;
  std::string platform;
  const bool platformRead = GetOptionOrDefault("pfsst_DevicePF", &platform);
  const bool selvor = platformRead && platform == "Selvor";
  // DQZ takes the adjustment from the graphics mode: General stands for bit 1, and Expert uses the
  // adjustment option unless it is Recommended, which leaves the field at 0. The other languages
  // read the option directly, except PostScript on a platform known not to be Selvor.
  if (pdl_ == kPdlDqz) {
    if (GetOptionOrDefault("GraphicsMode", &value) && value == "General") {
      key[cpr_ucr::kAdjust] = 1;
    } else if (value == "Expert" && GetOptionOrDefault("ImageAdjustmentMode", &adjustment) &&
               adjustment != "Recommended") {
      key[cpr_ucr::kAdjust] = OptionListBit(adjustment, kImageAdjustmentOptions);
    }
  } else if (!(pdl_ == kPdlPostScript && platformRead && !selvor) &&
             GetOptionOrDefault("ImageAdjustmentMode", &adjustment)) {
    key[cpr_ucr::kAdjust] = OptionListBit(adjustment, kImageAdjustmentOptions);
  }
  // Bit 64 lies within kAny but in none of the intent masks 1 to 8. Rows that ignore the intent
  // therefore still match, while rows that ask for one do not, until a listed intent replaces it.
  key[cpr_ucr::kIntent] = 64;
  if (adjustment == "ICMAdjustment" && GetOptionOrDefault("ICMIntent", &value)) {
    if (const WORD bit = OptionListBit(value, kIcmIntentOptions)) key[cpr_ucr::kIntent] = bit;
  }
  if (GetOptionOrDefault("OutputColor", &value)) {
    if (value == "Auto") key[cpr_ucr::kColour] = 1;
    if (value == "Gray") key[cpr_ucr::kColour] = 2;
    // The prefix is nine characters long, so DualColorRed leaves Red to look up. An unlisted
    // ending, or another value such as Color, keeps the field at 0.
    if (value.starts_with("DualColor") &&
        OptionListBit(value.substr(9), std::array{"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"}))
      key[cpr_ucr::kColour] = 4;
  }
  key[cpr_ucr::kQuality] = GetOptionOrDefault("ImageQuality", &value) ? OptionListBit(value, kImageQualityOptions) : 0;
  key[cpr_ucr::kImageType] = GetOptionOrDefault("ImageType", &value) ? OptionListBit(value, kImageTypeOptions) : 0;
  // Unlike quality and image type, a guarantee setting that cannot be read falls back to bit 2 and
  // so can still match.
  key[cpr_ucr::kGuarantee] = GetOptionOrDefault("GuaranteePrint", &value) ? OptionListBit(value, kOnOffOptions) : 2;
  // Only the Selvor platform knows the source profile: elsewhere no row matches.
  if (selvor) {
    // Bit 1 is the starting value for both fields. It is replaced only for PostScript in Expert
    // mode, and only by a listed value.
    key[cpr_ucr::kProfile] = 1;
    key[cpr_ucr::kCorrection] = 1;
    if (pdl_ == kPdlPostScript && GetOptionOrDefault("GraphicsMode", &value) && value == "Expert") {
      if (GetOptionOrDefault("SourceRGBProfile", &value)) {
        // The bit follows the place in the list, so sRGB gives 2 and AdobeRGB 4, the profile masks
        // used in the ColorSelvorLM1 rows. The order must not change.
        if (const WORD bit = OptionListBit(value, std::array{"", "sRGB", "AdobeRGB"})) key[cpr_ucr::kProfile] = bit;
      }
      if (GetOptionOrDefault("RGBColorCorrection", &value)) {
        if (const WORD bit = OptionListBit(
                value, std::array{"", "Perceptual", "Saturation", "RelativeColorimetric", "AbsoluteColorimetric"}))
          key[cpr_ucr::kCorrection] = bit;
      }
    }
    // The red title table replaces the choice by imager: its own image type goes into the key and
    // the method returns before the imager is read.
    if (GetOptionOrDefault("pfsst_RedTitle", &value) && value == "On") {
      if (GetOptionOrDefault("ImageType_RedTitle", &value)) {
        if (const WORD bit = OptionListBit(value, kRedTitleOptions)) key[cpr_ucr::kImageType] = bit;
      }
      WriteCodes(out, GetCprUcrTable(CprUcrTable::kRedTitle), key);
      return;
    }
  }

  const auto imager = ReadOption("pfsst_ImagerType");
  if (!imager) return;
  if (*imager == "Pyrel" || *imager == "ZARLED" || *imager == "ZARLaser" || *imager == "PyrelV2") {
    WriteCodes(out, GetCprUcrTable(CprUcrTable::kPyrel), key);
  } else if (*imager == "ZERO") {
    WriteCodes(out, GetCprUcrTable(CprUcrTable::kZero), key);
  } else if (*imager == "SelvorPMR") {
    WriteCodes(out, GetCprUcrTable(CprUcrTable::kSelvorPMR), key);
  } else if (*imager == "ColorSelvorLM1") {
    WriteCodes(out, GetCprUcrTable(CprUcrTable::kColorSelvorLM1), key);
  }
}

void CPjlItem_CprAndUcr::WriteCodes(std::string& out, std::span<const CprUcrRow> table, const CprUcrKey& key) {
  const CprUcrRow* row = FindConditionRow(table, key);
  // No match is an ordinary outcome, for instance when a setting was not recognised, and leaves
  // the output unchanged.
  if (!row) return;
  static constexpr const char* kCodes[] = {"TCPR", "GCPR", "ICPR", "TUCR", "GUCR", "IUCR"};
  for (size_t i = 0; i < 6; ++i) {
    if (row->values[i] != 0) WriteJobAttrNumber(out, kCodes[i], row->values[i]);
  }
  // The test is on the row's mask, not on the key. A row that accepts any profile holds 0xFF and
  // writes no RGBP line, even when the job names sRGB.
  if (row->masks[cpr_ucr::kProfile] == 2) WriteJobAttr(out, "RGBP", "SRGB");
  if (row->masks[cpr_ucr::kProfile] == 4) WriteJobAttr(out, "RGBP", "ADOBERGB");
}

// The three switches below go to every language but PCL, to PostScript only
// when the device decomposes it itself.
void CPjlItem_RgbGamma::Make(std::string& out) {
  if (!PassesPostScriptGate() || pdl_ == kPdlPcl || !IsPrintJob()) return;
  static constexpr PjlWord kGammas[] = {
      {"Lightest", "10"}, {"Light", "14"}, {"Standard", "18"}, {"Dark", "22"}, {"Darkest", "26"}};
  // An unreadable option writes no line; the fallback below is for readable values only.
  const auto gamma = ReadOption("RGBGammaCorrection");
  // An unknown gamma is taken for the dark one.
  if (gamma) WriteJobAttr(out, "RGBG", FindPjlWord(kGammas, *gamma).value_or("22"));
}

void CPjlItem_Brightness::Make(std::string& out) {
  if (!PassesPostScriptGate() || pdl_ == kPdlPcl || !IsPrintJob()) return;
  static constexpr std::string_view kLevels[] = {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"};
  const auto brightness = ReadOption("Brightness");
  if (!brightness) return;
  for (size_t i = 0; i < std::size(kLevels); ++i) {
    // The place in the list gives the number: "-5" is at 0 and gives 0 - 5 = -5, "2" is at 7 and
    // gives 2. Text that is not in the list, such as "6", writes nothing.
    if (*brightness == kLevels[i]) WriteJobAttrNumber(out, "PSBR", static_cast<int>(i) - 5);
  }
}

void CPjlItem_InvalidateColorProfile::Make(std::string& out) {
  if (!PassesPostScriptGate() || pdl_ == kPdlPcl || !IsPrintJob()) return;
  const auto profile = ReadOption("InvalidateColorProfile");
  if (!profile) return;
  // On and Off are passed on as they stand, without inversion, and any other value writes no line.
  if (*profile == "Off") WriteJobAttr(out, "CPRO", "OFF");
  if (*profile == "On") WriteJobAttr(out, "CPRO", "ON");
}

}  // namespace Qvpf
