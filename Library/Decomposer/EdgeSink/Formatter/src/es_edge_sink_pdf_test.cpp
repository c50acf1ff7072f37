// The PDF formatter, checked by qpdf, pdfinfo and pdftoppm.
#include <clocale>
#include <regex>

#include "EdgeSink/testing/es_fixture.h"
#include "EdgeSink/testing/es_plane_formats.h"

namespace {

using namespace es_testing;

using es_testing::formats::kGray;
using es_testing::formats::kRGBX;

// Renders documents from the shared figures and has independent tools judge them. Check saves the
// document under a scratch name and Raster reads it from there, so Check has to run before Raster.
class PdfFormatter : public EdgeSinkTest {
 protected:
  // Renders pages of the figures and answers the document.
  std::string Render(ES_SinkConfig config, int pages, int32_t w, int32_t h, const ES_PlaneFormat& input,
                     int32_t resolution = 300, int32_t set = 1) {
    Sink sink(heap_, config, w, h, resolution);
    EXPECT_NE(sink.distributor, nullptr);
    if (!sink.distributor) return {};
    std::vector<uint8_t> area(size_t(1) << 20);
    ES_Distributor_StartJob(sink.distributor, 0, 0, 0);
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(ES_Distributor_StartPage(sink.distributor, set, 0), 0);
      EXPECT_EQ(DrawPage(sink.distributor, w, h, input, Figures, ES_FilePair{7, -1}, area.data(), int32_t(area.size())),
                0);
      EXPECT_EQ(ES_Distributor_EndPage(sink.distributor, 0), 0);
    }
    EXPECT_EQ(ES_Distributor_EndJob(sink.distributor, 0, 0, 0), 0);
    return Written();
  }

  // qpdf finds nothing wrong; answers pdfinfo's text.
  std::string Check(const std::string& pdf, const char* name = "out.pdf") {
    const auto path = Scratch(name);
    Save(path, pdf);
    int status = 0;
    const std::string check = Shell("qpdf --check " + path.string(), &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    return Shell("pdfinfo " + path.string());
  }

  Picture Raster(const char* name, int page, int dpi) {
    const auto path = Scratch(name);
    // First and last page are the same number, so one picture comes back. At the document's own
    // resolution, one raster pixel stands for one image pixel, which lets the tests compare exact
    // positions.
    const std::string ppm = Shell("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " " + path.string());
    return ReadPpm(ppm);
  }
};

TEST_F(PdfFormatter, RgbPagesAreValidAndShowTheFigures) {
  ES_SinkConfig config = Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kRGBX, kRGBX);
  const std::string pdf = Render(config, 2, 120, 90, kRGBX);
  const std::string info = Check(pdf);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  // 120 x 90 pixels at 300 dpi: 28.8 x 21.6 points.
  EXPECT_NE(info.find("28.8 x 21.6 pts"), std::string::npos) << info;
  // Page k is object 5k - 1, hence 4 and 9; the size below is 5 * 2 + 4 = 14.
  EXPECT_NE(pdf.find("/Kids [ 4 0 R 9 0 R ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Size 14"), std::string::npos);
  // The second page is looked at because its picture depends on object numbers and offsets that
  // moved on from the first.
  const Picture page = Raster("out.pdf", 2, 300);
  ASSERT_EQ(page.width, 120);
  ASSERT_EQ(page.height, 90);
  EXPECT_EQ(page.At(60, 45), (std::array<uint8_t, 3>{0x20, 0x40, 0xC0}));
  EXPECT_EQ(page.At(110, 5), (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(page.At(1, 1), (std::array<uint8_t, 3>{0xC0, 0x10, 0x10}));
}

TEST_F(PdfFormatter, CrossReferenceEntriesPointAtTheirObjects) {
  const std::string pdf = Render(Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kRGBX, kRGBX), 1, 16, 8, kRGBX);
  // The line end in the search keeps "startxref" from matching, and adding one steps over it to
  // the x.
  const size_t xref = pdf.find("\nxref\n") + 1;
  ASSERT_NE(xref, std::string::npos);
  EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n"), std::string::npos);
  // This lands on the start of the free entry, so entry k lies 20 * k bytes further on.
  const size_t first = pdf.find('\n', pdf.find('\n', xref) + 1) + 1;  // after "0 9 \n" and the free entry
  for (int k = 1; k < 9; ++k) {
    const std::string entry = pdf.substr(first + 20 * k, 20);
    ASSERT_EQ(entry.size(), 20u);
    const size_t offset = std::stoul(entry.substr(0, 10));
    // The length covers the digits of k and the six characters of " 0 obj", so the offset must
    // point at the object's very first byte.
    EXPECT_EQ(pdf.compare(offset, std::to_string(k).size() + 6, std::to_string(k) + " 0 obj"), 0) << k;
  }
}

TEST_F(PdfFormatter, ManyPagesGrowTheTables) {
  // Past the 36 pages of the fixed text area and the 799 of the table.
  const std::string pdf = Render(Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kGray, kGray), 820, 8, 4, kGray);
  const std::string info = Check(pdf);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +820\n"))) << info;
}

TEST_F(PdfFormatter, PageBoxIsInPointsAtAnyLocale) {
  // A locale whose decimal point is a comma must not change the numbers.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it answered.
  const std::string saved = previous ? previous : "C";
  // If neither locale is installed, the test runs on in the current one and still checks the
  // numbers.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  const std::string pdf = Render(Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kGray, kGray), 1, 4961, 8, kGray, 600);
  // The locale belongs to the whole process, so it is put back before the tools and later tests
  // run.
  std::setlocale(LC_NUMERIC, saved.c_str());
  // 4961 * 72 / 600 = 595.32 and 8 * 72 / 600 = 0.96, with trailing zeros trimmed. The image
  // matrix below goes through a float and prints six decimals, which is where 595.320007 comes
  // from.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.32 0.96 ]"), std::string::npos);
  EXPECT_NE(pdf.find("q\n595.320007 0 0 0.960000 0 0 cm\n"), std::string::npos);
  Check(pdf);
  (void)comma;
}

TEST_F(PdfFormatter, GrayInkIsComplemented) {
  // Colour mode 0 carries ink amounts, written as gray levels.
  const std::string pdf = Render(Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kGray, kGray), 1, 30, 30, kGray);
  Check(pdf);
  EXPECT_NE(pdf.find("/ColorSpace /DeviceGray"), std::string::npos);
  const Picture page = Raster("out.pdf", 1, 300);
  ASSERT_EQ(page.width, 30);
  // Gray 0x40 is ink 0xBF subtracted from 255; bare paper, with no ink, becomes 0xFF.
  EXPECT_EQ(page.At(15, 15)[0], 0x40);
  EXPECT_EQ(page.At(28, 2)[0], 0xFF);
}

