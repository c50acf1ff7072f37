// The ALLA, separated ALLA and printer-language file formatters, and the
// paper-size code.
#include "EdgeSink/testing/es_alla_harness.h"

namespace {

using namespace es_testing;

uint32_t BE32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

TEST(PaperSize, StandardPapersWithinFivePerCent) {
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 4961, 7016), 5);  // A4
  EXPECT_EQ(ES_Paper_GetSizeCode(300, 300, 2480, 3508), 5);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 1200, 4961, 14032), 5);  // each direction by its own resolution
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 5100, 6600), 43);  // Letter is not A4
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 9921, 7016), 4);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 8400, 5100), 38);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 0, 0), 39);  // the first empty entry
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 1000, 1000), 6);
  // Both bounds are inclusive after the rounding to single precision:
  // 4961 x 1.05 = 5209.05, 4961 x 0.95 = 4712.95.
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 5209, 7016), 5);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 5210, 7016), 6);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 4713, 7016), 5);
  EXPECT_EQ(ES_Paper_GetSizeCode(600, 600, 4712, 7016), 6);
}

class Formatters : public EdgeSinkTest {
 protected:
  // One page of w x h through the formatter of the configuration; the
  // bytes written.
  std::string Page(const ES_SinkConfig& config, int32_t w, int32_t h, int32_t resolution = 300, int32_t set = 0,
                   int pages = 1) {
    Sink sink(heap_, config, w, h, resolution);
    EXPECT_NE(sink.formatter, nullptr);
    if (!sink.formatter) return {};
    Written().clear();
    ES_Distributor_StartJob(sink.distributor, 0, 0, 0);
    const ES_PlaneFormat input{2, 4, 2, 0};
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(ES_Distributor_StartPage(sink.distributor, set, 0), 0);
      EXPECT_EQ(DrawPage(sink.distributor, w, h, input, Figures, ES_FilePair{0, -1}), 0);
      EXPECT_EQ(ES_Distributor_EndPage(sink.distributor, 0), 0);
    }
    ES_Distributor_EndJob(sink.distributor, 0, 0, 0);
    return Written();
  }
};

TEST_F(Formatters, AllaPageHeaders) {
  ES_SinkConfig c = Config(ES_FORMATTER_ALLA, ES_ENCODER_ALLA, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  c.setB.extra = 255;
  const std::string stored = Page(c, 40, 10);
  ASSERT_GE(stored.size(), 33u);
  EXPECT_EQ(Hex(stored.substr(0, 4)), "C2 C0 CF BB");
  EXPECT_EQ(BE32(stored, 4), 40u);
  EXPECT_EQ(BE32(stored, 8), 10u);
  EXPECT_EQ(BE32(stored, 12), 2u);
  EXPECT_EQ(BE32(stored, 16), 4u);
  EXPECT_EQ(BE32(stored, 20), 2u);
  EXPECT_EQ(Hex(stored.substr(28, 4)), "00 00 00 FF");
  EXPECT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("Page(0), ALLA, "), std::string::npos);
  // The page data reads back as the drawn page.
  const AllaSetup store{2, 255, 4, 2, 0};
  const Decoded d = DecodePage(heap_, store, 40, 10, stored.substr(32));
  ASSERT_EQ(d.rows.size(), 10u);
  EXPECT_EQ(d.endResult, 0);
  EXPECT_EQ(d.rows[5][20].value & 0xFFFFFF, 0xC04020u);  // the rectangle's blue, bytes 20 40 C0

  c.setB = ES_PlaneSet{8, 0, {2, 4, 2, 0}};
  const std::string rgb = Page(c, 40, 10);
  EXPECT_EQ(Hex(rgb.substr(0, 4)), "C2 C0 CF BA");
  EXPECT_EQ(Hex(rgb.substr(12, 4)), "00 00 00 18");  // 24 bits
}

