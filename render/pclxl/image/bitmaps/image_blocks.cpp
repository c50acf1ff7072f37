// Image operators and the row blocks between BeginImage and EndImage: rows
// padded to 4 bytes, at most kImageBlockLimit raw bytes a block, each block
// sent raw or coded, whichever the first block showed to be smaller.
#include "pclxl/image/bitmaps/image_blocks.h"

#include <algorithm>
#include <new>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/output/stream_writers.h"

namespace {

constexpr uint32_t kMaxUInt16 = 0xFFFF;
// Caps repeats and literals alike, so a repeat's control byte lies in 0x82 to 0xFF and a literal's
// in 0 to 126; a longer stretch is split over several commands.
constexpr uint32_t kPackBitsLongestRun = 127;
constexpr size_t kDeltaLongestRun = 8;
// Offsets 0 to 30 fit in the low five bits of a command; 31 there says that more offset bytes
// follow.
constexpr size_t kDeltaOffsetInCommand = 31;
// A delta-coded row carries its size in 16 bits: rows that could code
// longer (two bytes a byte at worst) go out run-length free.
constexpr uint32_t kDeltaRowLongest = (kMaxUInt16 - 2) / 2;

int UByteAttr(XlDevData* dev, uint16_t attribute, BYTE value) {
  return XlWriteAttr(dev, attribute, [&] { return XlWriteUByte(dev, value); });
}

int UInt16Attr(XlDevData* dev, uint16_t attribute, uint16_t value) {
  return XlWriteAttr(dev, attribute, [&] { return XlWriteUInt16(dev, value); });
}

// The coded block of the current method: what WriteImageRows appends for
// each row.
void CodeRow(ImageBlockState* state, std::span<const BYTE> row, std::vector<BYTE>* seed,
             const std::vector<BYTE>& codedPad) {
  if (state->method == kImageMethodDeltaRow) {
    DeltaRowEncode(&state->coded, row, *seed);
    // The row just coded becomes the seed of the next, so rows must be coded in image order and
    // none may be left out.
    std::copy(row.begin(), row.end(), seed->begin());
  } else if (state->method == kImageMethodRunLength) {
    PackBitsEncode(&state->coded, row);
    // The row is coded without its padding, so the coded padding has to follow it to bring the
    // decoded row up to the padded length.
    state->coded.insert(state->coded.end(), codedPad.begin(), codedPad.end());
  }
}

// The coded buffer and the seed row; without memory for them the image
// goes out uncoded.
void PrepareCoding(ImageBlockState* state, uint32_t rowBytes, std::vector<BYTE>* seed, std::vector<BYTE>* codedPad) {
  if (state->method == kImageMethodDeltaRow && rowBytes > kDeltaRowLongest) state->method = kImageMethodNone;
  if (state->method == kImageMethodNone) return;
  const uint64_t raw = state->rawBlockBytes;
  // Room for one full block, computed in 64 bits before dividing: 350 delta rows of 1,000 bytes
  // reserve 350 * 3 + 420,000 = 421,050 bytes.
  const uint64_t capacity = state->method == kImageMethodDeltaRow ? uint64_t{state->blockRows} * 3 + raw * 12 / 10
                                                                    : raw * 15 / 10;
  try {
    state->coded.reserve(capacity);
    if (state->method == kImageMethodDeltaRow) seed->assign(rowBytes, 0);
  } catch (const std::bad_alloc&) {
    state->method = kImageMethodNone;
    return;
  }
  if (state->method == kImageMethodRunLength && state->padBytes != 0) {
    const std::vector<BYTE> zeros(state->padBytes, 0);
    // The padding is the same for all rows, so it is coded once here: one zero byte gives 00 00,
    // two give FF 00 and three give FE 00.
    state->codedPadBytes = static_cast<uint16_t>(PackBitsEncode(codedPad, zeros));
  }
}

}  // namespace

int SendBeginImage(XlDevData* dev, BYTE colorMapping, BYTE colorDepth, uint32_t sourceWidth, uint32_t sourceHeight,
                   uint32_t destWidth, uint32_t destHeight) {
  if (sourceWidth > kMaxUInt16 || sourceHeight > kMaxUInt16 || destWidth > kMaxUInt16 || destHeight > kMaxUInt16)
    return -1;
  UByteAttr(dev, kXlAttrColorMapping, colorMapping);
  UByteAttr(dev, kXlAttrColorDepth, colorDepth);
  UInt16Attr(dev, kXlAttrSourceWidth, static_cast<uint16_t>(sourceWidth));
  UInt16Attr(dev, kXlAttrSourceHeight, static_cast<uint16_t>(sourceHeight));
  XlWriteAttr(dev, kXlAttrDestinationSize, [&] {
    return XlWriteUInt16XY(dev, static_cast<uint16_t>(destWidth), static_cast<uint16_t>(destHeight));
  });
  XlWriteOperator(dev, kXlOpBeginImage);
  // The results of the single writes above are dropped; this status is the one the caller gets.
  return XlStreamStatus(dev);
}

