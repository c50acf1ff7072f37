/*
 * Chooses resolution, bit depth and rendering mode for a print job and writes them as PJL lines.
 * Make turns five options into a key of single bits, picks the table of the printer's imager and
 * hands both to WriteValues, which writes the values of the matching row. Barcode mode skips the
 * key and the tables and writes fixed values. If the imager is unknown or no row matches, nothing
 * is written. The key bits come from keyword positions in the shared option lists, so reordering
 * those lists changes the meaning of every table here.
 */
#include "rendering_mode_item.h"

#include <array>

#include "image_option_lists.h"
#include "screen_tone_item.h"

namespace Qvpf {
namespace {

// The rendering-mode tables: key fields, masks and rows.
namespace rendering_mode {

// Indexes the key and has to keep the order of the first five parameters of Row, since the masks
// are matched by position.
enum Field { kQuality, kColour, kHalftone, kGuarantee, kSmoothing };
// Covers every bit the fields can hold here; the highest is 8, for the fourth image quality.
constexpr WORD kAny = 0xFF;
// Accepts "Auto" (1) and the dual colours (4), which makes 5, and leaves out gray (2).
constexpr WORD kColourOrDual = 1 | 4;

// Gives the nine numbers their names. The arguments are plain integers, so two swapped ones still
// compile: first the five masks in Field order, then the four output values.
constexpr RenderingModeRow Row(WORD quality, WORD colour, WORD halftone, WORD guarantee, WORD smoothing,
                               DWORD resolution, DWORD bits, DWORD mode, DWORD qualityMode) {
  return {{quality, colour, halftone, guarantee, smoothing}, {resolution, bits, mode, qualityMode}};
}

// Worked example: "Standard" quality (1), "Auto" colour (1) and no guarantee (2) match the first
// row, giving 600 dpi, 8 bits and RASTER. With the guarantee on (1) the second row gives 1 bit
// instead. Gray has rows of its own because only there is the halftone field tested.
constexpr RenderingModeRow kPyrel[] = {
    Row(1, kColourOrDual, kAny, 2, kAny, 600, 8, 1, 0), Row(1, kColourOrDual, kAny, 1, kAny, 600, 1, 1, 0),
    Row(1, 2, 1, 2, kAny, 600, 8, 1, 0),                 Row(1, 2, 1, 1, kAny, 600, 1, 1, 0),
    Row(1, 2, 2, 2, kAny, 600, 8, 1, 0),                 Row(1, 2, 2, 1, kAny, 600, 1, 1, 0),
    Row(2, kAny, kAny, kAny, kAny, 600, 8, 1, 0),        Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 0),
};

// Modes 2 and 4 appear only in this table and are written as ZARFAST and ZARQUALITY, both at 300
// dpi.
constexpr RenderingModeRow kZar[] = {
    Row(1, kColourOrDual, kAny, 2, kAny, 300, 8, 2, 0), Row(1, kColourOrDual, kAny, 1, kAny, 600, 1, 1, 0),
    Row(1, 2, 1, 2, kAny, 300, 8, 2, 0),                 Row(1, 2, 1, 1, kAny, 600, 1, 1, 0),
    Row(1, 2, 2, 2, kAny, 300, 8, 2, 0),                 Row(1, 2, 2, 1, kAny, 600, 1, 1, 0),
    Row(2, kAny, kAny, kAny, kAny, 300, 8, 4, 0),        Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 0),
};

// A last value of 1 or 2 adds a DDQM line. The row for quality 8, "HalfSpeed", is the one that
// asks for HIGHQUALITY.
constexpr RenderingModeRow kZero[] = {
    Row(1, kColourOrDual, kAny, 2, kAny, 600, 8, 1, 1), Row(1, kColourOrDual, kAny, 1, kAny, 600, 1, 1, 1),
    Row(1, 2, 1, 2, kAny, 600, 8, 1, 1),                 Row(1, 2, 1, 1, kAny, 600, 1, 1, 1),
    Row(1, 2, 2, 2, kAny, 600, 1, 1, 1),                 Row(1, 2, 2, 1, kAny, 600, 1, 1, 1),
    Row(2, kAny, kAny, kAny, kAny, 600, 8, 1, 1),        Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 1),
    Row(8, kAny, kAny, kAny, kAny, 600, 8, 1, 2),
};

constexpr RenderingModeRow kPyrelV2[] = {
    Row(1, kColourOrDual, kAny, 2, kAny, 600, 8, 1, 1), Row(1, kColourOrDual, kAny, 1, kAny, 600, 1, 1, 1),
    Row(1, 2, 1, 2, kAny, 600, 8, 1, 1),                 Row(1, 2, 1, 1, kAny, 600, 1, 1, 1),
    Row(1, 2, 2, 2, kAny, 600, 8, 1, 1),                 Row(1, 2, 2, 1, kAny, 600, 1, 1, 1),
    Row(2, kAny, kAny, kAny, kAny, 600, 8, 1, 1),        Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 1),
    Row(8, kAny, kAny, kAny, kAny, 600, 8, 1, 2),
};

