// ALLA2 colour pages read by the library's alla stream decoder, as the page
// re-coder reads them: with the decoder's initial value set to the ALLA2
// background (255 for CMYK in one or five streams) every page decodes back;
// with 0 the first line and the left margin come out wrong. The two coders
// give a literal's component differences to the streams rotated by one
// (es_alla2_huffman_symsep.cpp): the alla decoder hands back each pixel's
// bytes rotated, and nothing else differs while all components are coded
// alike.
#include <gtest/gtest.h>

#include "alla/testing/harness.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"

namespace {

using namespace es2_test;


class ALLA2CrossDecode : public CodecTest {
 protected:
  alla::testing::Decoded ReadBack(const Page& page, uint8_t initial) {
    alla::Info info;
    info.set_image(page.width, page.height, 32);
    info.set_coding(1, 1, 5);
    info.set_init_value(initial);
    const int32_t referers[5] = {1, 129, 128, 130, 131};
    info.set_referers(referers);
    info.set_differ(0);
    info.set_five_streams();
    alla::testing::Bytes streams[5];
    for (int i = 0; i < 5; ++i) streams[i] = Stream(i);
    return alla::testing::decode(info, streams, page.height);
  }
  // The page as the alla decoder returns it: byte k of each pixel is byte
  // k + 1 of ours.
  static alla::testing::Bytes Rotated(const Page& page) {
    alla::testing::Bytes out(page.pixels.size());
    for (size_t i = 0; i < out.size(); i += 4)
      for (size_t k = 0; k < 4; ++k) out[i + k] = page.pixels[i + (k + 1) % 4];
    return out;
  }
};

TEST_F(ALLA2CrossDecode, CmykPagesInFiveStreamsStartFromTheBackground) {
  const Page pages[] = {Text(200, 40, 4, 255), Photo(90, 30, 4), Patchy(120, 25, 4), Blank(64, 4, 4, 255)};
  for (const Runs style : {Runs::kColour, Runs::kMixed, Runs::kPhoto, Runs::kRandom}) {
    for (size_t k = 0; k < std::size(pages); ++k) {
      const Page& page = pages[k];
      SCOPED_TRACE(testing::Message() << "page " << k << " style " << int(style));
      // Variant B: the far predictor looks above, two to the right, as the
      // alla decoder's fifth reference does.
      ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 5, kCmyk, page.width, page.height);
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(Encode(e, page, kCmyk, 0, style, uint32_t(k)), 0);
      e->ops.Destroy(e);
      const alla::testing::Decoded good = ReadBack(page, 255);
      ASSERT_FALSE(good.error.failed()) << good.error.message;
      EXPECT_EQ(good.image, Rotated(page));
      const alla::testing::Decoded wrong = ReadBack(page, 0);
      EXPECT_NE(wrong.image, Rotated(page));
    }
  }
}

}  // namespace
