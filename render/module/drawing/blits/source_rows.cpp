// Row extraction and translation of source surfaces.
#include "module/drawing/blits/source_rows.h"

#include <cstring>
#include <utility>
#include <vector>

#include "velwin/last_error.h"

namespace {

// Copies a rectangle of a source or mask surface into a memory block of tightly packed rows:
// 24-bit colour, unchanged indexes, or a 1-bit mask. ExtractSourceRows classifies the colour
// translation once, then for each row gets a byte-aligned view from AlignedRow, converts or copies
// it, and clears the unused end bits. The class flags choose the conversion in the row functions,
// so they must come from the same translation and depth as the rows. RowBlock owns the memory
// until Release hands it over. IsMonochromeSource runs the same row steps only to test pixels.
constexpr ULONG kWhite = 0xFFFFFF;

// The offset is computed as a signed value because lDelta is negative for bottom-up surfaces: row
// 2 with lDelta -32 starts 64 bytes before pvScan0.
const uint8_t* RowStart(SURFOBJ* surface, int y) {
  return static_cast<const uint8_t*>(surface->pvScan0) + static_cast<ptrdiff_t>(y) * surface->lDelta;
}

// Bytes of a row from byte `x * bits / 8` to the end of the surface row.
size_t AvailableBytes(SURFOBJ* surface, int bits, int x) {
  // Counts only bytes that hold pixels, not the padding of the row. A row of 10 pixels at 4 bits
  // has 5 bytes; from x = 3, which lies in byte 1, 4 remain. A start past the end gives 0 instead
  // of wrapping round.
  const size_t rowEnd = (static_cast<size_t>(surface->sizlBitmap.cx) * static_cast<size_t>(bits) + 7) / 8;
  const size_t start = static_cast<size_t>(x) * static_cast<size_t>(bits) / 8;
  return rowEnd > start ? rowEnd - start : 0;
}

// Pixel value i of an indexed row (4-bit: high nibble first).
uint32_t IndexedPixel(const uint8_t* row, int i, int bits) {
  switch (bits) {
    case 1: return (row[i / 8] >> (7 - i % 8)) & 1u;
    case 4: return (i % 2 == 0) ? (row[i / 2] >> 4) : (row[i / 2] & 0xFu);
    default: return row[i];
  }
}

// Bytes are joined lowest first, so 0x34 0x12 reads as 0x1234. The 32-bit case widens each byte
// before shifting, since a top byte of 0x80 or more would not fit a signed int.
uint32_t WidePixel(const uint8_t* row, int i, int bits) {
  switch (bits) {
    case 16: return static_cast<uint32_t>(row[2 * i] | row[2 * i + 1] << 8);
    case 24: return static_cast<uint32_t>(row[3 * i] | row[3 * i + 1] << 8 | row[3 * i + 2] << 16);
    default:
      return static_cast<uint32_t>(row[4 * i]) | static_cast<uint32_t>(row[4 * i + 1]) << 8 |
             static_cast<uint32_t>(row[4 * i + 2]) << 16 | static_cast<uint32_t>(row[4 * i + 3]) << 24;
  }
}

// The translation table entry of an indexed pixel; a pixel outside the
// table has no colour (reads as black).
ULONG TableEntry(XLATEOBJ* translation, uint32_t index) {
  if (translation == nullptr || translation->pulXlate == nullptr || index >= translation->cEntries) return 0;
  // Drops the top byte, so that entries compare directly with kWhite.
  return translation->pulXlate[index] & kWhite;
}

// The row of `bits` at `point`, shifted to start at a byte when needed.
const uint8_t* AlignedRow(SURFOBJ* surface, int bits, POINTL point, int y, int width, uint32_t classFlags,
                          std::vector<uint8_t>& scratch) {
  // Rounds down to the byte that holds the first pixel; the bits left over become the shift. At 4
  // bits, x = 3 gives byte 1 and a shift of 4.
  const uint8_t* row = RowStart(surface, point.y + y) + static_cast<size_t>(point.x) * bits / 8;
  if ((classFlags & kRowShift) == 0) return row;
  const size_t bytes = (static_cast<size_t>(width) * bits + 7) / 8;
  // The result points into the surface or into this buffer, so callers must not write through it,
  // and a shifted row lasts only until the next call with the same buffer.
  scratch.resize(bytes);
  ShiftRowBits(row, AvailableBytes(surface, bits, point.x), scratch.data(), bytes,
               static_cast<int>(static_cast<size_t>(point.x) * bits % 8));
  return scratch.data();
}

// Bits past the row's last pixel are cleared: a shifted row would carry
// the next pixels of the surface there.
void ClearRowTail(uint8_t* row, size_t rowBytes, size_t usedBits) {
  // With 10 used bits, 0xFF00 >> 2 ends in 0xC0, which keeps the top two bits of the last byte. A
  // row that ends on a byte boundary is left alone.
  if (usedBits % 8 != 0 && rowBytes > 0) row[rowBytes - 1] &= static_cast<uint8_t>(0xFF00u >> (usedBits % 8));
}

uint32_t ClassWithShift(XLATEOBJ* translation, int bits, POINTL point) {
  uint32_t flags = ClassifyColourTranslation(translation, bits);
  // Only 1-bit and 4-bit pixels can start inside a byte.
  if ((static_cast<size_t>(point.x) * static_cast<size_t>(bits)) % 8 != 0) flags |= kRowShift;
  return flags;
}

}  // namespace