// At "Standard" quality only gray has rows, so "Auto" colour finds none and no line is written.
constexpr RenderingModeRow kMono[] = {
    Row(1, 2, 1, 2, kAny, 600, 1, 1, 0), Row(1, 2, 1, 1, kAny, 600, 1, 1, 0), Row(1, 2, 2, 2, kAny, 600, 1, 1, 0),
    Row(1, 2, 2, 1, kAny, 600, 1, 1, 0), Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 0),
};

// Bit depth depends on smoothing here, not on the guarantee: on (1) gives 1 bit, off (2) gives 8.
constexpr RenderingModeRow kSelvorPMR[] = {
    Row(1, 1, kAny, kAny, 2, 600, 8, 1, 0), Row(1, 1, kAny, kAny, 1, 600, 1, 1, 0),
    Row(1, 2, kAny, kAny, 2, 600, 8, 1, 0), Row(1, 2, kAny, kAny, 1, 600, 1, 1, 0),
    Row(2, 1, kAny, kAny, 2, 600, 8, 1, 0), Row(2, 1, kAny, kAny, 1, 600, 1, 1, 0),
    Row(4, kAny, kAny, kAny, kAny, 1200, 1, 1, 0),
};

// Smoothing lowers high resolution from 1200 to 600 dpi.
constexpr RenderingModeRow kMonoSelvorLM1[] = {
    Row(1, 2, kAny, kAny, 2, 600, 1, 1, 0), Row(1, 2, kAny, kAny, 1, 600, 1, 1, 0),
    Row(4, kAny, kAny, kAny, 2, 1200, 1, 1, 0), Row(4, kAny, kAny, kAny, 1, 600, 1, 1, 0),
};

// There is no row for quality 4, so "HighResolution" writes nothing on this imager.
constexpr RenderingModeRow kColorSelvorLM1[] = {
    Row(1, 1, kAny, kAny, 2, 600, 8, 1, 0), Row(1, 1, kAny, kAny, 1, 600, 1, 1, 0),
    Row(1, 2, kAny, kAny, 2, 600, 8, 1, 0), Row(1, 2, kAny, kAny, 1, 600, 1, 1, 0),
    Row(2, 1, kAny, kAny, 2, 600, 8, 1, 0), Row(2, 1, kAny, kAny, 1, 600, 1, 1, 0),
};

// High resolution requires gray here, while kMonoSelvorLM1 takes any colour.
constexpr RenderingModeRow kMonoSelvorLM1V2[] = {
    Row(1, 2, kAny, kAny, 2, 600, 8, 1, 0), Row(1, 2, kAny, kAny, 1, 600, 1, 1, 0),
    Row(4, 2, kAny, kAny, 2, 1200, 1, 1, 0), Row(4, 2, kAny, kAny, 1, 600, 1, 1, 0),
};

}  // namespace rendering_mode
}  // namespace

// The spans refer to constants with static storage, so callers may keep them.
std::span<const RenderingModeRow> GetRenderingModeTable(RenderingModeTable table) {
  switch (table) {
    case RenderingModeTable::kPyrel: return rendering_mode::kPyrel;
    case RenderingModeTable::kZar: return rendering_mode::kZar;
    case RenderingModeTable::kZero: return rendering_mode::kZero;
    case RenderingModeTable::kPyrelV2: return rendering_mode::kPyrelV2;
    case RenderingModeTable::kMono: return rendering_mode::kMono;
    case RenderingModeTable::kSelvorPMR: return rendering_mode::kSelvorPMR;
    case RenderingModeTable::kMonoSelvorLM1: return rendering_mode::kMonoSelvorLM1;
    case RenderingModeTable::kColorSelvorLM1: return rendering_mode::kColorSelvorLM1;
    case RenderingModeTable::kMonoSelvorLM1V2: return rendering_mode::kMonoSelvorLM1V2;
  }
  // Reached only for a value outside the enumerators; an empty table has no row to match.
  return {};
}

