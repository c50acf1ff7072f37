// The SQ21 encoder's routines of a page and its two pixel modes: run lines
// expanded to pixels, coded whole ("SQ21-FullRaster") or first smoothed in
// groups of lines ("SQ21-Round21").
#include <algorithm>
#include <climits>

#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"

namespace {

// Chooses the match, literal and diffusion routines for a page's pixel format and provides its
// four line functions. Two of them pass the run line on to the ALLA coders; the other two expand
// fill runs inside the line's own data area and give whole pixels to the worker. A worker call
// stands between ES_SQ21Encoder_BeforeLine and ES_SQ21Encoder_AfterLine, whose byte count is held
// against the line and page budgets. The smoothing mode puts a line window between expansion and
// worker, so its counts come back through a callback and are gathered in groupBytes.
constexpr const char* kMatchPath = ES_PATH("EdgeSink\\Codec\\Square21\\src", "ES_SQ21Encode_StrictMatch");
constexpr const char* kDiffPath = ES_PATH("EdgeSink\\Codec\\Square21\\src", "ES_SQ21Encode_Diff");
constexpr const char* kExpandPath = ES_PATH("EdgeSink\\Codec\\Square21\\src", "ES_SQ21Encode_EL_SQ21");
constexpr const char* kRound21Path = ES_PATH("EdgeSink\\Codec\\Square21\\src", "ES_SQ21Encode_EL_RD21");

int32_t ExpandFailed(ES_SQ21Encoder* e, const char* path, int32_t check) {
  ES_Fatal(e->heap, path, check);
  return -1;
}

// Line bytes against the targets: 1 over the line target, 0 otherwise; a
// page over its target (modes 1 and 2) sets the page-over flag and answers 0.
int32_t Judge(ES_SQ21Encoder* e, int32_t lineBytes) {
  // Overflow is tested first: once bytes were dropped, the counts compared below no longer
  // describe a complete line.
  if (e->line.coder.overflow) return -1;
  if ((e->mode == 1 || e->mode == 2) && e->line.pageBytes > e->line.pageBudget) {
    e->line.pageFailed = 1;
    return 0;
  }
  // The budget itself still passes: with a budget of 100, 100 bytes answer 0 and 101 answer 1.
  return lineBytes > e->line.lineBudget ? 1 : 0;
}

ES_SQ21_MatcherFn SelectStrictMatch(ES_SQ21Encoder* e) {
  const int32_t mode = e->pageFormat.colorMode;
  if (mode == 0 || mode == 1) return ES_SQ21_Matcher1;
  if (mode >= 2 && mode <= 4) return ES_SQ21_Matcher4;
  ES_Fatal(e->heap, kMatchPath, 449);
  return nullptr;
}

ES_SQ21_LiteralCoderFn LiteralFailed(ES_SQ21Encoder* e, int32_t check) {
  ES_Fatal(e->heap, kDiffPath, check);
  return nullptr;
}

// The tests run from colour mode to tag width to byte position, and each refusal reports its own
// check number. For example, colour mode 3 with four bytes, an 8-bit tag, extraPosition 2 and
// tagFirst set ends at the TagLow3 coder.
ES_SQ21_LiteralCoderFn SelectLiteral(ES_SQ21Encoder* e) {
  const ES_PlaneFormat& f = e->pageFormat;
  const int32_t w = e->tagWidth;
  const bool tagged = w == 1 || w == 2 || w == 4 || w == 8;
  if (f.colorMode < 0 || f.colorMode > 4) return LiteralFailed(e, 576);
  if (f.colorMode <= 1) {
    if (w == 0) return ES_SQ21_LiteralCoderGray;
    if (!tagged) return LiteralFailed(e, 471);
    return e->tagFirst ? ES_SQ21_LiteralCoderTagGray : ES_SQ21_LiteralCoderGrayTag;
  }
  if (f.colorMode == 4) return w == 0 ? ES_SQ21_LiteralCoder4 : LiteralFailed(e, 569);
  if (f.bytesPerPixel != 4) return LiteralFailed(e, 481);
  if (w == 0) {
    if (f.extraPosition == 1) return ES_SQ21_LiteralCoderHigh3;
    if (f.extraPosition == 2) return ES_SQ21_LiteralCoderLow3;
    return LiteralFailed(e, 502);
  }
  if (!tagged) return LiteralFailed(e, 548);
  if (f.extraPosition == 1) return e->tagFirst ? ES_SQ21_LiteralCoderTagHigh3 : ES_SQ21_LiteralCoderHigh3Tag;
  if (f.extraPosition == 2) return e->tagFirst ? ES_SQ21_LiteralCoderTagLow3 : ES_SQ21_LiteralCoderLow3Tag;
  return LiteralFailed(e, 542);
}

// An unlisted type gives null without a report, unlike the strict match; only the image reduction
// mode is lost by it.
ES_SQ21_ApproxMatcherFn SelectNearMatch(int32_t type) {
  switch (type) {
    case 0: return ES_SQ21_ApproxMatcherGray;
    case 3: return ES_SQ21_ApproxMatcher4;
    case 4:
    case 31: return ES_SQ21_ApproxMatcherLow3;
    case 5:
    case 55: return ES_SQ21_ApproxMatcherHigh3;
    default: return nullptr;
  }
}

// The grouping differs from SelectNearMatch: types 5 and 55 share the four-byte step with type 3
// here, so the two switches cannot be merged.
ES_SQ21_ErrorStepFn SelectDiffusion(int32_t type) {
  switch (type) {
    case 0: return ES_SQ21_ErrorStep1;
    case 3:
    case 5:
    case 55: return ES_SQ21_ErrorStep4;
    case 4:
    case 31: return ES_SQ21_ErrorStep3;
    default: return nullptr;
  }
}

}  // namespace

