/*
 * Exercises the public resource calls against velwin_testres.dll, which the fixture loads before
 * each test and frees afterwards. The tests go through two helpers: one reads a string with
 * LoadStringW, the other runs the find, load, lock and size calls and copies out the bytes.
 * Expected data comes from the source files in the test data directory, from literals, or from a
 * reference picture for the dialog page. The language tests also change machine settings, which
 * decide the table a lookup without a language picks.
 */
#include "velwin/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "velwin/commctrl.h"
#include "velwin/dialog.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"
#include "velwin/testing/png_compare.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace velwin {
namespace {

// A file that cannot be opened gives an empty vector, not a failure, so a caller that depends on
// the contents has to check for that.
std::vector<uint8_t> TestFile(const char* name) {
  std::ifstream in(std::string(VEL_RESOURCE_TESTDATA) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ResourceTest : public testing::SysRootTest {
 protected:
  void SetUp() override {
    // Loaded as the resource handler loads its libraries: by path, for
    // their data only.
    const std::u16string path = WindowsPath(testing::BinDir()) + u"\\velwin_testres.dll";
    module_ = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  // module_ may be null when a load failed, and a test may have replaced it, so this frees
  // whatever handle the fixture holds at the end.
  void TearDown() override {
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }

  // The buffer starts full of '#', so finding a zero at index n shows that LoadStringW wrote the
  // terminator itself. The result is cut to the returned length; a missing string therefore comes
  // back empty.
  std::u16string String(UINT id, int buffer_size = 8192) {
    std::u16string buffer(buffer_size, u'#');
    const int n = LoadStringW(module_, id, buffer.data(), buffer_size);
    EXPECT_EQ(buffer[n], u'\0');
    return buffer.substr(0, n);
  }

  // An empty result stands for a resource that was not found. The bytes are copied, so the result
  // stays usable after the library is freed.
  std::vector<uint8_t> Data(LPCWSTR type, LPCWSTR name) {
    HRSRC info = FindResourceW(module_, name, type);
    if (!info) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module_, info)));
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module_, info));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ResourceTest, StringsComeBackAsWritten) {
  // Strings are stored sixteen to a block: the block's name is id / 16 + 1 and the place in it is
  // id % 16. So 15 is the last string of block 1, 16 is the first of block 2, and 100 is string 4
  // of block 7.
  const struct {
    UINT id;
    std::u16string text;
  } cases[] = {
      {1, u"first"},
      {15, u"last of block one"},
      {16, u"second block"},
      {100, u"Printing Defaults"},
      {101, u"標準の設定"},
      {102, u"tab\tquote\" backslash\\ \u263A \U0001F600"},
      {103, u"joined text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(String(c.id), c.text);
  }
}

TEST_F(ResourceTest, LoadStringSizesAndMissingStrings) {
  // Cut to the buffer, always terminated.
  EXPECT_EQ(String(1, 4), u"fir");
  // Six characters are just enough for the five of "first" and the terminator; with a size of 1
  // only the terminator fits.
  EXPECT_EQ(String(1, 6), u"first");
  EXPECT_EQ(String(1, 1), u"");

  // A zero-sized buffer receives a pointer to the text inside the resource.
  const WCHAR* text = nullptr;
  // With size 0 the buffer argument is really the address of a pointer. Strings in a block are
  // counted, not terminated, so the returned 12 is the only way to know where the text ends.
  ASSERT_EQ(LoadStringW(module_, 16, reinterpret_cast<LPWSTR>(&text), 0), 12);
  EXPECT_EQ(std::u16string(text, 12), u"second block");

  // Each row gives a buffer size of 16, so the null buffer in the fourth row is an invalid
  // argument and not the request for a pointer tested above.
  const struct {
    HINSTANCE module;
    UINT id;
    bool buffer;
    DWORD error;
  } failures[] = {
      {module_, 2, true, ERROR_RESOURCE_NAME_NOT_FOUND},      // block there, string absent
      {module_, 5000, true, ERROR_RESOURCE_NAME_NOT_FOUND},   // no such block
      {module_, 0x10000, true, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, 1, false, ERROR_INVALID_PARAMETER},
      {nullptr, 1, true, ERROR_RESOURCE_DATA_NOT_FOUND},      // the test program has no table
      {reinterpret_cast<HINSTANCE>(0x4321), 1, true, ERROR_INVALID_HANDLE},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.id);
    // Starts with '#' so that the check for a zero below proves a failed call still leaves an
    // empty string in the buffer.
    WCHAR buffer[16] = {u'#'};
    SetLastError(0);
    EXPECT_EQ(LoadStringW(f.module, f.id, f.buffer ? buffer : nullptr, 16), 0);
    EXPECT_EQ(GetLastError(), f.error);
    if (f.buffer) {
      EXPECT_EQ(buffer[0], u'\0');
    }
  }
}

