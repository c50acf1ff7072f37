// PNG pages through libpng: every chunk's CRC and the header's sizes are
// checked by libpng (with our limits set), and the rows come out as 8-bit
// blue, green, red, composed on white where the image is transparent.
// libpng reports errors by longjmp: every call that may raise one runs in a
// small function with no C++ object alive across it.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "page_image_formats.h"

namespace velprint {
namespace {

// Ancillary chunks (text, profiles) are skipped above this size.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

struct PngIo {
  std::istream* in = nullptr;
  char error[512] = {};
  char warning[200] = {};  // the first, which often says why an error followed
};

void OnError(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  if (io->warning[0] != 0) std::snprintf(io->error, sizeof io->error, "%s (%s)", message, io->warning);
  else std::snprintf(io->error, sizeof io->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  if (io->warning[0] == 0) std::snprintf(io->warning, sizeof io->warning, "%s", message);
}

void OnRead(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  io->in->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
  if (static_cast<size_t>(io->in->gcount()) != length) png_error(png, "the file ends inside the image");
}

struct Header {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
};

bool ReadHeader(png_structp png, png_infop info, Header* h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxPageImageSide, kMaxPageImageSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  png_get_IHDR(png, info, &h->width, &h->height, &h->depth, &h->colour, &h->interlace, nullptr, nullptr);
  return true;
}

bool SetTransforms(png_structp png, png_infop info, int colour) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);  // palette and small greys to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFFFF;
  png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
  png_set_bgr(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) > 0;
}

bool ReadRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

bool ReadEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, nullptr);
  return true;
}

// The reader's two structures, freed however the page's construction ends.
struct PngHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngHandles() = default;
  PngHandles(const PngHandles&) = delete;
  PngHandles& operator=(const PngHandles&) = delete;
  ~PngHandles() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

class PngPage : public PageImageReader {
 public:
  PngPage(std::istream& in, const std::string& name) : PageImageReader(name, "PNG") {
    io_.in = &in;
    handles_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io_, OnError, OnWarning);
    if (handles_.png != nullptr) handles_.info = png_create_info_struct(handles_.png);
    if (handles_.png == nullptr || handles_.info == nullptr) Fail("no memory for the PNG reader");
    png_ = handles_.png;
    info_ = handles_.info;
    png_set_read_fn(png_, &io_, OnRead);
    Header h;
    if (!ReadHeader(png_, info_, &h)) Fail(std::string("the PNG header is refused: ") + io_.error);
    if (h.interlace != PNG_INTERLACE_NONE)
      Fail("interlaced PNG pages are not read band by band: save the page without interlacing");
    SetSize(h.width, h.height);
    if (!SetTransforms(png_, info_, h.colour)) Fail(std::string("the PNG cannot be read: ") + io_.error);
    if (png_get_rowbytes(png_, info_) != static_cast<size_t>(width_) * 3)
      Fail("the PNG's pixels do not come out as 24 bits");
  }

  bool NextBand(int32_t maxLines, ImageBand* band) override {
    if (next_ >= height_) {
      if (!ended_) {
        ended_ = true;
        if (!ReadEnd(png_)) Fail(std::string("the PNG's end is damaged: ") + io_.error);
      }
      return false;
    }
    const int32_t lines = std::min(std::max(maxLines, 1), height_ - next_);
    band->top = next_;
    band->lines = lines;
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    band->pixels.resize(rowBytes * static_cast<size_t>(lines));
    for (int32_t y = 0; y < lines; ++y)
      if (!ReadRow(png_, band->pixels.data() + rowBytes * static_cast<size_t>(y)))
        Fail("line " + std::to_string(next_ + y + 1) + " of " + std::to_string(height_) + " cannot be read: " +
             io_.error);
    next_ += lines;
    return true;
  }

 private:
  PngIo io_;
  PngHandles handles_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<PageImageReader> OpenPngPage(std::istream& in, const std::string& name) {
  return std::make_unique<PngPage>(in, name);
}

}  // namespace velprint