// Answers 0 even when a piece is missing; the null entry in lineFunctions is what tells. The
// selectors read pageFormat, tagWidth and tagFirst, so these must be set before.
int32_t ES_SQ21Encoder_BindRoutines(ES_SQ21Encoder* e, int32_t pixelType) {
  ES_SQ21LineState& l = e->line;
  l.matcher = SelectStrictMatch(e);
  l.literalCoder = SelectLiteral(e);
  l.approxMatcher = SelectNearMatch(pixelType);
  l.errorStep = SelectDiffusion(pixelType);
  // A page whose format finds no piece for a mode leaves that mode without
  // a line function: loading it is refused.
  const bool allaPieces = l.matcher && l.literalCoder;
  e->lineFunctions[0] = allaPieces ? ES_SQ21Encode_ALLALine : nullptr;
  e->lineFunctions[1] = allaPieces && l.approxMatcher && l.errorStep ? ES_SQ21Encode_ImageReductionLine : nullptr;
  e->lineFunctions[2] = ES_SQ21Encode_FullRasterLine;
  e->lineFunctions[3] = ES_SQ21Encode_Round21Line;
  e->worker = ES_SQ21Encode_SelectWorker(pixelType);
  return 0;
}

int32_t ES_SQ21Encode_ALLALine(ES_SQ21Encoder* e, ES_RunLine* line) {
  return ES_SQ21_EncodeLineALLA(&e->line, line);
}

int32_t ES_SQ21Encode_ImageReductionLine(ES_SQ21Encoder* e, ES_RunLine* line) {
  return ES_SQ21_EncodeLineImageReduction(&e->line, line);
}

