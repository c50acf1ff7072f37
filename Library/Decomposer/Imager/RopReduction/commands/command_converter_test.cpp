// The converters of a reduced replay: what the filter receives in place of
// the recorded commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_converter.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"
#include "Imager/RopReduction/testing/sequence_probe.h"

namespace {

using velgfx::testing::RecordingFilter;
using velgfx::testing::RopHeap;
using Lines = std::vector<std::string>;

// Each test sends recorded commands through a converter chain and compares the text lines the
// filter receives. TearDown ends with a leak check against the heap use measured before SetUp, so
// a test has to release its converters and sequences itself, while commands passed to Keep are
// released here.
class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    own = IMG_DrawingAttribute_CreateDefault(heap.job());
    ASSERT_NE(own, nullptr);
    state = IMG_DrawingAttribute_Clone(own);
    ASSERT_NE(state, nullptr);
  }
  void TearDown() override {
    for (IMG_Command* c : made) EXPECT_EQ(IMG_Command_Release(c), 0);
    made.clear();
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(state), 0);
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(own), 0);
    EXPECT_EQ(heap.InUse(), baseline);
  }
  // Takes over the caller's reference, so a kept command must not be released by the test as well.
  IMG_Command* Keep(IMG_Command* c) {
    EXPECT_NE(c, nullptr);
    made.push_back(c);
    return c;
  }
  // A 1-bit RGB-indexed image of 8 x 2.
  IMG_Command* TwoColour(std::vector<uint8_t> palette) {
    // Each row has four pixels of either palette entry. Eight pixels at one bit make a row of 1
    // byte, two rows 2 bytes, and two entries of three components 6 palette bytes.
    const uint8_t bits[2] = {0xF0, 0x0F};
    IMG_ImageRecord block{};
    block.x = 1;
    block.y = 2;
    block.a = block.d = 4;
    block.width = 8;
    block.rowSize = 1;
    block.height = 2;
    block.colorSpace = 2;
    block.order = 1;
    block.depth = 1;
    block.imageSize = 2;
    block.paletteEntries = 2;
    block.paletteByteSize = 6;
    block.scaleX = block.scaleY = 1;
    return Keep(IMG_Command_DrawImage_Create(heap.job(), &block, nullptr, palette.data(), bits, 0));
  }
  // The chain's finish runs into the same filter, so lines it emits are part of the result. The
  // chain stays the caller's and can convert again afterwards.
  Lines Convert(IMG_CommandConverter* chain, std::vector<IMG_Command*> commands, bool finish = true) {
    RecordingFilter f(heap.job());
    for (IMG_Command* c : commands) EXPECT_EQ(IMG_CommandConverter_Convert(chain, state, c, f.filter(), 0), 0);
    if (finish) {
      EXPECT_EQ(chain->finish(chain, f.filter()), 0);
    }
    return f.lines;
  }
  RopHeap heap;
  // Members are initialised in the order of declaration, so heap has to stand before baseline,
  // which reads it.
  int64_t baseline = heap.InUse();
  IMG_DrawingAttribute* own = nullptr;
  IMG_DrawingAttribute* state = nullptr;
  std::vector<IMG_Command*> made;
};

TEST_F(ConverterTest, ImageBecomesAMaskOfItsWhitePixels) {
  IMG_CommandConverter* c = IMG_CommandConverterDiToDm_Create(heap.job(), 0, 0, 0, nullptr, 1);
  ASSERT_NE(c, nullptr);
  const Lines lines = Convert(c, {TwoColour({255, 255, 255, 0, 0, 0})});
  ASSERT_EQ(lines.size(), 1u);
  // {white, black}: the image's bits with inverted 1; centre snap = ROP3.
  EXPECT_EQ(lines[0],
            "DrawImageMask 1,2,4,0,0,4,0,0 8x2 size=2 inv=1 snap=1 mark=0 owns=1 smooth=00,0,0 f00f");
  // Polarity 1 turns it.
  IMG_CommandConverter* turned = IMG_CommandConverterDiToDm_Create(heap.job(), 1, 0, 0, nullptr, 0);
  // For the same {white, black} palette, polarity 0 gave inv=1 and polarity 1 gives inv=0; ropMode
  // 0 turns the centre snap off.
  EXPECT_NE(Convert(turned, {TwoColour({255, 255, 255, 0, 0, 0})})[0].find(" inv=0 snap=0 "), std::string::npos);
  // Everything else goes on unchanged.
  const IMG_Point a{0, 0}, b{2, 2};
  const uint8_t red[3] = {255, 0, 0};
  EXPECT_EQ(Convert(c, {Keep(IMG_Command_SetSolidColor_Create(heap.job(), 0, 0, red)),
                        Keep(IMG_Command_SetRectangleClip_Create(heap.job(), 1, &a, &b)),
                        Keep(IMG_Command_DrawRectangle_Create(heap.job(), &a, &b, 0))}),
            (Lines{"SetSolidColor 0 0 ff0000", "SetRectangleClip 1 (0,0)(2,2)", "DrawRectangle (0,0)(2,2) 0"}));
  EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
  EXPECT_EQ(IMG_CommandConverter_Release(turned), 0);
}

