// The encoder's output pinned by digests over a fixed table of images and
// option sets, so that work on its speed cannot change one byte.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alla/testing/digest.h"
#include "jbig/sif_jbig.h"
#include "jbig/test_images.h"
#include "jbig/test_output.h"

namespace {

using jbig_testing::BiLevel;
using jbig_testing::Collect;

struct Options {
  const char* name;
  uint32_t l0;  // 0: the image as one stripe
  uint8_t options;
};

const Options kOptionSets[] = {
    {"one stripe", 0, 0},
    {"stripes of 128, typical prediction", 128, SIF_JBIG_TPBON},
    {"two-line template, stripes of 50", 50, SIF_JBIG_LRLTWO},
    {"two-line template, typical prediction", 64, SIF_JBIG_LRLTWO | SIF_JBIG_TPBON},
};

std::vector<uint8_t> EncodeWith(const BiLevel& img, const Options& o) {
  std::vector<uint8_t> out;
  auto enc = std::make_unique<SIF_JBIG_Encoder>();
  SIF_JBIG_Init(enc.get(), 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *enc);
  SIF_JBIG_SetSize(enc.get(), img.width, img.height);
  SIF_JBIG_SetStripeLines(enc.get(), o.l0 ? o.l0 : img.height);
  SIF_JBIG_SetOptions(enc.get(), o.options);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  for (uint32_t y = 0; y < img.height; ++y) SIF_JBIG_EncodeLine(enc.get(), img.Row(y));
  SIF_JBIG_Finish(enc.get());
  EXPECT_EQ(SIF_JBIG_GetError(enc.get()), 0);
  return out;
}

// Sparse specks on white: long runs of white pixels in white surroundings,
// broken now and then.
BiLevel Specks(uint32_t w, uint32_t h, uint32_t seed) {
  BiLevel img = jbig_testing::Blank(w, h);
  const BiLevel noise = jbig_testing::Noise(w, h, seed, 1);
  for (uint32_t y = 0; y < h; ++y)
    if (y % 7 < 2)
      for (uint32_t x = 0; x < w; ++x)
        if (noise.Get(x, y)) img.Set(x, y);
  return img;
}

// Option sets x images, in this order: text, halftone, specks, blank, black,
// noise. Taken from the encoder as it was before any work on its speed.
const uint64_t kDigests[std::size(kOptionSets)][6] = {
    {0x3b7189fa8af1dd4d, 0xe3c0b6b87923fa2c, 0x07a5a968897029bb, 0x511e2951dfdd2e9c, 0xc8fb881ccec009c2, 0xc258e02df744fbe9},
    {0x87f525ca70f30d52, 0x0eafd8adec0fd174, 0xd5ca3c211fa2989f, 0x449e8ecf9d47f8c8, 0xd2e7b58bd5642392, 0x0cbcbea2377e8c5c},
    {0x605e0270c74a7a84, 0xa662136c496e76e4, 0x3b5bac2a75e6b2c3, 0x17bb8bd8b9a4b780, 0x734744abc1bac5de, 0x53599f90dab1d3e9},
    {0x54087b7e6c9619ab, 0xb1d770a12b6631b4, 0x6a7f26b38eba3533, 0xd07f2d5d7bfbb7f4, 0xe4cad34a2525e7b1, 0x7d935528e8254faa},
};

TEST(JbigDigest, EncoderOutputIsPinned) {
  const BiLevel images[] = {jbig_testing::TextLike(1203, 500, 1, 2), jbig_testing::Halftone(777, 300, 2),
                            Specks(1601, 400, 3),  jbig_testing::Blank(1200, 300),
                            jbig_testing::Black(333, 50), jbig_testing::Noise(419, 120, 4, 30)};
  std::string table;
  for (size_t o = 0; o < std::size(kOptionSets); ++o) {
    table += "    {";
    for (size_t i = 0; i < std::size(images); ++i) {
      SCOPED_TRACE(std::string(kOptionSets[o].name) + ", image " + std::to_string(i));
      const std::vector<uint8_t> out = EncodeWith(images[i], kOptionSets[o]);
      const uint64_t d = vel_testing::fnv1a(out.data(), out.size());
      char text[32];
      std::snprintf(text, sizeof text, "0x%016" PRIx64 "%s", d, i + 1 < std::size(images) ? ", " : "");
      table += text;
      EXPECT_EQ(d, kDigests[o][i]);
    }
    table += "},\n";
  }
  if (HasFailure()) std::printf("digests:\n%s", table.c_str());
}

}  // namespace
