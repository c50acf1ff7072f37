// The line-framing device sink (formatter code 8).
#include "EdgeSink/src/es_internal.h"
#include "sif_cmd_stream.h"
#include "sif_es_v1_sinks.h"
#include "sif_page_fields.h"

namespace {

// With this encoder type the lines get no record heads from the sink, and the headers carry the
// extra attributes 0x82, 0x83 and 0x9C.
constexpr int32_t kDeviceEncoder = 0x1000;

// Keep head first, because AsLineSink casts the ES_Formatter pointer to this struct. Unlike a sink
// that frames whole planes, this one writes its commands among the encoded lines as they arrive,
// so the order of writes to buffer is the order of the page. Blank lines never reach the chain;
// they are counted and later sent as skip records.
struct LineSink {
  ES_Formatter head;
  ES_Heap* allocator;
  ES_Stage* chain;
  ES_Buffer* buffer;
  ES_LinePool* linePool;
  ES_SinkConfig config;
  int32_t pageNumber;
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t linesReceived;
  int32_t lineBytes;  // bytes of a 1-bit line
  SIF_PageRecord page;
  uint8_t jobValue;
  // Blank lines seen but not yet written. WriteSkips brings this back to 0, and it must run before
  // anything that follows those lines on the page.
  int32_t blankLines;
  int32_t failedWrites;  // in this job
  int32_t bandFailures;  // in this band
};

LineSink* AsLineSink(ES_Formatter* f) { return reinterpret_cast<LineSink*>(f); }

// Adds the failures to both totals: the band's decides what LineEndBand answers, the job's what
// LineEndJob answers.
int32_t LineGroup(LineSink* s, SIF_CmdWriter* w) {
  const int32_t n = SIF_Cmd_TakeFailures(w);
  s->failedWrites += n;
  s->bandFailures += n;
  return n;
}

// Skip records of at most 65535 lines each: a longer run of blank lines
// must not wrap to a short one.
void WriteSkips(LineSink* s) {
  SIF_CmdWriter w = SIF_CmdWriter_ForBuffer(s->buffer);
  // 70000 blank lines, for example, go out as a record of 65535 and one of 4465.
  while (s->blankLines > 0) {
    const int32_t n = s->blankLines > 65535 ? 65535 : s->blankLines;
    SIF_Cmd_Command(&w, SIF_CMD_SKIP);
    SIF_Cmd_Bytes(&w, "\xB1\xA2", 2);
    // Low byte first: 4465 is 0x1171 and is sent as 0x71, 0x11.
    const uint8_t count[2] = {uint8_t(n), uint8_t(n >> 8)};
    SIF_Cmd_Bytes(&w, count, 2);
    s->blankLines -= n;
  }
  LineGroup(s, &w);
}

// Blank: no runs, or at most four fill runs whose first colour byte is 0.
// A data run carries pixels, never a colour, so it is never blank.
bool Blank(const ES_RunLine* line) {
  if (line->count == 0) return true;
  // A line with more runs counts as not blank even if they are all zero. It is then encoded like
  // other lines, which costs space but loses nothing.
  if (line->count > 4) return false;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    if ((r.flags & ES_RUN_DATA) || r.value.color[0] != 0) return false;
  }
  return true;
}

int32_t LineStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  LineSink* s = AsLineSink(f);
  s->pageNumber = 0;
  s->jobValue = 0;
  s->failedWrites = 0;
  return 0;
}

int32_t LineEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  LineSink* s = AsLineSink(f);
  // The job header is written by the first band, so a job without one gets no job end either.
  if (s->pageNumber <= 0) return 0;
  SIF_CmdWriter w = SIF_CmdWriter_ForBuffer(s->buffer);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_END);
  LineGroup(s, &w);
  // The job end went through the buffer, so it is flushed before success can be reported.
  if (s->buffer->ops.Flush(s->buffer) != 0) return 1;
  return s->failedWrites != 0 ? 1 : 0;
}

// Installed as SelectPlaneSet. The record is copied for LineStartBand to read, and a zero page
// gives an all-zero record.
int32_t LineStartPage(ES_Formatter* f, int32_t pageKind, intptr_t page) {
  LineSink* s = AsLineSink(f);
  s->page = SIF_PageRecord{};
  if (page) s->page = *reinterpret_cast<const SIF_PageRecord*>(page);
  return s->chain->ops.SelectPlaneSet(s->chain, pageKind);
}

