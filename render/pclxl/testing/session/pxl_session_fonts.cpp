// Downloaded fonts (header and characters) and text drawn with them.
#include <algorithm>
#include <cmath>

#include "pclxl/testing/session/pxl_font_rebuild.h"
#include "pclxl/testing/session/pxl_session.h"
#include "pclxl/testing/reader/pxl_tags.h"
#include "pclxl/testing/reader/pxl_why.h"

namespace pxl_testing {
namespace {

// Collects downloaded fonts from header and character operations and draws text with them. Header
// bytes gather under the name in font_header_name_, are parsed at EndFontHeader, and the font is
// then marked complete so that BeginChar accepts it. Characters go into the font's glyph map, and
// TrueType data also into its outlines, from which a face is rebuilt for drawing. TextOperation
// looks up the selected font by name, draws the codes at the cursor and moves it by the spacing
// data. A font's record reaches the result when it is removed or, if it is still defined, through
// KeepRemainingFonts.
uint16_t Big16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// Works on the whole gathered header. The length test has to come first, since bytes 0 and 4 are
// read without further checks; a refusal returns false and leaves the font incomplete.
bool ParseFontHeader(Font* font, std::string* why) {
  const std::span<const uint8_t> h = font->header;
  if (h.size() < 8) return Refuse(why, "a font header shorter than 8 bytes");
  if (h[0] != 0) return Refuse(why, "a font header of an unknown format");
  font->technology = h[4];
  if (font->technology != 1 && font->technology != 254) return Refuse(why, "a font header of an unknown technology");
  std::vector<HeaderSegment> segments;
  if (!ReadHeaderSegments(h, &segments)) return Refuse(why, "font header segments that do not end with the header");
  // "BR" holds a bitmap font's resolution.
  for (const HeaderSegment& s : segments)
    if (s.name == 0x4252 && s.size >= 4) font->resolution = Big16(h, s.offset);
  // A font without a "BR" segment keeps the default of 300; segment bytes 02 58 give 600.
  // DrawGlyph divides by this value, so zero is refused here.
  if (font->resolution <= 0) return Refuse(why, "a bitmap font of resolution 0");
  return true;
}

}  // namespace

bool Session::FontOperation(const Operation& op) {
  const bool strict = options_.mode == Mode::kStrict;
  switch (op.tag) {
    case kBeginFontHeader: {
      const Value* name = op.Get(aFontName);
      if (!Expect(name != nullptr, "names no font", op)) return false;
      if (!Expect(!in_char_ && !image_, "inside a character or image", op)) return false;
      font_header_name_ = name->Text();
      // A name in use is refused, not replaced, even when its header was never completed;
      // RemoveFont has to free it first.
      if (!Expect(!fonts_.count(font_header_name_), "a font that is already defined", op)) return false;
      // The entry exists from here on with `complete` false, so BeginChar refuses it until
      // EndFontHeader has parsed the header.
      fonts_[font_header_name_] = Font{};
      in_font_header_ = true;
      return true;
    }
    case kReadFontHeader: {
      if (!Expect(in_font_header_, "outside a font header", op)) return false;
      const Value* length = op.Get(aFontHeaderLength);
      if (!Expect(length != nullptr, "lacks FontHeaderLength", op)) return false;
      if (!Expect((*length)[0] == double(op.data.size()),
                  "embedded data of " + std::to_string(op.data.size()) + " bytes where FontHeaderLength says " +
                      std::to_string(length->IntAt()),
                  op))
        return false;
      // A header may come in several reads: the pieces are joined in order and nothing is
      // interpreted before EndFontHeader.
      auto& header = fonts_[font_header_name_].header;
      header.insert(header.end(), op.data.begin(), op.data.end());
      return true;
    }
    case kEndFontHeader: {
      if (!Expect(in_font_header_, "outside a font header", op)) return false;
      // Cleared before parsing, so a refused header is no longer open, though its incomplete entry
      // stays in fonts_.
      in_font_header_ = false;
      Font& font = fonts_[font_header_name_];
      std::string why;
      if (!ParseFontHeader(&font, &why)) return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
      if (font.technology == 1) {
        std::vector<uint8_t> sfnt;
        // A trial with the header alone, as no character can have arrived yet; the bytes are
        // dropped and the outcome is what counts. Strict mode fails on it, while otherwise the
        // font still completes, with header_metrics left false.
        const bool rebuilt = RebuildTrueTypeFont(font, &sfnt, &why);
        if (strict && !rebuilt) return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
        font.header_metrics = rebuilt && HeaderCarriesMetrics(font);
      }
      font.complete = true;
      return true;
    }
    case kBeginChar: {
      const Value* name = op.Get(aFontName);
      if (!Expect(name != nullptr, "names no font", op)) return false;
      const auto found = fonts_.find(name->Text());
      if (!Expect(found != fonts_.end() && found->second.complete, "a font whose header was not read", op))
        return false;
      char_font_ = name->Text();
      in_char_ = true;
      return true;
    }
    case kReadChar: {
      if (!Expect(in_char_, "outside BeginChar", op)) return false;
      const Value* code = op.Get(aCharCode);
      const Value* size = op.Get(aCharDataSize);
      if (!Expect(code && size, "lacks CharCode or CharDataSize", op)) return false;
      if (!Expect((*size)[0] == double(op.data.size()),
                  "embedded data of " + std::to_string(op.data.size()) + " bytes where CharDataSize says " +
                      std::to_string(size->IntAt()),
                  op))
        return false;
      Font& font = fonts_[char_font_];
      Glyph glyph;
      const std::span<const uint8_t> d = op.data;
      // Both forms read bytes 0 and 1 before they test for their own longer prefix.
      if (!Expect(d.size() >= 2, "character data shorter than its header", op)) return false;
      if (font.technology == 254) {
        if (!Expect(d[0] == 0 && d[1] == 0 && d.size() >= 10, "bitmap character data of another form", op))
          return false;
        glyph.bitmap = true;
        // Left and top are signed, so bytes FF FE mean -2; width and height are unsigned.
        glyph.left = int16_t(Big16(d, 2));
        glyph.top = int16_t(Big16(d, 4));
        glyph.width = Big16(d, 6);
        glyph.height = Big16(d, 8);
        // Each row fills whole bytes: a glyph 10 wide and 12 high takes 2 * 12 = 24 bytes, 34 with
        // the prefix. Outside strict mode surplus bytes are accepted and left out of the glyph.
        const size_t bytes = size_t((glyph.width + 7) / 8) * size_t(glyph.height);
        if (!Expect(d.size() - 10 == bytes || (!strict && d.size() - 10 > bytes),
                    "bitmap character data of another size than its width and height", op))
          return false;
        glyph.bits.assign(d.begin() + 10, d.begin() + 10 + ptrdiff_t(bytes));
      } else {
        // Format 1: class 0 (glyph only), 1 (horizontal metrics), 2 (and a
        // top side bearing); then the glyph identifier and the glyph data.
        if (!Expect(d[0] == 1 && d[1] <= 2, "TrueType character data of another form", op)) return false;
        // Our module sends class 0 under a header with metrics, else class 1.
        if (!Expect(!strict || d[1] == (font.header_metrics ? 0 : 1),
                    "a TrueType character of another class than its header calls for", op))
          return false;
        // The identifier is the last two bytes of the prefix, at offset 4, 8 or 10 for class 0, 1
        // or 2.
        const size_t prefix = d[1] == 0 ? 6 : d[1] == 1 ? 10 : 12;
        // The length is tested first because Big16 does not check its offset. Data of 40 bytes
        // carries 38 in its size field.
        if (!Expect(d.size() >= prefix && Big16(d, 2) == d.size() - 2,
                    "TrueType character data whose size field is not its length less 2", op))
          return false;
        TrueTypeGlyph outline;
        outline.has_metrics = d[1] != 0;
        if (outline.has_metrics) {
          outline.left_side_bearing = int16_t(Big16(d, 4));
          outline.advance_width = Big16(d, 6);
        }
        const uint16_t id = Big16(d, prefix - 2);
        outline.data.assign(d.begin() + ptrdiff_t(prefix), d.end());
        // An identifier sent again replaces the earlier outline.
        font.outlines[id] = std::move(outline);
        // A face built earlier does not hold this outline; dropping it makes DrawOutline build one
        // from the current set.
        font.face.reset();
        glyph.glyph_id = id;
        // Code 0xFFFF carries the components of a composite glyph.
        if (code->IntAt() == 0xFFFF) return true;
      }
      // A code sent again replaces its glyph, and several codes may share one glyph identifier.
      font.glyphs[uint32_t(code->IntAt())] = std::move(glyph);
      return true;
    }
    case kEndChar:
      if (!Expect(in_char_, "outside BeginChar", op)) return false;
      in_char_ = false;
      return true;
    default: {  // RemoveFont
      const Value* name = op.Get(aFontName);
      // A missing name is treated like an undefined font, so `name` is not null past the next
      // check.
      const auto found = name ? fonts_.find(name->Text()) : fonts_.end();
      if (!Expect(found != fonts_.end(), "a font that is not defined", op)) return false;
      // The record has to be made before the erase, which destroys the font that `found` refers
      // to.
      KeepFont(found->first, found->second);
      fonts_.erase(found);
      // Outside strict mode the name stays selected, and text that follows goes to
      // ResidentTextOperation because the lookup fails, unless the name is defined again.
      if (strict && state_.font == name->Text()) state_.font.clear();
      return true;
    }
  }
}

// Spacing is optional in either direction, but when present has one entry for each character. It
// is added after the character is drawn: from x = 100 with spacings 20 and 30, two characters
// stand at 100 and 120 and the cursor ends at 150.
bool Session::TextOperation(const Operation& op) {
  const Value* text = op.Get(aTextData);
  if (!Expect(text != nullptr, "lacks TextData", op)) return false;
  const auto found = fonts_.find(state_.font);
  if (found == fonts_.end()) return ResidentTextOperation(op, *text);
  const Value* xs = op.Get(aXSpacingData);
  const Value* ys = op.Get(aYSpacingData);
  const size_t n = text->numbers.size();
  if (!Expect((!xs || xs->numbers.size() == n) && (!ys || ys->numbers.size() == n),
              "spacing data of another length than its text", op))
    return false;
  // Gathered over the whole text so that one operation adds at most one such note. The |= still
  // calls DrawGlyph after an earlier failure, where || would skip it.
  bool undrawn = false;
  for (size_t i = 0; i < n; ++i) {
    if (op.tag == kText && cr_) undrawn |= !DrawGlyph(found->second, uint32_t(text->IntAt(i)));
    // The cursor moves even when nothing is drawn, without a cairo context or for TextPath, so
    // that later operations start from the right place.
    if (xs) cursor_x_ += xs->numbers[i];
    if (ys) cursor_y_ += ys->numbers[i];
  }
  if (undrawn) result_->notes.push_back("characters that were not downloaded, or whose outline cannot be read, are not drawn");
  if (op.tag == kTextPath) result_->notes.push_back("TextPath is read but its outlines are not drawn");
  return true;
}

// Rebuilds a TrueType font from all outlines received so far; other technologies are recorded by
// name and technology alone. A failed rebuild does not stop the session: the record then has no
// font bytes, and rebuild_error is there for the reason.
void Session::KeepFont(const std::string& name, const Font& font) {
  DownloadedFontRecord record;
  record.name = name;
  record.technology = font.technology;
  if (font.technology == 1) {
    if (!RebuildTrueTypeFont(font, &record.sfnt, &record.rebuild_error)) record.sfnt.clear();
    for (const auto& [code, glyph] : font.glyphs) record.code_glyphs[code] = glyph.glyph_id;
    for (const auto& [id, outline] : font.outlines) {
      // Components sent under code 0xFFFF are listed here too, although no character code leads to
      // them.
      record.glyph_ids.push_back(id);
      if (outline.has_metrics) record.metrics[id] = {outline.left_side_bearing, outline.advance_width};
    }
  }
  result_->fonts.push_back(std::move(record));
}

// Fonts removed earlier are no longer in fonts_ and so are not recorded twice; a second call would
// repeat the ones that remain.
void Session::KeepRemainingFonts() {
  for (const auto& [name, font] : fonts_) KeepFont(name, font);
}

namespace {

// Keeps the pen position in font units between FreeType's callbacks, because ConicTo needs the
// start of its segment and FreeType does not pass it.
struct OutlineSink {
  cairo_t* cr;
  double last_x = 0, last_y = 0;
};

// FreeType does not report the end of a contour, so the previous one is closed when the next
// begins, and DrawOutline closes the last. Before the first contour the close has no effect.
// Returning 0 lets the decomposition go on.
int MoveTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  cairo_close_path(sink->cr);
  cairo_move_to(sink->cr, double(to->x), double(to->y));
  sink->last_x = double(to->x);
  sink->last_y = double(to->y);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  cairo_line_to(sink->cr, double(to->x), double(to->y));
  sink->last_x = double(to->x);
  sink->last_y = double(to->y);
  return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  // The quadratic segment as the cubic with the same curve.
  const double x0 = sink->last_x, y0 = sink->last_y;
  // Each cubic control point lies two thirds of the way from an end point to the quadratic one:
  // from 0 by way of 30 to 60, they are 20 and 40.
  const double x1 = x0 + 2.0 / 3.0 * (double(c->x) - x0), y1 = y0 + 2.0 / 3.0 * (double(c->y) - y0);
  const double x2 = double(to->x) + 2.0 / 3.0 * (double(c->x) - double(to->x));
  const double y2 = double(to->y) + 2.0 / 3.0 * (double(c->y) - double(to->y));
  cairo_curve_to(sink->cr, x1, y1, x2, y2, double(to->x), double(to->y));
  sink->last_x = double(to->x);
  sink->last_y = double(to->y);
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  cairo_curve_to(sink->cr, double(c1->x), double(c1->y), double(c2->x), double(c2->y), double(to->x), double(to->y));
  sink->last_x = double(to->x);
  sink->last_y = double(to->y);
  return 0;
}

}  // namespace

