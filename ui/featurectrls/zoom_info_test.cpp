// The zoom read-outs over the sample model: the fit zoom of the paper onto
// the output paper, the note for pages laid out several a sheet, and the
// DQZ form with the papers' short names and the zoom that will be used.
#include "zoom_info.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

// The single page a sheet under the keyword the zoom texts test.
const char kSinglePage[] = "*Feature: MultipleUp\n{\n    *Option: None\n}\n";

class ZoomInfoTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kSinglePage);
  }
  struct Settings {
    const char* pdl = "RQTM";
    const char* paper = "A4";
    const char* output = "SameAsPaperSize";
    const char* fit = "On";
    const char* multipleUp = "None";
    const char* layout = "None";
    const char* appZoom = "Off";
    const char* zoom = "100";
  };
  void Apply(const Settings& s) {
    Set("PDLKind", s.pdl);
    Set("PaperSize", s.paper);
    Set("OutputPaperSize", s.output);
    Set("FitToNewPage", s.fit);
    Set("MultipleUp", s.multipleUp);
    Set("PageLayout", s.layout);
    Set("ApplicationZoom", s.appZoom);
    Set("SpecifyZoomValue", s.zoom);
  }
};

TEST_F(ZoomInfoTest, TextsBySettings) {
  struct Case {
    Settings settings;
    const char* expected;
  };
  // The sample's texts: 13500 " > ", 13501 " (N-up/booklet)", 13502 " (%d%%)".
  const Case cases[] = {
      {{}, "100%"},
      // Printable areas less 4.191 mm a side: A4 201.618 x 288.618 mm, A5
      // 139.618 x 201.618 mm; the smaller ratio, rounded half up.
      {{.output = "A5"}, "69%"},
      {{.paper = "A5", .output = "A4"}, "143%"},
      // Without fitting to the new paper, the paper onto itself.
      {{.output = "A5", .fit = "Off"}, "100%"},
      {{.multipleUp = "2Up"}, " (N-up/booklet)"},
      {{.multipleUp = "1Up"}, "100%"},
      {{.layout = "Booklet"}, " (N-up/booklet)"},
      // The short names: "A4 (210 x 297 mm)" gives "A4".
      {{.pdl = "DQZ"}, "A4 (100%)"},
      {{.pdl = "DQZ", .output = "A5"}, "A4 > A5 (69%)"},
      {{.pdl = "DQZ", .output = "A5", .appZoom = "On", .zoom = "125"}, "A4 > A5 (125%)"},
      {{.pdl = "DQZ", .multipleUp = "2Up"}, "A4 (N-up/booklet)"},
  };
  for (const Case& c : cases) {
    Apply(c.settings);
    EXPECT_EQ(velwin::ToUtf8(BuildZoomInfoText(data_.get())), c.expected)
        << c.settings.pdl << " " << c.settings.paper << " onto " << c.settings.output;
  }
}

}  // namespace
}  // namespace Qvpf
