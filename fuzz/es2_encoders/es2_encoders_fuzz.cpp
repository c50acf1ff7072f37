// The ALLA2 and LRLE2 encoders fed run lines made from the input: any mix
// of colour and data runs, tags, lines marked as repeating the line above,
// widths, heights and same-line distances, and now and then a line whose
// runs do not cover it. Whatever the input, the encoders stay inside their
// lines and buffers; a line that does not cover the width is refused, and
// every image they finish decodes back to its pixels with the independent
// test decoders.
#include <cstdint>
#include <cstring>
#include <vector>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_memory_streams.h"
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "EdgeSink2/testing/lrle2_decoder.h"
#include "sif/hooks/sif_es2_hooks.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  bool Empty() const { return at >= size; }
};

// Values that repeat often, so that every predictor finds matches.
constexpr uint8_t kValues[8] = {0, 255, 7, 9, 0, 255, 128, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> block(size_t(48) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  if (!heap || size < 4) return 0;
  Input in{data, size};
  const uint8_t b0 = in.Next();
  const bool alla2 = b0 & 1;
  const int32_t streams = (b0 >> 1) % 3 == 0 ? 1 : (b0 >> 1) % 3 == 1 ? 4 : 5;
  const int32_t models[4] = {1, 4, 2, 0};
  const int32_t model = models[(b0 >> 3) & 3];
  const int32_t flag = (b0 >> 5) & 1;
  const int32_t tagWord = alla2 && (b0 & 0x40) ? 2 : 0;
  const int32_t width = 1 + in.Next() % 96;
  const int32_t height = in.Next() % 24;
  const int32_t distance = in.Next() % 40;
  const int32_t pb = model <= 1 ? 1 : 4;
  const ES_PlaneFormat format{model, pb, model == 2 ? 1 + (b0 >> 7) : 0, 0};

  ES_OutputLayout a{streams, distance, {31, 31, 3, 31}, INT32_MIN};
  ES_OutputLayout b{streams, 1, {31, 31, 3, 31}, (b0 & 0x80) ? 0 : INT32_MIN};
  const ES_Descriptor summed{0, 0, 3, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, 96, 24, 4, &summed);
  if (!pool) return 0;
  es2_support::MemoryStreams out;
  ES_Encoder2* e = ES_EdgeSink2Mgr_CreateEncoder(alla2 ? ES_ENCODER2_ALLA2 : ES_ENCODER2_LRLE2, 0, 1, 8, tagWord,
                                                 &format, &a, 8, tagWord, &format, &b, pool, &out, nullptr,
                                                 SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap);
  if (!e) {
    ES_LinePool_Release(pool);
    return 0;
  }
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(pb));
  bool refused = e->ops.SelectVariant(e, flag) != 0 || e->ops.Start(e, width, height, &format) != 0;
  for (int32_t y = 0; y < height && !refused; ++y) {
    ES_RunLine* line = e->ops.GetLine(e);
    if (!line) __builtin_trap();
    uint8_t* row = pixels.data() + size_t(y) * size_t(width) * size_t(pb);
    const bool pixelLine = in.Next() & 1;
    line->hasData = pixelLine ? 1 : 0;
    int32_t count = 0;
    int32_t x = 0;
    bool broken = false;
    while (x < width) {
      const uint8_t r = in.Next();
      int32_t end = std::min(width - 1, x + (r & 31));
      const int32_t kind = (r >> 5) & 3;
      const int32_t tag = in.Next() & 3;
      ES_Run& run = line->runs[count++];
      run = ES_Run{};
      run.start = int16_t(x);
      run.end = int16_t(end);
      if (kind == 0 || kind == 3) {
        // A colour run.
        for (int32_t c = 0; c < pb; ++c) run.value.color[c] = kValues[in.Next() & 7];
        run.flags = tag;
        for (int32_t i = x; i <= end; ++i) std::memcpy(row + size_t(i) * size_t(pb), run.value.color, size_t(pb));
      } else {
        run.flags = ES_RUN_DATA | tag;
        run.value.pixels = line->data + ptrdiff_t(pb) * x;
        for (int32_t i = x; i <= end; ++i)
          for (int32_t c = 0; c < pb; ++c) row[size_t(i) * size_t(pb) + size_t(c)] = kValues[in.Next() & 7];
      }
      // Marked only when it is true: the renderer's promise.
      if ((r & 0x80) && y > 0 &&
          std::memcmp(row + size_t(x) * size_t(pb), row - size_t(width) * size_t(pb) + size_t(x) * size_t(pb),
                      size_t(end - x + 1) * size_t(pb)) == 0)
        run.flags |= ES_RUN_SAME_ABOVE;
      x = end + 1;
      // Now and then a gap: the line no longer covers the width.
      if (kind == 3 && (r & 0x10) && x < width) {
        ++x;
        broken = true;
      }
    }
    std::memcpy(line->data, row, size_t(width) * size_t(pb));
    line->count = count;
    const int32_t put = e->ops.PutRunLine(e, line);
    if (broken && put >= 0) __builtin_trap();
    if (!broken && put < 0) __builtin_trap();
    refused = broken;
  }
  if (!refused && e->ops.End(e) == 0) {
    std::vector<std::span<const uint8_t>> spans;
    for (int32_t i = 0; i < out.inUse; ++i) spans.emplace_back(out.bytes[i]);
    es2_testing::Decoded d;
    if (alla2) {
      es2_testing::Alla2Format f;
      f.width = width;
      f.height = height;
      f.colour_model = model;
      f.layout_code = format.extraPosition;
      f.tag_bits = tagWord;
      f.stream_count = streams;
      f.same_line_distance = flag ? distance : 1;
      d = es2_testing::DecodeAlla2(spans, f);
    } else {
      es2_testing::Lrle2Format f;
      f.width = width;
      f.height = height;
      f.colour_model = model;
      f.layout_code = format.extraPosition;
      f.stream_count = streams;
      f.far_distance = flag ? distance : 1;
      d = es2_testing::DecodeLrle2(spans, f);
    }
    if (!d.ok()) __builtin_trap();
    // RGB streams carry three bytes of each pixel.
    std::vector<uint8_t> carried = pixels;
    if (model == 2) {
      carried.clear();
      const size_t first = format.extraPosition == 1 ? 1 : 0;
      for (size_t i = 0; i < pixels.size(); i += 4) carried.insert(carried.end(), &pixels[i + first], &pixels[i + first + 3]);
    }
    if (d.image.pixels != carried) __builtin_trap();
  }
  e->ops.Destroy(e);  // and with it the pool's one reference
  return 0;
}
