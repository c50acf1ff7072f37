#pragma once
// Pages through the SQ21 run-line encoders, set up as the SQ21 encoder
// sets up its line state, and back through the ALLA decoder.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "EdgeSink/src/es_buffer.h"
#include "EdgeSink/Codec/Square21/testing/es_sq21_line_choice.h"
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"
#include "sif/hooks/sif_es_hooks.h"
#include "EdgeSink/testing/es_alla_harness.h"

namespace es_testing {

struct Sq21Setup {
  int32_t colorMode = 0;
  int32_t tagWidth = 0;  // 0 or 8
  int32_t tagFirst = 0;
  int32_t extraPosition = 0;  // 1 first, 2 last (colour modes 2, 3)
  int32_t mode = 0;  // 0 "SQ21-ALLA", 1 "SQ21-ImageReduction"
  int32_t quality = 0;
  uint32_t matchOther = 0x1E;
  uint32_t matchKind2 = 0x1E;
  int32_t reserve = -1;  // room asked before every line; -1: twice the raw line
  int32_t window = 1 << 16;
  int32_t lineBudget = INT32_MAX;
  int32_t pageBudget = INT32_MAX;
  // Every line handed with one more run past its end, which the encoder
  // drops: lines out of order, coded through the encoder's clean-up.
  bool runPastTheEnd = false;

  int32_t Bytes() const { return colorMode <= 1 ? 1 : 4; }
  int32_t Type() const {
    if (colorMode <= 1) return 0;
    if (colorMode == 4) return 3;
    if (tagWidth == 8) return tagFirst ? 55 : 31;
    return extraPosition == 1 ? 5 : 4;
  }
  AllaSetup Decoding() const {
    AllaSetup s;
    s.colorMode = colorMode;
    s.extra = tagWidth | (tagFirst << 24);
    s.bytesPerPixel = Bytes();
    s.extraPosition = extraPosition;
    return s;
  }
};

struct Sq21Result {
  std::string bytes;
  std::vector<int32_t> answers;  // of every line
  int32_t largestLine = 0;
  int32_t largestLineNumber = 0;
  int32_t pageFailed = 0;
  int32_t overflow = 0;
  int32_t codeRow = 0;  // at the page end
  bool failed = false;
};

// The page's pending run and end mark into the output window.
inline int32_t FinishSq21Page(ES_SQ21LineState* s) {
  ES_Buffer* out = s->output;
  out->ops.Reserve(out, 64);
  ES_Window& w = reinterpret_cast<ES_ByteBuffer*>(out)->window;
  ES_LineCoder_LendOutput(&s->coder, w.start, int32_t(w.current - w.start), int32_t(w.end - w.start));
  const int32_t before = s->coder.outCount;
  ES_LineCoder_Finish(&s->coder);
  w.current += s->coder.outCount - before;
  s->pageBytes += s->coder.outCount - before;
  return s->pageBytes;
}

// Encodes rows (pixels as in es_alla_harness.h) through one run-line mode.
inline Sq21Result EncodeSq21(SIF_MemoryContext* heap, const Sq21Setup& setup, int32_t width,
                             const std::vector<Row>& rows) {
  Sq21Result result;
  const int32_t bytes = setup.Bytes();
  const ES_Descriptor d{0, 0, 4, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, int32_t(rows.size()), bytes, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, setup.window, 0, Capture, heap);
  auto* s = static_cast<ES_SQ21LineState*>(std::calloc(1, sizeof(ES_SQ21LineState)));
  if (!pool || !out || !s ||
      ES_LineCoder_Prepare(&s->coder, width, int32_t(rows.size()), setup.quality, setup.Type()) != 0) {
    result.failed = true;
  } else {
    Written().clear();
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    const size_t errorBytes = 2 * (size_t(width) + ES_LINECODER_LINE_EXTRA) * size_t(s->coder.workBytes);
    s->coder.workB = static_cast<uint8_t*>(std::calloc(errorBytes, 1));
    s->output = out;
    s->reserveSize = setup.reserve >= 0 ? setup.reserve : 2 * width * bytes;
    s->pool = pool;
    ChoosePieces(s, setup.Type());
    s->matchOther = setup.matchOther;
    s->matchKind2 = setup.matchKind2;
    // The margins carry the decoder's default tag.
    const bool tagged = setup.tagWidth == 8;
    s->marginKind = setup.colorMode <= 1 ? (tagged ? SIF_ES_LookupTable256(0) : 0)
                                         : (tagged ? SIF_ES_LookupTable256(255) : 3);
    s->depth = setup.tagWidth;
    s->depthMask = setup.tagWidth ? 0xFF >> (8 - setup.tagWidth) : 0;
    s->literalTable = SIF_ES_GetTable16();
    s->width = width;
    s->lineBudget = setup.lineBudget;
    s->pageBudget = setup.pageBudget;
    for (const Row& row : rows) {
      ES_RunLine* line = ES_LinePool_GetRunLine(pool);
      if (!line) {
        result.failed = true;
        break;
      }
      FillLine(line, row, bytes);
      if (setup.runPastTheEnd) {
        ES_Run& extra = line->runs[line->count++];
        extra = ES_Run{};
        extra.start = int16_t(width);
        extra.end = int16_t(width + 5);
      }
      const int32_t answer = setup.mode == 0 ? ES_SQ21_EncodeLineALLA(s, line) : ES_SQ21_EncodeLineImageReduction(s, line);
      result.answers.push_back(answer);
      if (answer < 0) {
        ES_LinePool_PutRunLine(pool, line);
        result.failed = true;
        break;
      }
      // The coded line becomes the reference; where the image-reduction
      // mode coded a copy, the given line goes back to its owner.
      if (s->current != line) ES_LinePool_PutRunLine(pool, line);
      if (s->previous) ES_LinePool_PutRunLine(pool, s->previous);
      s->previous = s->current;
    }
    FinishSq21Page(s);
    out->ops.FinishPage(out);
    result.bytes = Written();
    result.largestLine = s->largestLine;
    result.largestLineNumber = s->largestLineNumber;
    result.pageFailed = s->pageFailed;
    result.overflow = s->coder.overflow;
    result.codeRow = s->coder.codeRow;
    if (s->previous) ES_LinePool_PutRunLine(pool, s->previous);
    std::free(s->coder.workB);
  }
  std::free(s);
  if (out) out->ops.Destroy(out);
  if (pool) ES_LinePool_Release(pool);
  return result;
}

}  // namespace es_testing
