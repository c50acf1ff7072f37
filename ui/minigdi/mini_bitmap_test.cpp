// Bitmap files of the mini-GDI: what is taken, what is refused, and the
// lightening, grey and scaling of the picture.
#include "mini_bitmap.h"

#include <gtest/gtest.h>

#include "minigdi_test_files.h"
#include "mini_graphics.h"
#include "velwin/gdi_palette.h"
#include "velwin/paint.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing_files::BmpLayout;
using testing_files::WriteBmp;

// A run on a memory context, for drawing objects to be made in.
struct DrawingRun {
  // The order of the members matters: each one is built from the one before it.
  HDC memory = CreateCompatibleDC(nullptr);
  CPaintDC dc{memory, nullptr};
  std::unique_ptr<CGraphics> graphics = std::make_unique<CGraphics>(&dc);
  ~DrawingRun() {
    // The graphics object ends its drawing when it is destroyed, so it has to go while the memory
    // context still exists.
    graphics.reset();
    DeleteDC(memory);
  }
};

class MiniBitmap : public velwin::testing::SysRootTest {
 protected:
  std::u16string Write(const BmpLayout& layout) {
    // The counter gives each layout a file of its own, so one case cannot read what another wrote.
    const auto path = root() / ("b" + std::to_string(++count_) + ".bmp");
    WriteBmp(path, layout);
    return velwin::WindowsPath(path);
  }
  int count_ = 0;
};