int BitsPerPixelFromFormat(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    // Other formats, such as the compressed ones, give 0, which the extraction functions refuse.
    default: return 0;
  }
}

uint32_t ClassifyColourTranslation(XLATEOBJ* translation, int bits) {
  // Indexed pixels get no flags, because their colours are looked up in the translation table
  // instead.
  if (bits < 16) return 0;
  if (translation == nullptr) return 0;
  if (bits == 16) return kRowTranslate;
  // Probes the translation with one full channel at a time, to find out whether whole rows can be
  // converted without a call for each pixel.
  const ULONG blue = XLATEOBJ_iXlate(translation, 0x0000FF);
  const ULONG green = XLATEOBJ_iXlate(translation, 0x00FF00);
  const ULONG red = XLATEOBJ_iXlate(translation, 0xFF0000);
  const ULONG top = XLATEOBJ_iXlate(translation, 0xFF000000);
  // Red and blue change places. kRowTranslate is set as well, because ExtractSourceRows looks at
  // that flag to decide whether a colour row is converted at all.
  if (blue == 0xFF0000 && green == 0xFF00 && red == 0xFF && top == 0) return kRowTranslate | kRowSwap;
  if (blue != 0xFF) return kRowTranslate;
  const bool identity = green == 0xFF00 && red == 0xFF0000;
  // Nothing changes, not even the top byte, so 24-bit rows can be copied as they are.
  if (bits == 24 && identity && top == 0xFF000000) return 0;
  if (bits == 24 && identity && top == 0) return kRowTranslate;
  // The colours stay and only the top byte is lost, so taking the first three bytes of each pixel
  // is enough.
  if (bits == 32 && identity && top == 0) return kRowTranslate | kRowDirect32;
  return kRowTranslate;
}

// Moves a row left by 0 to 7 bits, filling each byte from the next one. Input past `available`
// counts as zero and is not read: 0x12 0x34 with a shift of 4 gives 0x23 0x40.
void ShiftRowBits(const uint8_t* in, size_t available, uint8_t* out, size_t count, int shift) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned current = i < available ? in[i] : 0u;
    const unsigned next = i + 1 < available ? in[i + 1] : 0u;
    out[i] = static_cast<uint8_t>(shift == 0 ? current : (current << shift) | (next >> (8 - shift)));
  }
}

void TranslateRowToRgb(const uint8_t* in, uint8_t* out, int width, int bits, uint32_t classFlags,
                       XLATEOBJ* translation) {
  const int step = bits / 8;
  for (int i = 0; i < width; ++i) {
    uint8_t* o = out + 3 * i;
    // The size test keeps two-byte pixels out, which have no third byte to swap.
    if ((classFlags & kRowSwap) && step >= 3) {
      const uint8_t* p = in + step * i;
      o[0] = p[2];
      o[1] = p[1];
      o[2] = p[0];
    } else if ((classFlags & kRowDirect32) && bits == 32) {
      std::memcpy(o, in + 4 * i, 3);
    } else {
      const ULONG v = XLATEOBJ_iXlate(translation, WidePixel(in, i, bits));
      o[0] = static_cast<uint8_t>(v);
      o[1] = static_cast<uint8_t>(v >> 8);
      o[2] = static_cast<uint8_t>(v >> 16);
    }
  }
}

