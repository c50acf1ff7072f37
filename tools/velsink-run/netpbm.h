#pragma once
// PGM (P5, 8-bit) and PAM (P7, DEPTH 1 or 4, MAXVAL 255) images: read a band
// of rows at a time, so that a page costs the memory of its rows in use, or
// read and written whole for small pictures (line dumps, tests).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct NetpbmImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 1;  // bytes a pixel
  std::vector<uint8_t> pixels;
};

class NetpbmReader {
 public:
  // Empty on success, else why the file is refused. Reads the header and,
  // for a regular file, checks that it holds every sample the header
  // announces; no sample is read yet.
  std::string Open(const std::string& path);
  // The same on an open stream, which the reader takes over; `name` names
  // it in the reasons.
  std::string Open(std::FILE* file, const std::string& name);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Depth() const { return depth_; }
  size_t RowBytes() const { return size_t(width_) * size_t(depth_); }
  // The next `rows` rows into `out` (RowBytes() each); false when the file
  // ends before them or cannot be read.
  bool ReadRows(int32_t rows, uint8_t* out);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  bool Token(std::string* out);
  std::unique_ptr<std::FILE, Closer> file_;
  size_t headerBytes_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t depth_ = 1;
};

// Empty on success, else why the file is refused.
std::string ReadNetpbm(const std::string& path, NetpbmImage* image);
// PGM for depth 1, PAM (TUPLTYPE CMYK) for depth 4; false when not written.
bool WriteNetpbm(const std::string& path, const NetpbmImage& image);
