// PGM and PAM images.
#include "netpbm.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The next header token, skipping white space and comments.
bool Token(const std::string& s, size_t* at, std::string* out) {
  out->clear();
  while (*at < s.size()) {
    if (s[*at] == '#') {
      while (*at < s.size() && s[*at] != '\n') ++*at;
    } else if (std::isspace(static_cast<unsigned char>(s[*at]))) {
      ++*at;
    } else {
      break;
    }
  }
  while (*at < s.size() && !std::isspace(static_cast<unsigned char>(s[*at]))) *out += s[(*at)++];
  return !out->empty();
}

bool Int(const std::string& t, int32_t* v) {
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  *v = std::stoi(t);
  return true;
}

}  // namespace

std::string ReadNetpbm(const std::string& path, NetpbmImage* image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  std::string t;
  if (!Token(s, &at, &t)) return path + ": empty";
  int32_t maxval = 0;
  if (t == "P5") {
    std::string w, h, m;
    if (!Token(s, &at, &w) || !Token(s, &at, &h) || !Token(s, &at, &m) || !Int(w, &image->width) ||
        !Int(h, &image->height) || !Int(m, &maxval))
      return path + ": bad PGM header";
    image->depth = 1;
  } else if (t == "P7") {
    image->depth = 0;
    for (;;) {
      if (!Token(s, &at, &t)) return path + ": PAM header without ENDHDR";
      if (t == "ENDHDR") break;
      std::string v;
      if (!Token(s, &at, &v)) return path + ": PAM header cut short";
      if (t == "WIDTH" && !Int(v, &image->width)) return path + ": bad WIDTH";
      if (t == "HEIGHT" && !Int(v, &image->height)) return path + ": bad HEIGHT";
      if (t == "DEPTH" && !Int(v, &image->depth)) return path + ": bad DEPTH";
      if (t == "MAXVAL" && !Int(v, &maxval)) return path + ": bad MAXVAL";
    }
  } else {
    return path + ": neither PGM (P5) nor PAM (P7)";
  }
  if (maxval != 255) return path + ": only 8-bit samples (MAXVAL 255)";
  if (image->depth != 1 && image->depth != 4) return path + ": DEPTH must be 1 or 4";
  if (image->width < 1 || image->height < 1 || image->width > 32000 || image->height > 65535)
    return path + ": size outside 1 x 1 .. 32000 x 65535";
  ++at;  // the one white-space byte after the header
  const size_t bytes = size_t(image->width) * size_t(image->height) * size_t(image->depth);
  if (at > s.size() || s.size() - at < bytes) return path + ": fewer samples than the header announces";
  image->pixels.assign(s.begin() + long(at), s.begin() + long(at + bytes));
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