// A TrueType glyph from the rebuilt font, its em scaled to the character
// size, the baseline at the cursor.
bool Session::DrawOutline(Font& font, const Glyph& glyph) {
  // Kept for later characters until ReadChar adds an outline and drops it.
  if (!font.face) font.face = OpenRebuiltFace(font);
  if (!font.face) return false;
  FT_Face face = font.face->face;
  // Unscaled loading gives coordinates in font units, which the matrix below expects.
  if (FT_Load_Glyph(face, FT_UInt(glyph.glyph_id), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  // A null brush counts as drawn, so no note is made. The test follows the load, so an unreadable
  // outline is still reported. An em of zero would be divided by in the next line.
  if (state_.brush.kind == 0 || face->units_per_EM == 0) return true;
  const double em = state_.char_size / double(face->units_per_EM);
  // Font units (pointing up) scaled to the character size, then sheared,
  // then turned by the character angle.
  cairo_matrix_t whole, part;
  // The minus turns the y axis over. With size 100 and 2048 units to the em, a point 1024 units
  // above the baseline lands at y = -50.
  cairo_matrix_init_scale(&whole, em * state_.char_scale_x, -em * state_.char_scale_y);
  // With char_shear_x = 0.5, a point at y = -40 moves 20 to the right, so the glyph leans forward.
  cairo_matrix_init(&part, 1, -state_.char_shear_y, -state_.char_shear_x, 1, 0, 0);
  // cairo applies the first factor first, so the order of these products is the order of the
  // steps.
  cairo_matrix_multiply(&whole, &whole, &part);
  cairo_matrix_init_rotate(&part, -state_.char_angle * M_PI / 180.0);
  cairo_matrix_multiply(&whole, &whole, &part);
  // A transform cairo cannot invert would stop all drawing of the page.
  cairo_matrix_t inverse = whole;
  // The test inverts a copy, since cairo_matrix_invert overwrites its argument. A character size
  // of 0 ends here and counts as drawn.
  if (!std::isfinite(whole.xx + whole.xy + whole.yx + whole.yy) || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
    return true;
  cairo_save(cr_);
  // Set outside the glyph's matrix, so that shear and rotation pivot on the cursor.
  cairo_translate(cr_, cursor_x_, cursor_y_);
  cairo_transform(cr_, &whole);
  cairo_new_path(cr_);
  OutlineSink sink{cr_};
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
  cairo_close_path(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  ApplySource(state_.brush);
  cairo_fill(cr_);
  cairo_restore(cr_);
  return true;
}

// False means that the code has no glyph or its outline cannot be read, which TextOperation notes.
// A glyph that is blank by intent, such as one of zero width, gives true.
bool Session::DrawGlyph(Font& font, uint32_t code) {
  const auto found = font.glyphs.find(code);
  if (found == font.glyphs.end()) return false;
  if (!found->second.bitmap) return found->second.glyph_id >= 0 && DrawOutline(font, found->second);
  if (state_.brush.kind == 0) return true;  // a null brush paints no glyph
  const Glyph& g = found->second;
  if (g.width == 0 || g.height == 0) return true;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, g.width, g.height);
  const int stride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // Source rows step by `row` and mask rows by cairo's stride, which may be wider than the glyph.
  // Pixel 10 of a row is bit 5 of its second byte.
  const size_t row = size_t((g.width + 7) / 8);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      data[y * stride + x] = (g.bits[size_t(y) * row + size_t(x / 8)] >> (7 - x % 8)) & 1 ? 0xFF : 0;
  // cairo has to be told that the pixels were written directly, before it reads them.
  cairo_surface_mark_dirty(mask);
  cairo_save(cr_);
  cairo_translate(cr_, cursor_x_, cursor_y_);
  // One glyph pixel becomes units per inch over dots per inch: 600 over 300 makes it 2 user units
  // wide.
  cairo_scale(cr_, units_x_ / font.resolution, units_y_ / font.resolution);
  ApplySource(state_.brush);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  // A pattern matrix maps from user space to the pattern, so the signs are reversed: left 3 and
  // top 20 put the mask's corner 3 glyph pixels right of the cursor and 20 above it.
  cairo_matrix_init_translate(&m, -g.left, g.top);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_mask(cr_, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
  cairo_surface_destroy(mask);
  return true;
}

}  // namespace pxl_testing
