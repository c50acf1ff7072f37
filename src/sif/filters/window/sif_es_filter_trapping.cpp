// The trapping filter: on colour pages (kind 0, four components, 0 = none
// of a component) lines pass a ring of five, so that each dark pixel
// (component 0 at least T1) is judged with a window of 3 x 3 or 5 x 5
// pixels over the lines above and below it. At the edge of a dark area the
// light colour components of the pixel take the average of the strong
// values around it, held under a total limit; elsewhere, when switched on,
// a dark pixel with little colour gets fixed colour values. Lines leave
// half a window late; the band's last lines leave at its end, with blank
// lines below them. Pages of any other kind pass unchanged.
#include "sif/filters/window/sif_es_filter_trapping.h"

#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_lines.h"

namespace {

constexpr const char* kTrappingSource = ".\\src\\SIF_ES_FilterTrapping";
constexpr int32_t kTrappingCode = 0x3001;
constexpr int32_t kTrappingSlots = 5;
constexpr int32_t kBorder = 2;  // zero pixels on each side of a pixel line
constexpr int32_t kContentMark = 1 << 24;
constexpr int32_t kDarkMark = 1 << 25;
constexpr int32_t kClearedBits = int32_t(0xFF000000u) | ES_RUN_SAME_ABOVE;

struct SIF_ES_TrappingStage {
  ES_FilterStage head;
  ES_PlaneFormat bandPlane;
  int32_t linesReceived;
  ES_RunLine* outLine;
  int32_t width;
  int32_t lineCount;
  int32_t writeSlot;
  int32_t ringCount;
  int32_t emitSlot;
  int32_t emitCount;
  uint8_t* pixelLines[kTrappingSlots + 1];  // pixel x at 4 (x + 2); the last stays blank
  int32_t lineClass[kTrappingSlots];  // bit 0 content, bit 1 dark
  ES_RunLine ring[kTrappingSlots];
  uint8_t windowLines, windowColumns;
  uint8_t replaceOn;
  uint8_t darkLevel, lightLevel, trapLevel, strongLevel, replaceMin, averageLevel;
  uint8_t replaceMax[4];  // [1..3]
  uint8_t replaceValues[4];  // [1..3]
  int32_t limit;
  SIF_DeviceContext* device;
  uint8_t* storage;
};

SIF_ES_TrappingStage* AsTrapping(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_TrappingStage*>(s); }
ES_Encoder2* Next(SIF_ES_TrappingStage* f) { return f->head.next; }

bool LoadTrappingResource(SIF_ES_TrappingStage* f) {
  const auto* r = static_cast<const uint8_t*>(SIF_Device_GetFilterResource(1, f->device, 0x3001));
  if (!r) return false;
  const uint32_t switches = SIF_ES_Filter_LE32(r + 4);
  f->windowLines = f->windowColumns = (switches & 4) ? 5 : 3;
  f->replaceOn = (switches >> 1) & 1;
  f->darkLevel = r[8];
  f->lightLevel = r[9];
  f->trapLevel = r[10];
  f->strongLevel = r[11];
  f->averageLevel = r[12];
  f->limit = int32_t(SIF_ES_Filter_LE32(r + 16) & 0x3FF);
  f->replaceMax[3] = r[20];
  f->replaceMax[2] = r[21];
  f->replaceMax[1] = r[22];
  f->replaceMin = r[23];
  f->replaceValues[3] = r[24];
  f->replaceValues[2] = r[25];
  f->replaceValues[1] = r[26];
  return true;
}

// Lays the ring line out as pixels and marks its runs (and the line) by
// content and darkness.
void ExpandTrappingLine(SIF_ES_TrappingStage* f, int32_t k) {
  ES_RunLine& line = f->ring[k];
  uint8_t* row = f->pixelLines[k] + 4 * kBorder;
  std::memset(f->pixelLines[k], 0, size_t(f->width + 2 * kBorder) * 4);
  int32_t lineClass = 0;
  for (int32_t i = 0; i < line.count; ++i) {
    ES_Run& r = line.runs[i];
    const int32_t n = r.end - r.start + 1;
    uint8_t* to = row + 4 * size_t(r.start);
    if (r.flags & ES_RUN_DATA) {
      std::memcpy(to, line.data + 4 * size_t(r.start), 4 * size_t(n));
    } else {
      for (int32_t x = 0; x < n; ++x) std::memcpy(to + 4 * size_t(x), r.value.color, 4);
    }
    bool content = false, dark = false;
    for (int32_t x = 0; x < n && !(content && dark); ++x) {
      const uint8_t* p = to + 4 * size_t(x);
      content |= (p[0] | p[1] | p[2] | p[3]) != 0;
      dark |= p[0] >= f->darkLevel;
    }
    if (content) r.flags |= kContentMark;
    if (dark) r.flags |= kDarkMark;
    lineClass |= (content ? 1 : 0) | (dark ? 2 : 0);
  }
  f->lineClass[k] = lineClass;
}

// The window: W rows of pixel lines, the centre pixel at column x.
struct Window {
  const uint8_t* rows[5];
  int32_t size;  // 3 or 5
  int32_t x;
  const uint8_t* At(int32_t row, int32_t column) const {
    return rows[row] + 4 * size_t(kBorder + x + column - size / 2);
  }
};

// Mean of component c over the pixels off the centre row and column whose
// value reaches T5; 0 when none does.
uint8_t Average(const SIF_ES_TrappingStage* f, const Window& w, int32_t c) {
  uint16_t sum = 0, count = 0;
  const int32_t h = w.size / 2;
  for (int32_t row = 0; row < w.size; ++row) {
    if (row == h) continue;
    for (int32_t column = 0; column < w.size; ++column) {
      if (column == h) continue;
      const uint8_t v = w.At(row, column)[c];
      if (v >= f->averageLevel) {
        sum = uint16_t(sum + v);
        ++count;
      }
    }
  }
  return count ? uint8_t(sum / count) : 0;
}

template <typename Test>
bool Any(const Window& w, Test test) {
  for (int32_t row = 0; row < w.size; ++row)
    for (int32_t column = 0; column < w.size; ++column)
      if (test(w.At(row, column))) return true;
  return false;
}

void TrappingPixelRule(const SIF_ES_TrappingStage* f, const Window& w, uint8_t* result) {
  const uint8_t* p = w.At(w.size / 2, w.size / 2);
  std::memcpy(result, p, 4);
  if (p[0] >= f->darkLevel && Any(w, [f](const uint8_t* q) { return q[0] <= f->lightLevel; })) {
    uint8_t n[4] = {p[0], p[1], p[2], p[3]};
    bool trapped = false;
    for (int32_t c = 3; c >= 1; --c) {
      if (p[c] <= f->trapLevel && Any(w, [f, c](const uint8_t* q) { return q[c] >= f->strongLevel; })) {
        n[c] = Average(f, w, c);
        trapped = true;
      }
    }
    if (!trapped) return;
    const uint32_t sum = uint32_t(n[1]) + n[2] + n[3] + p[0];
    const uint32_t limit = uint32_t(f->limit);
    if (sum > limit && (n[1] | n[2] | n[3]) != 0) {
      // A limit below component 0 leaves nothing for the others.
      const uint32_t budget = limit > p[0] ? limit - p[0] : 0;
      for (int32_t c = 3; c >= 1; --c) result[c] = uint8_t(budget * n[c] / (sum - p[0]));
    } else {
      for (int32_t c = 3; c >= 1; --c) result[c] = n[c];
    }
    return;
  }
  if (f->replaceOn && p[0] >= f->replaceMin && p[1] <= f->replaceMax[1] && p[2] <= f->replaceMax[2] &&
      p[3] <= f->replaceMax[3]) {
    for (int32_t c = 1; c <= 3; ++c) result[c] = f->replaceValues[c];
  }
}

int32_t EmitTrappingLine(SIF_ES_TrappingStage* f) {
  return SIF_ES_Ring_Emit(f, [](ES_RunLine* out, const ES_RunLine& ring, int32_t lineClass) {
    if (!(lineClass & 2)) {
      ES_RunLine_Copy(&ring, out, 4);
      for (int32_t i = 0; i < out->count; ++i) out->runs[i].flags &= ~kClearedBits;
      return;
    }
    bool data = false, fill = false;
    for (int32_t i = 0; i < ring.count; ++i) {
      const ES_Run& r = ring.runs[i];
      ES_Run& o = out->runs[i];
      o = ES_Run{};
      o.start = r.start;
      o.end = r.end;
      if (r.flags & kDarkMark) {
        o.flags = (r.flags & ES_RUN_TAG_MASK) | ES_RUN_DATA;
      } else {
        o.flags = r.flags & ~kClearedBits;
        o.value = r.value;
        if (r.flags & ES_RUN_DATA)
          std::memcpy(out->data + 4 * size_t(r.start), ring.data + 4 * size_t(r.start),
                      4 * size_t(r.end - r.start + 1));
      }
      if (o.flags & ES_RUN_DATA) {
        o.value.pixels = out->data + 4 * size_t(r.start);
        data = true;
      } else {
        fill = true;
      }
    }
    out->count = ring.count;
    out->hasData = data ? (fill ? 2 : 1) : 0;
  });
}

int32_t ProcessTrappingLine(SIF_ES_TrappingStage* f) {
  const int32_t j = f->emitSlot;
  ES_RunLine* out = SIF_ES_Filter_TakeOutLine(&f->head, &f->outLine);
  if (!out) return -1;
  if (!(f->lineClass[j] & 2)) return EmitTrappingLine(f);
  Window w{};
  w.size = f->windowLines;
  SIF_ES_Ring_Rows(f, w.size / 2, w.rows);
  const ES_RunLine& ring = f->ring[j];
  for (int32_t i = 0; i < ring.count; ++i) {
    const ES_Run& r = ring.runs[i];
    if (!(r.flags & kDarkMark)) continue;
    for (int32_t x = r.start; x <= r.end; ++x) {
      w.x = x;
      TrappingPixelRule(f, w, out->data + 4 * size_t(x));
    }
  }
  return EmitTrappingLine(f);
}

int32_t TrappingPutLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_TrappingStage* f = AsTrapping(s);
  return SIF_ES_Ring_PutLine(f, line, 4, f->windowLines / 2, ExpandTrappingLine, ProcessTrappingLine);
}

