// The first-generation device sink (formatter code 9).
#include "EdgeSink/src/es_internal.h"
#include "sif_cmd_stream.h"
#include "sif_es_v1_sinks.h"
#include "sif_page_header.h"

namespace {

constexpr const char* kV1BraskPath = ".\\src\\SIF_ES_EdgeSinkBrask";

// Keep head as the first member, because AsV1Brask casts the ES_Formatter pointer straight to this
// struct. Run lines enter through PutLine and pass down the chain, which was created on top of
// buffer. The record heads need each plane's size, so the sink writes them only when the band
// ends. A caller selects a plane set, starts the band, puts its lines, ends it and releases the
// set, with the job calls around that.
struct V1BraskSink {
  ES_Formatter head;
  ES_Heap* allocator;
  ES_Stage* chain;
  ES_Buffer* buffer;  // kind 2, or a set of plane buffers (kind 5)
  ES_LinePool* linePool;
  ES_SinkConfig config;
  int32_t pageKind;
  int32_t depth;
  // Points into this sink's own config. It is null except between selecting and releasing a plane
  // set, and V1BraskStartBand relies on that to refuse a band without a set.
  const ES_PlaneFormat* plane;
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t linesReceived;
  ES_PlaneFormat selectedPlane;
  SIF_PageRecord page;
  int32_t pageNumber;
  int32_t planeCount;
  uint8_t jobValue;
  int32_t failedWrites;
};

V1BraskSink* AsV1Brask(ES_Formatter* f) { return reinterpret_cast<V1BraskSink*>(f); }

// Moves the writer's failure count into the job total and returns just this group's share. The
// caller can then fail the current band while V1BraskEndJob still sees the earlier losses.
int32_t V1BraskGroup(V1BraskSink* s, SIF_CmdWriter* w) {
  const int32_t n = SIF_Cmd_TakeFailures(w);
  s->failedWrites += n;
  return n;
}

// Page kind 0 is described by set B and the other kinds by set A, the same choice V1BraskStartPage
// makes. A kind 0 page with set B at depth 8, for example, yields 0x16 and 32.
void V1BraskColourFormat(const V1BraskSink* s, uint8_t* format, uint8_t* bits) {
  if (s->pageKind == 0) {
    if (s->config.setB.depth == 1) {
      *format = 3;
      *bits = 1;
    }
    else {
      *format = 0x16;
      *bits = 32;
    }
  } else {
    if (s->config.setA.depth == 1) {
      *format = 1;
      *bits = 1;
    }
    else {
      *format = 0x11;
      *bits = 8;
    }
  }
}

// Writes nothing: the job header waits for the first band, when the buffer is open. Resetting
// pageNumber to 0 is what makes that band write it.
int32_t V1BraskStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  V1BraskSink* s = AsV1Brask(f);
  s->pageNumber = 0;
  s->jobValue = 0;
  s->failedWrites = 0;
  return 0;
}

int32_t V1BraskEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  V1BraskSink* s = AsV1Brask(f);
  // With no band started, no job header went out, so there is no job to close.
  if (s->pageNumber <= 0) return 0;
  SIF_CmdWriter w = SIF_CmdWriter_ForBufferDirect(s->buffer);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_END);
  V1BraskGroup(s, &w);
  // The total covers the whole job, so a loss in an early page is still answered here even when
  // the job end itself was written.
  return s->failedWrites != 0 ? 1 : 0;
}

// Installed as SelectPlaneSet, so it must run before V1BraskStartBand. The page record is copied
// because the band's start and end both read it later; a zero page leaves an all-zero record.
int32_t V1BraskStartPage(ES_Formatter* f, int32_t pageKind, intptr_t page) {
  V1BraskSink* s = AsV1Brask(f);
  s->pageKind = pageKind;
  const ES_PlaneSet& set = pageKind != 0 ? s->config.setA : s->config.setB;
  s->depth = set.depth;
  s->plane = &set.format;
  s->page = SIF_PageRecord{};
  if (page) s->page = *reinterpret_cast<const SIF_PageRecord*>(page);
  return s->chain->ops.SelectPlaneSet(s->chain, pageKind);
}

