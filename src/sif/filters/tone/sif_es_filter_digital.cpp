// The digital filter: every line expanded to pixels, then each component
// filtered along the line with a seven-tap symmetric kernel of 12-bit
// fixed-point coefficients; pixels of image runs (object class 2) take the
// second kernel set. The result leaves as copy runs over the input's runs.
#include "sif/filters/tone/sif_es_filter_digital.h"

#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_lines.h"

namespace {

constexpr const char* kDigitalSource = ".\\src\\SIF_ES_FilterDigitalFilter";
constexpr int32_t kDigitalCode = 0x3004;
constexpr int32_t kImageClass = 2;

struct SIF_ES_DigitalFilterStage {
  ES_FilterStage head;
  ES_PlaneFormat bandPlane;
  int32_t linesReceived;
  ES_RunLine* outLine;
  int32_t width;
  int32_t lineCount;
  uint8_t* pixelLine;  // the band block: width x components pixel bytes,
  ES_RunLine* inLine;
  SIF_DeviceContext* device;
  int32_t kernels[2][4][4];  // [set][component] = c0, c1, c2, c3
  uint8_t* kindLine;  // then width kernel-set bytes
  int32_t components;
};

SIF_ES_DigitalFilterStage* AsDigital(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_DigitalFilterStage*>(s); }
ES_Encoder2* Next(SIF_ES_DigitalFilterStage* f) { return f->head.next; }

void FreeBlock(SIF_ES_DigitalFilterStage* f) {
  if (f->pixelLine) SIF_Memory_Free(f->head.allocator, f->pixelLine);
  f->pixelLine = nullptr;
  f->kindLine = nullptr;
}

// Kernel set 0 from resource H, set 1 from resource L; false when the
// resource library has either not.
bool LoadKernels(SIF_ES_DigitalFilterStage* f) {
  const int32_t h = f->head.value >> 8;
  const int32_t l = int8_t(f->head.value & 0xFF);
  const int32_t numbers[2] = {h, l};
  for (int32_t set = 0; set < 2; ++set) {
    const auto* block = static_cast<const uint8_t*>(SIF_Device_GetFilterResource(numbers[set], f->device, 0x3004));
    if (!block) return false;
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t t = 0; t < 4; ++t) f->kernels[set][k][t] = int16_t(SIF_ES_Filter_LE16(block + 4 + 8 * k + 2 * t));
  }
  return true;
}

// h / 4096 rounded half up, held to 0 .. 255.
inline uint8_t Scale(int32_t h) {
  if (h < 0) return 0;
  const int32_t v = (h >> 12) + ((h >> 11) & 1);
  return uint8_t(v > 255 ? 255 : v);
}

void Expand(SIF_ES_DigitalFilterStage* f, const ES_RunLine* line) {
  const int32_t c = f->components;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const int32_t n = r.end - r.start + 1;
    std::memset(f->kindLine + r.start, (r.flags & ES_RUN_TAG_MASK) == kImageClass ? 1 : 0, size_t(n));
    uint8_t* to = f->pixelLine + size_t(c) * size_t(r.start);
    if (r.flags & ES_RUN_DATA) {
      std::memcpy(to, line->data + size_t(c) * size_t(r.start), size_t(c) * size_t(n));
    } else {
      for (int32_t x = 0; x < n; ++x) std::memcpy(to + size_t(c) * size_t(x), r.value.color, size_t(c));
    }
  }
}

// Bytes [from, to) of a stretch whose kernel is the same for every
// component: one loop over the bytes, which the compiler vectorises.
void FilterBytes(const uint8_t* p, uint8_t* out, int32_t c, size_t from, size_t to, const int32_t k[4]) {
  const int32_t c0 = k[0], c1 = k[1], c2 = k[2], c3 = k[3];
  for (size_t j = from; j < to; ++j) {
    const int32_t h = c0 * p[j] + c1 * (p[j - c] + p[j + c]) + c2 * (p[j - 2 * c] + p[j + 2 * c]) +
                      c3 * (p[j - 3 * c] + p[j + 3 * c]);
    out[j] = Scale(h);
  }
}

bool SameForAll(const int32_t set[4][4], int32_t c) {
  for (int32_t k = 1; k < c; ++k)
    for (int32_t t = 0; t < 4; ++t)
      if (set[k][t] != set[0][t]) return false;
  return true;
}

