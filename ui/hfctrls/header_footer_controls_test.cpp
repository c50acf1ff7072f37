// The header and footer dialog's controls over the sample model: the items'
// rows and their columns, the double click that prints an item or not, the
// font list of the printer's fonts, the size box's rule and the swatches.
#include "header_footer_controls.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"
#include "velwin/msgbox.h"

namespace Qvpf {
namespace {

class HeaderFooterControlsTest : public testing::SampleModelTest {
 protected:
  template <class C>
  void Bind(C* control, const char* feature, std::unique_ptr<CDspInfo> info = nullptr) {
    control->SetDspInfo(info ? std::move(info) : CreateDspInfo(data_.get(), feature, nullptr));
    control->GetDspInfo()->Update(feature);
    control->GetDspInfo()->UpdateCurrentIndex();
  }
};

TEST_F(HeaderFooterControlsTest, RowsNameTheItemItsSwitchAndItsPlace) {
  struct Case {
    const char* name;
    const char* print;
    const char* position;
    HFItemRow row;
  };
  const Case cases[] = {
      // Not printed: no place, whatever is stored.
      {"off", "Off", "RightTop", {u"User Name", u"Do Not Print", u""}},
      {"on at the top", "On", "Top", {u"User Name", u"Print", u"Top Centre"}},
      {"on at the bottom right", "On", "RightBottom", {u"User Name", u"Print", u"Bottom Right"}},
  };
  CListBox_HFPrintedItems list(nullptr, data_.get(), nullptr, "LST_D056_HFPrintedItems", "");
  Bind(&list, "HFPrintedItems");
  for (const Case& c : cases) {
    Set("HFUserNameToPrint", c.print);
    Set("HFUserNamePosition", c.position);
    EXPECT_EQ(list.BuildRow(0), c.row) << c.name;
  }
  // Every item of the feature is a row, in its order.
  list.ApplyChangeFlags(kChangeRebound, false);
  ASSERT_EQ(list.ShownRows().size(), 6u);
  EXPECT_EQ(list.ShownRows()[5].second.name, u"Time");
  // A switch changed elsewhere shows at the next refresh without a change bit.
  Set("HFTimeToPrint", "On");
  Set("HFTimePosition", "LeftBottom");
  list.ApplyChangeFlags(0, false);
  EXPECT_EQ(list.ShownRows()[5].second, (HFItemRow{u"Time", u"Print", u"Bottom Left"}));
}

TEST(HeaderFooterTables, PlacesColumnsAndSwatches) {
  EXPECT_EQ(HFPositionTextId("LeftTop"), 20521u);
  EXPECT_EQ(HFPositionTextId("RightBottom"), 20526u);
  EXPECT_EQ(HFPositionTextId("Center"), 0u) << "a keyword outside the table has no text";
  EXPECT_EQ(HFPositionTextId(""), 0u);
  const HFColumns columns = HFItemColumns(300);
  EXPECT_EQ(std::vector<LONG>(columns.left, columns.left + 3), (std::vector<LONG>{1, 151, 201}));
  EXPECT_EQ(std::vector<LONG>(columns.right, columns.right + 3), (std::vector<LONG>{150, 200, 300}));
  EXPECT_EQ(HFSwatchColor("Red"), RGB(255, 51, 0));
  EXPECT_EQ(HFSwatchColor("Purple"), RGB(141, 81, 147));
  EXPECT_EQ(HFSwatchColor("Magenta"), RGB(0, 0, 0)) << "any other colour is drawn black";
}

TEST_F(HeaderFooterControlsTest, ADoubleClickNeedsThePermission) {
  CListBox_HFPrintedItems list(nullptr, data_.get(), nullptr, "LST_D056_HFPrintedItems", "");
  Bind(&list, "HFPrintedItems");
  EXPECT_FALSE(list.ToggleItem(nullptr)) << "no page, no permission";
  EXPECT_EQ(Get("HFUserNameToPrint"), "Off");
}

TEST_F(HeaderFooterControlsTest, TheFontListHoldsTheFontsAndTheStoredName) {
  auto owned = std::make_unique<CDspInfo_HFFont>(data_.get(), nullptr);
  CDspInfo_HFFont* font = owned.get();
  CComboBox_HFFont combo(nullptr, data_.get(), nullptr, "CMB_D056_HFFont", "");
  // An empty name becomes the model's default font on first display.
  ASSERT_EQ(data_->SetOptionW("HFFont", u""), S_OK);
  Bind(&combo, "HFFont", std::move(owned));
  std::u16string stored;
  ASSERT_EQ(data_->GetOptionW("HFFont", &stored), S_OK);
  EXPECT_EQ(stored, u"DejaVu Sans");
  ASSERT_GT(font->GetOptionCount(), 0u);
  EXPECT_EQ(font->GetOptionDisplayName(font->GetCurrentIndex()), u"DejaVu Sans");
  // No entry is the label for no substitution; the device fonts follow
  // the system's.
  bool device = false;
  for (unsigned i = 0; i < font->GetOptionCount(); ++i) {
    EXPECT_NE(font->GetOptionDisplayName(i), u"Do Not Substitute");
    EXPECT_EQ(font->GetOptionKeyword(i), "");
    if (font->GetOptionDisplayName(i) == u"DejaVu Sans") {
      EXPECT_FALSE(device) << "a system font after a device font";
    }
    if (font->GetOptionDisplayName(i) == u"Helvetica Device") device = true;
  }
  // A choice stores the name itself.
  ASSERT_TRUE(font->SelectByListIndex(nullptr, font->GetOptionCount() - 1));
  ASSERT_EQ(data_->GetOptionW("HFFont", &stored), S_OK);
  EXPECT_EQ(stored, font->GetOptionDisplayName(font->GetOptionCount() - 1));
  // A stored name that is no font selects the first entry and stays.
  ASSERT_EQ(data_->SetOptionW("HFFont", u"Not A Font"), S_OK);
  font->UpdateCurrentIndex();
  EXPECT_EQ(font->GetCurrentIndex(), 0u);
  ASSERT_EQ(data_->GetOptionW("HFFont", &stored), S_OK);
  EXPECT_EQ(stored, u"Not A Font");
}

TEST_F(HeaderFooterControlsTest, SizesAreWholePointsWithinTheRange) {
  CEditComboBox_HFFontSize size(nullptr, data_.get(), nullptr, "CMB_D056_HFFontSize", "");
  Bind(&size, "HFFontSize");
  size.UpdateTitle();
  EXPECT_EQ(size.MinSize(), 6);
  EXPECT_EQ(size.MaxSize(), 72);
  struct Case {
    const char16_t* text;
    bool valid;
  };
  const Case cases[] = {{u"9", true},   {u"09", true},  {u"72", true},  {u"6", true},   {u"5", false},
                        {u"73", false}, {u"9.5", false}, {u"9a", false}, {u"a", false},  {u"", false},
                        {u"010", false}, {u" 9", false}, {u"-9", false}};
  for (const Case& c : cases) EXPECT_EQ(size.IsValidText(c.text), c.valid) << velwin::ToUtf8(c.text);
}

}  // namespace
}  // namespace Qvpf
