// The BMP (opened by Pillow), raw raster (read back by the tests' delta run
// reader) and run-line dump formatters.
#include <sys/stat.h>
#include <unistd.h>

#include "EdgeSink/testing/delta_run_decoder.h"
#include "EdgeSink/testing/es_fixture.h"
#include "EdgeSink/testing/es_plane_formats.h"

namespace {

using namespace es_testing;

using es_testing::formats::kGray;
using es_testing::formats::kRGBX;

// Fixture that runs a whole job through a distributor with the output captured. The raw raster and
// run-line dump come back from Render as bytes, while the BMP formatter leaves numbered files in
// TempFolder, so BMP tests ignore the returned string and open the files.
class FileFormatters : public EdgeSinkTest {
 protected:
  std::string Render(int32_t type, int pages, int32_t w, int32_t h, const ES_PlaneFormat& input,
                     int64_t output = 7, int32_t resolution = 300) {
    // The raw raster type is set up with the delta run encoder, whose output DecodeDeltaRun can
    // read back. The other types get encoder 0.
    Sink sink(heap_, Config(type, type == ES_FORMATTER_RAW ? ES_ENCODER_DELTARUN : 0, 8, kRGBX, kRGBX), w, h,
              resolution);
    EXPECT_NE(sink.distributor, nullptr);
    if (!sink.distributor) return {};
    std::vector<uint8_t> area(size_t(1) << 16);
    ES_Distributor_StartJob(sink.distributor, 0, 0, 0);
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(ES_Distributor_StartPage(sink.distributor, 1, 0), 0);
      EXPECT_EQ(DrawPage(sink.distributor, w, h, input, Figures, ES_FilePair{output, -1}, area.data(),
                         int32_t(area.size())),
                0);
      EXPECT_EQ(ES_Distributor_EndPage(sink.distributor, 0), 0);
      // With the page ended, the pool must hold as many free lines as it owns. A line kept by a
      // formatter or filter would show here, on the page that lost it.
      EXPECT_EQ(sink.pool->freeLineCount, sink.pool->lineCount);
    }
    EXPECT_EQ(ES_Distributor_EndJob(sink.distributor, 0, 0, 0), 0);
    return Written();
  }

  // The first page's StartPage result (the page drawn when it starts).
  int32_t RenderFirstPage(int32_t type, int32_t w, int32_t h, const ES_PlaneFormat& input) {
    Sink sink(heap_, Config(type, 0, 8, kRGBX, kRGBX), w, h, 300);
    EXPECT_NE(sink.distributor, nullptr);
    // A value other than the -1 that callers expect, so a sink that could not be created is not
    // mistaken for a refused page.
    if (!sink.distributor) return -100;
    std::vector<uint8_t> area(size_t(1) << 16);
    ES_Distributor_StartJob(sink.distributor, 0, 0, 0);
    EXPECT_EQ(ES_Distributor_StartPage(sink.distributor, 1, 0), 0);
    // The result is kept rather than expected to be 0, because callers plant obstacles that make
    // the page fail. Page and job are still ended afterwards, with their results ignored.
    const int32_t r = DrawPage(sink.distributor, w, h, input, Figures, ES_FilePair{7, -1}, area.data(),
                               int32_t(area.size()));
    ES_Distributor_EndPage(sink.distributor, 0);
    ES_Distributor_EndJob(sink.distributor, 0, 0, 0);
    return r;
  }

  // Pillow's view of a BMP: mode, size and some pixels.
  std::string Pillow(const std::filesystem::path& path, const char* points) {
    // Pillow opens images lazily, so load() forces the pixel data to be decoded and a truncated
    // file fails here. The points are pasted in as a Python list, and the path stands in single
    // quotes inside a double-quoted shell argument, so neither may contain quotes.
    return Shell("/usr/bin/python3 -c \"from PIL import Image\nim = Image.open('" + path.string() +
                 "')\nim.load()\nprint(im.format, im.mode, im.size, [im.getpixel(p) for p in " + points + "])\"");
  }
};

TEST_F(FileFormatters, BmpPagesOpenRightWayUp) {
  Render(ES_FORMATTER_BMP, 1, 30, 21, kRGBX);
  // Top left is the diagonal, the middle the rectangle, top right white.
  EXPECT_EQ(Pillow(TempFolder() / "ras_001.bmp", "[(0, 0), (15, 10), (29, 0), (29, 20)]"),
            "BMP RGB (30, 21) [(192, 16, 16), (32, 64, 192), (255, 255, 255), (255, 255, 255)]\n");
  // Tags: 1 painted (green), 3 the ground (black).
  EXPECT_EQ(Pillow(TempFolder() / "tag_001.bmp", "[(15, 10), (29, 0)]"), "BMP P (30, 21) [1, 3]\n");
  // 54 bytes of headers, then 21 rows of 30 * 3 = 90 bytes, each padded to 92 because BMP rows end
  // on a multiple of four.
  EXPECT_EQ(std::filesystem::file_size(TempFolder() / "ras_001.bmp"), 54u + 21 * 92);
}

