// The JBIG encoder checked against jbigkit, an independent implementation of
// the standard: every image we code must decode to the same pixels, and
// where both encoders are given the same options the bytes must agree.
#include "jbig/sif_jbig.h"

#include <gtest/gtest.h>

extern "C" {
#include <jbig.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "jbig/test_images.h"
#include "jbig/test_output.h"

namespace {

using jbig_testing::BiLevel;
using jbig_testing::Collect;
using Bytes = std::vector<uint8_t>;

// The record is big; tests keep it on the heap, where the sanitizer sees any
// access past its end.
std::unique_ptr<SIF_JBIG_Encoder> NewEncoder(int32_t mode = 0) {
  // make_unique value-initialises the record, so Init starts from the default member values. A
  // refused Init is recorded as a test failure, but the record is still returned.
  auto enc = std::make_unique<SIF_JBIG_Encoder>();
  EXPECT_EQ(0, SIF_JBIG_Init(enc.get(), mode, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *enc));
  return enc;
}

// The settings a test can vary in Encode. An empty {} means 128-line stripes, no option bits and
// MX 0.
struct Params {
  uint32_t l0 = 128;
  uint8_t options = 0;
  uint32_t mx = 0;
};

// Where the stripe markers came out: the index of the line whose output
// ended with them.
struct Coded {
  Bytes bytes;
  std::vector<uint32_t> sdnormAfter;
  std::vector<uint32_t> newlenAfter;
};

// `before` is the output size ahead of the line, so n counts the bytes that this one line
// produced. The tail is compared `extra` bytes before the end: SDNORM followed by NEWLEN is FF 02
// FF 05 plus four length bytes, so the comparison starts eight bytes from the end.
void NoteMarkers(const Bytes& out, size_t before, uint32_t line, Coded& coded) {
  const size_t n = out.size() - before;
  auto ends_with = [&](std::initializer_list<uint8_t> tail, size_t extra) {
    // Without this bound a line that produced few or no bytes would match the marker of an earlier
    // line and count it twice.
    if (n < tail.size() + extra) return false;
    return std::equal(tail.begin(), tail.end(), out.end() - static_cast<long>(tail.size() + extra));
  };
  if (ends_with({0xff, 0x02}, 0)) coded.sdnormAfter.push_back(line);
  if (ends_with({0xff, 0x02, 0xff, 0x05}, 4)) {
    coded.sdnormAfter.push_back(line);
    coded.newlenAfter.push_back(line);
  }
}

// Runs the whole push sequence: set parameters, header, start, one call per line, finish. The
// setters' answers are not looked at because the first error sticks, and WriteHeader then answers
// it.
Coded Encode(const BiLevel& img, const Params& setup) {
  Coded coded;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), img.width, img.height);
  SIF_JBIG_SetStripeLines(enc.get(), setup.l0);
  SIF_JBIG_SetOptions(enc.get(), setup.options);
  SIF_JBIG_SetMX(enc.get(), setup.mx);
  SIF_JBIG_SetOutput(enc.get(), Collect, &coded.bytes);
  EXPECT_EQ(0, SIF_JBIG_WriteHeader(enc.get()));
  EXPECT_EQ(0, SIF_JBIG_Start(enc.get()));
  for (uint32_t y = 0; y < img.height; ++y) {
    // Must be taken afresh for each line, since NoteMarkers looks at this line's output alone.
    const size_t before = coded.bytes.size();
    EXPECT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(y)));
    NoteMarkers(coded.bytes, before, y, coded);
  }
  EXPECT_EQ(0, SIF_JBIG_Finish(enc.get()));
  return coded;
}

// jbigkit's decoder; a stream with NEWLEN first gets its header's YD fixed,
// as jbigkit expects of its callers.
struct Decoded {
  // Stays -1 until the decoder has run. The image is filled in when the result is JBG_EOK and is
  // otherwise left default.
  int result = -1;
  BiLevel image;
};

// Takes the stream by value because jbg_newlen rewrites the header in place, and the caller's
// bytes must stay as the encoder wrote them. Byte 19 is the options byte of the 20-byte header,
// hence the size test before it is read.
Decoded DecodeWithJbigkit(Bytes bie) {
  Decoded out;
  if (bie.size() >= 20 && (bie[19] & JBG_VLENGTH)) jbg_newlen(bie.data(), bie.size());
  jbg_dec_state s;
  jbg_dec_init(&s);
  size_t used = 0;
  // A stream that stops before its last stripe is complete gives JBG_EAGAIN and not JBG_EOK, so
  // callers that demand JBG_EOK also catch a missing end.
  out.result = jbg_dec_in(&s, bie.data(), bie.size(), &used);
  if (out.result == JBG_EOK) {
    out.image = BiLevel(static_cast<uint32_t>(jbg_dec_getwidth(&s)), static_cast<uint32_t>(jbg_dec_getheight(&s)));
    // The decoder owns its image and jbg_dec_free releases it, so the pixels are copied out first.
    // The copy length comes from our image, which relies on both sides packing rows into whole
    // bytes without further padding.
    std::memcpy(out.image.bits.data(), jbg_dec_getimage(&s, 0), out.image.bits.size());
  }
  jbg_dec_free(&s);
  return out;
}

// jbigkit's output callback. `file` is the Bytes vector handed to jbg_enc_init, and each call
// appends one chunk to it.
void AppendBytes(unsigned char* start, size_t len, void* file) {
  static_cast<Bytes*>(file)->insert(static_cast<Bytes*>(file)->end(), start, start + len);
}

// The reference encoder for the byte comparison. jbigkit wants non-const plane pointers, so it
// works on a copy of the image. setup.mx is not passed on, so the result is comparable for setups
// with MX 0.
Bytes EncodeWithJbigkit(const BiLevel& img, const Params& setup) {
  Bytes out;
  BiLevel copy = img;
  unsigned char* planes[1] = {copy.bits.data()};
  jbg_enc_state s;
  jbg_enc_init(&s, img.width, img.height, 1, planes, AppendBytes, &out);
  jbg_enc_layers(&s, 0);
  // Order, MX and MY are given as 0 explicitly in place of jbigkit's own defaults. They are header
  // bytes, so any other value would make the streams differ before the first coded byte.
  jbg_enc_options(&s, 0, setup.options, setup.l0, 0, 0);
  jbg_enc_out(&s);
  jbg_enc_free(&s);
  return out;
}

