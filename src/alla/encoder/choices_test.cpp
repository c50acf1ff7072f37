// The encoder's own choices, bit for bit: which reference a run takes, how
// the order offset renames the references after a run, and when the order
// table changes. The expected bits are written token by token from the code
// tables, not taken from the encoder's tables, which the decoder shares.
#include <gtest/gtest.h>

#include "alla/testing/harness.h"

namespace alla::testing {
namespace {

Bytes encode_grey(Info info, const Bytes& image, int32_t lines) {
  const int32_t width = info.width;
  info.set_image(width, lines, 8);
  Encoded out = encode(info, image, lines, width);
  EXPECT_FALSE(out.error.failed()) << out.error.code;
  EXPECT_EQ(out.total, static_cast<int32_t>(out.streams[0].size()));
  // The decoder agrees on the image.
  Decoded back = decode_one(info, out.streams[0], lines);
  EXPECT_EQ(back.terminated, 0) << back.error.code;
  EXPECT_EQ(back.image, image);
  return out.streams[0];
}

Info grey(int32_t width) {
  Info info;
  info.set_image(width, 1, 8);
  return info;
}

// Order table 1: literal 10, order 0 0, order 1 110, escape 11111.
// Residual table 1: 1 001, -1 010, 2..3 011 s x, 4..7 100 s xx.
// Run table 1: 1 00, 2 010, 3 011, 4..5 100 x. Marker table 6: 100 xxxx.

TEST(AllaEncoderChoices, OrderOffsetAfterARun) {
  // Default references 1 129 128 130 131 over a background of 0:
  //   7  literal, +7 against the unit to the left (the margin)
  //   7 7  run of 2 by the reference to the left, order 0
  //   0 0 0  run of 3 by the line above, which stands at position 1 of the
  //          order list; the run before set the offset, so it is order 0.
  // The run reaches the line end and is written by terminate, before EOI.
  BitWriter expected;
  expected.bits("10 100 0 11").bits("0 010").bits("0 011").bits("11111 100 0010").align();
  EXPECT_EQ(encode_grey(grey(6), {7, 7, 7, 0, 0, 0}, 1), expected.bytes());
}

TEST(AllaEncoderChoices, EqualRunsGoToTheFrontReference) {
  // References 129 (above) and 130 (above right) over a background of 6.
  // After the literal, both see 6 6 6 6 and stop at the last unit: the tie
  // goes to 129, at position 0 (130 would be 110). Its run of 4 sets the
  // offset; the literal after it clears it again.
  Info info = grey(6);
  const int32_t refs[5] = {129, 130, 255, 255, 255};
  info.set_referers(refs);
  info.set_init_value(6);
  BitWriter expected;
  expected.bits("10 100 1 01").bits("0 100 0").bits("10 100 1 01").bits("11111 100 0010").align();
  EXPECT_EQ(encode_grey(info, {1, 6, 6, 6, 6, 1}, 1), expected.bytes());
}

TEST(AllaEncoderChoices, LongerRunOfALaterReferenceWins) {
  // References 129 and 130 over a background of 6, two lines:
  //   6 6 6 9 6
  //   1 6 9 6 6
  Info info = grey(5);
  const int32_t refs[5] = {129, 130, 255, 255, 255};
  info.set_referers(refs);
  info.set_init_value(6);
  BitWriter expected;
  // Line 0: both references run 3 (6 6 6, then 9 over 6): 129, order 0,
  // run 3; literal +3 (011 0 1); the last unit is a run of 1 by 129 again
  // (a tie), pending at the line end.
  expected.bits("0 011").bits("10 011 0 1");
  // Line 1: the pending run cannot grow (1 over 6): order 0, run 1; literal
  // -5 (100 1 01). At unit 1, 129 runs 1 (6 over 6, then 9 over 6) and 130
  // runs 4 (6 9 6 6 over 6 9 6 and the margin's 6): 130 wins, order 1
  // (110), run 4 (100 0), pending until terminate writes it before EOI.
  expected.bits("0 00").bits("10 100 1 01").bits("110 100 0").bits("11111 100 0010").align();
  EXPECT_EQ(encode_grey(info, {6, 6, 6, 9, 6, 1, 6, 9, 6, 6}, 2), expected.bytes());
}

TEST(AllaEncoderChoices, OrderTableSwitchesAtNineNotEight) {
  // One reference (the unit to the left) and runs of at most 1, so every
  // run is order 0 and every other unit a literal. The order balance of a
  // line is its order-0 runs less its literals; a run that reaches the line
  // end counts in the line that writes it.
  Info info = grey(10);
  const int32_t refs[5] = {1, 255, 255, 255, 255};
  info.set_referers(refs);
  info.set_max_run(1);
  const Bytes image = {
      5, 5, 1, 2, 1, 2, 1, 2, 1, 2,  // 1 run, 9 literals: -8, no switch
      1, 2, 1, 2, 1, 2, 1, 2, 1, 1,  // 9 literals, the last run pending: -9, switch to table 2
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // the pending run, 1 literal, 8 runs, 1 pending: +8
      0, 0, 0, 0, 0, 0, 0, 0, 0, 5,  // the pending run, 9 runs, 1 literal: +9, back to table 1
  };
  const std::string lit1 = "10";  // literal in order table 1
  const std::string lit2 = "0";   // and in order table 2
  const std::string run1 = "0 00";
  const std::string run2 = "10 00";
  BitWriter w;
  // Line 0: +5 (100 0 01), run, -4 (100 1 00), then +1 -1 alternating.
  w.bits(lit1 + "100 0 01").bits(run1).bits(lit1 + "100 1 00");
  for (const char* r : {"001", "010", "001", "010", "001", "010", "001"}) w.bits(lit1 + r);
  // Line 1: +1 -1 alternating over nine literals; then marker 0 (11111 100 0000).
  for (const char* r : {"001", "001", "010", "001", "010", "001", "010", "001", "010"}) w.bits(lit1 + r);
  w.bits("11111 100 0000");
  // Line 2 in table 2: the pending run, literal +1, eight runs.
  w.bits(run2).bits(lit2 + "001");
  for (int i = 0; i < 8; ++i) w.bits(run2);
  // Line 3: the pending run, nine runs, literal +5; marker 0; then EOI.
  w.bits(run2);
  for (int i = 0; i < 9; ++i) w.bits(run2);
  w.bits(lit2 + "100 0 01").bits("11111 100 0000").bits("11111 100 0010").align();
  EXPECT_EQ(encode_grey(info, image, 4), w.bytes());
}

}  // namespace
}  // namespace alla::testing
