// The production path: a CMYK page coded by the second-generation ALLA2
// encoder in five streams, re-coded under a budget, then read back by the
// independently written ALLA2 decoder, as the device would read it. The
// re-coder reads and writes ALLA2 from its background 255.
#include <gtest/gtest.h>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "sif/recoder/sif_es_recoder.h"
#include "sif/recoder/sif_es_recoder_testing.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace es2_test;
using recoder_testing::Bytes;
using recoder_testing::Streams;
using sif_testing::kCmyk;

// Holds both stream sets in memory and plays the caller's side of SIF_ES_RecoderPageIO. The
// context arrays point into the object itself, so it must stay in place while a page is re-coded.
struct Sets {
  std::array<Streams, 2> sets;
  std::array<recoder_testing::Reader, 5> readers;
  std::array<void*, 5> readCtx;
  std::array<Bytes*, 5> targets{};
  std::array<void*, 5> writeCtx;
  static int write(unsigned char* data, int size, void* ctx) {
    // The context is the address of a slot in targets, not of the bytes, so begin can direct a
    // stream to the other set by changing the slot.
    auto* bytes = *static_cast<Bytes**>(ctx);
    bytes->insert(bytes->end(), data, data + size);
    return size;
  }
  static int32_t begin(void* ctx, int32_t source, int32_t target, int32_t* coded) {
    auto* s = static_cast<Sets*>(ctx);
    *coded = int32_t(recoder_testing::total(s->sets[size_t(source)]));
    for (size_t k = 0; k < 5; ++k) {
      // A fresh reader puts the stream back at its start, as beginPass requires even when the same
      // set is read again.
      s->readers[k] = recoder_testing::Reader{};
      s->readers[k].bytes = &s->sets[size_t(source)][k];
      s->readCtx[k] = &s->readers[k];
      // Source and target must differ, since the target is emptied while the readers point at the
      // source. With target -1 the slots keep their old values, which is harmless as such a pass
      // writes nothing.
      if (target >= 0) {
        s->sets[size_t(target)][k].clear();
        s->targets[k] = &s->sets[size_t(target)][k];
      }
      s->writeCtx[k] = &s->targets[k];
    }
    return 0;
  }
  static void end(void*) {}
};

es2_testing::Decoded DecodeCmyk(const Streams& s, int32_t width, int32_t height) {
  es2_testing::Alla2Format format;
  format.width = width;
  format.height = height;
  format.colour_model = 4;
  format.stream_count = 5;
  std::vector<std::span<const uint8_t>> spans;
  // The spans refer to the bytes in s without copying them, so s has to outlive the decoding.
  for (const auto& b : s) spans.emplace_back(b);
  return es2_testing::DecodeAlla2(spans, format);
}

class RecoderAlla2 : public CodecTest {};

TEST_F(RecoderAlla2, AnAlla2PageReCodedUnderItsBudgetReadsBackOnTheDevicesSide) {
  struct Case {
    const char* name;
    Page page;
    Runs style;
    double share;
    double minPsnr;
  };
  const Case cases[] = {
      {"photo", Photo(400, 150, 4), Runs::kPhoto, 0.5, 30.0},
      {"text", Text(480, 120, 4, 255), Runs::kColour, 0.75, 20.0},
      // Noise of small values: little survives the flattening.
      {"patchy", Patchy(200, 90, 4), Runs::kMixed, 0.8, 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Page& page = c.page;
    ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 5, kCmyk, page.width, page.height);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Encode(e, page, kCmyk, 0, c.style), 0);
    e->ops.Destroy(e);
    Sets sets;
    for (int i = 0; i < 5; ++i) sets.sets[0][size_t(i)] = Stream(i);
    // Proves the input readable first, so that a decoding failure further down points to the
    // re-coded page.
    ASSERT_TRUE(DecodeCmyk(sets.sets[0], page.width, page.height).ok());
    const size_t coded = recoder_testing::total(sets.sets[0]);
    // A share below 1 puts the page over its budget, without which RecodePage would return 0 and
    // do nothing.
    const int32_t budget = int32_t(double(coded) * c.share);
    // The context arrays are still unfilled here; begin sets their entries at the start of each
    // pass, and io just holds their addresses.
    const SIF_ES_RecoderPageIO io{Sets::begin, Sets::end, recoder_testing::Reader::read, sets.readCtx.data(),
                                  Sets::write, sets.writeCtx.data(), &sets};
    const int32_t set = SIF_ES_Recoder_RecodePage(page.width, page.height, int32_t(coded), budget, nullptr, nullptr,
                                                  nullptr, nullptr, &io);
    ASSERT_TRUE(set == 0 || set == 1) << set;
    const recoder_testing::Streams& out = sets.sets[size_t(set)];
    // Set 0 is a valid answer only if a reduced pass has rewritten it: the original page there is
    // larger than the budget and would fail this check.
    EXPECT_LE(recoder_testing::total(out), size_t(budget));
    const es2_testing::Decoded d = DecodeCmyk(out, page.width, page.height);
    ASSERT_TRUE(d.ok()) << d.error;
    ASSERT_EQ(d.image.pixels.size(), page.pixels.size());
    // Compared with the source page, not with the first decoded one, so the figure includes
    // whatever loss the first coding brought.
    const double db = recoder_testing::psnr(page.pixels, d.image.pixels, page.width * 4, page.height, c.name);
    std::printf("%s (ALLA2): %zu -> %zu bytes (budget %d), set %d, PSNR %.2f dB\n", c.name, coded,
                recoder_testing::total(out), budget, set, db);
    EXPECT_GE(db, c.minPsnr);
  }
}

}  // namespace
