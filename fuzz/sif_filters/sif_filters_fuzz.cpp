// The halftone, digital, tone-curve, edge enhancement and trapping filters
// fed a resource block of random contents (of the layout's size; a screen
// sized by its own cell) and bands of run lines that may be malformed: runs
// past either end of the band, ends before starts, more runs than pixels,
// overlaps and gaps, any flags. Whatever the input, the filters stay inside
// their lines and buffers, answer every call, and every run line and band
// buffer is back in the pool once the page is over.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "Imager/sif_device.h"
#include "sif/filters/tone/sif_es_filter_digital.h"
#include "sif/filters/window/sif_es_filter_edge_enhance.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/window/sif_es_filter_trapping.h"
#include "sif/filters/tone/sif_es_filter_trc.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  int32_t Next16() { return Next() | Next() << 8; }
};

// The stage behind the filter: hands out the pool's lines, reads every run
// of what comes back (so that a bad pointer shows) and returns it.
struct Sink {
  ES_Encoder2Ops ops;
  ES_LinePool* pool;
  int32_t components;
  int32_t width;  // pixels (or bytes of bits) a line may cover
  bool strict;  // every run the filter hands on must lie in the line
  uint32_t checksum;
};

Sink* Of(ES_Encoder2* s) { return reinterpret_cast<Sink*>(s); }

void InstallSink(Sink* sink) {
  sink->ops.SelectVariant = [](ES_Encoder2*, int32_t) { return 0; };
  sink->ops.Reset = [](ES_Encoder2*) { return 0; };
  sink->ops.Start = [](ES_Encoder2*, int32_t, int32_t, const ES_PlaneFormat*) { return 0; };
  sink->ops.End = [](ES_Encoder2*) { return 0; };
  sink->ops.GetLine = [](ES_Encoder2* s) { return ES_LinePool_GetRunLine(Of(s)->pool); };
  sink->ops.GetBand = [](ES_Encoder2*) { return 0; };
  sink->ops.PutRunLine = [](ES_Encoder2* s, ES_RunLine* line) {
    Sink* k = Of(s);
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = line->runs[i];
      if (r.start < 0 || r.end < r.start || r.end >= k->width) {
        // Only the trapping filter's pass-through pages hand on what came in.
        if (k->strict) std::abort();
        continue;
      }
      const int32_t n = (r.end - r.start + 1) * k->components;
      for (int32_t b = 0; b < n; ++b) k->checksum += (r.flags & ES_RUN_DATA) ? r.value.pixels[b] : r.value.color[b % 8];
    }
    line->count = 0;
    ES_LinePool_PutRunLine(k->pool, line);
    return 0;
  };
  sink->ops.PutBuffer = [](ES_Encoder2* s, ES_BandBuffer* buffer) {
    ES_LinePool_PutBandBuffer(Of(s)->pool, buffer);
    return 0;
  };
  sink->ops.Destroy = [](ES_Encoder2*) { return 0; };
}

std::vector<uint8_t> g_resource;
void* GetBuffer(int32_t, int32_t, int32_t, void*) { return g_resource.empty() ? nullptr : g_resource.data(); }
int32_t GetNumber(int32_t, int32_t) { return 0; }

using Create = ES_Encoder2* (*)(int32_t, int32_t, int32_t, const ES_PlaneFormat*, int32_t, const ES_PlaneFormat*,
                                ES_Encoder2*, ES_LinePool*, ES_Heap*);
using Install = void (*)(ES_Encoder2*, const ES_SinkConfig*);
struct Filter {
  Create create;
  Install install;
  size_t resourceSize;  // 0: a screen, sized by its cell
};
const Filter kFilters[5] = {
    {SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, 0},
    {SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, 36},
    {SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 0},
    {SIF_ES_EdgeEnhance_Create, SIF_ES_EdgeEnhance_InstallOps, 1068},
    {SIF_ES_Trapping_Create, SIF_ES_Trapping_InstallOps, 28},
};

void MakeResource(Input& in, const Filter& f, bool missing) {
  g_resource.clear();
  if (missing) return;
  if (f.resourceSize) {
    g_resource.resize(f.resourceSize);
  } else {
    // A screen: cell width and height up to 40 (0 allowed), any shift.
    const int32_t w = in.Next() % 41, h = in.Next() % 41, s = in.Next16();
    g_resource.resize(12 + size_t(w) * size_t(h));
    g_resource[0] = uint8_t(w);
    g_resource[2] = uint8_t(h);
    g_resource[4] = uint8_t(s);
    g_resource[5] = uint8_t(s >> 8);
    for (size_t i = 12; i < g_resource.size(); ++i) g_resource[i] = in.Next();
    return;
  }
  for (uint8_t& b : g_resource) b = in.Next();
}

