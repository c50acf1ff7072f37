// Text in a printer-resident font. The reader has none of the printer's
// fonts, so it draws the text in an installed face of the same design,
// chosen by the font name's family (Courier, Helvetica, Times, a Japanese
// gothic; anything else in DejaVu Sans) and style (bold, italic or oblique
// at the name's end), through cairo's font selection
// (Fontconfig and FreeType). Glyph shapes and widths then differ a little
// from the printer's, but the text stands where the stream put it: at the
// cursor, at the character size, scale, shear and angle set, advanced by
// the spacing arrays.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "pclxl/testing/session/pxl_session.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

struct Family {
  const char* prefix;
  const char* face;
};

// The installed faces that stand in for the resident designs.
constexpr Family kFamilies[] = {
    {"Courier", "Nimbus Mono PS"}, {"Letter", "Nimbus Mono PS"}, {"Helvetica", "Nimbus Sans"},
    {"Arial", "Nimbus Sans"},      {"Univers", "Nimbus Sans"},   {"Times", "Nimbus Roman"},
    {"CG Times", "Nimbus Roman"},  {"Corvus Gothic", "IPAGothic"}, {"CorvusGothic", "IPAGothic"},
};

// cairo's font selection keeps faces and Fontconfig's caches for the
// process; they are given back at exit, when no drawing is left.
void ReleaseFontCachesAtExit() {
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

const char* FaceFor(const std::string& fontName) {
  for (const Family& f : kFamilies)
    if (fontName.rfind(f.prefix, 0) == 0) return f.face;
  return "DejaVu Sans";
}

// A resident face's style stands at the right of its 16-byte name, after
// the family and the padding ("Helvetica   BdOb", "Times         It").
struct Style {
  cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
  cairo_font_slant_t slant = CAIRO_FONT_SLANT_NORMAL;
};

Style StyleOf(const std::string& fontName) {
  const size_t end = fontName.find_last_not_of(' ');
  const size_t gap = end == std::string::npos ? std::string::npos : fontName.rfind(' ', end);
  Style style;
  if (gap == std::string::npos || fontName.find_first_not_of(' ') > gap) return style;
  const std::string tail = fontName.substr(gap + 1, end - gap);
  if (tail.find("Bd") != std::string::npos) style.weight = CAIRO_FONT_WEIGHT_BOLD;
  if (tail.find("It") != std::string::npos || tail.find("Ob") != std::string::npos) style.slant = CAIRO_FONT_SLANT_ITALIC;
  return style;
}

// Codes of the resident fonts' symbol sets as text: the low 256 are the
// Windows Latin 1 set, wider codes Unicode.
std::string Utf8(uint32_t code) {
  static const uint16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  if (code >= 0x80 && code < 0xA0) code = kHigh[code - 0x80];
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

bool Session::ResidentTextOperation(const Operation& op, const Value& text) {
  const Value* xs = op.Get(aXSpacingData);
  const Value* ys = op.Get(aYSpacingData);
  const size_t n = text.numbers.size();
  if (!Expect((!xs || xs->numbers.size() == n) && (!ys || ys->numbers.size() == n),
              "spacing data of another length than its text", op))
    return false;
  const State& s = state_;
  const bool draw = op.tag == kText && cr_ != nullptr && s.brush.kind != 0 && s.char_size > 0;
  if (draw) {
    ReleaseFontCachesAtExit();
    cairo_save(cr_);
    ApplySource(s.brush);
    const Style style = StyleOf(s.font);
    cairo_select_font_face(cr_, FaceFor(s.font), style.slant, style.weight);
    // Character space: the size scaled and sheared; the page's y runs down,
    // so a positive angle turns the baseline up the page.
    cairo_matrix_t m;
    cairo_matrix_init(&m, s.char_size * s.char_scale_x, 0, -s.char_shear_x * s.char_size * s.char_scale_y,
                      s.char_size * s.char_scale_y, 0, 0);
    cairo_set_font_matrix(cr_, &m);
  }
  const double angle = -s.char_angle * M_PI / 180.0;
  for (size_t i = 0; i < n; ++i) {
    const std::string glyph = Utf8(uint32_t(text.IntAt(i)));
    double advance = 0;
    if (draw) {
      cairo_save(cr_);
      cairo_translate(cr_, cursor_x_, cursor_y_);
      cairo_rotate(cr_, angle);
      cairo_move_to(cr_, 0, 0);
      cairo_show_text(cr_, glyph.c_str());
      cairo_text_extents_t extents;
      cairo_text_extents(cr_, glyph.c_str(), &extents);
      advance = extents.x_advance;
      cairo_restore(cr_);
    }
    if (xs || ys) {
      if (xs) cursor_x_ += xs->numbers[i];
      if (ys) cursor_y_ += ys->numbers[i];
    } else {
      // Without spacing the printer advances by the font's own widths.
      cursor_x_ += advance * std::cos(angle);
      cursor_y_ += advance * std::sin(angle);
    }
  }
  if (draw) cairo_restore(cr_);
  if (op.tag == kTextPath) result_->notes.push_back("TextPath is read but its outlines are not drawn");
  return true;
}

}  // namespace pxl_testing
