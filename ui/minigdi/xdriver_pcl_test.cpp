// The PCL XL back end's bytes.
#include "xdriver_pcl.h"

#include <gtest/gtest.h>
#include "xpath_test_kinds.h"

namespace Qvpf {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the expected pieces in the order given, which has to match the order in which the back end
// writes: colour space, pen width, pen, brush, path.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The expected bytes are literals rather than the encoder's tag constants, so a changed constant
// shows up as a mismatch.
const Bytes kRgb = {0xC0, 0x02, 0xF8, 0x03, 0x6A};
// The width is two bytes, low byte first: 5 becomes 05 00.
Bytes Width(uint16_t w) { return {0xC1, uint8_t(w), uint8_t(w >> 8), 0xF8, 0x4B, 0x7A}; }
Bytes Pen(uint8_t r, uint8_t g, uint8_t b) { return {0xC8, 0xC0, 0x03, r, g, b, 0xF8, 0x0B, 0x79}; }
// Differs from Pen only in the last byte, the operator.
Bytes Brush(uint8_t r, uint8_t g, uint8_t b) { return {0xC8, 0xC0, 0x03, r, g, b, 0xF8, 0x0B, 0x63}; }
const Bytes kNullPen = {0xC0, 0x00, 0xF8, 0x05, 0x79};
const Bytes kNullBrush = {0xC0, 0x00, 0xF8, 0x04, 0x63};

using namespace testing_kinds;

TEST(XDriverPCL, Bytes) {
  // 0x0102 and -1 show the byte order and the sign: they must come out as 02 01 and FF FF.
  const XPath triangle{{1, 2, M}, {0x0102, -1, L}, {3, 4, uint8_t(L | C)}};
  const Bytes trianglePath = {0x85, 0xD3, 1, 0, 2, 0, 0xF8, 0x4C, 0x6B,           // move
                              0xD3, 0x02, 0x01, 0xFF, 0xFF, 0xF8, 0x45, 0x9B,    // line to (258, -1)
                              0xD3, 3, 0, 4, 0, 0xF8, 0x45, 0x9B, 0x84, 0x86};   // closing line, paint
  // 70000 is 65536 + 4464, and 4464 is 0x1170, hence the bytes 70 11. The last point has kind
  // 0x08, which matches no case, and its close bit is clear.
  const XPath curve{{0, 0, M}, {1, 1, B}, {2, 2, B}, {70000, 3, uint8_t(B | C)}, {9, 9, 0x08}};
  const Bytes curvePath = {0x85, 0xD3, 0, 0, 0, 0, 0xF8, 0x4C, 0x6B,
                           0xD3, 1, 0, 1, 0, 0xF8, 0x51, 0xD3, 2, 0, 2, 0, 0xF8, 0x52,
                           0xD3, 0x70, 0x11, 3, 0, 0xF8, 0x45, 0x93,  // 70000 keeps its low 16 bits
                           0x84, 0x86};                               // the unknown point adds nothing
  const XBrushInfo red{0, RGB(255, 0, 0), -1};
  // The hatch number leaves no trace: the expected bytes are those of a plain blue.
  const XBrushInfo hatchedBlue{1, RGB(0, 0, 255), 2};  // hatches are solid in PCL XL
  const XPenInfo pen{0, 5};
  enum Op { kStroke, kFill, kBoth };
  struct Case {
    const char* name;
    Op op;
    const XPath* path;
    const XBrushInfo* penColor;
    const XPenInfo* pen;
    const XBrushInfo* fill;
    Bytes bytes;
  };
  // Together the cases cover a pen colour given, borrowed from the fill and absent, a brush given
  // and absent, and both the default width 2 and an explicit 5.
  const Case cases[] = {
      {"fill: width 2 and a pen of the fill colour", kFill, &triangle, nullptr, nullptr, &red,
       Cat({kRgb, Width(2), Pen(255, 0, 0), Brush(255, 0, 0), trianglePath})},
      {"stroke: a null brush", kStroke, &curve, &hatchedBlue, &pen, nullptr,
       Cat({kRgb, Width(5), Pen(0, 0, 255), kNullBrush, curvePath})},
      {"both", kBoth, &triangle, &red, &pen, &hatchedBlue,
       Cat({kRgb, Width(5), Pen(255, 0, 0), Brush(0, 0, 255), trianglePath})},
      {"neither colour: null pen and brush", kBoth, &triangle, nullptr, nullptr, nullptr,
       Cat({kRgb, Width(2), kNullPen, kNullBrush, trianglePath})},
  };
  for (const Case& c : cases) {
    // Each case gets its own spooler and driver, so no bytes carry over.
    CXSpooler spooler;
    // The buffer must be open before it is attached, because attaching resets its length and first
    // byte.
    ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
    CXDriverPCL driver;
    driver.AttachSpooler(&spooler);
    bool ok = false;
    // The context is null throughout, as this back end does not read it when drawing.
    switch (c.op) {
      case kStroke: ok = driver.StrokePath(nullptr, c.path, c.penColor, c.pen); break;
      case kFill: ok = driver.FillPath(nullptr, c.path, c.fill); break;
      case kBoth: ok = driver.StrokeAndFillPath(nullptr, c.path, c.penColor, c.pen, c.fill); break;
    }
    EXPECT_TRUE(ok) << c.name;
    // Comparing exactly length bytes makes surplus output fail as well as wrong output.
    EXPECT_EQ(Bytes(spooler.buffer->Data(), spooler.buffer->Data() + spooler.buffer->length), c.bytes) << c.name;
  }
}

TEST(XDriverPCL, RefusesEmptyPathsAndBitmapsWritingNothing) {
  CXSpooler spooler;
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  CXDriverPCL driver;
  driver.AttachSpooler(&spooler);
  const XPath empty;
  const XBrushInfo red{0, RGB(255, 0, 0), -1};
  const XPenInfo pen{0, 1};
  EXPECT_FALSE(driver.FillPath(nullptr, &empty, &red));
  EXPECT_FALSE(driver.StrokePath(nullptr, &empty, &red, &pen));
  EXPECT_FALSE(driver.StrokeAndFillPath(nullptr, nullptr, &red, &pen, &red));
  // A well-formed 1 x 1 image, its 3 bytes padded to a 4-byte row, so the refusal is not due to
  // bad input.
  const BITMAPINFOHEADER header{40, 1, 1, 1, 24, 0, 0, 0, 0, 0, 0};
  const uint8_t bits[4] = {};
  const XImage image{&header, bits};
  const RECT r{0, 0, 1, 1};
  EXPECT_FALSE(driver.DrawBitmap(nullptr, &r, &image, SRCCOPY));
  // Attaching set the length to 0, so a single byte from any refused call would show here.
  EXPECT_EQ(spooler.buffer->length, 0u);
  EXPECT_TRUE(driver.EndDrawing());
}

}  // namespace
}  // namespace Qvpf