TEST_F(ResourceTest, StringBlocksHaveTheWindowsLayout) {
  HRSRC block = FindResourceW(module_, MAKEINTRESOURCEW(1), RT_STRING);
  ASSERT_NE(block, nullptr);
  // "#1" and the integer 1 name the same resource, and both lookups give the very same handle.
  EXPECT_EQ(FindResourceW(module_, u"#1", RT_STRING), block);
  const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module_, block)));
  ASSERT_NE(p, nullptr);
  // Sixteen counted runs: string 15 is the last one.
  std::vector<std::u16string> strings;
  for (int i = 0; i < 16; ++i) {
    // Each run is a length followed by that many characters, so an absent string takes one WCHAR
    // and the step over it is 1.
    strings.emplace_back(p + 1, *p);
    p += 1 + *p;
  }
  EXPECT_EQ(strings[1], u"first");
  EXPECT_EQ(strings[2], u"");
  EXPECT_EQ(strings[15], u"last of block one");
  // Sixteen lengths, 5 characters of "first" and 17 of "last of block one" make 38 WCHARs, or 76
  // bytes; nothing follows the last run.
  EXPECT_EQ(SizeofResource(module_, block), (16 + 5 + 17) * sizeof(WCHAR));
}

TEST_F(ResourceTest, DataResourcesByIdNameAndType) {
  const auto blob = TestFile("blob.bin");
  // Data returns an empty vector for a missing resource, so an empty file here would let the
  // comparisons below pass without finding anything.
  ASSERT_FALSE(blob.empty());
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(7)), blob);
  EXPECT_EQ(Data(RT_RCDATA, u"LAYOUT"), blob);
  EXPECT_EQ(Data(u"custom", MAKEINTRESOURCEW(9)), blob);

  // A bitmap resource is the file without its 14-byte file header.
  const auto bmp = TestFile("dot.bmp");
  EXPECT_EQ(Data(RT_BITMAP, MAKEINTRESOURCEW(26113)), std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
}

TEST_F(ResourceTest, LanguagesAreChosenOrMatchedExactly) {
  auto text_of = [&](HRSRC info) {
    const WCHAR* text = nullptr;
    size_t length = 0;
    const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module_, info)));
    // String 100 has index 100 % 16 = 4 in its block, so four counted runs are stepped over to
    // reach it.
    for (int i = 0; i < 100 % 16; ++i) p += 1 + *p;
    text = p + 1;
    length = *p;
    return std::u16string(text, length);
  };
  HRSRC japanese = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), 0x0411);
  ASSERT_NE(japanese, nullptr);
  EXPECT_EQ(text_of(japanese), u"Japanese defaults");
  // Both parts neutral make language 0, which asks for a choice instead of an exact match;
  // FindResourceW must make the same choice.
  HRSRC chosen = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(text_of(chosen), u"Printing Defaults");
  EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(7), RT_STRING), chosen);
  // Only the Japanese table has string 100 in a language of its own.
  EXPECT_EQ(FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), 0x0411), nullptr);
}

