// The encoder's output pinned by digests over a fixed table of pages and
// parameter sets, so that work on its speed cannot change one byte. Every
// output is also decoded back.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "alla/testing/digest.h"
#include "alla/testing/harness.h"
#include "alla/testing/pages.h"

namespace alla::testing {
namespace {

constexpr int32_t kW = 517;  // odd, so that sampling pairs meet a lone pixel
constexpr int32_t kH = 283;

// The page in the pixel layout of the record: 1 bit (the grey thresholded),
// or bytes made of the grey value and its neighbours, with a tag in range.
Page in_layout(const Page& grey, const Info& info) {
  const int32_t bits = info.image_bit;
  Page p{grey.name, grey.width, grey.height, bits, {}};
  const int32_t w = grey.width;
  if (bits == 1) {
    const int32_t stride = (w + 7) / 8;
    p.pixels.assign(static_cast<size_t>(stride) * grey.height, 0);
    for (int32_t y = 0; y < grey.height; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (grey.pixels[static_cast<size_t>(y) * w + x] >= 128)
          p.pixels[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return p;
  }
  const int32_t n = info.compute_pixel_bytes();
  const int32_t tag = info.tag_bit ? (info.tag_first ? 0 : n - 1) : -1;
  p.pixels.resize(grey.pixels.size() * n);
  for (size_t i = 0; i < grey.pixels.size(); ++i) {
    const uint8_t v = grey.pixels[i];
    const uint8_t left = i % w ? grey.pixels[i - 1] : 0;
    const uint8_t bytes[5] = {v, static_cast<uint8_t>(255 - v), left, static_cast<uint8_t>(v / 2), v};
    for (int32_t k = 0; k < n; ++k)
      p.pixels[i * n + k] = k == tag ? static_cast<uint8_t>(v >> 5 & ((1 << info.tag_bit) - 1)) : bytes[k];
  }
  return p;
}

struct Setting {
  const char* name;
  int32_t bits;
  std::function<void(Info&)> setup;
};

// The size-limiting re-coder's encoder stage: marker table 5, background 0,
// references 1 129 128 130 and 131 (or four), five streams for CMYK.
void recoder_stage(Info& i, bool five_references, bool five_streams) {
  i.set_coding(1, 1, 5);
  i.set_init_value(0);
  const int32_t four[5] = {1, 129, 128, 130, 255};
  const int32_t five[5] = {1, 129, 128, 130, 131};
  i.set_referers(five_references ? five : four);
  i.set_differ(0);
  if (five_streams) i.set_five_streams();
}

const Setting kSettings[] = {
    {"defaults", 8, [](Info&) {}},
    {"re-coder CMYK", 32, [](Info& i) { recoder_stage(i, true, true); }},
    {"re-coder grey, four references", 8, [](Info& i) { recoder_stage(i, false, false); }},
    {"preset 0 reference 8", 8, [](Info& i) { i.set_v1_preset(0, 8); }},
    {"preset 3", 8, [](Info& i) { i.set_v1_preset(3, 0); }},
    {"1 bit, reference 8", 1, [](Info& i) {
       const int32_t r[5] = {1, 129, 128, 130, 8};
       i.set_referers(r);
     }},
    {"16 bits, tag last, two-colour", 16, [](Info& i) {
       const int32_t r[5] = {240, 1, 129, 128, 130};
       i.set_referers(r);
       i.set_tag_format(3, 0);
       i.set_coding(1, 4, 6);
       i.set_init_values(255, 5);
     }},
    {"24 bits luma/chroma 2x2 pattern 1, tag first", 24, [](Info& i) {
       i.set_tag_format(2, 1);
       i.set_sampling(2, 2);
       i.set_sample_pattern(1);
       i.set_colour_conversion(1);
       i.set_five_streams();
     }},
    {"24 bits luma/chroma 2x2 pattern 2", 24, [](Info& i) {
       i.set_sampling(2, 2);
       i.set_sample_pattern(2);
       i.set_colour_conversion(2);
     }},
    {"32 bits 2x1 replication, plain residuals", 32, [](Info& i) {
       i.set_sampling(2, 1);
       i.set_differ_types(3, 1);
       i.set_max_run(300);
     }},
    {"8 bits, run table 2, xor", 8, [](Info& i) {
       i.set_coding(2, 3, 6);
       i.set_differ_types(2, 2);
       i.set_differ(2);
     }},
};

uint64_t digest_of(const Encoded& e) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const Bytes& s : e.streams) {
    const uint32_t n = static_cast<uint32_t>(s.size());
    h = vel_testing::fnv1a(reinterpret_cast<const uint8_t*>(&n), sizeof n, h);
    h = vel_testing::fnv1a(s.data(), s.size(), h);
  }
  return h;
}

// Settings x pages, in this order: grey text, mostly blank, grey photo,
// dithered photo. Taken from the encoder as it was before any work on its
// speed.
const uint64_t kDigests[std::size(kSettings)][4] = {
    {0x215f1e2186c6a443, 0x866092c7bd3477c8, 0xcb02a5a92ce17c4b, 0xaba9312a0137b8b0},
    {0xb11786dc65976d77, 0x19df5ee13b0fec7f, 0x266c70d5291f6a09, 0x7ee3f0437085b9c5},
    {0x93dd4c86ce827417, 0x585b37c31704c0cf, 0xae394f69b86252e6, 0x4272a1b6bac907e3},
    {0x86bb7a43e1a2297b, 0x00deef8e7b775694, 0x81ab24ad4890db87, 0x7d7b7937dd19e7d7},
    {0x0edc08958cc90970, 0x9d51d7bf987d17a6, 0x08da49b61b4dc49f, 0x74b2de4c3947897e},
    {0xb1d9c8b907d27c90, 0xe7142133891968bf, 0x4b516acd06aeb7d6, 0x5524edecbd95b5a3},
    {0x09124be2454035e4, 0x037e74ea03780004, 0xc0292c49295d6e80, 0xd1e3c1832237487b},
    {0x87034a19d081a822, 0xe0805caec9de891e, 0xe23b135fe10439e5, 0xbf327a119ead644d},
    {0x52763589bd0affb0, 0x7131ee3733c4275e, 0xa1ca5677ed5e51f7, 0x8b2e9672e4d3bae9},
    {0x26f52e693ef15f56, 0xb2f2c063eaf8d34b, 0x473287534032656c, 0x29eb8011a8142848},
    {0x3cbc21eb2e00e1b3, 0x62b5273a8e3b251b, 0x7b641ed476f8e2af, 0xd05b792c0a833df0},
};

TEST(AllaDigest, EncoderOutputIsPinned) {
  const Page pages[] = {grey_text_page(kW, kH), blank_page(kW, kH), grey_photo_page(kW, kH),
                        dithered_photo_page(kW, kH)};
  std::string table;
  for (size_t s = 0; s < std::size(kSettings); ++s) {
    const Setting& setting = kSettings[s];
    table += "    {";
    for (size_t p = 0; p < std::size(pages); ++p) {
      SCOPED_TRACE(std::string(setting.name) + ", " + pages[p].name);
      Info info;
      info.set_image(kW, kH, setting.bits);
      setting.setup(info);
      const Page page = in_layout(pages[p], info);
      const int32_t lb = info.compute_pixel_bytes_per_line();
      ASSERT_EQ(static_cast<size_t>(lb) * kH, page.pixels.size());
      const Encoded e = encode(info, page.pixels, kH, lb);
      ASSERT_FALSE(e.error.failed()) << e.error.code;
      const uint64_t d = digest_of(e);
      char text[32];
      std::snprintf(text, sizeof text, "0x%016" PRIx64 "%s", d, p + 1 < std::size(pages) ? ", " : "");
      table += text;
      EXPECT_EQ(d, kDigests[s][p]);
      // Lossless settings come back exactly; the others must at least decode.
      const Decoded back = decode(info, e.streams, kH);
      EXPECT_EQ(back.terminated, 0) << back.error.code;
      if (info.h_sampling == 1 && info.v_sampling == 1 && info.colour_conversion == 0) {
        EXPECT_TRUE(back.image == page.pixels);
      }
    }
    table += "},\n";
  }
  if (HasFailure()) std::printf("digests:\n%s", table.c_str());
}

}  // namespace
}  // namespace alla::testing
