// A page a person can look at: a gray and a CMYK test page through each
// device filter, written as PNG pictures (by Pillow) into the build's
// pictures/device-filters folder; Pillow also dithers the gray page with the
// halftone's screen on its own and compares the bits.
#include <filesystem>
#include <fstream>

#include "sif/filters/tone/sif_es_filter_digital.h"
#include "sif/filters/window/sif_es_filter_edge_enhance.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/sif_es_filter_testing.h"
#include "sif/filters/window/sif_es_filter_trapping.h"
#include "sif/filters/tone/sif_es_filter_trc.h"

namespace filter_test {
namespace {

namespace fs = std::filesystem;

// Text-like strokes, rules, tinted boxes and a photo-like gradient.
Page Poster(int32_t w, int32_t h, int32_t pb) {
  // Every byte starts at 0, so pixels outside all the shapes stay blank on both kinds of page.
  Page p{w, h, pb, std::vector<uint8_t>(size_t(w) * size_t(h) * size_t(pb), 0)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.at(x, y);
      // The comparisons are strict. On a 320 x 240 page the photo fills x 161 to 319 and y 121 to
      // 239, and the box x 41 to 159 and y 31 to 119, so the two never touch.
      const bool photo = x > w / 2 && y > h / 2;
      const bool box = x > w / 8 && x < w / 2 && y > h / 8 && y < h / 2;
      // Strokes are 4 pixels wide and repeat every 12 across; bars are 4 rows high and repeat
      // every 20 down.
      const bool glyph = y > (5 * h) / 8 && y < (7 * h) / 8 && x < w / 2 && ((x / 4) % 3 == 0 || (y / 4) % 5 == 0);
      const bool rule = y == h / 16 || y == h / 16 + 1;
      if (pb == 1) {
        int32_t v = 0;
        if (box) v = 96;
        // The division by w / 2 comes first and truncates. At (240, 180) on a 320 x 240 page, 80 *
        // 255 / 160 gives 127, then 127 * 60 / 120 gives 63. The largest value there is 250, so
        // the byte cannot wrap.
        if (photo) v = ((x - w / 2) * 255) / (w / 2) * (y - h / 2) / (h / 2);
        if (glyph || rule) v = 255;
        q[0] = uint8_t(v);
      } else {
        // K, C, M, Y
        if (box) q[1] = 180, q[2] = 60;
        if (photo) {
          q[1] = uint8_t((x * 255) / w);
          q[2] = uint8_t((y * 255) / h);
          q[3] = uint8_t(((x + y) * 127) / (w + h));
        }
        if (glyph || rule) q[0] = 240;
      }
    }
  return p;
}

class PicturesTest : public FilterTest {
 protected:
  fs::path folder_ = fs::path(VEL_FILTER_PICTURES);

