// Binary PNM pages: P4 (1 bit, 1 black), P5 (grey) and P6 (RGB), with a
// maximum value up to 65535 (two bytes a sample, most significant first).
#include <algorithm>
#include <cctype>
#include <string>

#include "page_image_formats.h"

namespace velprint {
namespace {

// The constructor reads the header and checks the size, leaving in_ at the first pixel byte;
// NextBand then reads rows strictly in order from there. The stream is held by reference, so it
// has to outlive the page, and nothing else may move its position between bands.
class PnmPage : public PageImageReader {
 public:
  PnmPage(std::istream& in, const std::string& name) : PageImageReader(name, ""), in_(in) {
    char magic[2];
    in_.read(magic, 2);
    kind_ = magic[1];
    format_ = kind_ == '4' ? "PBM (P4)" : kind_ == '5' ? "PGM (P5)" : "PPM (P6)";
    const int64_t width = Field("width");
    const int64_t height = Field("height");
    // A P4 header has no maximum value field; 1 is filled in so that the range check below passes
    // and sampleBytes_ becomes 1.
    maxval_ = kind_ == '4' ? 1 : static_cast<int32_t>(Field("maximum value"));
    if (maxval_ < 1 || maxval_ > 65535) Fail("the maximum value is 1 to 65535, not " + std::to_string(maxval_));
    // Exactly one blank ends the header.
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) Fail("the file ends in its header");
    if (!std::isspace(c)) Fail("the header's last number is not followed by a blank");
    SetSize(width, height);
    const int64_t samples = kind_ == '6' ? 3 : 1;
    sampleBytes_ = maxval_ > 255 ? 2 : 1;
    // P4 rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes. A P6 row of
    // 10 pixels with maximum 65535 takes 10 * 3 * 2 = 60.
    rowBytes_ = kind_ == '4' ? (static_cast<size_t>(width_) + 7) / 8
                             : static_cast<size_t>(width_ * samples * sampleBytes_);
    // A header that announces more pixels than the file holds is refused
    // before any band goes out (when the size can be learnt).
    const auto here = in_.tellg();
    // A stream that cannot tell its position gives -1 and skips the check; a short file then shows
    // up in NextBand as a short row, and extra bytes by its peek after the last one.
    if (here != std::streampos(-1)) {
      in_.seekg(0, std::ios::end);
      const auto end = in_.tellg();
      in_.seekg(here);
      if (end != std::streampos(-1)) {
        const int64_t expected = static_cast<int64_t>(rowBytes_) * height_;
        const int64_t held = static_cast<int64_t>(end - here);
        if (held < expected)
          Fail("the header announces " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels (" +
               std::to_string(expected) + " bytes), the file holds " + std::to_string(held) + " bytes of pixels");
        if (held > expected)
          Fail(std::to_string(held - expected) + " bytes follow the image (a file holds one page)");
      }
    }
    row_.resize(rowBytes_);
  }

  bool NextBand(int32_t maxLines, ImageBand* band) override {
    if (next_ >= height_) {
      if (!ended_) {
        ended_ = true;
        if (in_.peek() != std::char_traits<char>::eof()) Fail("bytes follow the image (a file holds one page)");
      }
      return false;
    }
    // A maxLines below 1 counts as 1, so a call makes progress, and the last band may be shorter:
    // height 10 in bands of 4 gives 4, 4 and 2 lines.
    const int32_t lines = std::min(std::max(maxLines, 1), height_ - next_);
    band->top = next_;
    band->lines = lines;
    band->pixels.resize(static_cast<size_t>(width_) * 3 * static_cast<size_t>(lines));
    uint8_t* out = band->pixels.data();
    for (int32_t y = 0; y < lines; ++y) {
      in_.read(reinterpret_cast<char*>(row_.data()), static_cast<std::streamsize>(row_.size()));
      if (static_cast<size_t>(in_.gcount()) != row_.size())
        Fail("the file ends in line " + std::to_string(next_ + y + 1) + " of " + std::to_string(height_));
      for (int32_t x = 0; x < width_; ++x, out += 3) {
        if (kind_ == '4') {
          // The leftmost pixel is the top bit: x = 10 is bit 7 - 10 % 8 = 5 of byte 1.
          const bool black = (row_[static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
          out[0] = out[1] = out[2] = black ? 0 : 255;
        } else if (kind_ == '5') {
          out[0] = out[1] = out[2] = Sample(static_cast<size_t>(x), next_ + y);
        } else {
          // The file holds red, green, blue while a band holds blue, green, red, so the samples
          // are stored from the far end.
          out[2] = Sample(static_cast<size_t>(x) * 3, next_ + y);
          out[1] = Sample(static_cast<size_t>(x) * 3 + 1, next_ + y);
          out[0] = Sample(static_cast<size_t>(x) * 3 + 2, next_ + y);
        }
      }
    }
    next_ += lines;
    return true;
  }

 private:
  // A header number: decimal digits after blanks and comments.
  int64_t Field(const char* what) {
    int c = in_.get();
    while (true) {
      if (c == '#') {
        while (c != '\n' && c != '\r' && c != std::char_traits<char>::eof()) c = in_.get();
      } else if (c != std::char_traits<char>::eof() && std::isspace(c)) {
        c = in_.get();
      } else {
        break;
      }
    }
    if (c == std::char_traits<char>::eof()) Fail(std::string("the file ends in its header, before the ") + what);
    if (!std::isdigit(c)) Fail(std::string("the header's ") + what + " is not a number");
    int64_t value = 0;
    while (c != std::char_traits<char>::eof() && std::isdigit(c)) {
      value = value * 10 + (c - '0');
      // Checked after each digit, so value is at most 1000000 before the next multiplication and a
      // long run of digits cannot overflow it.
      if (value > 1000000) Fail(std::string("the header's ") + what + " is beyond any page image");
      c = in_.get();
    }
    // The character that ended the number goes back, because the constructor must still find the
    // one blank between the header and the pixels.
    if (c != std::char_traits<char>::eof()) in_.unget();
    return value;
  }

  uint8_t Sample(size_t index, int32_t line) const {
    const uint32_t v = sampleBytes_ == 2 ? (uint32_t{row_[2 * index]} << 8) | row_[2 * index + 1] : row_[index];
    if (v > static_cast<uint32_t>(maxval_))
      Fail("line " + std::to_string(line + 1) + " holds a sample above the maximum value " + std::to_string(maxval_));
    // Scales to 0..255, rounding to nearest: with maximum 1023, 512 gives (130560 + 511) / 1023 =
    // 128, where plain division gives 127. The largest product, 65535 * 255, fits 32 bits.
    return static_cast<uint8_t>((v * 255 + static_cast<uint32_t>(maxval_) / 2) / static_cast<uint32_t>(maxval_));
  }

  std::istream& in_;
  char kind_ = '6';
  int32_t maxval_ = 255;
  int32_t sampleBytes_ = 1;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> row_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<PageImageReader> OpenPnmPage(std::istream& in, const std::string& name) {
  return std::make_unique<PnmPage>(in, name);
}

}  // namespace velprint
