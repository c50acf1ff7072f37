// PGM and PAM images.
#include "netpbm.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// A header longer than this is no picture header (comments without end).
constexpr size_t kMaxHeaderBytes = 64 * 1024;

bool Int(const std::string& t, int32_t* v) {
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  *v = std::stoi(t);
  return true;
}

}  // namespace

// The next header token, skipping white space and comments; false at the
// end of the file or past the header's limit.
bool NetpbmReader::Token(std::string* out) {
  out->clear();
  int c = 0;
  bool comment = false;
  while (headerBytes_ < kMaxHeaderBytes && (c = std::getc(file_.get())) != EOF) {
    ++headerBytes_;
    if (comment) {
      comment = c != '\n';
    } else if (c == '#') {
      comment = true;
    } else if (!std::isspace(c)) {
      break;
    }
  }
  if (c == EOF || comment || headerBytes_ >= kMaxHeaderBytes) return false;
  *out += char(c);
  // The token ends at a white-space byte, which is taken with it: after
  // the last token that is the one byte before the samples.
  while (headerBytes_ < kMaxHeaderBytes && (c = std::getc(file_.get())) != EOF) {
    ++headerBytes_;
    if (std::isspace(c)) return true;
    *out += char(c);
  }
  return false;
}

std::string NetpbmReader::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "cannot read " + path + ": " + std::strerror(errno);
  return Open(file, path);
}

std::string NetpbmReader::Open(std::FILE* file, const std::string& path) {
  file_.reset(file);
  headerBytes_ = 0;
  std::string t;
  if (!Token(&t)) return path + ": empty or no picture header";
  int32_t maxval = 0;
  if (t == "P5") {
    std::string w, h, m;
    if (!Token(&w) || !Token(&h) || !Token(&m) || !Int(w, &width_) || !Int(h, &height_) || !Int(m, &maxval))
      return path + ": bad PGM header";
    depth_ = 1;
  } else if (t == "P7") {
    depth_ = 0;
    for (;;) {
      if (!Token(&t)) return path + ": PAM header without ENDHDR";
      if (t == "ENDHDR") break;
      std::string v;
      if (!Token(&v)) return path + ": PAM header cut short";
      if (t == "WIDTH" && !Int(v, &width_)) return path + ": bad WIDTH";
      if (t == "HEIGHT" && !Int(v, &height_)) return path + ": bad HEIGHT";
      if (t == "DEPTH" && !Int(v, &depth_)) return path + ": bad DEPTH";
      if (t == "MAXVAL" && !Int(v, &maxval)) return path + ": bad MAXVAL";
    }
  } else {
    return path + ": neither PGM (P5) nor PAM (P7)";
  }
  if (maxval != 255) return path + ": only 8-bit samples (MAXVAL 255)";
  if (depth_ != 1 && depth_ != 4) return path + ": DEPTH must be 1 or 4";
  if (width_ < 1 || height_ < 1 || width_ > 32000 || height_ > 65535)
    return path + ": size outside 1 x 1 .. 32000 x 65535";
  // A short file is refused before any of it is used; a pipe shows it
  // only when its rows run out.
  struct stat info {};
  const int fd = ::fileno(file_.get());
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      uint64_t(info.st_size) - headerBytes_ < uint64_t(RowBytes()) * uint64_t(height_))
    return path + ": fewer samples than the header announces";
  return {};
}

bool NetpbmReader::ReadRows(int32_t rows, uint8_t* out) {
  const size_t bytes = RowBytes() * size_t(rows);
  return file_ && std::fread(out, 1, bytes, file_.get()) == bytes;
}

std::string ReadNetpbm(const std::string& path, NetpbmImage* image) {
  NetpbmReader reader;
  if (std::string e = reader.Open(path); !e.empty()) return e;
  image->width = reader.Width();
  image->height = reader.Height();
  image->depth = reader.Depth();
  image->pixels.resize(reader.RowBytes() * size_t(reader.Height()));
  if (!reader.ReadRows(reader.Height(), image->pixels.data()))
    return path + ": fewer samples than the header announces";
  return {};
}

bool WriteNetpbm(const std::string& path, const NetpbmImage& image) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  if (image.depth == 1)
    std::fprintf(out, "P5\n%d %d\n255\n", image.width, image.height);
  else
    std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n", image.width,
                 image.height, image.depth);
  std::fwrite(image.pixels.data(), 1, image.pixels.size(), out);
  const bool ok = !std::ferror(out);
  return std::fclose(out) == 0 && ok;
}