int SendReadImage(XlDevData* dev, uint32_t startLine, uint32_t blockHeight, BYTE compressMode, BYTE padMultiple,
                  uint32_t dataLength) {
  if (startLine > kMaxUInt16 || blockHeight > kMaxUInt16) return -1;
  UInt16Attr(dev, kXlAttrStartLine, static_cast<uint16_t>(startLine));
  UInt16Attr(dev, kXlAttrBlockHeight, static_cast<uint16_t>(blockHeight));
  UByteAttr(dev, kXlAttrCompressMode, compressMode);
  if (padMultiple != 4) UByteAttr(dev, kXlAttrPadBytesMultiple, padMultiple);
  XlWriteOperator(dev, kXlOpReadImage);
  return XlWriteDataLength(dev, dataLength);
}

int SendEndImage(XlDevData* dev) { return XlWriteOperator(dev, kXlOpEndImage); }

uint32_t PackBitsEncode(std::vector<BYTE>* out, std::span<const BYTE> data) {
  uint32_t coded = 0;
  // The count grows before the null check, so a counting call walks the same path as a writing one
  // and gives the same size.
  const auto emit = [&](BYTE control, std::span<const BYTE> bytes) {
    coded += 1 + static_cast<uint32_t>(bytes.size());
    if (out == nullptr) return;
    out->push_back(control);
    out->insert(out->end(), bytes.begin(), bytes.end());
  };
  const size_t n = data.size();
  size_t i = 0;
  while (i < n) {
    if (i + 1 < n && data[i] == data[i + 1]) {
      size_t run = 2;
      while (i + run < n && run < kPackBitsLongestRun && data[i + run] == data[i]) ++run;
      // The control byte is 1 - run as a signed byte, followed by the repeated byte once. 200
      // bytes of 0x55 become runs of 127 and 73, coded 82 55 and B8 55.
      emit(static_cast<BYTE>(1 - static_cast<int>(run)), data.subspan(i, 1));
      i += run;
      if (n - i == 1) {
        emit(0, data.subspan(i, 1));
        ++i;
      }
      continue;
    }
    // A literal stops before a byte that equals its successor, because that pair starts a repeat:
    // 1 2 3 3 3 is coded as 01 01 02, then FE 03.
    size_t run = 1;
    while (i + run < n && run < kPackBitsLongestRun && !(i + run + 1 < n && data[i + run] == data[i + run + 1])) ++run;
    emit(static_cast<BYTE>(run - 1), data.subspan(i, run));
    i += run;
  }
  return coded;
}

void DeltaRowEncode(std::vector<BYTE>* out, std::span<const BYTE> row, std::span<const BYTE> seed) {
  // Kept as an index, since appending commands may move the buffer; the two bytes are filled in
  // once the length is known.
  const size_t countAt = out->size();
  out->resize(countAt + 2);
  const size_t n = std::min(row.size(), seed.size());
  // Offsets count from the end of the previous run, not from the row start, so a run that follows
  // directly has offset 0.
  size_t previousEnd = 0;
  size_t i = 0;
  while (i < n) {
    if (row[i] == seed[i]) {
      ++i;
      continue;
    }
    // A run ends at the first byte equal to the seed or after eight bytes. Nine changed bytes
    // become a run of eight (E0) and a run of one at offset 0 (00).
    const size_t start = i;
    while (i < n && i - start < kDeltaLongestRun && row[i] != seed[i]) ++i;
    const size_t length = i - start;
    const size_t offset = start - previousEnd;
    const auto lengthBits = static_cast<BYTE>((length - 1) << 5);
    if (offset < kDeltaOffsetInCommand) {
      out->push_back(static_cast<BYTE>(lengthBits | offset));
    } else {
      out->push_back(static_cast<BYTE>(lengthBits | kDeltaOffsetInCommand));
      // The rest goes out as 255s and a final byte below 255 that ends the offset, so that byte is
      // needed even when it is 0. Offset 40 gives 1F 09, offset 286 gives 1F FF 00.
      const size_t rest = offset - kDeltaOffsetInCommand;
      out->insert(out->end(), rest / 255, BYTE{255});
      out->push_back(static_cast<BYTE>(rest % 255));
    }
    out->insert(out->end(), row.begin() + static_cast<std::ptrdiff_t>(start), row.begin() + static_cast<std::ptrdiff_t>(i));
    previousEnd = i;
  }
  // The count leaves out its own two bytes and is stored low byte first. It has to fit 16 bits,
  // which PrepareCoding ensures by sending longer rows uncoded.
  const size_t commands = out->size() - countAt - 2;
  (*out)[countAt] = static_cast<BYTE>(commands);
  (*out)[countAt + 1] = static_cast<BYTE>(commands >> 8);
}