// Filters from the unfiltered pixels into out, stretch by stretch of one
// kernel set; the three pixels at each end keep their values.
void Filter(const SIF_ES_DigitalFilterStage* f, uint8_t* out) {
  const int32_t c = f->components;
  const int32_t w = f->width;
  const uint8_t* p = f->pixelLine;
  std::memcpy(out, p, size_t(w) * size_t(c));
  if (w <= 6) return;
  const bool same[2] = {SameForAll(f->kernels[0], c), SameForAll(f->kernels[1], c)};
  for (int32_t a = 3; a < w - 3;) {
    const uint8_t set = f->kindLine[a];
    int32_t b = a + 1;
    while (b < w - 3 && f->kindLine[b] == set) ++b;
    if (same[set]) {
      FilterBytes(p, out, c, size_t(a) * size_t(c), size_t(b) * size_t(c), f->kernels[set][0]);
    } else {
      for (int32_t k = 0; k < c; ++k) {
        const int32_t* kernel = f->kernels[set][k];
        for (int32_t i = a; i < b; ++i) {
          const uint8_t* q = p + size_t(c) * size_t(i) + size_t(k);
          const int32_t h = kernel[0] * q[0] + kernel[1] * (q[-c] + q[c]) + kernel[2] * (q[-2 * c] + q[2 * c]) +
                            kernel[3] * (q[-3 * c] + q[3 * c]);
          out[size_t(c) * size_t(i) + size_t(k)] = Scale(h);
        }
      }
    }
    a = b;
  }
}

int32_t Process(SIF_ES_DigitalFilterStage* f, ES_RunLine* line) {
  if (!f->pixelLine || !SIF_ES_Filter_RunsFit(line, f->width)) return -1;
  Expand(f, line);
  ES_RunLine* out = SIF_ES_Filter_TakeOutLine(&f->head, &f->outLine);
  if (!out) return -1;
  Filter(f, out->data);
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    ES_Run& o = out->runs[i];
    o = ES_Run{};
    o.flags = (r.flags & ES_RUN_TAG_MASK) | ES_RUN_DATA;
    o.start = r.start;
    o.end = r.end;
    o.value.pixels = out->data + size_t(f->components) * size_t(r.start);
  }
  out->count = line->count;
  out->hasData = 1;
  return Next(f)->ops.PutRunLine(Next(f), out);
}

int32_t DigitalPutLine(ES_Encoder2* s, ES_RunLine* line) { return SIF_ES_Filter_TakeLine(AsDigital(s), line, Process); }

int32_t DigitalEndBand(ES_Encoder2* s) {
  SIF_ES_DigitalFilterStage* f = AsDigital(s);
  if (f->linesReceived != f->lineCount) return -1;
  FreeBlock(f);
  return Next(f)->ops.End(Next(f));
}

int32_t DigitalStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_DigitalFilterStage* f = AsDigital(s);
  const int32_t c = SIF_ES_Filter_BandComponents(&f->head, width, plane);
  if (!c) return -1;
  SIF_ES_Filter_SetBand(f, width, lineCount, plane, DigitalPutLine, DigitalEndBand);
  f->components = c;
  // A band that failed keeps its block; the new band starts afresh.
  FreeBlock(f);
  const size_t bytes = size_t(width) * size_t(c + 1);
  f->pixelLine = ES_New<uint8_t>(f->head.allocator, bytes ? bytes : 1);
  if (!f->pixelLine) return -1;
  f->kindLine = f->pixelLine + size_t(width) * size_t(c);
  if (!LoadKernels(f)) {
    FreeBlock(f);
    return -1;
  }
  return Next(f)->ops.Start(Next(f), width, lineCount, plane);
}

int32_t DigitalDestroy(ES_Encoder2* s) {
  FreeBlock(AsDigital(s));
  return ES_FilterStage_Destroy(s);
}

}  // namespace

ES_Encoder2* SIF_ES_DigitalFilter_Create(int32_t value, int32_t inputKind, int32_t depthA,
                                         const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                         ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator) {
  return reinterpret_cast<ES_Encoder2*>(SIF_ES_Filter_New<SIF_ES_DigitalFilterStage>(
      kDigitalCode, kDigitalSource, __LINE__, false, value, inputKind, depthA, planeA, depthB, planeB,
      next, pool, allocator));
}

void SIF_ES_DigitalFilter_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_DigitalFilterStage* f = AsDigital(stage);
  if (config && config->device) f->device = config->device;
  SIF_ES_Filter_InstallOps(&f->head, DigitalStartBand, DigitalEndBand, DigitalPutLine, DigitalDestroy);
}