// Position of the first two-byte marker at or after `from`, or the size.
size_t FindMarker(const Bytes& bytes, size_t from, uint8_t code) {
  // A plain byte scan is enough in coded data, where a real 0xFF is followed by a stuffed 0x00 and
  // cannot look like a marker. Header fields are not stuffed, so callers start at offset 20.
  for (size_t i = from; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xff && bytes[i + 1] == code) return i;
  return bytes.size();
}

// Pixels compared within the width; padding bits do not count.
::testing::AssertionResult SamePixels(const BiLevel& want, const BiLevel& got) {
  // Sizes are compared first, so that the pixel loop does not ask the smaller image for a position
  // it lacks.
  if (want.width != got.width || want.height != got.height)
    return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", want " << want.width
                                         << "x" << want.height;
  for (uint32_t y = 0; y < want.height; ++y)
    for (uint32_t x = 0; x < want.width; ++x)
      if (want.Get(x, y) != got.Get(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
  return ::testing::AssertionSuccess();
}

// Walks the stripe data after the header: every 0xFF in coded data is
// stuffed with 0x00, only SDNORM, NEWLEN and ATMOVE markers appear, and no
// stripe's coded data ends in a 0x00 of its own.
::testing::AssertionResult WellFormed(const Bytes& bie) {
  if (bie.size() < 20) return ::testing::AssertionFailure() << "no header";
  // True while the last byte seen was a 0x00 of the coded data itself. The 0x00 stuffed after an
  // 0xFF does not count: 12 00 FF 02 is refused, while FF 00 FF 02 is accepted.
  bool lastWasZero = false;
  for (size_t i = 20; i < bie.size(); ++i) {
    if (bie[i] != 0xff) {
      lastWasZero = bie[i] == 0;
      continue;
    }
    if (i + 1 >= bie.size()) return ::testing::AssertionFailure() << "0xFF at the end";
    // Steps onto the byte after the 0xFF, so the loop's own increment then moves past the pair.
    const uint8_t m = bie[++i];
    if (m == 0x00) {
      lastWasZero = false;
      continue;
    }
    if (m == 0x02 && lastWasZero) return ::testing::AssertionFailure() << "coded data ends in 0x00 at " << i;
    // Skips the marker's operands, which are not stuffed and may hold 0xFF: four length bytes for
    // NEWLEN, and for ATMOVE four bytes of YAT plus tx and ty. `i` stands on the marker code, so
    // adding 4 or 6 lands on the last operand.
    if (m == 0x05) i += 4;
    else if (m == 0x06) i += 6;
    else if (m != 0x02) return ::testing::AssertionFailure() << "marker " << int(m) << " at " << i;
    lastWasZero = false;
  }
  return ::testing::AssertionSuccess();
}

// --- Round trips through jbigkit, over a table of images and options.

struct ImageCase {
  std::string name;
  BiLevel image;
  uint32_t l0;
  uint8_t options;  // added to the option set of the run
  // jbigkit's closing bytes of a stripe whose coded data is all zeros are
  // not a function of the coder state (77 x 2 and 77 x 3 blank pages in
  // one-line stripes end their second stripe with 0x48 and 0x38); any value
  // in the final interval decodes, so such cases compare pixels only.
  bool jbigkitBytesStable = true;
};

// The order and content must be the same on each call: test parameters are indices taken from one
// call and used on the list that Cases keeps from another.
std::vector<ImageCase> ImageCases() {
  // Ink on the outermost pixels, 0 and 32767, and in the last 20 columns, so that the templates
  // reach into the white bytes on both sides of the widest line the record can hold.
  BiLevel edges = jbig_testing::Blank(SIF_JBIG_MAX_WIDTH, 3);
  edges.Set(0, 0);
  edges.Set(SIF_JBIG_MAX_WIDTH - 1, 1);
  edges.Fill(SIF_JBIG_MAX_WIDTH - 20, 2, SIF_JBIG_MAX_WIDTH, 3);
  BiLevel specks = jbig_testing::Blank(2003, 120);
  const BiLevel noise = jbig_testing::Noise(2003, 120, 15, 1);
  // Rows that keep their noise are unevenly spaced: the step is 1 + y % 5, giving 0, 1, 3, 7, 10,
  // 11, 13, 17, 20 and so on. Specks therefore meet both inked and blank rows above them.
  for (uint32_t y = 0; y < specks.height; y += 1 + y % 5)
    for (uint32_t x = 0; x < specks.width; ++x)
      if (noise.Get(x, y)) specks.Set(x, y);
  BiLevel blankThenInk = jbig_testing::Blank(1500, 60);
  const BiLevel text = jbig_testing::TextLike(1500, 60, 16);
  // Rows 0 to 39 stay white and 40 to 59 receive text. Both images have the same width, so a row
  // of one fits a row of the other.
  for (uint32_t y = 40; y < 60; ++y) std::memcpy(blankThenInk.Row(y), text.Row(y), text.Stride());
  return {
      {"Blank", jbig_testing::Blank(64, 16), 128, 0},
      {"Black", jbig_testing::Black(64, 16), 128, 0},
      {"Text", jbig_testing::TextLike(1728, 300, 1), 128, 0},
      {"Halftone", jbig_testing::Halftone(513, 200, 2), 200, 0},
      {"Noise", jbig_testing::Noise(200, 90, 3, 50), 128, 0},
      {"SparseNoise", jbig_testing::Noise(300, 60, 4, 3), 16, 0},
      {"Width1", jbig_testing::Noise(1, 40, 5, 50), 128, 0},
      {"Width7", jbig_testing::Noise(7, 40, 6, 30), 128, 0},
      {"Width13", jbig_testing::TextLike(13, 40, 7), 128, 0},
      {"Width1001", jbig_testing::Halftone(1001, 30, 8), 128, 0},
      {"OneRow", jbig_testing::Noise(100, 1, 9, 20), 128, 0},
      {"OnePixelBlack", jbig_testing::Black(1, 1), 1, 0},
      {"StripesOfOne", jbig_testing::TextLike(77, 40, 10), 1, 0, false},
      {"StripesOfThree", jbig_testing::Halftone(77, 100, 11), 3, 0},
      {"FaxStripes", jbig_testing::TextLike(1728, 300, 12), 128, SIF_JBIG_VLENGTH},
      {"FaxStripesExact", jbig_testing::TextLike(1728, 256, 13), 128, SIF_JBIG_VLENGTH},
      {"FaxShort", jbig_testing::TextLike(1728, 100, 14), 128, SIF_JBIG_VLENGTH},
      {"MaxWidth", edges, 128, 0},
      // Long white stretches in white surroundings, broken now and then:
      // the coder's white runs, across renormalisations and state changes.
      {"Specks", specks, 40, 0},
      {"WideBlank", jbig_testing::Blank(4000, 20), 128, 0},
      {"BlankThenInk", blankThenInk, 128, 0},
  };
}

// Built once, on first use, because name generation and test bodies both need it and should not
// depend on the order in which globals are initialised.
const std::vector<ImageCase>& Cases() {
  static const std::vector<ImageCase> cases = ImageCases();
  return cases;
}

// The parameter is an index into Cases() and the option bits to add to that case's own.
class JbigRoundTrip : public ::testing::TestWithParam<std::tuple<size_t, uint8_t>> {};
// A fixture of its own, so that the byte comparison can be instantiated with the narrower list
// from ComparableCases.
class JbigSameBytes : public JbigRoundTrip {};

TEST_P(JbigRoundTrip, JbigkitDecodesEveryPixel) {
  const ImageCase& c = Cases()[std::get<0>(GetParam())];
  // The OR promotes to int, and brace initialisation refuses to narrow it back, hence the cast.
  const Params setup{c.l0, static_cast<uint8_t>(c.options | std::get<1>(GetParam())), 0};
  const Coded coded = Encode(c.image, setup);
  EXPECT_TRUE(WellFormed(coded.bytes));
  const Decoded decoded = DecodeWithJbigkit(coded.bytes);
  // Fatal on failure, because the decoded image is empty then and comparing pixels would say
  // nothing more.
  ASSERT_EQ(JBG_EOK, decoded.result) << jbg_strerror(decoded.result);
  EXPECT_TRUE(SamePixels(c.image, decoded.image));
}

// Builds names such as Text_TwoLineTP. gtest needs them unique within a suite, so case names must
// not repeat. The two-line bit adds 1 and the typical prediction bit adds 2: options 0x48 give
// index 3. VLENGTH belongs to the case and does not show in the suffix.
std::string CaseName(const ::testing::TestParamInfo<JbigRoundTrip::ParamType>& info) {
  static const char* kOptionNames[] = {"ThreeLine", "TwoLine", "ThreeLineTP", "TwoLineTP"};
  const uint8_t o = std::get<1>(info.param);
  return Cases()[std::get<0>(info.param)].name + "_" +
         kOptionNames[((o & SIF_JBIG_LRLTWO) ? 1 : 0) + ((o & SIF_JBIG_TPBON) ? 2 : 0)];
}

const auto kOptionBits = ::testing::Values(uint8_t{0}, SIF_JBIG_LRLTWO, SIF_JBIG_TPBON,
                                         uint8_t(SIF_JBIG_LRLTWO | SIF_JBIG_TPBON));

INSTANTIATE_TEST_SUITE_P(Images, JbigRoundTrip,
                         ::testing::Combine(::testing::Range<size_t>(0, ImageCases().size()), kOptionBits), CaseName);

// Where jbigkit's encoder can be given the same options: it writes no NEWLEN
// of its own accord.
TEST_P(JbigSameBytes, AsJbigkitEncoder) {
  const ImageCase& c = Cases()[std::get<0>(GetParam())];
  const Params setup{c.l0, static_cast<uint8_t>(c.options | std::get<1>(GetParam())), 0};
  EXPECT_EQ(EncodeWithJbigkit(c.image, setup), Encode(c.image, setup).bytes);
}

// Leaves out cases with VLENGTH, where our stream can hold a NEWLEN that jbigkit's lacks, and
// those marked unstable. What remains are indices into the full list, so they still fit Cases().
std::vector<size_t> ComparableCases() {
  std::vector<size_t> out;
  const std::vector<ImageCase> cases = ImageCases();
  for (size_t i = 0; i < cases.size(); ++i)
    if (!(cases[i].options & SIF_JBIG_VLENGTH) && cases[i].jbigkitBytesStable) out.push_back(i);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Images, JbigSameBytes, ::testing::Combine(::testing::ValuesIn(ComparableCases()), kOptionBits),
                         CaseName);

// --- Stream layout.

TEST(JbigStream, HeaderFieldsAreBigEndianInTheirPlaces) {
  Bytes out;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 1728, 300);
  SIF_JBIG_SetStripeLines(enc.get(), 128);
  SIF_JBIG_SetOptions(enc.get(), SIF_JBIG_VLENGTH);
  SIF_JBIG_SetMX(enc.get(), 5);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  ASSERT_EQ(0, SIF_JBIG_WriteHeader(enc.get()));
  // By offset: DL, D, P and a fill byte, XD in 4 to 7, YD in 8 to 11, L0 in 12 to 15, then MX, MY,
  // order and options. 1728 is 0x06C0, 300 is 0x012C and 128 is 0x80.
  EXPECT_EQ((Bytes{0, 0, 1, 0, 0, 0, 0x06, 0xc0, 0, 0, 0x01, 0x2c, 0, 0, 0, 0x80, 5, 0, 0, 0x20}), out);
  // Writing the header ends the phase in which parameters may be set.
  EXPECT_EQ(SIF_JBIG_STATE_VALIDATED, enc->state);
}

TEST(JbigStream, SingleWhitePixelIsHeaderAndSdnorm) {
  // One MPS decision leaves only zero bytes after FLUSH, and zeros before a
  // marker are dropped.
  const Coded coded = Encode(jbig_testing::Blank(1, 1), {});
  ASSERT_EQ(22u, coded.bytes.size());
  EXPECT_EQ((Bytes{0xff, 0x02}), Bytes(coded.bytes.begin() + 20, coded.bytes.end()));
  // The end of the image closes the stripe, although just one of its 128 possible lines was coded.
  EXPECT_EQ(std::vector<uint32_t>{0}, coded.sdnormAfter);
}

TEST(JbigStream, BitsBeyondTheWidthDoNotMatter) {
  BiLevel clean = jbig_testing::TextLike(21, 30, 20);
  BiLevel dirty = clean;
  // 21 pixels take three bytes, 24 bits, so the low three bits of the last byte in each row lie
  // beyond the width. Setting them must not leak into the contexts of pixels near the right edge.
  for (uint32_t y = 0; y < dirty.height; ++y) dirty.Row(y)[dirty.Stride() - 1] |= 0x07;
  EXPECT_EQ(Encode(clean, {}).bytes, Encode(dirty, {}).bytes);
}

// The two lists hold the 0-based lines after whose output each marker is expected, in the form
// Encode reports them.
struct StripeCase {
  uint32_t yd;
  uint32_t l0;
  uint8_t options;
  std::vector<uint32_t> sdnormAfter;
  std::vector<uint32_t> newlenAfter;
};

TEST(JbigStream, StripesCloseWithSdnormAndNewlenFollowsTheRightStripe) {
  const StripeCase cases[] = {
      {300, 128, SIF_JBIG_VLENGTH, {127, 255, 299}, {255}},
      {256, 128, SIF_JBIG_VLENGTH, {127, 255}, {255}},
      {100, 128, SIF_JBIG_VLENGTH, {99}, {}},
      {300, 128, 0, {127, 255, 299}, {}},
      {300, 300, 0, {299}, {}},
      {5, 2, SIF_JBIG_VLENGTH | SIF_JBIG_LRLTWO | SIF_JBIG_TPBON, {1, 3, 4}, {3}},
  };
  for (const StripeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "YD " << c.yd << " L0 " << c.l0 << " options " << int(c.options));
    const BiLevel img = jbig_testing::TextLike(64, c.yd, c.yd);
    const Coded coded = Encode(img, {c.l0, c.options, 0});
    EXPECT_EQ(c.sdnormAfter, coded.sdnormAfter);
    EXPECT_EQ(c.newlenAfter, coded.newlenAfter);
    if (!c.newlenAfter.empty()) {
      // NEWLEN carries the current YD.
      const size_t at = FindMarker(coded.bytes, 20, 0x05);
      // The marker takes two bytes and the length the next four, at + 2 to at + 5. FindMarker
      // answers the stream size when there is no marker, so that case fails here as well.
      ASSERT_LT(at + 5, coded.bytes.size());
      const uint8_t* yd = coded.bytes.data() + at + 2;
      EXPECT_EQ(c.yd, uint32_t(yd[0]) << 24 | uint32_t(yd[1]) << 16 | uint32_t(yd[2]) << 8 | yd[3]);
    }
    const Decoded decoded = DecodeWithJbigkit(coded.bytes);
    ASSERT_EQ(JBG_EOK, decoded.result);
    EXPECT_TRUE(SamePixels(img, decoded.image));
  }
}

