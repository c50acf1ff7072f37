// Streams of every operator the stream layers write, checked by the
// independent reader in strict mode and drawn by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/geometry/path_operators.h"
#include "module/output/output_state.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/state/state_operators.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes one page through dev_ into a dump file under the temporary root, then reads that file
// back. ReadPage closes the dump, so a test calls it once and puts all its drawing in the one
// callback.
class XlStreamTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // The directory matches the C:\out folder in dump_ and has to exist before OpenDumpFile
    // creates the file there.
    std::filesystem::create_directories(root() / "c" / "out");
    dev_.output.state.reset(new OutputState);
    ASSERT_EQ(OpenDumpFile(dev_.output.state.get(), dump_.c_str()), 0);
    // With all values unknown, the first call of a setter in a test reaches the stream instead of
    // being dropped as a repeat.
    ResetGraphicsStateCache(&dev_);
  }
  // One page (50 mm square at 300 units an inch) of what `draw` writes,
  // framed as a job, read back in strict mode.
  pxl_testing::Result ReadPage(const std::function<void(XlDevData*)>& draw) {
    EXPECT_EQ(XlBeginPage(&dev_, -1, -1, 50.0f, 50.0f), 0);
    draw(&dev_);
    // The page is ended here, so a draw callback leaves it open and writes just what belongs
    // inside it.
    EXPECT_EQ(XlWriteOperator(&dev_, 0x44), 0);  // EndPage
    // Close before reading: a short page can still sit in the 2048-byte output buffer, and the
    // file would look empty or cut off.
    EXPECT_EQ(CloseDumpFile(dev_.output.state.get()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    job_ = pxl_testing::Job(Bytes(std::istreambuf_iterator<char>(in), {}));
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    return pxl_testing::ReadPclXl(job_, options);
  }

  XlDevData dev_;
  Bytes job_;
  const std::u16string dump_ = u"C:\\out\\page.pxl";
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// The order matters because of the cache. The values differ from what was last set, so the calls
// write something to check: gray after RGB forgets both paints, and the solid line follows a dash
// that left the count unknown.
TEST_F(XlStreamTest, EveryStateOperatorPassesStrictReading) {
  const uint16_t dash[] = {10, 5, 10};
  const std::vector<uint16_t> longDash(21, 3);
  const BYTE palette[] = {0, 0, 0, 255, 255, 255};
  const std::vector<BYTE> patternData = {0xAA, 0, 0, 0, 0x55, 0, 0, 0};
  const BYTE font[] = {'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const auto result = ReadPage([&](XlDevData* d) {
    EXPECT_EQ(SendPclXlComment(d, "a comment"), 0);
    EXPECT_EQ(XlSetColorSpace(d, kXlGray), 0);
    EXPECT_EQ(XlSetColorSpacePalette(d, kXlRGB, 8, sizeof palette, palette), 0);
    EXPECT_EQ(XlSetColorSpace(d, kXlRGB), 0);
    EXPECT_EQ(XlSetBrushNull(d), 0);
    EXPECT_EQ(XlSetPenNull(d), 0);
    EXPECT_EQ(XlSetBrushRgb(d, 1, 2, 3), 0);
    EXPECT_EQ(XlSetPenRgb(d, 4, 5, 6), 0);
    EXPECT_EQ(XlSetColorSpace(d, kXlGray), 0);
    EXPECT_EQ(XlSetBrushGray(d, 7), 0);
    EXPECT_EQ(XlSetPenGray(d, 8), 0);
    XlRasterPattern p;
    p.colorSpace = kXlGray;
    p.colorMapping = 1;
    p.colorDepth = 0;
    p.sourceWidth = 8;
    p.sourceHeight = 2;
    p.destWidth = 16;
    p.destHeight = 16;
    // At padding 1 the two rows of 8 pixels take one byte each, so dataSize is 2, and the padding
    // attribute is written.
    p.padding = 1;
    p.dataSize = 2;
    p.data = patternData.data();
    p.originX = 3;
    p.paletteSize = 2;
    p.paletteDepth = 8;
    const BYTE grayPalette[] = {0, 255};
    p.palette = grayPalette;
    EXPECT_EQ(XlSetBrushPattern(d, p), 0);
    // The same rows padded to 4 bytes take all 8 bytes of patternData. At 4 the padding attribute
    // is left out, so the two calls cover both forms.
    p.padding = 4;
    p.dataSize = static_cast<uint32_t>(patternData.size());
    EXPECT_EQ(XlSetPenPattern(d, p), 0);
    EXPECT_EQ(XlSetFillMode(d, 1), 0);
    EXPECT_EQ(XlSetMiterLimit(d, 10), 0);
    EXPECT_EQ(XlSetLineCap(d, 1), 0);
    EXPECT_EQ(XlSetLineJoin(d, 1), 0);
    EXPECT_EQ(XlSetLineDash(d, 3, dash, 4), 0);
    // 21 elements are one more than the cache keeps, which takes the path that sends a dash
    // without remembering it.
    EXPECT_EQ(XlSetLineDash(d, 21, longDash.data(), 0), 0);
    EXPECT_EQ(XlSetSolidLine(d), 0);
    EXPECT_EQ(XlSetPenWidth(d, 3), 0);
    EXPECT_EQ(XlSetClipModeEvenOdd(d), 0);
    // 40000 is beyond a signed 16-bit coordinate, so this rectangle needs a coordinate frame
    // around its operator.
    EXPECT_EQ(XlSetClipRectangle(d, {0, 0}, {40000, 100}), 0);
    EXPECT_EQ(XlSetClipToPage(d), 0);
    EXPECT_EQ(XlSetPaintTxMode(d, 0), 0);
    EXPECT_EQ(XlSetSourceTxMode(d, 1), 0);
    EXPECT_EQ(XlSetRop(d, 0xCC), 0);
    EXPECT_EQ(XlSetFont(d, sizeof font, font, 12.0f, 277), 0);
    const BYTE passThrough[] = {3, 0, 0x1B, 'E', 0};
    // The block opens with its own byte count, low byte first (3, 0), and the expected return is
    // that 3, not the 5 bytes handed over.
    EXPECT_EQ(XlPassThrough(d, sizeof passThrough, passThrough), 3);
  });
  ASSERT_TRUE(result.ok()) << result.Describe();
  // Asserted, since front() on an empty list is undefined.
  ASSERT_FALSE(result.comments.empty());
  EXPECT_EQ(result.comments.front(), "a comment");
}

// Runs a downloaded font through its whole life in the order the reader demands: header,
// character, selection, removal.
TEST_F(XlStreamTest, FontDownloadOperatorsPassStrictReading) {
  // A bitmap font at 300 dots an inch (header, then its "BR" segment) and
  // one 8 x 2 character.
  const BYTE header[] = {0, 0, 0, 0, 254, 0, 0, 1, 'B', 'R', 0, 0, 0, 4, 0x01, 0x2C, 0, 0};
  // Font data is high byte first, unlike the stream's own values: 0, 8 is the width and 0, 2 the
  // height, then one byte for each row.
  const BYTE glyph[] = {0, 0, 0, 0, 0, 2, 0, 8, 0, 2, 0xFF, 0x81};
  const BYTE name[] = {'B', 'M', 'F', 'O', 'N', 'T'};
  const auto result = ReadPage([&](XlDevData* d) {
    EXPECT_EQ(XlBeginFontHeader(d, sizeof name, name), 0);
    EXPECT_EQ(XlReadFontHeader(d, sizeof header, header), 0);
    EXPECT_EQ(XlWriteOperator(d, 0x51), 0);  // EndFontHeader
    EXPECT_EQ(XlWriteAttr(d, kXlAttrFontName, [&] { return XlWriteUByteArray(d, sizeof name, name); }), 0);
    EXPECT_EQ(XlWriteOperator(d, 0x52), 0);  // BeginChar
    EXPECT_EQ(XlReadChar(d, 0x41, sizeof glyph, glyph), 0);
    EXPECT_EQ(XlWriteOperator(d, 0x54), 0);  // EndChar
    EXPECT_EQ(XlSetFont(d, sizeof name, name, 20.0f, 0), 0);
    EXPECT_EQ(XlRemoveFont(d, sizeof name, name), 0);
  });
  ASSERT_TRUE(result.ok()) << result.Describe();
}

TEST_F(XlStreamTest, PathsAndFramesDrawWhereTheyWereAsked) {
  // The page is 591 pixels square; the shapes sit at known places, some
  // given through far frames and scaled frames that must cancel out.
  const auto result = ReadPage([](XlDevData* d) {
    EXPECT_EQ(XlSetColorSpace(d, kXlGray), 0);
    // Without a pen the shapes are filled but not stroked, so no outline spills onto the white
    // probes beside them.
    EXPECT_EQ(XlSetPenNull(d), 0);
    EXPECT_EQ(XlSetBrushGray(d, 0), 0);
    EXPECT_EQ(XlDrawRectangle(d, {100, 100}, {200, 200}), 0);
    // A far point moves the page origin and back before the next shape.
    EXPECT_EQ(XlSetCursorAt(d, {40000, 5}), 0);
    EXPECT_EQ(XlDrawEllipse(d, {300, 300}, {400, 400}), 0);
    // A path of lines and curves, one run scaled.
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    EXPECT_EQ(SetPageTransformFromMatrix(d, identity), 0);
    // POINTFIX holds 28.4 fixed point, so a shift by 4 turns whole pixels into path units: 450
    // becomes 7200.
    POINTFIX tri[] = {{450 << 4, 100 << 4}, {550 << 4, 100 << 4}, {550 << 4, 200 << 4}};
    const PATHDATA records[] = {{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 3, tri}};
    EXPECT_TRUE(XlSendPath(d, nullptr, records, 1));
    EXPECT_EQ(XlWriteOperator(d, 0x86), 0);  // PaintPath
    // A clip set in a frame 70000 wide (scaled) then drawn through.
    EXPECT_EQ(XlSetClipRectangle(d, {-69000, 450}, {1000, 550}), 0);
    // This fills nearly the whole page, so only the clip keeps rows 440 and 560 white while row
    // 500 turns black.
    EXPECT_EQ(XlDrawRectangle(d, {0, 0}, {590, 590}), 0);
  });
  ASSERT_TRUE(result.ok()) << result.Describe();
  ASSERT_EQ(result.pages.size(), 1u);
  const pxl_testing::Page& page = result.pages[0];
  struct Probe {
    const char* name;
    int x, y;
    uint32_t colour;
  };
  // The points tell the shape from its bounding box. The ellipse has its centre at 350, 350 and
  // radius 50, and 305, 305 lies about 64 away. The triangle's long side is y = x - 350, so 540,
  // 150 is inside and 460, 190 outside.
  for (const Probe& p : {Probe{"inside the square", 150, 150, kBlack}, Probe{"left of it", 90, 150, kWhite},
                         Probe{"inside the ellipse", 350, 350, kBlack}, Probe{"ellipse corner", 305, 305, kWhite},
                         Probe{"inside the triangle", 540, 150, kBlack}, Probe{"beside it", 460, 190, kWhite},
                         Probe{"inside the clip", 300, 500, kBlack}, Probe{"above the clip", 300, 440, kWhite},
                         Probe{"below the clip", 300, 560, kWhite}}) {
    // Asserted so that At is not asked for a pixel off the page.
    ASSERT_LT(p.x, page.width);
    ASSERT_LT(p.y, page.height);
    EXPECT_EQ(page.At(p.x, p.y), p.colour) << p.name;
  }
}

}  // namespace
