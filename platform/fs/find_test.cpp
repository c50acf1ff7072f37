#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

TEST(MatchFileName, WindowsWildcardRules) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  };
  const Case cases[] = {
      {u"*", u"anything.txt", true},
      {u"*", u".", true},
      {u"*.*", u"noext", true},  // "*.*" also matches names without a dot
      {u"*.*", u"a.b.c", true},
      {u"*.*", u"..", true},
      {u"*.txt", u"READ.ME.TXT", true},  // case-insensitive; the star stops at the last dot
      {u"*.txt", u"a.txt.bak", false},
      {u"*.txt", u"txt", false},
      {u"*.txt", u"a.txtx", false},
      {u"*.", u"noext", true},  // "*." names without a dot
      {u"*.", u"a.b", false},
      {u"a?c", u"abc", true},
      {u"a?c", u"ac", false},
      {u"file?.txt", u"file.txt", true},  // '?' before a dot may match nothing
      {u"file?.txt", u"file1.txt", true},
      {u"file?.txt", u"file12.txt", false},
      {u"ab?", u"ab", true},  // ... and at the end
      {u"ab??", u"abc", true},
      {u"a?", u"a.", false},
      {u"a*b.*", u"axxb", true},
      {u"a*b.*", u"axxb.dat", true},
      {u"a*b.*", u"axxc.dat", false},
      {u"DXD*", u"dxd1A2B.tmp", true},
      {u"*1a2b*", u"DXD1A2B.TMP", true},
      {u"abc", u"ABC", true},
      {u"abc", u"abcd", false},
      {u"\u00e9t\u00e9.txt", u"\u00c9T\u00c9.TXT", true},
      {u"*a*a*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(velwin::MatchFileName(c.pattern, c.name), c.match)
        << velwin::ToUtf8(c.pattern) << " vs " << velwin::ToUtf8(c.name);
}

class Find : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c/Data/Sub");
    std::ofstream(root() / "c/Data/Alpha.TXT") << "12345";
    std::ofstream(root() / "c/Data/beta.txt") << "";
    std::ofstream(root() / "c/Data/gamma") << "g";
  }

  // Every name a search yields, in order.
  static std::vector<std::string> Names(const WCHAR* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(velwin::ToUtf8(data.cFileName));
    while (FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }
};

TEST_F(Find, ListsMatchesWithDotEntriesInNameOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(u"C:\\Data\\*"), (V{".", "..", "Alpha.TXT", "beta.txt", "gamma", "Sub"}));
  EXPECT_EQ(Names(u"c:\\data\\*.*"), (V{".", "..", "Alpha.TXT", "beta.txt", "gamma", "Sub"}));
  EXPECT_EQ(Names(u"C:\\DATA\\*.txt"), (V{"Alpha.TXT", "beta.txt"}));
  EXPECT_EQ(Names(u"C:\\Data\\alpha.txt"), (V{"Alpha.TXT"})) << "one name, its case as stored";
  EXPECT_EQ(Names(u"C:/Data/?amma"), (V{"gamma"}));
  EXPECT_EQ(Names(u"C:\\*"), (V{"Data"})) << "no dot entries at the top of a drive";
}

TEST_F(Find, FindDataOfFileAndFolder) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(u"C:\\Data\\ALPHA.txt", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(data.cAlternateFileName[0], 0);
  // The write time is the file's modification time.
  const auto written = std::filesystem::last_write_time(root() / "c/Data/Alpha.TXT");
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::file_clock::to_sys(written).time_since_epoch());
  const ULONGLONG expected = since_epoch.count() / 100 + 116444736000000000ULL;
  EXPECT_EQ((static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
            expected);
  EXPECT_TRUE(FindClose(h));

  h = FindFirstFileW(u"C:\\Data\\sub", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(std::u16string(data.cFileName), u"Sub");
  EXPECT_TRUE(FindClose(h));
}

TEST_F(Find, Errors) {
  struct Case {
    const WCHAR* pattern;
    DWORD error;
  };
  const Case cases[] = {
      {u"C:\\Data\\*.doc", ERROR_FILE_NOT_FOUND},
      {u"C:\\Data\\missing.txt", ERROR_FILE_NOT_FOUND},
      {u"C:\\Data\\", ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\*", ERROR_PATH_NOT_FOUND},
      {u"C:\\Nowhere\\a.txt", ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\gamma\\*", ERROR_PATH_NOT_FOUND},
      {u"C:\\Da*\\*", ERROR_INVALID_NAME},
      {u"", ERROR_PATH_NOT_FOUND},
  };
  WIN32_FIND_DATAW data;
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindFirstFileW(c.pattern, &data), INVALID_HANDLE_VALUE) << velwin::ToUtf8(c.pattern);
    EXPECT_EQ(GetLastError(), c.error) << velwin::ToUtf8(c.pattern);
  }
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x4444)}) {
    SetLastError(0);
    EXPECT_FALSE(FindNextFileW(bad, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(bad));
  }
  HANDLE h = FindFirstFileW(u"C:\\Data\\*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h)) << "closed twice";
  EXPECT_FALSE(CloseHandle(h)) << "a search is not a kernel object";
}

}  // namespace
