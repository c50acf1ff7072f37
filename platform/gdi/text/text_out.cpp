// TextOut into the device-independent bitmap of a memory device context:
// each glyph rendered in one bit per pixel, turned by the font's escapement,
// and its ink written in the text colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "gdi/text/font_engine.h"
#include "ddi/text/strobj.h"
#include "gdi/gdi_state.h"
#include "gdi/memory_draw.h"
#include "gdi/printer/printer_dc.h"
#include "paint/paint_internal.h"
#include "velwin/last_error.h"

namespace {

using velwin::gdi::Dib;
using velwin::gdi::Font;

// The palette entry nearest the colour (a one-bit bitmap's ink).
int NearestEntry(const Dib& dib, COLORREF color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < dib.palette.size(); ++i) {
    const RGBQUAD& q = dib.palette[i];
    const long d = long(q.rgbRed - r) * (q.rgbRed - r) + long(q.rgbGreen - g) * (q.rgbGreen - g) +
                   long(q.rgbBlue - b) * (q.rgbBlue - b);
    if (bestDistance < 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

void Plot(Dib& dib, int x, int y, COLORREF color, int entry) {
  if (x < 0 || y < 0 || x >= dib.header.biWidth || y >= dib.Rows()) return;
  uint8_t* row = dib.Row(y);
  if (dib.header.biBitCount == 1) {
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    row[x >> 3] = entry ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
  } else {
    uint8_t* p = row + 3 * x;
    p[0] = uint8_t(color >> 16);  // blue
    p[1] = uint8_t(color >> 8);
    p[2] = uint8_t(color);
  }
}

// The glyph's ink in a picture of either depth, clipped to it: whole bytes
// that land inside a one-bit row shifted into place, other ink a pixel at a
// time.
void ClippedRows(Dib& dib, const velwin::gdi::MonoGlyph& glyph, int left, int top, COLORREF color, int entry) {
  for (unsigned r = 0; r < glyph.rows; ++r) {
    const uint8_t* row = glyph.bits.data() + size_t(r) * glyph.pitch;
    const int y = top + int(r);
    if (y < 0 || y >= dib.Rows()) continue;
    uint8_t* out = dib.Row(y);
    const int width = dib.header.biWidth;
    for (unsigned j = 0; j < glyph.pitch; ++j) {
      unsigned bits = row[j];
      if (8 * j + 8 > glyph.width) bits &= 0xFF00u >> (glyph.width - 8 * j);  // past the glyph's width
      if (!bits) continue;
      const int at = left + int(8 * j);
      if (dib.header.biBitCount == 1 && at >= 0 && at + 8 <= width) {
        const int shift = at & 7;
        uint8_t* p = out + (at >> 3);
        const auto high = uint8_t(bits >> shift), low = uint8_t(bits << (8 - shift));
        if (entry) {
          p[0] |= high;
          if (shift) p[1] |= low;
        } else {
          p[0] &= uint8_t(~high);
          if (shift) p[1] &= uint8_t(~low);
        }
        continue;
      }
      // Only the set bits, found by their leading zeros.
      while (bits) {
        const unsigned k = unsigned(__builtin_clz(bits)) - 24;
        bits &= ~(0x80u >> k);
        Plot(dib, left + int(8 * j + k), y, color, entry);
      }
    }
  }
}

// The glyph's ink in a one-bit picture whose rows hold every byte of the
// glyph's rows (left >= 0, left + 8 * pitch <= width): seven bytes at a time
// shifted into place, as ClippedRows writes them byte by byte. Eight bytes
// are read and written at once where the glyph's bits and the picture's row
// have them; the bytes past the seven (or eight) carry no ink and stay as
// they are.
void WholeRows(Dib& dib, const velwin::gdi::MonoGlyph& glyph, int left, int top, int entry) {
  const unsigned shift = unsigned(left) & 7;
  const unsigned tail = glyph.width % 8;  // columns in the last byte, 0 for all
  const uint8_t* inEnd = glyph.bits.data() + glyph.bits.size();
  const int rows = dib.Rows();
  for (unsigned r = 0; r < glyph.rows; ++r) {
    const int y = top + int(r);
    if (y < 0 || y >= rows) continue;
    const uint8_t* row = glyph.bits.data() + size_t(r) * glyph.pitch;
    uint8_t* const rowStart = dib.Row(y);
    const uint8_t* rowEnd = rowStart + dib.stride;
    uint8_t* out = rowStart + (left >> 3);
    for (unsigned j = 0; j < glyph.pitch; j += 7) {
      const unsigned n = std::min(7u, glyph.pitch - j);
      uint64_t v = 0;  // the bytes j.. in the top bits
      if (row + j + 8 <= inEnd) {
        std::memcpy(&v, row + j, 8);
        v = __builtin_bswap64(v) & (~uint64_t(0) << (64 - 8 * n));
      } else {
        for (unsigned b = 0; b < n; ++b) v |= uint64_t(row[j + b]) << (56 - 8 * b);
      }
      if (tail && j + n == glyph.pitch) v &= ~uint64_t(0) << (64 - 8 * (n - 1) - tail);  // past the glyph's width
      if (!v) continue;
      v >>= shift;
      uint8_t* p = out + j;
      if (p + 8 <= rowEnd) {
        uint64_t d;
        std::memcpy(&d, p, 8);
        d = __builtin_bswap64(d);
        d = entry ? d | v : d & ~v;
        d = __builtin_bswap64(d);
        std::memcpy(p, &d, 8);
        continue;
      }
      for (unsigned b = 0; b < n + (shift ? 1 : 0); ++b) {
        const auto bits = uint8_t(v >> (56 - 8 * b));
        if (entry) p[b] |= bits;
        else p[b] &= uint8_t(~bits);
      }
    }
  }
}

BOOL Draw(HDC hdc, int x, int y, const std::u16string* wide, const char* bytes, int count) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  // A printer's context draws through its driver (PrinterText).
  if (dc->printer) return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
  velwin::gdi::Object* surface = velwin::gdi::FindObject(state, dc->bitmap);
  Font* font = velwin::gdi::SelectedFont(state, hdc);
  if (!surface || !font) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  const std::u16string text = wide ? *wide : velwin::gdi::DecodeA(*font, bytes, count);
  Dib& dib = surface->dib;
  // Glyphs are plotted into one- and 24-bit pictures only.
  if (dib.header.biBitCount != 1 && dib.header.biBitCount != 24) return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
  const int entry = dib.header.biBitCount == 1 ? NearestEntry(dib, dc->textColor) : 0;
  // The escapement turns the baseline counter-clockwise on the page.
  const double angle = font->logfont.lfEscapement / 10.0 * M_PI / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // The reference point is the cell's top left; the pen starts on the
  // baseline, the ascent below it in the text's own frame.
  const double ascent = font->tm.tmAscent;
  double penX = x + ascent * s, penY = y + ascent * c;
  for (char16_t ch : text) {
    FT_UInt index = 0;
    velwin::gdi::Font& face = velwin::gdi::FontFor(*font, ch, &index);
    const int advance = velwin::gdi::Advance(face, index);
    const velwin::gdi::MonoGlyph& glyph = *velwin::gdi::TurnedGlyph(face, index);
    const int left = int(std::lround(penX)) + glyph.left;
    const int top = int(std::lround(penY)) - glyph.top;
    if (dib.header.biBitCount == 1 && left >= 0 && left + 8 * int64_t(glyph.pitch) <= dib.header.biWidth) {
      WholeRows(dib, glyph, left, top, entry);
    } else {
      ClippedRows(dib, glyph, left, top, dc->textColor, entry);
    }
    penX += advance * c;
    penY -= advance * s;
  }
  return TRUE;
}

// A printer's context, taken without touching the last error; null for any other.
std::shared_ptr<velwin::gdi::PrinterDc> PrinterText(HDC hdc) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  return dc ? dc->printer : nullptr;
}

}  // namespace

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  if (c >= 0 && velwin::paint::IsWindowDc(hdc)) {
    const std::u16string_view text(lpString ? lpString : u"", size_t(c));
    // Inside a path bracket the glyph outlines join the path.
    BOOL recorded = FALSE;
    if (velwin::gdi::MemoryTextToPath(hdc, x, y, text, &recorded)) return recorded;
    return velwin::paint::TextOnWindow(hdc, x, y, 0, nullptr, text);
  }
  if (c < 0 || (c > 0 && !lpString)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (auto p = PrinterText(hdc))
    return velwin::gdi::DrawText(hdc, *p, x, y, 0, nullptr, std::u16string_view(lpString ? lpString : u"", size_t(c)),
                                 nullptr);
  const std::u16string text(lpString ? lpString : u"", size_t(c));
  BOOL recorded = FALSE;
  if (velwin::gdi::MemoryTextToPath(hdc, x, y, text, &recorded)) return recorded;
  return Draw(hdc, x, y, &text, nullptr, 0);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  if (c < 0 || (c > 0 && !lpString)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return Draw(hdc, x, y, nullptr, lpString, c);
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT* lpDx) {
  // A window's context: plain spacing only; inside a path bracket only the
  // glyph outlines, which take no rectangle.
  if (!lpDx && c <= velwin::ddi::kMaxStringGlyphs && velwin::paint::IsWindowDc(hdc)) {
    const std::u16string_view text(lpString ? lpString : u"", c);
    if (velwin::gdi::InWindowPath(hdc)) {
      if (options || lprect) return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
      BOOL recorded = FALSE;
      if (velwin::gdi::MemoryTextToPath(hdc, x, y, text, &recorded)) return recorded;
    }
    return velwin::paint::TextOnWindow(hdc, x, y, options, lprect, text);
  }
  if (c > velwin::ddi::kMaxStringGlyphs || (c > 0 && !lpString)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Other contexts draw only plain text (TextOutW).
  auto p = velwin::gdi::DrawingDc(hdc);
  if (!p) return FALSE;
  return velwin::gdi::DrawText(hdc, *p, x, y, options, lprect, std::u16string_view(lpString ? lpString : u"", c),
                               lpDx);
}