int WriteImageRows(XlDevData* dev, uint32_t rowBytes, uint32_t rows, ImageBlockState* state, const BYTE* pixels) {
  // The upper bound on rowBytes keeps the padding below from wrapping past 32 bits.
  if (state == nullptr || (pixels == nullptr && rows != 0) || rowBytes == 0 || rowBytes > UINT32_MAX - 3) return 0;
  if (rows == 0) return 1;
  if (rows > kMaxUInt16) return 0;
  // 13 bytes take 3 of padding, 63 take 1, and a multiple of 4 takes none.
  state->padBytes = static_cast<uint16_t>(rowBytes % 4 == 0 ? 0 : 4 - rowBytes % 4);
  state->paddedRowBytes = rowBytes + state->padBytes;
  const uint64_t padded = state->paddedRowBytes;
  const uint64_t whole = padded * rows;
  uint32_t rowsPerBlock = rows;
  // Whole rows only: 350,000 / 1,000 gives 350 rows a block. A padded row of 400,004 bytes divides
  // to 0, which is raised to 1 so that the loop below advances.
  if (whole > kImageBlockLimit) rowsPerBlock = std::max<uint32_t>(1, static_cast<uint32_t>(kImageBlockLimit / padded));
  state->blockRows = rowsPerBlock;
  const uint64_t rawCapacity = padded * rowsPerBlock;
  if (rawCapacity > UINT32_MAX) return 0;
  state->rawBlockBytes = static_cast<uint32_t>(rawCapacity);
  // Reserved before the first write, so a lack of memory here is reported with nothing sent.
  try {
    state->raw.clear();
    state->raw.reserve(state->rawBlockBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::vector<BYTE> seed, codedPad;
  PrepareCoding(state, rowBytes, &seed, &codedPad);

  const std::vector<BYTE> zeros(state->padBytes, 0);
  bool firstBlock = true;
  state->startLine = 0;
  while (state->startLine < rows) {
    const uint32_t blockRows = std::min(rowsPerBlock, rows - state->startLine);
    state->blockRows = blockRows;
    state->raw.clear();
    state->coded.clear();
    for (uint32_t r = 0; r < blockRows; ++r) {
      // The row number is widened first, because the byte offset of a late row can exceed 32 bits.
      const BYTE* row = pixels + (uint64_t{state->startLine} + r) * rowBytes;
      state->raw.insert(state->raw.end(), row, row + rowBytes);
      state->raw.insert(state->raw.end(), zeros.begin(), zeros.end());
      CodeRow(state, std::span<const BYTE>(row, rowBytes), &seed, codedPad);
    }
    // Replaces the planned size from above with the real one; the last block may be shorter, as
    // 1,000 rows go out as 350, 350 and 300.
    state->rawBlockBytes = static_cast<uint32_t>(state->raw.size());
    state->codedBlockBytes = static_cast<uint32_t>(state->coded.size());
    // The first block decides whether coding pays; later ones follow it.
    if (firstBlock && state->method != kImageMethodNone && state->coded.size() >= state->raw.size())
      state->method = kImageMethodNone;
    // From here on the method stays fixed, so a later block is sent coded even if it came out
    // larger than its raw form.
    firstBlock = false;
    const bool coded = state->method != kImageMethodNone;
    const std::vector<BYTE>& data = coded ? state->coded : state->raw;
    BYTE mode = kXlNoCompression;
    if (coded) mode = state->method == kImageMethodDeltaRow ? kXlDeltaRowCompression : kXlRleCompression;
    if (data.size() > UINT32_MAX) return 0;
    const auto length = static_cast<uint32_t>(data.size());
    // The data length ends the operator, so the block's bytes must be the very next thing written.
    if (SendReadImage(dev, state->startLine, blockRows, mode, 4, length) < 0) return 0;
    if (PutStreamBlock(XlOutputState(dev), length, data.data()) < 0) return 0;
    // Advanced only after both writes succeeded; on failure startLine still names the first row of
    // the block that failed.
    state->startLine += blockRows;
  }
  return 1;
}
