/*
 * Pins down which image-quality lines appear for which options, PDLs, job types and platforms.
 * Most tests are tables of cases that name an item's Run, the options it sees and the exact text
 * it must write; an empty string means that the item has to stay silent. Settings that interact
 * have neighbouring rows that differ in one option, so a changed rule shows up in a single row.
 * Availability and output style are not part of a row, so those tests set the fixture and call Run
 * directly.
 */
#include "image_quality_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

// Adds nothing to its base. It gives the tests their suite name and the class through which the
// rows spell &ImageQuality::Run<...>.
class ImageQuality : public testing::ItemCaseTest {};

// Covers the items whose outcome depends on one option plus the gates, with at least one row where
// a gate or an unlisted keyword silences an item.
TEST_F(ImageQuality, SimpleItemsAndTheirGates) {
  // A row holds a label, the item to run, the options, the PDL number, the expected text and, if
  // needed, a job type such as "Fax". PDL 0 is PostScript. The options are complete for that row:
  // where pfsst_DevicePF is not given, the platform is unreadable, which the smoothing items
  // accept as not Selvor. Expected text built with Attr is a job attribute; text built with Set is
  // a plain SET line.
  const Case cases[] = {
      {"text smoothing", &ImageQuality::Run<CPjlItem_TextSmoothing>, {{"TextSmoothing", "On"}}, 1, Attr("TGRT", "ON")},
      {"line smoothing off", &ImageQuality::Run<CPjlItem_LineSmoothing>, {{"LineSmoothing", "Off"}}, 3,
       Attr("GGRT", "OFF")},
      {"smoothing: unlisted value", &ImageQuality::Run<CPjlItem_LineSmoothing>, {{"LineSmoothing", "Auto"}}, 3, ""},
      {"smoothing: PostScript", &ImageQuality::Run<CPjlItem_TextSmoothing>, {{"TextSmoothing", "On"}}, 0, ""},
      {"smoothing: Selvor", &ImageQuality::Run<CPjlItem_TextSmoothing>,
       {{"TextSmoothing", "On"}, {"pfsst_DevicePF", "Selvor"}}, 1, ""},
      {"smoothing: fax", &ImageQuality::Run<CPjlItem_MTFCorrection>, {{"MTFCorrection", "On"}}, 1, "", "Fax"},
      {"MTF correction", &ImageQuality::Run<CPjlItem_MTFCorrection>,
       {{"MTFCorrection", "Off"}, {"pfsst_DevicePF", "Other"}}, 2, Attr("DSHP", "OFF")},
      {"bitmap smoothing", &ImageQuality::Run<CPjlItem_BitmapSmoothing>, {{"BitmapSmoothing", "On"}}, 1,
       Attr("IREC", "ON")},
      {"bitmap smoothing: other value", &ImageQuality::Run<CPjlItem_BitmapSmoothing>, {{"BitmapSmoothing", "x"}}, 1,
       Attr("IREC", "OFF")},
      {"sharpness", &ImageQuality::Run<CPjlItem_Sharpness>, {{"Sharpness", "Medium"}}, 1, Attr("IDFT", "3")},
      {"sharpness none", &ImageQuality::Run<CPjlItem_Sharpness>, {{"Sharpness", "None"}}, 3, Attr("IDFT", "1")},
      {"sharpness: form", &ImageQuality::Run<CPjlItem_Sharpness>, {{"Sharpness", "High"}}, 3, "", "Form"},
      {"line width thicker", &ImageQuality::Run<CPjlItem_LineWidth>, {{"LineWidth", "Thicker"}}, 1,
       Attr("FLMD", "OFF")},
      {"line width thinner, form job", &ImageQuality::Run<CPjlItem_LineWidth>, {{"LineWidth", "Thinner"}}, 1,
       Attr("FLMD", "ON"), "Form"},
      {"line width: fax", &ImageQuality::Run<CPjlItem_LineWidth>, {{"LineWidth", "Thinner"}}, 1, "", "Fax"},
      {"line width on Selvor", &ImageQuality::Run<CPjlItem_LineWidth>,
       {{"LineWidth", "Normal"}, {"pfsst_DevicePF", "Selvor"}}, 1, Attr("FLMD", "OFF")},
      {"image enhancement", &ImageQuality::Run<CPjlItem_ImageEnhancement>, {{"ImageEnhancement", "On"}}, 1,
       Set("RET", "ON")},
      {"image enhancement: PostScript", &ImageQuality::Run<CPjlItem_ImageEnhancement>,
       {{"ImageEnhancement", "On"}}, 0, ""},
      {"image enhancement: decomposing PostScript", &ImageQuality::Run<CPjlItem_ImageEnhancement>,
       {{"ImageEnhancement", "Off"}, {"pfsst_PostScript", "TNDDecomp"}}, 0, Set("RET", "OFF")},
      {"toner save lightest", &ImageQuality::Run<CPjlItem_TonerSave>, {{"TonerSave", "Lightest"}}, 3,
       Set("ECONOMODE", "MODE3")},
      {"toner save light", &ImageQuality::Run<CPjlItem_TonerSave>, {{"TonerSave", "Light"}}, 3,
       Set("ECONOMODE", "MODE1")},
      {"toner save: fax", &ImageQuality::Run<CPjlItem_TonerSave>, {{"TonerSave", "On"}}, 3, "", "Fax"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ImageQuality, UnavailableFeaturesAreOff) {
  // Makes the features unavailable while the options still ask for them, so that OFF or 0 can come
  // only from the availability check.
  mgr.unavailable = {"BitmapSmoothing", "ImageEnhancement", "SharpnessAdjustment"};
  mgr.options = {{"BitmapSmoothing", "On"}, {"ImageEnhancement", "On"}, {"SharpnessAdjustment", "High"}};
  EXPECT_EQ(Run<CPjlItem_BitmapSmoothing>(3, 1), Attr("IREC", "OFF"));
  EXPECT_EQ(Run<CPjlItem_ImageEnhancement>(3, 1), Set("RET", "OFF"));
  // "High" would give 3 in all three codes if the feature were available.
  EXPECT_EQ(Run<CPjlItem_SharpnessAdjustment>(3, 1), Attr("TDFT", "0") + Attr("GDFT", "0") + Attr("IDFT", "0"));
}

TEST_F(ImageQuality, StyleOneHasNoSetLines) {
  mgr.options = {{"TonerSave", "Lightest"}, {"TextSmoothing", "On"}};
  // The toner save item writes through WriteSet, which produces nothing in style 1, although the
  // keyword is valid.
  EXPECT_EQ(Run<CPjlItem_TonerSave>(1, 1), "");
  // A job attribute does exist in style 1, as a bare line without the JOBATTR frame.
  EXPECT_EQ(Run<CPjlItem_TextSmoothing>(1, 1), "@TGRT=ON\n");
  // Style 2 yields no job attribute, even with the same option and PDL as the line above.
  EXPECT_EQ(Run<CPjlItem_TextSmoothing>(2, 1), "");
}

// Checks the item that takes the place of plain sharpness on the Selvor platform, including the
// PDLs and job types it leaves out.
TEST_F(ImageQuality, SharpnessAdjustment) {
  // Builds the three lines in the order in which the item writes them; the comparison is exact, so
  // the order matters. The lambda captures nothing, so Attr must remain callable without an
  // object.
  const auto three = [](const char* level) {
    return Attr("TDFT", level) + Attr("GDFT", level) + Attr("IDFT", level);
  };
  // The first row relies on a missing platform being accepted like Selvor, whereas "Other" is
  // refused. "Medium" belongs to the Sharpness option; this one knows "Mid", so "Medium" gives
  // nothing. PDL 2 is DQZ, which this item skips although the smoothing items serve it.
  const Case cases[] = {
      {"high, platform unreadable", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>,
       {{"SharpnessAdjustment", "High"}}, 1, three("3")},
      {"mid on Selvor", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>,
       {{"SharpnessAdjustment", "Mid"}, {"pfsst_DevicePF", "Selvor"}}, 3, three("2")},
      {"off", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>, {{"SharpnessAdjustment", "Off"}}, 1, three("0")},
      {"unlisted", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>, {{"SharpnessAdjustment", "Medium"}}, 1, ""},
      {"other platform", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>,
       {{"SharpnessAdjustment", "Low"}, {"pfsst_DevicePF", "Other"}}, 1, ""},
      {"DQZ", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>, {{"SharpnessAdjustment", "Low"}}, 2, ""},
      {"PostScript", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>, {{"SharpnessAdjustment", "Low"}}, 0, ""},
      {"fax", &ImageQuality::Run<CPjlItem_SharpnessAdjustment>, {{"SharpnessAdjustment", "Low"}}, 1, "", "Fax"},
  };
  for (const Case& c : cases) Check(c);
}

// Separates three outcomes that are easy to mix up: ON, OFF and no line at all.
TEST_F(ImageQuality, Trapping) {
  // The two Selvor gray rows differ only in the Trapping value: "On" is suppressed without a line,
  // while "Off" is still written. They fail if the platform check is moved ahead of the "Off"
  // branch. High resolution on another platform keeps ON, so the exception stays tied to Selvor.
  // The last two rows show the PostScript gate closed, then opened by TNDDecomp.
  const Case cases[] = {
      {"on", &ImageQuality::Run<CPjlItem_Trapping>, {{"Trapping", "On"}}, 1, Attr("TRAP", "ON")},
      {"off", &ImageQuality::Run<CPjlItem_Trapping>, {{"Trapping", "Off"}}, 1, Attr("TRAP", "OFF")},
      {"unlisted", &ImageQuality::Run<CPjlItem_Trapping>, {{"Trapping", "Auto"}}, 1, ""},
      {"RQTM", &ImageQuality::Run<CPjlItem_Trapping>, {{"Trapping", "On"}, {"PDLKind", "RQTM"}}, 3, ""},
      {"Selvor, high resolution", &ImageQuality::Run<CPjlItem_Trapping>,
       {{"Trapping", "On"}, {"pfsst_DevicePF", "Selvor"}, {"ImageQuality", "HighResolution"}}, 1, ""},
      {"Selvor, gray", &ImageQuality::Run<CPjlItem_Trapping>,
       {{"Trapping", "On"}, {"pfsst_DevicePF", "Selvor"}, {"OutputColor", "Gray"}}, 1, ""},
      {"Selvor, gray, off", &ImageQuality::Run<CPjlItem_Trapping>,
       {{"Trapping", "Off"}, {"pfsst_DevicePF", "Selvor"}, {"OutputColor", "Gray"}}, 1, Attr("TRAP", "OFF")},
      {"other platform, high resolution", &ImageQuality::Run<CPjlItem_Trapping>,
       {{"Trapping", "On"}, {"pfsst_DevicePF", "Other"}, {"ImageQuality", "HighResolution"}}, 1,
       Attr("TRAP", "ON")},
      {"PostScript", &ImageQuality::Run<CPjlItem_Trapping>, {{"Trapping", "On"}}, 0, ""},
      {"decomposing PostScript", &ImageQuality::Run<CPjlItem_Trapping>,
       {{"Trapping", "On"}, {"pfsst_PostScript", "TNDDecomp"}}, 0, Attr("TRAP", "ON")},
  };
  for (const Case& c : cases) Check(c);
}

// Checks the user's choice against the imager list and the rules that force OFF.
TEST_F(ImageQuality, GrayGuaranteed) {
  // The rows that expect OFF ask for "TextOnly" or "TextGraphic", so OFF there proves that a rule
  // replaced the choice. The two ZARLED rows at "Standard" quality differ only in GuaranteePrint:
  // "Off" gives OFF, "On" lets TEXT through. The "HighQuality" row leaves the guarantee out,
  // because that quality alone forces OFF. An imager that is unlisted or missing gives no line,
  // which is different from OFF.
  const Case cases[] = {
      {"text only", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"}, {"pfsst_ImagerType", "Pyrel"}}, 1, Attr("GRGU", "TEXT")},
      {"on", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "On"}, {"pfsst_ImagerType", "SelvorPMR"}}, 1, Attr("GRGU", "TEXTGRAPHICS")},
      {"graphics", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "GraphicOnly"}, {"pfsst_ImagerType", "ZERO"}}, 1, Attr("GRGU", "GRAPHICS")},
      {"gray output", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"}, {"pfsst_ImagerType", "Pyrel"}, {"OutputColor", "Gray"}}, 1,
       Attr("GRGU", "OFF")},
      {"RQTM", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextGraphic"}, {"pfsst_ImagerType", "PyrelV2"}, {"PDLKind", "RQTM"}}, 3,
       Attr("GRGU", "OFF")},
      {"imager not listed", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"}, {"pfsst_ImagerType", "Mono"}}, 1, ""},
      {"imager unreadable", &ImageQuality::Run<CPjlItem_GrayGuaranteed>, {{"GrayGuaranteed", "TextOnly"}}, 1, ""},
      {"ZARLED high quality", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"}, {"pfsst_ImagerType", "ZARLED"}, {"ImageQuality", "HighQuality"}}, 1,
       Attr("GRGU", "OFF")},
      {"ZARLED standard without guarantee", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"},
        {"pfsst_ImagerType", "ZARLED"},
        {"ImageQuality", "Standard"},
        {"GuaranteePrint", "Off"}},
       1, Attr("GRGU", "OFF")},
      {"ZARLED standard with guarantee", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "TextOnly"},
        {"pfsst_ImagerType", "ZARLED"},
        {"ImageQuality", "Standard"},
        {"GuaranteePrint", "On"}},
       1, Attr("GRGU", "TEXT")},
      {"unlisted value", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "Both"}, {"pfsst_ImagerType", "Pyrel"}}, 1, ""},
      {"fax", &ImageQuality::Run<CPjlItem_GrayGuaranteed>,
       {{"GrayGuaranteed", "On"}, {"pfsst_ImagerType", "Pyrel"}}, 1, "", "Fax"},
  };
  for (const Case& c : cases) Check(c);
}

