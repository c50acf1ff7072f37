// The SQ21 encoder stage: creation, the operation table, the page's modes
// and levels, the budgets and the fallback that codes a stored page again.
#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"

#include <algorithm>
#include <climits>

#include "EdgeSink/src/es_buffer.h"
#include "sif/hooks/sif_device_hooks.h"
#include "sif/hooks/sif_es_hooks.h"

namespace {

// Codes pages of run lines as SQ21 data and keeps each page within a byte budget. A plane set is
// selected, StartPage picks the pixel type and loads the first mode, PutLine passes each line to
// that mode's line function, and EndPage terminates the data and compares its size with the
// budget. When a page fails, EndPage steps to the next level or mode and Fallback decodes the
// stored page, sending its lines through the same PutLine until a coding fits. The line state
// holds the previous run line as reference, and every coding starts it afresh through BeginPage.
constexpr const char* kPath = ES_PATH("EdgeSink\\Codec\\Square21\\src", "ES_SQ21Encoder");
constexpr const char* kModeNames[ES_SQ21_MODES] = {"SQ21-ALLA", "SQ21-ImageReduction", "SQ21-FullRaster",
                                                    "SQ21-Round21"};
// Work lines: two halves of 128 + width + 12 pixels.
constexpr int32_t kStride = ES_LINECODER_LINE_EXTRA;
// Descriptor margins of the SQ21 encoder.
constexpr int32_t kBefore = ES_SQ21_LEFT_MARGIN;
constexpr int32_t kAfter = ES_SQ21_RIGHT_MARGIN;

ES_SQ21Encoder* E(ES_Stage* s) { return reinterpret_cast<ES_SQ21Encoder*>(s); }

// The mode can lie past the table: Advance leaves it at 4 once mode 3 has been used up.
const char* ModeName(const ES_SQ21Encoder* e) {
  return e->mode >= 0 && e->mode < ES_SQ21_MODES ? kModeNames[e->mode] : "SQ21-?";
}

ES_ByteBuffer* Byte(ES_Buffer* b) { return reinterpret_cast<ES_ByteBuffer*>(b); }

// ------------------------------------------------------------ line coder

int32_t InitCoder(ES_SQ21Encoder* e, int32_t type) {
  // Prepared with quality 0, since no level is loaded yet; StartPage needs the coder's fill value
  // before it can load a mode. StartCoder prepares it again with the level's quality.
  return ES_LineCoder_Prepare(&e->line.coder, e->width, e->height, 0, type);
}

// Both pointers are cleared, so a later release does not hand the same blocks to the heap twice.
void FreeCoderAreas(ES_SQ21Encoder* e) {
  SIF_Memory_Free(e->heap, e->line.coder.workA);
  SIF_Memory_Free(e->heap, e->line.coder.workB);
  e->line.coder.workA = e->line.coder.workB = nullptr;
}

// The coder afresh for a page or a recoding: work lines of the background
// for the modes that keep pixel lines, the level's quality and distance.
int32_t StartCoder(ES_SQ21Encoder* e) {
  // The old work lines go first, as a page may be started many times, once for each level tried.
  FreeCoderAreas(e);
  ES_LineCoder& c = e->line.coder;
  if (e->mode < 0 || e->mode > 3) return -1;
  if (ES_LineCoder_Prepare(&c, e->width, e->height, e->quality, e->pixelType) != 0) return -1;
  c.repeatDistance = e->leftDistance;
  if (e->mode > 0) {
    // Each area holds two lines: at width 1000 and 4 work bytes, 8 * (1000 + kStride) bytes.
    const size_t bytes = 2 * (size_t(c.width) + kStride) * size_t(c.workBytes);
    c.workA = static_cast<uint8_t*>(SIF_Memory_Alloc(e->heap, uint32_t(bytes)));
    c.workB = static_cast<uint8_t*>(SIF_Memory_Alloc(e->heap, uint32_t(bytes)));
    if (!c.workA || !c.workB) {
      FreeCoderAreas(e);
      return -1;
    }
    std::memset(c.workA, c.fill, bytes);
    std::memset(c.workB, 0, bytes);
  }
  ES_LineCoder_SetToleranceFunction(&c, ES_LineCoder_DefaultTolerance, nullptr);
  // The run state the run-line encoders carry from line to line.
  ES_SQ21LineState& l = e->line;
  // Cleared for each coding, so that no run or match from an abandoned attempt leaks into the
  // first line of the next.
  l.savedRunLength = l.savedRunReference = l.savedAfterRun = 0;
  l.savedMatch = 0;
  l.matchKind2 = uint32_t(e->imagePredictorMask);
  l.matchOther = uint32_t(e->predictorMask);
  return 0;
}

// Points the coder at the output window after making room.
int32_t PointCoder(ES_SQ21Encoder* e) {
  // The window is read only after Reserve, which may flush or move it. The coder gets the offset
  // already used along with the size, so it writes behind earlier data, and outStart marks where
  // its count stood.
  ES_Buffer* out = e->output;
  out->ops.Reserve(out, e->line.reserveSize);
  ES_Window& w = Byte(out)->window;
  if (!w.start) return -1;
  ES_LineCoder_LendOutput(&e->line.coder, w.start, int32_t(w.current - w.start), int32_t(w.end - w.start));
  e->outStart = e->line.coder.outCount;
  return 0;
}

// Bytes the coder wrote since PointCoder, moved into the window.
int32_t TakeWritten(ES_SQ21Encoder* e) {
  // The mark moves up with the window, so bytes are taken once: with a mark of 100 and a count of
  // 130 this gives 30, and a second call gives 0.
  const int32_t n = e->line.coder.outCount - e->outStart;
  Byte(e->output)->window.current += n;
  e->outStart = e->line.coder.outCount;
  return n;
}

void ReleaseBuffers(ES_SQ21Encoder* e) {
  FreeCoderAreas(e);
  ES_SQ21Encode_Round21Free(e);
}

// Takes the pointer by reference and clears it, so a line cannot go back to the pool twice; a null
// line is ignored.
void GiveBack(ES_SQ21Encoder* e, ES_RunLine*& line) {
  if (line) ES_LinePool_PutRunLine(e->pool, line);
  line = nullptr;
}

// ----------------------------------------------------------------- pages

void PageMessage(ES_SQ21Encoder* e, const char* verdict, int32_t stopLine) {
  // Budget times ratio gives back the raw page size, so this is the compression reached: a budget
  // of 250000 at ratio 4 and 200000 coded bytes give 5.0. The relation sign follows the verdict's
  // first letter, not a comparison.
  const double ratio = e->line.pageBytes > 0 ? double(e->line.pageBudget) * e->pageRatio / e->line.pageBytes : 0.0;
  const char* relation = verdict[0] == 'O' ? "<=" : ">";
  if (stopLine < 0) {
    ES_FormatMessage(e->heap, "Page(%d) %s, %s(%d,%d,%d), %ld byte(%f) %s target %ld byte(%f), maxLine(%d) = %ld byte\n",
                     e->pageNumber, verdict, ModeName(e), e->quality, e->groupMethod, e->groupHeight,
                     long(e->line.pageBytes), ratio, relation, long(e->line.pageBudget), double(e->pageRatio), e->line.largestLineNumber,
                     long(e->line.largestLine));
  } else {
    ES_FormatMessage(e->heap,
                     "Page(%d) line<%d> %s, %s(%d,%d,%d), %ld byte(%f) %s target %ld byte(%f), maxLine(%d) = %ld "
                     "byte\n",
                     e->pageNumber, stopLine, verdict, ModeName(e), e->quality, e->groupMethod, e->groupHeight,
                     long(e->line.pageBytes), ratio, relation, long(e->line.pageBudget), double(e->pageRatio), e->line.largestLineNumber,
                     long(e->line.largestLine));
  }
}

// The next level, else the next mode that loads; the mode passes the last
// mode when none is left.
void Advance(ES_SQ21Encoder* e) {
  // With 3 levels the page is tried at levels 0, 1 and 2 before the mode changes. A level count of
  // 0, which a limit of 0 gives, moves to the next mode at once.
  if (++e->level < e->levelCount) return;
  do {
    ++e->mode;
    // Pages without a tag skip mode 1. If mode 1 was the last allowed, the mode is now past it and
    // the search ends below.
    if (e->tagWidth == 0 && e->mode == 1) e->mode = 2;
    e->level = e->firstLevel;
    if (e->mode > e->lastMode || e->mode > 3) return;
    if (ES_SQ21Encoder_LoadMode(e, e->mode) == 0) return;
    // A mode that does not load is reported and passed over; the loop goes on to the next.
    ES_Fatal(e->heap, kPath, 1376);
  } while (true);
}

// The terminator into the window and the data finished; the page's bytes.
int32_t FinishStream(ES_SQ21Encoder* e) {
  // The terminator's bytes are added to the page before any caller compares it with the budget.
  // The last reference line goes back to the pool first, as no line follows. The work areas are
  // left for the caller to release.
  GiveBack(e, e->line.previous);
  if (PointCoder(e) != 0) return -1;
  ES_SQ21Encoder_Terminate(&e->line.coder);
  e->line.pageBytes += TakeWritten(e);
  if (e->line.coder.overflow) return -1;
  return e->output->ops.FinishData(e->output) != 0 ? -1 : 0;
}

int32_t PutLine(ES_Stage* s, ES_RunLine* line);

// Codes the stored page once at the current mode and level: the page bytes,
// 0 when it does not fit, -1 on failure.
int32_t RecodePage(ES_SQ21Encoder* e, ES_Stage* decoder) {
  auto fail = [e](int32_t check) {
    ES_Fatal(e->heap, kPath, check);
    return -1;
  };
  if (ES_SQ21Encoder_BeginPage(e) != 0) return fail(1222);
  if (!ES_Buffer_RestartWithReader(e->output)) return fail(1222);
  // The stored page's lines go through this encoder's own PutLine.
  struct Open {
    // PutLine refuses lines unless the page is open, and EndPage has closed it by now. The
    // destructor closes it again on each way out, failures included.
    ES_SQ21Encoder* e;
    ~Open() { e->pageOpen = 0; }
  } open{e};
  e->pageOpen = 1;
  if (decoder->ops.SelectPlaneSet(decoder, e->set) != 0) return fail(1238);
  if (decoder->ops.StartPage(decoder, e->width, e->height, &e->pageFormat) != 0) return fail(1244);
  for (int32_t y = 0; y < e->height; ++y) {
    ES_RunLine* line = decoder->ops.GetLine(decoder);
    if (!line) {
      ES_ALLADecoder_AbortPage(decoder);
      decoder->ops.ReleasePlaneSet(decoder);
      return fail(1255);
    }
    // PutLine takes the line over, so it is not returned here. Its answer is a size, not a
    // verdict; failure is read from the two flags.
    PutLine(reinterpret_cast<ES_Stage*>(e), line);
    if (e->lineFailed || e->line.pageFailed) break;
  }
  const bool stopped = e->lineFailed || e->line.pageFailed;
  // A page stopped early is aborted in the decoder, because its remaining lines were never
  // fetched; only a fully read page is ended normally.
  const int32_t ended = stopped ? ES_ALLADecoder_AbortPage(decoder) : decoder->ops.EndPage(decoder);
  if (ended < 0) return fail(1283);
  if (decoder->ops.ReleasePlaneSet(decoder) != 0) return fail(1289);
  // Run for a stopped page too, so that the output's data is finished before the next attempt
  // restarts it.
  if (FinishStream(e) != 0) return fail(1297);
  int32_t result = 0;
  if (!e->lineFailed) {
    if (e->line.pageBytes > e->line.pageBudget || e->line.pageFailed) {
      PageMessage(e, "Fail", e->line.coder.linesCoded);
    } else {
      PageMessage(e, "OK", e->line.coder.linesCoded);
      // With a budget of 250000, a page of 200000 bytes answers 200000 and ends the fallback,
      // while one of 260000 answers 0 and the next level is tried.
      result = e->line.pageBytes;
    }
  }
  ReleaseBuffers(e);
  return result;
}

// Expects the mode and level to have been advanced already, so the first recoding does not repeat
// the settings that failed. Both 0 and -1 from RecodePage lead on to the next level; only a
// positive size ends the search. The loop ends because Advance finally moves the mode past the
// last one.
int32_t Fallback(ES_SQ21Encoder* e) {
  ES_Buffer* reader = ES_Buffer_SwitchToReader(e->output);
  if (!reader) {
    ES_Fatal(e->heap, kPath, 1148);
    return -1;
  }
  // The decoder gets a pool reference of its own; it is dropped here again when the decoder cannot
  // be created.
  ES_LinePool_AddRef(e->pool);
  ES_Stage* decoder = ES_ALLADecoder_Create(e->setA.depth, e->setA.extra, &e->setA.format, e->setB.depth,
                                            e->setB.extra, &e->setB.format, e->pool, reader, nullptr, e->heap);
  if (!decoder) {
    ES_LinePool_Release(e->pool);
    ES_Fatal(e->heap, kPath, 1159);
    return -1;
  }
  ES_ALLADecoder_Rebind(decoder);
  while (e->mode <= e->lastMode) {
    const int32_t result = RecodePage(e, decoder);
    if (result > 0) {
      if (decoder->ops.Destroy(decoder) != 0) {
        ES_Fatal(e->heap, kPath, 1174);
        return -1;
      }
      return result;
    }
    // A recoding that failed leaves its state behind; the next one starts
    // afresh.
    GiveBack(e, e->line.previous);
    GiveBack(e, e->line.current);
    ReleaseBuffers(e);
    Advance(e);
  }
  ES_FormatMessage(e->heap, "Can't guarantee this page(%d)\n", e->pageNumber);
  if (decoder->ops.Destroy(decoder) != 0) ES_Fatal(e->heap, kPath, 1196);
  return -1;
}

// ------------------------------------------------------------ operations

int32_t SelectPlaneSet(ES_Stage* s, int32_t set) { return ES_SQ21Encoder_SelectPlaneSet(s, set, E(s)->source); }

// With no set selected StartPage refuses, so a set must be chosen again before the next page.
int32_t ReleasePlaneSet(ES_Stage* s) {
  ES_SQ21Encoder* e = E(s);
  e->set = ES_SQ21_NO_SET;
  e->format = nullptr;
  return 0;
}

// When check is not 0, StartPage reports that number and returns answer, which is 1 or -1
// depending on the refusal.
struct PixelChoice {
  int32_t type;
  int32_t pixelClass;
  int32_t check;  // failure number, 0 when chosen
  int32_t answer;
};

// The colour mode comes from the selected plane set, but extraPosition from the page's own format,
// so pageFormat must be stored first. A tagged page of mode 2 or 3 gets type 55 with the tag in
// front and 31 with it behind; an untagged one is decided by extraPosition, and a value other than
// 1 or 2 is refused.
PixelChoice ChoosePixelType(const ES_SQ21Encoder* e) {
  const int32_t mode = e->format->colorMode;
  const bool tag = e->tagWidth == 8;
  if (mode == 0 || mode == 1) return tag ? PixelChoice{0, 0, 459, 1} : PixelChoice{0, 0, 0, 0};
  if (mode == 2 || mode == 3) {
    if (tag) return e->tagFirst ? PixelChoice{55, 257, 0, 0} : PixelChoice{31, 257, 0, 0};
    if (e->pageFormat.extraPosition == 1) return PixelChoice{5, 3, 0, 0};
    if (e->pageFormat.extraPosition == 2) return PixelChoice{4, 3, 0, 0};
    return PixelChoice{0, 0, 480, -1};
  }
  if (mode == 4) return tag ? PixelChoice{0, 0, 500, 1} : PixelChoice{3, 3, 0, 0};
  return PixelChoice{0, 0, 507, -1};
}

int32_t StartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_SQ21Encoder* e = E(s);
  // Cleared first, so that after any refusal below PutLine and EndPage answer -1.
  e->pageOpen = 0;
  if (e->set == ES_SQ21_NO_SET || !e->format || !format) return -1;
  // Run columns are 16-bit; a page the pool cannot hold is refused.
  if (width <= 0 || height < 0 || width > e->pool->capacity - e->pool->leadingMargin) return -1;
  e->width = width;
  e->height = height;
  e->pageFormat = *format;
  const PixelChoice choice = ChoosePixelType(e);
  if (choice.check != 0) {
    ES_Fatal(e->heap, kPath, choice.check);
    return choice.answer;
  }
  e->pixelType = choice.type;
  e->pixelClass = choice.pixelClass;
  if (InitCoder(e, choice.type) != 0 || ES_SQ21Encoder_BindRoutines(e, choice.type) != 0) {
    ES_Fatal(e->heap, kPath, 515);
    return -1;
  }
  // A tag width of 8 gives 0xFF and a width of 0 gives 0, so untagged pages mask every tag away.
  e->tagMask = uint8_t(0xFF >> (8 - e->tagWidth));
  e->tagCodes = SIF_ES_GetTable16();
  // Depends on the fill value InitCoder has just prepared, so it cannot move above that call.
  e->backgroundTag = uint8_t(SIF_ES_LookupTable256(uint8_t(e->line.coder.fill)));
  ES_SQ21LineState& l = e->line;
  l.output = e->output;
  l.pool = e->pool;
  l.width = width;
  l.depth = e->tagWidth;
  l.depthMask = e->tagMask;
  l.literalTable = e->tagCodes;
  l.marginKind = e->backgroundTag & ES_RUN_TAG_MASK;
  // The fallback of an earlier page may have left another mode here; each page starts again from
  // the first.
  e->mode = e->firstMode;
  if (ES_SQ21Encoder_LoadMode(e, e->mode) != 0) {
    ES_Fatal(e->heap, kPath, 523);
    return -1;
  }
  if (ES_SQ21Encoder_BeginPage(e) != 0) {
    ES_Fatal(e->heap, kPath, 528);
    GiveBack(e, e->line.previous);
    ReleaseBuffers(e);
    return -1;
  }
  e->pageOpen = 1;
  return 0;
}

