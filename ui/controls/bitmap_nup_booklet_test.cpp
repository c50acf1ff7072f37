// The layout preview's picture over the sample model: the code each set of
// layout options builds and the table entry it names.
#include "bitmap_nup_booklet.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

// The layout features the preview reads, and a page of one preview.
const char kLayoutPreview[] = R"(
*Feature: MultipleUp
{
    *Option: None
}
*Feature: ImageRotation
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: Portrait
    *Option: Landscape
    *Option: All
}
*Feature: DrawOutlines
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*Feature: PosterCropMarks
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*Feature: IsOpenBookletCreationDialog
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: False
    *Option: False
    *Option: True
}
*Tab: TAB_T097_Layout
{
    *Bitmap: BMP_T097_Preview
    {
        *Resource: RESDLL.LayoutRes.1001
    }
}
)";

// Each case writes a full set of options into the model and asks a new preview control for its
// picture id, so the tests cover both the choice of code and the table behind it.
class NupBookletPictureTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The 1001 here is the resource number that BMP_T097_Preview names in the page above; the two
    // have to agree.
    Open(kLayoutPreview, {{1001, 0x0082}});
  }
  // The defaults describe one plain portrait page, C1PNNN or 40300, so a case names only what
  // differs. Designated initializers must follow the declaration order, which fixes where a new
  // field can go without breaking the cases below.
  struct Settings {
    const char* layout = "None";
    const char* pages = "None";
    const char* order = "Regular_Horz";
    const char* outlines = "Off";
    const char* colour = "Auto";
    // Written in the core model's keywords, whereas the rotation below uses "Portrait" and
    // "Landscape"; the preview translates before it compares them.
    const char* orientation = "PORTRAIT";
    const char* rotation = "Off";
    const char* finishing = "Off";
    const char* bind = "LeftTop";
    const char* divide = "NoSubsets";
    // Ignored unless the layout is a poster. With it, the layout "Poster" alone already gives
    // CPP2NN, 21000.
    const char* poster = "2x2";
    const char* marks = "Off";
    const char* creation = "False";
    // Stays "Off" so that setting creation and a fold finishing is enough to reach 40284 or 40285;
    // "On" leads back to the N-up codes.
    const char* bookletLayout = "Off";
  };
  // Writes all fourteen features every time, so no option of an earlier case carries over into the
  // next one.
  int PictureOf(const Settings& s) {
    // The first pair is spelled out to give the list its element type; the braced ones after it
    // convert to that type. EXPECT is used because ASSERT needs a function that returns void.
    for (const auto& [feature, option] :
         {std::pair{"PageLayout", s.layout}, {"MultipleUp", s.pages}, {"ImageOrder", s.order},
          {"DrawOutlines", s.outlines}, {"OutputColor", s.colour}, {"Orientation", s.orientation},
          {"ImageRotation", s.rotation}, {"BookletFinishing", s.finishing}, {"BindEdge", s.bind},
          {"Divide", s.divide}, {"PosterMode", s.poster}, {"PosterCropMarks", s.marks},
          {"IsOpenBookletCreationDialog", s.creation}, {"BookletLayout", s.bookletLayout}})
      EXPECT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
    // The control is neither initialized nor activated: GetBitmapId works from the model's options
    // and the code tables that the constructor fills.
    CBitmapCtrl_NupBooklet preview(&sheet_, data_.get(), dialog_, "BMP_T097_Preview");
    return preview.GetBitmapId();
  }
};

TEST_F(NupBookletPictureTest, PictureBySettings) {
  struct Case {
    Settings settings;
    // A 0 expects that no table entry exists, as for a 2-up booklet in vertical order.
    int picture;
    const char* why;
  };
  // The 16Up row shows how an id is reached: the blocks for 1, 2, 4, 6, 8 and 9 pages take 4 + 16
  // + 4 * 32 = 148 ids, so A starts at 40448. Order Q adds 12 and outlines add 2, which makes
  // 40462.
  const Case cases[] = {
      {{}, 40300, "C1PNNN"},
      {{.pages = "1Up", .order = "Converse_Vert", .outlines = "On"}, 40300, "one page a sheet under its other name"},
      {{.colour = "Gray"}, 40512, "M1PNNN"},
      {{.pages = "4Up", .order = "Regular_Vert"}, 40324, "C4PCNN"},
      {{.pages = "16Up", .order = "Converse_Vert", .outlines = "On"}, 40462, "CAPQBN"},
      {{.pages = "2Up", .order = "Regular_Vert"}, 40304, "C2PNNN: no vertical order in 2-up"},
      {{.pages = "2Up", .order = "Converse_Horz"}, 40308, "C2PRNN"},
      {{.orientation = "LANDSCAPE_CC90", .rotation = "Landscape"}, 40303, "C1LNNR: rotation with the orientation"},
      {{.rotation = "All"}, 40301, "C1PNNR"},
      {{.rotation = "Landscape"}, 40300, "rotation of the other orientation"},
      {{.pages = "32Up", .order = "Converse_Vert", .outlines = "On", .colour = "Gray", .orientation = "LANDSCAPE_CC90",
        .rotation = "All"},
       40723, "MCLQBR"},
      {{.pages = "4Up", .finishing = "FoldAndStaple", .creation = "True"}, 40285, "booklet creation, fold and staple"},
      {{.finishing = "Fold", .creation = "True"}, 40284, "booklet creation, fold"},
      {{.finishing = "Fold", .creation = "True", .bookletLayout = "On"}, 40300, "a booklet layout shows the pages"},
      {{.layout = "Booklet"}, 40028, "CBPLCNN"},
      {{.layout = "Booklet", .outlines = "On"}, 40029, "CBPLCNNB"},
      {{.layout = "Booklet", .finishing = "Fold"}, 40060, "CHPLCNN"},
      {{.layout = "Booklet", .outlines = "On", .colour = "Gray", .orientation = "LANDSCAPE_CC90", .rotation = "All",
        .finishing = "FoldAndStaple", .bind = "RightBottom", .divide = "AutoSubsets"},
       40283, "MHLRSHRB"},
      {{.layout = "Booklet", .pages = "2Up"}, 14000, "booklet 2-up"},
      {{.layout = "Booklet", .pages = "2Up", .order = "Converse_Horz", .outlines = "On"}, 14013, "2-up converse"},
      {{.layout = "Booklet", .pages = "2Up", .order = "Regular_Vert"}, 0, "2-up booklets have no vertical order"},
      {{.layout = "Booklet", .pages = "4Up"}, 14024, "booklet 4-up"},
      {{.layout = "Booklet", .pages = "8Up", .order = "Converse_Vert", .outlines = "On", .orientation = "LANDSCAPE_CC90",
        .finishing = "Fold"},
       14024 + 96 + 36 + 6 + 4 + 1, "booklet 8-up, the last"},
      {{.layout = "Poster"}, 21000, "CPP2NN"},
      {{.layout = "Poster", .rotation = "All", .poster = "1x2", .marks = "On"}, 21015, "CPP12CR"},
      {{.layout = "Poster", .poster = "1x3", .marks = "On"}, 0, "no crop marks on one-row posters"},
      {{.layout = "Poster", .colour = "Gray", .orientation = "LANDSCAPE_CC90", .poster = "4x4"}, 21068, "MBL4NN"},
  };
  // A mismatch prints the case's text and the loop goes on, so one run reports every wrong
  // picture.
  for (const Case& c : cases) EXPECT_EQ(PictureOf(c.settings), c.picture) << c.why;
}

}  // namespace
}  // namespace Qvpf
