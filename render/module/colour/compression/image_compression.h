#pragma once
// Compression of an image's pixel data before it goes out: the choice of a
// method from the requested one and the kind of image, and the compressors
// (the line coder, JPEG through libjpeg, MMR through an outside coder). A
// compressor replaces the data in place and marks the method and size.
#include <cstdint>

#include "module/output/page_store_file.h"

inline constexpr uint8_t kCompressNone = 1;
inline constexpr uint8_t kCompressJpeg = 4;
inline constexpr uint8_t kCompressMmrMode2 = 6;
inline constexpr uint8_t kCompressMmr = 7;
inline constexpr uint8_t kCompressLines = 8;

// Colour formats of the image record.
inline constexpr uint8_t kFormatGray = 3;
inline constexpr uint8_t kFormatRgb = 4;
inline constexpr uint8_t kFormatJpeg = 5;
inline constexpr uint8_t kFormatIndexedGray = 10;
inline constexpr uint8_t kFormatIndexed = 11;

// Results of the compressors.
inline constexpr int kCompressed = 0;
inline constexpr int kCoderNotSetUp = 2;
inline constexpr int kNotCompressed = 3;
inline constexpr int kNoFallbackMemory = 4;
inline constexpr int kScratchUnusable = 5;
inline constexpr int kBadArguments = 16;
inline constexpr int kReadBackFailed = 0x1005;

// Results of CompressImageData.
inline constexpr int kSendCompressed = 0;
inline constexpr int kSendAsIs = 1;
inline constexpr int kCompressionFatal = 4096;

// The device context's temporary space for compressors and the method the
// module asks for (this module: none).
struct ImageScratchFile {
  PageStoreSpoolFile spool;
  uint8_t method = kCompressNone;
};

// With method 1 (this module compresses nothing); null without memory.
ImageScratchFile* CreateImageScratchFile(HMODULE resourceLibrary);
// Deletes its file, if any, and frees it. Null is allowed.
void FreeImageScratchFile(ImageScratchFile* scratch);

// An outside MMR coder's operations, each 0 on success.
struct MmrCoder {
  void* context = nullptr;
  int (*begin)(void* context, int mode, uint32_t width, uint32_t height, uint32_t rowBytes) = nullptr;
  int (*encode)(void* context, const uint8_t* data, uint32_t rows, uint32_t* codedSize) = nullptr;
  int (*fetch)(void* context, uint8_t* buffer, uint32_t size) = nullptr;
  int (*end)(void* context) = nullptr;
};

struct ImageCompressionRequest {
  int16_t hasImage = 0;
  int16_t bitsPerPixel = 0;  // 24 for RGB, else bits per component: 1, 4 or 8
  uint16_t width = 0, height = 0;
  uint8_t* method = nullptr;  // the image record's method
  uint8_t requestedMethod = kCompressNone;
  uint8_t* colourFormat = nullptr;
  uint32_t* dataSize = nullptr;
  ImageScratchFile* scratch = nullptr;
  uint8_t ropKind = 0;
  int32_t ropCode = 0;
  const uint8_t* palette = nullptr;
  const MmrCoder* mmr = nullptr;
  uint8_t chosen = kCompressNone;  // ChooseImageCompression's result
};

// Writes the method into request->chosen; 1 when it is "none", else 0.
int ChooseImageCompression(ImageCompressionRequest* request, const uint8_t* data);
// 0 compressed, 1 send as is, 4096 fatal (the data was damaged).
int CompressImageData(ImageCompressionRequest* request, uint8_t* data, uint8_t method);

int CompressImageLines(ImageCompressionRequest* request, uint8_t* data);
// The line coder through the scratch file with a two-row area: the road
// CompressImageLines takes when no area of the data's size can be had.
int CompressImageLinesStreamed(ImageCompressionRequest* request, uint8_t* data);
int CompressImageJpeg(ImageCompressionRequest* request, uint8_t* data);
int CompressImageMmr(ImageCompressionRequest* request, uint8_t* data, uint8_t method);
