// The production device sink (0x6200).
#include "sif_es_edge_sink2_brask.h"

#include <algorithm>
#include <iterator>

#include "EdgeSink/src/es_internal.h"
#include "sif_cmd_stream.h"
#include "sif/hooks/sif_device_hooks.h"
#include "sif_es_page_limiter.h"
#include "sif_page_header.h"
#include "Imager/sif_streams.h"

namespace {

constexpr const char* kPath = ".\\src\\SIF_ES_EdgeSink2Brask";

enum : int32_t {
  kTrim = 0x3006,
  kTrapping = 0x3001,
  kEdge = 0x3002,
  kDigital = 0x3004,
  kTone = 0x3003,
  kHalftone = 0x3005,
  kV1Trapping = 9,
  kV1Seven = 7,
  kV1Screen = 8,
};

using Sink = SIF_ES_EdgeSink2Brask;
Sink* S(ES_Formatter* f) { return reinterpret_cast<Sink*>(f); }

bool IsAlla2(const Sink* s) { return s->config.encoderType == ES_ENCODER2_ALLA2; }
bool FiveStreams(const Sink* s) {
  return (s->config.encoderType == ES_ENCODER2_ALLA2 || s->config.encoderType == ES_ENCODER2_LRLE2) &&
         s->config.encoderParam == 5;
}

// Adds the failures of one command group to the job's count.
int32_t Group(Sink* s, SIF_CmdWriter* w) {
  const int32_t failed = SIF_Cmd_TakeFailures(w);
  s->failedWrites += failed;
  return failed;
}

int32_t WriteJobHeader(Sink* s) {
  SIF_CmdWriter w = SIF_CmdWriter_ForOutput(s->output);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_START);
  SIF_Cmd_U8(&w, 0x81, s->jobValue);
  SIF_Cmd_U16(&w, 0x82, 6);
  SIF_Cmd_U16(&w, 0x83, 1);
  return Group(s, &w);
}

void ColourFormat(const Sink* s, uint8_t* format, uint8_t* bits) {
  const ES_SinkConfig& c = s->config;
  if (s->pageKind == 0) {
    if (c.setB.depth == 1) {
      *format = 3;
      *bits = 1;
    }
    else if (FiveStreams(s)) {
      *format = 0x8B;
      *bits = 8;
    }
    else {
      *format = 0x16;
      *bits = 32;
    }
  } else {
    if (c.setA.depth != 1) {
      *format = 9;
      *bits = 8;
    }
    else if (c.encoderType == ES_ENCODER2_ALLA2 && c.encoderParam == 5) {
      *format = 9;
      *bits = 1;
    }
    else {
      *format = 1;
      *bits = 1;
    }
  }
}

int32_t WritePageHeader(Sink* s) {
  // The band's width, limited by the trim value, never above 16 bits.
  uint32_t width = uint32_t(s->width);
  if (s->trimValue > 0) width = std::min(width, uint32_t(s->trimValue));
  else width = std::min(width, 65535u);
  SIF_PageHeaderValues v{};
  v.page = SIF_PageFields_Read(s->page);
  v.pageNumber = uint32_t(s->pageNumber);
  v.width = width;
  v.lines = uint32_t(s->lineCount);
  v.coding = IsAlla2(s) ? 1 : 4;
  ColourFormat(s, &v.colourFormat, &v.bits);
  v.planeMode = s->planeCount > 1 || s->depth == 1 ? 2 : 0;
  v.planeCount = uint8_t(s->planeCount);
  SIF_CmdWriter w = SIF_CmdWriter_ForOutput(s->output);
  SIF_Cmd_PageHeader(&w, v);
  return Group(s, &w);
}

// ------------------------------------------------------------- operations

int32_t StartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  Sink* s = S(f);
  s->pageNumber = 0;
  s->jobValue = 0;
  s->failedWrites = 0;
  return 0;
}

