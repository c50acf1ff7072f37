#include "module/graphics/image_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

bool SizeAllowed(uint64_t width, uint64_t height, uint32_t wantWidth, uint32_t wantHeight) {
  return width == wantWidth && height == wantHeight && width > 0 && height > 0 && width <= kDecodedSideLimit &&
         height <= kDecodedSideLimit && width * height * 3 <= kDecodedByteLimit;
}

// The rows' vector is sized here, outside the frames libjpeg and libpng
// jump across.
bool SizeRows(std::vector<uint8_t>* pixels, size_t bytes) {
  try {
    pixels->assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

struct JpegErrors {
  jpeg_error_mgr manager;  // first: the library's view
  std::jmp_buf exit;
};

void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->exit, 1); }
void JpegQuiet(j_common_ptr) {}

// No object with a destructor lives in this frame: a library error jumps
// back into it.
bool RunJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size, uint32_t width,
             uint32_t height, std::vector<uint8_t>* pixels) {
  if (setjmp(errors->exit) != 0) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!SizeAllowed(cinfo->image_width, cinfo->image_height, width, height)) return false;
  cinfo->out_color_space = JCS_RGB;
  if (!SizeRows(pixels, size_t{width} * height * 3)) return false;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3 || cinfo->output_width != width) return false;
  const size_t stride = size_t{width} * 3;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = pixels->data() + size_t{cinfo->output_scanline} * stride;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
  }
  // A file cut short is padded by the library with a warning: refuse it.
  if (cinfo->err->num_warnings != 0) return false;
  jpeg_finish_decompress(cinfo);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, uint32_t width, uint32_t height, std::vector<uint8_t>* pixels) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.output_message = JpegQuiet;
  const bool ok = RunJpeg(&cinfo, &errors, data, size, width, height, pixels);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// As RunJpeg: no object with a destructor in this frame.
bool RunPng(png_structp png, png_infop info, PngSource* source, uint32_t width, uint32_t height,
            std::vector<uint8_t>* pixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, PngRead);
  // The library refuses larger images itself, before it allocates for them.
  png_set_user_limits(png, kDecodedSideLimit, kDecodedSideLimit);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (!SizeAllowed(w, h, width, height)) return false;
  // Every kind of PNG becomes 8-bit RGB; alpha is dropped, as the escape's
  // bitmap header (24 or 8 bits) says the image has none.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  png_set_strip_alpha(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t stride = size_t{width} * 3;
  if (png_get_rowbytes(png, info) != stride) return false;
  if (!SizeRows(pixels, stride * height)) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < height; ++y) png_read_row(png, pixels->data() + size_t{y} * stride, nullptr);
  png_read_end(png, nullptr);
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, uint32_t width, uint32_t height, std::vector<uint8_t>* pixels) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  PngSource source{data, size, 0};
  const bool ok = info != nullptr && RunPng(png, info, &source, width, height, pixels);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace

bool DecodeImageData(uint8_t compression, const uint8_t* data, size_t size, uint32_t width, uint32_t height,
                     std::vector<uint8_t>* pixels) {
  bool ok = false;
  if (data != nullptr && size > 0) {
    if (compression == kImageDataJpeg) ok = DecodeJpeg(data, size, width, height, pixels);
    else if (compression == kImageDataPng) ok = DecodePng(data, size, width, height, pixels);
  }
  if (!ok) {
    pixels->clear();
    return false;
  }
  for (size_t i = 0; i + 2 < pixels->size(); i += 3) std::swap((*pixels)[i], (*pixels)[i + 2]);
  return true;
}
