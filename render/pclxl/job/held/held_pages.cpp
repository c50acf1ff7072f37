/*
 * Turns page events into typed records stored among a page's raw PCL XL bytes, and plays such a
 * page back into the stream. The recording functions fill a fixed-size payload from the device
 * state and append it to the output's spool. The replay alternates between copying raw bytes up to
 * the next record and acting on that record, until the page ends or a step fails. It works through
 * the output's read cursor, so each payload has to be consumed in full before copying goes on.
 */
#include "pclxl/job/held/held_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/forms/form_overlay.h"
#include "pclxl/job/pages/page_flow.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_store.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr uint32_t kCopyPiece = 1024;

#pragma pack(push, 1)
// Packed because the struct's bytes are the stored form: 24 for the matrix, 4 x 4 for the
// integers, 32 for the paper block and 4 for the orientation give 76. The replay uses the matrix
// alone.
struct TransformPayload {
  std::array<float, 6> matrix;
  int32_t layoutTransform;
  int32_t halfSheet;
  int32_t secondHalf;
  int32_t pageMarks;
  std::array<uint16_t, 16> paper;
  int32_t orientation;
};
#pragma pack(pop)
static_assert(sizeof(TransformPayload) == kXlTransformPayloadSize);

std::array<uint16_t, 16> PaperBlock(const LayoutPaperRecord& paper) {
  std::array<uint16_t, 16> block{};
  static_assert(sizeof(LayoutPaperRecord) == sizeof block);
  std::memcpy(block.data(), &paper, sizeof block);
  return block;
}

// Folds every nonzero result of the spool into -1, so callers need only compare with 0.
int Record(XlDevData* dev, uint16_t type, uint16_t size, const void* payload) {
  return RecordSpoolCommand(XlOutputState(dev), type, size, payload) != 0 ? -1 : 0;
}

// The payload of the record the reader stands on.
template <typename Payload>
bool ReadPayload(OutputState* output, Payload* payload) {
  return ReadStoredPageBytes(output, sizeof *payload, payload) == static_cast<int>(sizeof *payload);
}

// The raw bytes up to the next record (or the page end), in pieces; the
// copy stops at a failed read or the stream's first failed write.
int CopyRawBytes(OutputState* output) {
  std::vector<uint8_t> piece(kCopyPiece);
  while (output->cursor.readPosition < output->cursor.readLimit && !output->failed) {
    // The last piece is cut to what is left: 3000 raw bytes go out as 1024, 1024 and 952.
    const uint32_t n = std::min(kCopyPiece, output->cursor.readLimit - output->cursor.readPosition);
    if (ReadStoredPageBytes(output, n, piece.data()) != static_cast<int>(n)) return -1;
    // A failed write shows up in output->failed, which both the loop condition and the return
    // value test.
    PutStreamBlock(output, n, piece.data());
  }
  return output->failed ? -1 : 0;
}

int ReplayRecord(XlDevData* dev, OutputState* output, const ControlRecordHeader& header, int flags, int colourKind,
                 const XlMatrix& player, int mediaSource) {
  switch (header.type) {
    case kXlRecordPageBegin: {
      XlPageBeginPayload p{};
      // The payload is read even when the flags skip the record; left unread, it would be taken
      // for what follows the record.
      if (header.payloadSize != sizeof p || !ReadPayload(output, &p)) return -1;
      if (!(flags & kXlReplayPageBegins)) return 0;
      if (dev->xlJob.formJob) return WriteFormComments(dev, p.colourKind);  // a form has no BeginPage
      dev->jobPage.pageColourKind = static_cast<int32_t>(p.colourState);
      const int kind = colourKind == kXlReplayRecordedColour ? p.colourKind : colourKind;
      // A blank sheet's page is one again while its BeginPage is written.
      uint32_t& jobFlags = dev->jobPage.jobFlags;
      // The bit is added only if the job does not have it yet, so the clearing after the write
      // removes just what was added here and a flag set by the job survives.
      const uint32_t blank = p.blankPage != 0 && !(jobFlags & kJobBlankPage) ? kJobBlankPage : 0;
      jobFlags |= blank;
      const int written = WriteBeginPage(dev, kind, mediaSource >= 0 ? mediaSource : p.mediaSource, p.mediaSize,
                                         p.widthMm, p.heightMm);
      jobFlags &= ~blank;
      return written;
    }
    case kXlRecordTransform: {
      TransformPayload p{};
      if (header.payloadSize != sizeof p || !ReadPayload(output, &p)) return -1;
      if (!(flags & kXlReplayTransforms)) return 0;
      // Reads the composer without a check: ReplayStoredPage has refused a null one before any
      // record is played.
      return SetPageMatrix(dev->composer.get(), MultiplyPageMatrix(p.matrix, player));
    }
    case kXlRecordPageEnd:
      if (header.payloadSize != 0) return -1;
      return (flags & kXlReplayPageEnds) ? XlWriteOperator(dev, kXlOpEndPage) : 0;
    case kXlRecordEndMark: return header.payloadSize != 0 ? -1 : 0;
    case kXlRecordClipToPage:
      if (header.payloadSize != 0) return -1;
      if (!(flags & kXlReplayClips)) return 0;
      // The bytes played before it set clips the cache never saw.
      dev->gs.clipState = kXlUnknownKind;
      return XlSetClipToPage(dev);
    default: return -1;
  }
}

}  // namespace

