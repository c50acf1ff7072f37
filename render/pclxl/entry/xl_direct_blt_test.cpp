// The direct image escape of a PCL XL device context: the gate and this
// module's table decide, each call answers its transfer's number, and a
// transfer that breaks off takes its image with it.
#include "pclxl/entry/xl_direct_blt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pclxl/context/xl_pdev.h"
#include "pclxl/image/direct/direct_image_test_record.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/testing/pxl_test_jpeg.h"

namespace {

using direct_image_test::Record;
using xl_job_testing::Bytes;

class XlDirectBltTest : public xl_job_testing::XlJobFixture {
 protected:
  void SetUp() override {
    XlJobFixture::SetUp();
    dev_.privateEscapes = &XlPrivateEscapeTable();
    dev_.escape.interfaceVersion = 0x02000000;
    dev_.escape.gate = 1;
    dev_.jobPage.jobFlags |= kJobSideOpen | kJobLogicalPageOpen;
  }
  // The bytes [from, to) of the picture, in a call of transfer `number`.
  Record Part(size_t from, size_t to, uint16_t number) const {
    Record r;
    r.chunk.assign(jpeg_.begin() + long(from), jpeg_.begin() + long(to));
    r.totalData = uint32_t(jpeg_.size());
    r.continuation = uint32_t(from);
    r.transfer = number;
    return r;
  }
  int Send(const Record& r) {
    const Bytes input = r.Build();
    return XlEscapeDirectBlt(EscapeCall{&dev_, ULONG(input.size()), input.data(), 0, nullptr, false});
  }
  int Pictures() {
    const Bytes written = Written();
    int n = 0;
    for (auto at = written.begin(); (at = std::search(at, written.end(), jpeg_.begin(), jpeg_.end())) != written.end();
         ++at)
      ++n;
    return n;
  }

  const Bytes jpeg_ = pxl_testing::CompressWithLibjpeg(32, 16, 3);
};

TEST_F(XlDirectBltTest, CallsAnswerTheirTransfersNumberAndBrokenTransfersEnd) {
  const size_t all = jpeg_.size(), half = all / 2;
  Record turned = Part(0, half, 0);
  turned.rotation = 45;
  Record notACopy = Part(0, all, 0);
  notACopy.rop = 0x00EE0086;  // SRCPAINT
  const struct {
    const char* name;
    Record record;
    int result;
  } calls[] = {
      {"a whole picture", Part(0, all, 0), 1},
      {"not a plain copy", notACopy, -1},
      // The refused call ends its transfer: the next picture begins anew.
      {"half a picture turned by 45 degrees", turned, -5},
      {"the picture again", Part(0, all, 0), 3},
      {"the first half", Part(0, half, 0), 4},
      {"a part in the wrong place", Part(half + 1, all, 4), -4},
      {"the second half", Part(half, all, 4), 4},
      {"the first half once more", Part(0, half, 0), 5},
      // Another transfer's call ends this one and drops its half picture.
      {"a call of another transfer", Part(half, all, 9), -4},
      {"the second half, too late", Part(half, all, 5), -4},
  };
  for (const auto& c : calls) EXPECT_EQ(Send(c.record), c.result) << c.name;
  EXPECT_FALSE(dev_.directImage.pending);
  EXPECT_EQ(Pictures(), 3);
}

TEST_F(XlDirectBltTest, TheGateAndTheTableDecide) {
  const Record whole = Part(0, jpeg_.size(), 0);
  dev_.escape.gate = 0;
  EXPECT_EQ(Send(whole), 0) << "a closed gate";
  dev_.escape.gate = 1;
  dev_.escape.interfaceVersion = 0x03000000;
  EXPECT_EQ(Send(whole), 0) << "an interface version of the RQTM module";
  dev_.escape.interfaceVersion = 0x02010000;
  dev_.xlJob.dualColour = 1;
  EXPECT_EQ(Send(whole), 0) << "two-colour printing";
  dev_.xlJob.dualColour = 0;
  EXPECT_EQ(Send(whole), 1);
  EXPECT_EQ(Pictures(), 1);
}

}  // namespace
