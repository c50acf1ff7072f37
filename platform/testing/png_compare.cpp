/*
 * Compares pictures with a reference PNG, allowing a limited number of differing pixels and a
 * limited difference per colour channel. SnapshotMatches writes a window's picture to a temporary
 * file, lets UpdateReferenceIfAsked replace the reference, and leaves the verdict to PngMatches.
 * The reason for a failure goes into why, which is left alone on success.
 */
#include "velwin/testing/png_compare.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

#include "velwin/paint.h"

namespace velwin::testing {

bool PngMatches(const std::filesystem::path& got, const std::filesystem::path& reference, int max_pixels,
                int max_delta, std::string* why) {
  cairo_surface_t* a = cairo_image_surface_create_from_png(got.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(reference.c_str());
  bool ok = true;
  // On failure cairo returns a surface in an error state, not null, so both can be asked for their
  // status and destroyed below.
  if (cairo_surface_status(a) != CAIRO_STATUS_SUCCESS || cairo_surface_status(b) != CAIRO_STATUS_SUCCESS) {
    *why = "a picture could not be read: " + got.string() + " / " + reference.string();
    ok = false;
  } else if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
             cairo_image_surface_get_height(a) != cairo_image_surface_get_height(b)) {
    *why = "the sizes differ";
    ok = false;
  } else {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    int differing = 0, worst = 0;
    for (int y = 0; y < h; ++y) {
      const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
      const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
      for (int x = 0; x < w; ++x) {
        int d = 0;
        // Takes the largest difference of the three low bytes; the top byte is ignored. For
        // 0x102030 against 0x122031 d is 2, and the pixel counts once.
        for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
        if (d > 0) ++differing;
        worst = std::max(worst, d);
      }
    }
    // Both limits are inclusive and both must hold.
    if (differing > max_pixels || worst > max_delta) {
      *why = std::to_string(differing) + " pixels differ, by up to " + std::to_string(worst);
      ok = false;
    }
  }
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return ok;
}

void UpdateReferenceIfAsked(const std::filesystem::path& got, const std::filesystem::path& reference) {
  // The variable only has to exist; its value is not read.
  if (std::getenv("VEL_UPDATE_REFERENCES"))
    std::filesystem::copy_file(got, reference, std::filesystem::copy_options::overwrite_existing);
}

bool SnapshotMatches(HWND window, const std::filesystem::path& reference, int max_pixels, int max_delta,
                     std::string* why) {
  const std::filesystem::path got =
      std::filesystem::temp_directory_path() / ("vel-" + reference.stem().string() + "-got.png");
  if (!paint::SnapshotPng(window, got.string())) {
    *why = "no snapshot";
    return false;
  }
  // Has to come before the comparison, which then reads the new reference.
  UpdateReferenceIfAsked(got, reference);
  const bool same = PngMatches(got, reference, max_pixels, max_delta, why);
  std::filesystem::remove(got);
  return same;
}

}  // namespace velwin::testing
