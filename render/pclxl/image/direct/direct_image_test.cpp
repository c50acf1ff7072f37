// The JPEG marker walk, the private escape table and the direct image
// transfer's records: what is refused before any byte, how data arriving
// over several calls add up, and what a failed write reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pclxl/image/direct/direct_image.h"
#include "pclxl/image/direct/direct_image_test_record.h"
#include "pclxl/image/direct/jpeg_markers.h"
#include "pclxl/image/direct/private_escape_table.h"
#include "pclxl/testing/pxl_test_jpeg.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/testing/test_sink.h"

namespace {

using Bytes = std::vector<uint8_t>;
using direct_image_test::Record;
using pxl_testing::Hex;

TEST(ParseJpegComponents, WalksMarkersAsFarAsTheBytesGo) {
  const struct {
    const char* name;
    Bytes jpeg;
    int result, components;
  } cases[] = {
      {"libjpeg, three components", pxl_testing::CompressWithLibjpeg(16, 8, 3), 0, 3},
      {"libjpeg, one component", pxl_testing::CompressWithLibjpeg(16, 8, 1), 0, 1},
      {"SOF0 right after SOI", Hex("FF D8 FF C0 00 0B 08 00 10 00 10 01 01 11 00"), 0, 1},
      {"SOF2 after an APP0 and fill bytes", Hex("FF D8 FF E0 00 04 AA BB FF FF FF C2 00 11 08 00 10 00 10 03"), 0, 3},
      {"no SOI", Hex("FF C0 00 0B 08 00 10 00 10 01"), -1, 0},
      {"a marker length of 1", Hex("FF D8 FF E0 00 01 FF C0 00 0B 08 00 10 00 10 01"), -1, 0},
      {"a marker length of 0", Hex("FF D8 FF E1 00 00 FF C0 00 0B 08 00 10 00 10 01"), -1, 0},
      {"a segment past the end", Hex("FF D8 FF E0 01 00 00"), -1, 0},
      {"a length cut in half", Hex("FF D8 FF E0 00"), -1, 0},
      {"a frame header cut short", Hex("FF D8 FF C0 00 0B 08 00 10"), -1, 0},
      {"EOI before a frame", Hex("FF D8 FF E0 00 02 FF D9"), kJpegSawSegment | kJpegSawEnd, 0},
      {"a restart, stuffed bytes, then SOI", Hex("FF D8 12 FF 00 34 FF D0 56 FF D8"), kJpegSawRestart | kJpegSawEnd, 0},
  };
  for (const auto& c : cases) {
    int components = 0;
    EXPECT_EQ(ParseJpegComponents(c.jpeg.data(), &components, uint32_t(c.jpeg.size())), c.result) << c.name;
    EXPECT_EQ(components, c.components) << c.name;
  }
}

TEST(ParseJpegComponents, EveryPrefixEndsWithinItsBytes) {
  // Each prefix is a copy of its own size, so that a read past it is seen.
  const Bytes jpeg = pxl_testing::CompressWithLibjpeg(16, 8, 3);
  int frameAt = -1;
  for (size_t n = 0; n <= jpeg.size(); ++n) {
    const Bytes prefix(jpeg.begin(), jpeg.begin() + long(n));
    int components = 0;
    const int result = ParseJpegComponents(prefix.data(), &components, uint32_t(prefix.size()));
    if (result == 0 && frameAt < 0) frameAt = int(n);
    if (frameAt < 0) {
      EXPECT_EQ(result, -1) << n << " bytes";
    } else {
      EXPECT_EQ(components, 3) << n << " bytes";
    }
  }
  EXPECT_GT(frameAt, 0);
}

TEST(XlLookupPrivateEscapeEntry, RowsByInterfaceVersion) {
  const struct {
    const char* name;
    uint32_t version;
    uint16_t function;
    int result;
    uint32_t flags;
  } cases[] = {
      {"direct transfer at 2.0", 0x02000000, 0x1102, 0, 0},
      {"direct transfer at 2.1", 0x02010000, 0x1102, 0, 16},
      {"the gate", 0x02000000, 0x1101, 0, 0x7F8F},
      {"layout without the layout escape flag", 0x02000000, 0x1104, 0, 799 & ~0xCu},
      {"page colour mode needs 2.1", 0x02000000, 0x1103, -1, 0},
      {"a version of 3.0", 0x03000000, 0x1101, -1, 0},
      {"a version below 2.0", 0x01000000, 0x1102, -1, 0},
      {"an unknown function", 0x02010000, 0x1109, -1, 0},
      {"job owner without the feature set", 0x02000000, 0x1110, -1, 0},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    dev->escape.interfaceVersion = c.version;
    PrivateEscapeFunction row{};
    EXPECT_EQ(XlLookupPrivateEscapeEntry(dev, c.function, &row), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(row.function, c.function) << c.name;
      EXPECT_EQ(row.flags, c.flags) << c.name;
    }
  }
}

class DirectImage : public ::testing::Test {
 protected:
  int Send(const Record& record) {
    const Bytes input = record.Build();
    return DirectImageTransfer(dev_, input.data(), uint32_t(input.size()));
  }
  int Send(const Bytes& input, uint32_t size) { return DirectImageTransfer(dev_, input.data(), size); }

