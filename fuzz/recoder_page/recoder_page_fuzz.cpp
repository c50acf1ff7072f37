// The size-limiting re-coder on arbitrary coded planes, as the page-size
// limiter runs it: measuring, chosen and reduced passes in the limiter's
// arena. Header: width, height, budget share, mode, four stream lengths.
// Mode bit 0 set: the rest is CMYK pixels, coded first as the ALLA2 sink
// codes them (a well-formed page that the simplifier and the passes work
// on); clear: the rest is the five code streams themselves. Whatever the
// bytes, the run must answer a set or -1 and touch no memory outside its
// own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sif/recoder/sif_es_recoder.h"
#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using recoder_testing::Streams;

struct Sets {
  Streams sets[2];
  recoder_testing::Reader readers[5];
  void* readCtx[5];
  recoder_testing::Bytes* targets[5] = {};
  void* writeCtx[5];
  static int write(unsigned char* data, int size, void* ctx) {
    auto* bytes = *static_cast<recoder_testing::Bytes**>(ctx);
    if (!bytes) __builtin_trap();  // a write in a pass that writes nothing
    bytes->insert(bytes->end(), data, data + size);
    return size;
  }
  static int32_t begin(void* ctx, int32_t source, int32_t target, int32_t* coded) {
    auto* s = static_cast<Sets*>(ctx);
    *coded = int32_t(recoder_testing::total(s->sets[source]));
    for (int k = 0; k < 5; ++k) {
      s->readers[k] = recoder_testing::Reader{};
      s->readers[k].bytes = &s->sets[source][size_t(k)];
      s->readers[k].chunk = 1 + (k * 37) % 700;
      s->readCtx[k] = &s->readers[k];
      s->targets[k] = nullptr;
      if (target >= 0) {
        s->sets[target][size_t(k)].clear();
        s->targets[k] = &s->sets[target][size_t(k)];
      }
      s->writeCtx[k] = &s->targets[k];
    }
    return 0;
  }
  static void end(void*) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int32_t width = 1 + data[0] % 40;
  const int32_t height = 1 + data[1] % 20;
  const double share = (1 + data[2]) / 257.0;
  const bool pixels = data[3] & 1;
  const uint8_t* rest = data + 8;
  size_t left = size - 8;
  Sets sets;
  if (pixels) {
    alla::testing::Page page{"fuzz", width, height, 32, std::vector<uint8_t>(size_t(width) * height * 4, 255)};
    std::memcpy(page.pixels.data(), rest, std::min(left, page.pixels.size()));
    sets.sets[0] = recoder_testing::encode(page);
  } else {
    for (int k = 1; k < 5; ++k) {
      const size_t n = std::min<size_t>(data[3 + k], left);
      sets.sets[0][size_t(k)].assign(rest, rest + n);
      rest += n;
      left -= n;
    }
    sets.sets[0][0].assign(rest, rest + left);
  }
  const int32_t coded = int32_t(recoder_testing::total(sets.sets[0]));
  const int32_t budget = std::max(1, int32_t(coded * share));
  recoder_testing::Arena arena(SIF_ES_Recoder_ArenaSize(width, 4, 2) + 65536);
  const SIF_ES_RecoderPageIO io{Sets::begin, Sets::end, recoder_testing::Reader::read, sets.readCtx,
                                Sets::write, sets.writeCtx, &sets};
  const int32_t answer = SIF_ES_Recoder_RecodePage(width, height, coded, budget, recoder_testing::Arena::alloc,
                                                   &arena, recoder_testing::Arena::release, &arena, &io);
  if (answer < -1 || answer > 1) __builtin_trap();
  // A page that was well formed leaves a page that decodes.
  if (pixels && answer >= 0 && recoder_testing::decode(sets.sets[answer], width, height, 4).empty())
    __builtin_trap();
  return 0;
}
