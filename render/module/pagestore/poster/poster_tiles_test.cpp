// A recorded poster page played as its tiles through the page store: one
// sheet per tile, each with the page moved by its tile's place in the
// grid, in walk order or reversed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "module/graphics/page_composer.h"
#include "module/job/job_flow.h"
#include "module/output/output_state.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/poster/poster_layout.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/recording_library.h"

namespace poster_tiles_test {

using recording_library::Log;

constexpr LayoutPaperRecord kA4Page{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};

class PosterTilePlayback : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    devdata_.output.state.reset(new OutputState);
    devdata_.output.state->session = recording_library::NewSession();
    devdata_.output.state->mode = kOutputDirect;
    devdata_.output.composer.reset(new PageComposer);
    devdata_.output.composer->output = devdata_.output.state.get();
    devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
    PageLayout& layout = devdata_.pageLayout;
    layout.pagePaper = layout.outputPaper = kA4Page;
    layout.posterTilesX = layout.posterTilesY = 2;
    devdata_.jobSettings.poster = 1;
    Log().clear();
  }

  // A poster page: its transform, then one rectangle.
  void RecordPosterPage() {
    ASSERT_EQ(StartPageStore(&devdata_, 0, 1), 0);
    ASSERT_EQ(BeginPageRecording(&devdata_, 0, 0, kRecordPoster), 0);
    ASSERT_EQ(SetStoredPageLayout(&devdata_, 0), 0);
    ASSERT_EQ(WritePageSetup(&devdata_, 2, 3, 9, 210, 297, 2), 0);
    ASSERT_EQ(SetPageTransform(&devdata_, PageMatrix{}), 0);
    ASSERT_EQ(ComposerDrawRectangleInts(devdata_.output.composer.get(), 0, 0, 10, 10), 0);
    ASSERT_EQ(ShowComposerPage(&devdata_), 0);
    ASSERT_EQ(EndComposerPage(&devdata_), 0);
    ASSERT_EQ(EndPageRecording(&devdata_, 0), 0);
  }

  // (e, f) of every axis the library was given.
  static std::vector<std::pair<float, float>> Offsets() {
    std::vector<std::pair<float, float>> offsets;
    for (const std::string& call : Log()) {
      if (call.rfind("SetAxis ", 0) != 0) continue;
      std::istringstream in(call.substr(8));
      float a, b, c, d, e, f;
      in >> a >> b >> c >> d >> e >> f;
      offsets.emplace_back(e, f);
    }
    return offsets;
  }
  static int Count(const char* name) {
    int n = 0;
    for (const std::string& call : Log())
      if (call == name || call.rfind(std::string(name) + " ", 0) == 0) ++n;
    return n;
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(PosterTilePlayback, EachTileIsASheetWithThePageMovedByItsPlace) {
  PosterTiles tiles;
  ASSERT_EQ(PosterTileLayout(devdata_.pageLayout, &tiles), 0);
  for (int reverse : {0, 1}) {
    SCOPED_TRACE(reverse);
    devdata_.jobSettings.reverseOrder = reverse;
    RecordPosterPage();
    Log().clear();
    ASSERT_EQ(OutputPosterTiles(&devdata_, 0), 0);
    EXPECT_EQ(Count("StartPage"), 4);
    EXPECT_EQ(Count("ShowPage"), 4);
    EXPECT_EQ(Count("DrawRectangle"), 4);
    const auto offsets = Offsets();
    ASSERT_EQ(offsets.size(), 4u);
    // Walk order (0,0) (1,0) (0,1) (1,1): each step moves the page by one
    // tile to the left, then one up.
    const float w = tiles.tileWidth, h = tiles.tileHeight;
    const std::vector<std::pair<float, float>> steps = {{0, 0}, {-w, 0}, {0, -h}, {-w, -h}};
    for (int i = 0; i < 4; ++i) {
      const auto& [dx, dy] = steps[reverse ? 3 - i : i];
      EXPECT_NEAR(offsets[i].first - offsets[reverse ? 3 : 0].first, dx, 0.5) << i;
      EXPECT_NEAR(offsets[i].second - offsets[reverse ? 3 : 0].second, dy, 0.5) << i;
    }
    ASSERT_EQ(DiscardPageStore(&devdata_), 0);
  }
}

TEST_F(PosterTilePlayback, AGridThatCannotBeBuiltFails) {
  RecordPosterPage();
  devdata_.pageLayout.posterTilesX = 0;
  Log().clear();
  EXPECT_EQ(OutputPosterTiles(&devdata_, 0), -1);
  EXPECT_EQ(Count("StartPage"), 0);
  ASSERT_EQ(DiscardPageStore(&devdata_), 0);
}

}  // namespace poster_tiles_test
