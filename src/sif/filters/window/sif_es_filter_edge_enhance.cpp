// The edge enhancement filter: lines pass a ring of three, so that each
// line is judged with the lines above and below it and leaves one line
// late; the band's last line leaves at its end. Per component, a pixel at
// a strong gradient (optionally only near a low minimum) or on a thin line
// of one value over an even, lighter background takes the output table's
// value for its level; on colour pages the pixels of a run from the first
// changed one on are then held under a limit of their component sum.
#include "sif/filters/window/sif_es_filter_edge_enhance.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_lines.h"

namespace {

constexpr const char* kEdgeEnhanceSource = ".\\src\\SIF_ES_FilterEdgeEnhance";
constexpr int32_t kEdgeEnhanceCode = 0x3002;
constexpr int32_t kEdgeEnhanceSlots = 3;

struct SIF_ES_EdgeEnhanceStage {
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
  uint8_t* pixelLines[kEdgeEnhanceSlots + 1];  // pixel x at (x + 1) x components; the last stays blank
  int32_t lineClass[kEdgeEnhanceSlots];
  ES_RunLine ring[kEdgeEnhanceSlots];
  uint8_t windowLines, windowColumns;
  int32_t gradientOn, minimumOn, lineOn;
  int32_t minLevel[4];
  int32_t gradientLevel[4];
  int32_t backgroundMax[4];
  int32_t lineContrast[4];
  int32_t centreMin[4];
  uint8_t outputTable[256][4];
  uint32_t totalLimit;
  SIF_DeviceContext* device;
  uint8_t* storage;  // the band's one block
  int32_t components;
};

SIF_ES_EdgeEnhanceStage* AsEdgeEnhance(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_EdgeEnhanceStage*>(s); }

bool LoadResource(SIF_ES_EdgeEnhanceStage* f) {
  if (f->head.value < 1) f->head.value = 1;
  const auto* r = static_cast<const uint8_t*>(SIF_Device_GetFilterResource(f->head.value, f->device, 0x3002));
  if (!r) return false;
  f->windowLines = f->windowColumns = 3;
  const uint32_t switches = SIF_ES_Filter_LE32(r + 4);
  f->gradientOn = (switches >> 7) & 1;
  f->minimumOn = (switches >> 6) & 1;
  f->lineOn = (switches >> 5) & 1;
  for (int32_t c = 0; c < 4; ++c) {
    f->backgroundMax[c] = r[8 + 8 * c];
    f->minLevel[c] = r[9 + 8 * c];
    f->centreMin[c] = r[10 + 8 * c];
    f->gradientLevel[c] = int32_t(SIF_ES_Filter_LE32(r + 12 + 8 * c) & 0x3FF);
    f->lineContrast[c] = r[14 + 8 * c];
  }
  for (int32_t n = 0; n < 256; ++n)
    for (int32_t i = 0; i < 4; ++i) f->outputTable[n][i] = r[40 + 4 * n + (3 - i)];
  f->totalLimit = SIF_ES_Filter_LE32(r + 1064);
  return true;
}

// A line has content when a copy run or a fill run with a non-zero colour
// byte is in it; only then is it laid out as pixels.
void ExpandLine(SIF_ES_EdgeEnhanceStage* f, int32_t k) {
  const ES_RunLine& line = f->ring[k];
  const int32_t c = f->components;
  bool content = false;
  for (int32_t i = 0; i < line.count && !content; ++i) {
    const ES_Run& r = line.runs[i];
    if (r.flags & ES_RUN_DATA) content = true;
    for (int32_t b = 0; b < c && !content; ++b) content = r.value.color[b] != 0;
  }
  f->lineClass[k] = content ? 1 : 0;
  if (!content) return;
  uint8_t* row = f->pixelLines[k];
  // Pixels no run covers read as 0, not as an older line's.
  std::memset(row, 0, size_t(f->width + 2) * size_t(c));
  for (int32_t i = 0; i < line.count; ++i) {
    const ES_Run& r = line.runs[i];
    uint8_t* to = row + size_t(r.start + 1) * size_t(c);
    const int32_t n = r.end - r.start + 1;
    if (r.flags & ES_RUN_DATA) {
      std::memcpy(to, line.data + size_t(r.start) * size_t(c), size_t(n) * size_t(c));
    } else {
      for (int32_t x = 0; x < n; ++x) std::memcpy(to + size_t(x) * size_t(c), r.value.color, size_t(c));
    }
  }
}

// The rule for component i with the nine window values w[0..8] (w[4] the
// centre); true when the table value was taken.
bool PixelRule(const SIF_ES_EdgeEnhanceStage* f, int32_t i, const int32_t w[9], uint8_t* result) {
  const int32_t centre = w[4];
  *result = uint8_t(centre);
  if (centre < f->centreMin[i]) return false;
  bool minimumPassed = false;
  if (f->minimumOn) minimumPassed = *std::min_element(w, w + 9) < f->minLevel[i];
  if (f->gradientOn && (!f->minimumOn || minimumPassed)) {
    const int32_t g1 = std::abs(w[0] + w[1] + w[2] - w[6] - w[7] - w[8]);
    const int32_t g2 = std::abs(w[0] + w[3] + w[6] - w[2] - w[5] - w[8]);
    const int32_t g3 = std::abs(w[0] + w[1] + w[3] - w[5] - w[7] - w[8]);
    const int32_t g4 = std::abs(w[3] + w[6] + w[7] - w[1] - w[2] - w[5]);
    if (std::max({g1, g2, g3, g4}) >= f->gradientLevel[i]) {
      *result = f->outputTable[centre][i];
      return true;
    }
  }
  if (f->lineOn) {
    // Each line through the centre with the six pixels off it.
    static constexpr int32_t kLines[4][3] = {{3, 4, 5}, {1, 4, 7}, {2, 4, 6}, {0, 4, 8}};
    static constexpr int32_t kOff[4][6] = {
        {0, 1, 2, 6, 7, 8}, {0, 3, 6, 2, 5, 8}, {0, 1, 3, 5, 7, 8}, {3, 6, 7, 1, 2, 5}};
    for (int32_t l = 0; l < 4; ++l) {
      const int32_t value = w[kLines[l][0]];
      if (w[kLines[l][1]] != value || w[kLines[l][2]] != value) continue;
      const int32_t background = w[kOff[l][0]];
      bool even = true;
      for (int32_t k = 1; k < 6 && even; ++k) even = w[kOff[l][k]] == background;
      if (even && background <= f->backgroundMax[i] && value - background >= f->lineContrast[i]) {
        *result = f->outputTable[centre][i];
        return true;
      }
    }
  }
  return false;
}

// True when no component of a window of one value can take a table value:
// its gradient is 0 and its line stands out by 0, so only a gradient level
// or a line contrast of 0 lets it change.
bool EvenStaysEven(const SIF_ES_EdgeEnhanceStage* f) {
  for (int32_t i = 0; i < f->components; ++i)
    if ((f->gradientOn && f->gradientLevel[i] == 0) || (f->lineOn && f->lineContrast[i] == 0)) return false;
  return true;
}

// True when the three rows hold the fill run's colour from the pixel before
// it to the pixel after it.
bool Even(const uint8_t* const rows[3], const ES_Run& r, int32_t c) {
  const size_t from = size_t(r.start) * size_t(c), to = size_t(r.end + 3) * size_t(c);
  for (const uint8_t* row : {rows[0], rows[1], rows[2]})
    for (size_t b = from; b < to; ++b)
      if (row[b] != r.value.color[(b - from) % size_t(c)]) return false;
  return true;
}

// Components 1 to 3 scaled so that the four sum to at most the limit;
// component 0 stays.
void Limit(uint32_t limit, uint8_t* p) {
  const uint32_t sum = uint32_t(p[0]) + p[1] + p[2] + p[3];
  if (sum <= limit || (p[1] == 0 && p[2] == 0 && p[3] == 0)) return;
  // A limit below component 0 leaves nothing for the others.
  const uint32_t budget = limit > p[0] ? limit - p[0] : 0;
  const uint32_t rest = sum - p[0];
  for (int32_t c = 3; c >= 1; --c) p[c] = uint8_t(budget * p[c] / rest);
}

int32_t EmitLine(SIF_ES_EdgeEnhanceStage* f) {
  const int32_t c = f->components;
  return SIF_ES_Ring_Emit(f, [c](ES_RunLine* out, const ES_RunLine& ring, int32_t) {
    bool data = false, fill = false;
    for (int32_t i = 0; i < ring.count; ++i) {
      ES_Run& o = out->runs[i];
      o.start = ring.runs[i].start;
      o.end = ring.runs[i].end;
      if (o.flags & ES_RUN_DATA) {
        o.value.pixels = out->data + size_t(o.start) * size_t(c);
        data = true;
      } else {
        std::memcpy(o.value.color, ring.runs[i].value.color, sizeof o.value.color);
        fill = true;
      }
    }
    out->count = ring.count;
    out->hasData = data ? (fill ? 2 : 1) : 0;
  });
}

int32_t ProcessLine(SIF_ES_EdgeEnhanceStage* f) {
  const int32_t j = f->emitSlot;
  const uint8_t* rows[3];
  SIF_ES_Ring_Rows(f, 1, rows);
  ES_RunLine* out = SIF_ES_Filter_TakeOutLine(&f->head, &f->outLine);
  if (!out) return -1;
  const bool blank = rows[0] == f->pixelLines[kEdgeEnhanceSlots] && rows[1] == f->pixelLines[kEdgeEnhanceSlots] &&
                     rows[2] == f->pixelLines[kEdgeEnhanceSlots];
  if (blank) {
    // Only a line without content has all three rows blank.
    return EmitLine(f);
  }
  const int32_t c = f->components;
  const ES_RunLine& ring = f->ring[j];
  const bool limit = f->head.pageKind == 0 && c == 4;
  const bool evenStaysEven = EvenStaysEven(f);
  for (int32_t i = 0; i < ring.count; ++i) {
    const ES_Run& r = ring.runs[i];
    if (evenStaysEven && !(r.flags & ES_RUN_DATA) && Even(rows, r, c)) {
      // A fill run inside an area of its colour: it leaves as it came.
      out->runs[i] = ES_Run{};
      out->runs[i].flags = r.flags & ~ES_RUN_SAME_ABOVE;
      continue;
    }
    bool changed = false;
    for (int32_t x = r.start; x <= r.end; ++x) {
      uint8_t* px = out->data + size_t(x) * size_t(c);
      for (int32_t k = 0; k < c; ++k) {
        int32_t w[9];
        for (int32_t row = 0; row < 3; ++row)
          for (int32_t dx = 0; dx < 3; ++dx) w[3 * row + dx] = rows[row][size_t(x + dx) * size_t(c) + size_t(k)];
        changed |= PixelRule(f, k, w, px + k);
      }
      if (changed && limit) Limit(f->totalLimit, px);
    }
    ES_Run& o = out->runs[i];
    o = ES_Run{};
    o.flags = (changed ? (r.flags & ES_RUN_TAG_MASK) | ES_RUN_DATA : r.flags) & ~ES_RUN_SAME_ABOVE;
  }
  return EmitLine(f);
}

int32_t EdgeEnhancePutLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_EdgeEnhanceStage* f = AsEdgeEnhance(s);
  return SIF_ES_Ring_PutLine(f, line, f->components, 1, ExpandLine, ProcessLine);
}