int32_t V1BraskEndPage(ES_Formatter* f, int32_t) {
  V1BraskSink* s = AsV1Brask(f);
  s->plane = nullptr;
  s->depth = ES_NO_SET;
  return s->chain->ops.ReleasePlaneSet(s->chain);
}

int32_t V1BraskStartBand(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t lineCount,
                         const ES_PlaneFormat* bandPlane, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  V1BraskSink* s = AsV1Brask(f);
  if (!s->plane) {
    ES_Fatal(s->allocator, kV1BraskPath, 402);
    return -1;
  }
  s->bandPlane = bandPlane ? *bandPlane : ES_PlaneFormat{};
  ++s->pageNumber;
  s->width = width;
  s->lineCount = lineCount;
  s->linesReceived = 0;
  s->selectedPlane = *s->plane;
  // One-bit output is split by colour mode: modes 0 and 1 give one plane, 2 to 4 give four. Deeper
  // output stays in a single plane.
  if (s->config.setA.depth == 1) {
    const int32_t v = s->plane->colorMode;
    if (v < 0 || v > 4) ES_Fatal(s->allocator, kV1BraskPath, 431);
    else s->planeCount = v <= 1 ? 1 : 4;
  } else {
    s->planeCount = 1;
  }
  // The buffer is opened first because both the chain and the header commands below write through
  // it.
  if (int32_t r = s->buffer->ops.Open(s->buffer, area, size, 1, intptr_t(output.first)); r != 0) return r;
  if (int32_t r = s->chain->ops.StartPage(s->chain, width, lineCount, &s->bandPlane); r != 0) return r;
  SIF_CmdWriter w = SIF_CmdWriter_ForBufferDirect(s->buffer);
  if (s->pageNumber == 1) {
    SIF_Cmd_Command(&w, SIF_CMD_JOB_START);
    SIF_Cmd_U8(&w, 0x81, s->jobValue);
    SIF_Cmd_U16(&w, 0x82, 1);
    SIF_Cmd_U16(&w, 0x83, 1);
  }
  const int32_t encoder = s->config.encoderType;
  SIF_PageHeaderValues v{};
  v.page = SIF_PageFields_Read(s->page);
  v.pageNumber = uint32_t(s->pageNumber);
  v.width = uint32_t(width);
  v.lines = uint32_t(lineCount);
  // Encoders 1 and 2 share coding 1, encoder 4 gives 2, and the others give 0.
  v.coding = encoder == 1 || encoder == 2 ? 1 : encoder == 4 ? 2 : 0;
  V1BraskColourFormat(s, &v.colourFormat, &v.bits);
  v.planeMode = s->depth == 1 ? 2 : 0;
  v.planeCount = uint8_t(s->planeCount);
  SIF_Cmd_PageHeader(&w, v);
  // Lost header bytes make the page unreadable: answered, not dropped.
  return V1BraskGroup(s, &w);
}

ES_RunLine* V1BraskGetLine(ES_Formatter* f) {
  V1BraskSink* s = AsV1Brask(f);
  return s->chain->ops.GetLine(s->chain);
}

// A line the chain refuses is answered with 2 and not counted, so linesReceived holds accepted
// lines only.
int32_t V1BraskPutLine(ES_Formatter* f, ES_RunLine* line) {
  V1BraskSink* s = AsV1Brask(f);
  if (s->chain->ops.PutLine(s->chain, line) < 0) return 2;
  ++s->linesReceived;
  return 0;
}