int32_t EndPage(ES_Stage* s) {
  ES_SQ21Encoder* e = E(s);
  if (!e->pageOpen) return -1;
  e->pageOpen = 0;
  // A page with lines missing or too many is given up without a terminator: 99 coded lines for a
  // height of 100 answer -1, and the page number does not advance.
  if (e->line.coder.linesCoded != e->height) {
    GiveBack(e, e->line.previous);
    ReleaseBuffers(e);
    return -1;
  }
  if (FinishStream(e) != 0) {
    ReleaseBuffers(e);
    return -1;
  }
  // Released before any fallback, since each recoding allocates its own areas.
  ReleaseBuffers(e);
  int32_t result = e->line.pageBytes;
  if (e->line.pageBytes <= e->line.pageBudget && !e->lineFailed) {
    PageMessage(e, "OK", -1);
  } else {
    PageMessage(e, "Fail", -1);
    // Fallback runs only if this finds a further mode or level; its answer then replaces the size
    // of the failed coding.
    Advance(e);
    if (e->mode <= e->lastMode) result = Fallback(e);
  }
  ++e->pageNumber;
  return result;
}

ES_RunLine* GetLine(ES_Stage* s) { return ES_LinePool_GetRunLine(E(s)->pool); }

ES_BandBuffer* GetBand(ES_Stage*) { return nullptr; }

