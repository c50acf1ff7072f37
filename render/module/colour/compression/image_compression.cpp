/*
 * Picks a compression method for an image and runs it, replacing the pixel data in place. Choose
 * weighs the requested method against format, depth and size, and CompressImageData then calls the
 * compressor and reduces its result to send compressed, send as is or fatal. The line coder builds
 * its stream in memory, or in the scratch file when memory is short, and touches the caller's
 * pixels only once the whole stream is known to fit. Results with the bit 0x1000 mean that the
 * pixels were damaged on the way.
 */
#include "module/colour/compression/image_compression.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "module/colour/compression/line_compressor.h"

namespace {

constexpr uint32_t kSmallestCompressed = 1024;

// Reads colourFormat without a test, so Choose checks that pointer first; the same holds for
// OneBitIndexed.
bool LineCodable(const ImageCompressionRequest& r) {
  const uint8_t format = *r.colourFormat;
  return r.width > 8 && ((format == kFormatRgb && r.bitsPerPixel == 24) ||
                         ((format == kFormatGray || format == kFormatIndexedGray || format == kFormatIndexed) &&
                          r.bitsPerPixel == 8));
}

bool OneBitIndexed(const ImageCompressionRequest& r) {
  const uint8_t format = *r.colourFormat;
  return (format == kFormatIndexedGray || format == kFormatIndexed) && r.bitsPerPixel == 1;
}

uint8_t Choose(const ImageCompressionRequest& r) {
  const uint8_t requested = r.requestedMethod;
  if (!r.hasImage || r.colourFormat == nullptr || r.dataSize == nullptr || *r.dataSize < kSmallestCompressed)
    return kCompressNone;
  // A request for lines or JPEG can end in another method: 1-bit indexed data asked for as lines
  // goes to MMR, and RGB asked for as JPEG under another ROP goes to lines. The MMR requests have
  // no such second choice.
  const uint8_t fallback = LineCodable(r) ? kCompressLines : OneBitIndexed(r) ? kCompressMmr : kCompressNone;
  switch (requested) {
    case kCompressLines: return fallback;
    case kCompressJpeg: {
      const uint8_t format = *r.colourFormat;
      const bool jpegData = (format == kFormatRgb && r.bitsPerPixel == 24) ||
                            ((format == kFormatGray || format == kFormatIndexedGray) && r.bitsPerPixel == 8);
      // JPEG only for plain source copies: other ROPs combine the exact pixels.
      return jpegData && r.ropKind == 2 && r.ropCode == 204 ? kCompressJpeg : fallback;
    }
    case kCompressMmr: return OneBitIndexed(r) ? kCompressMmr : kCompressNone;
    case kCompressMmrMode2: return OneBitIndexed(r) ? kCompressMmrMode2 : kCompressNone;
    default: return kCompressNone;
  }
}

// Applying it twice restores the bytes, which CompressImageData relies on when JPEG fails.
void Invert(uint8_t* data, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(255 - data[i]);
}

// The stream through the scratch file with a two-row area, when no area of
// the image's size can be had.
int CompressLinesStreamed(ImageCompressionRequest* r, uint8_t* data, std::unique_ptr<LineCompressor> c,
                          uint32_t rowBytes) {
  std::vector<uint8_t> area;
  try {
    area.resize(size_t(rowBytes) * 2);
  } catch (const std::bad_alloc&) {
    return kNoFallbackMemory;
  }
  PageStoreSpoolFile* spool = &r->scratch->spool;
  // The file is made on first use and then reused; the seek to the start lets this stream
  // overwrite that of an earlier image.
  if ((spool->file == INVALID_HANDLE_VALUE && CreateSpoolFile(spool) != 0) || !spool->usable ||
      SpoolFileSeek(spool, 0) != 0)
    return kScratchUnusable;
  const auto capacity = static_cast<int32_t>(area.size());
  uint32_t total = 0;
  for (uint32_t y = 0; y < r->height; ++y) {
    const int32_t n = LineCompressorPushRow(c.get(), data + size_t(y) * rowBytes, area.data(), capacity);
    if (n < 0) return kNotCompressed;
    // A row may yield no bytes while a run is still pending, so there is nothing to write for it.
    if (n > 0 && SpoolFileWrite(spool, area.data(), uint32_t(n)) != n) return kScratchUnusable;
    total += uint32_t(n);
    // The pixels are still untouched here, so giving up costs nothing. A stream as long as the
    // data counts as no gain.
    if (total >= *r->dataSize) return kNotCompressed;
  }
  const int32_t tail = LineCompressorFinish(std::move(c), area.data(), capacity);
  if (tail < 0 || total + uint32_t(tail) >= *r->dataSize) return kNotCompressed;
  // From the read on, the caller's pixels are being overwritten. A failure can no longer fall back
  // to sending them, hence a result with the fatal bit.
  if (SpoolFileSeek(spool, 0) != 0 || SpoolFileRead(spool, data, total) != static_cast<int>(total))
    return kReadBackFailed;
  // The tail was not written to the file; it still lies at the start of area.
  std::memcpy(data + total, area.data(), size_t(tail));
  *r->dataSize = total + uint32_t(tail);
  *r->method = kCompressLines;
  return kCompressed;
}

int CompressLines(ImageCompressionRequest* r, uint8_t* data, bool inMemory) {
  if (r == nullptr || data == nullptr || r->colourFormat == nullptr || r->dataSize == nullptr || r->method == nullptr)
    return kBadArguments;
  // Every format other than RGB is coded as one byte per pixel.
  const bool rgb = *r->colourFormat == kFormatRgb;
  auto c = LineCompressorCreate(r->width, r->height, rgb ? 24 : 8);
  if (!c) return kCoderNotSetUp;
  const uint32_t rowBytes = uint32_t(r->width) * (rgb ? 3 : 1);
  // Keeps the row loop inside the data. It also turns away packed pixels: 256 by 128 at 1 bit has
  // 4096 bytes, not the 32768 needed here.
  if (uint64_t(rowBytes) * r->height > *r->dataSize) return kBadArguments;
  std::vector<uint8_t> area;
  if (inMemory) {
    try {
      area.resize(*r->dataSize);
    } catch (const std::bad_alloc&) {
      // Not an error yet: the block below then takes the road through the scratch file.
      inMemory = false;
    }
  }
  if (!inMemory) {
    if (r->scratch == nullptr) return kScratchUnusable;
    return CompressLinesStreamed(r, data, std::move(c), rowBytes);
  }
  // The area is the data's size: a stream that does not fit is no gain.
  const auto capacity = static_cast<int32_t>(std::min<uint32_t>(*r->dataSize, 0x7FFFFFFF));
  int32_t written = 0;
  for (uint32_t y = 0; y < r->height; ++y) {
    const int32_t n =
        LineCompressorPushRow(c.get(), data + size_t(y) * rowBytes, area.data() + written, capacity - written);
    if (n < 0) {
      LineCompressorFinish(std::move(c), nullptr, 0);
      return kNotCompressed;
    }
    written += n;
  }
  const int32_t tail = LineCompressorFinish(std::move(c), area.data() + written, capacity - written);
  if (tail < 0) return kNotCompressed;
  written += tail;
  // Copying back waits for the complete stream, so every earlier failure leaves the pixels as they
  // were.
  std::memcpy(data, area.data(), size_t(written));
  *r->dataSize = uint32_t(written);
  *r->method = kCompressLines;
  return kCompressed;
}

}  // namespace