// The converter puts the mask between two colour commands: its own blue, then the colour the state
// holds for the slot. That one is black because the default state was given no other; without it
// the next drawing would come out blue.
TEST_F(ConverterTest, FixedColourPaintsTheMaskAndRestoresTheBrush) {
  const uint8_t blue[3] = {0, 0, 255};
  IMG_CommandConverter* c = IMG_CommandConverterDiToDm_Create(heap.job(), 0, 1, 0, blue, 0);
  ASSERT_NE(c, nullptr);
  const Lines lines = Convert(c, {TwoColour({0, 0, 0, 255, 255, 255})});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "SetSolidColor 0 0 0000ff");
  EXPECT_EQ(lines[1].rfind("DrawImageMask ", 0), 0u);
  EXPECT_NE(lines[1].find(" inv=0 "), std::string::npos);  // {black, white}
  EXPECT_EQ(lines[2], "SetSolidColor 0 0 000000");
  EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
  // Refused set-ups.
  EXPECT_EQ(IMG_CommandConverterDiToDm_Create(heap.job(), 2, 0, 0, nullptr, 0), nullptr);
  // Flag and colour have to agree both ways: flag 1 without a colour is refused, and so is flag 0
  // with one.
  EXPECT_EQ(IMG_CommandConverterDiToDm_Create(heap.job(), 0, 1, 0, nullptr, 0), nullptr);
  EXPECT_EQ(IMG_CommandConverterDiToDm_Create(heap.job(), 0, 0, 0, blue, 0), nullptr);
  EXPECT_EQ(IMG_CommandConverterDiToDm_Create(heap.job(), 0, 0, 0, nullptr, 2), nullptr);
}

// The converter holds the solid colour back and builds its patterns when something is drawn, one
// for each slot the draw mode uses. The slot number does not come from the pattern command: that
// was made for slot 0 and yields patterns for 0 and 1.
TEST_F(ConverterTest, SolidColourBecomesAMaskPatternPerSlotInUse) {
  const uint8_t raster[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // 8-bit grey, all white
  const IMG_RasterRecord r{5, 6, 4, 2, 8, 0, 1, 1, 8, 0};
  IMG_Command* pattern = Keep(IMG_Command_SetRasterPattern_Create(heap.job(), 0, &r, raster));
  IMG_CommandConverter* c = IMG_CommandConverterScToPm_Create(heap.job(), pattern, 0);
  ASSERT_NE(c, nullptr);
  const uint8_t red[3] = {255, 0, 0};
  const IMG_Point a{0, 0}, b{2, 2};
  IMG_Command* rect = Keep(IMG_Command_DrawRectangle_Create(heap.job(), &a, &b, 0));
  Lines lines = Convert(c, {Keep(IMG_Command_SetDrawMode_Create(heap.job(), 2)),
                            Keep(IMG_Command_SetSolidColor_Create(heap.job(), 2, 0, red)), rect});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "SetDrawMode 2");
  // The colour itself is dropped; one pattern per slot, red on white.
  EXPECT_EQ(lines[1], "SetMaskPattern 0 5,6 4x2 size=2 owns=1 01 ff0000000000 00 id=0 f0f0");
  EXPECT_EQ(lines[2], "SetMaskPattern 1 5,6 4x2 size=2 owns=1 01 ff0000000000 00 id=0 f0f0");
  EXPECT_EQ(lines[3], "DrawRectangle (0,0)(2,2) 0");
  // A hatch in the slot is no solid colour: the conversion fails.
  IMG_HatchRecord hatch{};
  IMG_Command* h = Keep(IMG_Command_SetHatchPattern_Create(heap.job(), 1, &hatch));
  RecordingFilter f(heap.job());
  // The hatch itself is accepted; the failure comes at the rectangle, because the slot's colour is
  // looked at when a command draws.
  ASSERT_EQ(IMG_CommandConverter_Convert(c, state, h, f.filter(), 0), 0);
  EXPECT_EQ(IMG_CommandConverter_Convert(c, state, rect, f.filter(), 0), -1);
  EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
}