// Writes fill runs into line->data at their columns. Data runs are taken to have their pixels
// there already, so at most their tag byte changes. Both callers treat any answer but 0 as
// failure.
int32_t ES_SQ21Encode_ExpandLine(ES_SQ21Encoder* e, ES_RunLine* line) {
  const ES_PlaneFormat& f = e->pageFormat;
  const int32_t mode = f.colorMode;
  const int32_t last = e->width - 1;
  if (mode < 0 || mode > 4) return ExpandFailed(e, kExpandPath, 563);
  if (mode <= 1) {
    if (e->tagWidth != 0) return ExpandFailed(e, kExpandPath, 445);
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = line->runs[i];
      if (r.flags & ES_RUN_DATA) continue;
      // Runs outside the line are cut to it.
      const int32_t from = std::max<int32_t>(r.start, 0), to = std::min<int32_t>(r.end, last);
      // Run ends are inclusive, hence the + 1. With a width of 10, a run from 8 to 14 is cut to
      // 8..9 and sets two bytes; a run wholly outside gives from > to and sets none.
      if (from <= to) std::memset(line->data + from, r.value.color[0], size_t(to - from + 1));
    }
    return 0;
  }
  if (mode == 4 && e->tagWidth != 0) {
    ES_Fatal(e->heap, kExpandPath, 537);
    return 1;
  }
  if (mode != 4 && f.bytesPerPixel != 4) return ExpandFailed(e, kExpandPath, 456);
  // Only an 8-bit tag is written into the pixel; with other widths the byte keeps what the colour
  // or the data holds.
  const bool tagged = mode != 4 && e->tagWidth == 8;
  const int32_t tagByte = e->tagFirst ? 0 : 3;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const int32_t from = std::max<int32_t>(r.start, 0), to = std::min<int32_t>(r.end, last);
    const uint8_t code = tagged ? e->tagCodes[r.flags & ES_RUN_TAG_MASK] : 0;
    for (int32_t x = from; x <= to; ++x) {
      uint8_t* p = line->data + 4 * size_t(x);
      if (!(r.flags & ES_RUN_DATA)) std::memcpy(p, r.value.color, 4);
      // Must follow the copy above, which writes all four bytes and would cover the tag code.
      if (tagged) p[tagByte] = code;
    }
  }
  return 0;
}

int32_t ES_SQ21Encode_FullRasterLine(ES_SQ21Encoder* e, ES_RunLine* line) {
  if (ES_SQ21Encoder_BeforeLine(e) != 0) return -1;
  // The line is the encoder's until it goes back to the pool: its runs are
  // expanded where they are, and the worker copies the pixels it codes.
  if (ES_SQ21Encode_ExpandLine(e, line) != 0) return ExpandFailed(e, kExpandPath, 761);
  e->worker(&e->line.coder, line->data);
  return Judge(e, ES_SQ21Encoder_AfterLine(e));
}

int32_t ES_SQ21Encode_Round21Setup(ES_SQ21Encoder* e, int32_t width, int32_t height, int32_t groupHeight,
                                   int32_t pixelClass, int32_t groupMethod) {
  // Has to come before the window is reset below, which would lose the only pointer to an earlier
  // ring.
  ES_SQ21Encode_Round21Free(e);
  if (groupHeight < 1 || groupHeight > 16) return -1;
  ES_LineWindow& w = e->group;
  w = ES_LineWindow{};
  const int64_t ring = ES_LineWindow_Prepare(&w, width, height, groupHeight, pixelClass, groupMethod);
  // Refuses an empty ring as well as one whose size does not fit 32 bits.
  if (ring <= 0 || ring > INT32_MAX) return -1;
  w.ring = ES_New<uint8_t>(e->heap, size_t(ring));
  e->groupBytes = ES_New<int32_t>(e->heap, sizeof(int32_t) * size_t(groupHeight));
  if (!w.ring || !e->groupBytes) {
    ES_SQ21Encode_Round21Free(e);
    return -1;
  }
  // The reduction reads the tag code first; tag-last pixels are turned
  // round in the window and back for the worker.
  if (e->pixelType == 31) {
    e->groupLine = ES_New<uint8_t>(e->heap, size_t(w.lineBytes));
    if (!e->groupLine) {
      ES_SQ21Encode_Round21Free(e);
      return -1;
    }
  }
  ES_LineWindow_SetLineCallback(&w, ES_SQ21Encode_Round21CodeLine, e);
  return 0;
}

