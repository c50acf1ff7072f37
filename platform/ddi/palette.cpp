// Engine palettes and the conversion of their colours to and from RGB.
#include <bit>
#include <limits>

#include "base/handle_table.h"
#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// Largest indexed palette the engine accepts (an 8-bit palette has 256).
constexpr ULONG kMaxPaletteEntries = 65536;

HandleTable<Palette>& Palettes() {
  static HandleTable<Palette> table;
  return table;
}

BYTE Red(COLORREF c) { return static_cast<BYTE>(c); }
BYTE Green(COLORREF c) { return static_cast<BYTE>(c >> 8); }
BYTE Blue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// The field under mask scaled to 8 bits (its top bits, or repeated when narrower).
BYTE Extract(ULONG color, FLONG mask) {
  // A zero mask must leave here: its width of 0 would keep the loop below from ever ending.
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  ULONG v = (color & mask) >> shift;
  if (width >= 8) return static_cast<BYTE>(v >> (width - 8));
  ULONG out = 0;
  // Repeats the field until at least 8 bits are filled, then keeps the top 8. The 5-bit value
  // 10000 becomes 1000010000, and dropping 2 bits gives 0x84. Full intensity thus widens to 0xFF
  // at any width.
  for (int filled = 0; filled < 8; filled += width) out = (out << width) | v;
  return static_cast<BYTE>(out >> (((8 + width - 1) / width) * width - 8));
}

ULONG Insert(BYTE value, FLONG mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  // A narrow field keeps the top bits of the byte, which undoes the repetition in Extract: 0x84 >>
  // 3 is 0x10 again. A field wider than 8 bits gets zeros below the byte.
  const ULONG v = width >= 8 ? (ULONG{value} << (width - 8)) : (ULONG{value} >> (8 - width));
  return (v << shift) & mask;
}

// A run of ones shifted down to bit 0 becomes a single bit when 1 is added: 0x07E0 gives 0x3F,
// then 0x40. A mask with a hole does not: 0xF0F0 gives 0xF0F, then 0xF10.
bool ContiguousMask(FLONG mask) { return mask && std::has_single_bit((mask >> std::countr_zero(mask)) + 1); }

}  // namespace

std::shared_ptr<Palette> FindPalette(HPALETTE hpal) { return Palettes().Find(hpal); }

COLORREF PaletteToRgb(const Palette& pal, ULONG color) {
  switch (pal.mode) {
    // Entries are stored as the caller gave them, so the high byte is removed here.
    case PAL_INDEXED: return color < pal.colors.size() ? (pal.colors[color] & 0xFFFFFF) : 0;
    case PAL_RGB: return color & 0xFFFFFF;
    case PAL_BGR: return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    case PAL_BITFIELDS:
      return ULONG{Extract(color, pal.red)} | (ULONG{Extract(color, pal.green)} << 8) |
             (ULONG{Extract(color, pal.blue)} << 16);
    default: return 0;
  }
}

ULONG RgbToPalette(const Palette& pal, COLORREF rgb) {
  switch (pal.mode) {
    case PAL_INDEXED: {
      ULONG best = 0;
      uint64_t best_distance = std::numeric_limits<uint64_t>::max();
      // Finds the smallest squared distance over the three channels. The strict comparison gives
      // duplicates and ties to the lowest index, and an exact match ends the search. A palette
      // without entries answers 0.
      for (ULONG i = 0; i < pal.colors.size(); ++i) {
        const COLORREF c = pal.colors[i];
        // The bytes promote to int, so differences may be negative. The largest sum, 3 * 255 * 255
        // = 195075, fits easily.
        const int dr = Red(c) - Red(rgb), dg = Green(c) - Green(rgb), db = Blue(c) - Blue(rgb);
        const uint64_t d = static_cast<uint64_t>(dr * dr + dg * dg + db * db);
        if (d < best_distance) {
          best_distance = d;
          best = i;
          if (d == 0) break;
        }
      }
      return best;
    }
    case PAL_RGB: return rgb & 0xFFFFFF;
    case PAL_BGR: return (ULONG{Red(rgb)} << 16) | (ULONG{Green(rgb)} << 8) | Blue(rgb);
    case PAL_BITFIELDS: return Insert(Red(rgb), pal.red) | Insert(Green(rgb), pal.green) | Insert(Blue(rgb), pal.blue);
    default: return 0;
  }
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                                   FLONG flBlue) {
  auto pal = std::make_shared<Palette>();
  pal->mode = iMode;
  switch (iMode) {
    case PAL_INDEXED:
      if (cColors == 0 || cColors > kMaxPaletteEntries || !pulColors) return Fail(ERROR_INVALID_PARAMETER, HPALETTE{});
      pal->colors.assign(pulColors, pulColors + cColors);
      break;
    case PAL_BITFIELDS:
      // Extract and Insert treat each mask as one unbroken field, and RgbToPalette joins the three
      // with OR, so holes, empty masks and shared bits are refused here.
      if (!ContiguousMask(flRed) || !ContiguousMask(flGreen) || !ContiguousMask(flBlue) || (flRed & flGreen) ||
          (flRed & flBlue) || (flGreen & flBlue))
        return Fail(ERROR_INVALID_PARAMETER, HPALETTE{});
      pal->red = flRed;
      pal->green = flGreen;
      pal->blue = flBlue;
      break;
    case PAL_RGB:
    case PAL_BGR:
      break;
    default:
      // The mode is compared as a whole value, so a combination such as PAL_RGB | PAL_BGR ends
      // here as well.
      return Fail(ERROR_INVALID_PARAMETER, HPALETTE{});
  }
  return Palettes().Insert<HPALETTE>(std::move(pal));
}

BOOL APIENTRY EngDeletePalette(HPALETTE hpal) {
  // A handle that was already deleted is no longer in the table, so a second delete fails with
  // this error.
  if (!Palettes().Remove(hpal)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