TEST_F(ConverterTest, MaskPatternInvertsByItsPolarityAndBlackSide) {
  const uint8_t bits[2] = {0xAA, 0x55};
  IMG_MaskRecord m{0, 0, 8, 2, 2, 0, 0, 0, {0, 0, 0}, {255, 255, 255}, 0, 1, 0};
  IMG_Command* pattern = Keep(IMG_Command_SetMaskPattern_Create(heap.job(), 0, &m, bits));
  const uint8_t green[3] = {0, 255, 0};
  IMG_Command* solid = Keep(IMG_Command_SetSolidColor_Create(heap.job(), 0, 0, green));
  // Inverted polarity with a black foreground: inverted.
  IMG_Command* built = Keep(IMG_CommandConverterScToPm_BuildMaskPattern(heap.job(), solid, pattern, 0, 0));
  auto* mp = reinterpret_cast<IMG_Command_SetMaskPattern*>(built);
  EXPECT_EQ(mp->block.polarity, 1);
  // The pattern's white {255, 255, 255} is replaced by one component, where 0 is white since the
  // value counts ink.
  EXPECT_EQ(mp->block.backgroundColorSpace, 1);
  EXPECT_EQ(mp->block.background[0], 0);
  EXPECT_EQ(mp->data[0], 0xAA);
  IMG_Command* turned = Keep(IMG_CommandConverterScToPm_BuildMaskPattern(heap.job(), solid, pattern, 1, 1));
  EXPECT_EQ(reinterpret_cast<IMG_Command_SetMaskPattern*>(turned)->block.polarity, 0);
  // Raster patterns need 8 bits and a size that is a multiple of 8.
  const uint8_t odd[4] = {0, 0, 0, 0};
  // 2 x 2 pixels of 8 bits have the right depth but only 4 bytes, so the size rule refuses them.
  const IMG_RasterRecord r{0, 0, 2, 2, 4, 0, 1, 1, 8, 0};
  IMG_Command* raster = Keep(IMG_Command_SetRasterPattern_Create(heap.job(), 0, &r, odd));
  EXPECT_EQ(IMG_CommandConverterScToPm_BuildMaskPattern(heap.job(), solid, raster, 0, 0), nullptr);
  EXPECT_EQ(IMG_CommandConverterScToPm_BuildMaskPattern(heap.job(), solid, solid, 0, 0), nullptr);
}

// The image stays two-coloured and one palette entry is exchanged: the black one for whiteTakes 0,
// the white one for 1. The index depends on the source: with whiteTakes 1, {black, white} changes
// entry 1 and gives 000000 008080, while {white, black} changes entry 0 and gives 008080 000000.
TEST_F(ConverterTest, TwoColourImageTakesTheColourOnItsBlackOrWhitePixels) {
  const uint8_t teal[3] = {0, 128, 128};
  struct Row {
    uint8_t whiteTakes;
    std::vector<uint8_t> palette;  // of the source
    const char* expected;
  } rows[] = {
      {0, {255, 255, 255, 0, 0, 0}, "p=ffffff008080"},  // mask inverted: {white, colour}
      {0, {0, 0, 0, 255, 255, 255}, "p=008080ffffff"},
      {1, {0, 0, 0, 255, 255, 255}, "p=000000008080"},
      {1, {255, 255, 255, 0, 0, 0}, "p=008080000000"},
  };
  for (const Row& row : rows) {
    IMG_CommandConverter* c = IMG_CommandConverterDiColor_Create(heap.job(), 0, teal, row.whiteTakes);
    const Lines lines = Convert(c, {TwoColour(row.palette)});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(row.expected), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("8/1x2 cs=2 order=1 depth=1 size=2 mask=0,0 pal=2,6 owns=11"), std::string::npos)
        << lines[0];
    EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
  }
  // A one-component colour is ink: 255 is black in the RGB palette.
  const uint8_t ink[3] = {255, 9, 9};
  IMG_CommandConverter* c = IMG_CommandConverterDiColor_Create(heap.job(), 1, ink, 0);
  // With colour space 1 only the first byte counts: ink 255 becomes 255 - 255 = 0 in all three
  // components. The two 9s would show up in the palette if they were read.
  EXPECT_NE(Convert(c, {TwoColour({0, 0, 0, 255, 255, 255})})[0].find("p=000000ffffff"), std::string::npos);
  EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
}

