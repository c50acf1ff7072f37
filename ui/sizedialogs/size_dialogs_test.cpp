// The custom size dialogs' order of width and length over the sample's
// settings: a width larger than the length is told once and exchanged;
// equal or smaller widths pass untouched.
#include "size_dialogs.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

class SizeDialogsTest : public testing::SampleDialogTest {};

TEST_F(SizeDialogsTest, AWidthLargerThanTheLengthIsExchangedAfterOneWarning) {
  const struct {
    const char* width;
    const char* length;
    int told;
    int leftWidth, leftLength;
  } cases[] = {
      {"3000", "2000", 1, 2000, 3000},
      {"2500", "2500", 0, 2500, 2500},
      {"1000", "1480", 0, 1000, 1480},
  };
  BuildSheet("");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.length);
    Set("SPCustomPageWidth", c.width);
    Set("SPCustomPageLength", c.length);
    velwin::msgbox::ClearRecords();
    const CustomSize left = OrderCustomSize(data_.get(), nullptr, "SPCustomPageWidth", "SPCustomPageLength");
    EXPECT_EQ(left.width, c.leftWidth);
    EXPECT_EQ(left.length, c.leftLength);
    EXPECT_EQ(left.exchanged, c.told == 1);
    const auto boxes = velwin::msgbox::Records();
    ASSERT_EQ(int(boxes.size()), c.told);
    if (c.told) {
      EXPECT_EQ(velwin::ToUtf8(boxes.front().caption), "Width and Length Exchanged");
    }
    EXPECT_EQ(Current("SPCustomPageWidth"), std::to_string(c.leftWidth));
    EXPECT_EQ(Current("SPCustomPageLength"), std::to_string(c.leftLength));
  }
}

}  // namespace
}  // namespace Qvpf
