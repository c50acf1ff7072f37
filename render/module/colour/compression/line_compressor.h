#pragma once
// The line coder of image rows (compression method 8): each pixel is either
// a literal (differences to its left neighbour) or part of a run that
// repeats one of five reference pixels (left, above-left, above,
// above-right, and eight to the left or two above-right); the references
// are kept in most-recently-used order and the code lengths of literals
// and runs switch with what the rows hold. One bit stream, most
// significant bit first, for the whole image.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct BitWriter {
  uint16_t bitCount = 0;  // bits pending in `pending`
  uint8_t pending = 0;
  int32_t mode = 0;  // symbol mode
  uint8_t* output = nullptr;
  int32_t capacity = 0;
  int32_t written = 0;
};

struct LineCompressor {
  int32_t status = 1;  // 1 working, 0 row limit reached, -4 output overflow
  int32_t rowLimit = 0;
  int32_t rowsDone = 0;
  int32_t width = 0;
  int32_t rowLength = 0;     // bytes of an internal row
  int32_t bytesPerPixel = 0;  // 1, 3 or 4 (3: held as 4 with a fourth byte 0xFF)
  uint8_t fill = 0;
  // Pixels as words (byte i of the pixel in bits 8i..8i+7), with margins
  // of fill pixels on both sides.
  std::vector<uint32_t> current, previous;
  BitWriter bits;
  int32_t pendingRun = 0;
  int32_t pendingPosition = 0;  // 1..5
  int32_t afterRun = 0;         // F
  std::array<int32_t, 5> order{0, 2, 1, 3, 4};
};

// bitsPerPixel 8, 24 or 32; none for another depth, a row of more than
// 65515 bytes, or without memory.
std::unique_ptr<LineCompressor> LineCompressorCreate(int32_t width, int32_t rows, int32_t bitsPerPixel);
// Codes one row (width x 1, 3 or 4 bytes). The bytes written into the area
// by this call, or a negative value (row limit passed, area full, or an
// earlier failure).
int32_t LineCompressorPushRow(LineCompressor* compressor, const uint8_t* row, uint8_t* output, int32_t capacity);
// Writes the pending run and the end of the stream; the bytes written, or
// -1. The compressor is freed in any case.
int32_t LineCompressorFinish(std::unique_ptr<LineCompressor> compressor, uint8_t* output, int32_t capacity);
