// Baseline JPEG of an image's rows through libjpeg, written to the scratch
// file through one 4096-byte buffer and read back over the data when it is
// smaller.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "module/colour/compression/image_compression.h"

namespace {

constexpr uint32_t kJpegBufferSize = 4096;
constexpr int kJpegQuality = 83;

struct JpegScratchDestination {
  jpeg_destination_mgr manager;  // first: the library's view
  JOCTET* buffer = nullptr;
  ImageScratchFile* scratch = nullptr;
  uint32_t writeOffset = 0;
  uint32_t byteCount = 0;
};

struct JpegErrors {
  jpeg_error_mgr manager;  // first: the library's view
  std::jmp_buf exit;
};

// A fatal error of the library ends the compression; the image goes as is.
void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->exit, 1); }
// The module has no console for the library's messages.
void JpegOutputMessage(j_common_ptr) {}

// A scratch-file write that failed is the library's file-write warning; the
// compression goes on and the unusable file ends it afterwards.
void WriteBuffer(j_compress_ptr cinfo, JpegScratchDestination* dest, uint32_t length) {
  PageStoreSpoolFile* spool = &dest->scratch->spool;
  if (SpoolFileSeek(spool, dest->writeOffset) != 0 ||
      SpoolFileWrite(spool, dest->buffer, length) != static_cast<int>(length))
    WARNMS(cinfo, JERR_FILE_WRITE);
  dest->writeOffset += length;
  dest->byteCount += length;
}

void JpegInitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegScratchDestination*>(cinfo->dest);
  dest->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBufferSize));
  dest->byteCount = 0;
  dest->manager.next_output_byte = dest->buffer;
  dest->manager.free_in_buffer = kJpegBufferSize;
}

boolean JpegEmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegScratchDestination*>(cinfo->dest);
  WriteBuffer(cinfo, dest, kJpegBufferSize);
  dest->manager.next_output_byte = dest->buffer;
  dest->manager.free_in_buffer = kJpegBufferSize;
  return TRUE;
}

void JpegTermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegScratchDestination*>(cinfo->dest);
  const auto n = static_cast<uint32_t>(kJpegBufferSize - dest->manager.free_in_buffer);
  if (n > 0) WriteBuffer(cinfo, dest, n);
}

// The library part: 0 with the byte count, or -1 after a fatal library
// error. No object with a destructor lives here (longjmp).
int RunCompressor(jpeg_compress_struct* cinfo, JpegErrors* errors, JpegScratchDestination* dest,
                  const ImageCompressionRequest& request, uint8_t* data) {
  if (setjmp(errors->exit) != 0) return -1;
  jpeg_create_compress(cinfo);
  dest->manager.init_destination = JpegInitDestination;
  dest->manager.empty_output_buffer = JpegEmptyOutputBuffer;
  dest->manager.term_destination = JpegTermDestination;
  cinfo->dest = &dest->manager;
  const bool rgb = *request.colourFormat == kFormatRgb;
  cinfo->image_width = request.width;
  cinfo->image_height = request.height;
  cinfo->input_components = rgb ? 3 : 1;
  cinfo->in_color_space = rgb ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(cinfo);
  cinfo->optimize_coding = TRUE;
  jpeg_set_quality(cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const std::size_t rowBytes = std::size_t(request.width) * (rgb ? 3 : 1);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = data + rowBytes * cinfo->next_scanline;
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return 0;
}

}  // namespace

int CompressImageJpeg(ImageCompressionRequest* request, uint8_t* data) {
  if (request == nullptr || data == nullptr || request->scratch == nullptr || request->colourFormat == nullptr ||
      request->dataSize == nullptr || request->method == nullptr)
    return kBadArguments;
  PageStoreSpoolFile* spool = &request->scratch->spool;
  if (spool->file == INVALID_HANDLE_VALUE && CreateSpoolFile(spool) != 0) return kScratchUnusable;
  if (!spool->usable) return kScratchUnusable;

  jpeg_compress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.output_message = JpegOutputMessage;
  JpegScratchDestination dest{};
  dest.scratch = request->scratch;
  const int ran = RunCompressor(&cinfo, &errors, &dest, *request, data);
  jpeg_destroy_compress(&cinfo);
  if (ran != 0 || dest.byteCount >= *request->dataSize) return kNotCompressed;
  if (!spool->usable || SpoolFileSeek(spool, 0) != 0) return kScratchUnusable;
  if (SpoolFileRead(spool, data, dest.byteCount) != static_cast<int>(dest.byteCount)) return kReadBackFailed;
  *request->dataSize = dest.byteCount;
  *request->colourFormat = kFormatJpeg;
  *request->method = kCompressJpeg;
  return kCompressed;
}
