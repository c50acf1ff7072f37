/*
 * Chooses the screen and tone-curve numbers for a print job and writes them as job attributes.
 * Make turns the job's options into a key with one bit per field, picks a condition table by
 * imager type, and hands both to WriteCodes, which looks up the matching row and writes its
 * nonzero values. Barcode jobs with a readable imager skip the tables and get fixed codes, and
 * red-title jobs on the Selvor platform use a table of their own. The tables are plain positional
 * data, so the field order, the option-list order and the row masks have to change together.
 */
#include "screen_tone_item.h"

#include <vector>

#include "image_option_lists.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// The screen and tone-curve tables: key fields, masks, codes and rows.
namespace screen_tone {

// Indexes into the key that Make fills. The masks in Row, Full and Selvor are given by position in
// this same order, so moving an entry means reordering all of them.
enum Field { kAdjust, kColour, kQuality, kImageType, kScreen, kGuarantee, kHalftone, kIntent, kProfile, kCorrection };
// Has the low twelve bits set, so it accepts option bits 1 up to 2048; an option list longer than
// twelve entries would outgrow it.
constexpr WORD kAny = 0x0FFF;

// Leaves intent, profile and correction open and sets the three tone-curve values to 0, so rows
// made here yield screens but no curves, even on the Selvor platform.
ScreenToneRow Row(WORD adjust, WORD colour, WORD quality, WORD type, WORD screen, WORD guarantee, WORD halftone,
                  std::array<DWORD, 3> screens) {
  return {{adjust, colour, quality, type, screen, guarantee, halftone, kAny, kAny, kAny},
          {screens[0], screens[1], screens[2], 0, 0, 0}};
}

// The tables of the colour imagers share one layout: six cases of quality,
// screen and guarantee print in six blocks of adjustment, colour and image
// type. The imagers differ in a few codes.
enum class BaseVariant { kBase, kZarLaser, kZero, kPyrelV2 };

// Yields 68 rows: 7 for gray, 37 for colour by image type (6 * 6 plus one split row), 18 for the
// other adjustments and 6 for dual colour. The masks are kept disjoint so that a key fits one row
// at most.
std::vector<ScreenToneRow> MakeBaseTable(BaseVariant variant) {
  // Masks are sums of option bits: quality 11 is 1 + 2 + 8, which is all but high resolution (4).
  // The first three cases need the guarantee off (2) and differ by screen, the fourth needs it on
  // (1), and the last two split high resolution by screen.
  struct Case {
    WORD quality, screen, guarantee;
    DWORD code;
    bool halftoneOn;  // block 1 asks for halftone print on
  };
  // Only the first two cases depend on this: ZARLaser has code 4 in both, where the other variants
  // have 5 and 3.
  const bool zar = variant == BaseVariant::kZarLaser;
  // a to f.
  const Case cases[] = {{11, 1 | 4, 2, zar ? 4u : 5u, true}, {11, 2, 2, zar ? 4u : 3u, true}, {11, 8, 2, 6, true},
                        {1, kAny, 1, 1, false},           {4, 1 | 4 | 8, kAny, 2, false},  {4, 2, kAny, 11, false}};
  const auto same = [](DWORD code) { return std::array<DWORD, 3>{code, code, code}; };
  std::vector<ScreenToneRow> rows;
  // Block 1: gray.
  for (const Case& c : cases)
    rows.push_back(Row(1, 2, c.quality, kAny, c.screen, c.guarantee, c.halftoneOn ? 1 : kAny, same(c.code)));
  // Covers gray at quality 1 with halftone print off, which the first three cases exclude by
  // asking for it on. Outside ZERO the code is 0, so the row matches but nothing is written.
  rows.push_back(Row(1, 2, 1, kAny, kAny, 2, 2, same(variant == BaseVariant::kZero ? 1 : 0)));
  // Block 2: colour by image type; a CAD page takes the automatic screen as the fine one.
  for (const WORD type : {1, 2, 4, 8, 32, 16}) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      WORD screen = c.screen;
      // The automatic bit 1 moves from the first case to the second and from the fifth to the
      // sixth. Both sides of each pair change, otherwise the bit would be in two rows or in none.
      // On kBase an automatic CAD job at quality 1 without guarantee thus gets 3 instead of 5.
      if (type == 16) {
        if (i == 0) screen = 4;
        if (i == 1 || i == 5) screen = 1 | 2;
        if (i == 4) screen = 4 | 8;
      }
      if (type == 4 && i == 0) {
        // A presentation on the automatic screen: its own codes on some imagers.
        const bool own = variant == BaseVariant::kZero || variant == BaseVariant::kPyrelV2;
        rows.push_back(Row(1, 1, c.quality, type, 1, c.guarantee, kAny, own ? std::array<DWORD, 3>{3, 6, 5}
                                                                             : same(c.code)));
        // The standard screen (4) keeps the shared code. With the row above it replaces the
        // combined 1 | 4 row, which continue skips because it would overlap both.
        rows.push_back(Row(1, 1, c.quality, type, 4, c.guarantee, kAny, same(c.code)));
        continue;
      }
      rows.push_back(Row(1, 1, c.quality, type, screen, c.guarantee, kAny, same(c.code)));
    }
  }
  // Blocks 3 to 5: the other adjustments; block 6: dual colour.
  for (const WORD adjust : {2, 4, 8}) {
    for (const Case& c : cases) rows.push_back(Row(adjust, 1, c.quality, kAny, c.screen, c.guarantee, kAny, same(c.code)));
  }
  // Dual colour ignores the adjustment. It cannot collide with the blocks above, whose colour
  // masks are 1 or 2.
  for (const Case& c : cases) rows.push_back(Row(kAny, 4, c.quality, kAny, c.screen, c.guarantee, kAny, same(c.code)));
  return rows;
}