// Covers an item with gates of its own: fax jobs pass and form jobs do not, unlike the items that
// require a print job.
TEST_F(ImageQuality, GradationCorrection) {
  // An unreadable imager counts as supported, but ZERO does not. "On" together with GuaranteePrint
  // gives OFF, and the high-resolution row gives OFF with no GradationCorrection at all, so both
  // overrides must run before the setting is read. The PostScript row sets TNDDecomp on purpose:
  // this item tests the PDL itself, so the option that opens the gate for trapping has no effect
  // here.
  const Case cases[] = {
      {"on, imager unreadable", &ImageQuality::Run<CPjlItem_GradationCorrection>, {{"GradationCorrection", "On"}},
       1, Attr("GREN", "ON")},
      {"other value", &ImageQuality::Run<CPjlItem_GradationCorrection>,
       {{"GradationCorrection", "Auto"}, {"pfsst_ImagerType", "PyrelV2"}}, 1, Attr("GREN", "OFF")},
      {"guarantee print wins", &ImageQuality::Run<CPjlItem_GradationCorrection>,
       {{"GradationCorrection", "On"}, {"GuaranteePrint", "On"}}, 1, Attr("GREN", "OFF")},
      {"high resolution, setting unreadable", &ImageQuality::Run<CPjlItem_GradationCorrection>,
       {{"ImageQuality", "HighResolution"}}, 1, Attr("GREN", "OFF")},
      {"unreadable", &ImageQuality::Run<CPjlItem_GradationCorrection>, {}, 1, ""},
      {"other imager", &ImageQuality::Run<CPjlItem_GradationCorrection>,
       {{"GradationCorrection", "On"}, {"pfsst_ImagerType", "ZERO"}}, 1, ""},
      {"fax goes on", &ImageQuality::Run<CPjlItem_GradationCorrection>, {{"GradationCorrection", "On"}}, 1,
       Attr("GREN", "ON"), "Fax"},
      {"form", &ImageQuality::Run<CPjlItem_GradationCorrection>, {{"GradationCorrection", "On"}}, 1, "", "Form"},
      {"PostScript", &ImageQuality::Run<CPjlItem_GradationCorrection>,
       {{"GradationCorrection", "On"}, {"pfsst_PostScript", "TNDDecomp"}}, 0, ""},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace Qvpf