// Takes over any line that is not null, also when it is refused or fails: the line goes to the
// pool or becomes the next reference. The answer is the size of the line even when it missed its
// budget, so the failure shows only in lineFailed, which EndPage and RecodePage read.
int32_t PutLine(ES_Stage* s, ES_RunLine* line) {
  ES_SQ21Encoder* e = E(s);
  if (!line) return -1;
  if (!e->pageOpen) {
    ES_LinePool_PutRunLine(e->pool, line);
    return -1;
  }
  ES_SQ21LineFunction function = e->mode >= 0 && e->mode < ES_SQ21_MODES ? e->lineFunctions[e->mode] : nullptr;
  if (!function) {
    ES_LinePool_PutRunLine(e->pool, line);
    e->lineFailed = 1;
    return 0;
  }
  e->saved = e->line.coder;
  // The pixel modes read the work lines, not the previous run line: it goes
  // back, and they code the line they are handed without a copy.
  if (e->mode >= 2) GiveBack(e, e->line.previous);
  // Cleared so that the line function can say which line it keeps as the next reference. If that
  // is the line handed in, it must not go back to the pool below.
  e->line.current = nullptr;
  const int32_t r = function(e, line);
  if (r != 0) {
    if (!e->line.pageFailed) {
      const double ratio = e->line.lastLineSize > 0 ? double(e->line.lineBudget) * e->lineRatio / e->line.lastLineSize : 0.0;
      ES_FormatMessage(e->heap, "Line(%d) Fail, %s(%d,%d,%d), %ld byte(%f) > target %ld byte(%f)\n",
                       e->line.coder.linesCoded, ModeName(e), e->quality, e->groupMethod, e->groupHeight,
                       long(e->line.lastLineSize), ratio, long(e->line.lineBudget), double(e->lineRatio));
    }
    // A failed line marks the page, whatever later lines do.
    e->lineFailed = 1;
  }
  if (line != e->line.current) ES_LinePool_PutRunLine(e->pool, line);
  if (e->line.current) {
    // The old reference goes back before the pointer is overwritten; otherwise the pool would lose
    // a line with every line coded.
    GiveBack(e, e->line.previous);
    e->line.previous = e->line.current;
    e->line.current = nullptr;
  }
  return e->line.lastLineSize;
}