TEST_F(FileFormatters, BmpGrayPagesAreEightBitGray) {
  Render(ES_FORMATTER_BMP, 1, 5, 6, kGray);
  // Ink is written as gray levels; width 5 rows take 8 bytes.
  EXPECT_EQ(Pillow(TempFolder() / "ras_001.bmp", "[(2, 2), (4, 0), (0, 0)]"), "BMP L (5, 6) [64, 255, 255]\n");
  // The eight-bit file has a palette after its headers: 54 + 256 * 4 = 1078 bytes, followed by the
  // six padded rows.
  EXPECT_EQ(std::filesystem::file_size(TempFolder() / "ras_001.bmp"), 1078u + 6 * 8);
}

TEST_F(FileFormatters, BmpNamesAndSwitches) {
  // Without an output handle only the tag file is written.
  Render(ES_FORMATTER_BMP, 11, 4, 2, kRGBX, -1);
  // Eleven pages take the number from one digit to two, which shows that it is padded to three
  // digits on both sides of the change.
  EXPECT_TRUE(std::filesystem::exists(TempFolder() / "tag_009.bmp"));
  EXPECT_TRUE(std::filesystem::exists(TempFolder() / "tag_010.bmp"));
  EXPECT_TRUE(std::filesystem::exists(TempFolder() / "tag_011.bmp"));
  EXPECT_FALSE(std::filesystem::exists(TempFolder() / "ras_001.bmp"));
}

TEST_F(FileFormatters, BmpFilesOfAnEarlierJobAreReplaced) {
  // A second job in the same folder writes its own pages over the first's.
  Render(ES_FORMATTER_BMP, 1, 30, 21, kRGBX);
  Render(ES_FORMATTER_BMP, 1, 5, 6, kGray);
  EXPECT_EQ(Pillow(TempFolder() / "ras_001.bmp", "[(2, 2)]"), "BMP L (5, 6) [64]\n");
  EXPECT_EQ(Pillow(TempFolder() / "tag_001.bmp", "[(2, 2)]"), "BMP P (5, 6) [1]\n");
  // The first job's file was longer, 54 + 21 * 92 = 1986 bytes against 1126 now. Writing over it
  // without cutting it off would leave old rows at the end, and the size would give that away.
  EXPECT_EQ(std::filesystem::file_size(TempFolder() / "ras_001.bmp"), 1078u + 6 * 8);
}

// What may stand under a page file's name that is not ours to overwrite:
// the page fails, and what was there is left as it was.
TEST_F(FileFormatters, BmpPageFailsWhenItsFileIsNotOursToReplace) {
  namespace fs = std::filesystem;
  // One obstacle: plant puts it at the page file's path, and check is the number the formatter
  // must report. The second path is a file outside the folder, for the obstacles that link to
  // something.
  struct Case {
    const char* what;
    const char* name;
    int check;
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
  };
  // The expected number follows the file that is blocked, not the kind of obstacle: 303 for the
  // tag file and 322 for the raster file. The FIFO has no reader, so a plain blocking open for
  // writing would hang the test instead of failing it.
  const Case cases[] = {
      {"a link to another file", "ras_001.bmp", 322,
       [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere, at); }},
      {"a link to a missing file", "tag_001.bmp", 303,
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::remove(elsewhere);
         fs::create_symlink(elsewhere, at);
       }},
      {"a file with a second link", "ras_001.bmp", 322,
       [](const fs::path& at, const fs::path& elsewhere) { fs::create_hard_link(elsewhere, at); }},
      {"a FIFO", "tag_001.bmp", 303, [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", "ras_001.bmp", 322, [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, otherwise the obstacle planted by the case before
    // would still be there and could be the one that fails the page.
    fs::remove_all(TempFolder());
    fs::create_directories(TempFolder());
    const fs::path elsewhere = Scratch("precious");
    Save(elsewhere, "keep");
    c.plant(TempFolder() / c.name, elsewhere);
    // Messages of earlier cases are dropped because several cases expect the same number, and an
    // old report would satisfy the check below.
    Messages().clear();
    EXPECT_EQ(RenderFirstPage(ES_FORMATTER_BMP, 4, 2, kRGBX), -1);
    EXPECT_TRUE(Reported("ES_EdgeSinkBMP", c.check));
    // For the dangling link this file was removed before the page was drawn. If it exists again,
    // something wrote through the link, and its content would no longer be "keep".
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(Load(elsewhere), "keep");
    }
    // symlink_status looks at the link itself. Plain exists() follows links and would answer false
    // for the dangling one even though it is still in place.
    EXPECT_EQ(fs::exists(fs::symlink_status(TempFolder() / c.name)), true);
  }
}

