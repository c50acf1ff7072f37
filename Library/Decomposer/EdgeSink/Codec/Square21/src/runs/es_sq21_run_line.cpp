// The run-line encoders of the SQ21 modes "SQ21-ALLA" (exact) and
// "SQ21-ImageReduction" (near matches and error steps in image runs): one
// run line coded run by run through the encoder's line coder, straight into
// the output buffer's window.
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

#include <cstring>

#include "EdgeSink/src/es_buffer.h"

namespace {

enum Mode { kALLA, kImageReduction };

inline bool IsData(const ES_Run& r) { return (r.flags & ES_RUN_DATA) != 0; }

ES_RunLine* Previous(ES_SQ21LineState* s) { return s->previous ? s->previous : &s->blank; }

// A line of fill with its margins: the first line's reference.
void LayBlank(ES_SQ21LineState* s) {
  const int32_t fill = s->coder.fill;
  const int32_t flags = s->marginKind & ES_RUN_TAG_MASK;
  for (ES_Run& r : s->blankRuns) {
    r = ES_Run{};
    r.flags = flags;
    std::memset(r.value.color, fill, sizeof r.value.color);
  }
  const int32_t count = s->width > 0 ? 1 : 0;
  s->blankRuns[0].start = -ES_SQ21_LEFT_MARGIN;
  s->blankRuns[0].end = -1;
  s->blankRuns[1].start = 0;
  s->blankRuns[1].end = int16_t(s->width - 1);
  ES_Run& right = s->blankRuns[1 + count];
  right.start = int16_t(s->width);
  right.end = int16_t(s->width + ES_SQ21_RIGHT_MARGIN - 1);
  s->blank = ES_RunLine{};
  s->blank.runs = s->blankRuns + 1;
  s->blank.count = count;
}

// Runs clipped to the line, in order and without gaps: a run past the line
// or behind the run before it is cut or dropped, a gap widens the run before
// it, and an empty line gets one run of fill. Data runs keep pointing into
// the line's data area at their start.
void Normalise(ES_SQ21LineState* s, ES_RunLine* line, int32_t bytes) {
  const int32_t width = s->width;
  int32_t kept = 0;
  int32_t next = 0;
  for (int32_t i = 0; i < line->count && next < width; ++i) {
    ES_Run r = line->runs[i];
    int32_t start = r.start < next ? next : r.start;
    const int32_t end = r.end >= width ? width - 1 : r.end;
    if (end < start || start >= width) continue;
    if (IsData(r)) r.value.pixels += (start - r.start) * bytes;
    if (start > next) {
      if (kept > 0) {
        line->runs[kept - 1].end = int16_t(start - 1);
      } else {
        if (IsData(r)) r.value.pixels -= (start - next) * bytes;
        start = next;
      }
    }
    r.start = int16_t(start);
    r.end = int16_t(end);
    line->runs[kept++] = r;
    next = end + 1;
  }
  if (kept == 0 && width > 0) {
    ES_Run& r = line->runs[0];
    r = ES_Run{};
    r.flags = s->marginKind & ES_RUN_TAG_MASK;
    std::memset(r.value.color, s->coder.fill, sizeof r.value.color);
    r.start = 0;
    r.end = int16_t(width - 1);
    kept = 1;
    line->hasData = 0;
  } else if (kept > 0 && next < width) {
    line->runs[kept - 1].end = int16_t(width - 1);
  }
  line->count = kept;
}

// 1 when the runs already follow one another without gap or overlap from
// column 0 to the last column, as the renderer hands them: Normalise would
// leave such a line as it is. *image: one of them is an image run (tag 2).
bool InOrder(const ES_RunLine* line, int32_t width, bool* image) {
  int32_t next = 0;
  bool apart = false;
  bool tag2 = false;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    apart |= r.start != next || r.end < r.start;
    tag2 |= (r.flags & ES_RUN_TAG_MASK) == 2;
    next = r.end + 1;
  }
  *image = tag2;
  return line->count > 0 && !apart && next == width;
}