// Every line still in the ring leaves, with blank lines below the band's
// last; a band shorter than half the window leaves too.
int32_t TrappingEndBand(ES_Encoder2* s) { return SIF_ES_Ring_EndBand(AsTrapping(s), ProcessTrappingLine); }

// Pages of other kinds: lines and band buffers are counted and passed on.
int32_t CountPutBuffer(ES_Encoder2* s, ES_BandBuffer* buffer) {
  SIF_ES_TrappingStage* f = AsTrapping(s);
  ++f->linesReceived;
  return Next(f)->ops.PutBuffer(Next(f), buffer);
}

int32_t TrappingStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_TrappingStage* f = AsTrapping(s);
  if (!f->head.plane || !plane) return -1;
  f->linesReceived = 0;
  if (f->head.pageKind != 0) {
    f->head.ops.PutRunLine = SIF_ES_Filter_PassLine;
    f->head.ops.PutBuffer = CountPutBuffer;
    f->head.ops.End = ES_Stage_ForwardEnd;
    return Next(f)->ops.Start(Next(f), width, lineCount, plane);
  }
  // The pixel work is on four bytes a pixel.
  if (SIF_ES_Filter_BandComponents(&f->head, width, plane) != 4) return -1;
  return SIF_ES_Ring_StartBand(f, width, lineCount, plane, 4, kBorder, TrappingPutLine, TrappingEndBand,
                               LoadTrappingResource);
}

int32_t TrappingDestroy(ES_Encoder2* s) {
  SIF_ES_Ring_Free(AsTrapping(s));
  return ES_FilterStage_Destroy(s);
}

}  // namespace

ES_Encoder2* SIF_ES_Trapping_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                    int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                    ES_LinePool* pool, ES_Heap* allocator) {
  return reinterpret_cast<ES_Encoder2*>(SIF_ES_Filter_New<SIF_ES_TrappingStage>(
      kTrappingCode, kTrappingSource, __LINE__, false, value, inputKind, depthA, planeA, depthB, planeB,
      next, pool, allocator));
}

void SIF_ES_Trapping_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_TrappingStage* f = AsTrapping(stage);
  if (config && config->device) f->device = config->device;
  SIF_ES_Filter_InstallOps(&f->head, TrappingStartBand, TrappingEndBand, TrappingPutLine, TrappingDestroy);
}
