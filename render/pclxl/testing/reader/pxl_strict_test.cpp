// Strict mode on small hand-written streams: one page that keeps every rule
// (read and drawn), and for each rule a page or job that breaks just it.
#include <gtest/gtest.h>

#include <string>

#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"

namespace pxl_testing {
namespace {

// Drawing is off unless asked for, so tests that only look at errors leave it out and tests that
// look at pixels must pass true.
Options WithMode(Mode mode, bool draw = false) {
  Options o;
  o.mode = mode;
  o.draw = draw;
  return o;
}

// A bitmap font "Font": header (technology 254, one character, "BR" 300 dpi
// and the closing segment) and the character 'A', an 8 x 8 block whose top
// stands 8 pixels above the baseline.
constexpr const char* kFont =
    "C8 C0 04 46 6F 6E 74 F8 A8 C0 00 F8 A9 4F"
    "C1 18 00 F8 A7 50 FB 18 00 00 00 00 FE 00 00 01 42 52 00 00 00 04 01 2C 01 2C FF FF 00 00 00 00 51"
    "C8 C0 04 46 6F 6E 74 F8 A8 52"
    "C1 41 00 F8 A2 C2 12 00 00 00 F8 A3 53 FB 12 00 00 00 00 00 08 00 08 00 08 FF FF FF FF FF FF FF FF 54";

// Every operator strict mode knows, in the forms the module writes, on a
// one-inch page at 300 dpi.
const std::string kEveryOperator = std::string(
    "C8 C0 00 F8 81 47"                                   // Comment ""
    "BF FA 03 00 00 00 61 62 63"                          // PassThrough "abc"
    "C0 02 F8 03 6A"                                      // SetColorSpace eRGB
    "C0 00 F8 09 79"                                      // pen gray 0
    "C1 03 00 F8 4B 7A"                                   // PenWidth 3
    "C0 01 F8 47 71  C0 01 F8 48 72  C1 0A 00 F8 49 73"   // cap, join, miter
    "C9 C0 02 0A 00 05 00 F8 4A C1 03 00 F8 43 70"        // dash (10, 5) offset 3
    "C0 00 F8 4E 70"                                      // solid line
    "C0 00 F8 46 6E  C0 01 F8 54 7F  C0 CC F8 2C 7B  C0 00 F8 2D 78  C0 00 F8 2D 7C"
    "61 D3 0A 00 0A 00 F8 2A 75  C3 5A 00 F8 29 76  D5 00 00 00 40 00 00 00 40 F8 2B 77 60"
    "C0 00 F8 53 E0 00 00 FF FF F8 42 68  69"             // clip rectangle, clip to page
    "C0 00 F8 05 79"                                      // null pen
    "C8 C0 03 FF 00 00 F8 0B 63"                          // brush red
    "E0 0A 0A 64 64 F8 42 A0"                             // Rectangle (10,10)-(100,100)
    "C8 C0 03 00 00 FF F8 0B 63"                          // brush blue
    "E3 C8 00 0A 00 2C 01 64 00 F8 42 98"                 // Ellipse (200,10)-(300,100)
    "C0 00 F8 09 63"                                      // brush black
    "85 D0 0A 96 F8 4C 6B  D0 64 96 F8 45 9B"             // path (10,150) line to (100,150)
    "C1 02 00 F8 4D C0 01 F8 50 9D FB 04 00 14 A6 00"     // LineRelPath (0,20) (-90,0)
    "84 C0 00 F8 53 62"                                   // close, clip replace
    "C1 03 00 F8 4D C0 00 F8 50 93 FB 06 14 14 28 28 3C 0A"  // BezierPath
    "C1 03 00 F8 4D C0 01 F8 50 95 FB 06 05 05 0A 0A 0F 00"  // BezierRelPath
    "86 69 85"                                            // paint, clip to page
    "C0 01 F8 03 6A"                                      // SetColorSpace eGray
    "D0 FA 96 F8 4C 6B"                                    // cursor (250,150)
    "C0 00 F8 64 C0 02 F8 62 C1 02 00 F8 6C C1 02 00 F8 6B D1 28 00 28 00 F8 67 B0"
    "C1 00 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B1 FB 04 00 FF 00 00"              // row 0: black, white
    "C1 01 00 F8 6D C1 01 00 F8 63 C0 01 F8 65 B1 FB 05 01 FF 00 FF 00"           // row 1 by run length: white, black
    "B2"
    "C0 00 F8 64 C0 02 F8 62 C1 02 00 F8 6C C1 02 00 F8 6B D1 08 00 08 00 F8 67"
    "C3 00 00 F8 69 C0 00 F8 68 B3"
    "C1 00 00 F8 6D C1 02 00 F8 63 C0 00 F8 65 C0 01 F8 6E B4 FB 04 00 FF FF 00 B5"
    "C3 00 00 F8 08 D3 01 00 00 00 F8 0C 63"              // pattern brush at origin (1,0)
    "E3 0A 00 C8 00 64 00 2C 01 F8 42 A0") +              // Rectangle (10,200)-(100,300)
    kFont +
    "C0 00 F8 09 63"
    "C8 C0 04 46 6F 6E 74 F8 A8 C5 00 00 40 41 F8 A6 C1 00 00 F8 AA 6F"          // SetFont "Font" 12
    "D0 C8 E6 F8 4C 6B  C8 C0 01 41 F8 AB CB C0 01 0A 00 F8 AF A8"          // 'A' at (200,230)
    "C8 C0 04 46 6F 6E 74 F8 A8 55";                                             // RemoveFont

// Shows that the rules are not too tight: each form in the stream has to pass strict mode, and the
// pixels show that the operators were also carried out. When an operator is added to the rule
// table, add it to kEveryOperator as well.
TEST(StrictReader, ReadsAndDrawsAPageOfEveryOperator) {
  const std::vector<uint8_t> job = Job(OnePage(kEveryOperator));
  const Result r = ReadPclXl(job, WithMode(Mode::kStrict, true));
  // These are assertions and not expectations because the lines below index pages[0], which must
  // not happen after a failed read.
  ASSERT_TRUE(r.ok()) << r.Describe();
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& p = r.pages[0];
  // One inch at 300 dpi makes 300 pixels each way, so stream coordinates can be used directly as
  // pixel positions in the probes.
  ASSERT_EQ(p.width, 300);
  ASSERT_EQ(p.height, 300);
  // The stream holds one Comment with an empty text. It must arrive as one empty entry and not be
  // dropped.
  EXPECT_EQ(r.comments, std::vector<std::string>{""});
  // One pixel to look at, with its expected colour as 0xRRGGBB and a label for the failure
  // message.
  struct Probe {
    const char* what;
    int x, y;
    uint32_t rgb;
  };
  // Probes keep away from edges, so rounding at an outline does not decide the result. The ellipse
  // fills the box (200,10)-(300,100), with centre (250,55) and radii 50 and 45. The point (203,13)
  // is 47 and 42 away, and 0.88 + 0.87 is more than 1, so it lies outside although the box holds
  // it. The glyph is 8 pixels high on a baseline at 230, so it covers rows 222 to 229: 226 is
  // inside and 220 above.
  const Probe probes[] = {
      {"inside the red rectangle", 50, 50, 0xFF0000},
      {"inside the blue ellipse", 250, 55, 0x0000FF},
      {"outside the ellipse, in its box corner", 203, 13, 0xFFFFFF},
      {"inside the black path", 50, 160, 0x000000},
      {"the image's row 0, left: black", 255, 155, 0x000000},
      {"the image's row 0, right: white", 275, 155, 0xFFFFFF},
      {"the image's row 1, left: white", 255, 175, 0xFFFFFF},
      {"the image's row 1, right: black", 275, 175, 0x000000},
      {"the pattern's white column", 11, 205, 0xFFFFFF},
      {"the pattern's black column", 14, 205, 0x000000},
      {"inside the glyph", 203, 226, 0x000000},
      {"above the glyph", 203, 220, 0xFFFFFF},
  };
  // Expectations let the remaining probes run after a miss, so one failure shows which shapes are
  // affected.
  for (const Probe& probe : probes) EXPECT_EQ(p.At(probe.x, probe.y), probe.rgb) << probe.what;
}

// One job that breaks a rule, with what each of the two modes should make of it.
struct BrokenCase {
  // Goes into the trace of a failure; it has no influence on the outcome.
  const char* name;
  std::vector<uint8_t> job;
  // The text is searched for inside the whole message, so keep it long enough to single out one
  // rule.
  const char* strict_error;  // a part of the message strict mode gives
  bool format_reads;         // whether format mode takes the job
};

// The table of broken jobs. Each should break one rule only: strict mode stops at its first
// finding, and a second fault could hide the one meant. Cases that reuse kFont cut it at the text
// "C1 41", so respacing that string or changing the character code would make the cut miss.
std::vector<BrokenCase> BrokenCases() {
  // Wraps drawing bytes in a page and a job that are otherwise in order, so the fault lies in the
  // hex given.
  const auto page = [](const std::string& hex) { return Job(OnePage(hex)); };
  // Opens an image and leaves it open, so that a case can append its own block. As the expected
  // messages show, it has 2 rows that take 8 bytes together. Cases that test the blocks close it
  // with B2 themselves, while cases about nesting leave it open on purpose.
  const std::string image_begin =
      "C0 01 F8 03 6A D0 00 00 F8 4C 6B "
      "C0 00 F8 64 C0 02 F8 62 C1 02 00 F8 6C C1 02 00 F8 6B D1 02 00 02 00 F8 67 B0 ";
  // The last column tells two kinds of rule apart. True marks a habit of the module, which format
  // mode does not insist on; false marks a breach that format mode refuses too. Replacements on
  // binary text pass an explicit length of 4 because some of those literals contain a zero byte,
  // and a string_view built from the pointer alone would end there and match too little.
  return {
      // Framing.
      {"spaced_language_switch", Job(OnePage(""), "\x1b%-12345X@PJL ENTER LANGUAGE = PCLXL\n"), "not a PJL command", true},
      {"no_universal_exit", Job(OnePage(""), "@PJL ENTER LANGUAGE=PCLXL\n"), "universal exit", false},
      {"protocol_class_3", Job(OnePage(""), "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n", ") HP-PCL XL;3;0;x\n"), "protocol class", true},
      {"no_end_session", Replace(Job(OnePage("")), "\x49\x42\x1b", "\x49\x1b"), "before EndSession", false},
      {"no_trailer", [] { auto j = Job(OnePage("")); j.resize(j.size() - 27); return j; }(), "without a trailer", true},
      {"trailer_without_end_of_job", Replace(Job(OnePage("")), "@PJL EOJ", "@PJL XYZ"), "no end of job", true},
      // Nesting.
      {"end_page_outside_a_page", Job(Hex("44")), "EndPage (0x44): without BeginPage", false},
      {"page_inside_a_page", page(kPageHex), "inside a page", false},
      {"pop_without_push", page("60"), "without PushGS", false},
      {"push_left_open", page("61"), "graphics state still pushed", true},
      {"drawing_inside_an_image", page(image_begin + "85"), "NewPath (0x85) inside an image", false},
      {"end_image_outside_an_image", page("B2"), "outside an image", false},
      {"read_char_outside_a_character", page("C1 41 00 F8 A2 C2 01 00 00 00 F8 A3 53 FB 01 00"), "outside BeginChar", false},
      {"read_pattern_outside_a_pattern", page("C1 00 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B4 FB 04 00 00 00 00"), "outside a raster pattern", false},
      {"read_font_header_outside_a_header", page("C1 01 00 F8 A7 50 FB 01 00"), "outside a font header", false},
      {"read_stream_outside_a_stream", page("C2 01 00 00 00 F8 8C 5C FB 01 00"), "outside a stream", false},
      {"comment_inside_an_image", page(image_begin + "C8 C0 00 F8 81 47"), "Comment (0x47) inside an image", false},
      {"font_header_inside_a_character", page(std::string(kFont).substr(0, std::string(kFont).find("C1 41")) + "C8 C0 01 58 F8 A8 C0 00 F8 A9 4F"), "inside a character", false},
      {"character_of_an_unknown_font", page("C8 C0 01 58 F8 A8 52 54"), "header was not read", false},
      // Data types, attribute identifiers and the attributes of operators.
      {"sint32_value", page("C4 03 00 00 00 F8 4B 7A"), "sint32 is not one the module writes", true},
      {"uint16_box", page("E1 0A 00 0A 00 64 00 64 00 F8 42 A0"), "uint16_box is not one the module writes", true},
      {"value_without_identifier", page("C0 01 F8 03 C0 02 6A"), "not followed by an attribute identifier", false},
      {"identifier_without_value", page("F8 03 6A"), "no value before it", false},
      {"attribute_of_another_operator", page("C0 CC F8 2C C0 00 F8 2D 7B"), "TxMode (0x2D) is not an attribute", true},
      {"required_attribute_missing", page("A0"), "lacks BoundingBox", false},
      {"attribute_of_another_type", page("C0 03 F8 4B 7A"), "PenWidth (0x4B) as ubyte", true},
      {"attribute_given_twice", page("C0 CC F8 2C C0 CC F8 2C 7B"), "given twice", true},
      {"operator_the_module_never_sends", page("E0 00 00 0A 0A F8 42 A1"), "RectanglePath (0xA1) is not one the module sends", true},
      {"two_byte_identifier", page("C0 CC F9 2C 00 7B"), "two-byte identifier", true},
      // Embedded data.
      {"data_after_an_operator_without_data", page("E0 00 00 0A 0A F8 42 A0 FB 01 00"), "takes no embedded data", false},
      {"read_image_without_data", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 00 F8 65 B1 B2"), "has no embedded data", false},
      {"short_data_with_a_long_length", page("C1 01 00 F8 4D C0 00 F8 50 9D FA 02 00 00 00 05 05"), "four-byte length", true},
      {"pass_through_with_a_short_length", page("BF FB 01 61"), "one-byte length", true},
      {"point_list_of_another_length", page("85 D0 00 00 F8 4C 6B C1 02 00 F8 4D C0 00 F8 50 9B FB 02 05 05"), "for 2 points", false},
      // Canonical sizes.
      {"box_in_sint16_that_fits_a_byte", page("E3 0A 00 0A 00 64 00 64 00 F8 42 A0"), "fits a byte form", true},
      {"point_in_sint16_that_fits_a_byte", page("D3 0A 00 0A 00 F8 4C 6B"), "fits a byte form", true},
      {"points_in_sint16_that_fit_sbyte", page("85 D0 00 00 F8 4C 6B C1 02 00 F8 4D C0 03 F8 50 9D FB 08 0A 00 F6 FF 80 FF 7F 00"), "eSInt16 although every value fits eSByte", true},
      {"points_in_uint16_that_fit_ubyte", page("85 D0 00 00 F8 4C 6B C1 01 00 F8 4D C0 02 F8 50 9B FB 04 C8 00 FF 00"), "eUInt16 although every value fits eUByte", true},
      {"curve_points_in_sint16_that_fit_ubyte", page("85 D0 00 00 F8 4C 6B C1 03 00 F8 4D C0 03 F8 50 93 FB 0C 14 00 14 00 C8 00 28 00 FF 00 00 00"), "every value fits eUByte", true},
      {"uint16_count_for_a_short_array", page("C9 C1 02 00 0A 00 05 00 F8 4A 70"), "16-bit count of 2", true},
      {"pad_bytes_multiple_of_4", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 00 F8 65 C0 04 F8 6E B1 FB 08 00 00 00 00 00 00 00 00 B2"), "PadBytesMultiple of 4", true},
      {"dash_offset_of_0", page("C9 C0 02 0A 00 05 00 F8 4A C1 00 00 F8 43 70"), "DashOffset of 0", true},
      {"pattern_origin_of_0", page("C3 00 00 F8 08 D3 00 00 00 00 F8 0C 63"), "PatternOrigin of (0, 0)", false},
      // Images.
      {"first_block_not_at_line_0", page(image_begin + "C1 01 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B1 FB 04 00 00 00 00 B2"), "StartLine 1 where row 0", false},
      {"block_past_the_image", page(image_begin + "C1 00 00 F8 6D C1 03 00 F8 63 C0 00 F8 65 B1 FB 0C 00 00 00 00 00 00 00 00 00 00 00 00 B2"), "past the image's rows", false},
      {"image_ended_early", page(image_begin + "C1 00 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B1 FB 04 00 00 00 00 B2"), "1 of 2 rows were sent", true},
      {"raw_block_of_another_size", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 00 F8 65 B1 FB 09 00 00 00 00 00 00 00 00 00 B2"), "9 bytes of data for 8", true},
      {"run_length_block_short", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 01 F8 65 B1 FB 02 FD 00 B2"), "decodes to 4 bytes for 8", false},
      {"delta_row_block_long", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 03 F8 65 B1 FB 05 00 00 00 00 07 B2"), "longer than its rows", true},
      {"unknown_compression", page(image_begin + "C1 00 00 F8 6D C1 02 00 F8 63 C0 09 F8 65 B1 FB 01 00 B2"), "unknown CompressMode", false},
      // Palettes.
      {"palette_not_padded", page("C0 02 F8 03 C0 02 F8 02 C8 C0 09 00 00 00 00 00 00 00 00 00 F8 06 6A"), "not padded", true},
      {"palette_without_depth", page("C0 02 F8 03 C8 C0 06 00 00 00 FF FF FF F8 06 6A"), "go together", true},
      // Fonts.
      {"font_header_of_another_length", page("C8 C0 01 58 F8 A8 C0 00 F8 A9 4F C1 09 00 F8 A7 50 FB 08 00 00 00 00 FE 00 00 00 51"), "FontHeaderLength says 9", false},
      {"character_of_another_size", page(std::string(kFont).substr(0, std::string(kFont).find("C1 41")) + "C1 41 00 F8 A2 C2 13 00 00 00 F8 A3 53 FB 12 00 00 00 00 00 08 00 08 00 08 FF FF FF FF FF FF FF FF 54"), "CharDataSize says 19", false},
      {"image_block_over_350000_bytes",
       page("C0 01 F8 03 6A D0 00 00 F8 4C 6B C0 00 F8 64 C0 02 F8 62 C1 E8 03 F8 6C C1 E8 03 F8 6B D1 E8 03 E8 03 F8 67 B0 "
            "C1 00 00 F8 6D C1 5F 01 F8 63 C0 01 F8 65 B1 FB 00 B2"), "more than 350,000", false},
      // Enumerations the module writes with one value.
      {"session_in_millimetres", Replace(Job(OnePage("")), std::string_view("\xC0\x00\xF8\x86", 4), std::string_view("\xC0\x01\xF8\x86", 4)), "Measure (0x86) 1", true},
      {"high_byte_first_data", Replace(Job(OnePage("")), std::string_view("\xC0\x01\xF8\x82", 4), std::string_view("\xC0\x00\xF8\x82", 4)), "DataOrg (0x82) 0", false},
      {"landscape_page", Replace(Job(OnePage("")), std::string_view("\xC0\x00\xF8\x28", 4), std::string_view("\xC0\x01\xF8\x28", 4)), "Orientation (0x28) 1", true},
      {"custom_size_in_inches_unit", Replace(Job(OnePage("")), std::string_view("\xC0\x01\xF8\x30", 4), std::string_view("\xC0\x02\xF8\x30", 4)), "CustomMediaSizeUnits (0x30) 2", true},
      // Comments and whitespace.
      {"comment_as_uint16_array", page("C9 C0 01 41 00 F8 81 47"), "CommentData (0x81) as uint16_array", true},
      {"whitespace_between_tokens", page("C0 CC 20 F8 2C 7B"), "whitespace", true},
  };
}

// Runs each job through both modes, so a case fails when strict mode grows too lax and also when
// format mode grows too strict.
TEST(StrictReader, RefusesEachBrokenRule) {
  for (const BrokenCase& c : BrokenCases()) {
    // Names the case in every failure below it; without this the messages would not tell which row
    // of the table was at fault.
    SCOPED_TRACE(c.name);
    // An empty job would be no test of the rule. Being an assertion, this ends the whole test and
    // not just the one case.
    ASSERT_FALSE(c.job.empty());
    const Result strict = ReadPclXl(c.job, WithMode(Mode::kStrict));
    EXPECT_FALSE(strict.ok());
    // Being refused is not enough: the message must be the one for this rule, or a job broken by
    // accident in some other way would pass for a good case.
    EXPECT_NE(strict.error.find(c.strict_error), std::string::npos) << strict.Describe();
    const Result format = ReadPclXl(c.job, WithMode(Mode::kFormat));
    // Compared with the expected flag instead of simply being true, since some cases break the
    // format itself.
    EXPECT_EQ(format.ok(), c.format_reads) << format.Describe();
  }
}

// Point lists whose values need a 16-bit PointType keep the sizing rule.
TEST(StrictReader, TakesPointListsThatNeedSixteenBits) {
  // The first two lists need 16 bits for different reasons. Beside -1 no unsigned byte will do and
  // for 200 no signed one, so only sint16 is left; 40000 is beyond both byte types and beyond
  // sint16. The third is already in a byte form and checks that negative values are accepted
  // there.
  const struct {
    const char* name;
    const char* page;
  } cases[] = {
      {"sint16 for 200 beside -1", "85 D0 00 00 F8 4C 6B C1 01 00 F8 4D C0 03 F8 50 9D FB 04 C8 00 FF FF 86"},
      {"uint16 for 40000", "85 D0 00 00 F8 4C 6B C1 01 00 F8 4D C0 02 F8 50 9B FB 04 40 9C 0A 00 86"},
      {"sbyte for -5", "85 D0 14 14 F8 4C 6B C1 01 00 F8 4D C0 01 F8 50 9D FB 02 FB 05 86"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = ReadPclXl(Job(OnePage(c.page)), WithMode(Mode::kStrict));
    EXPECT_TRUE(r.ok()) << r.Describe();
  }
}

// A form overlay: the stream "MACRO" defined before the page (a stream
// header line, then PushGS, a red box, PopGS) and executed on it.
std::vector<uint8_t> OverlayJob(const std::string& macro_drawing, const std::string& length_fix = "") {
  // The drawing bytes come as hex. The second parameter, a decimal number as text, replaces the
  // declared stream length; left empty, the true length is used.
  std::vector<uint8_t> macro;
  // The stream starts with a header line of its own, and its 18 bytes count towards the declared
  // length.
  Append(&macro, std::string_view(") HP-PCL XL;2;1;x\n"));
  Append(&macro, Hex(macro_drawing));
  std::vector<uint8_t> pages = Hex("C8 C1 05 00 4D 41 43 52 4F F8 8B 5B C2");
  // Only the declared StreamDataLength is altered. The embedded data below keeps its true size, so
  // the scanner still finds the following operators and the disagreement is the sole fault.
  const uint32_t length = length_fix.empty() ? uint32_t(macro.size()) : uint32_t(std::stoul(length_fix));
  // Written low byte first in four bytes: a length of 47 becomes 2F 00 00 00.
  for (int i = 0; i < 4; ++i) pages.push_back(uint8_t(length >> (8 * i)));
  Append(&pages, Hex("F8 8C 5C FB"));
  // The embedded length is a single byte here, so header line and drawing together must stay
  // within 255 bytes; a longer macro would have its size cut off by the cast.
  pages.push_back(uint8_t(macro.size()));
  Append(&pages, macro);
  pages.push_back(0x5D);
  // The page pushes the graphics state around the call, so what the stream sets does not outlast
  // it.
  Append(&pages, OnePage("61 C8 C1 05 00 4D 41 43 52 4F F8 8B 5E 60"));
  return Job(pages);
}

// These are 29 bytes, which with the 18 of the header line make 47. The box runs from (10,10) to
// (100,100). The length test and the pixel probes below rest on these figures.
constexpr const char* kRedBox = "61 C0 02 F8 03 6A C0 00 F8 05 79 C8 C0 03 FF 00 00 F8 0B 63 E0 0A 0A 64 64 F8 42 A0 60";

// Runs the overlay once as it should be and then in three broken forms, to show that strict rules
// also reach into a stream's content.
TEST(StrictReader, RunsAFormOverlayStream) {
  const Result r = ReadPclXl(OverlayJob(kRedBox), WithMode(Mode::kStrict, true));
  ASSERT_TRUE(r.ok()) << r.Describe();
  ASSERT_EQ(r.pages.size(), 1u);
  // The first point lies inside the box and the second outside it. Together they show that the
  // stream was executed, and that it painted no more than its box.
  EXPECT_EQ(r.pages[0].At(50, 50), 0xFF0000u);
  EXPECT_EQ(r.pages[0].At(150, 150), 0xFFFFFFu);

  struct Broken {
    const char* name;
    std::vector<uint8_t> job;
    const char* error;
  };
  // The length 46 is one less than the true 47, the smallest lie there is. The second case needs
  // the words "of the stream" in the message, so the error must say that it arose inside the
  // stream and not on the page. The third stream runs itself by name, so reading ends only because
  // nesting has a limit.
  const Broken broken[] = {
      {"a length other than its data", OverlayJob(kRedBox, "46"), "StreamDataLength says 46"},
      {"a rule broken inside the stream", OverlayJob("E3 0A 00 0A 00 64 00 64 00 F8 42 A0"), "of the stream: Rectangle (0xA0): BoundingBox (0x42) in a 16-bit form"},
      {"a stream executing itself", OverlayJob("C8 C1 05 00 4D 41 43 52 4F F8 8B 5E"), "more than four deep"},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    const Result s = ReadPclXl(b.job, WithMode(Mode::kStrict));
    // Drawing is off here, and only the message is tested; an accepted job has no such text and
    // fails as well.
    EXPECT_NE(s.error.find(b.error), std::string::npos) << s.Describe();
  }
}

// A form file is the bare content of a stream: a header line and operators, with no job language
// around them, no session and no page.
TEST(StrictReader, ReadsAFormFileWithoutSession) {
  std::vector<uint8_t> form;
  Append(&form, std::string_view(") HP-PCL XL;2;1;x\n"));
  // Two comments enclose a small rectangle between a push and a pop, so the graphics state is
  // level again at the end.
  Append(&form, Hex("C8 C0 01 41 F8 81 47 61 E0 00 00 0A 0A F8 42 A0 60 C8 C0 06 45 6E 64 4A 6F 62 F8 81 47"));
  Options o = WithMode(Mode::kStrict);
  // Tells the reader not to expect the surrounding job commands, which this input lacks.
  o.framed = false;
  const Result r = ReadPclXl(form, o);
  ASSERT_TRUE(r.ok()) << r.Describe();
  // The whole list is compared, so both texts must arrive in stream order and nothing may be
  // added.
  EXPECT_EQ(r.comments, (std::vector<std::string>{"A", "EndJob"}));
}

}  // namespace
}  // namespace pxl_testing
