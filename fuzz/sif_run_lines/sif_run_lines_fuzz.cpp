// The trim and fax filters fed run lines made from the input: runs out of
// order, overlapping, reversed, outside the band, copy runs with stray
// pixel references, lines with no runs, bands shorter than the fax cut and
// wider than the fax line. Whatever comes in, every line that comes out
// has its runs inside the width the filter announced and its copy pixels
// inside a data area of that width.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "Imager/sif_device.h"
#include "sif/filters/sif_es_filter_fax.h"
#include "sif/filters/sif_es_filter_trim.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  int16_t Next16() { return int16_t(Next() | Next() << 8); }
  bool Empty() const { return at >= size; }
};

// The last stage: checks each line against the announced width and reads
// every pixel it claims, so that the sanitizer sees any stray reference.
struct Check {
  ES_Encoder2Ops ops{
      .SelectVariant = SelectVariant,
      .Reset = Reset,
      .Start = Start,
      .End = End,
      .GetLine = GetLine,
      .GetBand = GetBand,
      .PutRunLine = PutRunLine,
      .PutBuffer = PutBuffer,
      .Destroy = Destroy,
  };
  ES_LinePool* pool;
  int32_t components;
  int32_t width = 0;
  bool strict = true;  // false while a filter passes lines untouched
  uint32_t sum = 0;

  static Check* C(ES_Encoder2* s) { return reinterpret_cast<Check*>(s); }
  static int32_t SelectVariant(ES_Encoder2*, int32_t) { return 0; }
  static int32_t Reset(ES_Encoder2*) { return 0; }
  static int32_t Start(ES_Encoder2* s, int32_t w, int32_t, const ES_PlaneFormat*) {
    C(s)->width = w;
    return 0;
  }
  static int32_t End(ES_Encoder2*) { return 0; }
  static ES_RunLine* GetLine(ES_Encoder2* s) { return ES_LinePool_GetRunLine(C(s)->pool); }
  static int32_t GetBand(ES_Encoder2*) { return 0; }
  static int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
    Check* c = C(s);
    for (int32_t i = 0; i < line->count && c->strict; ++i) {
      const ES_Run& r = line->runs[i];
      if (r.start < 0 || r.end < 0 || r.start >= c->width || r.end >= c->width) std::abort();
      if ((r.flags & ES_RUN_DATA) && r.start <= r.end) {
        if (r.value.pixels != line->data + size_t(r.start) * size_t(c->components)) std::abort();
        for (int32_t x = 0; x <= (r.end - r.start); ++x) c->sum += r.value.pixels[size_t(x) * size_t(c->components)];
      }
    }
    if (c->strict && line->hasData && c->width > 0) c->sum += line->data[size_t(c->width) * size_t(c->components) - 1];
    line->count = 0;
    ES_LinePool_PutRunLine(c->pool, line);
    return 0;
  }
  static int32_t PutBuffer(ES_Encoder2*, ES_BandBuffer*) { return -1; }
  static int32_t Destroy(ES_Encoder2*) { return 0; }
};

const SIF_FaxPaper kPapers[12] = {{255, {}, 0, 0}, {}, {2, {}, 1728, 0}, {}, {}, {5, {}, 2432, 0}, {}, {},
                                  {}, {}, {10, {}, 2048, 0}, {}};
void* Resources(int32_t table, int32_t number, int32_t, void*) {
  return table == 108 && number == 0 ? const_cast<SIF_FaxPaper*>(kPapers) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> block(size_t(32) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  if (!heap || size < 6) return 0;
  Input in{data, size};
  const uint8_t b0 = in.Next();
  const bool fax = b0 & 1;
  const int32_t components = (b0 & 2) ? 4 : 1;
  const int32_t width = 1 + (in.Next() | (in.Next() & 0x0F) << 8);  // 1 .. 4096
  const int32_t lines = 1 + in.Next() % 80;
  const int32_t value = int32_t(in.Next16());
  static const uint16_t kResolutions[4] = {100, 200, 300, 600};

  SIF_DeviceContext device{};
  device.getBuffer = Resources;
  device.faxPaperIndex = uint16_t(in.Next() % 3 == 0 ? 0 : in.Next() % 2 ? 2 : 10);
  device.outputResolutionX = kResolutions[(b0 >> 2) & 3];
  device.outputResolutionY = kResolutions[(b0 >> 4) & 3];
  device.extentX = float(width);
  device.extentY = float(lines);

  const ES_Descriptor summed{0, 0, 4, 0, 1, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, lines, components, &summed);
  if (!pool) return 0;
  Check check{.pool = pool, .components = components};
  const ES_PlaneFormat plane{components == 1 ? 1 : 4, components, 0, 0};
  ES_Encoder2* f = fax ? SIF_ES_FaxFilter_Create(value, 1, 8, &plane, 8, &plane, reinterpret_cast<ES_Encoder2*>(&check),
                                                 pool, heap)
                       : SIF_ES_Trim_Create(value, 1, 8, &plane, 8, &plane, reinterpret_cast<ES_Encoder2*>(&check),
                                            pool, heap);
  if (f) {
    ES_SinkConfig config{};
    config.device = &device;
    if (fax) SIF_ES_FaxFilter_InstallOps(f, &config);
    else SIF_ES_Trim_InstallOps(f, &config);
    f->ops.SelectVariant(f, 1);
    // Two bands, the second of another width, as a page in bands.
    for (int32_t band = 0; band < 2; ++band) {
      const int32_t w = band == 0 ? width : 1 + in.Next() % width;
      // A trim filter hands on bands that are not wider than its target
      // as they came.
      check.strict = fax || w > value;
      f->ops.Start(f, w, lines, &plane);
      for (int32_t y = 0; y < lines && !in.Empty(); ++y) {
        ES_RunLine* line = f->ops.GetLine(f);
        if (!line) break;
        // Never more runs than the line holds (a narrow pool's lines hold
        // few): writing past them would corrupt the pool, not the filter.
        const int32_t count = std::min<int32_t>(in.Next() % 12, pool->capacity - pool->leadingMargin);
        line->hasData = in.Next() % 3;
        for (int32_t i = 0; i < count; ++i) {
          ES_Run& r = line->runs[i];
          r = ES_Run{};
          r.flags = in.Next();
          // Mostly inside the band, sometimes anywhere.
          const uint8_t how = in.Next();
          r.start = how & 1 ? in.Next16() : int16_t(in.Next16() % (w + 1));
          r.end = how & 2 ? in.Next16() : int16_t(r.start + in.Next() % 64);
          if (r.flags & ES_RUN_DATA) r.value.pixels = line->data + size_t(r.start < 0 ? 0 : r.start % w) * size_t(components);
          else std::memset(r.value.color, in.Next(), sizeof r.value.color);
        }
        line->count = count;
        std::memset(line->data, in.Next(), size_t(w) * size_t(components));
        // The line is the filter's from here on, whatever it answers.
        f->ops.PutRunLine(f, line);
      }
      f->ops.End(f);
    }
    f->ops.Reset(f);
    f->ops.Destroy(f);
  }
  ES_LinePool_Release(pool);
  return 0;
}