// Codes rows 32 to 63 twice: as the second stripe of a whole image, where adapted states and the
// lines above carry over, and as an image of their own, which starts with fresh states and white
// above. Equal bytes would mean the coder was reset between stripes.
TEST(JbigStream, SecondStripeCarriesTheStatesOfTheFirst) {
  const BiLevel img = jbig_testing::TextLike(120, 64, 21);
  BiLevel lower(120, 32);
  std::memcpy(lower.bits.data(), img.Row(32), lower.bits.size());
  const Coded whole = Encode(img, {32, 0, 0});
  const Coded alone = Encode(lower, {32, 0, 0});
  // The first stripe ends at the first SDNORM of the whole image.
  const size_t firstEnd = FindMarker(whole.bytes, 20, 0x02);
  ASSERT_LT(firstEnd, whole.bytes.size());
  // Skips the two marker bytes. Both sides of the comparison run to the end of their stream and
  // include the closing SDNORM.
  const Bytes secondStripe(whole.bytes.begin() + static_cast<long>(firstEnd) + 2, whole.bytes.end());
  EXPECT_NE(secondStripe, Bytes(alone.bytes.begin() + 20, alone.bytes.end()));
}

TEST(JbigStream, LinesAfterTheLastAreIgnored) {
  const BiLevel img = jbig_testing::TextLike(40, 10, 22);
  Bytes out;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 40, 10);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  for (uint32_t y = 0; y < 10; ++y) SIF_JBIG_EncodeLine(enc.get(), img.Row(y));
  const Bytes complete = out;
  // A surplus line is answered with 0 and not with a state error, so a caller may go on feeding
  // after the announced height has been reached.
  EXPECT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(0)));
  EXPECT_EQ(complete, out);
  EXPECT_EQ(10u, SIF_JBIG_GetLinesCoded(enc.get()));
  // Once the image is complete this answers L0, here 128, and not the ten lines the stripe really
  // held. The stripe and plane indices have likewise moved past the last one, to 1.
  EXPECT_EQ(128u, SIF_JBIG_GetStripeLinesCoded(enc.get()));
  EXPECT_EQ(1u, SIF_JBIG_GetStripeIndex(enc.get()));
  EXPECT_EQ(1u, SIF_JBIG_GetPlaneIndex(enc.get()));
}