// The chain is ended and the buffer flushed before sizes are queried, since each record head
// states its plane's length ahead of the data.
int32_t V1BraskEndBand(ES_Formatter* f) {
  V1BraskSink* s = AsV1Brask(f);
  if (s->linesReceived != s->lineCount) return -1;
  if (int32_t r = s->chain->ops.EndPage(s->chain); r < 0) return r;
  if (s->buffer->ops.Flush(s->buffer) != 0) return 1;
  const int32_t encoder = s->config.encoderType;
  const bool blockHeader = encoder == 1 || encoder == 2;
  const SIF_PageFields page = SIF_PageFields_Read(s->page);
  SIF_CmdWriter w = SIF_CmdWriter_ForBufferDirect(s->buffer);
  // At depth 1 each plane has its own member buffer and record, so colour mode 3 gives records 0
  // to 3. Otherwise the whole buffer forms record 0.
  const int32_t planes = s->depth == 1 ? s->planeCount : 1;
  for (int32_t i = 0; i < planes; ++i) {
    ES_Buffer* plane = s->depth == 1 ? ES_Buffer_Member(s->buffer, i) : s->buffer;
    if (!plane) return -1;
    const int32_t size = plane->ops.Query(plane, ES_QUERY_COUNTER);
    // A negative answer must stop here, or the cast below would turn it into a huge record length.
    if (size < 0) return -1;
    // The stated length includes the 24-byte block header when there is one: 1000 bytes of data
    // are announced as 1024.
    SIF_Cmd_PlaneRecordHead(&w, uint8_t(i), uint32_t(size) + (blockHeader ? 24u : 0u));
    if (blockHeader) {
      // The first word is the block's own size in bytes. The second keeps the low six bits of the
      // plane code and sets 0x100, so a code of 0x47 becomes 0x107.
      const uint32_t words[6] = {24, (page.planeCodes[i & 3] & 0x3Fu) | 0x100u, 0x43210, 0x42A1, 0xFF0000, 0};
      uint8_t bytes[24];
      for (int k = 0; k < 6; ++k) ES_PutLE32(bytes + 4 * k, words[k]);
      SIF_Cmd_Bytes(&w, bytes, 24);
    }
    // Checked for each plane, so a lost head ends the band before that plane is finished.
    if (V1BraskGroup(s, &w) != 0) return -1;
    if (int32_t r = plane->ops.FinishPage(plane); r != 0) return r;
  }
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_1);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_2);
  return V1BraskGroup(s, &w) != 0 ? -1 : 0;
}

// The chain goes before the buffer it was built on. The line pool belongs to the caller and is not
// released here.
int32_t V1BraskDestroy(ES_Formatter* f) {
  V1BraskSink* s = AsV1Brask(f);
  if (s->chain->ops.Destroy(s->chain) != 0) return 1;
  if (s->buffer->ops.Destroy(s->buffer) != 0) return 2;
  SIF_Memory_Free(s->allocator, s);
  return 0;
}

}  // namespace

// Compacts the filter list into the fixed order 9, 7, 8, whatever order it was listed in. Other
// codes are dropped, and a repeated code keeps its last value. One-bit output with codes 8, 9, 9
// and values 1, 2, 3 becomes codes 9, 8 with values 3, 1, input kinds 1, 2 and a last kind of 4.
int32_t SIF_ES_EdgeSinkBrask_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[16], int32_t* lastKind) {
  static constexpr int32_t kOrder[3] = {9, 7, 8};
  bool seen[3] = {};
  int32_t values[3] = {};
  for (int32_t i = 0; i < ES_FILTER_SLOTS; ++i)
    for (int32_t k = 0; k < 3; ++k)
      if (config->filterTypes[i] == kOrder[k]) {
        seen[k] = true;
        values[k] = config->filterValues[i];
      }
  const bool oneBit = config->setA.depth == 1 || config->setB.depth == 1;
  // Filter 8 must be present exactly when either set is one bit deep. The refusal comes before any
  // write, so the caller's arrays stay as they were.
  if (oneBit != seen[2]) return -1;
  int32_t n = 0, kind = 1;
  for (int32_t k = 0; k < 3; ++k) {
    if (!seen[k]) continue;
    config->filterTypes[n] = kOrder[k];
    config->filterValues[n] = values[k];
    inputKinds[n] = kind;
    // Each filter's input kind is what the one before it hands on. Filter 7 leaves the kind
    // unchanged.
    if (kOrder[k] == 9) kind = 2;
    else if (kOrder[k] == 8) kind = 4;
    ++n;
  }
  // Clears the slots behind the compacted list, where old codes would otherwise remain. inputKinds
  // must therefore have room for ES_FILTER_SLOTS entries.
  for (int32_t i = n; i < ES_FILTER_SLOTS; ++i) config->filterTypes[i] = config->filterValues[i] = inputKinds[i] = 0;
  *lastKind = kind;
  return 0;
}

