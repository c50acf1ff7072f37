// The icon beside each option of the image page's lists over the sample
// model: the option's own "*Icon:" when it names one, else the list's.
#include "iconic_list_box.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class IconicListBoxTest : public testing::SampleModelTest {};

TEST_F(IconicListBoxTest, AnOptionWithoutAnIconShowsTheListsOwn) {
  CListBox_DualColorHue hue(nullptr, data_.get(), nullptr, "LST_T017_DualColorHue", "");
  CListBox_ImageType type(nullptr, data_.get(), nullptr, "LST_T017_ImageType", "");
  struct Case {
    CIconicListBox* list;
    const char* feature;
    const char* option;
    WORD icon;
  };
  const Case cases[] = {
      {&hue, "DualColorHue", "RedBlack", 28243},
      {&hue, "DualColorHue", "BlueBlack", 28244},
      {&hue, "DualColorHue", "GreenBlack", 28242},
      {&type, "ImageType", "Photo", 22142},
  };
  for (const Case& c : cases) {
    c.list->SetDspInfo(CreateDspInfo(data_.get(), c.feature, nullptr));
    CDspInfo* info = c.list->GetDspInfo();
    info->Update(c.feature);
    unsigned index = 0;
    while (index < info->GetOptionCount() && info->GetOptionKeyword(index) != c.option) ++index;
    ASSERT_LT(index, info->GetOptionCount()) << c.option;
    EXPECT_EQ(c.list->IconId(index), c.icon) << c.option;
  }
  // Without options the list's own.
  EXPECT_EQ(CListBox_ImageType(nullptr, data_.get(), nullptr, "LST_T017_ImageType", "").IconId(0), 22142);
}

}  // namespace
}  // namespace Qvpf