// Writes one file for each case and compares the result of Load with loaded(), since Load can
// succeed without a picture being there.
TEST_F(MiniBitmap, LoadsWhatItCanShowAndRefusesTheRest) {
  DrawingRun run;
  struct Case {
    const char* name;
    BmpLayout layout;
    bool loads;
    // A 24-bit file has no colour table, so 0 is the count expected unless a case says otherwise.
    size_t colors = 0;
    int32_t ppm = 3780;
  };
  BmpLayout v5;
  // The colour and resolution fields keep their places in the longer header; 2835 pixels per metre
  // are about 72 dots per inch and have to come through unchanged.
  v5.headerSize = 124;
  v5.ppm = 2835;
  const Case cases[] = {
      {"24 bits without a resolution gets 96 dpi", BmpLayout{}, true},
      {"8 bits, count 0: 256 colours", BmpLayout{.bits = 8}, true, 256},
      {"4 bits, count 5: 5 colours", BmpLayout{.bits = 4, .colors = 5}, true, 5},
      {"1 bit", BmpLayout{.bits = 1}, true, 2},
      {"a 124-byte header", v5, true, 0, 2835},
      {"16 bits", BmpLayout{.bits = 16}, false},
      {"32 bits", BmpLayout{.bits = 32}, false},
      {"run-length coded", BmpLayout{.bits = 8, .compression = 1}, false},
      {"top-down", BmpLayout{.height = -2}, false},
      {"width 0", BmpLayout{.width = 0}, false},
      {"too many colours for 4 bits", BmpLayout{.bits = 4, .colors = 17}, false},
      {"more pixels than the bound", BmpLayout{.width = 8192, .height = 8192, .bits = 1}, false},
  };
  for (const Case& c : cases) {
    CBitmap bitmap(Write(c.layout));
    EXPECT_EQ(bitmap.Load(), c.loads) << c.name;
    EXPECT_EQ(bitmap.loaded(), c.loads) << c.name;
    if (!c.loads) continue;
    EXPECT_EQ(bitmap.colorTable().size(), c.colors) << c.name;
    EXPECT_EQ(bitmap.xPelsPerMeter(), c.ppm) << c.name;
    EXPECT_EQ(bitmap.header()->biBitCount, 24) << c.name;
    // The colour table's palette was realised for the reading only.
    const auto stock = reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // SelectPalette returns the palette that was selected until now, so getting the stock one back
    // shows that Load put it back.
    EXPECT_EQ(SelectPalette(run.memory, stock, FALSE), stock) << c.name;
  }
  const auto notBm = root() / "not.bmp";
  std::vector<uint8_t> bytes = testing_files::BmpBytes(BmpLayout{});
  // Only the two signature bytes are swapped in an otherwise valid file, so the refusal comes from
  // the signature check alone.
  bytes[0] = 'M', bytes[1] = 'B';
  std::ofstream(notBm, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  CBitmap refused(velwin::WindowsPath(notBm));
  EXPECT_FALSE(refused.Load());
  CBitmap missing(u"C:\\no\\such.bmp");
  EXPECT_FALSE(missing.Load());
  // With no picture loaded, the calls that change pixels report failure.
  EXPECT_FALSE(missing.Lighten(50));
  EXPECT_FALSE(missing.ToGray());
}

TEST_F(MiniBitmap, LightenGreyAndScale) {
  DrawingRun run;
  // 5 x 3, every byte 0 but for a red pixel at the bottom left.
  BmpLayout layout{.width = 5, .height = 3};
  // Row 0 is the first one stored, which is the bottom one, and byte 2 of a pixel is its red.
  layout.pixel = [](int row, int byte) { return uint8_t(row == 0 && byte == 2 ? 200 : 0); };
  const std::u16string path = Write(layout);
  struct Case {
    uint16_t density;
    uint8_t black, red;  // what 0 and 200 become
  };
  // Density 50 adds half the distance to 255, rounded down: 0 + 127 and 200 + 27. Density 250 is
  // capped at 100 and changes nothing.
  const Case lighten[] = {{100, 0, 200}, {0, 255, 255}, {50, 127, 227}, {250, 0, 200}};
  for (const Case& c : lighten) {
    CBitmap b(path);
    ASSERT_TRUE(b.Load());
    ASSERT_TRUE(b.Lighten(c.density));
    EXPECT_EQ(b.bits()[0], c.black) << c.density;
    EXPECT_EQ(b.bits()[2], c.red) << c.density;
    // Five pixels take 15 bytes and the row is padded to 16, so byte 15 is the padding; it stays 0
    // even at density 0, where all colour bytes become 255.
    EXPECT_EQ(b.bits()[15], 0) << "padding stays";
  }
  CBitmap grey(path);
  ASSERT_TRUE(grey.Load());
  ASSERT_TRUE(grey.ToGray());
  EXPECT_EQ(grey.bits()[0], 60);  // 0.3 x 200
  EXPECT_EQ(grey.bits()[1], 60);
  EXPECT_EQ(grey.bits()[2], 60);

  struct Scale {
    double factor;
    int32_t width, height;
    uint32_t sizeImage;
  };
  // At 0.5 the 5 x 3 picture becomes 3 x 2, and rows of 9 bytes padded to 12 give 24. Factors 2
  // and 0 leave it alone at 3 rows of 16 bytes. At 0.2 one pixel remains, 3 bytes padded to 4.
  const Scale scales[] = {{0.5, 3, 2, 24}, {2, 5, 3, 48}, {0, 5, 3, 48}, {0.2, 1, 1, 4}};
  for (const Scale& s : scales) {
    CBitmap b(path);
    ASSERT_TRUE(b.Load());
    EXPECT_TRUE(b.ScaleBy(s.factor));
    EXPECT_EQ(b.width(), s.width) << s.factor;
    EXPECT_EQ(b.height(), s.height) << s.factor;
    EXPECT_EQ(b.header()->biWidth, s.width) << s.factor;
    EXPECT_EQ(b.header()->biSizeImage, s.sizeImage) << s.factor << ": rows of 4-byte multiples";
    // Position 0 is taken from position 0 at any valid factor, so the red pixel survives each
    // scaling.
    EXPECT_EQ(b.bits()[2], 200) << s.factor << ": the bottom-left pixel stays";
  }
}

}  // namespace
}  // namespace Qvpf
