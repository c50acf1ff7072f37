/*
 * Draws figures, strokes and ellipses with cairo into a fresh surface per call and returns the
 * result as a packed mask of zeros and ones. Compare then sets such a mask against another of the
 * same size, telling edges that moved by one pixel from real differences in shape.
 */
#include "cairo_reference.h"

#include <cairo.h>

#include <cmath>

namespace velgfx::testing {

namespace {

// Owns the surface and its drawing context, and destroys both. It must stay a local that is not
// copied, since a copy would release the same two handles again.
struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(int32_t w, int32_t h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
  }
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::vector<uint8_t> mask(int32_t w, int32_t h) {
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // Cairo pads its rows, so the source is stepped by the stride while the output is packed at w
    // bytes a row.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = data[y * stride + x] ? 1 : 0;
    return out;
  }
};

void AddFigures(cairo_t* cr, const std::vector<Figure>& figures) {
  for (const Figure& f : figures) {
    // An empty figure has no first point to move to.
    if (f.points.empty()) continue;
    cairo_move_to(cr, f.points[0].x, f.points[0].y);
    for (size_t i = 1; i < f.points.size(); ++i) cairo_line_to(cr, f.points[i].x, f.points[i].y);
    // Closing matters to strokes, which get a joint instead of two caps; cairo closes open figures
    // by itself when filling.
    if (f.closed) cairo_close_path(cr);
  }
}

}  // namespace

std::vector<uint8_t> CairoFill(int32_t w, int32_t h, const std::vector<Figure>& figures, bool winding) {
  Surface s(w, h);
  cairo_set_fill_rule(s.cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  AddFigures(s.cr, figures);
  cairo_fill(s.cr);
  return s.mask(w, h);
}

std::vector<uint8_t> CairoStroke(int32_t w, int32_t h, const std::vector<Figure>& figures, const StrokeStyle& st) {
  Surface s(w, h);
  cairo_set_line_width(s.cr, st.width);
  // Both tables are indexed by our own numbers, so cap and join must lie in 0 to 2.
  static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
  static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
  cairo_set_line_cap(s.cr, caps[st.cap]);
  cairo_set_line_join(s.cr, joins[st.join]);
  // Ours compares twice the mitre's reach with limit x width; cairo's limit
  // is the ratio of the mitre length to the width: the same number.
  cairo_set_miter_limit(s.cr, st.miterLimit);
  if (!st.dashes.empty()) cairo_set_dash(s.cr, st.dashes.data(), static_cast<int>(st.dashes.size()), 0);
  AddFigures(s.cr, figures);
  cairo_stroke(s.cr);
  return s.mask(w, h);
}

std::vector<uint8_t> CairoEllipse(int32_t w, int32_t h, IMG_Point c, double rx, double ry) {
  Surface s(w, h);
  // The unit circle is stretched into the ellipse by the matrix, so both radii must be nonzero.
  // The path is already fixed in device space when the matrix is restored.
  cairo_save(s.cr);
  cairo_translate(s.cr, c.x, c.y);
  cairo_scale(s.cr, rx, ry);
  cairo_arc(s.cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(s.cr);
  cairo_fill(s.cr);
  return s.mask(w, h);
}

Difference Compare(int32_t w, int32_t h, const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs) {
  Difference d;
  // Positions outside the mask count as unpainted, which lets the neighbour search run over the
  // border.
  auto on = [&](const std::vector<uint8_t>& m, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y) * w + x] != 0;
  };
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const bool a = on(ours, x, y), b = on(theirs, x, y);
      if (a == b) continue;
      // The count goes on past 12; just the text is cut short.
      if (++d.differing <= 12)
        d.where += "(" + std::to_string(x) + "," + std::to_string(y) + (a ? " ours)" : " theirs)");
      // The painted pixel must touch the other's painted area, and the
      // unpainted one its unpainted area: an edge moved by one pixel.
      const std::vector<uint8_t>& other = a ? theirs : ours;
      // If ours paints (5,5) and theirs (6,6), two pixels differ, but each finds the other as a
      // painted neighbour, so beyondOnePixel stays 0.
      bool near = false;
      for (int32_t dy = -1; dy <= 1 && !near; ++dy)
        for (int32_t dx = -1; dx <= 1 && !near; ++dx) near = on(other, x + dx, y + dy);
      if (!near && ++d.beyondOnePixel <= 12)
        d.where += " beyond (" + std::to_string(x) + "," + std::to_string(y) + (a ? " ours)" : " theirs)");
    }
  }
  return d;
}

}  // namespace velgfx::testing