constexpr ScreenToneRow Full(std::array<WORD, 10> masks, std::array<DWORD, 6> codes) { return {masks, codes}; }
// Spreads two codes over the six values: i goes to the third and sixth, ISCR and ITRC, and t to
// the rest. Six(33, 34) is 33, 33, 34, 33, 33, 34.
constexpr std::array<DWORD, 6> Six(DWORD t, DWORD i) { return {t, t, i, t, t, i}; }

// Screen mask 13 is 1 + 4 + 8. At the qualities in mask 11 there are rows for the fine (2) and
// gradation (8) screens alone, so an automatic or standard screen there writes no codes.
constexpr ScreenToneRow kMonoRows[] = {
    Full({1, 2, 11, kAny, 2, kAny, kAny, kAny, kAny, kAny}, {2, 2, 2, 0, 0, 0}),
    Full({1, 2, 11, kAny, 8, kAny, kAny, kAny, kAny, kAny}, {1, 1, 1, 0, 0, 0}),
    Full({1, 2, 4, kAny, 13, kAny, kAny, kAny, kAny, kAny}, {2, 2, 2, 0, 0, 0}),
    Full({1, 2, 4, kAny, 2, kAny, kAny, kAny, kAny, kAny}, {11, 11, 11, 0, 0, 0}),
};

// Masks 13 and 2 together take in all four screens, so quality does not matter here and each
// listed screen has a code.
constexpr ScreenToneRow kSelvorMonoRows[] = {
    Full({1, 2, kAny, kAny, 13, kAny, kAny, kAny, kAny, kAny}, Six(66, 66)),
    Full({1, 2, kAny, kAny, 2, kAny, kAny, kAny, kAny, kAny}, Six(64, 64)),
};

// Profile and correction must both be 1, the value Make starts them with, and only the gradation
// and fine screens have a row.
constexpr ScreenToneRow kMonoSelvorLM1Rows[] = {
    Full({1, 2, kAny, kAny, 8, kAny, kAny, kAny, 1, 1}, Six(66, 66)),
    Full({1, 2, kAny, kAny, 2, kAny, kAny, kAny, 1, 1}, Six(64, 64)),
};

// One row open in every field: a red-title job gets 75 throughout, whatever its other options are.
constexpr ScreenToneRow kRedTitleRows[] = {
    Full({kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny}, Six(75, 75)),
};

// Adjustment, colour, image type, screen, ICM intent, profile, correction.
constexpr ScreenToneRow Selvor(WORD adjust, WORD colour, WORD type, WORD screen, WORD intent, WORD profile,
                               WORD correction, std::array<DWORD, 6> codes) {
  // Quality, guarantee and halftone stay open, so these tables do not depend on them.
  return {{adjust, colour, kAny, type, screen, kAny, kAny, intent, profile, correction}, codes};
}
// A row with these values is found like any other but writes nothing, which records that the
// combination is known and has no codes.
constexpr std::array<DWORD, 6> kNone = {0, 0, 0, 0, 0, 0};

