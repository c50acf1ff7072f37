// The fax filter: each band's lines placed centred on the fax paper's line
// and 8 mm of lines cut from every band, split between top and bottom.
#include "sif/filters/sif_es_filter_fax.h"

#include <algorithm>
#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink/src/es_stage_forward.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_stage.h"

namespace {

constexpr const char* kPath = "SIF_ES_FilterSvFax";
constexpr int32_t kWidestFaxLine = 2432;  // A3, dots at 200 dpi
constexpr double kCutMillimetres = 8.0;

struct SIF_ES_FaxStage {
  ES_Encoder2Ops ops;
  ES_Encoder2* next;
  ES_Descriptor descriptor;
  ES_Heap* allocator;
  ES_LinePool* pool;
  int32_t inputKind;
  int32_t depthA;
  ES_PlaneFormat planeA;
  int32_t depthB;
  ES_PlaneFormat planeB;
  int32_t pageKind;
  int32_t depth;
  const ES_PlaneFormat* plane;
  ES_PlaneFormat bandPlane;
  int32_t linesReceived;
  int32_t lineWidth;  // L
  int32_t passLines;  // N
  int32_t pad;
  int32_t cropLines;  // M
  int32_t wideBand;
  ES_RunLine* inLine;
  SIF_DeviceContext* device;
  // Own fields beyond the record of the set-up.
  int32_t bandWidth;  // A
  int32_t bandLines;  // B
  int32_t refused;    // the band announced nothing downstream
};

SIF_ES_FaxStage* F(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_FaxStage*>(s); }

int32_t PutLine(ES_Encoder2* s, ES_RunLine* line);

// The refusal of the second-generation table (the forwarders come for both).
// Bytes the line's own data area has from `data` on; 0 for a line that is
// not the pool's.
int64_t Room(const SIF_ES_FaxStage* f, const ES_RunLine* line) {
  if (!line->dataBase) return 0;
  const uint8_t* end = line->dataBase + size_t(f->pool->capacity) * size_t(f->pool->bytesPerPixel);
  return end - line->data;
}

int32_t StartPage(ES_Encoder2* s, int32_t pageKind) {
  SIF_ES_FaxStage* f = F(s);
  f->pageKind = pageKind;
  f->depth = pageKind ? f->depthA : f->depthB;
  f->plane = pageKind ? &f->planeA : &f->planeB;
  return f->next->ops.SelectVariant(f->next, pageKind);
}

int32_t EndPage(ES_Encoder2* s) {
  SIF_ES_FaxStage* f = F(s);
  f->pageKind = ES_NO_VARIANT;
  f->plane = nullptr;
  return f->next->ops.Reset(f->next);
}

int32_t StartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_FaxStage* f = F(s);
  SIF_FaxPaper paper;
  SIF_Device_GetFaxPaper(&paper, f->device);
  const int32_t rx = f->device ? f->device->outputResolutionX : 0;
  const int32_t ry = f->device ? f->device->outputResolutionY : 0;
  const int32_t across = paper.turn ? ry : rx;
  const int32_t along = paper.turn ? rx : ry;
  const int32_t l = static_cast<int32_t>(int64_t(paper.lineWidth) * across / 200);
  const int32_t g = kWidestFaxLine * across / 200;
  if (g < width) f->wideBand = 1;
  if (!f->plane || !plane) return -1;

  f->ops.PutRunLine = f->inputKind == ES_INPUT_RUNLINES ? PutLine : SIF_ES_Filter_Refuse;
  f->ops.PutBuffer = ES_Stage_RefusePutBand;
  f->bandPlane = *plane;
  f->lineWidth = l;
  f->pad = f->wideBand ? l - g : l - width;
  f->linesReceived = 0;
  f->bandWidth = width;
  f->bandLines = lineCount;

  const int32_t m0 = static_cast<int32_t>(kCutMillimetres * along / 25.4);
  const int32_t m = m0 - (lineCount - m0) % 2;
  const int32_t n = lineCount - m;
  f->cropLines = m;
  f->passLines = n;
  // A band no longer than the cut, or a paper without a line, leaves
  // nothing to announce: the band is refused and its lines dropped.
  f->refused = n < 1 || l < 1;
  if (f->refused) {
    f->passLines = 0;
    return -1;
  }
  // The sink set makes its lines wide enough for the widest fax line
  // (SIF_ES_AddSink2Needs); a pool that was not sized for it cannot take
  // the fax line, and the band is refused rather than written past it.
  const int64_t room = int64_t(f->pool->capacity - f->pool->leadingMargin) * f->pool->bytesPerPixel;
  if (int64_t(l) * f->plane->bytesPerPixel > room) {
    f->refused = 1;
    f->passLines = 0;
    return -1;
  }
  return f->next->ops.Start(f->next, l, n, plane);
}

int32_t EndBand(ES_Encoder2* s) {
  SIF_ES_FaxStage* f = F(s);
  if (f->refused || f->linesReceived != f->cropLines + f->passLines) return -1;
  return f->next->ops.End(f->next);
}

