// PDF documents read and drawn through poppler: pages, sizes, pixels in the
// page image's band order across the slices a large page is drawn in, and
// the files that are refused.
#include "pdf_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "coloured_pages_test_support.h"
#include "velwin/testing/temp_root.h"

namespace velprint {
namespace {

namespace fs = std::filesystem;

class PdfDocumentTest : public velwin::testing::SysRootTest {
 protected:
  fs::path Pdf(const std::vector<uint32_t>& colours) {
    const fs::path path = root() / "doc.pdf";
    testing::WriteColouredPdf(path, colours);
    return path;
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = root() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// The pixel of a band's row as 0xRRGGBB.
uint32_t Pixel(const ImageBand& band, int32_t row, int32_t x, int32_t width) {
  const uint8_t* p = band.pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

TEST_F(PdfDocumentTest, GivesItsPagesAndTheirSizes) {
  const fs::path path = Pdf({0xFF0000, 0x00C000, 0x0000FF});
  const auto pdf = PdfDocument::Open(path, "doc.pdf");
  ASSERT_EQ(pdf->Pages(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const PdfPageSize size = pdf->PageSize(i);
    EXPECT_NEAR(size.width, testing::kA4Width, 0.01);
    EXPECT_NEAR(size.height, testing::kA4Height, 0.01);
  }
  EXPECT_TRUE(pdf->TakeComplaints().empty());
}

// A page at 600 dpi is drawn in several slices; the bands that cross from
// one to the next keep the page's lines in place: the box's first and last
// lines and the mark's, read down the page's middle and its mark column.
TEST_F(PdfDocumentTest, DrawsAPageBandByBandAcrossItsSlices) {
  const fs::path path = Pdf({0x00C000, 0xFF0000});
  const auto pdf = PdfDocument::Open(path, "doc.pdf");
  const double dpi = 600;
  const auto page = pdf->DrawPage(1, dpi, dpi);
  EXPECT_EQ(page->Format(), "PDF page 2");
  ASSERT_EQ(page->Width(), static_cast<int32_t>(std::lround(testing::kA4Width * dpi / 72)));
  ASSERT_EQ(page->Height(), static_cast<int32_t>(std::lround(testing::kA4Height * dpi / 72)));
  const int32_t middle = page->Width() / 2;
  const int32_t markColumn = static_cast<int32_t>((testing::kMarkFrom + testing::kMarkSide / 2) * dpi / 72);
  auto dots = [&](double points) { return points * dpi / 72; };
  const double boxTop = dots((testing::kA4Height - testing::kBoxSide) / 2);
  const double boxBottom = boxTop + dots(testing::kBoxSide);
  const double markTop = dots(testing::kMarkFrom), markBottom = dots(testing::kMarkFrom + testing::kMarkSide);
  ImageBand band;
  int32_t next = 0, wrong = 0;
  while (page->NextBand(128, &band)) {
    ASSERT_EQ(band.top, next);
    ASSERT_GT(band.lines, 0);
    ASSERT_EQ(band.pixels.size(), static_cast<size_t>(band.lines) * static_cast<size_t>(page->Width()) * 3);
    for (int32_t row = 0; row < band.lines; ++row) {
      const double line = band.top + row + 0.5;
      // Antialiased edges are left out: a line within one of an edge.
      if (std::abs(line - boxTop) > 1 && std::abs(line - boxBottom) > 1) {
        const uint32_t want = line > boxTop && line < boxBottom ? 0xFF0000 : 0xFFFFFF;
        if (Pixel(band, row, middle, page->Width()) != want && wrong++ < 5)
          ADD_FAILURE() << "line " << band.top + row << " of the middle";
      }
      if (std::abs(line - markTop) > 1 && std::abs(line - markBottom) > 1) {
        const uint32_t want = line > markTop && line < markBottom ? 0x000000 : 0xFFFFFF;
        if (Pixel(band, row, markColumn, page->Width()) != want && wrong++ < 5)
          ADD_FAILURE() << "line " << band.top + row << " of the mark";
      }
    }
    next += band.lines;
  }
  EXPECT_EQ(next, page->Height());
}

TEST_F(PdfDocumentTest, RefusesWhatItCannotRead) {
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"junk.pdf", "%PDF-1.4\nthis is no PDF body\n", "junk.pdf: the PDF document cannot be read: it is damaged"},
      {"empty.pdf", "", "empty.pdf: the PDF document cannot be read: it is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write(c.name, c.bytes);
    try {
      PdfDocument::Open(path, c.name);
      ADD_FAILURE() << "opened";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).find(c.error), 0u) << e.what();
    }
  }
  fs::create_directories(root() / "folder.pdf");
  EXPECT_THROW(PdfDocument::Open(root() / "folder.pdf", "folder.pdf"), InputError);
  // A page drawn larger than a page image may be.
  const auto pdf = PdfDocument::Open(Pdf({0}), "doc.pdf");
  EXPECT_THROW(pdf->DrawPage(0, 4000, 4000), InputError);
  EXPECT_THROW(pdf->DrawPage(0, 0, 600), InputError);
}

TEST(LooksLikePdf, FindsTheMarkerNearTheStart) {
  const struct {
    std::string head;
    bool pdf;
  } cases[] = {
      {"%PDF-1.7\n", true},
      {std::string(100, ' ') + "%PDF-1.4", true},  // readers take bytes before it
      {std::string(1100, ' ') + "%PDF-1.4", false},
      {"vel-print 1\n# %PDF-1.4\n", false},  // a script that names the marker
      {"\x89PNG", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.head);
    EXPECT_EQ(LooksLikePdf(in), c.pdf) << c.head.substr(0, 20);
    EXPECT_EQ(in.tellg(), 0) << "the stream is put back";
  }
}

}  // namespace
}  // namespace velprint