int32_t PutBand(ES_Stage*, ES_BandBuffer*) { return -1; }

// The lines go back before the encoder's pool reference is released, and the encoder is freed last
// because its heap pointer is needed until then. The output buffer is not touched.
int32_t Destroy(ES_Stage* s) {
  ES_SQ21Encoder* e = E(s);
  GiveBack(e, e->line.previous);
  GiveBack(e, e->line.current);
  ReleaseBuffers(e);
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->heap, e);
  return 0;
}

}  // namespace

// ------------------------------------------------------------- exported

int32_t ES_SQ21Encoder_DecodeConfig(int32_t word, ES_SQ21Config* c) {
  // The top four nibbles are first mode, last mode, first level and level limit: 0x13250000 means
  // modes 1 to 3 and levels from 2 with limit 5. The result is a failure number or 0, and the
  // config is filled in either case. A last mode above 3 is not refused here but in LoadMode.
  const uint32_t w = uint32_t(word);
  int32_t first = int32_t(w >> 28), last = int32_t((w >> 24) & 15);
  int32_t level = int32_t((w >> 20) & 15), limit = int32_t((w >> 16) & 15);
  // A zero last mode or limit means the highest, so a word of 0 allows modes 0 to 3 with limit 7.
  // A pair of 15s means only the lowest: 0xFFFF0000 gives mode 0 and level 0.
  if (first == 15 && last == 15) first = last = 0;
  else if (last == 0) last = 3;
  if (level == 15 && limit == 15) level = limit = 0;
  else if (limit == 0) limit = 7;
  *c = ES_SQ21Config{first, last, level, limit, int32_t(w & 1)};
  if (first < 0 || first > 3) return 252;
  if (level < 0 || level > limit || limit >= 8) return 259;
  if (c->bit0) return 266;
  return 0;
}

