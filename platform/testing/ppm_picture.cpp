/*
 * Reads a binary PPM with 8-bit samples into memory, three bytes a pixel in file order.
 */
#include "velwin/testing/ppm_picture.h"

#include <fstream>
#include <string>

namespace velwin::testing {

bool ReadPpm(const std::filesystem::path& path, PpmPicture* picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture->width >> picture->height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || picture->width <= 0 || picture->height <= 0) return false;
  in.get();  // the single white space before the pixels
  picture->rgb.resize(size_t(picture->width) * size_t(picture->height) * 3);
  in.read(reinterpret_cast<char*>(picture->rgb.data()), std::streamsize(picture->rgb.size()));
  // A file with too few pixel bytes fails here, when the picture already has its size and buffer,
  // so its contents count only on true.
  return bool(in);
}

}  // namespace velwin::testing
