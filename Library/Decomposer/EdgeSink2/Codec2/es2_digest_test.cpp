// The ALLA2 and LRLE2 encoders' output pinned by digests over a fixed table
// of pages, run structures, formats, stream arrangements and variants, so
// that work on their speed cannot change one byte. Each group folds every
// stream of every image it codes into one digest; a failing group names
// the encoder, format and arrangement whose bytes moved.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "alla/testing/digest.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/testing/lrle2_decoder.h"

namespace {

using namespace es2_test;

struct DigestGroup {
  int32_t type;
  const char* name;
  bool cmyk;
  int32_t streams;
  uint64_t digest;
};

// Produced by the encoders as they stood when the table was made; set
// VEL_PRINT_DIGESTS=1 to print the current values.
constexpr DigestGroup kGroups[] = {
    {ES_ENCODER2_ALLA2, "ALLA2", false, 1, 0xbfbaa91a0267cd2cull},
    {ES_ENCODER2_ALLA2, "ALLA2", false, 4, 0xbfbaa91a0267cd2cull},
    {ES_ENCODER2_ALLA2, "ALLA2", false, 5, 0x57d1b3af5c33fd5aull},
    {ES_ENCODER2_ALLA2, "ALLA2", true, 1, 0xe42d16e4c39e4283ull},
    {ES_ENCODER2_ALLA2, "ALLA2", true, 4, 0xc25eeb1132dd69cbull},
    {ES_ENCODER2_ALLA2, "ALLA2", true, 5, 0x56e951fcbc961e65ull},
    {ES_ENCODER2_LRLE2, "LRLE2", false, 1, 0xe2983278dece05c8ull},
    {ES_ENCODER2_LRLE2, "LRLE2", false, 4, 0xe2983278dece05c8ull},
    {ES_ENCODER2_LRLE2, "LRLE2", false, 5, 0x5b0c10f8c1e135a2ull},
    {ES_ENCODER2_LRLE2, "LRLE2", true, 1, 0x3e9516cad29bfe2cull},
    {ES_ENCODER2_LRLE2, "LRLE2", true, 4, 0x709c12cd8b68a2a3ull},
    {ES_ENCODER2_LRLE2, "LRLE2", true, 5, 0x78e94fa849d4a71aull},
};

class ES2Digest : public CodecTest {
 protected:
  int32_t ActiveStreams(const DigestGroup& g, const ES_PlaneFormat& format) const {
    if (g.type == ES_ENCODER2_ALLA2) {
      es2_testing::Alla2Format f;
      f.colour_model = format.colorMode;
      f.stream_count = g.streams;
      return es2_testing::Alla2ActiveStreams(f);
    }
    es2_testing::Lrle2Format f;
    f.colour_model = format.colorMode;
    f.stream_count = g.streams;
    return es2_testing::Lrle2ActiveStreams(f);
  }
};

TEST_F(ES2Digest, OutputBytesStayAsPinned) {
  const bool print = std::getenv("VEL_PRINT_DIGESTS") != nullptr;
  const Runs styles[] = {Runs::kColour, Runs::kMixed, Runs::kPhoto, Runs::kPixelLine, Runs::kRandom, Runs::kMarked};
  for (const DigestGroup& g : kGroups) {
    const ES_PlaneFormat& format = g.cmyk ? kCmyk : kGray;
    const int32_t pb = g.cmyk ? 4 : 1;
    const uint8_t background = pb == 4 && g.streams != 4 ? 255 : 0;
    // Wide blank lines carry runs past the longest coded run; the rest
    // mix runs of every predictor with literals and image spans.
    const Page pages[] = {Text(211, 37, pb, background), Photo(67, 19, pb), Patchy(89, 23, pb),
                          Text(70, 30, pb, uint8_t(255 - background)), Blank(4500, 9, pb, uint8_t(255 - background))};
    uint64_t digest = vel_testing::fnv1a(nullptr, 0);
    for (int32_t flag : {0, 1}) {
      ES_Encoder2* e = MakeEncoder(g.type, g.streams, format, 4500, 40);
      ASSERT_NE(e, nullptr) << g.name;
      for (const Runs style : styles) {
        for (size_t k = 0; k < std::size(pages); ++k) {
          ASSERT_EQ(Encode(e, pages[k], format, flag, style, uint32_t(k)), 0)
              << g.name << " page " << k << " style " << int(style);
          for (const std::vector<uint8_t>& s : Streams(ActiveStreams(g, format))) {
            const uint64_t size = s.size();
            digest = vel_testing::fnv1a(reinterpret_cast<const uint8_t*>(&size), sizeof size, digest);
            digest = vel_testing::fnv1a(s.data(), s.size(), digest);
          }
        }
      }
      e->ops.Destroy(e);
    }
    if (print) std::printf("%s %s streams %d: 0x%016" PRIx64 "\n", g.name, g.cmyk ? "CMYK" : "grey", g.streams, digest);
    EXPECT_EQ(digest, g.digest) << g.name << (g.cmyk ? " CMYK" : " grey") << " streams " << g.streams;
  }
}

}  // namespace