TEST_F(FileFormatters, BmpPageFailsOverAnotherUsersFile) {
  // Giving a file away needs root, and root passes ordinary permission bits. The refusal expected
  // below therefore has to come from a look at the file's owner, not from a failed open.
  if (geteuid() != 0) GTEST_SKIP() << "needs root rights to give a file to another user";
  const auto theirs = TempFolder() / "tag_001.bmp";
  Save(theirs, "theirs");
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_EQ(RenderFirstPage(ES_FORMATTER_BMP, 4, 2, kRGBX), -1);
  EXPECT_TRUE(Reported("ES_EdgeSinkBMP", 303));
  EXPECT_EQ(Load(theirs), "theirs");
}

TEST_F(FileFormatters, BmpWiderThanTheFirstTagRow) {
  Render(ES_FORMATTER_BMP, 1, 10007, 2, kRGBX);
  // The point is the last column of the last row, so a tag row cut short or wrapped before column
  // 10006 would be seen.
  EXPECT_EQ(Pillow(TempFolder() / "tag_001.bmp", "[(10006, 1)]"), "BMP P (10007, 2) [3]\n");
}

// A page of many rows goes out in blocks of rows (the file holds them
// bottom-up); every pixel and tag read back by Pillow is the drawn one,
// across the blocks' joins and the page's last, partial block.
TEST_F(FileFormatters, BmpPagesOfManyRowsKeepEveryRowInPlace) {
  const int32_t w = 3000, h = 203;
  Render(ES_FORMATTER_BMP, 1, w, h, kRGBX);
  // tobytes() gives rows top-down without padding, so pixel (x, y) sits at y * w + x whatever the
  // file's own row order is. The bytes pass through a scratch file, so they are not mixed with
  // printed text.
  const auto dump = [&](const char* name) {
    const auto out = TempFolder() / (std::string(name) + ".bytes");
    Shell("/usr/bin/python3 -c \"from PIL import Image\nopen('" + out.string() + "', 'wb').write(Image.open('" +
          (TempFolder() / (std::string(name) + "_001.bmp")).string() + "').tobytes())\"");
    return Load(out);
  };
  const std::string pixels = dump("ras"), tags = dump("tag");
  // Fatal checks, because the loops below index both strings by position and rely on these exact
  // sizes.
  ASSERT_EQ(pixels.size(), size_t(w) * size_t(h) * 3);
  ASSERT_EQ(tags.size(), size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    // Tags as the page was drawn: white stretches of more than four pixels
    // are fill runs of tag 3, everything else tag 1.
    for (int32_t x = 0; x < w;) {
      const auto c = Figures(x, y, w, h);
      // e becomes the last column of the stretch of one colour that starts at x, so the stretch
      // holds e - x + 1 pixels.
      int32_t e = x;
      while (e + 1 < w && Figures(e + 1, y, w, h) == c) ++e;
      // e - x >= 4 means five pixels or more: white from column 10 to 14 gets tag 3, white from 10
      // to 13 gets tag 1. The first byte is enough to tell white from the figures' other colours.
      const char tag = c[0] == 0xFF && e - x >= 4 ? 3 : 1;
      for (int32_t i = x; i <= e; ++i) {
        const size_t at = size_t(y) * size_t(w) + size_t(i);
        ASSERT_EQ(pixels.substr(3 * at, 3), std::string({char(c[0]), char(c[1]), char(c[2])})) << i << "," << y;
        ASSERT_EQ(tags[at], tag) << i << "," << y;
      }
      x = e + 1;
    }
  }
}

TEST_F(FileFormatters, RawRasterJob) {
  const int32_t w = 40, h = 30;
  const std::string job = Render(ES_FORMATTER_RAW, 2, w, h, kRGBX, 7, 600);
  const std::string pjl =
      "\033%-12345X@PJL COMMENT DNAME=Dummy\n@PJL SET MEDIATYPE=PLAIN\n@PJL SET PRINTQUALITY=BEST\n@PJL ENTER "
      "LANGUAGE=DRASTER\nB";
  ASSERT_EQ(job.compare(0, pjl.size(), pjl), 0);
  size_t at = pjl.size();
  // The length is given because the expected bytes contain zeros, at which a string built from the
  // bare literal would end.
  EXPECT_EQ(job.substr(at, 8), std::string("\x30\x02\x00\x03\x20\x01\x03\x20", 8));
  at += 8;
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(job.substr(at, 2), "\x40\x0F");
    // The 0x28 is the width 40 and the 0x1E the height 30. The header is checked in pieces, and
    // the next step skips all 57 bytes of it.
    EXPECT_EQ(job.substr(at + 2, 10), std::string("\x00\x00\x00\x00\x28\x01\x00\x00\x00\x1E", 10));
    EXPECT_EQ(job.substr(at + 54, 3), std::string("\x80\x00\x01", 3));
    at += 57;
    // The decoder starts right behind the page header and answers in used how many bytes it took.
    // Adding that to the position must land exactly on the page's end bytes, so a wrong stream
    // length also breaks the check of the next page.
    const DeltaRunPage decoded = DecodeDeltaRun(job, at, w, h);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.rows.size(), size_t(h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const auto c = Figures(x, y, w, h);
        // Colours travel as bytes 2, 1, 0 of each pixel.
        ASSERT_EQ(decoded.rows[size_t(y)].substr(size_t(x) * 3, 3), std::string({char(c[2]), char(c[1]), char(c[0])}))
            << x << "," << y;
      }
    at += decoded.used;
    ASSERT_EQ(job.substr(at, 2), std::string("\x41\x00", 2));
    at += 2;
  }
  // The comparison runs to the end of the output, so it also shows that nothing follows the
  // closing sequence.
  EXPECT_EQ(job.substr(at), std::string("\x31\x00\033%-12345X", 11));
}

