// The web address dialog as a user meets it through velui-run: opened from
// the layout tab, its OK follows the address typed, OK keeps the address
// and the browser's start, Cancel without an address switches the start
// off; another process reads what was kept.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"

namespace {

// Layout tab (tab 3): the dialog's button 24941. Dialog ids: the browser's
// start 24951, the address 24952, OK 1.
class VeluiRunWebAddress : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
};

TEST_F(VeluiRunWebAddress, OkFollowsTheTextAndKeepsTheAddress) {
  const auto run = Sheet("tab 3\nclick 24941\nsnap D075_empty\ntype 24952 h\nsnap D075_typed\nkey backspace\n"
                         "snap D075_deleted\nclick 24951\ntype 24952 http://printer.example/done\nsnap D075_filled\n"
                         "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("D075_empty", 1), " disabled ")) << SnapLine("D075_empty", 1);
  EXPECT_TRUE(Has(SnapLine("D075_typed", 1), " enabled ")) << SnapLine("D075_typed", 1);
  EXPECT_TRUE(Has(SnapLine("D075_deleted", 1), " disabled ")) << SnapLine("D075_deleted", 1);
  ExpectPicture("D075_filled");
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nSpecifyURL = http://printer.example/done\n")) << features;
  EXPECT_TRUE(Has(features, "\nLaunchWebBrowser = On\n")) << features;
}

// Cancel puts back what the dialog found; without an address the
// browser's start is then switched off, with one it stays.
TEST_F(VeluiRunWebAddress, CancelWithoutAnAddressSwitchesTheStartOff) {
  struct Case {
    const char* name;
    std::string stored;
    const char* launch;
    const char* address;
  };
  const Case cases[] = {
      {"no address", "LaunchWebBrowser=On", "Off", ""},
      {"an address", "LaunchWebBrowser=On SpecifyURL=http://printer.example/", "On", "http://printer.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Tool("set Corvus --save preferences " + c.stored).exit_code, 0);
    const auto run = Sheet("tab 3\nclick 24941\nkey a ctrl\ntype 24952 http://other.example/\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string features = Features();
    EXPECT_TRUE(Has(features, std::string("\nLaunchWebBrowser = ") + c.launch + "\n")) << features;
    EXPECT_TRUE(Has(features, std::string("\nSpecifyURL = ") + c.address + "\n")) << features;
  }
}

}  // namespace