int32_t LineEndPage(ES_Formatter* f, int32_t) {
  LineSink* s = AsLineSink(f);
  return s->chain->ops.ReleasePlaneSet(s->chain);
}

// Installed as StartPage. The buffer is opened before the chain starts and before any header is
// written, since both use it.
int32_t LineStartBand(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t lineCount,
                      const ES_PlaneFormat* bandPlane, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  LineSink* s = AsLineSink(f);
  s->bandPlane = bandPlane ? *bandPlane : ES_PlaneFormat{};
  ++s->pageNumber;
  s->width = width;
  s->lineCount = lineCount;
  s->linesReceived = 0;
  s->blankLines = 0;
  // Only the band total is cleared here; failedWrites keeps running until the next job starts.
  s->bandFailures = 0;
  // Rounded up to whole bytes: a width of 203 gives 26.
  s->lineBytes = (width + 7) / 8;
  if (int32_t r = s->buffer->ops.Open(s->buffer, area, size, 1, intptr_t(output.first)); r != 0) return r;
  if (int32_t r = s->chain->ops.StartPage(s->chain, width, lineCount, &s->bandPlane); r != 0) return r;
  const bool device = s->config.encoderType == kDeviceEncoder;
  SIF_CmdWriter w = SIF_CmdWriter_ForBuffer(s->buffer);
  if (s->pageNumber == 1) {
    SIF_Cmd_Command(&w, SIF_CMD_JOB_START);
    SIF_Cmd_U8(&w, 0x81, s->jobValue);
    if (device) {
      SIF_Cmd_U16(&w, 0x82, 2);
      SIF_Cmd_U16(&w, 0x83, 1);
    }
  }
  const SIF_PageFields p = SIF_PageFields_Read(s->page);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_START);
  SIF_Cmd_U8(&w, 0x91, uint8_t(p.orientation));
  SIF_Cmd_U8(&w, 0x92, uint8_t(p.attr[1]));
  SIF_Cmd_U8(&w, 0x93, uint8_t(p.attr[2]));
  SIF_Cmd_U8(&w, 0x94, uint8_t(p.paperIndex));
  // Paper index 255 is the one case in which the custom size and attribute 0x96 are sent.
  if (p.paperIndex == 255) {
    SIF_Cmd_Pair16(&w, 0x95, SIF_CMD_PAIR16, uint16_t(p.customA), uint16_t(p.customB));
    SIF_Cmd_U8(&w, 0x96, uint8_t(p.attr[0]));
  }
  if (device) SIF_Cmd_U8(&w, 0x9C, 3);
  SIF_Cmd_Pair16(&w, 0x97, SIF_CMD_PAIR16_B, 0, 0);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_HEAD_END);
  // The headers' failed writes are answered, not dropped: a page without
  // its header cannot be read by the device.
  return LineGroup(s, &w);
}

ES_RunLine* LineGetLine(ES_Formatter* f) {
  LineSink* s = AsLineSink(f);
  return s->chain->ops.GetLine(s->chain);
}

// Takes the line over in either case: a blank one goes back to the pool here, any other is passed
// to the chain.
int32_t LinePutLine(ES_Formatter* f, ES_RunLine* line) {
  LineSink* s = AsLineSink(f);
  if (Blank(line)) {
    ++s->blankLines;
    line->count = 0;
    // The chain never sees this line, so the sink must return it, or each blank line would take
    // one from the pool.
    ES_LinePool_PutRunLine(s->linePool, line);
    // Blank lines count as received too, or LineEndBand would find the band short.
    ++s->linesReceived;
    return 0;
  }
  // The pending skips must go out ahead of this line, or it would land too high on the page.
  if (s->blankLines > 0) WriteSkips(s);
  if (s->config.encoderType != kDeviceEncoder) {
    SIF_CmdWriter w = SIF_CmdWriter_ForBuffer(s->buffer);
    // The head precedes the encoded bytes and states the same length for each line, computed from
    // the width.
    SIF_Cmd_RecordHead(&w, uint32_t(s->lineBytes));
    // A failed head does not stop the line. It is remembered in bandFailures and answered when the
    // band ends.
    LineGroup(s, &w);
  }
  if (s->chain->ops.PutLine(s->chain, line) < 0) return 2;
  ++s->linesReceived;
  return 0;
}

