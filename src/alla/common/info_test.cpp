// The parameter record: setters, normalisation and the derived sizes.
#include "alla/common/info.h"

#include <gtest/gtest.h>

#include <functional>

#include "alla/common/core.h"

namespace alla {
namespace {

// A row breaks or bends one thing on a record that is otherwise accepted, so the code it expects
// can only come from its own change.
struct Case {
  const char* name;
  std::function<void(Info&)> change;
  int32_t error;  // -1: passes
};

TEST(AllaInfo, NormalisationChecksEachGroup) {
  // Rows come in pairs around a limit where there is one. With referers 1, 129, 255 two references
  // are in use, so differer 1 names the second and passes while 2 points past the end. Kind 241
  // passes here although Referer::init_pref() refuses it, so an accepted record can still fail
  // once a line is started.
  const Case cases[] = {
      {"defaults with image_bit", [](Info&) {}, kNoError},
      {"no image_bit", [](Info& i) { i.image_bit = 0; }, kBadIhdr},
      {"image_bit 12", [](Info& i) { i.image_bit = 12; }, kBadIhdr},
      {"tag_bit 4", [](Info& i) { i.set_tag_format(4, 0); }, kBadIhdr},
      {"tag_first 2", [](Info& i) { i.set_tag_format(1, 2); }, kBadIhdr},
      {"ihdr_option 195", [](Info& i) { i.set_ihdr_option(195); }, kNoError},
      {"ihdr_option 196", [](Info& i) { i.set_ihdr_option(196); }, kBadIhdr},
      {"tag on packed pixels", [](Info& i) { i.set_image(8, 1, 4), i.set_tag_format(1, 0); }, kBadIhdr},
      {"negative width", [](Info& i) { i.width = -1; }, kBadIhdr},
      {"referer 200", [](Info& i) { i.referers[2] = 200; }, kBadAprm},
      {"referer 241", [](Info& i) { i.referers[2] = 241; }, kNoError},
      {"referer 0", [](Info& i) { i.referers[0] = 0; }, kBadAprm},
      {"differer 1 of two", [](Info& i) { const int32_t r[5] = {1, 129, 255}; i.set_referers(r), i.differer = 1; }, kNoError},
      {"differer 2 of two", [](Info& i) { const int32_t r[5] = {1, 129, 255}; i.set_referers(r), i.differer = 2; }, kBadAprm},
      {"differ_type 4", [](Info& i) { i.differ_type = 4; }, kBadAprm},
      {"error_table 5", [](Info& i) { i.error_table = 5; }, kBadAprm},
      {"marker_table 4", [](Info& i) { i.marker_table = 4; }, kBadAprm},
      {"max_run negative", [](Info& i) { i.max_run = -3; }, kBadAprm},
      {"conversion without pattern", [](Info& i) { i.set_image(4, 1, 24), i.set_colour_conversion(1); }, kBadBprm},
      {"conversion with pattern 1", [](Info& i) { i.set_image(4, 1, 24), i.set_colour_conversion(1), i.set_sample_pattern(1); }, kNoError},
      {"pattern without conversion", [](Info& i) { i.set_image(4, 1, 24), i.set_sample_pattern(2); }, kBadBprm},
      {"conversion on 32 bits", [](Info& i) { i.set_image(4, 1, 32), i.set_colour_conversion(1), i.set_sample_pattern(1); }, kBadBprm},
      {"4 bits sampled", [](Info& i) { i.set_image(4, 1, 4), i.set_sampling(2, 1); }, kBadBprm},
      {"sampling 3", [](Info& i) { i.set_sampling(1, 3); }, kBadBprm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorRecord error;
    Info info;
    // Gives the record a valid image before the row's change; the rows about image_bit then
    // overwrite it.
    info.set_image(10, 1, 8);
    // Attached before the change, so that a code reported by a setter is seen as well as one from
    // normalisation.
    info.set_error_record(&error);
    c.change(info);
    info.normalize_alla_info();
    EXPECT_EQ(error.code, c.error);
    // A record without an error has no message text to compare, so only the failing rows look at
    // it.
    if (c.error != kNoError) {
      EXPECT_STREQ(error.message, error_message(c.error));
    }
  }
}

// The limits are the highest runs of the code tables: 674 + 2^14 - 1 = 17057 for table 1 and 17 +
// 2^10 - 1 = 1040 for table 2. A max_run of 0 asks for the limit, a larger one is cut down to it
// (1041 gives 1040) and a smaller one such as 5 is kept. Run table 0 turns into table 1 but with
// the limit 1040.
TEST(AllaInfo, MaxRunFollowsTheRunTable) {
  struct {
    int32_t run_table, max_run, want_table, want_run;
  } cases[] = {{1, 0, 1, 17057}, {2, 0, 2, 1040}, {1, 20000, 1, 17057}, {0, 0, 1, 1040}, {2, 1041, 2, 1040}, {1, 5, 1, 5}};
  for (const auto& c : cases) {
    Info info;
    info.set_image(1, 1, 8);
    info.run_table = c.run_table;
    info.max_run = c.max_run;
    info.normalize_alla_info();
    EXPECT_EQ(info.run_table, c.want_table);
    EXPECT_EQ(info.max_run, c.want_run);
  }
  // There is no normalize_alla_info() call here: the limit has to be in place as soon as
  // set_coding() returns.
  Info coded;
  coded.set_coding(2, 1, 6);
  EXPECT_EQ(coded.max_run, 1040);
}

// One record is carried through all the steps, so later checks depend on what earlier ones left
// behind.
TEST(AllaInfo, SettersAndDefaults) {
  Info info;
  EXPECT_EQ(info.referers[0], 1);
  EXPECT_EQ(info.referers[4], 131);
  EXPECT_EQ(info.marker_table, 6);
  EXPECT_EQ(info.tag_differ_type, 2);
  EXPECT_STREQ(Info::version(), "2.4.2");

  // The first 255 ends the list: the 130 and 131 behind it are overwritten with 255, and the count
  // is 2.
  const int32_t list[5] = {1, 129, 255, 130, 131};
  info.set_referers(list);
  EXPECT_EQ(info.referers[3], 255);
  EXPECT_EQ(info.referers[4], 255);
  EXPECT_EQ(info.referer_count(), 2);

  ErrorRecord error;
  info.set_error_record(&error);
  // Two references are in use, so index 2 is one too far; index 1 is accepted below.
  info.set_differ(2);
  EXPECT_EQ(error.code, kBadDiffer);
  // Without the clear, the code of the refused call would still stand when the accepted one is
  // checked.
  error.clear();
  EXPECT_FALSE(error.failed());
  EXPECT_EQ(error.message, nullptr);

  info.set_differ(1);
  EXPECT_FALSE(error.failed());
  info.enable_marker(2);
  // A table 5 set by hand survives enable_marker(2), whereas enable_marker(7) moves the record to
  // table 6.
  info.marker_table = 5;
  info.enable_marker(2);
  EXPECT_EQ(info.marker_table, 5);
  info.enable_marker(7);
  EXPECT_EQ(info.marker_table, 6);

  // The whole group is replaced, not just the two fields set here: referers[4] was 255 and goes
  // back to the 131 of a fresh Aprm.
  Aprm aprm;
  aprm.max_run = 9;
  aprm.init_colour = 7;
  info.set_aprm(aprm);
  EXPECT_EQ(info.max_run, 9);
  EXPECT_EQ(info.referers[4], 131);
  EXPECT_EQ(info.aprm().init_colour, 7);
  info.set_bprm(Bprm{2, 2, 1, 1});
  EXPECT_EQ(info.v_sampling, 2);
  EXPECT_EQ(info.bprm().colour_conversion, 1);
}

TEST(AllaInfo, VersionOnePresets) {
  ErrorRecord error;
  // The presets depend on the pixel depth, so a record without an image reports kNoImageBit and
  // keeps its marker table.
  Info blank;
  blank.set_error_record(&error);
  blank.set_v1_default();
  EXPECT_EQ(error.code, kNoImageBit);
  EXPECT_EQ(blank.marker_table, 6);

  Info grey;
  grey.set_image(8, 1, 8);
  grey.set_v1_default_for_depth(false);
  EXPECT_EQ(grey.marker_table, 5);
  EXPECT_EQ(grey.init_colour, 0);
  EXPECT_EQ(grey.referers[4], 8);

  Info mono;
  mono.set_image(8, 1, 1);
  mono.set_v1_default_for_depth(true);
  EXPECT_EQ(mono.referers[4], 5);

  Info deep;
  deep.set_image(8, 1, 16);
  // The second argument, 7, arrives as the last reference.
  deep.set_v1_preset(1, 7);
  EXPECT_EQ(deep.init_colour, 255);
  EXPECT_EQ(deep.differ_type, 2);
  EXPECT_EQ(deep.differer, 3);
  EXPECT_EQ(deep.error_table, 3);
  EXPECT_EQ(deep.referers[4], 7);
  EXPECT_EQ(deep.run_table, 2);

  Info three;
  three.set_image(8, 1, 8);
  three.set_v1_preset(3, 0);
  EXPECT_EQ(three.run_table, 2);
  EXPECT_EQ(three.error_table, 2);
  Info five;
  five.set_image(8, 1, 8);
  // With 0 as the second argument the last reference becomes 2, so 0 is not stored as a kind.
  five.set_v1_preset(5, 0);
  EXPECT_EQ(five.referers[4], 2);
}

// With pattern 1 a unit holds h * v + 2 bytes and the tag: 2 * 2 + 2 + 1 = 7, and a width of 5
// needs 3 such units. Pattern 2 spreads the same block over its v lines: 6 / 2 = 3 bytes, with 2 *
// 3 = 6 units. The pixel bytes of a line ignore sampling, so they stay at 5 * 3 = 15 without a
// tag.
TEST(AllaInfo, UnitsOfEveryLayout) {
  struct {
    int32_t bits, tag, conversion, h, v, pattern, width;
    int32_t bytes_per_unit, units_per_line, pixel_bytes_per_line;
  } cases[] = {
      {1, 0, 0, 1, 1, 0, 17, 1, 3, 3},    {2, 0, 0, 1, 1, 0, 17, 1, 5, 5},    {4, 0, 0, 1, 1, 0, 17, 1, 9, 9},
      {8, 0, 0, 1, 1, 0, 17, 1, 17, 17},  {16, 3, 0, 1, 1, 0, 5, 3, 5, 15},   {32, 1, 0, 1, 1, 0, 5, 5, 5, 25},
      {24, 0, 1, 1, 1, 1, 5, 3, 5, 15},   {24, 1, 1, 2, 2, 1, 5, 7, 3, 20},   {24, 0, 1, 2, 2, 2, 5, 3, 6, 15},
      {24, 0, 1, 2, 1, 1, 5, 4, 3, 15},   {24, 0, 1, 1, 2, 2, 5, 2, 10, 15},  {8, 0, 0, 2, 1, 0, 5, 1, 3, 5},
      {8, 0, 0, 1, 2, 0, 5, 1, 5, 5},
  };
  for (const auto& c : cases) {
    // The sizes are computed straight from the fields the setters leave; nothing is normalised
    // first.
    Info info;
    info.set_image(c.width, 1, c.bits);
    info.set_tag_format(c.tag, 0);
    info.set_colour_conversion(c.conversion);
    info.set_sampling(c.h, c.v);
    info.set_sample_pattern(c.pattern);
    EXPECT_EQ(info.compute_bytes_per_unit(), c.bytes_per_unit) << c.bits << " " << c.h << c.v << c.pattern;
    EXPECT_EQ(info.compute_units_per_line(), c.units_per_line) << c.bits << " " << c.h << c.v << c.pattern;
    EXPECT_EQ(info.compute_pixel_bytes_per_line(), c.pixel_bytes_per_line) << c.bits;
  }
}

}  // namespace
}  // namespace alla