// First byte of the pixel at x of a line (its run's colour or its data).
uint8_t FirstByteAt(const ES_RunLine* line, int32_t x, int32_t bytes, uint8_t otherwise) {
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    if (r.start <= x && x <= r.end) return IsData(r) ? r.value.pixels[(x - r.start) * bytes] : r.value.color[0];
  }
  return otherwise;
}

// The same for a line whose runs follow one another without gap or
// overlap: the run that holds x is found from the line's end, where the
// columns the guard asks for lie.
uint8_t FirstByteFromEnd(const ES_RunLine* line, int32_t x, int32_t bytes, uint8_t otherwise) {
  if (line->count <= 0) return otherwise;
  const ES_Run* r = line->runs + line->count - 1;
  while (r > line->runs && r->start > x) --r;
  if (r->start > x || x > r->end) return otherwise;
  return IsData(*r) ? r->value.pixels[(x - r->start) * bytes] : r->value.color[0];
}

uint8_t* RightMarginByte(ES_RunLine* line) {
  ES_Run& right = line->runs[line->count];
  return IsData(right) ? right.value.pixels : right.value.color;
}

// The margin runs of the current line, filled with the fill colour.
void LayMargins(ES_SQ21LineState* s, ES_RunLine* line) {
  const int32_t bytes = s->coder.workBytes;
  const uint8_t fill = uint8_t(s->coder.fill);
  const bool dataLine = line->hasData == 1;
  const int32_t flags = (s->marginKind & ES_RUN_TAG_MASK) | (dataLine ? ES_RUN_DATA : 0);
  ES_Run& left = line->runs[-1];
  ES_Run& right = line->runs[line->count];
  left = ES_Run{};
  right = ES_Run{};
  left.flags = right.flags = flags;
  left.start = -ES_SQ21_LEFT_MARGIN;
  left.end = -1;
  right.start = int16_t(s->width);
  right.end = int16_t(s->width + ES_SQ21_RIGHT_MARGIN - 1);
  if (dataLine) {
    left.value.pixels = line->data - ES_SQ21_LEFT_MARGIN * bytes;
    right.value.pixels = line->data + s->width * bytes;
    std::memset(left.value.pixels, fill, size_t(ES_SQ21_LEFT_MARGIN * bytes));
    std::memset(right.value.pixels, fill, size_t(ES_SQ21_RIGHT_MARGIN * bytes));
  } else {
    std::memset(left.value.color, fill, sizeof left.value.color);
    std::memset(right.value.color, fill, sizeof right.value.color);
  }
}

// The guard, the right margin's first byte: one that no reference of the
// first margin column has (the last pixels of both lines, the fifth
// reference's pixel), so that no run reaches into the margin.
uint8_t Guard(uint8_t fill, uint8_t lastPrevious, uint8_t lastCurrent, uint8_t fifth) {
  return uint8_t((~fill & 0x80) | (~lastPrevious & 0x40) | (~lastCurrent & 0x20) | (~fifth & 0x10));
}

// As ES_SQ21_AdvanceRunCursors on lines whose runs follow on, for a column
// up to the width: the right margins end past it, so no cursor passes its
// line's last run without a test of the bound.
inline void AdvanceFollowingCursors(int32_t column, ES_SQ21_MatchContext* ctx) {
  ES_Run* c = ctx->currentRun;
  ES_Run* p = ctx->previousRun;
  while (c->end < column) ++c;
  while (p->end < column) ++p;
  ctx->currentRun = c;
  ctx->previousRun = p;
}

ES_Window* WindowOf(ES_Buffer* buffer) {
  // Plane sets have no window of their own.
  auto* b = reinterpret_cast<ES_ByteBuffer*>(buffer);
  if (b->kind < ES_BUFFER_DIRECT || b->kind > ES_BUFFER_TEMP_READER) return nullptr;
  return &b->window;
}