TEST(JbigStream, FinishEarlyLeavesTheOpenStripeUnclosed) {
  const BiLevel img = jbig_testing::Noise(40, 10, 23, 40);
  Bytes out;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 40, 10);
  SIF_JBIG_SetStripeLines(enc.get(), 4);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  for (uint32_t y = 0; y < 6; ++y) SIF_JBIG_EncodeLine(enc.get(), img.Row(y));
  const size_t size = out.size();
  EXPECT_EQ(6u, SIF_JBIG_GetLinesCoded(enc.get()));
  EXPECT_EQ(2u, SIF_JBIG_GetStripeLinesCoded(enc.get()));
  EXPECT_EQ(0, SIF_JBIG_Finish(enc.get()));
  // Finish emits nothing for an open stripe: neither the coder's remaining bytes nor an SDNORM. A
  // decodable stream needs all its lines coded, or a shorter length set, before Finish.
  EXPECT_EQ(size, out.size());
  EXPECT_EQ(SIF_JBIG_STATE_FINISHED, enc->state);
  // One SDNORM only: the first stripe's.
  size_t markers = 0;
  for (size_t i = 20; i + 1 < out.size(); ++i) markers += out[i] == 0xff && out[i + 1] == 0x02;
  EXPECT_EQ(1u, markers);
  EXPECT_EQ(SIF_JBIG_ERR_STATE, SIF_JBIG_EncodeLine(enc.get(), img.Row(6)));
}

// --- Limits and bad input.

struct LimitCase {
  const char* what;
  uint32_t xd, yd, l0, planes, mx;
  int32_t error;
};