// Without a language named, the user's UI language is chosen first, then
// that language without its sublanguage, then the neutral table; a block
// the language lacks comes whole from the neutral table.
TEST_F(ResourceTest, TheUsersUiLanguageIsChosenFirst) {
  // The second row shows that blocks are not merged: string 101 exists in the neutral table, but
  // the Japanese block 7 is chosen whole and lacks it. String 1 is in block 1, which has no
  // Japanese version, so it comes from the neutral table. 0x0811 shares its primary language with
  // 0x0411 but not its sublanguage, and that is not enough to select the 0x0411 table.
  const struct {
    const char* ui;
    UINT id;
    const char16_t* text;
  } cases[] = {
      {"0x0411", 100, u"Japanese defaults"}, {"0x0411", 101, u""}, {"0x0411", 1, u"first"},
      {"0x0407", 100, u"Printing Defaults"}, {"0x0811", 100, u"Printing Defaults"},
      {"0x0409", 100, u"Printing Defaults"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ui) + " " + std::to_string(c.id));
    ASSERT_TRUE(SetMachineSetting("locale.uilanguage", c.ui));
    EXPECT_EQ(String(c.id), c.text);
  }
  // The user locale alone names the UI language too.
  ASSERT_TRUE(DeleteMachineSetting("locale.uilanguage"));
  ASSERT_TRUE(SetMachineSetting("locale.lcid", "ja-JP"));
  EXPECT_EQ(String(100), u"Japanese defaults");
  // A language named exactly is still matched exactly.
  HRSRC neutral = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), 0);
  HRSRC japanese = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), 0x0411);
  // Under the Japanese setting, language 0 runs the same choice as a lookup without a language, so
  // it lands on the handle that 0x0411 finds exactly.
  EXPECT_EQ(neutral, japanese) << "neutral means the thread's language";
}

