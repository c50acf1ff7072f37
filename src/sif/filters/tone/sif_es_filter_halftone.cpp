// The halftone filter: each line's samples are compared with the rows of a
// threshold cell (W x H, each cell row shifted S pixels against the one
// above) tiled over the band; a sample at or above its threshold gives a
// 1 bit. Bits are packed eight to a byte, first pixel in the top bit.
//
// Each run's samples are taken from the line at the run's own pixels, and
// pixels no run covers count as 0, so a line whose runs leave gaps keeps
// every bit at its pixel.
#include "sif/filters/tone/sif_es_filter_halftone.h"

#include <algorithm>
#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_lines.h"

namespace {

constexpr const char* kHalftoneSource = ".\\src\\SIF_ES_FilterHalftone";
constexpr int32_t kHalftoneCode = 0x3005;
constexpr int32_t kProductionSink = 0x6200;
constexpr int32_t kScreenCode = 8;

struct SIF_ES_Screen {
  uint16_t width;
  uint16_t height;
  uint16_t shift;
  const uint8_t* thresholds;  // row r at r x width
};

struct SIF_ES_HalftoneStage {
  ES_FilterStage head;
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  SIF_ES_Screen screen;  // all four components share one screen
  int32_t lineIndex;
  int32_t sinkType;
  ES_RunLine* outLine;
  SIF_DeviceContext* device;
  // Per band: the thresholds of the current line laid out for every
  // pixel, and one component's samples of the line.
  uint8_t* rowThresholds;
  uint8_t* samples;
  int32_t capacity;  // pixels the two hold
};

SIF_ES_HalftoneStage* AsHalftone(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_HalftoneStage*>(s); }
ES_Encoder2* Next(SIF_ES_HalftoneStage* f) { return f->head.next; }

// The screen of the page: the set-up value, or in fax mode the one of the
// output resolution.
int32_t ScreenNumber(const SIF_ES_HalftoneStage* f) {
  const SIF_DeviceContext* d = f->device;
  if (!d || !d->faxMode) return f->head.value;
  switch (d->outputResolutionX + d->outputResolutionY) {
    case 300: return 2;
    case 400: return 3;
    case 800: return 4;
    case 1200: return 5;
    default: return f->head.value;
  }
}

void FreeRows(SIF_ES_HalftoneStage* f) {
  if (f->rowThresholds) SIF_Memory_Free(f->head.allocator, f->rowThresholds);
  f->rowThresholds = f->samples = nullptr;
  f->capacity = 0;
}

// Threshold of pixel x of line y: T[r W + (r S + x) mod W], r = y mod H.
void LayOutRow(SIF_ES_HalftoneStage* f) {
  const SIF_ES_Screen& s = f->screen;
  const int32_t r = f->lineIndex % s.height;
  const uint8_t* row = s.thresholds + size_t(r) * s.width;
  int32_t phase = int32_t((int64_t(r) * s.shift) % s.width);
  int32_t x = 0;
  while (x < f->width) {
    const int32_t n = std::min(s.width - phase, f->width - x);
    std::memcpy(f->rowThresholds + x, row + phase, size_t(n));
    x += n;
    phase = 0;
  }
}

// One component's samples of the line (stride bytes a pixel, component at
// offset); pixels no run covers are 0.
void Gather(SIF_ES_HalftoneStage* f, const ES_RunLine* line, int32_t stride, int32_t component) {
  std::memset(f->samples, 0, size_t(f->width));
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const int32_t n = r.end - r.start + 1;
    if (r.flags & ES_RUN_DATA) {
      const uint8_t* from = line->data + size_t(stride) * size_t(r.start) + size_t(component);
      uint8_t* to = f->samples + r.start;
      if (stride == 1) {
        std::memcpy(to, from, size_t(n));
      } else {
        for (int32_t x = 0; x < n; ++x) to[x] = from[size_t(stride) * size_t(x)];
      }
    } else {
      std::memset(f->samples + r.start, r.value.color[component], size_t(n));
    }
  }
}

// Compares the samples with the laid-out thresholds, packing the bits.
void Screen(const SIF_ES_HalftoneStage* f, uint8_t* bits) {
  const uint8_t* s = f->samples;
  const uint8_t* t = f->rowThresholds;
  const int32_t whole = f->width / 8;
  for (int32_t j = 0; j < whole; ++j, s += 8, t += 8) {
    uint32_t b = 0;
    for (int32_t k = 0; k < 8; ++k) b = b << 1 | uint32_t(s[k] >= t[k]);
    bits[j] = uint8_t(b);
  }
  const int32_t rest = f->width % 8;
  if (rest) {
    uint32_t b = 0;
    for (int32_t k = 0; k < rest; ++k) b |= uint32_t(s[k] >= t[k]) << (7 - k);
    bits[whole] = uint8_t(b);
  }
}

int32_t PackedBytes(const SIF_ES_HalftoneStage* f) { return (f->width + 7) / 8; }

// Every line taken ends here: back to the pool, and the screen moves on a
// row, so that the next line stays at its place in the cell.
int32_t Done(SIF_ES_HalftoneStage* f, ES_RunLine* line, int32_t answer) {
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  ++f->lineIndex;
  return answer;
}