void TranslateRowToMask(const uint8_t* in, uint8_t* out, int width, int bits, uint32_t classFlags,
                        XLATEOBJ* translation) {
  // The loop only sets bits for white pixels, so all others depend on this clearing.
  std::memset(out, 0, (static_cast<size_t>(width) + 7) / 8);
  for (int i = 0; i < width; ++i) {
    bool white;
    if (bits <= 8) {
      white = TableEntry(translation, IndexedPixel(in, i, bits)) == kWhite;
    } else if (classFlags & (kRowSwap | kRowDirect32)) {
      // The raw bytes can be tested here, since white stays white when red and blue are swapped.
      const uint8_t* p = in + (bits / 8) * i;
      white = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
    } else if (classFlags & kRowTranslate) {
      white = (XLATEOBJ_iXlate(translation, WidePixel(in, i, bits)) & kWhite) == kWhite;
    } else {
      white = (WidePixel(in, i, bits) & kWhite) == kWhite;
    }
    // The leftmost pixel is the highest bit: pixel 10 sets 0x20 in byte 1.
    if (white) out[i / 8] = static_cast<uint8_t>(out[i / 8] | (0x80u >> (i % 8)));
  }
}

RowBlock::~RowBlock() { Free(); }

// The source keeps its sizes but loses handle and pointer, so its destructor frees nothing.
RowBlock::RowBlock(RowBlock&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      rowBytes_(other.rowBytes_),
      rows_(other.rows_) {}

RowBlock& RowBlock::operator=(RowBlock&& other) noexcept {
  // Without this test, assigning a block to itself would free the memory it is meant to keep.
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
    data_ = std::exchange(other.data_, nullptr);
    rowBytes_ = other.rowBytes_;
    rows_ = other.rows_;
  }
  return *this;
}

bool RowBlock::Allocate(size_t rowBytes, size_t rows) {
  // A block can be used again: earlier memory goes first, and pointers from data() end with it.
  Free();
  const size_t bytes = rowBytes * rows;
  // A movable allocation of zero bytes yields a discarded block that cannot be locked, so at least
  // one byte is requested.
  handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes == 0 ? 1 : bytes);
  if (handle_ == nullptr) return false;
  data_ = static_cast<uint8_t*>(GlobalLock(handle_));
  if (data_ == nullptr) {
    Free();
    return false;
  }
  rowBytes_ = rowBytes;
  rows_ = rows;
  return true;
}

// The caller becomes the owner and receives the handle still locked, since nothing here undoes the
// lock from Allocate.
HGLOBAL RowBlock::Release() {
  data_ = nullptr;
  return std::exchange(handle_, nullptr);
}

void RowBlock::Free() {
  if (handle_ != nullptr) {
    // Freeing after a failure must keep its reason: the last unlock sets
    // NO_ERROR.
    const DWORD error = GetLastError();
    if (data_ != nullptr) GlobalUnlock(handle_);
    GlobalFree(handle_);
    SetLastError(error);
  }
  // Clearing both members makes a second Free, such as the one in the destructor, do nothing.
  handle_ = nullptr;
  data_ = nullptr;
}