// One function a mode: the mode's tests leave the line loop.
template <Mode mode>
int32_t Encode(ES_SQ21LineState* s, ES_RunLine* line) {
  // The previous line's colours stay laid only if it was the last line coded.
  const ES_RunLine* const painted = s->paintedLine;
  s->paintedLine = nullptr;
  ES_LineCoder& c = s->coder;
  const int32_t bytes = c.workBytes;
  if (!s->output || !line || (bytes != 1 && bytes != 4) || !s->matcher || !s->literalCoder) return -1;
  if (mode == kImageReduction && (!s->approxMatcher || !s->errorStep || !c.workB || !s->pool)) return -1;
  ES_Window* window = WindowOf(s->output);
  if (!window) return -1;
  ES_RunLine* current = line;
  bool image = false;
  const bool inOrder = InOrder(line, s->width, &image);
  if (mode == kImageReduction) {
    current = ES_LinePool_GetRunLine(s->pool);
    if (!current) return -1;
    // Only the near match and the error steps of image runs change pixels:
    // a line without them, already in order, is coded as it came.
    if (inOrder && !image) {
      ES_LinePool_PutRunLine(s->pool, current);
      current = line;
    }
  }
  // Room for the largest line; the buffer hands on what it holds if needed.
  s->output->ops.Reserve(s->output, s->reserveSize);
  if (!window->start || !window->current) {
    if (current != line) ES_LinePool_PutRunLine(s->pool, current);
    return -1;
  }
  ES_LineCoder_LendOutput(&c, window->start, int32_t(window->current - window->start),
                          int32_t(window->end - window->start));
  const int32_t countBefore = c.outCount;
  if (mode == kImageReduction) {
    if (current != line) ES_SQ21_CopyRunLine(line, current, bytes, s->width);
    s->current = current;
    ES_SQ21_SetErrorLines(s);
    std::memset(c.linePointers[ES_LINECODER_CURRENT_ERROR], 0, size_t(s->width) * size_t(bytes));
  } else {
    s->current = current;
  }
  if (!inOrder) Normalise(s, current, bytes);
  if (!s->previous) LayBlank(s);
  ES_SQ21_SetReferenceLines(s);
  int32_t runLength, runReference, afterRun;
  uint32_t match;
  ES_SQ21_LoadRunState(s, &runLength, &runReference, &afterRun, &match);
  int32_t balance = 0;
  LayMargins(s, current);

  ES_RunLine* previous = Previous(s);
  ES_SQ21_MatchContext ctx{};
  ctx.repeatDistance = c.repeatDistance;
  ctx.order = c.order;
  ctx.positions = c.positions;
  ctx.workBytes = bytes;
  ctx.currentFirst = current->runs - 1;
  ctx.currentLast = current->runs + current->count;
  ctx.currentRun = ctx.currentFirst;
  ctx.previousFirst = previous->runs - 1;
  ctx.previousLast = previous->runs + previous->count;
  ctx.previousRun = ctx.previousFirst;
  ES_SQ21_CheckRunsFollowOn(&ctx, s->width);
  {
    const uint8_t fill = uint8_t(c.fill);
    const int32_t n = c.repeatDistance;
    // Runs that follow on hold each column once: the guard's columns are
    // found from the lines' ends instead of by a walk from their starts.
    auto byteAt = ctx.runsFollowOn ? FirstByteFromEnd : FirstByteAt;
    const uint8_t lastPrevious = byteAt(previous, s->width - 1, bytes, fill);
    const uint8_t lastCurrent = byteAt(current, s->width - 1, bytes, fill);
    const uint8_t fifth = n == 1 ? fill : byteAt(current, s->width - n, bytes, fill);
    *RightMarginByte(current) = Guard(fill, lastPrevious, lastCurrent, fifth);
  }
  if (ES_SQ21_PaintFillColumns(current, s->width, bytes, mode == kImageReduction)) s->paintedLine = current;
  // A line without a data area holds no laid colours, whatever it held before.
  const bool previousPainted = previous == painted && previous->hasData != 0;
  ES_SQ21_SetScreen(&ctx, s->paintedLine ? current->data : nullptr, previousPainted ? previous->data : nullptr,
                    s->width);
  ctx.nearMatch = mode == kImageReduction;
  ES_SQ21_AdvanceRunCursors(0, &ctx);
  ES_SQ21_MatchScratch scratch{};
  uint8_t* errorLine = c.linePointers[ES_LINECODER_CURRENT_ERROR];
  const bool grayLiteral = s->literalCoder == ES_SQ21_LiteralCoderGray;
  // Image runs take their own match parameter only in the exact mode, and
  // only where it differs: else no run's kind is read for it.
  const uint32_t matchOther = s->matchOther;
  const uint32_t matchKind2 = mode == kALLA ? s->matchKind2 : matchOther;
  const bool matchByKind = matchKind2 != matchOther;
  // The order list as ids in a register, written out where it is read.
  uint32_t packedOrder = ES_SQ21_PackOrder(&c);

  // The margins are padded for the columns whose reference behind by the
  // distance would lie past the line's end.
  const int32_t padFrom = c.repeatDistance != 1 ? s->width - c.repeatDistance : s->width;
  // One parameter for the whole line unless image runs take their own.
  if (!matchByKind && s->width > 0) match = matchOther;
  ctx.matchParameter = match;

  int32_t x = 0;
  while (x < s->width) {
    if (x > padFrom) ES_SQ21_PadLineMargins(s);
    if (matchByKind) {
      match = (ctx.currentRun->flags & ES_RUN_TAG_MASK) == 2 ? matchKind2 : matchOther;
      ctx.matchParameter = match;
    }
    int32_t position = 0;
    int32_t o = s->matcher(x, &ctx, &position, &scratch);
    if (!scratch.current) {
      c.overflow = 1;  // no run holds x: cannot happen on a normalised line
      break;
    }
    if (mode == kImageReduction && o == 0 && (scratch.currentFlags & ES_RUN_TAG_MASK) == 2) {
      const int32_t tolerance = runLength < 64 ? c.tolerance[runLength] : 0;
      uint8_t* error = errorLine + size_t(x) * size_t(bytes);
      if (packedOrder != ~0u) ES_SQ21_UnpackOrder(&c, packedOrder);
      if (s->approxMatcher(x, &scratch, error, c.order, &position, tolerance)) {
        o = 1;
      } else {
        s->errorStep(scratch.current, error, c.errorOffsets);
      }
    }
    if (o == 0) {
      if (grayLiteral && runLength <= ES_LINECODER_MAX_RUN) {
        // The gray literal coder's one difference byte, written here: after
        // a pending run, in one write with it.
        const uint8_t difference = uint8_t(scratch.current[0] - scratch.reference[0][0]);
        const ES_ALLACodes& codes = ES_LineCode_Codes(&c);
        const ES_ALLACode* row = codes.mode[c.codeRow & 1];
        if (runLength > 0) {
          ES_LineCode_PutShortRunAndLiteral(&c, codes, row, runReference, runLength, difference);
        } else {
          int32_t bits;
          const uint64_t code = ES_LineCode_LiteralCode(codes, row, difference, &bits);
          ES_LineCode_PutExactBits(&c, code, bits);
        }
      } else {
        if (runLength > 0) ES_LineCode_PutRun(&c, runReference, runLength);
        s->literalCoder(&c, &scratch, s->depth, s->literalTable, s->depthMask);
      }
      balance -= 1;
      runLength = 0;
      afterRun = 0;
      x += 1;
    } else {
      if (runLength > 0 && position == 0) {
        runLength += o;
      } else {
        if (runLength > 0) {
          ES_LineCode_PutShortRun(&c, runReference, runLength);
          afterRun = runLength % ES_LINECODER_MAX_RUN != 0 ? 1 : 0;
        }
        // After a run that stopped at a mismatch its reference cannot
        // follow, so the places behind it are coded one lower.
        runReference = position - afterRun;
        if (runReference == 0) balance += 1;
        if (packedOrder == ~0u) {
          ES_SQ21_PromoteReference(&c, position);
        } else if (uint32_t(position) <= 4) {
          ES_SQ21_PromotePositions(c.positions, position);
          packedOrder = ES_SQ21_PromotePacked(packedOrder, position);
        }
        runLength = o;
      }
      if (runLength >= ES_LINECODER_MAX_RUN) {
        const int32_t pieces = runLength / ES_LINECODER_MAX_RUN;
        balance += pieces;
        ES_LineCode_PutRun(&c, runReference, pieces * ES_LINECODER_MAX_RUN);
        runLength %= ES_LINECODER_MAX_RUN;
        runReference = 0;
        afterRun = 0;
      }
      x += o;
    }
    // Past the last column the loop ends and the cursors are not read.
    if (ctx.runsFollowOn) {
      AdvanceFollowingCursors(x < s->width ? x : s->width, &ctx);
    } else {
      ES_SQ21_AdvanceRunCursors(x, &ctx);
    }
  }

  if (packedOrder != ~0u) ES_SQ21_UnpackOrder(&c, packedOrder);
  ES_SQ21_RestoreRightMargin(s);
  ES_SQ21_SaveRunState(s, runLength, runReference, afterRun, match);
  ES_LineCode_SwitchRowAtBalance(&c, balance);
  c.linesCoded += 1;
  const int32_t written = c.outCount - countBefore;
  s->pageBytes += written;
  s->lastLineBytes = written;
  window->current += written;
  const int32_t size = (c.bitCount + 8 * written + 7) / 8;
  s->lastLineSize = size;
  if (size > s->largestLine) {
    s->largestLine = size;
    s->largestLineNumber = c.linesCoded - 1;
  }
  if (c.overflow) {
    // The window had no room for the whole code: the page's code is
    // incomplete and the page must be coded again.
    s->pageFailed = 1;
    return 1;
  }
  if (mode == kImageReduction && s->pageBytes > s->pageBudget) {
    s->pageFailed = 1;
    return 0;
  }
  return size > s->lineBudget ? 1 : 0;
}

}  // namespace

