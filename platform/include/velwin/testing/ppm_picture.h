#pragma once
// A binary PPM (P6, maxval 255) as pdftoppm and pdfimages write it.
#include <array>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace velwin::testing {

struct PpmPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False when the file is missing, of another kind, or cut short.
bool ReadPpm(const std::filesystem::path& path, PpmPicture* picture);

}  // namespace velwin::testing
