#pragma once
// Raster images as PCL XL operators: BeginImage, ReadImage blocks of
// bounded size with their data (raw, run-length or delta row), EndImage.
#include <cstdint>
#include <span>
#include <vector>

#include "velwin/win_types.h"

struct XlDevData;

// ColorMapping, ColorDepth and CompressMode values of the image operators.
enum : uint8_t { kXlDirectPixel = 0, kXlIndexedPixel = 1 };
enum : uint8_t { kXl1Bit = 0, kXl4Bit = 1, kXl8Bit = 2 };
enum : uint8_t { kXlRleCompression = 1, kXlJpegCompression = 2, kXlDeltaRowCompression = 3 };
// The PadBytesMultiple of a JPEG ReadImage block.
inline constexpr BYTE kXlJpegPadMultiple = 3;

// Coding methods of WriteImageRows.
enum : int16_t { kImageMethodNone = 0, kImageMethodDeltaRow = 1, kImageMethodRunLength = 2 };

// The raw bytes of one ReadImage block at most; a block holds at least one
// row even when one row is longer.
inline constexpr uint32_t kImageBlockLimit = 350000;

// One image on its way out.
struct ImageBlockState {
  int32_t x = 0, y = 0;          // device position of the top-left corner
  BYTE paletteFlag = 0;          // 1: indexed pixels
  BYTE colorSpace = 0;           // eGray or eRGB
  BYTE colorDepth = kXl8Bit;
  int16_t method = kImageMethodNone;
  uint32_t startLine = 0;        // rows already sent
  uint32_t blockRows = 0;        // rows in the current block
  uint32_t paddedRowBytes = 0;   // row bytes rounded up to a multiple of 4
  uint32_t rawBlockBytes = 0;
  uint32_t codedBlockBytes = 0;
  uint16_t padBytes = 0;
  uint16_t codedPadBytes = 0;
  std::vector<BYTE> raw, coded;  // the current block
};

// Attributes and BeginImage. Sizes beyond 16 bits are refused (-1) before
// anything is written. 0 or -1.
int SendBeginImage(XlDevData* dev, BYTE colorMapping, BYTE colorDepth, uint32_t sourceWidth, uint32_t sourceHeight,
                   uint32_t destWidth, uint32_t destHeight);
// Attributes, ReadImage and the data length; the data follows. PadBytesMultiple
// is sent only when it is not the default 4. 0 or -1 (also for a start line
// or block height beyond 16 bits).
int SendReadImage(XlDevData* dev, uint32_t startLine, uint32_t blockHeight, BYTE compressMode, BYTE padMultiple,
                  uint32_t dataLength);
int SendEndImage(XlDevData* dev);

// Sends every row as ReadImage blocks after the caller's BeginImage; the
// caller sends EndImage after it. `pixels` holds rows * rowBytes bytes. 1
// when every row went out, 0 when a write or the raw buffer failed (the
// image is then left open: the caller must not send more into it).
int WriteImageRows(XlDevData* dev, uint32_t rowBytes, uint32_t rows, ImageBlockState* state, const BYTE* pixels);

// PackBits coding of `data` appended to *out (null: only counted). The
// coded size.
uint32_t PackBitsEncode(std::vector<BYTE>* out, std::span<const BYTE> data);
// The delta-row commands of `row` against `seed` (equal lengths) appended
// to *out, after the two-byte count of command bytes.
void DeltaRowEncode(std::vector<BYTE>* out, std::span<const BYTE> row, std::span<const BYTE> seed);