int32_t ES_SQ21_EncodeLineALLA(ES_SQ21LineState* s, ES_RunLine* line) { return s ? Encode<kALLA>(s, line) : -1; }

int32_t ES_SQ21_EncodeLineImageReduction(ES_SQ21LineState* s, ES_RunLine* line) {
  return s ? Encode<kImageReduction>(s, line) : -1;
}

void ES_SQ21_PadLineMargins(ES_SQ21LineState* s) {
  ES_RunLine* line = s->current;
  if (!line) return;
  LayMargins(s, line);
  const int32_t bytes = s->coder.workBytes;
  const uint8_t fill = uint8_t(s->coder.fill);
  const int32_t n = s->coder.repeatDistance;
  const uint8_t lastPrevious = FirstByteAt(Previous(s), s->width - 1, bytes, fill);
  const uint8_t lastCurrent = FirstByteAt(line, s->width - 1, bytes, fill);
  const uint8_t fifth = n == 1 ? fill : FirstByteAt(line, s->width - n, bytes, fill);
  *RightMarginByte(line) = Guard(fill, lastPrevious, lastCurrent, fifth);
}

void ES_SQ21_RestoreRightMargin(ES_SQ21LineState* s) {
  if (s->current) *RightMarginByte(s->current) = uint8_t(s->coder.fill);
}