TEST_F(FileFormatters, RawRasterAt400AndLandscape) {
  const std::string job = Render(ES_FORMATTER_RAW, 1, 30, 10, kRGBX, 7, 400);
  EXPECT_NE(job.find("PRINTQUALITY=NORMAL"), std::string::npos);
  EXPECT_NE(job.find(std::string("\x30\x02\x00\x01\x90\x01\x01\x90", 8)), std::string::npos);
  const size_t header = job.find("\x40\x0F");
  EXPECT_EQ(job.substr(header + 14, 2), std::string("\x03\x01", 2));
  // Output and messages of the first job are dropped, so the report checked below belongs to the
  // second sink.
  Written().clear();
  Messages().clear();
  Sink sink(heap_, Config(ES_FORMATTER_RAW, ES_ENCODER_DELTARUN, 8, kGray, kGray), 8, 2);
  // DrawPage is called here without a StartJob or StartPage before it. The page must be answered
  // with -1 and report 326.
  EXPECT_EQ(DrawPage(sink.distributor, 8, 2, kGray, Figures, ES_FilePair{7, -1}), -1);
  EXPECT_TRUE(Reported("ES_EdgeSinkDRASTER", 326));
}

TEST_F(FileFormatters, RunLineDump) {
  const std::string dump = Render(ES_FORMATTER_RUNDUMP, 1, 12, 3, kRGBX, 7, 300);
  // Reads a little-endian 32-bit value. The casts to uint8_t matter where char is signed: a byte
  // of 0x80 or more would otherwise be sign-extended and spoil the bytes above it.
  auto le = [&](size_t i) {
    return int32_t(uint8_t(dump[i]) | uint8_t(dump[i + 1]) << 8 | uint8_t(dump[i + 2]) << 16 |
                   uint32_t(uint8_t(dump[i + 3])) << 24);
  };
  EXPECT_EQ(le(0), -1);
  EXPECT_EQ(le(4), 300);
  // Page header: format, width, height, code 2, four rectangles of five.
  EXPECT_EQ(le(12), 2);
  EXPECT_EQ(le(28), 12);
  EXPECT_EQ(le(32), 3);
  EXPECT_EQ(le(36), 2);
  EXPECT_EQ(le(40), 0);
  // The first rectangle starts at 40, and its fourth and fifth values are the last column and row,
  // 12 - 1 = 11 and 3 - 1 = 2, so the bounds are inclusive.
  EXPECT_EQ(le(52), 11);
  EXPECT_EQ(le(56), 2);
  // The job header takes 12 bytes, the page header's seven values 28 and the four rectangles 20
  // each, which puts the first line record at byte 120.
  size_t at = 12 + 28 + 4 * 20;
  for (int y = 0; y < 3; ++y) {
    // A line record is a run count, a value telling whether pixel data follows, 16 bytes a run and
    // then, if so, 12 pixels of four bytes.
    const int32_t runs = le(at), data = le(at + 4);
    at += 8;
    ASSERT_GT(runs, 0);
    ASSERT_LT(runs, 12);
    for (int32_t i = 0; i < runs; ++i, at += 16) {
      // Joins the run's first and fourth bytes into one value. The mask then demands that the
      // first byte is zero and that the fourth has no bits outside 0xC3.
      const uint32_t flags = uint32_t(uint8_t(dump[at])) << 24 | uint32_t(uint8_t(dump[at + 3]));
      EXPECT_EQ(flags & ~0xC3u, 0u);
    }
    if (data) at += 12 * 4;
  }
  // The walk relied on each record's own counts, so ending exactly at the file's size shows that
  // the counts match what was written and that nothing follows the last line.
  EXPECT_EQ(at, dump.size());
}

}  // namespace
