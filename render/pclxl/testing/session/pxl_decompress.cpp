/*
 * Decodes the three compressed image forms, each reporting failure as false with a reason in *why.
 * The PackBits and delta-row decoders check each count against the remaining input before using it
 * and append to *out, so bytes decoded before a refusal stay there. For JPEG, DecodeJpeg owns the
 * libjpeg state and RunDecode makes the decoding calls; a libjpeg error jumps from OnJpegError
 * back into RunDecode, and the state is then destroyed on success and failure alike.
 */
#include "pclxl/testing/session/pxl_decompress.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "pclxl/testing/reader/pxl_why.h"

namespace pxl_testing {

// The limit applies to the total size of *out, including bytes that were there before the call.
bool UnpackBits(std::span<const uint8_t> in, size_t limit, std::vector<uint8_t>* out, std::string* why) {
  size_t i = 0;
  while (i < in.size()) {
    // The signed reading picks the run kind: 0x02 is 2, so 3 literal bytes follow; 0xFE is -2, so
    // the next byte is written 1 + 2 = 3 times.
    const int control = int8_t(in[i++]);
    if (control >= 0) {
      const size_t n = size_t(control) + 1;
      if (in.size() - i < n) return Refuse(why, "run-length data ends inside a literal run");
      if (out->size() + n > limit) return Refuse(why, "run-length data decodes to more bytes than the block holds");
      out->insert(out->end(), in.begin() + ptrdiff_t(i), in.begin() + ptrdiff_t(i + n));
      i += n;
    } else if (control != -128) {
      const size_t n = size_t(1 - control);
      if (i >= in.size()) return Refuse(why, "run-length data ends inside a repeat run");
      if (out->size() + n > limit) return Refuse(why, "run-length data decodes to more bytes than the block holds");
      out->insert(out->end(), n, in[i++]);
    }
    // -128 is a no-operation in PackBits.
  }
  return true;
}

bool DeltaRowDecode(std::span<const uint8_t> in, size_t row_bytes, size_t rows, std::vector<uint8_t>* seed,
                    std::vector<uint8_t>* out, size_t* used, std::string* why) {
  // An empty seed becomes a zero row, while a seed of the right length is kept, so a later call
  // can continue from the last row of an earlier one.
  seed->resize(row_bytes, 0);
  size_t at = 0;
  for (size_t row = 0; row < rows; ++row) {
    if (in.size() - at < 2) return Refuse(why, "delta-row data ends before a row's byte count");
    // Low byte first: 03 00 means 3 command bytes.
    const size_t count = size_t(in[at]) | size_t(in[at + 1]) << 8;
    at += 2;
    if (in.size() - at < count) return Refuse(why, "delta-row data ends inside a row");
    const std::span<const uint8_t> cmds = in.subspan(at, count);
    at += count;
    size_t k = 0, pos = 0;
    while (k < cmds.size()) {
      const uint8_t cmd = cmds[k++];
      // The top three bits hold the count less one, the low five the offset: 0x21 replaces 2 bytes
      // after skipping 1.
      const size_t replace = size_t(cmd >> 5) + 1;
      size_t offset = cmd & 0x1F;
      if (offset == 31) {
        uint8_t more = 0;
        // An offset of 31 is extended by further bytes until one is below 255: 1F FF 00 gives 31 +
        // 255 + 0 = 286.
        do {
          if (k >= cmds.size()) return Refuse(why, "a delta-row offset runs past its row's commands");
          more = cmds[k++];
          offset += more;
        } while (more == 255);
      }
      // Offsets count from the byte after the previous replacement, not from the row start.
      pos += offset;
      if (pos + replace > row_bytes) return Refuse(why, "a delta-row command replaces bytes past the row's end");
      if (cmds.size() - k < replace) return Refuse(why, "a delta-row command's bytes run past its row");
      for (size_t j = 0; j < replace; ++j) (*seed)[pos + j] = cmds[k + j];
      k += replace;
      pos += replace;
    }
    // Bytes no command touched keep the previous row's values, so a count of 0 repeats that row.
    out->insert(out->end(), seed->begin(), seed->end());
  }
  *used = at;
  return true;
}

namespace {

// pub must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
// struct.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  // libjpeg requires that error_exit does not return.
  std::longjmp(e->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

// Everything that may longjmp runs here, with no objects that need their
// destructors between the setjmp and the libjpeg calls.
bool RunDecode(jpeg_decompress_struct* cinfo, JpegError* err, std::span<const uint8_t> in, size_t max_pixels,
               JpegPicture* out, std::string* why) {
  if (setjmp(err->jump)) {
    *why = std::string("the JPEG data is not readable: ") + err->message;
    return false;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, in.data(), static_cast<unsigned long>(in.size()));
  jpeg_read_header(cinfo, TRUE);
  // Checked before the pixel buffer is allocated; widening first keeps the product out of 32-bit
  // arithmetic.
  if (size_t(cinfo->image_width) * cinfo->image_height > max_pixels) {
    *why = "the JPEG picture is larger than its image";
    return false;
  }
  jpeg_start_decompress(cinfo);
  out->width = int(cinfo->output_width);
  out->height = int(cinfo->output_height);
  out->components = cinfo->output_components;
  const size_t stride = size_t(out->width) * size_t(out->components);
  out->pixels.resize(stride * size_t(out->height));
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->pixels.data() + stride * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> in, size_t max_pixels, JpegPicture* out, std::string* why) {
  if (in.empty()) return Refuse(why, "the JPEG data is empty");
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  // Must precede RunDecode, as creating the decompressor can already report an error.
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnJpegError;
  err.pub.emit_message = OnJpegMessage;
  const bool ok = RunDecode(&cinfo, &err, in, max_pixels, out, why);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace pxl_testing