TEST(JbigLimits, ParametersOutsideTheProfileAreRefused) {
  // 257 planes are tried because P is kept in eight bits, where 257 would turn into 1 and pass. In
  // the last case XD, YD and L0 are all 0, and XD is reported because it is checked first.
  const LimitCase cases[] = {
      {"widest line", 32768, 1, 1, 1, 127, 0},
      {"width 0", 0, 10, 128, 1, 0, SIF_JBIG_ERR_XD},
      {"width 32769", 32769, 10, 128, 1, 0, SIF_JBIG_ERR_XD},
      {"width 2^32-1", 0xffffffff, 10, 128, 1, 0, SIF_JBIG_ERR_XD},
      {"height 0", 100, 0, 128, 1, 0, SIF_JBIG_ERR_YD},
      {"stripe of 0 lines", 100, 10, 0, 1, 0, SIF_JBIG_ERR_L0},
      {"two planes", 100, 10, 128, 2, 0, SIF_JBIG_ERR_P},
      {"257 planes is not 1", 100, 10, 128, 257, 0, SIF_JBIG_ERR_P},
      {"MX 128", 100, 10, 128, 1, 128, SIF_JBIG_ERR_MX},
      {"first error sticks", 0, 0, 0, 1, 0, SIF_JBIG_ERR_XD},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both entry points must refuse on their own, since Start may be called without a header. Each
    // gets a new encoder because an error sticks.
    for (auto op : {SIF_JBIG_WriteHeader, SIF_JBIG_Start}) {
      Bytes out;
      auto enc = NewEncoder();
      SIF_JBIG_SetSize(enc.get(), c.xd, c.yd);
      SIF_JBIG_SetStripeLines(enc.get(), c.l0);
      SIF_JBIG_SetPlanes(enc.get(), c.planes);
      SIF_JBIG_SetMX(enc.get(), c.mx);
      SIF_JBIG_SetOutput(enc.get(), Collect, &out);
      EXPECT_EQ(c.error, op(enc.get()));
      if (c.error) {
        // Parameters are checked before the first byte goes out, so a refused header leaves no
        // partial output.
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(c.error, SIF_JBIG_EncodeLine(enc.get(), Bytes(8).data()));
        EXPECT_EQ(0u, SIF_JBIG_GetXD(enc.get()));
        EXPECT_EQ(0u, SIF_JBIG_GetYD(enc.get()));
        EXPECT_EQ(c.error, SIF_JBIG_GetError(enc.get()));
      }
    }
  }
}

// Reads a header through the byte slot, as a caller that parses a stream
// would; the answer is ReadHeader's.
struct Reader {
  // The stream to read and the position of the next byte. `next` also lets a test see how far the
  // header reader went.
  const Bytes* bytes;
  size_t next = 0;
};

// A byte of -1 is how the shared slot asks for input, so any other value here means the encoder
// tried to write. Past the end it answers 0.
int ReadByte(SIF_JBIG_Encoder*, int byte, void* user) {
  EXPECT_EQ(-1, byte);
  auto* r = static_cast<Reader*>(user);
  return r->next < r->bytes->size() ? (*r->bytes)[r->next++] : 0;
}

int32_t ReadHeaderFrom(SIF_JBIG_Encoder* enc, const Bytes& header, size_t pushed = 0, Reader* reader = nullptr) {
  Reader own{&header, pushed};
  if (!reader) reader = &own;
  reader->bytes = &header;
  reader->next = pushed;
  SIF_JBIG_SetOutput(enc, ReadByte, reader);
  // Pushed-back bytes come out last in, first out, so the prefix is pushed from its end and
  // header[0] is read first. The callback goes on at index `pushed`. With pushed = 0 the loop body
  // does not run.
  for (size_t i = pushed; i-- > 0;) SIF_JBIG_PushBack(enc, header[i]);
  return SIF_JBIG_ReadHeader(enc);
}