TEST_F(ResourceTest, FindAndLoadReportErrors) {
  // The error tells how far the lookup got: type first, then name, then language. The 0x0407 row
  // has a type and name that exist, so only the language can be missing.
  const struct {
    HMODULE module;
    LPCWSTR type;
    LPCWSTR name;
    WORD language;
    DWORD error;
  } cases[] = {
      {module_, RT_GROUP_ICON, MAKEINTRESOURCEW(7), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {module_, RT_RCDATA, MAKEINTRESOURCEW(8), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, u"#8", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, u"OTHER", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, MAKEINTRESOURCEW(7), 0x0407, ERROR_RESOURCE_LANG_NOT_FOUND},
      {module_, RT_RCDATA, nullptr, 0, ERROR_INVALID_PARAMETER},
      {reinterpret_cast<HMODULE>(0x4321), RT_RCDATA, MAKEINTRESOURCEW(7), 0, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Cleared before each call, so that an error left by the previous row cannot satisfy the
    // check.
    SetLastError(0);
    EXPECT_EQ(FindResourceExW(c.module, c.type, c.name, c.language), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }

  // A handle that no table gave out.
  HRSRC bogus = reinterpret_cast<HRSRC>(const_cast<void*>(static_cast<const void*>(&cases[0])));
  SetLastError(0);
  // The bogus handle is a readable address, so it has to be refused by looking it up among known
  // entries, with or without a module.
  EXPECT_EQ(LoadResource(module_, bogus), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
  EXPECT_EQ(SizeofResource(module_, bogus), 0u);
  EXPECT_EQ(LoadResource(module_, nullptr), nullptr);

  // Without a module, a resource handle is found among the loaded tables.
  HRSRC info = FindResourceW(module_, MAKEINTRESOURCEW(7), RT_RCDATA);
  ASSERT_NE(info, nullptr);
  // Equal pointers show that both calls reach the same data in place.
  EXPECT_EQ(LoadResource(nullptr, info), LoadResource(module_, info));
}

TEST_F(ResourceTest, DialogTemplatesAreCompiledInTheExtendedLayout) {
  const std::vector<uint8_t> bytes = Data(RT_DIALOG, MAKEINTRESOURCEW(300));
  dialog::Template t;
  ASSERT_TRUE(dialog::ParseTemplate(bytes, &t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.style, DWORD(DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE | WS_CAPTION)) << "CAPTION adds WS_CAPTION";
  EXPECT_EQ(t.title, u"Paper");
  EXPECT_EQ(t.point_size, 8);
  EXPECT_EQ(t.weight, 400);
  EXPECT_EQ(t.charset, 1);
  EXPECT_EQ(t.face, u"MS Shell Dlg");
  EXPECT_EQ(t.cx, 180);
  EXPECT_EQ(t.cy, 96);
  // The compiler gives every control these two styles, so the table below lists only what each one
  // adds.
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // A nonzero atom names a predefined class and leaves the class string empty; atom 0 means the
  // class is given by name, as for the up-down control. Ids are 32 bits wide in the extended
  // layout, so the id -1 of the first two controls reads as 0xFFFFFFFF.
  const struct {
    WORD atom;
    const char16_t* cls;
    DWORD id, style, ex_style;
    const char16_t* title;
    short x, y, cx, cy;
  } items[] = {
      {0x80, u"", 0xFFFFFFFF, kChild | BS_GROUPBOX, 0, u"Paper", 4, 2, 172, 50},
      {0x82, u"", 0xFFFFFFFF, kChild | SS_LEFT | WS_GROUP, 0, u"&Size:", 10, 16, 40, 8},
      {0x85, u"", 1001, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, u"", 54, 14, 116, 80},
      {0x80, u"", 1002, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, u"&Duplex \"long edge\"", 10, 34, 100, 10},
      {0x81, u"", 1003, kChild | ES_LEFT | ES_NUMBER | WS_TABSTOP, WS_EX_CLIENTEDGE, u"", 10, 60, 60, 12},
      {0x80, u"", 1004, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, u"Portrait", 80, 60, 50, 10},
      {0, u"msctls_updown32", 1005, kChild | 0x36, 0, u"", 72, 60, 8, 12},
      {0x80, u"", 1006, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, u"&Restore Defaults", 100, 78, 76, 14},
  };
  // Stops the test on a count mismatch, since the loop below indexes both lists with the same k.
  ASSERT_EQ(t.items.size(), std::size(items));
  for (size_t k = 0; k < std::size(items); ++k) {
    SCOPED_TRACE(k);
    const auto& got = t.items[k];
    EXPECT_EQ(got.class_atom, items[k].atom);
    EXPECT_EQ(got.class_name, items[k].cls);
    EXPECT_EQ(got.id, items[k].id);
    EXPECT_EQ(got.style, items[k].style);
    EXPECT_EQ(got.ex_style, items[k].ex_style);
    EXPECT_EQ(got.title, items[k].title);
    EXPECT_EQ((std::vector<short>{got.x, got.y, got.cx, got.cy}),
              (std::vector<short>{items[k].x, items[k].y, items[k].cx, items[k].cy}));
  }

  // The dialog manager builds the page from it.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
  // The up-down class has to be registered before the dialog is created, because item 1005 is made
  // from it.
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  // The template has WS_CHILD, so the page needs a parent; the snapshot is taken of this window
  // with the page inside it.
  HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 180, nullptr, nullptr,
                                nullptr, nullptr);
  HWND page = CreateDialogParamW(module_, MAKEINTRESOURCEW(300), parent, nullptr, 0);
  ASSERT_NE(page, nullptr) << GetLastError();
  EXPECT_NE(GetDlgItem(page, 1005), nullptr);
  std::string why;
  // At most 300 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(testing::SnapshotMatches(parent, std::string(VEL_RESOURCE_TESTDATA) + "/../references/dialog_page.png",
                                       300, 255, &why))
      << why;
  // Destroying the parent takes the page and its controls with it.
  DestroyWindow(parent);
}

// Loads the library a second time by bare name in upper case, where SetUp used a full path. The
// new handle replaces module_, so TearDown frees this load and String reads through it.
TEST_F(ResourceTest, ReloadedLibraryIsReadAgain) {
  EXPECT_TRUE(FreeLibrary(module_));
  module_ = LoadLibraryW(u"VELWIN_TESTRES.DLL");
  ASSERT_NE(module_, nullptr);
  EXPECT_EQ(String(1), u"first");
}

}  // namespace
}  // namespace velwin
