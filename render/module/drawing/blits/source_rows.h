#pragma once
// Rows cut out of a GDI source surface into the forms the graphics library
// takes: 1, 4 or 8 bits with a palette, 24-bit colour (blue, green, red)
// or a 1-bit mask where the source is white. Rows are packed without
// padding into one movable global block.
#include <cstddef>
#include <cstdint>

#include "velwin/memory.h"
#include "velwin/winddi.h"

// 1, 4, 8, 16, 24, 32 for formats BMF_1BPP..BMF_32BPP, else 0.
int BitsPerPixelFromFormat(ULONG format);

// Translation class flags.
inline constexpr uint32_t kRowShift = 1;      // the row starts inside a byte
inline constexpr uint32_t kRowTranslate = 2;  // each pixel through the translation
inline constexpr uint32_t kRowSwap = 4;       // first and third byte swapped instead
inline constexpr uint32_t kRowDirect32 = 8;   // 32 bits whose low three bytes are the colour
// From probing the translation with the three primaries and the top byte
// (no shift flag; the caller adds it for the source position).
uint32_t ClassifyColourTranslation(XLATEOBJ* translation, int bits);

// out[i] = in[i] << shift | in[i + 1] >> (8 - shift) for `count` bytes;
// bytes past `available` read as 0.
void ShiftRowBits(const uint8_t* in, size_t available, uint8_t* out, size_t count, int shift);
void TranslateRowToRgb(const uint8_t* in, uint8_t* out, int width, int bits, uint32_t classFlags,
                       XLATEOBJ* translation);
void TranslateRowToMask(const uint8_t* in, uint8_t* out, int width, int bits, uint32_t classFlags,
                        XLATEOBJ* translation);

// A locked movable block of packed rows; unlocked and freed with the
// object unless released.
class RowBlock {
 public:
  RowBlock() = default;
  ~RowBlock();
  RowBlock(RowBlock&& other) noexcept;
  RowBlock& operator=(RowBlock&& other) noexcept;
  RowBlock(const RowBlock&) = delete;
  RowBlock& operator=(const RowBlock&) = delete;

  bool Allocate(size_t rowBytes, size_t rows);
  uint8_t* data() const { return data_; }
  size_t rowBytes() const { return rowBytes_; }
  size_t size() const { return rowBytes_ * rows_; }
  HGLOBAL handle() const { return handle_; }
  // Hands the block over locked; the object forgets it.
  HGLOBAL Release();

 private:
  void Free();
  HGLOBAL handle_ = nullptr;
  uint8_t* data_ = nullptr;
  size_t rowBytes_ = 0;
  size_t rows_ = 0;
};

enum class RowMode { kColour, kMask };
// The rows of the source rectangle at `point` of `width` x `height`
// pixels (already clamped to the surface): pixels of 1, 4 or 8 bits stay
// indexed, 16, 24 and 32 become 24-bit colour; mask mode gives one bit a
// pixel, set where the source is white. False when the block cannot be
// made.
bool ExtractSourceRows(SURFOBJ* source, int width, int height, POINTL point, XLATEOBJ* translation, RowMode mode,
                       RowBlock* rows);
// The rows of a 1-bit mask surface from `point`.
bool ExtractMaskRows(SURFOBJ* mask, int width, int height, POINTL point, RowBlock* rows);

// Whether a 0xB8/0xE2 blit with a solid brush only has black and white
// source pixels, so that it can be drawn as a mask in the brush colour.
BOOL IsMonochromeSource(SURFOBJ* source, POINTL point, XLATEOBJ* translation, BRUSHOBJ* brush, uint32_t ropCode,
                        int width, int height);
