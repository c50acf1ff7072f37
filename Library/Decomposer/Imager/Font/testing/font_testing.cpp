/*
 * Gives the font tests two views of one glyph to compare. Face loads a character with FreeType and
 * either turns its outline into a path for the rasteriser or renders it as a reference picture.
 * FromImage unpacks a finished glyph image into the same picture form, after which Compare counts
 * the pixels that differ and Text prints them. Setup errors are thrown as exceptions.
 */
#include "Imager/Font/testing/font_testing.h"

#include FT_OUTLINE_H

#include <stdexcept>

namespace velgfx::font::testing {

Heap::Heap(uint32_t bytes) : list_(bytes), render_(1u << 18) {
  memory_ = IMG_Memory_Create(list_.data(), render_.data(), uint32_t(list_.size()), uint32_t(render_.size()), 2,
                              "/tmp/");
  if (!memory_) throw std::runtime_error("no imager heap");
}
// The context is destroyed here, while the two vectors it works in still exist; they are members
// and go after this body.
Heap::~Heap() { IMG_Memory_Destroy(memory_); }

// The number of points is not checked against the code, so callers must pass as many as the code
// takes.
void OwnedPath::Add(uint8_t code, std::initializer_list<IMG_GlyphPoint> pts) {
  if (codeCount % 2 == 0) codes.push_back(uint8_t(code << 4));
  else codes.back() |= code;
  ++codeCount;
  points.insert(points.end(), pts);
}

Face::Face(const char* file, int ppem) {
  if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, file, 0, &face_) != 0)
    throw std::runtime_error(std::string("no face ") + file);
  // At 72 dpi a point is a pixel, so ppem in 26.6 units sets the size in pixels.
  FT_Set_Char_Size(face_, ppem * 64, ppem * 64, 72, 72);
}
Face::~Face() {
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

namespace {

// 26.6 units with y up become pixels with y down: (128, 64) gives (2, -1).
IMG_GlyphPoint Device(const FT_Vector* v) { return IMG_GlyphPoint{float(v->x / 64.0), float(-v->y / 64.0)}; }

struct Builder {
  OwnedPath path;
  bool open = false;
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  // FreeType does not report the end of a contour, so the next move closes the one before it, and
  // Outline closes the last.
  if (b->open) b->path.Add(IMG_GLYPH_CLOSE, {});
  b->path.Add(IMG_GLYPH_MOVE, {Device(to)});
  b->open = true;
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->path.Add(IMG_GLYPH_LINE, {Device(to)});
  return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->path.Add(IMG_GLYPH_QUADRATIC, {Device(c), Device(to)});
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->path.Add(IMG_GLYPH_CUBIC, {Device(c1), Device(c2), Device(to)});
  return 0;
}

}  // namespace

OwnedPath Face::Outline(uint32_t character) const {
  // A character the face lacks maps to glyph 0 and does not throw.
  if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, character), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    throw std::runtime_error("no glyph");
  Builder b;
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline_Decompose(&face_->glyph->outline, &funcs, &b);
  if (b.open) b.path.Add(IMG_GLYPH_CLOSE, {});
  b.path.Add(IMG_GLYPH_END, {});
  return b.path;
}

Picture Face::Render(uint32_t character, int32_t ox, int32_t oy, int32_t width, int32_t height) const {
  // The glyph is loaded afresh on each call because the translation below changes the slot's
  // outline in place.
  FT_Load_Glyph(face_, FT_Get_Char_Index(face_, character), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  FT_Outline& outline = face_->glyph->outline;
  // Device row r is FreeType's bitmap row r when the outline moves by
  // (-ox, height + oy).
  FT_Outline_Translate(&outline, -FT_Pos(ox) * 64, (FT_Pos(height) + oy) * 64);
  // Rows are padded to 4 bytes, so a width of 33 gives 8. A positive pitch puts the top row first.
  const int pitch = (width + 31) / 32 * 4;
  std::vector<uint8_t> buffer(size_t(pitch) * height, 0);
  FT_Bitmap bitmap{};
  bitmap.rows = unsigned(height);
  bitmap.width = unsigned(width);
  bitmap.pitch = pitch;
  bitmap.buffer = buffer.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  bitmap.num_grays = 2;
  FT_Outline_Get_Bitmap(library_, &outline, &bitmap);
  Picture p{width, height, std::vector<uint8_t>(size_t(width) * height)};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.pixels[size_t(y) * width + x] = (buffer[y * pitch + x / 8] >> (7 - x % 8)) & 1;
  return p;
}

Picture FromImage(const IMG_GlyphImage& image) {
  Picture p{image.width, image.rows, std::vector<uint8_t>(size_t(image.width) * image.rows)};
  if (image.form == 1) {
    for (int32_t y = 0; y < image.rows; ++y)
      for (int32_t x = 0; x < image.width; ++x)
        p.pixels[size_t(y) * image.width + x] = (image.bits[y * image.bytesPerRow + x / 8] >> (7 - x % 8)) & 1;
  } else {
    // The pairs of all rows follow one another, so this index is not reset per row: with counts 2,
    // 0, 1 the third row uses pair 2.
    int32_t at = 0;
    for (int32_t y = 0; y < image.rows; ++y)
      for (int32_t k = 0; k < image.rowCounts[y]; ++k, ++at)
        for (int32_t x = image.runs[2 * at]; x <= image.runs[2 * at + 1]; ++x) p.pixels[size_t(y) * image.width + x] = 1;
  }
  return p;
}

Difference Compare(const Picture& ours, const Picture& reference) {
  Difference d;
  // The larger extent of the two is scanned, and pixels outside a picture read as blank, so a
  // difference in size shows up as differing ink.
  const int32_t w = std::max(ours.width, reference.width), h = std::max(ours.height, reference.height);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t r = reference.at(x, y);
      d.ink += r;
      // Ink on the picture's border counts as edge, since its outer neighbours read as blank. A
      // single ink pixel in the middle of a 3 by 3 reference makes all 9 pixels edges.
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || reference.at(x + dx, y + dy) != r;
      d.edges += edge;
      if (ours.at(x, y) == r) continue;
      ++d.differing;
      if (!edge) ++d.inner;
    }
  }
  return d;
}

std::string Text(const Picture& ours, const Picture& reference) {
  std::string out;
  // The pictures are laid over each other from the top left, one line of text per row.
  const int32_t w = std::max(ours.width, reference.width), h = std::max(ours.height, reference.height);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int a = ours.at(x, y), b = reference.at(x, y);
      out += a && b ? '#' : a ? 'o' : b ? 'x' : '.';
    }
    out += '\n';
  }
  return out;
}

}  // namespace velgfx::font::testing
