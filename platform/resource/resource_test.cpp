#include "velwin/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace velwin {
namespace {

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
  void TearDown() override {
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }

  std::u16string String(UINT id, int buffer_size = 8192) {
    std::u16string buffer(buffer_size, u'#');
    const int n = LoadStringW(module_, id, buffer.data(), buffer_size);
    EXPECT_EQ(buffer[n], u'\0');
    return buffer.substr(0, n);
  }

  std::vector<uint8_t> Data(LPCWSTR type, LPCWSTR name) {
    HRSRC info = FindResourceW(module_, name, type);
    if (!info) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module_, info)));
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module_, info));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ResourceTest, StringsComeBackAsWritten) {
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
  EXPECT_EQ(String(1, 6), u"first");
  EXPECT_EQ(String(1, 1), u"");

  // A zero-sized buffer receives a pointer to the text inside the resource.
  const WCHAR* text = nullptr;
  ASSERT_EQ(LoadStringW(module_, 16, reinterpret_cast<LPWSTR>(&text), 0), 12);
  EXPECT_EQ(std::u16string(text, 12), u"second block");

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
  EXPECT_EQ(FindResourceW(module_, u"#1", RT_STRING), block);
  const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module_, block)));
  ASSERT_NE(p, nullptr);
  // Sixteen counted runs: string 15 is the last one.
  std::vector<std::u16string> strings;
  for (int i = 0; i < 16; ++i) {
    strings.emplace_back(p + 1, *p);
    p += 1 + *p;
  }
  EXPECT_EQ(strings[1], u"first");
  EXPECT_EQ(strings[2], u"");
  EXPECT_EQ(strings[15], u"last of block one");
  EXPECT_EQ(SizeofResource(module_, block), (16 + 5 + 17) * sizeof(WCHAR));
}

TEST_F(ResourceTest, DataResourcesByIdNameAndType) {
  const auto blob = TestFile("blob.bin");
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
    for (int i = 0; i < 100 % 16; ++i) p += 1 + *p;
    text = p + 1;
    length = *p;
    return std::u16string(text, length);
  };
  HRSRC japanese = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), 0x0411);
  ASSERT_NE(japanese, nullptr);
  EXPECT_EQ(text_of(japanese), u"Japanese defaults");
  HRSRC chosen = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(7), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(text_of(chosen), u"Printing Defaults");
  EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(7), RT_STRING), chosen);
  // Only the Japanese table has string 100 in a language of its own.
  EXPECT_EQ(FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), 0x0411), nullptr);
}

TEST_F(ResourceTest, FindAndLoadReportErrors) {
  const struct {
    HMODULE module;
    LPCWSTR type;
    LPCWSTR name;
    WORD language;
    DWORD error;
  } cases[] = {
      {module_, RT_DIALOG, MAKEINTRESOURCEW(7), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {module_, RT_RCDATA, MAKEINTRESOURCEW(8), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, u"#8", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, u"OTHER", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, RT_RCDATA, MAKEINTRESOURCEW(7), 0x0407, ERROR_RESOURCE_LANG_NOT_FOUND},
      {module_, RT_RCDATA, nullptr, 0, ERROR_INVALID_PARAMETER},
      {reinterpret_cast<HMODULE>(0x4321), RT_RCDATA, MAKEINTRESOURCEW(7), 0, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceExW(c.module, c.type, c.name, c.language), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }

  // A handle that no table gave out.
  HRSRC bogus = reinterpret_cast<HRSRC>(const_cast<void*>(static_cast<const void*>(&cases[0])));
  SetLastError(0);
  EXPECT_EQ(LoadResource(module_, bogus), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
  EXPECT_EQ(SizeofResource(module_, bogus), 0u);
  EXPECT_EQ(LoadResource(module_, nullptr), nullptr);

  // Without a module, a resource handle is found among the loaded tables.
  HRSRC info = FindResourceW(module_, MAKEINTRESOURCEW(7), RT_RCDATA);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(LoadResource(nullptr, info), LoadResource(module_, info));
}

TEST_F(ResourceTest, ReloadedLibraryIsReadAgain) {
  EXPECT_TRUE(FreeLibrary(module_));
  module_ = LoadLibraryW(u"VELWIN_TESTRES.DLL");
  ASSERT_NE(module_, nullptr);
  EXPECT_EQ(String(1), u"first");
}

}  // namespace
}  // namespace velwin