int32_t EdgeEnhanceEndBand(ES_Encoder2* s) { return SIF_ES_Ring_EndBand(AsEdgeEnhance(s), ProcessLine); }

int32_t EdgeEnhanceStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_EdgeEnhanceStage* f = AsEdgeEnhance(s);
  const int32_t c = SIF_ES_Filter_BandComponents(&f->head, width, plane);
  if (!c) return -1;
  f->components = c;
  return SIF_ES_Ring_StartBand(f, width, lineCount, plane, c, 1, EdgeEnhancePutLine, EdgeEnhanceEndBand, LoadResource);
}

int32_t EdgeEnhanceDestroy(ES_Encoder2* s) {
  SIF_ES_Ring_Free(AsEdgeEnhance(s));
  return ES_FilterStage_Destroy(s);
}

}  // namespace

ES_Encoder2* SIF_ES_EdgeEnhance_Create(int32_t value, int32_t inputKind, int32_t depthA,
                                       const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                       ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator) {
  return reinterpret_cast<ES_Encoder2*>(SIF_ES_Filter_New<SIF_ES_EdgeEnhanceStage>(
      kEdgeEnhanceCode, kEdgeEnhanceSource, __LINE__, false, value, inputKind, depthA, planeA, depthB, planeB,
      next, pool, allocator));
}

void SIF_ES_EdgeEnhance_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_EdgeEnhanceStage* f = AsEdgeEnhance(stage);
  if (config && config->device) f->device = config->device;
  SIF_ES_Filter_InstallOps(&f->head, EdgeEnhanceStartBand, EdgeEnhanceEndBand, EdgeEnhancePutLine, EdgeEnhanceDestroy);
}
