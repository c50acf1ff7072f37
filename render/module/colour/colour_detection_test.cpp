// Automatic colour: grey and near-grey tests of RGB and indexed pixels, the
// page's colour decision, distinct-colour counting and the quarter turn.
#include "module/colour/colour_detection.h"

#include <gtest/gtest.h>

#include <vector>

#include "module/context/devdata.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ColourDetection, RgbPixels) {
  struct Case {
    const char* name;
    Bytes pixels;
    int kind, expected;
  };
  // The light cases have a mean of 201, so 199 to 203 is allowed: 205 falls outside, while 200 to
  // 202 stay inside. The dark case has a mean of about 100.7 and the wider tolerance.
  const Case cases[] = {
      {"exact grey", {5, 5, 5, 200, 200, 200}, kGrayExact, kAllExactGray},
      {"one tinted pixel", {5, 5, 5, 200, 201, 200}, kGrayExact, kFoundColor},
      {"near grey in the darks (t = 5)", {100, 104, 98}, kGrayNear, kAllNearGray},
      {"beyond the light tolerance (t = 2)", {200, 205, 198}, kGrayNear, kFoundColor},
      {"within the light tolerance", {200, 202, 201}, kGrayNear, kAllNearGray},
      {"no pixels", {}, kGrayNear, kAllNearGray},
      {"another kind", {1, 2, 3}, 3, kNotTested},
  };
  // Each case is a single row of size / 3 pixels, so the empty one has width 0 and its data is not
  // read.
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyRgbPixels(c.pixels.data(), uint32_t(c.pixels.size() / 3), 1, c.kind), c.expected) << c.name;
}

// The palettes hold a red entry, so the shortcut for an all-grey palette does not apply and the
// answer depends on which indices the pixels use.
TEST(ColourDetection, IndexedPixels) {
  const Bytes greyAndRed = {0, 0, 0, 128, 128, 128, 0, 0, 255};
  const Bytes whiteAndRed = {255, 255, 255, 0, 0, 255};
  struct Case {
    const char* name;
    Bytes pixels;
    uint32_t width, bits;
    const Bytes* palette;
    int expected;
  };
  // The 4-bit bytes 0x10, 0x02 unpack to indices 1, 0, 0, 2, so red is the last pixel. In the last
  // 1-bit case the set bit belongs to x = 15, which also checks the step into the second byte.
  const Case cases[] = {
      {"unused red entry", {0, 1, 1, 0}, 4, 8, &greyAndRed, kAllExactGray},
      {"red used", {0, 1, 2, 0}, 4, 8, &greyAndRed, kFoundColor},
      {"4-bit, red in the low nibble", {0x10, 0x02}, 4, 4, &greyAndRed, kFoundColor},
      {"1-bit, no bit set", {0x00, 0x00}, 16, 1, &whiteAndRed, kAllExactGray},
      {"1-bit, one bit set", {0x00, 0x01}, 16, 1, &whiteAndRed, kFoundColor},
      {"2-bit is not tested", {0}, 4, 2, &whiteAndRed, kNotTested},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyIndexedPixels(c.pixels.data(), c.width, 1, c.palette->data(), uint32_t(c.palette->size() / 3),
                                    c.bits, kGrayExact),
              c.expected)
        << c.name;
}

// The calls share one devdata and build on each other: the page's colour kind left by one decides
// whether the next is tested at all.
TEST(ColourDetection, PageColourDecision) {
  DEVDATA devdata;
  DistinctColorCounter counter;
  const Bytes colour = {0, 0, 255}, grey = {7, 7, 7};
  int result = 0;
  // Not due outside an open side.
  devdata.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, colour.data(), 1, 1, nullptr, 0, 4, 24), 0);
  EXPECT_EQ(result, kNotTested);
  devdata.jobPage.jobFlags |= kJobSideOpen;
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, grey.data(), 1, 1, nullptr, 0, 4, 24), 0);
  EXPECT_EQ(result, kAllExactGray);
  EXPECT_EQ(devdata.jobPage.pageColourKind, 0);
  // The page is still undecided after the grey image, so a test is due; an image that cannot be
  // tested then is an error.
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, grey.data(), 1, 1, nullptr, 0, 11, 8), -1)
      << "indexed without a palette";
  // The failed call before this one left the page undecided, so the colour is still looked for.
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, colour.data(), 1, 1, nullptr, 0, 4, 24), 0);
  EXPECT_EQ(result, kFoundColor);
  EXPECT_EQ(devdata.jobPage.pageColourKind, 2);
  // Known colour: no further test.
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, colour.data(), 1, 1, nullptr, 0, 4, 24), 0);
  EXPECT_EQ(result, kNotTested);
  EXPECT_EQ(CheckImageForColor(nullptr, &counter, &devdata, colour.data(), 1, 1, nullptr, 0, 4, 24), -1);
  EXPECT_EQ(CheckImageForColor(&result, nullptr, &devdata, colour.data(), 1, 1, nullptr, 0, 4, 24), -1);

  // With the tolerance flag near greys are grey.
  devdata.jobPage.pageColourKind = 0;
  devdata.jobSettings.greyTolerance = 1;
  const Bytes near = {100, 104, 98};
  EXPECT_EQ(CheckImageForColor(&result, &counter, &devdata, near.data(), 1, 1, nullptr, 0, 4, 24), 0);
  EXPECT_EQ(result, kAllNearGray);
}