// With colour output, the fixed screens 2, 4 and 8 lead to 61, 62 and 63 under every adjustment.
// Only the automatic screen (1) looks further: at the image type for adjustment 1 and at the ICM
// intent for adjustment 2. An automatic job of image type 4 gets 15 and 16.
constexpr ScreenToneRow kSelvorPMRRows[] = {
    Selvor(1, 2, kAny, 1, kAny, kAny, kAny, Six(33, 34)),
    Selvor(1, 2, kAny, 2, kAny, kAny, kAny, Six(64, 64)),
    Selvor(1, 2, kAny, 4, kAny, kAny, kAny, Six(65, 65)),
    Selvor(1, 2, kAny, 8, kAny, kAny, kAny, Six(66, 66)),
    Selvor(1, 1, 1, 1, kAny, kAny, kAny, Six(11, 12)),
    Selvor(1, 1, 4, 1, kAny, kAny, kAny, Six(15, 16)),
    Selvor(1, 1, 2, 1, kAny, kAny, kAny, Six(13, 14)),
    Selvor(1, 1, 8, 1, kAny, kAny, kAny, Six(17, 18)),
    Selvor(1, 1, 32, 1, kAny, kAny, kAny, Six(19, 20)),
    Selvor(1, 1, 16, 1, kAny, kAny, kAny, kNone),
    Selvor(1, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(1, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(1, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(2, 1, kAny, 1, 1, kAny, kAny, Six(29, 30)),
    Selvor(2, 1, kAny, 1, 2, kAny, kAny, Six(25, 26)),
    Selvor(2, 1, kAny, 1, 4, kAny, kAny, Six(27, 28)),
    Selvor(2, 1, kAny, 1, 8, kAny, kAny, kNone),
    Selvor(2, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(2, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(2, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(4, 1, kAny, 1, kAny, kAny, kAny, Six(23, 24)),
    Selvor(4, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(4, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(4, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(8, 1, kAny, 1, kAny, kAny, kAny, Six(31, 31)),
    Selvor(8, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(8, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(8, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
};

// Here the automatic colour rows ask for correction 1, which leaves corrections 2 to 16 to the
// last eight rows. Those hold for any adjustment and pair a profile (2 or 4) with a correction:
// profile 4 with correction 8 gives 53 and 54. Dropping the correction mask from the upper rows
// would make them overlap the lower ones.
constexpr ScreenToneRow kColorSelvorLM1Rows[] = {
    Selvor(1, 2, kAny, 1, kAny, kAny, kAny, Six(33, 34)),
    Selvor(1, 2, kAny, 2, kAny, kAny, kAny, Six(64, 64)),
    Selvor(1, 2, kAny, 4, kAny, kAny, kAny, Six(65, 65)),
    Selvor(1, 2, kAny, 8, kAny, kAny, kAny, Six(66, 66)),
    Selvor(1, 1, 1, 1, kAny, kAny, 1, Six(11, 12)),
    Selvor(1, 1, 4, 1, kAny, kAny, 1, Six(15, 16)),
    Selvor(1, 1, 2, 1, kAny, kAny, 1, Six(13, 14)),
    Selvor(1, 1, 8, 1, kAny, kAny, 1, Six(17, 18)),
    Selvor(1, 1, 32, 1, kAny, kAny, 1, Six(19, 20)),
    Selvor(1, 1, 16, 1, kAny, kAny, 1, kNone),
    Selvor(1, 1, 64, 1, kAny, kAny, 1, Six(31, 31)),
    Selvor(1, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(1, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(1, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(2, 1, kAny, 1, 1, kAny, 1, Six(29, 30)),
    Selvor(2, 1, kAny, 1, 2, kAny, 1, Six(25, 26)),
    Selvor(2, 1, kAny, 1, 4, kAny, 1, Six(27, 28)),
    Selvor(2, 1, kAny, 1, 8, kAny, 1, kNone),
    Selvor(2, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(2, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(2, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(4, 1, kAny, 1, kAny, kAny, 1, Six(23, 24)),
    Selvor(4, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(4, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(4, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(8, 1, kAny, 1, kAny, kAny, 1, Six(31, 31)),
    Selvor(8, 1, kAny, 2, kAny, kAny, kAny, Six(61, 61)),
    Selvor(8, 1, kAny, 4, kAny, kAny, kAny, Six(62, 62)),
    Selvor(8, 1, kAny, 8, kAny, kAny, kAny, Six(63, 63)),
    Selvor(kAny, 1, kAny, 1, kAny, 2, 2, Six(41, 42)),
    Selvor(kAny, 1, kAny, 1, kAny, 2, 4, Six(43, 44)),
    Selvor(kAny, 1, kAny, 1, kAny, 2, 8, Six(45, 46)),
    Selvor(kAny, 1, kAny, 1, kAny, 2, 16, Six(47, 48)),
    Selvor(kAny, 1, kAny, 1, kAny, 4, 2, Six(49, 50)),
    Selvor(kAny, 1, kAny, 1, kAny, 4, 4, Six(51, 52)),
    Selvor(kAny, 1, kAny, 1, kAny, 4, 8, Six(53, 54)),
    Selvor(kAny, 1, kAny, 1, kAny, 4, 16, Six(55, 56)),
};

// The order fixes the screen bits used in all the tables: 1, 2, 4 and 8.
constexpr const char* kScreens[] = {"Auto", "Fineness", "Standard", "Gradation"};

}  // namespace screen_tone
}  // namespace

// The match is exact, including case, and the first equal entry wins; the third entry gives 1 << 2
// = 4. A WORD has 16 bits, so a list must not exceed 16 entries or the later bits are cut to 0.
WORD OptionListBit(std::string_view value, std::span<const char* const> options) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (value == options[i]) return static_cast<WORD>(1u << i);
  }
  return 0;
}

// The four generated tables are built together on the first call, whichever table is asked for,
// and last until the program ends. That is why a span into them may be handed out and kept.
std::span<const ScreenToneRow> GetScreenToneTable(ScreenToneTable table) {
  static const std::vector<ScreenToneRow> base = screen_tone::MakeBaseTable(screen_tone::BaseVariant::kBase);
  static const std::vector<ScreenToneRow> zarLaser = screen_tone::MakeBaseTable(screen_tone::BaseVariant::kZarLaser);
  static const std::vector<ScreenToneRow> zero = screen_tone::MakeBaseTable(screen_tone::BaseVariant::kZero);
  static const std::vector<ScreenToneRow> pyrelV2 = screen_tone::MakeBaseTable(screen_tone::BaseVariant::kPyrelV2);
  switch (table) {
    case ScreenToneTable::kBase: return base;
    case ScreenToneTable::kZarLaser: return zarLaser;
    case ScreenToneTable::kZero: return zero;
    case ScreenToneTable::kPyrelV2: return pyrelV2;
    case ScreenToneTable::kMono: return screen_tone::kMonoRows;
    case ScreenToneTable::kSelvorMono: return screen_tone::kSelvorMonoRows;
    case ScreenToneTable::kMonoSelvorLM1: return screen_tone::kMonoSelvorLM1Rows;
    case ScreenToneTable::kSelvorPMR: return screen_tone::kSelvorPMRRows;
    case ScreenToneTable::kColorSelvorLM1: return screen_tone::kColorSelvorLM1Rows;
    case ScreenToneTable::kRedTitle: return screen_tone::kRedTitleRows;
  }
  // Reached only by a value outside the enumeration; the span is then empty.
  return {};
}

WORD CPjlItem_ScreenAndToneCurve::OptionBit(const std::string& feature, std::span<const char* const> options) const {
  std::string value;
  return GetOptionOrDefault(feature, &value) ? OptionListBit(value, options) : 0;
}

void CPjlItem_ScreenAndToneCurve::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  // Unlike WriteCodes this does not skip zeros, and the caller decides how many attributes go out.
  const auto writeAll = [&](std::array<DWORD, 6> codes, size_t count) {
    static constexpr const char* kCodes[] = {"TSCR", "GSCR", "ISCR", "TTRC", "GTRC", "ITRC"};
    for (size_t i = 0; i < count; ++i) WriteJobAttrNumber(out, kCodes[i], codes[i]);
  };
  if (OptionEquals("BarcodeMode", "On")) {
    // If the imager cannot be read, control falls through to the normal path. A red-title job can
    // still get its codes there; other jobs stop at the later imager check.
    if (const auto imager = ReadOption("pfsst_ImagerType")) {
      // These four imagers get all six attributes without a look at the platform, 37 and 38 for
      // gray and 35 and 36 otherwise. An unreadable colour writes nothing, and the return keeps
      // such a job away from the tables.
      if (*imager == "MonoSelvorLM1" || *imager == "Mono" || *imager == "SelvorPMR" || *imager == "MonoSelvorLM1V2") {
        const auto colour = ReadOption("OutputColor");
        if (colour) writeAll(*colour == "Gray" ? screen_tone::Six(37, 38) : screen_tone::Six(35, 36), 6);
        return;
      }
      writeAll(screen_tone::Six(12, 12), 3);
      return;
    }
  }

  // Fields start at 0, and a field whose option is readable but not in its list stays 0.
  ScreenToneKey key{};
  std::string adjustment, value;
  // For this page language GraphicsMode decides first: General means adjustment 1 and leaves the
  // adjustment string empty, so the ICM intent below is not read either.
  if (pdl_ == kPdlDqz) {
    if (GetOptionOrDefault("GraphicsMode", &value) && value == "General") {
      key[screen_tone::kAdjust] = 1;
    } else if (value == "Expert" && GetOptionOrDefault("ImageAdjustmentMode", &adjustment) &&
               adjustment != "Recommended") {
      key[screen_tone::kAdjust] = OptionListBit(adjustment, kImageAdjustmentOptions);
    }
  } else if (GetOptionOrDefault("ImageAdjustmentMode", &adjustment)) {
    key[screen_tone::kAdjust] = OptionListBit(adjustment, kImageAdjustmentOptions);
  }
  // 64 stands for no particular intent: it lies outside the intent masks 1 to 8 but inside kAny.
  // An intent that is not in the list leaves it in place.
  key[screen_tone::kIntent] = 64;
  if (adjustment == "ICMAdjustment" && GetOptionOrDefault("ICMIntent", &value)) {
    if (const WORD bit = OptionListBit(value, kIcmIntentOptions)) key[screen_tone::kIntent] = bit;
  }
  // An unreadable colour counts as gray, whereas a readable but unlisted one leaves the field 0.
  if (!GetOptionOrDefault("OutputColor", &value)) {
    key[screen_tone::kColour] = 2;
  } else if (value == "Auto") {
    key[screen_tone::kColour] = 1;
  } else if (value == "Gray") {
    // "DualColor" is 9 characters long, so "DualColorRed" leaves "Red". The position in the list
    // does not matter, only that the ink is known: every listed one maps to colour 4.
    key[screen_tone::kColour] = 2;
  } else if (value.starts_with("DualColor") &&
             OptionListBit(value.substr(9), std::array{"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"})) {
    key[screen_tone::kColour] = 4;
  }
  key[screen_tone::kQuality] = OptionBit("ImageQuality", kImageQualityOptions);
  key[screen_tone::kImageType] = OptionBit("ImageType", kImageTypeOptions);
  if (GetOptionOrDefault("Screen", &value)) {
    key[screen_tone::kScreen] = OptionListBit(value, screen_tone::kScreens);
    // Verdalprint turns just the automatic screen into the fine one; a screen the user chose
    // stays.
    if (key[screen_tone::kScreen] == 1 && GetOptionOrDefault("Verdalprint", &value) && value == "On")
      key[screen_tone::kScreen] = 2;
  }
  // High quality and high resolution print without the guarantee.
  if (key[screen_tone::kQuality] == 2 || key[screen_tone::kQuality] == 4 ||
      !GetOptionOrDefault("GuaranteePrint", &value)) {
    // An unreadable GuaranteePrint ends here as well and counts as off.
    key[screen_tone::kGuarantee] = 2;
  } else {
    key[screen_tone::kGuarantee] = OptionListBit(value, kOnOffOptions);
  }
  key[screen_tone::kHalftone] = GetOptionOrDefault("HalftonePrint", &value) ? OptionListBit(value, kOnOffOptions) : 2;

  const auto platform = ReadOption("pfsst_DevicePF");
  if (!platform) return;
  const bool selvor = *platform == "Selvor";
  // Bit 1 is the starting value for both fields, and the first entry of each list below holds its
  // place. So sRGB gives 2 and AdobeRGB 4, as the profile masks expect.
  key[screen_tone::kProfile] = 1;
  key[screen_tone::kCorrection] = 1;
  // Profile and correction leave 1 only for Expert PostScript jobs on Selvor, so the profile rows
  // of kColorSelvorLM1Rows apply to no other jobs.
  if (selvor && pdl_ == kPdlPostScript && GetOptionOrDefault("GraphicsMode", &value) && value == "Expert") {
    if (GetOptionOrDefault("SourceRGBProfile", &value)) {
      if (const WORD bit = OptionListBit(value, std::array{"", "sRGB", "AdobeRGB"})) key[screen_tone::kProfile] = bit;
    }
    if (GetOptionOrDefault("RGBColorCorrection", &value)) {
      if (const WORD bit = OptionListBit(
              value, std::array{"", "Perceptual", "Saturation", "RelativeColorimetric", "AbsoluteColorimetric"}))
        key[screen_tone::kCorrection] = bit;
    }
  }
  // Tested before the imager type is read, so red-title codes do not depend on the imager.
  if (selvor && GetOptionOrDefault("pfsst_RedTitle", &value) && value == "On") {
    if (GetOptionOrDefault("ImageType_RedTitle", &value)) {
      if (const WORD bit = OptionListBit(value, kRedTitleOptions)) key[screen_tone::kImageType] = bit;
    }
    WriteCodes(out, GetScreenToneTable(ScreenToneTable::kRedTitle), key);
    return;
  }

  const auto imager = ReadOption("pfsst_ImagerType");
  if (!imager) return;
  std::span<const ScreenToneRow> table;
  bool monochrome = false;
  if (*imager == "Pyrel" || *imager == "ZARLED") {
    table = GetScreenToneTable(ScreenToneTable::kBase);
  } else if (*imager == "ZARLaser") {
    table = GetScreenToneTable(ScreenToneTable::kZarLaser);
  } else if (*imager == "ZERO") {
    table = GetScreenToneTable(ScreenToneTable::kZero);
  } else if (*imager == "PyrelV2") {
    table = GetScreenToneTable(ScreenToneTable::kPyrelV2);
  } else if (*imager == "Mono") {
    // The one imager whose table depends on the platform: the Selvor table also has tone curves,
    // the other has 0 there.
    table = GetScreenToneTable(selvor ? ScreenToneTable::kSelvorMono : ScreenToneTable::kMono);
    monochrome = true;
  } else if (*imager == "SelvorPMR") {
    table = GetScreenToneTable(ScreenToneTable::kSelvorPMR);
  } else if (*imager == "MonoSelvorLM1" || *imager == "MonoSelvorLM1V2") {
    table = GetScreenToneTable(ScreenToneTable::kMonoSelvorLM1);
    monochrome = true;
  } else if (*imager == "ColorSelvorLM1") {
    table = GetScreenToneTable(ScreenToneTable::kColorSelvorLM1);
  } else {
    // An unknown imager writes nothing rather than falling back to the base table.
    return;
  }
  // A monochrome imager prints every job as a plain gray one.
  if (monochrome) {
    // The rows of the monochrome tables ask for adjustment 1 and colour 2, so without this a job
    // set to Auto colour would match none of them. Quality, screen, profile and correction keep
    // the job's values.
    key[screen_tone::kAdjust] = 1;
    key[screen_tone::kColour] = 2;
    key[screen_tone::kImageType] = 1;
    key[screen_tone::kIntent] = 64;
  }
  WriteCodes(out, table, key);
}

void CPjlItem_ScreenAndToneCurve::WriteCodes(std::string& out, std::span<const ScreenToneRow> table,
                                             const ScreenToneKey& key) {
  const auto platform = ReadOption("pfsst_DevicePF");
  if (!platform) return;
  // No matching row is a normal result and means that no attribute is written.
  const ScreenToneRow* row = FindConditionRow(table, key);
  if (!row) return;
  static constexpr const char* kCodes[] = {"TSCR", "GSCR", "ISCR", "TTRC", "GTRC", "ITRC"};
  // The tone curves only on the Selvor platform.
  const size_t count = *platform == "Selvor" ? 6 : 3;
  // The names follow the order of the row's values. For Six(33, 34) a platform other than Selvor
  // stops after TSCR 33, GSCR 33 and ISCR 34. A 0 leaves its attribute out instead of writing a
  // zero.
  for (size_t i = 0; i < count; ++i) {
    if (row->values[i] != 0) WriteJobAttrNumber(out, kCodes[i], row->values[i]);
  }
}

}  // namespace Qvpf