  xltest::Device dev_;
  const Bytes colour_ = pxl_testing::CompressWithLibjpeg(32, 16, 3);
  const Bytes grey_ = pxl_testing::CompressWithLibjpeg(32, 16, 1);
};

bool Contains(const Bytes& bytes, const Bytes& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST_F(DirectImage, UnsupportedRecordsAreRefusedBeforeAnyByte) {
  Record good;
  good.chunk = colour_;
  const auto with = [&](auto change) {
    Record r = good;
    change(r);
    return r;
  };
  const struct {
    const char* name;
    Record record;
    int result;
  } cases[] = {
      {"a rotation of 45", with([](Record& r) { r.rotation = 45; }), kDirectImageUnsupported},
      {"a source offset", with([](Record& r) { r.sourceX = 1; }), kDirectImageUnsupported},
      {"a bitmap of another size", with([](Record& r) { r.biWidth = 31; }), kDirectImageUnsupported},
      {"not JPEG", with([](Record& r) { r.compression = 0; }), kDirectImageFailed},
      {"the description past the record", with([](Record& r) { r.infoAt = 4000; }), kDirectImageUnsupported},
      {"the bitmap header past the record", with([](Record& r) { r.headerAt = 100000; }), kDirectImageUnsupported},
      {"the data past the record", with([](Record& r) { r.dataAt = 200; }), kDirectImageUnsupported},
      {"more data than declared", with([](Record& r) { r.totalData = 10; }), kDirectImageFailed},
      {"a continuation of no image", with([](Record& r) { r.continuation = 1; }), kDirectImageFailed},
      {"data that are not JPEG", with([](Record& r) { r.chunk = Bytes(300, 0x11); }), kDirectImageFailed},
      {"a chunk over 65,280 bytes", with([](Record& r) { r.chunk.resize(65281); r.totalData = 70000; }),
       kDirectImageFailed},
  };
  for (const auto& c : cases) {
    dev_.Take();
    EXPECT_EQ(Send(c.record), c.result) << c.name;
    EXPECT_TRUE(dev_.Take().empty()) << c.name;
  }
  // A record whose stated size is larger than what arrived.
  const Bytes input = good.Build();
  EXPECT_EQ(Send(input, uint32_t(input.size() - 1)), kDirectImageUnsupported);
  EXPECT_TRUE(dev_.Take().empty());
}

TEST_F(DirectImage, DataOverSeveralCallsGoOutWholeOnceTheyAddUp) {
  Record whole;
  whole.chunk = colour_;
  ASSERT_EQ(Send(whole), kDirectImageDone);
  const Bytes oneCall = dev_.Take();
  ASSERT_TRUE(Contains(oneCall, colour_));
  ResetGraphicsStateCache(dev_);

  const size_t half = colour_.size() / 2;
  Record first = whole, second = whole;
  first.chunk.assign(colour_.begin(), colour_.begin() + long(half));
  first.totalData = uint32_t(colour_.size());
  second.chunk.assign(colour_.begin() + long(half), colour_.end());
  second.totalData = first.totalData;
  second.continuation = 1;
  EXPECT_EQ(Send(first), kDirectImageDone);
  EXPECT_TRUE(dev_.Take().empty()) << "nothing before the data add up";
  EXPECT_EQ(Send(second), kDirectImageDone);
  EXPECT_EQ(dev_.Take(), oneCall);

  // Data that overrun the declared length fail the image, and the calls
  // after it continue nothing.
  ResetGraphicsStateCache(dev_);
  EXPECT_EQ(Send(first), kDirectImageDone);
  Record overrun = second;
  overrun.chunk.push_back(0);
  EXPECT_EQ(Send(overrun), kDirectImageFailed);
  EXPECT_EQ(Send(second), kDirectImageFailed);
  EXPECT_TRUE(dev_.Take().empty());

  // A first call that announces 2 GiB holds only what arrived.
  Record announced = first;
  announced.totalData = 0x80000000u;
  EXPECT_EQ(Send(announced), kDirectImageDone);
  EXPECT_LE(dev_->directImage.data.capacity(), 2 * half);
  EXPECT_TRUE(dev_.Take().empty());

  // An image left short is dropped by the next first call.
  EXPECT_EQ(Send(first), kDirectImageDone);
  EXPECT_EQ(Send(whole), kDirectImageDone);
  EXPECT_EQ(dev_.Take(), oneCall);
}

// Every call of an image declares the length its first call declared; a
// call of another length ends the image and its transfer.
TEST_F(DirectImage, ACallDeclaringAnotherLengthEndsTheImage) {
  const size_t half = colour_.size() / 2;
  Record first, second;
  first.chunk.assign(colour_.begin(), colour_.begin() + long(half));
  first.totalData = uint32_t(colour_.size());
  second.chunk.assign(colour_.begin() + long(half), colour_.end());
  second.totalData = first.totalData + 1;
  second.continuation = uint32_t(half);
  dev_->escape.currentTransfer = 7;
  EXPECT_EQ(Send(first), kDirectImageDone);
  EXPECT_EQ(Send(second), kDirectImageFailed);
  EXPECT_FALSE(dev_->directImage.pending);
  EXPECT_EQ(dev_->escape.currentTransfer, 0);
  EXPECT_TRUE(dev_.Take().empty());
}

TEST_F(DirectImage, ColourSpaceFromTheFramesComponents) {
  const struct {
    const char* name;
    const Bytes* jpeg;
    Bytes colourSpace;
    int colour;
  } cases[] = {
      {"one component: eGray", &grey_, Hex("C0 01 F8 03 6A"), 0},
      {"three components: eSRGB", &colour_, Hex("C0 06 F8 03 6A"), 1},
  };
  for (const auto& c : cases) {
    ResetGraphicsStateCache(dev_);
    Record r;
    r.chunk = *c.jpeg;
    const Bytes input = r.Build();
    EXPECT_EQ(IsColorJpeg(input.data(), uint32_t(input.size())), c.colour) << c.name;
    EXPECT_EQ(Send(r), kDirectImageDone) << c.name;
    EXPECT_TRUE(Contains(dev_.Take(), c.colourSpace)) << c.name;
  }
}

TEST_F(DirectImage, AColourJpegMakesAnUndecidedPageColour) {
  Record r;
  r.chunk = colour_;
  dev_->jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  dev_->jobPage.pageColourKind = 0;
  EXPECT_EQ(Send(r), kDirectImageDone);
  EXPECT_EQ(dev_->jobPage.pageColourKind, 2);
  Record grey;
  grey.chunk = grey_;
  dev_->jobPage.pageColourKind = 0;
  EXPECT_EQ(Send(grey), kDirectImageDone);
  EXPECT_EQ(dev_->jobPage.pageColourKind, 0);
}

TEST_F(DirectImage, AFailedWriteFailsTheTransfer) {
  Record r;
  r.chunk = colour_;
  r.rotation = 90;
  const long before = xltest::TheSink().writes;
  ASSERT_EQ(Send(r), kDirectImageDone);
  const long writes = xltest::TheSink().writes - before;
  for (long n : {0L, writes / 3, writes / 2, writes - 2, writes - 1}) {
    ResetGraphicsStateCache(dev_);
    dev_.Take();
    dev_.FailOneWrite(n);
    EXPECT_EQ(Send(r), kDirectImageFailed) << "write " << n << " of " << writes;
    xltest::TheSink().failingWrite = -1;
  }
}

}  // namespace