TEST(ColourDetection, DistinctColours) {
  DistinctColorCounter counter;
  counter.active = 1;
  counter.mode = 1;
  counter.maximum = 2;
  // Mode 1 skips black, two colours are stored, the repeated one is ignored, and the fourth
  // distinct value takes count to 3, over the maximum of 2, which ends counting.
  for (int32_t colour : {0x000000, 0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF}) AddDistinctColor(&counter, colour);
  EXPECT_EQ(counter.active, 0);
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(counter.colours[0], 0xFF0000);
  EXPECT_EQ(counter.colours[1], 0x00FF00);

  // Mode 2 counts every grey as black; white is never counted.
  DistinctColorCounter greys;
  greys.active = 1;
  greys.mode = 2;
  greys.maximum = 5;
  const Bytes pixels = {9, 9, 9, 200, 200, 200, 255, 255, 255, 1, 2, 3};
  // Both 9, 9, 9 and 200, 200, 200 become black and count once, white is skipped, and 1, 2, 3 is
  // the second colour.
  EXPECT_EQ(CountImageColors(&greys, pixels.data(), 4, 1, 24, nullptr), 0);
  EXPECT_EQ(greys.count, 2);
  EXPECT_EQ(greys.colours[0], 0);
  EXPECT_EQ(greys.colours[1], 0x010203);
  // 1-bit rows through their two palette entries.
  const Bytes palette = {0, 0, 0, 0, 0, 255};
  const Bytes bits = {0x80, 0x00};
  // The first pixel has index 1 and adds 0x0000FF. The second has index 0, a black already
  // counted, and after it the row has nothing new to offer.
  EXPECT_EQ(CountImageColors(&greys, bits.data(), 16, 1, 1, palette.data()), 0);
  EXPECT_EQ(greys.count, 3);
  EXPECT_EQ(greys.colours[2], 0x0000FF);

  greys.mode = 7;
  EXPECT_EQ(AddDistinctColor(&greys, 0x123456), -1);
  EXPECT_EQ(AddDistinctColor(nullptr, 0), -1);
  EXPECT_EQ(CountImageColors(&greys, pixels.data(), 4, 1, 16, nullptr), -1);
  // An inactive counter is an error for a whole image, although AddDistinctColor accepts it
  // silently.
  counter.active = 0;
  EXPECT_EQ(CountImageColors(&counter, pixels.data(), 4, 1, 24, nullptr), -1);
}

TEST(ImageRotation, QuarterTurn) {
  RotationBuffer scratch;
  // Rows a b c / d e f (one byte each, stride 4) become d a / e b / f c.
  const Bytes image = {'a', 'b', 'c', 0, 'd', 'e', 'f', 0};
  uint8_t* rotated = nullptr;
  ASSERT_EQ(RotateImageBuffer(&scratch, 3, 2, 4, 8, image.data(), &rotated), 0);
  EXPECT_EQ(Bytes(rotated, rotated + 6), (Bytes{'d', 'a', 'e', 'b', 'f', 'c'}));
  // 24-bit pixels keep their bytes together; the buffer grows.
  const Bytes wide = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // one row of four pixels
  // Four pixels of three bytes need 12 bytes where the first turn needed 6. A single row becomes a
  // single column, so the packed bytes keep their order.
  ASSERT_EQ(RotateImageBuffer(&scratch, 4, 1, 12, 24, wide.data(), &rotated), 0);
  EXPECT_EQ(scratch.size, 12u);
  EXPECT_EQ(Bytes(rotated, rotated + 12), wide);
  // Only whole bytes per pixel can be moved, so 12 bits are refused.
  EXPECT_EQ(RotateImageBuffer(&scratch, 3, 2, 4, 12, image.data(), &rotated), 1);
  EXPECT_EQ(RotateImageBuffer(&scratch, 3, 2, 2, 8, image.data(), &rotated), 1) << "stride shorter than a row";
}

}  // namespace
