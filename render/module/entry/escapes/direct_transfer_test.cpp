// The direct image transfer through the escape: its chunks numbered as
// one transfer, a chunk out of place refused without losing the transfer,
// another number cancelling it, and the image drawn once all data came.
#include <gtest/gtest.h>

#include <vector>

#include "module/drawing/drawing_test_fixture.h"
#include "module/drawing/images/escape_image_test_files.h"
#include "module/entry/escapes/escape_dispatch.h"
#include "module/entry/escapes/escape_state.h"
#include "module/graphics/page_composer.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32At(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A PNG of 4 x 2 pixels drawn 40 x 20 at (100, 200): the 32-bit size, the
// transfer record, the image info, the bitmap header, then the chunk.
Bytes TransferChunk(uint32_t total, uint32_t offset, uint32_t number, const Bytes& chunk, uint32_t rop = 0xCC0020) {
  constexpr uint32_t kRecord = 4, kInfo = 40, kHeader = 72, kData = 112;
  Bytes b(kData + chunk.size(), 0);
  Put32At(b, 0, static_cast<uint32_t>(b.size()));
  Put32At(b, kRecord + 4, kInfo);
  Put32At(b, kRecord + 8, total);
  Put32At(b, kRecord + 12, offset);
  Put32At(b, kRecord + 16, static_cast<uint32_t>(chunk.size()));
  Put32At(b, kRecord + 20, number);
  b[kInfo + 4] = 100;
  b[kInfo + 6] = 200;
  b[kInfo + 8] = 40;
  b[kInfo + 10] = 20;
  b[kInfo + 16] = 4;
  b[kInfo + 18] = 2;
  Put32At(b, kInfo + 20, kData);
  Put32At(b, kInfo + 24, kHeader);
  Put32At(b, kInfo + 28, rop);
  Put32At(b, kHeader, 40);
  Put32At(b, kHeader + 4, 4);
  Put32At(b, kHeader + 8, 2);
  b[kHeader + 12] = 1;
  b[kHeader + 14] = 24;
  Put32At(b, kHeader + 16, 5);  // PNG
  std::copy(chunk.begin(), chunk.end(), b.begin() + kData);
  return b;
}

class DirectTransferTest : public drawing_test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    fake_.SetValues({{1333, 0}});
    devdata_->escape.gate = 1;
    devdata_->escape.interfaceVersion = kEscapeVersionLowest;
  }
  int Send(const Bytes& input) {
    return static_cast<int>(DispatchDrvEscape(&device_, 0x1072, static_cast<ULONG>(input.size()),
                                              const_cast<uint8_t*>(input.data()), 0, nullptr));
  }
};

TEST_F(DirectTransferTest, ChunksOfOneTransferDrawOneImage) {
  const Bytes png = escape_test_files::EscapeTestFile(escape_test_files::kRgbPng);
  const auto total = static_cast<uint32_t>(png.size());
  const Bytes head(png.begin(), png.begin() + 40), tail(png.begin() + 40, png.end());
  ASSERT_EQ(Send(TransferChunk(total, 0, 0, head)), 1);
  EXPECT_EQ(devdata_->escape.currentTransfer, 1);
  // A chunk that does not follow what came is refused; the transfer stays.
  EXPECT_EQ(Send(TransferChunk(total, 39, 1, tail)), -4);
  EXPECT_EQ(devdata_->escape.currentTransfer, 1);
  EXPECT_TRUE(drawing_test::g_library.images.empty());
  ASSERT_EQ(Send(TransferChunk(total, 40, 1, tail)), 1);
  EXPECT_EQ(devdata_->escape.currentTransfer, 0) << "the transfer ended";
  ASSERT_EQ(drawing_test::g_library.images.size(), 1u);
  EXPECT_EQ(drawing_test::g_library.images[0].size(), 24u) << "decoded";
}

// The transfer number is 16 bits at offset 20: the image's rotation right
// after it is no part of it, so a turned image's chunks keep their transfer.
TEST_F(DirectTransferTest, ATurnedImageKeepsItsTransfer) {
  const Bytes png = escape_test_files::EscapeTestFile(escape_test_files::kRgbPng);
  const auto total = static_cast<uint32_t>(png.size());
  const Bytes head(png.begin(), png.begin() + 40), tail(png.begin() + 40, png.end());
  for (uint16_t rotation : {90, 180, 270}) {
    drawing_test::g_library.images.clear();
    Bytes first = TransferChunk(total, 0, 0, head), second = TransferChunk(total, 40, 0, tail);
    for (Bytes* b : {&first, &second}) {
      (*b)[4 + 22] = static_cast<uint8_t>(rotation);
      (*b)[4 + 23] = static_cast<uint8_t>(rotation >> 8);
    }
    const int number = Send(first);
    ASSERT_GT(number, 0) << rotation;
    second[4 + 20] = static_cast<uint8_t>(number);
    ASSERT_EQ(Send(second), number) << rotation;
    EXPECT_EQ(drawing_test::g_library.images.size(), 1u) << rotation;
  }
}

TEST_F(DirectTransferTest, AnotherNumberCancelsAndNumbersWrap) {
  devdata_->escape.transferCounter = 16383;
  ASSERT_EQ(Send(TransferChunk(9, 0, 0, {1, 2, 3})), 1) << "16383 wraps to 1";
  EXPECT_EQ(devdata_->output.composer->pendingImage.kind, kCollectImage);
  EXPECT_EQ(Send(TransferChunk(9, 3, 2, {4, 5, 6})), -4);
  EXPECT_EQ(devdata_->escape.currentTransfer, 0) << "cancelled";
  EXPECT_EQ(devdata_->output.composer->pendingImage.kind, kCollectNone) << "with its image";
  EXPECT_EQ(Send(TransferChunk(9, 0, 0, {1, 2, 3})), 2);
}

TEST_F(DirectTransferTest, OnlyASourceCopyBehindAnOpenGate) {
  EXPECT_EQ(Send(TransferChunk(3, 0, 0, {1, 2, 3}, 0x660046)), -1);
  devdata_->escape.gate = 0;
  EXPECT_EQ(Send(TransferChunk(3, 0, 0, {1, 2, 3})), 0);
  devdata_->escape.gate = 1;
  fake_.SetValue(1333, 1);
  EXPECT_EQ(Send(TransferChunk(3, 0, 0, {1, 2, 3})), 0) << "no direct transfer with plain graphics";
  EXPECT_EQ(devdata_->escape.currentTransfer, 0);
}

}  // namespace