TEST(JbigLimits, OtherHeaderFieldsOutsideTheProfileAreRefused) {
  // DL, D and MY have no setters: a header read from elsewhere brings them.
  struct {
    size_t offset;
    uint8_t value;
    int32_t error;
  } const cases[] = {{0, 1, SIF_JBIG_ERR_DL}, {1, 1, SIF_JBIG_ERR_D}, {17, 1, SIF_JBIG_ERR_MY}};
  for (const auto& c : cases) {
    // A valid header for 8 x 1 pixels with one-line stripes. Each case spoils a single byte: 0 is
    // DL, 1 is D and 17 is MY.
    Bytes header = {0, 0, 1, 0, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    header[c.offset] = c.value;
    auto enc = NewEncoder();
    // Reading accepts the bad value and answers 0; the profile is enforced when Start validates
    // the parameters.
    ASSERT_EQ(0, ReadHeaderFrom(enc.get(), header));
    EXPECT_EQ(c.error, SIF_JBIG_Start(enc.get())) << "offset " << c.offset;
  }
}

TEST(JbigLimits, InitRefusesAnotherLayoutOrMode) {
  SIF_JBIG_Encoder enc;
  EXPECT_EQ(SIF_JBIG_ERR_INIT, SIF_JBIG_Init(&enc, 0, 2, SIF_JBIG_INTERFACE, sizeof enc));
  // Reset by hand so that the next refusal is judged by its own code and not by one left over from
  // the call above.
  enc.error = 0;
  EXPECT_EQ(SIF_JBIG_ERR_INIT, SIF_JBIG_Init(&enc, 0, SIF_JBIG_VERSION, 3, sizeof enc));
  enc.error = 0;
  EXPECT_EQ(SIF_JBIG_ERR_INIT, SIF_JBIG_Init(&enc, 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof enc - 1));
  enc.error = 0;
  EXPECT_EQ(SIF_JBIG_ERR_MODE, SIF_JBIG_Init(&enc, 3, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof enc));
  // A valid Init clears the error.
  EXPECT_EQ(0, SIF_JBIG_Init(&enc, 2, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof enc));
  EXPECT_EQ(0, SIF_JBIG_GetError(&enc));
  EXPECT_EQ(SIF_JBIG_STATE_INIT, enc.state);
}

TEST(JbigLimits, OperationsOutOfOrderFailWithStateErrorThatSticks) {
  // `before` brings the encoder into a state by legal calls, and `op` is the call that state does
  // not allow.
  struct {
    const char* what;
    void (*before)(SIF_JBIG_Encoder*);
    int32_t (*op)(SIF_JBIG_Encoder*);
  } const cases[] = {
      {"line before start", [](SIF_JBIG_Encoder*) {},
       [](SIF_JBIG_Encoder* e) { return SIF_JBIG_EncodeLine(e, Bytes(1).data()); }},
      {"finish before start", [](SIF_JBIG_Encoder*) {}, SIF_JBIG_Finish},
      {"size after header", [](SIF_JBIG_Encoder* e) { SIF_JBIG_WriteHeader(e); },
       [](SIF_JBIG_Encoder* e) { return SIF_JBIG_SetSize(e, 8, 8); }},
      {"header twice", [](SIF_JBIG_Encoder* e) { SIF_JBIG_WriteHeader(e); }, SIF_JBIG_WriteHeader},
      {"options after start", [](SIF_JBIG_Encoder* e) { SIF_JBIG_Start(e); },
       [](SIF_JBIG_Encoder* e) { return SIF_JBIG_SetOptions(e, 0); }},
      {"output after start", [](SIF_JBIG_Encoder* e) { SIF_JBIG_Start(e); },
       [](SIF_JBIG_Encoder* e) { return SIF_JBIG_SetOutput(e, Collect, nullptr); }},
      {"start twice", [](SIF_JBIG_Encoder* e) { SIF_JBIG_Start(e); }, SIF_JBIG_Start},
      {"finish twice", [](SIF_JBIG_Encoder* e) {
         SIF_JBIG_Start(e);
         SIF_JBIG_Finish(e);
       }, SIF_JBIG_Finish},
      {"pull after start", [](SIF_JBIG_Encoder* e) { SIF_JBIG_Start(e); }, SIF_JBIG_EncodeImage},
      {"header read after start", [](SIF_JBIG_Encoder* e) { SIF_JBIG_Start(e); }, SIF_JBIG_ReadHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out;
    auto enc = NewEncoder();
    SIF_JBIG_SetSize(enc.get(), 8, 2);
    SIF_JBIG_SetOutput(enc.get(), Collect, &out);
    c.before(enc.get());
    // Measured after `before`, which may have written a header, so the comparison shows that the
    // refused call itself wrote nothing.
    const size_t size = out.size();
    EXPECT_EQ(SIF_JBIG_ERR_STATE, c.op(enc.get()));
    EXPECT_EQ(size, out.size());
    // Sticks: even a call that was allowed answers it and does nothing.
    EXPECT_EQ(SIF_JBIG_ERR_STATE, SIF_JBIG_SetParamHook(enc.get(), nullptr, nullptr));
    EXPECT_EQ(0u, SIF_JBIG_GetBytesPerLine(enc.get()));
  }
}

TEST(JbigLimits, NewLengthNeedsVlengthAndShortensTheImage) {
  auto enc = NewEncoder();
  EXPECT_EQ(SIF_JBIG_ERR_NEWLEN, SIF_JBIG_NewLength(enc.get(), 5));

  // A page announced with 300 lines that ends after 200: NEWLEN after the
  // first stripe tells the decoder.
  const BiLevel img = jbig_testing::TextLike(300, 300, 24);
  Bytes out;
  // A new encoder is needed because the NEWLEN error of the first one sticks.
  enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 300, 300);
  SIF_JBIG_SetOptions(enc.get(), SIF_JBIG_VLENGTH);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  for (uint32_t y = 0; y < 300; ++y) {
    if (y == 100) {
      ASSERT_EQ(0, SIF_JBIG_NewLength(enc.get(), 200));
    }
    ASSERT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(y)));
  }
  EXPECT_EQ(200u, SIF_JBIG_GetLinesCoded(enc.get()));
  BiLevel top(300, 200);
  std::memcpy(top.bits.data(), img.bits.data(), top.bits.size());
  const Decoded decoded = DecodeWithJbigkit(out);
  ASSERT_EQ(JBG_EOK, decoded.result);
  EXPECT_TRUE(SamePixels(top, decoded.image));
}

// --- Adaptive template moves.

struct AtRun {
  uint8_t options;
  uint32_t l0;
  // Moves sharing a line counter are all issued before that line is coded.
  std::vector<std::tuple<uint32_t, uint32_t, int>> moves;  // line counter, YAT, tx
};

TEST(JbigAt, MovedTemplatePixelDecodesWithJbigkit) {
  const AtRun runs[] = {
      {0, 32, {{0, 0, 3}}},
      {0, 32, {{0, 0, 24}, {32, 0, 25}, {64, 5, 127}}},
      {0, 32, {{0, 3, 9}, {0, 17, 0}, {32, 1, 60}}},
      {SIF_JBIG_LRLTWO, 32, {{0, 0, 5}, {32, 2, 127}, {64, 0, 0}}},
      {SIF_JBIG_LRLTWO | SIF_JBIG_TPBON, 16, {{16, 4, 30}, {48, 0, 100}}},
  };
  const BiLevel images[] = {jbig_testing::Halftone(500, 96, 25), jbig_testing::Noise(130, 96, 26, 30)};
  for (const AtRun& run : runs) {
    for (const BiLevel& img : images) {
      SCOPED_TRACE(testing::Message() << "options " << int(run.options) << " first tx " << std::get<2>(run.moves[0]));
      Bytes out;
      auto enc = NewEncoder();
      SIF_JBIG_SetSize(enc.get(), img.width, img.height);
      SIF_JBIG_SetStripeLines(enc.get(), run.l0);
      SIF_JBIG_SetOptions(enc.get(), run.options);
      // Sets the highest permitted MX, which the runs with tx 127 need in order not to be refused.
      SIF_JBIG_SetMX(enc.get(), 127);
      SIF_JBIG_SetOutput(enc.get(), Collect, &out);
      SIF_JBIG_WriteHeader(enc.get());
      SIF_JBIG_Start(enc.get());
      for (uint32_t y = 0; y < img.height; ++y) {
        for (const auto& [line, yat, tx] : run.moves)
          if (line == y) {
            ASSERT_EQ(0, SIF_JBIG_MoveAt(enc.get(), yat, tx));
          }
        ASSERT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(y)));
      }
      EXPECT_TRUE(WellFormed(out));
      const Decoded decoded = DecodeWithJbigkit(out);
      ASSERT_EQ(JBG_EOK, decoded.result) << jbg_strerror(decoded.result);
      EXPECT_TRUE(SamePixels(img, decoded.image));
    }
  }
}

// At x = 0 a tx of 127 points 127 pixels left of the line, into the 16th byte before it, which is
// still within the 20 white margin bytes. The ink in columns 0 to 129 makes the moved pixel turn
// from white to black at x = 127.
TEST(JbigAt, FarMoveAtTheWidestLineReadsWhiteLeftOfTheLine) {
  BiLevel img(SIF_JBIG_MAX_WIDTH, 4);
  img.Fill(0, 0, 130, 4);
  img.Fill(SIF_JBIG_MAX_WIDTH - 130, 1, SIF_JBIG_MAX_WIDTH, 3);
  Bytes out;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), img.width, img.height);
  SIF_JBIG_SetMX(enc.get(), 127);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_WriteHeader(enc.get());
  SIF_JBIG_Start(enc.get());
  SIF_JBIG_MoveAt(enc.get(), 0, 127);
  for (uint32_t y = 0; y < img.height; ++y) ASSERT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(y)));
  const Decoded decoded = DecodeWithJbigkit(out);
  ASSERT_EQ(JBG_EOK, decoded.result);
  EXPECT_TRUE(SamePixels(img, decoded.image));
}

