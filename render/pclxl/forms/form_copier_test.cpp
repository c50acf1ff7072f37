/*
 * Feeds hand-built form bytes to XlCopyFormBytes and checks the status, the values read from
 * comments and the bytes that come out. Small helpers assemble each form from a shared stream
 * header, resolution comments and one placement block. One table holds forms that are adapted,
 * another forms that are refused; the other tests cover comments, where copying ends, what stays
 * unchanged, and whether a strict reader accepts an adapted form.
 */
#include "pclxl/forms/form_copier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pclxl/testing/reader/pxl_reader.h"

namespace form_copier_test {

using Bytes = std::vector<uint8_t>;

// Tokens are split at white space, so "D3 64" gives two bytes. A token that is no hex number makes
// std::stoul throw.
Bytes Hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A Comment operator whose data is `text` (uint16 length, as the module writes it).
Bytes CommentOp(const std::string& text) {
  // The length goes low byte first: "FormResoX=600" has 13 characters, so 0D 00 follows the two
  // tags. Two bytes can declare at most 65535 characters.
  Bytes out = {0xC8, 0xC1, static_cast<uint8_t>(text.size()), static_cast<uint8_t>(text.size() >> 8)};
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), {0xF8, 0x81, 0x47});
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Real32XY(float x, float y) {
  Bytes out = {0xD5, 0, 0, 0, 0, 0, 0, 0, 0};
  // The floats keep the byte order of the machine running the test, which matches the stream on a
  // little-endian host: 1.5 becomes 00 00 C0 3F.
  std::memcpy(&out[1], &x, 4);
  std::memcpy(&out[5], &y, 4);
  return out;
}

const Bytes kHeader = Text(") HP-PCL XL;2;1;form\n");
const Bytes kResolution600 = Cat({CommentOp("FormResoX=600"), CommentOp("FormResoY=600"), CommentOp("ColorMode=2")});
// SetPageOrigin (100, -50), SetPageScale (1.5, 2), SetPageRotation 90.
const Bytes kPlacement = Cat({Hex("D3 64 00 CE FF F8 2A 75"), Real32XY(1.5f, 2.0f), Hex("F8 2B 77 C3 5A 00 F8 29 76")});

XlFormAdaptation At(int32_t x, int32_t y, bool rotate = false) {
  XlFormAdaptation a;
  a.jobResolutionX = x;
  a.jobResolutionY = y;
  a.rotate = rotate;
  // The page size counts only for a turned form, where the origin is subtracted from it: 4960 -
  // 100 = 4860 (FC 12) and 7014 + 50 = 7064 (98 1B).
  a.pageWidth = 4960;
  a.pageHeight = 7014;
  return a;
}