int32_t EndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  Sink* s = S(f);
  if (s->pageNumber <= 0) return 0;
  SIF_CmdWriter w = SIF_CmdWriter_ForOutput(s->output);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_END);
  Group(s, &w);
  // A job whose stream lost bytes anywhere is not reported as printed.
  return s->failedWrites != 0 ? -1 : 0;
}

int32_t StartPage(ES_Formatter* f, int32_t pageKind, intptr_t page) {
  Sink* s = S(f);
  s->pageKind = pageKind;
  const ES_PlaneSet& set = pageKind != 0 ? s->config.setA : s->config.setB;
  s->depth = set.depth;
  s->plane = &set.format;
  s->page = SIF_PageRecord{};
  if (page) s->page = *reinterpret_cast<const SIF_PageRecord*>(page);
  return s->chain->ops.SelectVariant(s->chain, pageKind);
}

int32_t EndPage(ES_Formatter* f, int32_t) {
  Sink* s = S(f);
  s->plane = nullptr;
  s->depth = ES_NO_SET;
  return s->chain->ops.Reset(s->chain);
}

int32_t StartBand(ES_Formatter* f, void*, int32_t, int32_t width, int32_t lineCount, const ES_PlaneFormat* bandPlane,
                  ES_FilePair, ES_FilePair, const ES_PageGeometry*) {
  Sink* s = S(f);
  const int64_t budget = SIF_Device_GetPageBudget(s->device, s->config.deviceValue);
  if (!s->plane) {
    ES_Fatal(s->allocator, kPath, 811);
    return -1;
  }
  s->bandPlane = bandPlane ? *bandPlane : ES_PlaneFormat{};
  s->width = width;
  s->lineCount = lineCount;
  s->linesReceived = 0;
  s->selectedPlane = *s->plane;
  ++s->pageNumber;
  const ES_SinkConfig& c = s->config;
  if (c.setA.depth != 1) {
    s->planeCount = FiveStreams(s) ? 5 : 1;
  } else {
    const int32_t v = s->plane->colorMode;
    if (v < 0 || v > 4) ES_Fatal(s->allocator, kPath, 853);
    else if (v <= 1) s->planeCount = c.encoderType == ES_ENCODER2_ALLA2 && c.encoderParam == 5 ? 5 : 1;
    else s->planeCount = 4;
  }
  if (int32_t r = s->chain->ops.Start(s->chain, width, lineCount, &s->bandPlane); r != 0) return r;
  if (int32_t r = s->limiter->ops.StartBand(s->limiter, width, lineCount, s->depth, s->planeCount, &budget); r != 0)
    return r;
  if (s->pageNumber == 1)
    if (int32_t r = WriteJobHeader(s); r != 0) return r;
  return WritePageHeader(s);
}

ES_RunLine* GetLine(ES_Formatter* f) {
  Sink* s = S(f);
  return s->chain->ops.GetLine(s->chain);
}

int32_t PutLine(ES_Formatter* f, ES_RunLine* line) {
  Sink* s = S(f);
  if (s->chain->ops.PutRunLine(s->chain, line) < 0) return 2;
  ++s->linesReceived;
  return 0;
}

// The page's streams measured through the reading set; -1 when the set
// cannot be counted or begun, or has more streams than a page has.
int64_t MeasurePlanes(Sink* s, SIF_StreamSet* reading, SIF_StreamSet* writing) {
  std::fill(std::begin(s->sizes), std::end(s->sizes), 0u);
  const int32_t n = writing->ops->inUse(writing);
  if (reading->ops->setInUse(reading, n) != 0 || reading->ops->openAll(reading) != 0) return -1;
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i >= SIF_MAX_PAGE_STREAMS) {
      reading->ops->closeAll(reading);
      return -1;
    }
    SIF_FileStream* stream = reading->ops->stream(reading, i);
    const int32_t size = stream ? stream->ops->size(stream) : -1;
    if (size < 0) {
      reading->ops->closeAll(reading);
      return -1;
    }
    total += size;
    s->sizes[i] = uint32_t(size);
    ES_FormatMessage(s->allocator, "Page(%d), ALLA2(%d), %d byte\n", s->pageNumber - 1, i, int32_t(total));
  }
  if (reading->ops->closeAll(reading) != 0) return -1;
  return total;
}