// Places the band's columns at fax columns + h (h = pad / 2, negative when
// the band is wider than the fax line): runs outside 0 .. L - 1 are dropped
// or clipped, the first kept run reaches back to column 0 and the last to
// L - 1, and copy pixels move with their runs (0 in the margins).
bool Place(SIF_ES_FaxStage* f, ES_RunLine* line) {
  const int32_t l = f->lineWidth;
  const int32_t a = f->bandWidth;
  const int32_t h = f->pad / 2;
  const int32_t c = f->plane->bytesPerPixel;
  uint8_t* data = line->data;
  if (int64_t(l) * c > Room(f, line)) return false;
  if (line->hasData) {
    // Band columns x0 .. x1 - 1 land on fax columns x0 + h .. x1 + h - 1.
    const int32_t x0 = std::max(0, -h);
    const int32_t x1 = std::min(a, l - h);
    if (x1 > x0) {
      std::memmove(data + size_t(x0 + h) * size_t(c), data + size_t(x0) * size_t(c), size_t(x1 - x0) * size_t(c));
      std::memset(data, 0, size_t(x0 + h) * size_t(c));
      std::memset(data + size_t(x1 + h) * size_t(c), 0, size_t(l - (x1 + h)) * size_t(c));
    } else {
      std::memset(data, 0, size_t(l) * size_t(c));
    }
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    ES_Run r = line->runs[i];
    const int32_t start = r.start + h, end = r.end + h;
    if (end < 0 || start > l - 1) continue;
    r.start = static_cast<int16_t>(std::max(start, 0));
    r.end = static_cast<int16_t>(std::min(end, l - 1));
    line->runs[kept++] = r;
  }
  if (kept == 0) {
    // Nothing of the band lies on the fax line: a white line.
    ES_Run white{};
    line->runs[kept++] = white;
    line->hasData = 0;
  }
  line->count = kept;
  line->runs[0].start = 0;
  line->runs[kept - 1].end = static_cast<int16_t>(l - 1);
  for (int32_t i = 0; i < kept; ++i)
    if (line->runs[i].flags & ES_RUN_DATA) line->runs[i].value.pixels = data + size_t(line->runs[i].start) * size_t(c);
  return true;
}

int32_t PutLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_FaxStage* f = F(s);
  if (!line) return -1;
  const int32_t i = f->linesReceived++;
  // M / 2 + 1 lines go at the top (none when nothing is cut), the rest of
  // the cut at the bottom.
  const int32_t top = f->cropLines > 0 ? f->cropLines / 2 + 1 : 0;
  if (f->refused || !f->plane || i < top || i >= top + f->passLines) {
    line->count = 0;
    ES_LinePool_PutRunLine(f->pool, line);
    return 0;
  }
  f->inLine = line;
  const bool placed = Place(f, line);
  f->inLine = nullptr;
  if (!placed) {
    line->count = 0;
    ES_LinePool_PutRunLine(f->pool, line);
    return -1;
  }
  return f->next->ops.PutRunLine(f->next, line);
}

int32_t Destroy(ES_Encoder2* s) {
  SIF_ES_FaxStage* f = F(s);
  f->next->ops.Destroy(f->next);
  SIF_Memory_Free(f->allocator, f);
  return 0;
}

}  // namespace

void SIF_ES_FaxFilter_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  SIF_ES_FaxStage* f = F(stage);
  f->ops = ES_Encoder2Ops{
      .SelectVariant = StartPage,
      .Reset = EndPage,
      .Start = StartBand,
      .End = EndBand,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutRunLine = f->inputKind == ES_INPUT_RUNLINES ? PutLine : SIF_ES_Filter_Refuse,
      .PutBuffer = ES_Stage_RefusePutBand,
      .Destroy = Destroy,
  };
  if (config && config->device) f->device = config->device;
}

ES_Encoder2* SIF_ES_FaxFilter_Create(int32_t, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                     int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                     ES_LinePool* pool, ES_Heap* allocator) {
  if (!next || !pool) return nullptr;
  const ES_Descriptor* descriptor = ES_EdgeSink2Mgr_GetFilterDescriptor(SIF_ES_FILTER_FAX);
  if (!descriptor) return nullptr;
  auto* f = ES_New<SIF_ES_FaxStage>(allocator);
  if (!f) return nullptr;
  f->next = next;
  f->descriptor = *descriptor;
  if ((inputKind & descriptor->accepted) == 0) {
    ES_Fatal(allocator, kPath, 102);
    SIF_Memory_Free(allocator, f);
    return nullptr;
  }
  f->allocator = allocator;
  f->pool = pool;
  f->inputKind = inputKind;
  f->depthA = depthA;
  f->planeA = planeA ? *planeA : ES_PlaneFormat{};
  f->depthB = depthB;
  f->planeB = planeB ? *planeB : ES_PlaneFormat{};
  f->pageKind = ES_NO_VARIANT;
  f->plane = nullptr;
  f->pad = 0;
  f->cropLines = 0;
  f->wideBand = 0;
  SIF_ES_FaxFilter_InstallOps(reinterpret_cast<ES_Encoder2*>(f), nullptr);
  return reinterpret_cast<ES_Encoder2*>(f);
}
