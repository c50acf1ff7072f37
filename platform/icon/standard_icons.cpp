// Our own drawings of the standard icons, on a 32-unit grid scaled to the
// size asked, without antialiasing so that pictures are exact.
#include "icon/standard_icons.h"

#include <cairo.h>

#include <cmath>

namespace velwin::icon {
namespace {

void Rgb(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void Disc(cairo_t* cr, unsigned fill) {
  cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
  Rgb(cr, fill);
  cairo_fill(cr);
}

void Bar(cairo_t* cr, double x, double y, double w, double h, unsigned rgb) {
  cairo_rectangle(cr, x, y, w, h);
  Rgb(cr, rgb);
  cairo_fill(cr);
}

void Draw(cairo_t* cr, int id) {
  constexpr unsigned kWhite = 0xFFFFFF, kBlue = 0x1C5FC8, kRed = 0xD42020, kYellow = 0xF8C81C, kDark = 0x202020;
  switch (id) {
    case 32512:  // application: a window
    case 32517:
      Bar(cr, 2, 4, 28, 24, 0x606060);
      Bar(cr, 3, 5, 26, 22, kWhite);
      Bar(cr, 3, 5, 26, 5, kBlue);
      break;
    case 32513:  // error: a white cross on red
      Disc(cr, kRed);
      cairo_set_line_width(cr, 4);
      cairo_move_to(cr, 10, 10);
      cairo_line_to(cr, 22, 22);
      cairo_move_to(cr, 22, 10);
      cairo_line_to(cr, 10, 22);
      Rgb(cr, kWhite);
      cairo_stroke(cr);
      break;
    case 32514:  // question: a white question mark on blue
      Disc(cr, kBlue);
      cairo_set_line_width(cr, 3.5);
      cairo_arc(cr, 16, 12, 5, M_PI, 2.3 * M_PI);
      cairo_line_to(cr, 16, 19);
      Rgb(cr, kWhite);
      cairo_stroke(cr);
      Bar(cr, 14, 22, 4, 4, kWhite);
      break;
    case 32515:  // warning: an exclamation mark on a yellow triangle
      cairo_move_to(cr, 16, 1);
      cairo_line_to(cr, 31, 29);
      cairo_line_to(cr, 1, 29);
      cairo_close_path(cr);
      Rgb(cr, kDark);
      cairo_fill(cr);
      cairo_move_to(cr, 16, 4);
      cairo_line_to(cr, 28.5, 27.5);
      cairo_line_to(cr, 3.5, 27.5);
      cairo_close_path(cr);
      Rgb(cr, kYellow);
      cairo_fill(cr);
      Bar(cr, 14, 10, 4, 10, kDark);
      Bar(cr, 14, 22, 4, 3, kDark);
      break;
    case 32516:  // information: a white i on blue
      Disc(cr, kBlue);
      Bar(cr, 14, 7, 4, 4, kWhite);
      Bar(cr, 14, 13, 4, 12, kWhite);
      break;
    default:  // 32518, shield: blue and yellow quarters
      cairo_move_to(cr, 4, 3);
      cairo_line_to(cr, 28, 3);
      cairo_line_to(cr, 28, 16);
      cairo_curve_to(cr, 28, 24, 22, 28, 16, 31);
      cairo_curve_to(cr, 10, 28, 4, 24, 4, 16);
      cairo_close_path(cr);
      cairo_clip(cr);
      Bar(cr, 0, 0, 16, 16, kBlue);
      Bar(cr, 16, 16, 16, 16, kBlue);
      Bar(cr, 16, 0, 16, 16, kYellow);
      Bar(cr, 0, 16, 16, 16, kYellow);
      break;
  }
}

}  // namespace

bool StandardIcon(int id, int width, int height, Picture* out) {
  if (id < 32512 || id > 32518) return false;
  return DrawnIcon(width, height, [id](cairo_t* cr) { Draw(cr, id); }, out);
}

bool DrawnIcon(int width, int height, const std::function<void(cairo_t*)>& draw, Picture* out) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, width / 32.0, height / 32.0);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  Picture p;
  p.width = width;
  p.height = height;
  p.alpha = true;
  p.pixels.resize(size_t(width) * size_t(height));
  p.mask.assign(p.pixels.size(), 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    // Without antialiasing every pixel is opaque or clear, so cairo's
    // premultiplied values are the colours themselves.
    for (int x = 0; x < width; ++x) p.pixels[size_t(y) * size_t(width) + size_t(x)] = row[x];
  }
  cairo_surface_destroy(surface);
  *out = std::move(p);
  return true;
}

}  // namespace velwin::icon