// Adds no pool reference although Destroy releases one, so a successful creation takes over the
// caller's. When null is returned the reference stays with the caller.
ES_Stage* ES_SQ21Encoder_Create(int32_t config, int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA,
                                int32_t depthB, int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool,
                                ES_Buffer* output, ES_Stage* extra, ES_Heap* heap) {
  if (!formatA || !formatB || !pool || !output) return nullptr;
  auto* e = ES_New<ES_SQ21Encoder>(heap);
  if (!e) return nullptr;
  ES_SQ21Config c{};
  int32_t check = ES_SQ21Encoder_DecodeConfig(config, &c);
  // The low byte is the tag width, none or 8 bits. Each test runs only while check is 0, so the
  // first failure is the one reported.
  if (check == 0 && (extraA & 0xFF) != 0 && (extraA & 0xFF) != 8) check = 277;
  if (check == 0 && (extraB & 0xFF) != 0 && (extraB & 0xFF) != 8) check = 283;
  if (check != 0) {
    ES_Fatal(heap, kPath, check);
    SIF_Memory_Free(heap, e);
    return nullptr;
  }
  e->heap = heap;
  e->pool = pool;
  e->output = output;
  e->extra = extra;
  e->configBit0 = c.bit0;
  e->setA = ES_PlaneSet{depthA, extraA, *formatA};
  e->setB = ES_PlaneSet{depthB, extraB, *formatB};
  e->firstMode = c.firstMode;
  e->lastMode = c.lastMode;
  e->firstLevel = c.firstLevel;
  e->levelLimit = c.levelLimit;
  e->pageNumber = 0;
  e->resolutionX = e->resolutionY = -1;
  e->set = ES_SQ21_NO_SET;
  ES_SQ21Encoder_Rebind(reinterpret_cast<ES_Stage*>(e));
  return reinterpret_cast<ES_Stage*>(e);
}

