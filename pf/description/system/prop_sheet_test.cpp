// The open context of the property sheet on a current system (the default
// version of the emulated machine, 10.0).
#include "description/system/platform_queries.h"
#include "description/system/prop_sheet_test_util.h"

namespace Qvpf::testing {
namespace {

TEST_F(PropSheetTest, TheTopWindowsModuleMustBeNamedExactlyShell32) {
  const HMODULE shell = LoadAs("a", "SHELL32");
  WCHAR file[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(shell, file, MAX_PATH), 0u);
  EXPECT_TRUE(std::u16string(file).ends_with(u"\\a\\SHELL32.dll")) << velwin::ToUtf8(file);
  HWND page = SheetPage(shell, u"Model X Printing Defaults");
  EXPECT_TRUE(IsShell32TopWindow(page));
  EXPECT_TRUE(IsShell32TopWindow(GetParent(page)));
  // Only the top of the chain counts: a window of another module owned by the
  // shell's window still belongs to the shell.
  HWND app = GetParent(GetParent(page));
  HWND foreign = Make(WS_POPUP, app, u"Other", LoadAs("x", "printui"));
  EXPECT_TRUE(IsShell32TopWindow(foreign));

  struct Case {
    const char* folder;
    const char* stem;
  } others[] = {{"b", "Shell32"}, {"c", "SHELL32X"}, {"d", "SHELL3"}, {"e", "XSHELL32"}};
  for (const auto& c : others) {
    EXPECT_FALSE(IsShell32TopWindow(SheetPage(LoadAs(c.folder, c.stem), u"Sheet"))) << c.stem;
  }
  EXPECT_FALSE(IsShell32TopWindow(nullptr));
  // An overlapped window has no parent as GetParent sees it, even when owned:
  // the chain ends there.
  HWND ownedOverlapped = Make(WS_OVERLAPPED, app, u"Owned", nullptr);
  EXPECT_FALSE(IsShell32TopWindow(ownedOverlapped));
}

TEST_F(PropSheetTest, TheSystemShellIsThePlatformLayerHere) {
  // System libraries are the platform layer itself, so the handle of
  // "shell32" names velwin's file and no window of it counts as the shell's.
  HMODULE system = LoadLibraryW(u"shell32.dll");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"SHELL32.dll"), system);
  WCHAR file[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(system, file, MAX_PATH), 0u);
  EXPECT_TRUE(std::u16string(file).ends_with(u"\\velwin.dll")) << velwin::ToUtf8(file);
  EXPECT_FALSE(IsShell32TopWindow(SheetPage(system, u"Printing Defaults")));
  FreeLibrary(system);
}

TEST_F(PropSheetTest, TitleOfTheSheetBelowTheTop) {
  struct Case {
    const char16_t* caption;
    const char16_t* driver;
    bool noMatch;
    DWORD match;
  } cases[] = {
      {u"Model X Printing Defaults", u"Model X", false, 2},
      {u"Model X 標準の設定", u"Model X", false, 2},
      {u"Model X Printing Preferences", u"Model X", true, 1},
      {u"Model X Printing Defaults", u"Model X Printing Defaults", true, 1},
      {u"Model X Printing Defaults - Printing Defaults", u"Model X Printing Defaults", false, 2},
      {u"printing defaults", u"Model X", true, 1},  // case counts
  };
  for (const auto& c : cases) {
    HWND page = SheetPage(nullptr, c.caption);
    DWORD match = 99;
    EXPECT_EQ(MatchPrintingDefaultsTitle(page, c.driver, &match), c.noMatch) << velwin::ToUtf8(c.caption);
    EXPECT_EQ(match, c.match) << velwin::ToUtf8(c.caption);
  }
  // Neither the page's own text nor the application's title is read.
  HWND page = SheetPage(nullptr, u"Model X Properties");
  SetWindowTextW(page, u"Printing Defaults");
  SetWindowTextW(GetParent(GetParent(page)), u"Printing Defaults");
  DWORD match = 99;
  EXPECT_TRUE(MatchPrintingDefaultsTitle(page, u"Model X", &match));
  EXPECT_EQ(match, 1u);
  // Without a chain there is no title.
  EXPECT_TRUE(MatchPrintingDefaultsTitle(GetParent(GetParent(page)), u"Model X", &match));
  EXPECT_EQ(match, 1u);
  EXPECT_TRUE(MatchPrintingDefaultsTitle(nullptr, nullptr, &match));
  EXPECT_EQ(match, 1u);
}

TEST_F(PropSheetTest, TheSystemsOwnTitleComesFirst) {
  // The print UI's resources of a Windows 10 machine: "Printing Defaults".
  std::filesystem::create_directories(root() / "c/Windows/System32/en-US");
  std::filesystem::copy_file(velwin::testing::BinDir() / "libpf_printui_test.so",
                             root() / "c/Windows/System32/en-US/libprintui.dll.mui.so");
  DWORD match = 99;
  EXPECT_FALSE(MatchPrintingDefaultsTitle(SheetPage(nullptr, u"Model X Printing Defaults"), u"Model X", &match));
  EXPECT_EQ(match, 3u);
  EXPECT_FALSE(MatchPrintingDefaultsTitle(SheetPage(nullptr, u"Model X 標準の設定"), u"Model X", &match));
  EXPECT_EQ(match, 2u);
}

TEST_F(PropSheetTest, ContextByKindOnACurrentSystem) {
  // From 5.1 on the module of the top window does not matter.
  HWND defaults = SheetPage(nullptr, u"Model X Printing Defaults");
  HWND preferences = SheetPage(nullptr, u"Model X Printing Preferences");
  struct Case {
    HWND window;
    DWORD kind;
    DWORD context;
    DWORD match;
  } cases[] = {
      {defaults, 0, 0, 0},    {defaults, 1, 1, 2}, {preferences, 1, 2, 1}, {defaults, 2, 3, 0},
      {defaults, 3, 4, 0},    {defaults, 4, 5, 0}, {defaults, 5, 10, 0},   {defaults, 0xFFFFFFFF, 10, 0},
      {nullptr, 1, 2, 1},
  };
  for (const auto& c : cases) {
    DWORD match = 99;
    EXPECT_EQ(GetPropSheetOpenContext(c.window, u"Model X", c.kind, &match), c.context) << c.kind;
    EXPECT_EQ(match, c.match) << c.kind;
  }
  EXPECT_EQ(GetPropSheetOpenContext(defaults, u"Model X", 1, nullptr), 1u);
}

}  // namespace
}  // namespace Qvpf::testing