TEST(FormCopier, AdaptsPlacementToTheJob) {
  struct Case {
    const char* name;
    Bytes form;
    XlFormAdaptation adaptation;
    Bytes placement;  // what kPlacement becomes
  };
  // Origins and scales are multiplied by job resolution over form resolution, each axis by itself:
  // from 600 to 300 the x origin 100 becomes 50 (32 00) and the scale 1.5 becomes 0.75, while from
  // 600 to 1200 the y origin -50 becomes -100 (9C FF). Turning adds 180 to a whole-number angle,
  // 90 to 270 (0E 01); the real 90.0 of the last case stays as it is.
  const Case cases[] = {
      {"same resolution: unchanged", Cat({kHeader, kResolution600, kPlacement}), At(600, 600), kPlacement},
      {"600 dpi form in a 1200 dpi job: origin and scale doubled", Cat({kHeader, kResolution600, kPlacement}),
       At(1200, 1200), Cat({Hex("D3 C8 00 9C FF F8 2A 75"), Real32XY(3.0f, 4.0f), Hex("F8 2B 77 C3 5A 00 F8 29 76")})},
      {"axes scaled apart", Cat({kHeader, kResolution600, kPlacement}), At(300, 1200),
       Cat({Hex("D3 32 00 9C FF F8 2A 75"), Real32XY(0.75f, 4.0f), Hex("F8 2B 77 C3 5A 00 F8 29 76")})},
      {"no resolution comments: unscaled", Cat({kHeader, kPlacement}), At(1200, 1200), kPlacement},
      {"a resolution comment over 32 bytes sets nothing",
       Cat({kHeader, CommentOp("FormResoX=600                        "), kPlacement}), At(1200, 1200), kPlacement},
      {"turned: origin mirrored, angle after a scale turned",
       Cat({kHeader, kResolution600, kPlacement}), At(600, 600, true),
       Cat({Hex("D3 FC 12 98 1B F8 2A 75"), Real32XY(1.5f, 2.0f), Hex("F8 2B 77 C3 0E 01 F8 29 76")})},
      {"an angle in another type is copied", Cat({kHeader, Hex("C5 00 00 B4 42 F8 29 76")}), At(600, 600, true),
       Hex("C5 00 00 B4 42 F8 29 76")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XlFormCopy copy = XlCopyFormBytes(c.form, c.adaptation);
    ASSERT_EQ(copy.status, XlFormCopyStatus::kComplete) << copy.errorOffset;
    ASSERT_GE(copy.bytes.size(), c.placement.size());
    // An adapted value takes as many bytes as the one it replaces. The placement ends each form,
    // so it is compared from the back.
    ASSERT_EQ(copy.bytes.size(), c.form.size());
    EXPECT_EQ(Bytes(copy.bytes.end() - static_cast<std::ptrdiff_t>(c.placement.size()), copy.bytes.end()),
              c.placement);
  }
}

TEST(FormCopier, ReadsTheFormsComments) {
  const XlFormCopy copy = XlCopyFormBytes(Cat({kHeader, kResolution600, CommentOp("EndJob")}), At(1200, 1200));
  ASSERT_EQ(copy.status, XlFormCopyStatus::kComplete);
  EXPECT_EQ(copy.formResolutionX, 600);
  EXPECT_EQ(copy.formResolutionY, 600);
  EXPECT_EQ(copy.colourMode, 2);
}

TEST(FormCopier, RefusesFormsThatCannotBeReplayedWhole) {
  struct Case {
    const char* name;
    Bytes form;
    XlFormAdaptation adaptation;
    XlFormCopyStatus status;
  };
  // The two range cases pass the signed 16-bit maximum of 32767: 20480 (00 50) doubled gives
  // 40960, and -32768 (00 80) mirrored on a page 4960 wide gives 37728.
  const Case cases[] = {
      {"a value without its attribute", Cat({kHeader, Hex("C1 05 00 75")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"a value with a two-byte attribute", Cat({kHeader, Hex("C1 05 00 F9 2A 00")}), At(600, 600),
       XlFormCopyStatus::kMalformed},
      {"an array longer than the file", Cat({kHeader, Hex("C8 C1 FF 00 41 42 F8 81 47")}), At(600, 600),
       XlFormCopyStatus::kMalformed},
      {"an array whose length is a real", Cat({kHeader, Hex("C8 C5 00 00 80 3F 41 F8 81 47")}), At(600, 600),
       XlFormCopyStatus::kMalformed},
      {"embedded data past the end", Cat({kHeader, Hex("FA 10 00 00 00 01 02")}), At(600, 600),
       XlFormCopyStatus::kMalformed},
      {"embedded data of 4 GB", Cat({kHeader, Hex("FA FF FF FF FF 01")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"a stream header without its line end", Text(") HP-PCL XL;2;1"), At(600, 600), XlFormCopyStatus::kMalformed},
      {"a cut attribute", Cat({kHeader, Hex("F8")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"BeginPage", Cat({kHeader, Hex("43")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"EndSession", Cat({kHeader, Hex("42")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"a stream executed from the form", Cat({kHeader, Hex("C8 C1 05 00 4D 41 43 52 4F F8 8B 5E")}), At(600, 600),
       XlFormCopyStatus::kMalformed},
      {"a font defined in the form", Cat({kHeader, Hex("4F")}), At(600, 600), XlFormCopyStatus::kMalformed},
      {"an origin beyond 16 bits at the job's resolution",
       Cat({kHeader, kResolution600, Hex("D3 00 50 00 00 F8 2A 75")}), At(1200, 1200),
       XlFormCopyStatus::kOutOfRange},
      {"a turned origin beyond 16 bits", Cat({kHeader, Hex("D3 00 80 00 00 F8 2A 75")}), At(600, 600, true),
       XlFormCopyStatus::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XlFormCopy copy = XlCopyFormBytes(c.form, c.adaptation);
    EXPECT_EQ(copy.status, c.status);
    // A refused form leaves no partial bytes that a caller could send by mistake.
    EXPECT_TRUE(copy.bytes.empty());
  }
}

TEST(FormCopier, EndsAtAByteOfNoClass) {
  const Bytes drawing = Cat({kHeader, Hex("61 60")});
  // 43 and 42 are refused as operators in the table above, so kComplete shows that reading stopped
  // at 1B and never reached them.
  const XlFormCopy copy = XlCopyFormBytes(Cat({drawing, Hex("1B 43 42")}), At(600, 600));
  ASSERT_EQ(copy.status, XlFormCopyStatus::kComplete);
  EXPECT_EQ(copy.bytes, drawing);
}

// Text pages set their writing mode before the text; the form keeps it.
TEST(FormCopier, CopiesTheWritingModeOfText) {
  const Bytes form = Cat({kHeader, Hex("61 C0 00 F8 AC 56 60")});
  const XlFormCopy copy = XlCopyFormBytes(form, At(600, 600));
  ASSERT_EQ(copy.status, XlFormCopyStatus::kComplete) << copy.errorOffset;
  EXPECT_EQ(copy.bytes, form);
}

// A form as a form job writes it, adapted for a 1200 dpi job: the reader
// accepts the result as a form file and finds the comments in it.
TEST(FormCopier, AdaptedFormStaysAValidForm) {
  const Bytes form = Cat({kHeader, kResolution600, Hex("61"), kPlacement,
                          Hex("C0 02 F8 03 6A C0 00 F8 05 79 C8 C0 03 FF 00 00 F8 0B 63 E0 0A 0A 64 64 F8 42 A0 60"),
                          CommentOp("EndJob")});
  const XlFormCopy copy = XlCopyFormBytes(form, At(1200, 1200));
  ASSERT_EQ(copy.status, XlFormCopyStatus::kComplete);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.framed = false;
  const pxl_testing::Result read = pxl_testing::ReadPclXl(copy.bytes, options);
  ASSERT_TRUE(read.ok()) << read.Describe();
  // The comments are copied as they stand: the result still says 600 although its positions now
  // fit 1200, so adapting it a second time would scale it again.
  EXPECT_EQ(read.comments, (std::vector<std::string>{"FormResoX=600", "FormResoY=600", "ColorMode=2", "EndJob"}));
}

}  // namespace form_copier_test