// The colour kind, media source and media size are stored in one byte each, so values have to fit
// 0 to 255.
int RecordPageBegin(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm) {
  if (dev == nullptr) return -1;
  XlPageBeginPayload p{};
  p.colourKind = static_cast<uint8_t>(colourKind);
  p.mediaSource = static_cast<uint8_t>(mediaSource);
  p.mediaSize = static_cast<uint8_t>(mediaSize);
  p.blankPage = (dev->jobPage.jobFlags & kJobBlankPage) ? 1 : 0;
  p.widthMm = widthMm;
  p.heightMm = heightMm;
  p.paper = PaperBlock(dev->pageLayout.outputPaper);
  p.trayValue = dev->pageLayout.paperSource;
  p.colourState = static_cast<uint32_t>(dev->jobPage.pageColourKind);
  if (Record(dev, kXlRecordPageBegin, sizeof p, &p) != 0) return -1;
  // The played page begins with the whole page as its clip: its bytes
  // narrow it again at their first placement.
  dev->gs.printableClip = 0;
  return XlWriteOperator(dev, kXlOpPushGS);
}

int RecordPageEnd(XlDevData* dev) {
  // PopGS has to land in the raw bytes ahead of the record, so that on replay the state pushed
  // after the page begin is popped before EndPage.
  if (dev == nullptr || XlWriteOperator(dev, kXlOpPopGS) < 0) return -1;
  return Record(dev, kXlRecordPageEnd, 0, nullptr);
}

int RecordEndMark(XlDevData* dev) { return dev == nullptr ? -1 : Record(dev, kXlRecordEndMark, 0, nullptr); }

int RecordClipToPage(XlDevData* dev) { return dev == nullptr ? -1 : Record(dev, kXlRecordClipToPage, 0, nullptr); }

int RecordPageTransform(XlDevData* dev, const XlMatrix& matrix) {
  if (dev == nullptr) return -1;
  // Fields not assigned below are stored as zero.
  TransformPayload p{};
  p.matrix = matrix;
  p.paper = PaperBlock(dev->pageLayout.outputPaper);
  p.orientation = dev->pageLayout.orientation;
  if (Record(dev, kXlRecordTransform, sizeof p, &p) != 0) return -1;
  // Updated only once the record is stored, so a failed recording leaves the composer's matrix as
  // it was. A missing composer is accepted here, unlike in the replay.
  if (dev->composer != nullptr) dev->composer->matrix.m = matrix;
  return 0;
}

int ReplayStoredPage(XlDevData* dev, uint32_t page, int flags, int colourKind, const XlMatrix& player,
                     int mediaSource) {
  OutputState* output = XlOutputState(dev);
  if (dev == nullptr || output == nullptr || dev->composer == nullptr) return -1;
  if (BeginReadStoredPage(output, page) != 0) return -1;
  XlPageMatrix& matrix = dev->composer->matrix;
  const int32_t valid = matrix.valid;
  matrix.valid = 0;  // every transform of the replay is written
  int result = 0;
  while (result == 0) {
    if (CopyRawBytes(output) != 0) {
      // Failures leave by break, not return, so that the valid flag is put back below.
      result = -1;
      break;
    }
    ControlRecordHeader header{};
    const int read = ReadStoredRecordHeader(output, &header);
    if (read == kXlStoredPageEnd) break;
    if (read != 0) {
      result = -1;
      break;
    }
    result = ReplayRecord(dev, output, header, flags, colourKind, player, mediaSource);
  }
  matrix.valid = valid;
  // A failure can leave the cursor in the middle of the page; marking it idle ends that read.
  if (result != 0) output->cursor.state = kCursorIdle;
  return result;
}
