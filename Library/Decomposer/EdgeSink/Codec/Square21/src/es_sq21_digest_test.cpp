// The SQ21 coders' bytes on a text page and a photo, pinned by digest:
// the run-line modes (exact and near) and the pixel worker (exact and
// lossy). Speed work on the coders must change none of them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "EdgeSink/Codec/Square21/testing/es_sq21_harness.h"
#include "alla/testing/digest.h"
#include "alla/testing/pages.h"
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"

namespace {

using es_testing::EdgeSinkTest;
using es_testing::Row;
using es_testing::Sq21Setup;

constexpr int32_t kDigestWidth = 1200;
constexpr int32_t kDigestHeight = 300;

struct DigestPage {
  const char* name;
  std::vector<uint8_t> pixels;
  int32_t dataTag;  // tag of the pixels outside long runs
};

const std::vector<DigestPage>& DigestPages() {
  static const std::vector<DigestPage> pages = {
      {"text", alla::testing::grey_text_page(kDigestWidth, kDigestHeight).pixels, 0},
      {"photo", alla::testing::grey_photo_page(kDigestWidth, kDigestHeight).pixels, 2},
  };
  return pages;
}

// As the renderer hands a page over: stretches of 16 or more equal pixels
// as fill, the rest as data of the page's tag.
std::vector<Row> DigestRows(const DigestPage& page) {
  std::vector<Row> rows;
  for (int32_t y = 0; y < kDigestHeight; ++y) {
    const uint8_t* p = page.pixels.data() + size_t(y) * kDigestWidth;
    Row row;
    for (int32_t x = 0; x < kDigestWidth;) {
      int32_t e = x;
      while (e + 1 < kDigestWidth && p[e + 1] == p[x]) ++e;
      const uint8_t flags = e - x >= 15 ? 0 : uint8_t(ES_RUN_DATA | page.dataTag);
      for (; x <= e; ++x) row.push_back({p[x], flags});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void AppendCoded(const uint8_t* bytes, int32_t count, void* data) {
  static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(bytes), size_t(count));
}

// The pixel worker of gray pages, as the pixel modes drive it.
std::string CodeDigestPixels(const DigestPage& page, int32_t quality) {
  std::string out;
  ES_LineCoder* c = ES_LineCoder_Create(kDigestWidth, kDigestHeight, quality, 0);
  if (!c) return out;
  ES_LineCoder_SetOutput(c, AppendCoded, &out);
  for (int32_t y = 0; y < kDigestHeight; ++y) ES_LineCoder_EncodeLine(c, page.pixels.data() + size_t(y) * kDigestWidth);
  ES_LineCoder_Finish(c);
  ES_LineCoder_Destroy(c);
  return out;
}

uint64_t DigestOf(const std::string& bytes) {
  return vel_testing::fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class SQ21Digest : public EdgeSinkTest {};

TEST_F(SQ21Digest, CodedBytesArePinned) {
  struct Case {
    const char* coder;
    int32_t mode;  // 0, 1: run-line modes; -1: the pixel worker
    int32_t quality;
    uint64_t digest[2];  // text, photo
  };
  const Case cases[] = {
      {"run lines, exact", 0, 0, {0x0a32d9f47386c95eull, 0x91c98873ebcb0165ull}},
      {"run lines, near", 1, 300, {0x0a32d9f47386c95eull, 0x595ea0a3160cfe83ull}},
      {"pixels, exact", -1, 0, {0x2817a6767b7b35e9ull, 0xdfd0f9d5977e4a6aull}},
      {"pixels, lossy", -1, 300, {0x985e7ef821069caeull, 0xd2912090b5a2c628ull}},
  };
  for (const Case& k : cases) {
    for (size_t i = 0; i < DigestPages().size(); ++i) {
      const DigestPage& page = DigestPages()[i];
      std::string bytes;
      if (k.mode < 0) {
        bytes = CodeDigestPixels(page, k.quality);
      } else {
        Sq21Setup s;
        s.mode = k.mode;
        s.quality = k.quality;
        const es_testing::Sq21Result r = es_testing::EncodeSq21(heap_, s, kDigestWidth, DigestRows(page));
        ASSERT_FALSE(r.failed) << k.coder << ", " << page.name;
        ASSERT_EQ(r.overflow, 0) << k.coder << ", " << page.name;
        bytes = r.bytes;
      }
      ASSERT_FALSE(bytes.empty()) << k.coder << ", " << page.name;
      const uint64_t d = DigestOf(bytes);
      std::printf("%s, %s: %zu bytes, digest 0x%016" PRIx64 "\n", k.coder, page.name, bytes.size(), d);
      EXPECT_EQ(d, k.digest[i]) << k.coder << ", " << page.name;
    }
  }
}

}  // namespace
