// The custom form dialog's rules as tables: the add rule's rows and its
// change, the delete state, the overwrite margin check, the range mode and
// its rounding, the unit conversions, names and the preview's frame.
#include <gtest/gtest.h>

#include "description/forms/form.h"
#include "form_list.h"
#include "form_range.h"
#include "form_size_controls.h"
#include "form_store_controls.h"
#include "form_store_rules.h"
#include "velwin/forms.h"

namespace Qvpf {
namespace {

// The rows are tried in order, so a case that meets several conditions belongs to the earliest.
// With 2 of 2 shared forms and 3 of 10 own forms used, row 1 applies; once the own forms are at 10
// of 10 as well, it no longer does and the refusals of rows 2 and 3 take over.
TEST(CustomFormRules, AddRuleTakesTheFirstRowThatHolds) {
  const struct {
    const char* name;
    AddFormCounts counts;  // common, local, maxCommon, maxLocal, shareOn, access
    bool selvor;
    int row, action;
    bool shareOff;
    const char* message;
    bool forget;
  } cases[] = {
      {"shared full, share on: ask", {2, 3, 2, 10, true, 3}, false, 1, kCstSelection, true, "WARNING_99", false},
      {"shared full, share off: nothing", {2, 3, 2, 10, false, 3}, false, 1, 0, false, "", false},
      {"Selvor forgets the share choice", {2, 3, 2, 10, false, 3}, true, 1, 0, false, "", true},
      {"both full, share on", {2, 10, 2, 10, true, 3}, false, 2, kCstNotAllow, false, "WARNING_100", false},
      {"own full, share off", {0, 10, 2, 10, false, 3}, false, 3, kCstNotAllow, false, "WARNING_100", false},
      {"both full, share off", {2, 10, 2, 10, false, 3}, false, 3, kCstNotAllow, false, "WARNING_100", false},
      {"no write access", {0, 0, 2, 10, true, 1}, false, 4, kCstSilentChange, true, "", false},
      {"room and access", {0, 0, 2, 10, true, 3}, false, 5, 0, false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AddFormDecision d = DecideAddForm(c.counts, c.selvor);
    // The row is compared as well as the outcome, because rows 2 and 3 give the same action and
    // message and only the number tells them apart.
    EXPECT_EQ(d.row, c.row);
    EXPECT_EQ(d.action, c.action);
    EXPECT_EQ(d.shareOff, c.shareOff);
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.forgetShare, c.forget);
  }
}

TEST(CustomFormRules, AddChangeSwitchesSharingOff) {
  // The change takes "at most" the own limit where the check needs below.
  EXPECT_TRUE(AddChangeSwitchesShareOff({2, 10, 2, 10, true, 3}));
  // Sharing is full at 2 of 2, it is switched on and there is room among the own forms, so the new
  // form can go there instead.
  EXPECT_TRUE(AddChangeSwitchesShareOff({2, 3, 2, 10, true, 3}));
  // 11 own forms are above the limit of 10, so switching to an own form would not help.
  EXPECT_FALSE(AddChangeSwitchesShareOff({2, 11, 2, 10, true, 3}));
  EXPECT_FALSE(AddChangeSwitchesShareOff({2, 3, 2, 10, false, 3}));
  // One of two shared places is still free, so sharing can stay on.
  EXPECT_FALSE(AddChangeSwitchesShareOff({1, 3, 2, 10, true, 3}));
  // Access level 1 is enough by itself, even with free places and the share option already off.
  EXPECT_TRUE(AddChangeSwitchesShareOff({0, 0, 2, 10, false, 1}));
}

// Level 1 refuses shared forms but not the user's own. Level 2 also allows shared forms, except
// those flagged FORM_PRINTER, and level 3 allows those too.
TEST(CustomFormRules, DeleteIsGreyedByAccessAndForm) {
  const struct {
    unsigned access, kind, flags;
    bool refused;
  } cases[] = {
      {1, kFormCommon, FORM_USER, true},  {1, kFormLocal, FORM_USER, false},
      {2, kFormCommon, FORM_PRINTER, true}, {2, kFormCommon, FORM_USER, false},
      {3, kFormCommon, FORM_PRINTER, false}, {2, kFormLocal, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeleteRefused(c.access, c.kind, c.flags), c.refused) << c.access << " " << c.kind << " " << c.flags;
}

TEST(CustomFormRules, OverwriteMarginCheck) {
  // {left, top, right, bottom} against 210 x 297 mm.
  EXPECT_EQ(MarginsRefusalItem(RECT{50, 50, 50, 50}, 2100, 2970), 0);
  // Left and right add up to 1050 + 1050 = 2100, the whole width. Nothing is left to print on, so
  // equality is refused already; one tenth less, as in the next check, passes.
  EXPECT_EQ(MarginsRefusalItem(RECT{1050, 0, 1050, 0}, 2100, 2970), 20464);
  EXPECT_EQ(MarginsRefusalItem(RECT{1049, 0, 1050, 0}, 2100, 2970), 0);
  // The same limit for the height: 1500 + 1470 = 2970, reported with an item of its own.
  EXPECT_EQ(MarginsRefusalItem(RECT{0, 1500, 0, 1470}, 2100, 2970), 20466);
  // Both directions fail here, and the width's item is the one returned.
  EXPECT_EQ(MarginsRefusalItem(RECT{2100, 2970, 0, 0}, 2100, 2970), 20464);
  EXPECT_EQ(PaperNameWithoutSize(u"Card (100 x 148 mm)"), u"Card");
  EXPECT_EQ(PaperNameWithoutSize(u"Card"), u"Card");
}

TEST(CustomFormRules, ListShowsTheSizeWithoutItsParentheses) {
  EXPECT_EQ(FormSizeColumnText(u"Card (100 x 148 mm)"), u"100 x 148 mm");
  // The name has parentheses of its own, so a search from the front would return the wrong part.
  EXPECT_EQ(FormSizeColumnText(u"A (b) (4 x 5 in)"), u"4 x 5 in");
  EXPECT_EQ(FormSizeColumnText(u"Card"), u"Card");
}

TEST(CustomFormRange, PostScriptModeAndItsRounding) {
  EXPECT_TRUE(IsPsRangeMode("PS", true, "1.1"));
  EXPECT_FALSE(IsPsRangeMode("PS", true, "1.2"));
  // This value and the next lie on either side of the tolerance, so a plain comparison with 1.2
  // would fail here.
  EXPECT_FALSE(IsPsRangeMode("PS", true, "1.1996"));
  EXPECT_TRUE(IsPsRangeMode("PS", true, "1.1994"));
  EXPECT_TRUE(IsPsRangeMode("PS", false, ""));
  // The missing version counts only for PostScript; another language stays out of the mode.
  EXPECT_FALSE(IsPsRangeMode("RQTM", false, ""));
  // 76.2 to 330.2 mm wide; one micrometre above a tenth rounds the minimum
  // up, 99 above rounds the maximum down.
  const LONG records[6] = {1, 76200, 330200, 2, 127001, 355699};
  // The leading 1 and 2 of the two record groups must not turn up among the limits.
  EXPECT_EQ(PsLimitsFromRecords(records), (FormSizeLimits{762, 3302, 1271, 3556}));
}

TEST(CustomFormRange, UnitsOfTheShownSizes) {
  EXPECT_EQ(UnitIndexOf("Inches"), 1);
  EXPECT_EQ(UnitIndexOf("Point"), 2);
  // No name matches this text; millimetres are the fallback for whatever is not recognised.
  EXPECT_EQ(UnitIndexOf("Millimeter"), 0);
  const struct {
    int tenths, unit, shown;
  } cases[] = {{2100, 0, 2100}, {2100, 1, 827}, {2100, 2, 595}, {2970, 1, 1169}, {-2100, 1, -827}, {0, 1, 0}};
  // 2100 tenths are 595.3 points and are shown as 595. The negative case must mirror the positive
  // one, which guards against rounding towards one side.
  for (const auto& c : cases) EXPECT_EQ(TenthsInUnit(c.tenths, c.unit), c.shown) << c.tenths << " " << c.unit;
}

TEST(CustomFormNames, RefusedNames) {
  EXPECT_TRUE(IsAcceptableFormName(u"Card"));
  // A backslash is refused only at the start; inside a name it is accepted.
  EXPECT_TRUE(IsAcceptableFormName(u"Card \\ 2"));
  EXPECT_FALSE(IsAcceptableFormName(u""));
  EXPECT_FALSE(IsAcceptableFormName(u" Card"));
  EXPECT_FALSE(IsAcceptableFormName(u"\\Card"));
}

TEST(CustomFormPreview, FrameGrowsUntilTheFormFits) {
  double w = 0, h = 0;
  // The form is smaller than the sheet both ways, so the frame keeps the sheet's size exactly. The
  // results are meaningful only after true, hence ASSERT and not EXPECT.
  ASSERT_TRUE(PreviewFrame(2970, 12000, 1000, 1480, &w, &h));
  EXPECT_DOUBLE_EQ(w, 2970);
  EXPECT_DOUBLE_EQ(h, 12000);
  // The form is as wide as the sheet, and touching the edge does not count as fitting: the frame
  // grows by a tenth, from 2970 to 3267.
  ASSERT_TRUE(PreviewFrame(2970, 4200, 2970, 4000, &w, &h));
  EXPECT_NEAR(w, 2970 * 1.1, 1e-6);
  EXPECT_GT(w, 2970);
  // The form is three times as wide as the sheet, so a single step of a tenth could not be enough.
  ASSERT_TRUE(PreviewFrame(1000, 1000, 3000, 500, &w, &h));
  EXPECT_GT(w, 3000);
  // Without a largest sheet nothing is drawn (the frame would never grow).
  EXPECT_FALSE(PreviewFrame(0, 12000, 1000, 1480, &w, &h));
  EXPECT_FALSE(PreviewFrame(2970, 0, 1000, 1480, &w, &h));
}

}  // namespace
}  // namespace Qvpf
