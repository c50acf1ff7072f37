// The density indicator's cells over the sample model and the range
// warning's name of the density boxes.
#include <gtest/gtest.h>

#include "density_indicator.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class IndicatorFillsTest : public testing::SampleModelTest {
 protected:
  // How many cells of each row are filled, and with which colour.
  struct Row {
    int filled;
    COLORREF colour;
  };
  std::array<Row, kIndicatorRows> Rows() {
    const IndicatorFills fills = ReadIndicatorFills(data_.get());
    std::array<Row, kIndicatorRows> rows{};
    for (int r = 0; r < kIndicatorRows; ++r) {
      rows[size_t(r)] = {0, RGB(255, 255, 255)};
      for (int j = 0; j < kIndicatorLevels; ++j) {
        const COLORREF c = fills.cells[size_t(r * kIndicatorLevels + j)];
        if (c == RGB(255, 255, 255)) continue;
        ++rows[size_t(r)].filled;
        rows[size_t(r)].colour = c;
      }
    }
    return rows;
  }
  void Set(std::initializer_list<std::pair<const char*, const char*>> settings) {
    for (const auto& [feature, option] : settings) ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  }
};

TEST_F(IndicatorFillsTest, EachRowFillsUpToItsLevelInTheTableColours) {
  struct Case {
    const char* colour;
    const char* low;
    const char* middle;
    const char* high;
    Row rows[kIndicatorRows];
  };
  const Case cases[] = {
      {"Magenta", "-3", "0", "3", {{1, RGB(249, 164, 249)}, {4, RGB(255, 0, 255)}, {7, RGB(205, 30, 205)}}},
      {"Cyan", "2", "-1", "1", {{6, RGB(164, 249, 249)}, {3, RGB(0, 255, 255)}, {5, RGB(48, 205, 205)}}},
      {"Yellow", "0", "3", "-3", {{4, RGB(249, 249, 164)}, {7, RGB(255, 255, 0)}, {1, RGB(205, 205, 48)}}},
      {"Black", "-2", "-2", "2", {{2, RGB(120, 120, 120)}, {2, RGB(70, 70, 70)}, {6, RGB(0, 0, 0)}}},
  };
  Set({{"AdjustColorBalance", "On"}});
  for (const Case& c : cases) {
    const std::string colour = c.colour;
    Set({{"TargetColor", c.colour}, {("LowDensity_" + colour).c_str(), c.low},
         {("MiddleDensity_" + colour).c_str(), c.middle}, {("HighDensity_" + colour).c_str(), c.high}});
    const auto rows = Rows();
    for (int r = 0; r < kIndicatorRows; ++r) {
      EXPECT_EQ(rows[size_t(r)].filled, c.rows[r].filled) << c.colour << " row " << r;
      EXPECT_EQ(rows[size_t(r)].colour, c.rows[r].colour) << c.colour << " row " << r;
    }
  }
}

// A value that cannot be read counts as 0: the row shows four cells, up to
// the standard level.
TEST_F(IndicatorFillsTest, UnreadableDensityShowsTheStandardLevel) {
  ASSERT_EQ(data_->SetOption("TargetColor", "Cyan"), S_OK);
  ASSERT_EQ(data_->SetOption("AdjustColorBalance", "On"), S_OK);
  ASSERT_EQ(data_->SetOption("LowDensity_Cyan", "xyz"), S_OK);
  EXPECT_EQ(Rows()[0].filled, 4);
}

// On the Selvor platform the cells stay white while the balance is off;
// elsewhere the switch does not matter.
TEST_F(IndicatorFillsTest, SelvorShowsNothingWhileTheBalanceIsOff) {
  Set({{"TargetColor", "Magenta"}, {"HighDensity_Magenta", "3"}, {"AdjustColorBalance", "Off"}});
  EXPECT_EQ(Rows()[2].filled, 7);
  Set({{"pfsst_DevicePF", "Selvor"}});
  for (const Row& row : Rows()) EXPECT_EQ(row.filled, 0);
  Set({{"AdjustColorBalance", "On"}});
  EXPECT_EQ(Rows()[2].filled, 7);
}

TEST(DensityMessageItemName, FeatureNameCutAtTheBreakWithoutLeadingBlanks) {
  struct Case {
    const char16_t* name;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"&Low Density", u"Low Density"},
      {u"  Contrast", u"Contrast"},
      {u"Lightness\nof the whole page", u"Lightness"},
      {u" Saturation [%s]", u"Saturation ["},
      {u"Brightness %s:", u"Brightness "},
      {u"", u""},
      {u"   ", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DensityMessageItemName(c.name), c.shown);
}

}  // namespace
}  // namespace Qvpf