// A run line from the input: mostly well formed, sometimes not.
void MakeLine(Input& in, ES_RunLine* line, int32_t width, int32_t components, int32_t capacity) {
  const uint8_t mode = in.Next();
  int32_t count = in.Next() % (width + 3);
  if (count > capacity) count = capacity;
  int32_t x = 0;
  line->count = 0;
  for (int32_t i = 0; i < count; ++i) {
    ES_Run& r = line->runs[i];
    r = ES_Run{};
    r.flags = in.Next() | (mode & 0x80 ? int32_t(in.Next()) << 24 : 0);
    if (mode & 1) {
      // Anything, past the ends included.
      r.start = int16_t(int32_t(in.Next()) - 8);
      r.end = int16_t(r.start + int32_t(in.Next() % 24) - 4);
    } else {
      if (x >= width) break;
      r.start = int16_t(x + (mode & 2 ? in.Next() % 3 : 0));  // gaps
      r.end = int16_t(std::min(width - 1, int32_t(r.start) + in.Next() % 16));
      if (r.start > r.end) break;
      x = r.end + 1;
    }
    if (r.flags & ES_RUN_DATA) {
      const int32_t start = std::max<int32_t>(0, std::min<int32_t>(r.start, width - 1));
      r.value.pixels = line->data + components * start;
    } else {
      for (uint8_t& c : r.value.color) c = in.Next();
    }
    line->count = i + 1;
  }
  for (int32_t b = 0; b < width * components; ++b) line->data[b] = in.Next();
  line->hasData = in.Next() % 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> block(size_t(16) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  if (!heap || size < 6) return 0;
  Input in{data, size};
  const uint8_t b0 = in.Next();
  const Filter& filter = kFilters[(b0 & 7) % 5];
  const int32_t pageKind = (b0 >> 3) & 1;
  const bool missing = ((b0 >> 4) & 7) == 0;
  const int32_t width = in.Next() % 70;
  const int32_t lines = in.Next() % 9;
  const int32_t sent = lines + (in.Next() % 3) - 1;  // one short, right, or one over
  const int32_t value = int32_t(int8_t(in.Next())) * 257;
  MakeResource(in, filter, missing);

  static SIF_DeviceContext device{};
  device.getBuffer = GetBuffer;
  device.getNumber = GetNumber;
  device.formatterType = (b0 & 0x80) ? 0x6200 : 9;
  device.faxMode = (b0 >> 6) & 1;
  device.outputResolutionX = device.outputResolutionY = 100;
  ES_SinkConfig config{};
  config.device = &device;

  const ES_Descriptor d{0, 0, 4, 2, 0, 0, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, 64, 8, 4, &d);
  if (!pool) return 0;
  const int32_t freeLines = pool->freeLineCount, freeBuffers = pool->freeBufferCount;
  const ES_PlaneFormat gray{1, 1, 0, 0}, cmyk{4, 4, 1, 3};
  Sink sink{};
  sink.pool = pool;
  sink.components = pageKind ? 1 : 4;
  sink.width = width;
  sink.strict = !(filter.create == SIF_ES_Trapping_Create && pageKind != 0);
  InstallSink(&sink);
  ES_Encoder2* f = filter.create(value, 1, 8, &gray, 8, &cmyk, reinterpret_cast<ES_Encoder2*>(&sink), pool, heap);
  if (f) {
    filter.install(f, &config);
    if (f->ops.SelectVariant(f, pageKind) == 0 &&
        f->ops.Start(f, width, lines, pageKind ? &gray : &cmyk) == 0) {
      for (int32_t y = 0; y < sent; ++y) {
        ES_RunLine* line = f->ops.GetLine(f);
        if (!line) break;
        MakeLine(in, line, width, sink.components, pool->capacity - pool->leadingMargin);
        f->ops.PutRunLine(f, line);
      }
      f->ops.End(f);
    }
    f->ops.Reset(f);
    f->ops.Destroy(f);
  }
  // Every line and buffer back where it came from.
  if (pool->freeLineCount != freeLines || pool->freeBufferCount != freeBuffers) std::abort();
  ES_LinePool_Release(pool);
  return 0;
}