TEST(JbigAt, BadMovesAreRefusedButTheirMarkerIsWritten) {
  // With MX 10, the lowest tx accepted is 3 for the three-line template and 5 for the two-line
  // one; the smaller distances tried here are already template pixels.
  struct {
    const char* what;
    uint8_t options;
    int tx;
    int32_t error;
  } const cases[] = {
      {"tx beyond MX", 0, 11, SIF_JBIG_ERR_AT_X},
      {"negative tx", 0, -3, SIF_JBIG_ERR_AT_X},
      {"inside the three-line template", 0, 2, SIF_JBIG_ERR_AT_X},
      {"inside the two-line template", SIF_JBIG_LRLTWO, 4, SIF_JBIG_ERR_AT_X},
      {"first free place, three-line", 0, 3, 0},
      {"first free place, two-line", SIF_JBIG_LRLTWO, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out;
    auto enc = NewEncoder();
    SIF_JBIG_SetOptions(enc.get(), c.options);
    SIF_JBIG_SetMX(enc.get(), 10);
    SIF_JBIG_SetOutput(enc.get(), Collect, &out);
    EXPECT_EQ(c.error, SIF_JBIG_MoveAt(enc.get(), 7, c.tx));
    // A refused move still sends a complete marker, with tx replaced by 0, so its length stays at
    // eight bytes.
    const uint8_t tx = c.error ? 0 : static_cast<uint8_t>(c.tx);
    EXPECT_EQ((Bytes{0xff, 0x06, 0, 0, 0, 7, tx, 0}), out);
  }
}

TEST(JbigAt, MovesOnlyAtStripeBoundariesAndAtMostFour) {
  const BiLevel img = jbig_testing::Noise(16, 8, 27, 50);
  Bytes out;
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 16, 8);
  SIF_JBIG_SetStripeLines(enc.get(), 4);
  SIF_JBIG_SetMX(enc.get(), 20);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_Start(enc.get());
  SIF_JBIG_EncodeLine(enc.get(), img.Row(0));
  EXPECT_EQ(SIF_JBIG_ERR_STATE, SIF_JBIG_MoveAt(enc.get(), 0, 5));
  EXPECT_TRUE(out.empty() || out.back() != 0x06);

  enc = NewEncoder();
  SIF_JBIG_SetMX(enc.get(), 20);
  // Moves are queued before Start as well. Four entries for different lines fill the queue, and
  // the fifth is refused.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(0, SIF_JBIG_MoveAt(enc.get(), uint32_t(i), 5 + i));
  EXPECT_EQ(SIF_JBIG_ERR_AT_QUEUE, SIF_JBIG_MoveAt(enc.get(), 9, 9));
}

TEST(JbigAt, NewestMoveForALineWinsAndMovesApplyInLineOrder) {
  const BiLevel img = jbig_testing::Noise(64, 12, 28, 20);
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 64, 12);
  SIF_JBIG_SetMX(enc.get(), 40);
  SIF_JBIG_Start(enc.get());
  // Given out of order; two for line 2.
  SIF_JBIG_MoveAt(enc.get(), 6, 30);
  SIF_JBIG_MoveAt(enc.get(), 2, 10);
  SIF_JBIG_MoveAt(enc.get(), 2, 12);
  const struct {
    uint32_t line;
    int tx;
    int templateCase;
  } expect[] = {{0, 0, 3}, {1, 0, 3}, {2, 12, 4}, {5, 12, 4}, {6, 30, 5}, {11, 30, 5}};
  uint32_t y = 0;
  for (const auto& e : expect) {
    // `y` runs on from one expectation to the next, so each line is coded once.
    for (; y <= e.line; ++y) ASSERT_EQ(0, SIF_JBIG_EncodeLine(enc.get(), img.Row(y)));
    EXPECT_EQ(e.tx, enc->pl.tx) << "line " << e.line;
    EXPECT_EQ(e.templateCase, enc->templateCase) << "line " << e.line;
  }
}

// --- Parameter hook, pull mode, header reading.

TEST(JbigHook, ProposalsAndAnswersReplaceTheParameters) {
  // Enabled with no function: the proposals are taken.
  Bytes out;
  auto enc = NewEncoder();
  // A height of 0 would be refused without the hook. Enabled in mode 0, the hook proposes YD
  // 0xFFFFFFFF, MX 127 and VLENGTH, while XD keeps its 100.
  SIF_JBIG_SetSize(enc.get(), 100, 0);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_EnableParamHook(enc.get(), 1);
  ASSERT_EQ(0, SIF_JBIG_WriteHeader(enc.get()));
  EXPECT_EQ((Bytes{0, 0, 1, 0, 0, 0, 0, 100, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 128, 127, 0, 0, SIF_JBIG_VLENGTH}),
            out);

  // A function sees every code in order and may refuse a value.
  struct Seen {
    std::vector<int> codes;
  } seen;
  enc = NewEncoder(1);
  SIF_JBIG_SetStripeLines(enc.get(), 7);
  SIF_JBIG_EnableParamHook(enc.get(), 1);
  SIF_JBIG_SetParamHook(
      enc.get(),
      [](SIF_JBIG_Encoder*, int code, uint32_t current, uint32_t* value, void* user) {
        static_cast<Seen*>(user)->codes.push_back(code);
        if (code == SIF_JBIG_PARAM_L0) {  // mode 1 proposes 128
          EXPECT_EQ(7u, current);
          EXPECT_EQ(128u, *value);
        }
        // One pixel beyond the limit, to show that the hook's answers go through the same checks
        // as set values.
        if (code == SIF_JBIG_PARAM_XD) *value = SIF_JBIG_MAX_WIDTH + 1;
      },
      &seen);
  EXPECT_EQ(SIF_JBIG_ERR_XD, SIF_JBIG_Start(enc.get()));
  // The codes after XD were asked too, so all questions come before the first check.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), seen.codes);

  // Disabled: an installed function is not asked.
  enc = NewEncoder();
  // This function would set each parameter to 0, XD among them, and Start would fail if it were
  // called.
  SIF_JBIG_SetParamHook(
      enc.get(), [](SIF_JBIG_Encoder*, int, uint32_t, uint32_t* value, void*) { *value = 0; }, nullptr);
  EXPECT_EQ(0, SIF_JBIG_Start(enc.get()));
}