void ES_SQ21_SetReferenceLines(ES_SQ21LineState* s) {
  ES_LineCoder& c = s->coder;
  const ES_RunLine* previous = Previous(s);
  c.linePointers[ES_LINECODER_CURRENT] = s->current ? s->current->data : nullptr;
  c.linePointers[ES_LINECODER_PREVIOUS] = previous->data;
  // Offsets as a pixel worker would see them; the run-line pieces follow
  // the runs instead.
  const intptr_t distance = reinterpret_cast<intptr_t>(c.linePointers[ES_LINECODER_PREVIOUS]) -
                            reinterpret_cast<intptr_t>(c.linePointers[ES_LINECODER_CURRENT]);
  const int32_t n = c.workBytes > 0 ? int32_t(distance / c.workBytes) : 0;
  const int32_t offsets[5] = {-1, n, n - 1, n + 1, c.repeatDistance == 1 ? n + 2 : -c.repeatDistance};
  for (ES_LineCoderReference& r : c.references) r.offset = r.id >= 0 && r.id < 5 ? offsets[r.id] : 0;
}

void ES_SQ21_SetErrorLines(ES_SQ21LineState* s) {
  ES_LineCoder& c = s->coder;
  if (!c.workB) return;
  const int32_t stride = (s->width + ES_LINECODER_LINE_EXTRA) * c.workBytes;
  uint8_t* first = c.workB + ES_LINECODER_MARGIN * c.workBytes;
  uint8_t* second = first + stride;
  const bool even = (c.linesCoded & 1) == 0;
  c.linePointers[ES_LINECODER_CURRENT_ERROR] = even ? first : second;
  c.linePointers[ES_LINECODER_PREVIOUS_ERROR] = even ? second : first;
  const int32_t m = (even ? stride : -stride) / c.workBytes;
  c.errorOffsets[0] = -1;
  c.errorOffsets[1] = m;
  c.errorOffsets[2] = m + 1;
  c.errorOffsets[3] = m + 3;
}