bool ExtractSourceRows(SURFOBJ* source, int width, int height, POINTL point, XLATEOBJ* translation, RowMode mode,
                       RowBlock* rows) {
  const int bits = BitsPerPixelFromFormat(source->iBitmapFormat);
  if (bits == 0 || width <= 0 || height <= 0) return false;
  const uint32_t flags = ClassWithShift(translation, bits, point);
  const size_t w = static_cast<size_t>(width);
  // A 1-bit source in mask mode is copied bit for bit, without looking at the translation.
  const bool toMask = mode == RowMode::kMask && bits != 1;
  const bool toRgb = mode == RowMode::kColour && (flags & kRowTranslate);
  // 16 and 32 bits always leave as 24-bit colour.
  const int outBits = toMask ? 1 : (mode == RowMode::kColour && bits > 8) ? 24 : bits;
  // Rows are rounded up to whole bytes with no further padding: 10 pixels take 30 bytes at 24 bits
  // and 2 bytes at 1 bit.
  if (!rows->Allocate((w * outBits + 7) / 8, static_cast<size_t>(height))) return false;
  std::vector<uint8_t> scratch;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = AlignedRow(source, bits, point, y, width, flags, scratch);
    uint8_t* out = rows->data() + static_cast<size_t>(y) * rows->rowBytes();
    if (toMask) {
      TranslateRowToMask(row, out, width, bits, flags, translation);
    } else if (toRgb || (mode == RowMode::kColour && bits == 32)) {
      // A 32-bit row without a translation still has to lose its fourth byte, so kRowDirect32 is
      // added to make it a plain three-byte copy.
      TranslateRowToRgb(row, out, width, bits, flags | (toRgb ? 0u : kRowDirect32), translation);
    } else {
      std::memcpy(out, row, rows->rowBytes());
    }
    ClearRowTail(out, rows->rowBytes(), w * static_cast<size_t>(outBits));
  }
  return true;
}

bool ExtractMaskRows(SURFOBJ* mask, int width, int height, POINTL point, RowBlock* rows) {
  if (BitsPerPixelFromFormat(mask->iBitmapFormat) != 1 || width <= 0 || height <= 0) return false;
  if (!rows->Allocate((static_cast<size_t>(width) + 7) / 8, static_cast<size_t>(height))) return false;
  std::vector<uint8_t> scratch;
  const uint32_t flags = point.x % 8 != 0 ? kRowShift : 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = rows->data() + static_cast<size_t>(y) * rows->rowBytes();
    // Copied even when no shift is needed, because the tail is cleared next and the surface itself
    // must stay unchanged.
    std::memcpy(out, AlignedRow(mask, 1, point, y, width, flags, scratch), rows->rowBytes());
    ClearRowTail(out, rows->rowBytes(), static_cast<size_t>(width));
  }
  return true;
}

BOOL IsMonochromeSource(SURFOBJ* source, POINTL point, XLATEOBJ* translation, BRUSHOBJ* brush, uint32_t ropCode,
                        int width, int height) {
  // Under these two codes the source only selects between pattern and destination: 0xE2 gives the
  // pattern where the source bit is 1 and the destination where it is 0, and 0xB8 does the
  // reverse. A black and white source then works as a stencil. An iSolidColor of 0xFFFFFFFF marks
  // a brush that is not solid.
  if ((ropCode != 0xB8 && ropCode != 0xE2) || brush == nullptr || brush->iSolidColor == 0xFFFFFFFF ||
      source == nullptr)
    return FALSE;
  const int bits = BitsPerPixelFromFormat(source->iBitmapFormat);
  auto blackOrWhite = [](ULONG v) { return (v & kWhite) == 0 || (v & kWhite) == kWhite; };
  // Decided by the two table entries alone, so a coloured entry gives FALSE even if no pixel uses
  // it.
  if (bits == 1) return blackOrWhite(TableEntry(translation, 0)) && blackOrWhite(TableEntry(translation, 1));
  if (bits == 0) return FALSE;
  const uint32_t flags = ClassWithShift(translation, bits, point);
  std::vector<uint8_t> scratch;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = AlignedRow(source, bits, point, y, width, flags, scratch);
    if (bits <= 8) {
      // Here only the entries that pixels of the rectangle use are tested, so other colours in the
      // table do no harm.
      for (int i = 0; i < width; ++i)
        if (!blackOrWhite(TableEntry(translation, IndexedPixel(row, i, bits)))) return FALSE;
      continue;
    }
    TranslateRowToRgb(row, rgb.data(), width, bits, (flags & kRowTranslate) ? flags : (flags | kRowDirect32),
                      translation);
    for (int i = 0; i < width; ++i) {
      const uint8_t* p = &rgb[3 * static_cast<size_t>(i)];
      const ULONG v = static_cast<ULONG>(p[0] | p[1] << 8 | p[2] << 16);
      if (!blackOrWhite(v)) return FALSE;
    }
  }
  return TRUE;
}