  // A gray page carries its size in the PGM header. Four-byte pixels are written raw, so their
  // width and height go into a .size file of the same base name.
  void Write(const std::string& name, const Page& page) {
    const fs::path base = folder_ / name;
    if (page.pixelBytes == 1) {
      std::ofstream out(base.string() + ".pgm", std::ios::binary);
      out << "P5\n" << page.width << " " << page.height << "\n255\n";
      out.write(reinterpret_cast<const char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    } else {
      std::ofstream(base.string() + ".size") << page.width << " " << page.height << "\n";
      std::ofstream out(base.string() + ".kcmy", std::ios::binary);
      out.write(reinterpret_cast<const char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    }
  }

  // Builds the filter, runs one page and takes the result into a Page of its own before the stage
  // and its pool go. Both pointers are cleared, so each call can make a new filter. The checks are
  // EXPECT_ because ASSERT_ cannot be used in a function that returns a value.
  Page Through(Create create, InstallOps install, int32_t value, const Page& page) {
    EXPECT_NE(Make(create, install, value, page.width, 1, 6), nullptr);
    EXPECT_EQ(RunPage(page, page.pixelBytes == 1 ? 1 : 0, Runs::kMixed), 0);
    Page out = Received(page.width, page.pixelBytes);
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
    return out;
  }
};

TEST_F(PicturesTest, FilteredPagesArePictures) {
  // Pictures of an earlier run are deleted first, so the existence checks at the end can only be
  // met by this run.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  const Page gray = Poster(320, 240, 1), cmyk = Poster(320, 240, 4);
  Write("gray-input", gray);
  Write("cmyk-input", cmyk);

  // Kernels: sharpen text, smooth images.
  std::vector<uint8_t> sharpen(36, 0), smooth(36, 0);
  // Each component has an 8-byte record from byte 4 on, so the fourth ends exactly at byte 36, the
  // size of the block.
  for (size_t c = 0; c < 4; ++c) {
    PutLE16(sharpen, 4 + 8 * c, 6144), PutLE16(sharpen, 6 + 8 * c, -768), PutLE16(sharpen, 8 + 8 * c, -256);
    PutLE16(smooth, 4 + 8 * c, 1024), PutLE16(smooth, 6 + 8 * c, 768), PutLE16(smooth, 8 + 8 * c, 512),
        PutLE16(smooth, 10 + 8 * c, 256);
  }
  // A block has to be in the library before the filter that reads it runs.
  Library().blocks[{106, 1}] = sharpen;
  Library().blocks[{106, 4}] = smooth;
  Write("cmyk-digital", Through(SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, 260, cmyk));
  Write("gray-digital", Through(SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, 260, gray));
  // At 70 percent the strokes' 240 becomes 168, and the box's 180 and 60 become 126 and 42.
  Write("cmyk-tone-70", Through(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 70, cmyk));

  // The layout is the one the edge filter's LoadResource reads: switches at 4, four records from
  // 8, the output table from 40 and the sum limit in the last four bytes.
  std::vector<uint8_t> edge(1068, 0);
  // Bits 7 and 5 are set and bit 6 is clear, so the gradient test is not tied to a low minimum in
  // the window.
  edge[4] = 0xA0;  // gradient and line tests
  for (size_t c = 0; c < 4; ++c) {
    edge[8 + 8 * c] = 20;
    edge[10 + 8 * c] = 1;
    // Only bytes 12 and 13 are written here. The gradient level is read as the low 10 bits of the
    // 32-bit word at 12, so the line contrast in byte 14 does not disturb it.
    PutLE16(edge, 12 + 8 * c, 300);
    edge[14 + 8 * c] = 60;
  }
  for (size_t n = 0; n < 256; ++n)
    for (size_t i = 0; i < 4; ++i) edge[40 + 4 * n + i] = uint8_t(n / 2);  // edges drawn lighter, to show
  // 1020 is 4 x 255, a sum no pixel can exceed, so the limit changes nothing.
  PutLE32(edge, 1064, 1020);
  Library().blocks[{105, 1}] = edge;
  Write("gray-edge", Through(SIF_ES_EdgeEnhance_Create, SIF_ES_EdgeEnhance_InstallOps, 1, gray));

  std::vector<uint8_t> trap(28, 0);
  trap[4] = 4;  // 5 x 5
  trap[8] = 128, trap[9] = 64, trap[10] = 32, trap[11] = 100, trap[12] = 16;
  PutLE32(trap, 16, 700);
  Library().blocks[{104, 1}] = trap;
  Write("cmyk-trapping", Through(SIF_ES_Trapping_Create, SIF_ES_Trapping_InstallOps, 5, cmyk));

  // Halftone of the gray page, as a PBM (1 = ink).
  const int32_t w = 8, h = 8, s = 3;
  std::vector<uint8_t> cell;
  // 37 is odd, so i * 37 modulo 64 visits each of 0 to 63 once, and the thresholds are 1, 5, 9 up
  // to 253, each used once. For i = 2, 74 % 64 is 10 and the threshold 41.
  for (int32_t i = 0; i < w * h; ++i) cell.push_back(uint8_t(1 + (i * 37) % 64 * 4));
  std::vector<uint8_t> screen(12, 0);
  PutLE16(screen, 0, w), PutLE16(screen, 2, h), PutLE16(screen, 4, s);
  screen.insert(screen.end(), cell.begin(), cell.end());
  Library().blocks[{102, 3001}] = screen;
  device_->formatterType = 9;
  ASSERT_NE(Make(SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, 1, gray.width), nullptr);
  // One bit per pixel, rounded up to whole bytes: 320 pixels take 40 bytes, which is also the
  // length of a PBM row.
  capture_.bufferBytes = (gray.width + 7) / 8;
  ASSERT_EQ(RunPage(gray, 1, Runs::kMixed), 0);
  {
    // The inner block closes both streams, so the files are complete on disk before the script
    // reads them.
    std::ofstream out(folder_ / "halftone.pbm", std::ios::binary);
    out << "P4\n" << gray.width << " " << gray.height << "\n";
    for (const auto& rows : capture_.buffers)
      out.write(reinterpret_cast<const char*>(rows[0].data()), capture_.bufferBytes);
    // The script gets the same size, shift value and thresholds as the filter, so that both work
    // from one screen.
    std::ofstream txt(folder_ / "screen.txt");
    txt << w << " " << h << " " << s;
    for (uint8_t t : cell) txt << " " << int(t);
    txt << "\n";
  }

  int status = 0;
  const std::string out = es_testing::Shell("/usr/bin/python3 " + std::string(VEL_FILTER_PICTURES_SCRIPT) + " " +
                                            folder_.string(), &status);
  EXPECT_EQ(status, 0) << out;
  // An exit status of 0 is not enough: the script must also report that it made the comparison.
  EXPECT_NE(out.find("halftone checked"), std::string::npos) << out;
  for (const char* name : {"gray-input", "cmyk-input", "cmyk-digital", "gray-digital", "cmyk-tone-70", "gray-edge",
                           "cmyk-trapping", "halftone"})
    EXPECT_TRUE(fs::exists(folder_ / (std::string(name) + ".png"))) << name;
}

}  // namespace
}  // namespace filter_test