void ES_SQ21Encoder_SetResolution(ES_Stage* s, int32_t x, int32_t y) {
  E(s)->resolutionX = x;
  E(s)->resolutionY = y;
}

void ES_SQ21Encoder_SetParameterSource(ES_Stage* s, SIF_DeviceContext* source) { E(s)->source = source; }

// Only the operation table is written; page and plane set state stay as they are.
void ES_SQ21Encoder_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = SelectPlaneSet,
      .ReleasePlaneSet = ReleasePlaneSet,
      .StartPage = StartPage,
      .EndPage = EndPage,
      .GetLine = GetLine,
      .GetBand = GetBand,
      .PutLine = PutLine,
      .PutBand = PutBand,
      .Destroy = Destroy,
  };
}

// Any set other than 0 selects A, and 0 selects B. The extra word is packed: 0x01000008 means an
// 8-bit tag placed first. The format pointer refers to the encoder's own copy, so it lasts as long
// as the encoder.
int32_t ES_SQ21Encoder_SelectPlaneSet(ES_Stage* s, int32_t set, SIF_DeviceContext* source) {
  ES_SQ21Encoder* e = E(s);
  const ES_PlaneSet& chosen = set ? e->setA : e->setB;
  e->set = set;
  e->tagWidth = chosen.extra & 0xFF;
  e->tagFirst = int32_t(uint32_t(chosen.extra) >> 24);
  e->format = &chosen.format;
  e->source = source;
  return 0;
}

