// The open context of the property sheet on a system before 5.1. The version
// test is made once per process, so every test here runs on 5.0.
#include "description/system/platform_queries.h"
#include "description/system/prop_sheet_test_util.h"

namespace Qvpf::testing {
namespace {

class OldSystemPropSheetTest : public PropSheetTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(velwin::SetMachineSetting("version.major", "5"));
    ASSERT_TRUE(velwin::SetMachineSetting("version.minor", "0"));
    ASSERT_FALSE(IsWindowsVersionOrLater(5, 1));
    PropSheetTest::SetUp();
  }
};

TEST_F(OldSystemPropSheetTest, TheShellsDefaultsSheetIsToldByItsOwner) {
  const HMODULE shell = LoadAs("a", "SHELL32");
  HWND shellDefaults = SheetPage(shell, u"Model X Printing Defaults");
  HWND shellOther = SheetPage(shell, u"Model X Properties");
  HWND appDefaults = SheetPage(nullptr, u"Model X Printing Defaults");
  HWND lowerCase = SheetPage(LoadAs("b", "shell32"), u"Model X Printing Defaults");
  struct Case {
    const char* what;
    HWND window;
    DWORD kind;
    DWORD context;
    DWORD match;
  } cases[] = {
      // The shell's sheet: kind 2 is asked by title, the others keep theirs.
      {"shell, kind 2, defaults title", shellDefaults, 2, 1, 2},
      {"shell, kind 2, other title", shellOther, 2, 2, 1},
      {"shell, kind 1", shellDefaults, 1, 1, 2},
      {"shell, kind 0", shellDefaults, 0, 0, 0},
      {"shell, kind 3", shellDefaults, 3, 4, 0},
      {"shell, kind 4", shellDefaults, 4, 5, 0},
      {"shell, unknown kind", shellDefaults, 9, 10, 0},
      // Any other sheet is the application's: kind 2 whatever was asked.
      {"application, kind 0", appDefaults, 0, 3, 0},
      {"application, kind 1", appDefaults, 1, 3, 0},
      {"application, kind 3", appDefaults, 3, 3, 0},
      {"application, unknown kind", appDefaults, 9, 3, 0},
      {"shell32 in lower case", lowerCase, 1, 3, 0},
      {"no window", nullptr, 1, 3, 0},
  };
  for (const auto& c : cases) {
    DWORD match = 99;
    EXPECT_EQ(GetPropSheetOpenContext(c.window, u"Model X", c.kind, &match), c.context) << c.what;
    EXPECT_EQ(match, c.match) << c.what;
  }
}

}  // namespace
}  // namespace Qvpf::testing