void CPjlItem_RenderingMode::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  const auto imager = ReadOption("pfsst_ImagerType");
  if (!imager) return;
  // Comes before the key is built, so quality, colour and guarantee have no influence on barcode
  // jobs.
  if (OptionEquals("BarcodeMode", "On")) {
    WriteSetNumber(out, "RESOLUTION", 600);
    WriteSetNumber(out, "BITSPERPIXEL", 1);
    if (*imager != "MonoSelvorLM1V2" && pdl_ != kPdlPostScript) WriteSet(out, "IMAGEADAPT", "ON", false);
    if (*imager != "MonoSelvorLM1") WriteJobAttr(out, "DRDM", "RASTER");
    if (*imager == "ZERO" || *imager == "PyrelV2") WriteJobAttr(out, "DDQM", "STANDARD");
    return;
  }

  // Plain reads only: a setting without a current option has no default here.
  RenderingModeKey key{};
  const auto colour = ReadOption("OutputColor");
  // An unreadable colour counts as gray, whereas a readable but unlisted one leaves the field at
  // 0.
  if (!colour || *colour == "Gray") {
    key[rendering_mode::kColour] = 2;
  } else if (*colour == "Auto") {
    key[rendering_mode::kColour] = 1;
  } else if (colour->starts_with("DualColor") &&
             OptionListBit(colour->substr(9), std::array{"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"})) {
    // "DualColor" has 9 letters, so "DualColorBlue" is looked up as "Blue". The six colours share
    // one bit, because the tables do not tell them apart.
    key[rendering_mode::kColour] = 4;
  }
  // Separates a missing option, which gets the fallback bit, from a readable one, which is looked
  // up in its list.
  const auto bit = [&](const char* feature, std::span<const char* const> options, WORD unreadable) -> WORD {
    const auto value = ReadOption(feature);
    return value ? OptionListBit(*value, options) : unreadable;
  };
  // A missing quality gets no bit, while the three switches below fall back to 2, the bit of
  // "Off".
  key[rendering_mode::kQuality] = bit("ImageQuality", kImageQualityOptions, 0);
  key[rendering_mode::kGuarantee] = bit("GuaranteePrint", kOnOffOptions, 2);
  key[rendering_mode::kHalftone] = bit("HalftonePrint", kOnOffOptions, 2);
  key[rendering_mode::kSmoothing] = bit("BitmapTextSmoothing", kOnOffOptions, 2);

  // Has no initial value: each branch below must set it or return, and a new imager needs a branch
  // here.
  RenderingModeTable table;
  if (*imager == "Pyrel") {
    table = RenderingModeTable::kPyrel;
  } else if (*imager == "ZARLED" || *imager == "ZARLaser") {
    table = RenderingModeTable::kZar;
  } else if (*imager == "ZERO") {
    table = RenderingModeTable::kZero;
  } else if (*imager == "Mono") {
    table = RenderingModeTable::kMono;
  } else if (*imager == "PyrelV2") {
    table = RenderingModeTable::kPyrelV2;
  } else if (*imager == "SelvorPMR") {
    table = RenderingModeTable::kSelvorPMR;
  } else if (*imager == "MonoSelvorLM1") {
    table = RenderingModeTable::kMonoSelvorLM1;
  } else if (*imager == "ColorSelvorLM1") {
    table = RenderingModeTable::kColorSelvorLM1;
  } else if (*imager == "MonoSelvorLM1V2") {
    table = RenderingModeTable::kMonoSelvorLM1V2;
  } else {
    return;
  }
  WriteValues(out, GetRenderingModeTable(table), key);
}

void CPjlItem_RenderingMode::WriteValues(std::string& out, std::span<const RenderingModeRow> table,
                                         const RenderingModeKey& key) {
  const RenderingModeRow* row = FindConditionRow(table, key);
  // No match is a normal outcome, as with "Auto" colour on a Mono imager.
  if (!row) return;
  if (row->values[0] != 0) WriteSetNumber(out, "RESOLUTION", row->values[0]);
  if (row->values[1] != 0) WriteSetNumber(out, "BITSPERPIXEL", row->values[1]);
  if (pdl_ != kPdlPostScript) {
    if (const auto platform = ReadOption("pfsst_DevicePF")) {
      const char* adapt = nullptr;
      if (*platform != "Selvor") {
        // High quality is tested before the guarantee, so it gives ON even when the guarantee
        // alone would give OFF.
        if (key[rendering_mode::kQuality] == 2) {
          adapt = "ON";
        } else if (key[rendering_mode::kGuarantee] == 1) {
          adapt = "OFF";
        } else if (key[rendering_mode::kGuarantee] == 2) {
          adapt = "ON";
        }
      } else if (key[rendering_mode::kSmoothing] == 1) {
        adapt = "OFF";
      }
      if (adapt) WriteSet(out, "IMAGEADAPT", adapt, false);
    }
  }
  switch (row->values[2]) {
    case 1:
    case 8: WriteJobAttr(out, "DRDM", "RASTER"); break;
    case 2: WriteJobAttr(out, "DRDM", "ZARFAST"); break;
    case 4: WriteJobAttr(out, "DRDM", "ZARQUALITY"); break;
    default: break;
  }
  // A value of 0 matches neither test, so tables such as kPyrel write no DDQM line.
  if (row->values[3] == 1) WriteJobAttr(out, "DDQM", "STANDARD");
  if (row->values[3] == 2) WriteJobAttr(out, "DDQM", "HIGHQUALITY");
}

}  // namespace Qvpf