int32_t WriteBlockHeader(Sink* s, SIF_CmdWriter* w) {
  const SIF_PageFields p = SIF_PageFields_Read(s->page);
  uint32_t flags = (p.planeCodes[0] & 0x3Fu) | 0x100u;
  if (s->pageKind == 0) flags |= 0x40010000u;
  const uint32_t words[8] = {32, flags, 0x43210, 0x42A1, 0xFF0000, 0, 0, 0};
  uint8_t bytes[32];
  for (int i = 0; i < 8; ++i) ES_PutLE32(bytes + 4 * i, words[i]);
  SIF_Cmd_Bytes(w, bytes, 32);
  // Sizes of streams 0 .. planeCount - 2; streams the page left unused are 0.
  for (int32_t i = 0; i + 1 < s->planeCount; ++i) {
    uint8_t b[4];
    ES_PutLE32(b, i < SIF_MAX_PAGE_STREAMS ? s->sizes[i] : 0);
    SIF_Cmd_Bytes(w, b, 4);
  }
  return 0;
}

int32_t EndBand(ES_Formatter* f) {
  Sink* s = S(f);
  if (s->linesReceived != s->lineCount) return -1;
  if (int32_t r = s->chain->ops.End(s->chain); r < 0) return r;
  int32_t r = 0;
  if (s->pageKind == 0) r = s->limiter->ops.Recode(s->limiter, s->setB, s->setC, 0);
  SIF_StreamSet* reading;
  SIF_StreamSet* writing;
  if (r == 0) {
    reading = s->setB;
    writing = s->setA;
  }
  else if (r == 1) {
    reading = s->setD;
    writing = s->setC;
  }
  else return -1;
  int64_t total = MeasurePlanes(s, reading, writing);
  if (total < 0) return -1;
  if (IsAlla2(s)) total += 28 + 4 * int64_t(s->planeCount);
  if (s->limiter->ops.EndBand(s->limiter) < 0) return -1;
  if (total > UINT32_MAX) return -1;

  SIF_CmdWriter w = SIF_CmdWriter_ForOutput(s->output);
  SIF_Cmd_PlaneRecordHead(&w, 0, uint32_t(total));
  if (Group(s, &w) != 0) return -1;
  if (IsAlla2(s)) {
    WriteBlockHeader(s, &w);
    if (Group(s, &w) != 0) return -1;
  }
  SIF_OutputWriter* out = s->output;
  if (out->ops->reserved(out) != 0 || out->ops->outputSet(out, reading) != 0) {
    ++s->failedWrites;
    return -1;
  }
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_1);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_2);
  const int32_t endFailed = Group(s, &w);
  if (out->ops->countPage(out) != 0) return -1;
  // A page whose end mark was lost is not a whole page on the device.
  return endFailed != 0 ? -1 : 0;
}

int32_t Destroy(ES_Formatter* f) {
  Sink* s = S(f);
  const int32_t chain = s->chain->ops.Destroy(s->chain);
  const int32_t limiter = s->limiter->ops.Destroy(s->limiter);
  if (chain != 0 || limiter != 0) return 1;
  SIF_Memory_Free(s->allocator, s);
  return 0;
}