struct Source {
  const BiLevel* img;
  uint32_t next = 0;
  // Makes NextLine answer null in place of the fourth line.
  bool runDry = false;
};

// Relies on the encoder to ask for no more lines than the image has; the row index is not checked
// here.
const uint8_t* NextLine(SIF_JBIG_Encoder*, void* user) {
  auto* s = static_cast<Source*>(user);
  if (s->runDry && s->next == 3) return nullptr;
  return s->img->Row(s->next++);
}

TEST(JbigPull, PullModeWritesWhatPushModeWrites) {
  const BiLevel img = jbig_testing::TextLike(200, 150, 29);
  const Params setup{64, SIF_JBIG_TPBON, 0};
  Bytes out;
  Source source{&img};
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), img.width, img.height);
  SIF_JBIG_SetStripeLines(enc.get(), setup.l0);
  SIF_JBIG_SetOptions(enc.get(), setup.options);
  SIF_JBIG_SetOutput(enc.get(), Collect, &out);
  SIF_JBIG_SetInput(enc.get(), NextLine, &source);
  SIF_JBIG_WriteHeader(enc.get());
  // Starts and finishes by itself: Start must not be called before it, while writing the header
  // first is allowed.
  EXPECT_EQ(0, SIF_JBIG_EncodeImage(enc.get()));
  EXPECT_EQ(SIF_JBIG_STATE_FINISHED, enc->state);
  // Exactly one request per line, with none after the last.
  EXPECT_EQ(img.height, source.next);
  EXPECT_EQ(Encode(img, setup).bytes, out);
}

TEST(JbigPull, MissingLinesAreAnInputError) {
  const BiLevel img = jbig_testing::Blank(8, 8);
  auto enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 8, 8);
  // Without SetInput there is no source of lines, and that is reported as the same error as a null
  // line.
  EXPECT_EQ(SIF_JBIG_ERR_INPUT, SIF_JBIG_EncodeImage(enc.get()));  // default input

  Source source{&img, 0, true};
  enc = NewEncoder();
  SIF_JBIG_SetSize(enc.get(), 8, 8);
  SIF_JBIG_SetInput(enc.get(), NextLine, &source);
  EXPECT_EQ(SIF_JBIG_ERR_INPUT, SIF_JBIG_EncodeImage(enc.get()));
  // The null answer did not advance the counter, so three lines had been delivered.
  EXPECT_EQ(3u, source.next);
}

TEST(JbigHeader, ReadHeaderTakesBackWhatWriteHeaderWrote) {
  Bytes header;
  auto writer = NewEncoder();
  SIF_JBIG_SetSize(writer.get(), 4321, 1234567);
  SIF_JBIG_SetStripeLines(writer.get(), 99);
  SIF_JBIG_SetMX(writer.get(), 33);
  SIF_JBIG_SetOrder(writer.get(), SIF_JBIG_SMID);
  SIF_JBIG_SetOptions(writer.get(), SIF_JBIG_LRLTWO | SIF_JBIG_TPBON);
  SIF_JBIG_SetOutput(writer.get(), Collect, &header);
  ASSERT_EQ(0, SIF_JBIG_WriteHeader(writer.get()));

  // Eight bytes pushed back, the rest from the byte callback.
  Reader reader{&header};
  auto enc = NewEncoder();
  // Bytes 0 to 7, up to the end of XD, come from the push-back store; bytes 8 to 19 come from the
  // callback.
  ASSERT_EQ(0, ReadHeaderFrom(enc.get(), header, 8, &reader));
  // The reader stops right after the 20 header bytes, so a caller can go on with the stripe data
  // from there.
  EXPECT_EQ(20u, reader.next);
  EXPECT_EQ(4321u, SIF_JBIG_GetXD(enc.get()));
  EXPECT_EQ(1234567u, SIF_JBIG_GetYD(enc.get()));
  EXPECT_EQ(99u, SIF_JBIG_GetStripeLines(enc.get()));
  EXPECT_EQ(33u, SIF_JBIG_GetMX(enc.get()));
  EXPECT_EQ(1u, SIF_JBIG_GetPlanes(enc.get()));
  EXPECT_EQ(SIF_JBIG_SMID, SIF_JBIG_GetOrder(enc.get()));
  EXPECT_EQ(SIF_JBIG_LRLTWO | SIF_JBIG_TPBON, SIF_JBIG_GetOptions(enc.get()));
  // (4321 + 7) / 8 = 541, with the last byte partly used.
  EXPECT_EQ(541u, SIF_JBIG_GetBytesPerLine(enc.get()));
}

TEST(JbigHeader, PushBackHoldsEightBytes) {
  auto enc = NewEncoder();
  // The ninth and tenth bytes are dropped without an error, so slot 7 still holds the value 7.
  for (uint8_t i = 0; i < 10; ++i) EXPECT_EQ(0, SIF_JBIG_PushBack(enc.get(), i));
  EXPECT_EQ(8u, enc->pushedCount);
  EXPECT_EQ(7u, enc->pushed[7]);
}

TEST(JbigOrder, SmidGivesTheSameStreamWithOnePlane) {
  const BiLevel img = jbig_testing::TextLike(90, 70, 30);
  Bytes plain, smid;
  for (auto [order, out] : {std::pair<uint8_t, Bytes*>{0, &plain}, {SIF_JBIG_SMID, &smid}}) {
    auto enc = NewEncoder();
    SIF_JBIG_SetSize(enc.get(), img.width, img.height);
    SIF_JBIG_SetStripeLines(enc.get(), 16);
    SIF_JBIG_SetOrder(enc.get(), order);
    SIF_JBIG_SetOutput(enc.get(), Collect, out);
    // Started without a header on purpose: the order byte in it would differ between the two runs.
    SIF_JBIG_Start(enc.get());
    for (uint32_t y = 0; y < img.height; ++y) SIF_JBIG_EncodeLine(enc.get(), img.Row(y));
    // 70 lines in stripes of 16 give four full stripes and one of six lines.
    EXPECT_EQ(5u, SIF_JBIG_GetStripeIndex(enc.get()));
  }
  EXPECT_EQ(plain, smid);
}

}  // namespace