// Needs the plane set, pixel type and page size in place. The encoder is changed only after all
// checks have passed, so a refused mode leaves the earlier parameters and budgets standing.
int32_t ES_SQ21Encoder_LoadMode(ES_SQ21Encoder* e, int32_t mode) {
  // Modes past the last, or without their routines, cannot be coded.
  if (mode < 0 || mode > 3 || e->lastMode > 3 || !e->lineFunctions[mode]) return -1;
  if (mode >= 2 && !e->worker) return -1;
  const auto* block = static_cast<const ES_SQ21Params*>(SIF_Device_GetRateTable(e->source, 2, e->set, mode));
  if (!block) return -1;
  // The levels a fallback steps through: the block's, up to the limit. The
  // first coding uses the first level even where that leaves none to step
  // to (limit 0: "level 0 only").
  const int32_t count = std::min(block->levelCount, e->levelLimit);
  const int32_t level = std::min(e->firstLevel, count);
  // Ratios divide the raw sizes; NaN fails the test too.
  if (!(block->lineRatio > 0.0f) || !(block->pageRatio > 0.0f)) return -1;
  // Every level coded must be one the block defines.
  const int32_t used = std::max(count, level + 1);
  if (block->levelCount > 8 || used > block->levelCount) return -1;
  const int32_t kindFour = e->pixelType == 0 ? 8 : 1;
  for (int32_t l = 0; l < used; ++l) {
    const ES_SQ21Level& v = block->levels[l];
    // The decoder reads kind 4 at this distance only.
    if (v.leftDistance != kindFour) return -1;
    if (mode == 3 && (v.groupHeight < 1 || v.groupHeight > 16)) return -1;
  }
  e->params = block;
  e->mode = mode;
  e->levelCount = count;
  e->level = level;
  e->lineRatio = block->lineRatio;
  e->pageRatio = block->pageRatio;
  // The tag counts as a raw byte: 3 colour bytes and a tag make 4. At width 1000 the raw line is
  // 4000 bytes, so a line ratio of 2 allows 2000 a line, and 100 lines at page ratio 4 allow
  // 100000.
  const int32_t pixelBytes = e->format->bytesPerPixel + (e->tagWidth == 8 ? 1 : 0);
  const double raw = double(e->width) * pixelBytes;
  // Limited while still a double, since converting a value beyond the int32_t range is undefined.
  auto clampInt = [](double v) { return int32_t(std::min(v, double(INT32_MAX))); };
  e->line.lineBudget = clampInt(raw / e->lineRatio);
  e->line.pageBudget = clampInt(double(e->height) * raw / e->pageRatio);
  // Twice the raw line, and room for a run carried in and the row switch.
  e->line.reserveSize = clampInt(raw / 0.5 + 64);
  return 0;
}