bool CheckConfig(const ES_SinkConfig& c, ES_Heap* heap) {
  auto extraOk = [](int32_t extra) {
    const int32_t low = extra & 0xFF;
    return low == 0 || low == 8 || low == 255;
  };
  auto depthOk = [](int32_t d) { return d == 1 || d == 8; };
  auto modelOk = [](const ES_PlaneFormat& p) { return p.colorMode >= 0 && p.colorMode <= 4; };
  int check = 0;
  if (c.encoderType != ES_ENCODER2_ALLA2 && c.encoderType != ES_ENCODER2_LRLE2) check = 701;
  else if (!depthOk(c.setA.depth)) check = 706;
  else if (!depthOk(c.setB.depth)) check = 710;
  else if (!extraOk(c.setA.extra)) check = 715;
  else if (!extraOk(c.setB.extra)) check = 720;
  else if (!modelOk(c.setB.format)) check = 726;
  else if (!modelOk(c.setA.format)) check = 732;
  if (check == 0) return true;
  ES_Fatal(heap, kPath, check);
  return false;
}

constexpr ES_Formatter2Ops kOps{
    .StartJob = StartJob,
    .EndJob = EndJob,
    .StartPage = StartPage,
    .EndPage = EndPage,
    .StartImage = StartBand,
    .EndImage = EndBand,
    .GetLine = GetLine,
    .PutLine = PutLine,
    .Destroy = Destroy,
};

}  // namespace

int32_t SIF_ES_EdgeSink2Brask_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[16], int32_t* trimValue) {
  // The fixed order, and where each code keeps its value (9 shares with
  // trapping, 8 with the halftone).
  static constexpr int32_t kOrder[9] = {kTrim, kTrapping, kEdge, kDigital, kTone, kV1Trapping, kV1Seven, kV1Screen,
                                        kHalftone};
  auto place = [](int32_t code) {
    switch (code) {
      case kTrim: return 0;
      case kTrapping: case kV1Trapping: return 1;
      case kEdge: return 2;
      case kDigital: return 3;
      case kTone: return 4;
      case kV1Seven: return 5;
      case kHalftone: case kV1Screen: return 6;
      default: return -1;
    }
  };
  bool seen[9] = {};
  int32_t values[7] = {};
  for (int32_t i = 0; i < ES_FILTER_SLOTS; ++i) {
    const int32_t code = config->filterTypes[i];
    const int32_t p = place(code);
    if (p < 0) continue;
    values[p] = config->filterValues[i];
    for (int32_t k = 0; k < 9; ++k)
      if (kOrder[k] == code) seen[k] = true;
  }
  const bool oneBit = config->setA.depth == 1 || config->setB.depth == 1;
  int32_t trim = values[0];
  if (seen[0]) {
    const int32_t unit = oneBit ? 64 : 8;
    trim = int32_t((int64_t(trim) + unit - 1) / unit * unit);
  }
  *trimValue = seen[0] ? trim : 0;
  const bool screen = seen[7] || seen[8];
  if (oneBit != screen) return -1;
  int32_t n = 0;
  int32_t kind = 1;
  for (int32_t k = 0; k < 9; ++k) {
    if (!seen[k]) continue;
    const int32_t code = kOrder[k];
    // Every code of the order has a place; the check keeps the optimiser
    // from reading values[-1] into a path that cannot run.
    const int32_t p = place(code);
    config->filterTypes[n] = code;
    config->filterValues[n] = code == kTrim ? trim : (p >= 0 ? values[p] : 0);
    inputKinds[n] = kind;
    if (code == kV1Trapping) kind = 2;
    else if (code == kV1Screen || code == kHalftone) kind = 4;
    else if (code != kV1Seven) kind = 1;
    ++n;
  }
  for (int32_t i = n; i < ES_FILTER_SLOTS; ++i) {
    config->filterTypes[i] = 0;
    config->filterValues[i] = 0;
    inputKinds[i] = 0;
  }
  return 0;
}

void SIF_ES_EdgeSink2Brask_InstallOps(ES_Formatter* f) {
  Sink* s = S(f);
  ES_Formatter2_Install(&s->head, kOps);
  ES_EdgeSink2Mgr_ResetChainSlots(s->chain, &s->config);
  SIF_ES_PageLimiter_InstallOps(s->limiter);
}

