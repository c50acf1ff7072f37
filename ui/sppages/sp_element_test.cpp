/*
 * Checks the element classes behind the special-pages list: what makes two elements differ, what a
 * getter answers on a kind it does not belong to, and how custom paper sizes turn into text.
 * Elements are built directly and page texts are asked with a null data manager, so the results
 * tested need no resource or option lookup. Where one changed field must decide a comparison, the
 * test changes it on a clone.
 */
#include "sp_element.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

CSP_CoverElement Cover(int kind, const std::string& printing = "Blank") {
  return CSP_CoverElement("Both", "A4", "White", "Plain", printing, "Off", "Millimeter", 2970, 2100, kind, 0);
}

TEST(SPElement, DifferenceLooksAtValuesAndKindNotAtSelection) {
  const CSP_CoverElement front = Cover(kSPFrontCover), back = Cover(kSPBackCover);
  EXPECT_TRUE(front.IsDifferent(&back));
  EXPECT_TRUE(front.IsDifferent(nullptr));
  CSP_CoverElement selected = Cover(kSPFrontCover);
  // Selection must not count as a difference: Undo looks for unchanged elements with IsDifferent
  // after clearing the states of the undo copy.
  selected.SetState(kSPSelected);
  EXPECT_FALSE(front.IsDifferent(&selected));
  const CSP_InsertElement insert("After", "A4", "White", "Plain", "Off", "Millimeter", 1, 3, 2970, 2100, 0);
  EXPECT_TRUE(front.IsDifferent(&insert));
  auto copy = insert.Clone();
  EXPECT_FALSE(insert.IsDifferent(copy.get()));
  copy->SetQuantity(2);
  EXPECT_TRUE(insert.IsDifferent(copy.get()));
  const CSP_ExceptionElement range("A4", "White", "Plain", "Millimeter", 0, 0, 0, "None", 5, 9);
  auto other = range.Clone();
  other->SetLastPage(10);
  EXPECT_TRUE(range.IsDifferent(other.get()));
}

TEST(SPElement, GettersOfOtherKindsAnswerTheBaseValues) {
  const CSP_CoverElement cover = Cover(kSPFrontCover);
  EXPECT_EQ(cover.GetFirstPage(), -1);
  EXPECT_EQ(cover.GetQuantity(), -1);
  EXPECT_EQ(cover.GetInsertOptions(), "");
  const CSP_InsertElement insert("After", "A4", "White", "Plain", "On", "Millimeter", 2, 7, 0, 0, 0);
  EXPECT_EQ(insert.GetFirstPage(), 7);
  EXPECT_EQ(insert.GetLastPage(), -1);
  EXPECT_EQ(insert.GetTray8Inserter(), "On");
  const CSP_ExceptionElement range("A4", "White", "Plain", "Millimeter", 0, 0, 0, "None", 5, 9);
  EXPECT_EQ(range.GetTray8Inserter(), "");
  EXPECT_EQ(range.GetPagesText(nullptr), u"5-9");
  // A range of one page shows that page alone, so 5 to 5 gives "5" and not "5-5".
  const CSP_ExceptionElement single("A4", "White", "Plain", "Millimeter", 0, 0, 0, "None", 5, 5);
  EXPECT_EQ(single.GetPagesText(nullptr), u"5");
  EXPECT_EQ(insert.GetPagesText(nullptr), u"7");
}

TEST(SPElement, CustomSizeTextInEachUnit) {
  EXPECT_EQ(FormatCustomSize(2100, 2970, "Millimeter", u","), u"210,0 x 297,0 mm");
  EXPECT_EQ(FormatCustomSize(2100, 2970, "Inches", u"."), u"8.27 x 11.69 Inches");
  EXPECT_EQ(FormatCustomSize(2100, 2970, "Point", u"."), u"595 x 842 Points");
  // The sign returns after the magnitude is rounded, so -2100 mirrors 2100: 8267, then 827, then
  // -8.27.
  EXPECT_EQ(FormatCustomSize(-2100, 2970, "Inches", u"."), u"-8.27 x 11.69 Inches");
  EXPECT_EQ(FormatCustomSize(-2100, -2970, "Point", u"."), u"-595 x -842 Points");
  EXPECT_EQ(FormatCustomSize(2100, 2970, "Cubits", u"."), u"");
  // Values near the int range convert without overflow.
  EXPECT_EQ(FormatCustomSize(2147483647, 254, "Inches", u"."), u"8454660.03 x 1.00 Inches");
}

}  // namespace
}  // namespace Qvpf