TEST_F(Formatters, AllaRefusals) {
  ES_SinkConfig c = Config(ES_FORMATTER_ALLA, ES_ENCODER_NULL, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  ES_LinePool* pool = Pool(16, 4, 4);
  EXPECT_EQ(ES_Formatter_Create(&c, pool, 1, Capture, 300, 300, heap_), nullptr);
  EXPECT_TRUE(Reported("ES_EdgeSinkALLA", 320));
  EXPECT_TRUE(Reported("ES_EdgeSinkALLA", 172));
  c = Config(ES_FORMATTER_ALLA_SEP, ES_ENCODER_ALLA, 8, {4, 4, 0, 0}, {4, 4, 0, 0});
  c.setB.depth = 1;
  EXPECT_EQ(ES_Formatter_Create(&c, pool, 1, Capture, 300, 300, heap_), nullptr);
  EXPECT_TRUE(Reported("ES_EdgeSinkALLASep", 281));
  EXPECT_TRUE(Reported("ES_EdgeSinkALLASep", 144));
  // The image-language formatter checks nothing and codes with SQ21 whatever
  // encoder the set-up names; its encoder drops the pool reference it takes.
  c = Config(ES_FORMATTER_IMAGE, ES_ENCODER_ALLA, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  ES_LinePool_AddRef(pool);
  ES_Formatter* image = ES_Formatter_Create(&c, pool, 1, Capture, 300, 300, heap_);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ops.Destroy(image), 0);
  EXPECT_EQ(ES_LinePool_Release(pool), 0);
}

TEST_F(Formatters, SeparatedPage) {
  ES_SinkConfig c = Config(ES_FORMATTER_ALLA_SEP, ES_ENCODER_ALLA, 8, {4, 4, 0, 0}, {4, 4, 0, 0});
  c.setB.extra = 2;
  c.setA.extra = 2;
  const std::string bytes = Page(c, 30, 8, 600);
  ASSERT_GE(bytes.size(), 36u);
  EXPECT_EQ(BE32(bytes, 0), 6u);  // no paper of 30 x 8 pixels
  EXPECT_EQ(BE32(bytes, 4), 30u);
  EXPECT_EQ(BE32(bytes, 8), 8u);
  EXPECT_EQ(BE32(bytes, 12), 1u);
  EXPECT_EQ(BE32(bytes, 16), 0u);  // extra code 2
  size_t total = 36;
  for (int i = 0; i < 4; ++i) {
    const uint32_t n = BE32(bytes, size_t(20 + 4 * i));
    EXPECT_EQ(n % 4, 0u) << i;
    EXPECT_GT(n, 0u) << i;
    EXPECT_EQ(uint8_t(bytes[total + n - 1]), 0xFF) << i;
    total += n;
  }
  EXPECT_EQ(bytes.size(), total);
  EXPECT_NE(Messages().back().find("Page(0), ALLA-Sep, "), std::string::npos);
}

TEST_F(Formatters, PrinterLanguageFile) {
  ES_SinkConfig c = Config(ES_FORMATTER_DQZ, ES_ENCODER_ALLA, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  const std::string job = Page(c, 24, 6, 600, 0, 2);
  const std::string header = "\033%-12345X@JOMO=PRINTER\n";
  ASSERT_EQ(job.compare(0, header.size(), header), 0);
  EXPECT_NE(job.find("@RESO=600\n"), std::string::npos);
  EXPECT_NE(job.find("@PL>DQZ\n%QVDQZ-1.6.1%\n%WINNT-5.0,DQZDRV-1701.0%\n\x45\x41\x91"), std::string::npos);
  // Two pages: two page starts, one job header, EB last.
  const size_t first = job.find("\x45\x63\x02\x00\x06");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(job.find("\x45\x63\x02\x00\x06", first + 1), std::string::npos);
  EXPECT_EQ(job.find("@JOMO", 10), std::string::npos);
  EXPECT_EQ(job.substr(job.size() - 2), "EB");
  // The matrix: 72/600 = 0.12 (3D F5 C2 8F), 0, 0, -0.12, 0, 6 x 0.12.
  EXPECT_EQ(Hex(job.substr(first + 5, 2 + 8)), "41 61 3D F5 C2 8F 00 00 00 00");
  // The image command's length is the data before FBED.
  const size_t image = job.find("\x43\x71", first);
  ASSERT_NE(image, std::string::npos);
  const size_t data = image + 2 + 32 + 4 + 2 + 1 + 2 + 1 + 4;
  EXPECT_EQ(uint8_t(job[image + 2 + 32 + 4 + 2 + 1 + 2]), 8);  // ALLA
  const uint32_t length = BE32(job, data - 4);
  EXPECT_EQ(job.substr(data + length, 4), "FBED");
  // The data is the page in the normalised format (three bytes reversed).
  const AllaSetup bgr{2, 0, 3, 0, 0};
  const Decoded d = DecodePage(heap_, bgr, 24, 6, job.substr(data, length));
  ASSERT_EQ(d.rows.size(), 6u);
  EXPECT_EQ(d.rows[2][10].value & 0xFFFFFF, 0x2040C0u);  // blue reversed: C0 40 20
}

TEST_F(Formatters, PrinterLanguageFileRefusals) {
  ES_SinkConfig c = Config(ES_FORMATTER_DQZ, ES_ENCODER_DELTARUN, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  ES_LinePool* pool = Pool(16, 4, 4);
  EXPECT_EQ(ES_Formatter_Create(&c, pool, 1, Capture, 600, 600, heap_), nullptr);
  EXPECT_TRUE(Reported("ES_EdgeSinkDQZ", 366));
  EXPECT_TRUE(Reported("ES_EdgeSinkDQZ", 235));
  EXPECT_EQ(ES_LinePool_Release(pool), 0);
  // At 400 dpi the job header ends after its first block.
  c = Config(ES_FORMATTER_DQZ, ES_ENCODER_NULL, 8, {2, 4, 2, 0}, {2, 4, 2, 0});
  const std::string job = Page(c, 8, 2, 400);
  EXPECT_EQ(job.find("@RESO"), std::string::npos);
  EXPECT_NE(job.find("@OHPI=OFF\n\x45\x41\x91"), std::string::npos);
}

}  // namespace