ES_Formatter* SIF_ES_EdgeSink2Brask_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t, int32_t,
                                           const int32_t* encoderParams, SIF_StreamSet* setA, SIF_StreamSet* setB,
                                           SIF_StreamSet* setC, SIF_StreamSet* setD, void*, SIF_OutputWriter* output,
                                           const uint8_t* smallTable, const uint8_t* largeTable, ES_Heap* allocator,
                                           SIF_DeviceContext* device) {
  Sink* s = ES_New<Sink>(allocator);
  if (!s) return nullptr;
  auto fail = [&](int check) -> ES_Formatter* {
    if (check) ES_Fatal(allocator, kPath, check);
    SIF_Memory_Free(allocator, s);
    return nullptr;
  };
  if (!CheckConfig(*config, allocator)) return fail(640);
  // The encoder codes into the plane files and the page leaves through the
  // output: a sink without them could not write one page.
  if (!encoderParams || !setA || !setB || !setC || !setD || !output) return fail(645);
  s->allocator = allocator;
  s->linePool = linePool;
  s->setA = setA;
  s->setB = setB;
  s->setC = setC;
  s->setD = setD;
  s->output = output;
  std::memcpy(s->encoderParamsA, encoderParams, sizeof s->encoderParamsA);
  std::memcpy(s->encoderParamsB, encoderParams + 7, sizeof s->encoderParamsB);

  s->config = *config;
  int32_t inputKinds[ES_FILTER_SLOTS] = {};
  if (SIF_ES_EdgeSink2Brask_OrderFilters(&s->config, inputKinds, &s->trimValue) != 0) {
    ES_Fatal(allocator, kPath, 664);
    ES_FormatMessage(allocator, "Illegal screen filter!!\n");
    return fail(0);
  }
  ES_SinkConfig& c = s->config;
  ES_Encoder2* encoder = ES_EdgeSink2Mgr_CreateEncoder(
      c.encoderType, c.encoderParam, 1, c.setA.depth, c.setA.extra, &c.setA.format,
      reinterpret_cast<ES_OutputLayout*>(s->encoderParamsA), c.setB.depth, c.setB.extra, &c.setB.format,
      reinterpret_cast<ES_OutputLayout*>(s->encoderParamsB), linePool, setA, nullptr, smallTable, largeTable,
      allocator);
  if (!encoder) return fail(0);
  // The encoder took the pool's reference over, which the sink set gives
  // back itself when the sink fails: a stage given back on the way gets a
  // reference of its own to drop.
  const auto giveBack = [&](ES_Encoder2* stage) {
    ES_LinePool_AddRef(linePool);
    stage->ops.Destroy(stage);
  };
  // A first-generation code among the ordered filters makes no chain; the
  // encoder is given back before anything wraps it.
  for (int32_t i = 0; i < ES_FILTER_SLOTS && c.filterTypes[i] != 0; ++i)
    if (c.filterTypes[i] < ES_FILTER2_DEVICE_FIRST) {
      giveBack(encoder);
      return fail(0);
    }
  s->chain = ES_EdgeSink2Mgr_CreateFilterChain(encoder, c.filterTypes, c.filterValues, inputKinds, c.setA.depth,
                                               c.setA.extra, &c.setA.format, c.setB.depth, c.setB.extra,
                                               &c.setB.format, linePool, allocator);
  if (!s->chain) {
    // The filters built before the one that failed are given back already.
    giveBack(encoder);
    return fail(0);
  }
  s->limiter = SIF_ES_PageLimiter_Create(allocator, setA, setB, setC, setD);
  if (!s->limiter) {
    // The filters' tables come with the whole chain; they are needed to
    // take it down.
    ES_EdgeSink2Mgr_ResetChainSlots(s->chain, &c);
    giveBack(s->chain);
    return fail(0);
  }
  s->plane = nullptr;
  s->depth = ES_NO_SET;
  s->pageKind = ES_NO_SET;
  s->device = device;
  SIF_ES_EdgeSink2Brask_InstallOps(&s->head);
  return &s->head;
}