// The slot names and function names differ by one level: StartPage runs V1BraskStartBand, and
// SelectPlaneSet runs V1BraskStartPage. Chain, buffer and config must already be set, because the
// rebinding below uses them.
void SIF_ES_EdgeSinkBrask_InstallOps(ES_Formatter* f) {
  V1BraskSink* s = AsV1Brask(f);
  f->ops = ES_FormatterOps{
      .StartJob = V1BraskStartJob,
      .EndJob = V1BraskEndJob,
      .SelectPlaneSet = V1BraskStartPage,
      .ReleasePlaneSet = V1BraskEndPage,
      .StartPage = V1BraskStartBand,
      .EndPage = V1BraskEndBand,
      .GetLine = V1BraskGetLine,
      .PutLine = V1BraskPutLine,
      .Destroy = V1BraskDestroy,
  };
  ES_Filter_RebindChain(s->chain, &s->config);
  ES_Buffer_Rebind(s->buffer, s->config.setA.depth == 1 ? ES_BUFFER_PLANE_SET : ES_BUFFER_TEMP_READER);
}

ES_Formatter* SIF_ES_EdgeSinkBrask_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t,
                                          RQ_WriteCallback write, int32_t, int32_t, ES_Heap* allocator) {
  V1BraskSink* s = ES_New<V1BraskSink>(allocator);
  if (!s) return nullptr;
  const int32_t kind = config->setA.depth == 8 ? ES_BUFFER_TEMP_READER : ES_BUFFER_PLANE_SET;
  // The product is formed in 64 bits, and a size above INT32_MAX leaves the buffer null, which
  // takes the same exit as a failed creation.
  const int64_t size = int64_t(ES_Config_GetEncoderParam(config)) * ES_Encoder_GetInputKind(config->encoderType) *
                       linePool->mainWidth * linePool->bytesPerPixel;
  s->buffer = size <= INT32_MAX ? ES_Buffer_Create(kind, int32_t(size), linePool->bytesPerPixel, write, allocator)
                                : nullptr;
  if (!s->buffer) {
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  // A private copy, because the ordering step rewrites the filter list and the caller's config is
  // const.
  s->config = *config;
  int32_t kinds[ES_FILTER_SLOTS] = {};
  int32_t lastKind = 1;
  if (SIF_ES_EdgeSinkBrask_OrderFilters(&s->config, kinds, &lastKind) != 0) {
    s->buffer->ops.Destroy(s->buffer);
    ES_Fatal(allocator, kV1BraskPath, 318);
    ES_FormatMessage(allocator, "Illegal screen filter!!\n");
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  const ES_SinkConfig& c = s->config;
  s->chain = ES_Encoder_CreateChain(c.filterTypes, c.filterValues, kinds, c.encoderType, c.encoderParam, lastKind,
                                    c.setA.depth, c.setA.extra, &c.setA.format, c.setB.depth, c.setB.extra,
                                    &c.setB.format, linePool, s->buffer, nullptr, allocator);
  if (!s->chain) {
    s->buffer->ops.Destroy(s->buffer);
    SIF_Memory_Free(allocator, s);
    return nullptr;
  }
  s->allocator = allocator;
  s->linePool = linePool;
  // Start with no set selected, the same state V1BraskEndPage restores for plane and depth.
  s->plane = nullptr;
  s->depth = ES_NO_SET;
  s->pageKind = ES_NO_SET;
  SIF_ES_EdgeSinkBrask_InstallOps(&s->head);
  return &s->head;
}