// Answers -1 on failure, otherwise lineFailed. That flag is not cleared here, so one line over its
// budget keeps later calls answering 1 until it is reset elsewhere.
int32_t ES_SQ21Encode_Round21Line(ES_SQ21Encoder* e, ES_RunLine* line) {
  if (!e->group.ring) return -1;
  // Expanded where it is, as in the full raster; the window keeps a copy.
  if (ES_SQ21Encode_ExpandLine(e, line) != 0) return ExpandFailed(e, kRound21Path, 174);
  e->line.lastLineSize = 0;
  // Cleared for each line put in, so that counts from an earlier call are not judged again when
  // the window codes no line this time.
  std::fill_n(e->groupBytes, e->group.group, 0);
  if (e->groupLine) {
    for (int32_t x = 0; x < e->width; ++x) {
      uint8_t* p = line->data + 4 * size_t(x);
      // The tag is saved before the colour bytes move up over it: 10 20 30 T becomes T 10 20 30.
      const uint8_t tag = p[3];
      std::memmove(p + 1, p, 3);
      p[0] = tag;
    }
  }
  ES_LineWindow_PutLine(&e->group, line->data);
  if (e->line.coder.overflow) return -1;
  for (int32_t i = 0; i < e->group.group; ++i) {
    // The size kept for the group is that of its largest line, not the sum.
    e->line.lastLineSize = std::max(e->line.lastLineSize, e->groupBytes[i]);
    if (e->groupBytes[i] > e->line.lineBudget) e->lineFailed = 1;
  }
  return e->lineFailed;
}

int32_t ES_SQ21Encode_Round21CodeLine(uint8_t* pixels, void* data) {
  auto* e = static_cast<ES_SQ21Encoder*>(data);
  if (ES_SQ21Encoder_BeforeLine(e) != 0) {
    // The overflow mark carries the failure to ES_SQ21Encode_Round21Line, which tests it after the
    // window returns, whatever the window does with the -1.
    e->line.coder.overflow = 1;
    return -1;
  }
  if (e->groupLine) {
    for (int32_t x = 0; x < e->width; ++x) {
      const uint8_t* p = pixels + 4 * size_t(x);
      uint8_t* q = e->groupLine + 4 * size_t(x);
      // Undoes the turn made before the window, T 10 20 30 back to 10 20 30 T, in a separate
      // buffer so that the window's pixels stay unchanged.
      q[0] = p[1];
      q[1] = p[2];
      q[2] = p[3];
      q[3] = p[0];
    }
    pixels = e->groupLine;
  }
  e->worker(&e->line.coder, pixels);
  const int32_t lineBytes = ES_SQ21Encoder_AfterLine(e);
  // The index relies on linesCoded already including this line, so it must follow the worker. In
  // groups of 4, a count of 5 gives slot 0.
  e->groupBytes[(e->line.coder.linesCoded - 1) % e->group.group] = lineBytes;
  if (e->line.pageBytes > e->line.pageBudget) e->line.pageFailed = 1;
  return 0;
}

// The pointers must be cleared too: a null ring makes ES_SQ21Encode_Round21Line refuse, and a
// groupLine left from an earlier page would turn the bytes of pixel types that need no turning.
void ES_SQ21Encode_Round21Free(ES_SQ21Encoder* e) {
  SIF_Memory_Free(e->heap, e->group.ring);
  SIF_Memory_Free(e->heap, e->groupBytes);
  SIF_Memory_Free(e->heap, e->groupLine);
  e->group.ring = nullptr;
  e->groupBytes = nullptr;
  e->groupLine = nullptr;
}