int32_t PutLineGray(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_HalftoneStage* f = AsHalftone(s);
  if (!f->rowThresholds || !SIF_ES_Filter_RunsFit(line, f->width)) return Done(f, line, -1);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(f->head.pool, ES_BAND_INTERLEAVED);
  if (!band) return Done(f, line, -1);
  LayOutRow(f);
  Gather(f, line, 1, 0);
  Screen(f, band->rows[0]);
  if (f->sinkType != kProductionSink) {
    // The band buffer belongs to the next stage from here.
    const int32_t answer = Next(f)->ops.PutBuffer(Next(f), band);
    return Done(f, line, answer);
  }
  ES_RunLine* out = ES_Stage_ForwardGetLine(s);
  f->outLine = out;
  if (!out || !out->data || !out->runs) {
    ES_LinePool_PutBandBuffer(f->head.pool, band);
    return Done(f, line, -1);
  }
  const int32_t bytes = PackedBytes(f);
  std::memcpy(out->data, band->rows[0], size_t(bytes));
  ES_LinePool_PutBandBuffer(f->head.pool, band);
  ES_Run run{};
  run.flags = ((line->count > 0 ? line->runs[0].flags : 0) | ES_RUN_DATA) & ~ES_RUN_SAME_ABOVE;
  run.start = 0;
  run.end = int16_t(bytes - 1);
  run.value.pixels = out->data;
  out->runs[0] = run;
  out->count = bytes > 0 ? 1 : 0;
  out->hasData = 1;
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  ++f->lineIndex;
  return Next(f)->ops.PutRunLine(Next(f), out);
}

int32_t PutLineColor(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_HalftoneStage* f = AsHalftone(s);
  if (!f->rowThresholds || !SIF_ES_Filter_RunsFit(line, f->width)) return Done(f, line, -1);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(f->head.pool, ES_BAND_PLANAR);
  if (!band) return Done(f, line, -1);
  for (int32_t k = 0; k < 4; ++k)
    if (!band->rows[k]) {
      ES_LinePool_PutBandBuffer(f->head.pool, band);
      return Done(f, line, -1);
    }
  LayOutRow(f);
  for (int32_t k = 0; k < 4; ++k) {
    Gather(f, line, 4, k);
    Screen(f, band->rows[k]);
  }
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  ++f->lineIndex;
  return Next(f)->ops.PutBuffer(Next(f), band);
}

int32_t HalftoneStartPage(ES_Encoder2* s, int32_t pageKind) {
  SIF_ES_HalftoneStage* f = AsHalftone(s);
  f->head.pageKind = pageKind;
  f->head.depth = pageKind ? f->head.depthA : f->head.depthB;
  f->head.plane = pageKind ? &f->head.planeA : &f->head.planeB;
  f->sinkType = f->device ? f->device->formatterType : 0;
  const auto* block =
      static_cast<const uint8_t*>(SIF_Device_GetFilterResource(ScreenNumber(f), f->device, kScreenCode));
  // A cell without width or height has no threshold to tile.
  if (!block || SIF_ES_Filter_LE16(block) == 0 || SIF_ES_Filter_LE16(block + 2) == 0) {
    f->screen = SIF_ES_Screen{};
    return -1;
  }
  f->screen = SIF_ES_Screen{SIF_ES_Filter_LE16(block), SIF_ES_Filter_LE16(block + 2), SIF_ES_Filter_LE16(block + 4),
                            block + 12};
  return Next(f)->ops.SelectVariant(Next(f), pageKind);
}

int32_t HalftoneStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_HalftoneStage* f = AsHalftone(s);
  if (!f->head.plane || !plane || !f->screen.width) return -1;
  const int32_t components = f->head.pageKind ? 1 : 4;
  if (!SIF_ES_Filter_BandFits(f->head.pool, width, components)) return -1;
  f->bandPlane = *plane;
  f->width = width;
  f->lineCount = lineCount;
  f->lineIndex = 0;
  if (f->capacity < width) {
    FreeRows(f);
    f->rowThresholds = ES_New<uint8_t>(f->head.allocator, size_t(width) * 2 + 1);
    if (!f->rowThresholds) return -1;
    f->samples = f->rowThresholds + width;
    f->capacity = width;
  }
  if (f->head.inputKind == ES_INPUT_RUNLINES)
    f->head.ops.PutRunLine = f->head.pageKind ? PutLineGray : PutLineColor;
  else
    f->head.ops.PutRunLine = SIF_ES_Filter_Refuse;
  f->head.ops.PutBuffer = ES_Stage_RefusePutBand;
  return Next(f)->ops.Start(Next(f), width, lineCount, f->head.plane);
}

int32_t HalftoneDestroy(ES_Encoder2* s) {
  SIF_ES_HalftoneStage* f = AsHalftone(s);
  ES_LinePool* pool = f->head.pool;
  FreeRows(f);
  const int32_t answer = ES_FilterStage_Destroy(s);
  ES_LinePool_Release(pool);
  return answer;
}

}  // namespace

ES_Encoder2* SIF_ES_Halftone_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                    int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                    ES_LinePool* pool, ES_Heap* allocator) {
  auto* f = SIF_ES_Filter_New<SIF_ES_HalftoneStage>(kHalftoneCode, kHalftoneSource, __LINE__, true, value, inputKind,
                                                     depthA, planeA, depthB, planeB, next, pool, allocator);
  if (!f) return nullptr;
  ES_LinePool_AddRef(pool);
  return reinterpret_cast<ES_Encoder2*>(f);
}

void SIF_ES_Halftone_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_HalftoneStage* f = AsHalftone(stage);
  if (config && config->device) f->device = config->device;
  f->head.ops = ES_Encoder2Ops{
      .SelectVariant = HalftoneStartPage,
      .Reset = ES_FilterStage_Reset,
      .Start = HalftoneStartBand,
      .End = ES_Stage_ForwardEnd,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutRunLine = SIF_ES_Filter_Refuse,
      .PutBuffer = ES_Stage_RefusePutBand,
      .Destroy = HalftoneDestroy,
  };
}