// The file itself is not made here but by the first streamed compression.
ImageScratchFile* CreateImageScratchFile(HMODULE resourceLibrary) {
  auto* scratch = new (std::nothrow) ImageScratchFile;
  if (scratch != nullptr) InitSpoolFile(&scratch->spool, resourceLibrary, 0);
  return scratch;
}

void FreeImageScratchFile(ImageScratchFile* scratch) {
  if (scratch == nullptr) return;
  // An open handle or a remaining name is enough to call for deletion.
  if (scratch->spool.file != INVALID_HANDLE_VALUE || scratch->spool.name[0] != 0) DeleteSpoolFile(&scratch->spool);
  delete scratch;
}

int ChooseImageCompression(ImageCompressionRequest* request, const uint8_t* data) {
  if (request == nullptr) return 1;
  request->chosen = data == nullptr ? kCompressNone : Choose(*request);
  return request->chosen == kCompressNone ? 1 : 0;
}

int CompressImageLines(ImageCompressionRequest* request, uint8_t* data) { return CompressLines(request, data, true); }

int CompressImageLinesStreamed(ImageCompressionRequest* request, uint8_t* data) {
  return CompressLines(request, data, false);
}

// The coder is driven in the order begin, encode, fetch, end. Once begin has succeeded, every way
// out calls end; when begin fails, end is not called.
int CompressImageMmr(ImageCompressionRequest* request, uint8_t* data, uint8_t method) {
  if (request == nullptr || data == nullptr || request->mmr == nullptr || request->dataSize == nullptr ||
      request->method == nullptr)
    return kBadArguments;
  const MmrCoder& coder = *request->mmr;
  if (!coder.begin || !coder.encode || !coder.fetch || !coder.end) return kBadArguments;
  const int mode = method == kCompressMmr ? 1 : 2;
  // Rows are rounded up to whole bytes: a width of 100 gives 13.
  if (coder.begin(coder.context, mode, request->width, request->height, (uint32_t(request->width) + 7) / 8) != 0)
    return kCoderNotSetUp;
  uint32_t coded = 0;
  if (coder.encode(coder.context, data, request->height, &coded) != 0) {
    coder.end(coder.context);
    return kCoderNotSetUp;
  }
  if (coded > *request->dataSize) return coder.end(coder.context) == 0 ? kCompressed : kCoderNotSetUp;
  if (coder.fetch(coder.context, data, coded) != 0) {
    coder.end(coder.context);
    return kCoderNotSetUp;
  }
  *request->dataSize = coded;
  if (coder.end(coder.context) != 0) return kCoderNotSetUp;
  *request->method = method;
  return kCompressed;
}