// Height 0 leaves no rows to derive a row size from, so it has to come out as 0. The image is
// still passed on, as 8/0x0, and not dropped.
TEST_F(ConverterTest, EmptyImageConvertsWithoutDividingByItsHeight) {
  IMG_ImageRecord block{};
  block.width = 8;
  block.height = 0;
  block.colorSpace = 1;
  block.order = 1;
  block.depth = 8;
  IMG_Command* empty = Keep(IMG_Command_DrawImage_Create(heap.job(), &block, nullptr, nullptr, nullptr, 0));
  const uint8_t black[3] = {0, 0, 0};
  IMG_CommandConverter* c = IMG_CommandConverterDiColor_Create(heap.job(), 0, black, 0);
  const Lines lines = Convert(c, {empty});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("8/0x0 "), std::string::npos) << lines[0];
  EXPECT_EQ(IMG_CommandConverter_Release(c), 0);
}

// A replacing clip would throw the mask clip away, so the converter sets the mask clip up first
// and turns the replacement, mode 2, into an intersection, mode 1. Saves and restores balance: the
// three commands that need the mask clip emit three SaveClip and two RestoreClip, and finish adds
// the third RestoreClip.
TEST_F(ConverterTest, ClipsAreReplacedOnTopOfTheSavedMaskClip) {
  IMG_CommandSequence* mask = IMG_CommandSequence_Create(heap.job(), 0, 9, state);
  IMG_DrawingAttribute* maskState = IMG_DrawingAttribute_Clone(state);
  const IMG_Point a{1, 1}, b{5, 5};
  // The sequence takes over the rectangle's reference, so it is not passed to Keep; destroying the
  // sequence gives it back.
  ASSERT_EQ(
      IMG_CommandSequence_AddCommand(mask, IMG_Command_DrawRectangle_Create(heap.job(), &a, &b, 1), maskState), 0);
  EXPECT_EQ(IMG_DrawingAttribute_Destroy(maskState), 0);
  EXPECT_EQ(IMG_CommandConverterIc_Create(heap.job(), mask, 0), nullptr);  // ROP2 needs polarity 2
  IMG_CommandConverter* ic = IMG_CommandConverterIc_Create(heap.job(), mask, 2);
  ASSERT_NE(ic, nullptr);
  IMG_Command* replace = Keep(IMG_Command_SetRectangleClip_Create(heap.job(), 2, &a, &b));
  RecordingFilter f(heap.job());
  ASSERT_EQ(IMG_CommandConverter_Convert(ic, state, replace, f.filter(), 0), 0);
  // The mask's shape between StartClip and EndClip, the attributes it set
  // restored from the state, the clip saved, then the rectangle intersected.
  const Lines attributes{"SetDrawMode 1", "SetFillMode 0", "SetLineCap 0", "SetLineJoin 0", "SetMiterLimit 0", "SetLineWidth 0", "SetLineType 0 0 0 null", "SetMatrix 1,0,0,1,0,0"};
  Lines expected{"InitClip"};
  // The mask was recorded with a clone of the same state, so the attributes set for its shape and
  // those restored after it read the same, and one list serves for both.
  expected.insert(expected.end(), attributes.begin(), attributes.end());
  expected.insert(expected.end(), {"StartClip", "DrawRectangle (1,1)(5,5) 1", "EndClip"});
  expected.insert(expected.end(), attributes.begin(), attributes.end());
  expected.insert(expected.end(), {"SaveClip", "SetRectangleClip 1 (1,1)(5,5)"});
  EXPECT_EQ(f.lines, expected);
  // If the recorded command itself were changed to mode 1, its next conversion would pass as an
  // intersecting clip and leave the mask out.
  EXPECT_EQ(reinterpret_cast<IMG_Command_SetRectangleClip*>(replace)->clipMode, 2);  // kept
  // The second time the saved mask clip is restored instead.
  f.lines.clear();
  // SaveClip has to come before the rectangle narrows the clip, so that what is saved is still the
  // plain mask clip for the next replacement.
  ASSERT_EQ(IMG_CommandConverter_Convert(ic, state, replace, f.filter(), 0), 0);
  EXPECT_EQ(f.lines, (Lines{"InitClip", "RestoreClip", "SaveClip", "SetRectangleClip 1 (1,1)(5,5)"}));
  // An intersecting clip goes on unchanged; an InitClip is followed by the mask clip.
  f.lines.clear();
  IMG_Command* intersect = Keep(IMG_Command_SetRectangleClip_Create(heap.job(), 1, &a, &b));
  ASSERT_EQ(IMG_CommandConverter_Convert(ic, state, intersect, f.filter(), 0), 0);
  ASSERT_EQ(IMG_CommandConverter_Convert(ic, state, Keep(IMG_Command_InitClip_Create(heap.job())), f.filter(), 0), 0);
  EXPECT_EQ(f.lines, (Lines{"SetRectangleClip 1 (1,1)(5,5)", "InitClip", "RestoreClip", "SaveClip"}));
  EXPECT_EQ(IMG_CommandConverter_Release(ic), -1);  // refused while the clip is saved
  // The refused release has already counted the reference down; it is set back so that the last
  // release below works normally.
  ic->referenceCount = 1;
  f.lines.clear();
  ASSERT_EQ(ic->finish(ic, f.filter()), 0);
  EXPECT_EQ(f.lines, (Lines{"RestoreClip"}));
  // Another clip mode fails.
  IMG_Command* odd = Keep(IMG_Command_SetRectangleClip_Create(heap.job(), 3, &a, &b));
  EXPECT_EQ(IMG_CommandConverter_Convert(ic, state, odd, f.filter(), 0), -1);
  EXPECT_EQ(IMG_CommandConverter_Release(ic), 0);
  // The converter only points at the mask sequence, which has to outlive it and is destroyed
  // separately.
  EXPECT_EQ(IMG_CommandSequence_Destroy(mask), 0);
}