TEST_F(PdfFormatter, OneBitPagesAreScreened) {
  ES_SinkConfig config = Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 1, kRGBX, kRGBX);
  // Both filters have to be in these slots, as the formatter refuses one-bit output without them.
  config.filterTypes[0] = ES_FILTER_SCREEN;
  config.filterTypes[1] = ES_FILTER_SEP2CONTONE;
  const std::string pdf = Render(config, 1, 64, 48, kRGBX);
  Check(pdf);
  EXPECT_NE(pdf.find("/BitsPerComponent 1"), std::string::npos);
  const Picture page = Raster("out.pdf", 1, 300);
  ASSERT_EQ(page.width, 64);
  // White stays white; over the rectangle the dots average to its colour.
  EXPECT_EQ(page.At(60, 2), (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  const std::array<int, 3> expected{0x20, 0x40, 0xC0};
  for (int k = 0; k < 3; ++k) {
    // The window is 18 by 12 pixels inside the rectangle. Each sample is a dot fully on or off, so
    // only the mean is comparable: 27 lit dots of 216 give 27 * 255 / 216, about 31, for the
    // expected 0x20.
    int sum = 0, n = 0;
    for (int y = 18; y < 30; ++y)
      for (int x = 23; x < 41; ++x, ++n) sum += page.At(x, y)[k];
    EXPECT_NEAR(sum / n, expected[k], 24) << k;
  }
}

TEST_F(PdfFormatter, RefusedConfigurations) {
  // Each row breaks one rule and satisfies those checked before it, so the number reported shows
  // which rule refused it. The third row has 4 for both depths, for instance, so that it passes
  // the test for equal depths.
  struct Case {
    int32_t encoder, depthA, depthB, extra, modeA, modeB;
    int check;
  } cases[] = {
      {4, 8, 8, 0, 2, 2, 349}, {0, 8, 1, 0, 2, 2, 354}, {0, 4, 4, 0, 2, 2, 360},
      {0, 8, 8, 1, 2, 2, 365}, {0, 8, 8, 0, 1, 2, 373}, {0, 8, 8, 0, 2, 5, 380},
  };
  ES_LinePool* pool = Pool(16, 4, 4);
  for (const Case& c : cases) {
    Messages().clear();
    ES_SinkConfig config = Config(ES_FORMATTER_PDF, c.encoder, c.depthA, {c.modeA, 4, 2, 0}, {c.modeB, 4, 2, 0});
    // Config sets one depth for both plane sets, so the second depth and the extra value are put
    // in afterwards.
    config.setB.depth = c.depthB;
    config.setA.extra = c.extra;
    EXPECT_EQ(ES_Formatter_Create(&config, pool, 1, Capture, 300, 300, heap_), nullptr) << c.check;
    EXPECT_TRUE(Reported("ES_EdgeSinkPDF", c.check)) << c.check;
    EXPECT_TRUE(Reported("ES_EdgeSinkPDF", 212)) << c.check;
  }
  Messages().clear();
  ES_SinkConfig config = Config(ES_FORMATTER_PDF, 0, 1, kRGBX, kRGBX);
  EXPECT_EQ(ES_Formatter_Create(&config, pool, 1, Capture, 300, 300, heap_), nullptr);
  EXPECT_TRUE(Reported("ES_EdgeSinkPDF", 248));
  EXPECT_EQ(Messages().back(), "Set screen filter!!\n");
  // The refused formatters took no reference to the pool, so the test's own is the one left to
  // release.
  ES_LinePool_Release(pool);
}

TEST_F(PdfFormatter, PageErrors) {
  Sink sink(heap_, Config(ES_FORMATTER_PDF, ES_ENCODER_NULL, 8, kRGBX, kRGBX), 8, 4);
  ASSERT_NE(sink.distributor, nullptr);
  ES_Distributor_StartJob(sink.distributor, 0, 0, 0);
  // No plane set chosen.
  EXPECT_EQ(ES_Distributor_BeginPass(sink.distributor, 0, nullptr, 0, 8, 4, &kRGBX, {-1, -1}, {7, -1}, nullptr), -1);
  EXPECT_TRUE(Reported("ES_EdgeSinkPDF", 534));
  // A page ended one line short writes no page end.
  ASSERT_EQ(ES_Distributor_StartPage(sink.distributor, 1, 0), 0);
  ASSERT_EQ(ES_Distributor_BeginPass(sink.distributor, 0, nullptr, 0, 8, 4, &kRGBX, {-1, -1}, {7, -1}, nullptr), 0);
  // Three full-width lines for a page of four.
  for (int y = 0; y < 3; ++y) {
    ES_RunLine* line = ES_Distributor_GetLine(sink.distributor);
    SetRuns(line, {Fill(0, 7, {1, 2, 3, 0})});
    ASSERT_EQ(ES_Distributor_PutLine(sink.distributor), 0);
  }
  const size_t before = Written().size();
  EXPECT_EQ(ES_Distributor_EndPass(sink.distributor), -1);
  EXPECT_EQ(Written().size(), before);
  // A line the output refuses goes back to the pool, and the failure is
  // answered.
  ES_Distributor_EndPage(sink.distributor, 0);
  ASSERT_EQ(ES_Distributor_StartPage(sink.distributor, 1, 0), 0);
  ASSERT_EQ(ES_Distributor_BeginPass(sink.distributor, 0, nullptr, 0, 8, 4, &kRGBX, {-1, -1}, {7, -1}, nullptr), 0);
  // Counted before a line is taken, so the same number afterwards means that the refused line came
  // back.
  const int32_t free = sink.pool->freeLineCount;
  // Writing is cut off only now, because beginning the pass already writes the page's objects and
  // would have failed itself.
  WriteBudget() = 0;
  SetRuns(ES_Distributor_GetLine(sink.distributor), {Fill(0, 7, {1, 2, 3, 0})});
  // 2 is the PDF formatter's answer when the chain refuses a line; the distributor passes it on
  // and adds its own report.
  EXPECT_EQ(ES_Distributor_PutLine(sink.distributor), 2);
  EXPECT_TRUE(Reported("ES_Distributor", 429));
  EXPECT_EQ(sink.pool->freeLineCount, free);
}

}  // namespace
