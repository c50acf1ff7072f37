// The favourites group's picture and title over the sample model: with
// their feature they are set up, shown and show the star and the group's
// name; on a model without it they are hidden and disabled with no display
// info.
#include "favorite_group.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

// The second picture and title name NoSuchFeature, which plays the model without the feature. The
// resource numbers 1001 to 1004 have to match the ids that SetUp passes to Open.
const char kLayout[] =
    "*Tab: TAB_TestFavorites\n{\n"
    "    *Bitmap: BMP_TestFavorites\n    {\n        *Resource: RESDLL.LayoutRes.1001\n"
    "        *Feature: FavoritesPicture\n    }\n"
    "    *StaticText: TXT_TestFavorites\n    {\n        *Resource: RESDLL.LayoutRes.1002\n"
    "        *Feature: SelectFavoriteName\n    }\n"
    "    *Bitmap: BMP_TestFavoritesGone\n    {\n        *Resource: RESDLL.LayoutRes.1003\n"
    "        *Feature: NoSuchFeature\n    }\n"
    "    *StaticText: TXT_TestFavoritesGone\n    {\n        *Resource: RESDLL.LayoutRes.1004\n"
    "        *Feature: NoSuchFeature\n    }\n"
    "}\n";

class FavoriteGroupTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kLayout, {{1001, 0x0082}, {1002, 0x0082}, {1003, 0x0082}, {1004, 0x0082}});
  }
  // Returns the common base so that one table can drive both classes; the item must be one that
  // kLayout defines.
  std::unique_ptr<CCtrlBase> Make(bool picture, const char* item) {
    if (picture) return std::make_unique<CBitmapCtrl_Favorites>(&sheet_, data_.get(), dialog_, item, "TAB_TestFavorites");
    return std::make_unique<CStaticText_Favorites>(&sheet_, data_.get(), dialog_, item, "TAB_TestFavorites");
  }
};

TEST_F(FavoriteGroupTest, ShownWithTheirFeatureHiddenWithout) {
  const struct {
    bool picture;
    const char* item;
    int id;
    bool available;
  } cases[] = {
      {true, "BMP_TestFavorites", 1001, true},
      {false, "TXT_TestFavorites", 1002, true},
      {true, "BMP_TestFavoritesGone", 1003, false},
      {false, "TXT_TestFavoritesGone", 1004, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    auto control = Make(c.picture, c.item);
    // False is the expected answer for the two missing features, so the loop carries on with the
    // same control.
    EXPECT_EQ(control->Initialize(nullptr), c.available);
    // Refresh also runs after a refused Initialize, which proves that a refresh does not bring an
    // unavailable control back.
    control->Refresh(nullptr);
    const HWND window = GetDlgItem(dialog_, c.id);
    // IsWindowVisible also needs every parent window to be visible, so the available rows pass
    // only in a shown dialog.
    EXPECT_EQ(IsWindowVisible(window) != FALSE, c.available);
    EXPECT_EQ(IsWindowEnabled(window) != FALSE, c.available);
    EXPECT_EQ(control->GetDspInfo() != nullptr, c.available);
  }
}

TEST_F(FavoriteGroupTest, TheStarAndTheGroupsName) {
  CBitmapCtrl_Favorites star(&sheet_, data_.get(), dialog_, "BMP_TestFavorites", "TAB_TestFavorites");
  ASSERT_TRUE(star.Initialize(nullptr));
  // The bitmap id is checked after activation, not straight after Initialize.
  star.OnActivate(nullptr);
  EXPECT_EQ(star.GetBitmapId(), 65310);
  CStaticText_Favorites title(&sheet_, data_.get(), dialog_, "TXT_TestFavorites", "TAB_TestFavorites");
  ASSERT_TRUE(title.Initialize(nullptr));
  title.Refresh(nullptr);
  // The zeroed buffer makes a failed read compare as an empty string. Reading from the window
  // rather than the object checks that Refresh delivered the title.
  WCHAR text[64] = {};
  GetDlgItemTextW(dialog_, 1002, text, 64);
  EXPECT_EQ(std::u16string(text), u"Favorites");
}

}  // namespace
}  // namespace Qvpf