// Needs a loaded mode and a valid level. It resets the counters, lays down a blank reference line
// for the first line to be coded against, then starts the coder. On failure the reference line and
// areas are still held, and the callers give them back.
int32_t ES_SQ21Encoder_BeginPage(ES_SQ21Encoder* e) {
  const ES_SQ21Level& v = e->params->levels[e->level];
  e->quality = v.quality;
  e->leftDistance = v.leftDistance;
  e->predictorMask = v.predictorMask;
  e->imagePredictorMask = v.imagePredictorMask;
  e->groupMethod = v.groupMethod;
  e->groupHeight = v.groupHeight;
  e->lineFailed = e->line.pageFailed = 0;
  e->line.pageBytes = e->line.largestLine = e->line.largestLineNumber = 0;
  e->line.lastLineSize = e->line.lastLineBytes = 0;
  e->output->ops.Reserve(e->output, e->line.reserveSize);
  GiveBack(e, e->line.previous);
  // The pool may hand back the line the last page ended with: the colours
  // laid in its data area are not those of the page's first reference.
  e->line.paintedLine = nullptr;
  e->line.previous = ES_LinePool_GetRunLine(e->pool);
  if (!e->line.previous) return -1;
  ES_RunLine* r = e->line.previous;
  ES_Run fill{};
  fill.flags = e->backgroundTag & ES_RUN_TAG_MASK;
  for (uint8_t& b : fill.value.color) b = uint8_t(e->line.coder.fill);
  fill.start = 0;
  // The blank line is one run over the whole page, 0 to 999 at width 1000. The cast is sound
  // because StartPage has already held the width to the pool's line size.
  fill.end = int16_t(e->width - 1);
  r->runs[0] = fill;
  ES_Run guard = fill;
  // Guard runs of the same colour and tag lie on both sides, so a search past either edge finds
  // background. They are not part of the count, which stays 1.
  guard.start = int16_t(e->width);
  guard.end = int16_t(e->width + kAfter - 1);
  r->runs[1] = guard;
  // The left guard is written only if the array has a slot before its first run.
  if (r->runs - r->runsBase >= 1) {
    guard.start = int16_t(-kBefore);
    guard.end = -1;
    r->runs[-1] = guard;
  }
  r->count = 1;
  r->hasData = 0;
  if (StartCoder(e) != 0) return -1;
  if (e->mode == 3 &&
      ES_SQ21Encode_Round21Setup(e, e->width, e->height, e->groupHeight, e->pixelClass, e->groupMethod) != 0)
    return -1;
  return 0;
}

// Has to come before each line's coding, with AfterLine behind it: the window only advances when
// AfterLine takes the bytes.
int32_t ES_SQ21Encoder_BeforeLine(ES_SQ21Encoder* e) { return PointCoder(e); }

int32_t ES_SQ21Encoder_AfterLine(ES_SQ21Encoder* e) {
  const int32_t n = TakeWritten(e);
  e->line.pageBytes += n;
  e->line.lastLineBytes = n;
  // Bits still pending in the coder are rounded up into the line's size: 20 bytes and 3 bits give
  // (3 + 160 + 7) / 8 = 21. The page total takes only the 20, as the pending bits arrive with a
  // later byte.
  const int32_t lineBytes = (e->line.coder.bitCount + 8 * n + 7) / 8;
  // Of several equally long lines the first is kept.
  if (lineBytes > e->line.largestLine) {
    e->line.largestLine = lineBytes;
    e->line.largestLineNumber = e->line.coder.linesCoded - 1;
  }
  e->line.lastLineSize = lineBytes;
  return lineBytes;
}
