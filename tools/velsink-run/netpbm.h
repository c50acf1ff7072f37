#pragma once
// PGM (P5, 8-bit) and PAM (P7, DEPTH 1 or 4, MAXVAL 255) images, read and
// written whole.
#include <cstdint>
#include <string>
#include <vector>

struct NetpbmImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 1;  // bytes a pixel
  std::vector<uint8_t> pixels;
};

// Empty on success, else why the file is refused.
std::string ReadNetpbm(const std::string& path, NetpbmImage* image);
// PGM for depth 1, PAM (TUPLTYPE CMYK) for depth 4; false when not written.
bool WriteNetpbm(const std::string& path, const NetpbmImage& image);
