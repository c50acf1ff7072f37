// Downloaded fonts (header and characters) and text drawn with them.
#include <algorithm>

#include "pxl_session.h"
#include "pxl_tags.h"

namespace pxl_testing {
namespace {

uint16_t Big16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// The font header: format 0, orientation, symbol set (2), technology
// (1 TrueType, 254 bitmap), variety, character count (2), then segments
// of a two-letter name and a size (32-bit; 16-bit in older streams, taken
// when the 32-bit reading does not end at the header's end); "BR" holds a
// bitmap font's resolution.
bool ReadSegments(Font* font, size_t size_bytes) {
  const std::span<const uint8_t> h = font->header;
  size_t at = 8;
  while (at + 2 + size_bytes <= h.size()) {
    size_t size = 0;
    for (size_t i = 0; i < size_bytes; ++i) size = size << 8 | h[at + 2 + i];
    const size_t data = at + 2 + size_bytes;
    if (size > h.size() - data) return false;
    if (h[at] == 'B' && h[at + 1] == 'R' && size >= 4) font->resolution = Big16(h, data);
    at = data + size;
  }
  return at == h.size();
}

bool ParseFontHeader(Font* font, std::string* why) {
  const std::span<const uint8_t> h = font->header;
  if (h.size() < 8) return *why = "a font header shorter than 8 bytes", false;
  if (h[0] != 0) return *why = "a font header of an unknown format", false;
  font->technology = h[4];
  if (font->technology != 1 && font->technology != 254) return *why = "a font header of an unknown technology", false;
  if (!ReadSegments(font, 4) && !ReadSegments(font, 2)) return *why = "font header segments that do not end with the header", false;
  if (font->resolution <= 0) return *why = "a bitmap font of resolution 0", false;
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
      if (!Expect(!fonts_.count(font_header_name_), "a font that is already defined", op)) return false;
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
      auto& header = fonts_[font_header_name_].header;
      header.insert(header.end(), op.data.begin(), op.data.end());
      return true;
    }
    case kEndFontHeader: {
      if (!Expect(in_font_header_, "outside a font header", op)) return false;
      in_font_header_ = false;
      Font& font = fonts_[font_header_name_];
      std::string why;
      if (!ParseFontHeader(&font, &why)) return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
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
      if (!Expect(d.size() >= 2, "character data shorter than its header", op)) return false;
      if (font.technology == 254) {
        if (!Expect(d[0] == 0 && d[1] == 0 && d.size() >= 10, "bitmap character data of another form", op))
          return false;
        glyph.bitmap = true;
        glyph.left = int16_t(Big16(d, 2));
        glyph.top = int16_t(Big16(d, 4));
        glyph.width = Big16(d, 6);
        glyph.height = Big16(d, 8);
        const size_t bytes = size_t((glyph.width + 7) / 8) * size_t(glyph.height);
        if (!Expect(d.size() - 10 == bytes || (!strict && d.size() - 10 > bytes),
                    "bitmap character data of another size than its width and height", op))
          return false;
        glyph.bits.assign(d.begin() + 10, d.begin() + 10 + ptrdiff_t(bytes));
      } else {
        // TrueType glyph data: format 1, class 1 or 2, then the size and the glyph.
        if (!Expect(d[0] == 1 && (d[1] == 1 || d[1] == 2), "TrueType character data of another form", op))
          return false;
      }
      font.glyphs[uint32_t(code->IntAt())] = std::move(glyph);
      return true;
    }
    case kEndChar:
      if (!Expect(in_char_, "outside BeginChar", op)) return false;
      in_char_ = false;
      return true;
    default: {  // RemoveFont
      const Value* name = op.Get(aFontName);
      if (!Expect(name && fonts_.erase(name->Text()) == 1, "a font that is not defined", op)) return false;
      if (strict && state_.font == name->Text()) state_.font.clear();
      return true;
    }
  }
}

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
  bool undrawn = false;
  for (size_t i = 0; i < n; ++i) {
    if (op.tag == kText && cr_) undrawn |= !DrawGlyph(found->second, uint32_t(text->IntAt(i)));
    if (xs) cursor_x_ += xs->numbers[i];
    if (ys) cursor_y_ += ys->numbers[i];
  }
  if (undrawn) result_->notes.push_back("characters that are not bitmaps, or not downloaded, are not drawn");
  if (op.tag == kTextPath) result_->notes.push_back("TextPath is read but its outlines are not drawn");
  return true;
}

bool Session::DrawGlyph(const Font& font, uint32_t code) {
  const auto found = font.glyphs.find(code);
  if (found == font.glyphs.end() || !found->second.bitmap) return false;
  if (state_.brush.kind == 0) return true;  // a null brush paints no glyph
  const Glyph& g = found->second;
  if (g.width == 0 || g.height == 0) return true;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, g.width, g.height);
  const int stride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const size_t row = size_t((g.width + 7) / 8);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      data[y * stride + x] = (g.bits[size_t(y) * row + size_t(x / 8)] >> (7 - x % 8)) & 1 ? 0xFF : 0;
  cairo_surface_mark_dirty(mask);
  cairo_save(cr_);
  cairo_translate(cr_, cursor_x_, cursor_y_);
  cairo_scale(cr_, units_x_ / font.resolution, units_y_ / font.resolution);
  ApplySource(state_.brush);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -g.left, g.top);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_mask(cr_, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
  cairo_surface_destroy(mask);
  return true;
}

}  // namespace pxl_testing
