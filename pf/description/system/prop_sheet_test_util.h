#pragma once
// Property-sheet window chains for the open-context tests: an application
// window created by a chosen module, the sheet it owns and a page in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "velwin/module.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace Qvpf::testing {

class PropSheetTest : public velwin::testing::SysRootTest {
 protected:
  static constexpr const char16_t* kClass = u"VelTest.PropSheet";

  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS;  // windows of every module use it
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }

  void TearDown() override {
    for (HWND w : windows_)
      if (IsWindow(w)) DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
    for (HMODULE m : modules_) FreeLibrary(m);
  }

  // The test library under the file name stem + ".dll" in a folder of its own
  // (C:\TestLibs\<folder>), loaded; its module handle as GetModuleHandleW
  // gives it.
  HMODULE LoadAs(const std::string& folder, const std::string& stem) {
    const auto dir = root() / "c/TestLibs" / folder;
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(velwin::testing::BinDir() / "libpf_test_shell32.so", dir / ("lib" + stem + ".so"));
    const std::u16string path = velwin::ToUtf16("C:\\TestLibs\\" + folder + "\\" + stem + ".dll");
    HMODULE loaded = LoadLibraryW(path.c_str());
    EXPECT_NE(loaded, nullptr) << stem;
    modules_.push_back(loaded);
    HMODULE handle = GetModuleHandleW(path.c_str());
    EXPECT_EQ(handle, loaded);
    return handle;
  }

  HWND Make(DWORD style, HWND parent, LPCWSTR text, HINSTANCE instance) {
    HWND w = CreateWindowExW(0, kClass, text, style, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    EXPECT_NE(w, nullptr);
    windows_.push_back(w);
    return w;
  }

  // A page of a sheet with that caption, owned by an application window of
  // the given module; the page is what callers pass.
  HWND SheetPage(HINSTANCE application, LPCWSTR caption) {
    HWND app = Make(WS_OVERLAPPED, nullptr, u"Printers", application);
    HWND sheet = Make(WS_POPUP, app, caption, nullptr);
    return Make(WS_CHILD, sheet, u"Page", nullptr);
  }

 private:
  std::vector<HWND> windows_;
  std::vector<HMODULE> modules_;
};

}  // namespace Qvpf::testing