int32_t LineEndBand(ES_Formatter* f) {
  LineSink* s = AsLineSink(f);
  // A wrong line count is refused before the trailing skips and page end are written.
  if (s->linesReceived != s->lineCount) return -1;
  // Blank lines at the foot have no later line to trigger their skip. A wholly blank page of 100
  // lines is sent as one skip of 100.
  if (s->blankLines > 0) WriteSkips(s);
  if (int32_t r = s->chain->ops.EndPage(s->chain); r < 0) return r;
  SIF_CmdWriter w = SIF_CmdWriter_ForBuffer(s->buffer);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_1);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_2);
  LineGroup(s, &w);
  // The page is finished even after failed writes. An error from finishing is answered first, then
  // the band's own losses as -1.
  const int32_t ended = s->buffer->ops.FinishPage(s->buffer);
  if (ended != 0) return ended;
  return s->bandFailures != 0 ? -1 : 0;
}

// The chain is destroyed before the buffer it writes to. The answers 1 and 2 tell which of the two
// failed, and the sink's memory is freed only after both succeed.
int32_t LineDestroy(ES_Formatter* f) {
  LineSink* s = AsLineSink(f);
  if (s->chain->ops.Destroy(s->chain) != 0) return 1;
  if (s->buffer->ops.Destroy(s->buffer) != 0) return 2;
  SIF_Memory_Free(s->allocator, s);
  return 0;
}

}  // namespace

// Needs chain, buffer and config in place, because it rebinds the first two as well as filling the
// table. Create therefore calls it last.
void SIF_ES_EdgeSinkLine_InstallOps(ES_Formatter* f) {
  LineSink* s = AsLineSink(f);
  f->ops = ES_FormatterOps{
      .StartJob = LineStartJob,
      .EndJob = LineEndJob,
      .SelectPlaneSet = LineStartPage,
      .ReleasePlaneSet = LineEndPage,
      .StartPage = LineStartBand,
      .EndPage = LineEndBand,
      .GetLine = LineGetLine,
      .PutLine = LinePutLine,
      .Destroy = LineDestroy,
  };
  ES_Filter_RebindChain(s->chain, &s->config);
  ES_Buffer_Rebind(s->buffer, ES_BUFFER_DIRECT);
}

ES_Formatter* SIF_ES_EdgeSinkLine_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t,
                                         RQ_WriteCallback write, int32_t, int32_t, ES_Heap* allocator) {
  LineSink* s = ES_New<LineSink>(allocator);
  if (!s) return nullptr;
  // Widened to 64 bits before multiplying, so an oversized product is caught by the test below
  // instead of wrapping to a small buffer.
  const int64_t size = int64_t(ES_Config_GetEncoderParam(config)) * linePool->mainWidth * linePool->bytesPerPixel;
  if (size > INT32_MAX) {
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  s->buffer = ES_Buffer_Create(ES_BUFFER_DIRECT, int32_t(size), linePool->bytesPerPixel, write, allocator);
  if (!s->buffer) {
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  // Copied so that the filter slots can be cleared without touching the caller's config, and so
  // that the format pointers given to the chain below lie in the sink.
  s->config = *config;
  // One filter at most, on run lines; the encoder takes band rows.
  if (s->config.filterTypes[0] != 0)
    for (int32_t i = 1; i < ES_FILTER_SLOTS; ++i) s->config.filterTypes[i] = 0;
  // The first slot takes kind 1, the second kind 2, and the rest are zero. The encoder's own input
  // kind is the 2 passed below.
  const int32_t kinds[ES_FILTER_SLOTS] = {1, 2};
  const ES_SinkConfig& c = s->config;
  s->chain = ES_Encoder_CreateChain(c.filterTypes, c.filterValues, kinds, c.encoderType, c.encoderParam, 2,
                                    c.setA.depth, c.setA.extra, &c.setA.format, c.setB.depth, c.setB.extra,
                                    &c.setB.format, linePool, s->buffer, nullptr, allocator);
  // Undo in reverse order: the buffer is destroyed while the sink that holds its pointer still
  // exists.
  if (!s->chain) {
    s->buffer->ops.Destroy(s->buffer);
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  s->allocator = allocator;
  s->linePool = linePool;
  s->pageNumber = 0;
  SIF_ES_EdgeSinkLine_InstallOps(&s->head);
  return &s->head;
}
