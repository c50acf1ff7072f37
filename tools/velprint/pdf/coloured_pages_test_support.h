#pragma once
// Documents whose pages show which page they are, written with cairo: on
// every A4 page a box of the page's own colour around the centre and a black
// mark near the upper-left corner (so a page turned or mirrored shows it).
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velprint::testing {

inline constexpr double kA4Width = 595.0, kA4Height = 842.0;  // points
// The mark, from the upper-left corner, and the box around the centre.
inline constexpr double kMarkFrom = 40, kMarkSide = 100;
inline constexpr double kBoxSide = 300;

inline void DrawColouredPage(cairo_t* cr, double width, double height, double scale, uint32_t colour) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
  cairo_rectangle(cr, (width - kBoxSide) / 2, (height - kBoxSide) / 2, kBoxSide, kBoxSide);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, kMarkFrom, kMarkFrom, kMarkSide, kMarkSide);
  cairo_fill(cr);
}

// A PDF document of one A4 page a colour (0xRRGGBB).
inline void WriteColouredPdf(const std::filesystem::path& path, const std::vector<uint32_t>& colours) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kA4Width, kA4Height);
  cairo_t* cr = cairo_create(surface);
  for (uint32_t colour : colours) {
    cairo_save(cr);
    DrawColouredPage(cr, kA4Width, kA4Height, 1.0, colour);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// The same page as a PNG image at `dpi`.
inline void WriteColouredPng(const std::filesystem::path& path, uint32_t colour, double dpi = 72) {
  const double scale = dpi / 72;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kA4Width * scale),
                                                        static_cast<int>(kA4Height * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  DrawColouredPage(cr, kA4Width, kA4Height, scale, colour);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
}

}  // namespace velprint::testing
