#include "coredriver/gpd_reader.h"

#include <gtest/gtest.h>

namespace velwin::coredriver {
namespace {

TEST(GpdReader, ReadsFeaturesOptionsDefaultsAndAttributes) {
  GpdFile gpd;
  std::string error;
  ASSERT_TRUE(ParseGpd("*% comment\r\n*MasterUnits: PAIR(600, 600)\n"
                       "*Feature: Duplex *% trailing comment\n{\n  *Name: \"Two *% sided\"\n"
                       "  *DefaultOption: VERTICAL\n  *Option: NONE\n  {\n  }\n"
                       "  *Option: VERTICAL\n  {\n    *PageDimensions: PAIR(1, 2)\n  }\n}\n"
                       "*Feature: Tray\n{\n  *Option: AUTO\n}\n",
                       &gpd, &error))
      << error;
  ASSERT_EQ(gpd.features.size(), 2u);
  const GpdFeature& duplex = gpd.features[0];
  EXPECT_EQ(duplex.keyword, "Duplex");
  EXPECT_EQ(*duplex.entry->Find("Name"), "Two *% sided");
  ASSERT_EQ(duplex.options.size(), 2u);
  EXPECT_EQ(duplex.default_index, 1u);
  EXPECT_EQ(*duplex.options[1].entry->Find("PageDimensions"), "PAIR(1, 2)");
  EXPECT_EQ(gpd.features[1].default_index, 0u);
  EXPECT_EQ(gpd.entries[0].value, "PAIR(600, 600)");
}

TEST(GpdReader, RejectsBrokenFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"*Feature: A\n{\n*Option: X\n", "line 3"},                          // not closed
      {"}\n", "line 1"},                                                   // closed, never opened
      {"{\n", "line 1"},                                                   // no entry to open
      {"Feature: A\n", "line 1"},                                          // no asterisk
      {"*Feature A\n", "line 1"},                                          // no colon
      {"*Feature: A\n{\n}\n", "line 1"},                                   // no options
      {"*Feature: A\n{\n*Option: X\n*Option: X\n}\n", "line 4"},           // option twice
      {"*Feature: A\n{\n*Option: X\n}\n*Feature: A\n{\n*Option: Y\n}\n", "line 5"},  // feature twice
      {"*Feature: A\n{\n*DefaultOption: Z\n*Option: X\n}\n", "line 1"},   // default not an option
  };
  for (const Case& c : cases) {
    GpdFile gpd;
    std::string error;
    EXPECT_FALSE(ParseGpd(c.text, &gpd, &error)) << c.text;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
  }
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "*E: x\n{\n";
  GpdFile gpd;
  std::string error;
  EXPECT_FALSE(ParseGpd(deep, &gpd, &error));
  EXPECT_NE(error.find("deep"), std::string::npos);
}

}  // namespace
}  // namespace velwin::coredriver