TEST_F(ConverterTest, ChainPassesOnAndFinishesDownTheLine) {
  IMG_CommandSequence* mask = IMG_CommandSequence_Create(heap.job(), 1, 136, state);
  IMG_CommandConverter* ic = IMG_CommandConverterIc_Create(heap.job(), mask, 0);
  ASSERT_NE(ic, nullptr);
  IMG_CommandConverter* dm = IMG_CommandConverterDiToDm_Create(heap.job(), 0, 0, 0, nullptr, 1);
  // Append takes its own reference, so dm stands at 2: one for the test and one for its
  // predecessor.
  ASSERT_EQ(IMG_CommandConverter_Append(ic, dm), 0);
  EXPECT_EQ(dm->referenceCount, 2);
  EXPECT_EQ(IMG_CommandConverter_Append(ic, dm), -1);  // no loops
  IMG_CommandConverter_Release(dm);  // the chain holds it now
  // The image passes the clip converter and is turned by the next one; the
  // attribute reaches the state first.
  IMG_Command* width = Keep(IMG_Command_SetStrokeWidth_Create(heap.job(), 3));
  const Lines lines = Convert(ic, {width, TwoColour({0, 0, 0, 255, 255, 255})});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SetLineWidth 3");
  EXPECT_EQ(lines[1].rfind("DrawImageMask", 0), 0u);
  EXPECT_EQ(state->strokeWidth, width);
  // Finishing without a clip met does nothing.
  EXPECT_EQ(IMG_CommandConverter_Release(ic), 0);  // takes the chain
  EXPECT_EQ(IMG_CommandSequence_Destroy(mask), 0);
  EXPECT_EQ(IMG_CommandConverterIc_Create(heap.job(), nullptr, 0), nullptr);
}

}  // namespace