void ES_SQ21_SaveRunState(ES_SQ21LineState* s, int32_t runLength, int32_t runReference, int32_t afterRun,
                          uint32_t match) {
  s->savedRunLength = runLength;
  s->savedRunReference = runReference;
  s->savedAfterRun = afterRun;
  s->savedMatch = match;
  // The coder writes the pending run when the page ends.
  s->coder.runLength = runLength;
  s->coder.runReference = runReference;
  s->coder.afterRun = afterRun;
}

void ES_SQ21_LoadRunState(const ES_SQ21LineState* s, int32_t* runLength, int32_t* runReference, int32_t* afterRun,
                          uint32_t* match) {
  *runLength = s->savedRunLength;
  *runReference = s->savedRunReference;
  *afterRun = s->savedAfterRun;
  *match = s->savedMatch;
}

void ES_SQ21_PromoteReference(ES_LineCoder* holder, int32_t position) {
  // Without a branch on the place (which the processor cannot foresee):
  // every place is rewritten by index arithmetic, place 0 included, where
  // nothing moves.
  if (uint32_t(position) > 4) return;
  const int32_t k = position;
  ES_LineCoderReference** order = holder->order;
  ES_LineCoderReference* const moved = order[k];
  // Places 1 to k take the one before them (i - 1 when i <= k), the rest
  // keep theirs; from the back, so that each reads the one before unchanged.
#pragma GCC unroll 4
  for (int32_t i = 4; i > 0; --i) order[i] = order[i - int32_t(uint32_t(k - i) >> 31 ^ 1)];
  order[0] = moved;
  ES_SQ21_PromotePositions(holder->positions, k);
}

uint32_t ES_SQ21_PackOrder(const ES_LineCoder* holder) {
  uint32_t packed = 0;
  uint32_t seen = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const ES_LineCoderReference* r = holder->order[i];
    const int32_t id = r ? r->id : -1;
    if (uint32_t(id) > 4 || r != &holder->references[id] || (seen >> id & 1)) return ~0u;
    seen |= 1u << id;
    packed |= uint32_t(id) << (4 * i);
  }
  return packed;
}

void ES_SQ21_UnpackOrder(ES_LineCoder* holder, uint32_t packed) {
  for (int32_t i = 0; i < 5; ++i) holder->order[i] = &holder->references[(packed >> (4 * i)) & 0xF];
}

int32_t ES_SQ21_CopyRunLine(const ES_RunLine* source, ES_RunLine* destination, int32_t workBytes, int32_t width) {
  if (!source || !destination) return -1;
  destination->hasData = source->hasData;
  int32_t kept = 0;
  // A line has room for one run a column.
  for (int32_t i = 0; i < source->count && kept < width; ++i) {
    ES_Run r = source->runs[i];
    // Columns outside the line have no room in the destination.
    const int32_t start = r.start < 0 ? 0 : r.start;
    const int32_t end = r.end >= width ? width - 1 : r.end;
    if (end < start) continue;
    if (IsData(r)) {
      const uint8_t* from = r.value.pixels + (start - r.start) * workBytes;
      r.value.pixels = destination->data + start * workBytes;
      std::memmove(r.value.pixels, from, size_t(end - start + 1) * size_t(workBytes));
    }
    r.start = int16_t(start);
    r.end = int16_t(end);
    destination->runs[kept++] = r;
  }
  destination->count = kept;
  return 0;
}