int CompressImageData(ImageCompressionRequest* request, uint8_t* data, uint8_t method) {
  if (request == nullptr || data == nullptr || request->colourFormat == nullptr || request->dataSize == nullptr)
    return kSendAsIs;
  // An unknown method keeps this value and so ends as "send as is".
  int result = kBadArguments;
  switch (method) {
    case kCompressLines: result = CompressImageLines(request, data); break;
    case kCompressJpeg: {
      // JPEG codes grey as ink: the module's grey bytes are inverted first.
      const bool eightBit = request->bitsPerPixel == 8;
      if (eightBit && *request->colourFormat == kFormatIndexedGray) {
        if (request->palette == nullptr) return kSendAsIs;
        // The palette has one grey byte per entry. The data stays mapped even if JPEG then fails,
        // so the format changes with it and the two still agree.
        for (uint32_t i = 0; i < *request->dataSize; ++i) data[i] = request->palette[data[i]];
        *request->colourFormat = kFormatGray;
      }
      const bool inverted = eightBit && *request->colourFormat == kFormatGray;
      if (inverted) Invert(data, *request->dataSize);
      result = CompressImageJpeg(request, data);
      // Undoes the inversion, 10 having become 245 and now 10 again, unless the data is damaged
      // and not worth restoring.
      if (result != kCompressed && inverted && !(result & 0x1000)) Invert(data, *request->dataSize);
      break;
    }
    case kCompressMmrMode2:
    case kCompressMmr: result = CompressImageMmr(request, data, method); break;
    default: break;
  }
  if (result & 0x1000) return kCompressionFatal;
  return result == kCompressed ? kSendCompressed : kSendAsIs;
}
