/*
 * Checks the folder queries, temporary file names and environment expansion against a temporary
 * root. The tests call the Windows functions and then confirm through HostPath or
 * GetFileAttributesW that folders and files were really made, or were not. Buffers are pre-filled
 * with a marker where an untouched or emptied result matters. Tests that need a known user name
 * set it first, and the one that changes the process's current folder puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using MachineFolders = velwin::testing::SysRootTest;

// The size protocol of each folder query: length without the zero when the
// text fits, else the size needed with the zero and the buffer untouched.
TEST_F(MachineFolders, FolderQueriesFollowTheSizeProtocol) {
  // One shape for all queries; GetTempPathW takes its arguments in the other order and is wrapped
  // in a lambda to fit.
  struct Case {
    const char* name;
    UINT (*query)(WCHAR*, UINT);
    std::u16string expected;
  };
  const Case cases[] = {
      {"windows", GetWindowsDirectoryW, u"C:\\Windows"},
      {"system", GetSystemDirectoryW, u"C:\\Windows\\System32"},
      {"temp", [](WCHAR* b, UINT n) -> UINT { return GetTempPathW(n, b); }, u"C:\\Windows\\Temp\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UINT length = static_cast<UINT>(c.expected.size());
    WCHAR buffer[64];
    EXPECT_EQ(c.query(buffer, 64), length);
    EXPECT_EQ(std::u16string(buffer), c.expected);
    // A null buffer of size zero asks for the size needed, with the zero counted.
    EXPECT_EQ(c.query(nullptr, 0), length + 1);
    // The marker is put back because the first call wrote the path here; only then can an
    // untouched buffer be told apart.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(c.query(buffer, length), length + 1) << "no room for the zero";
    EXPECT_EQ(buffer[0], u'#');
    // The smallest size that works: exactly the text and its zero.
    EXPECT_EQ(c.query(buffer, length + 1), length);
    EXPECT_TRUE(std::filesystem::is_directory(velwin::HostPath(c.expected))) << "the folder exists on the machine";
  }
}

TEST_F(MachineFolders, CurrentFolderAsAWindowsPath) {
  // The current folder belongs to the whole process, so it is saved here and restored at the end
  // for the tests that follow.
  const auto saved = std::filesystem::current_path();
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr));
  // Covers a folder on drive C, the drive's own root, which must keep its backslash, and the host
  // root, which lies outside the emulated drive and so appears as Z:.
  const struct {
    std::filesystem::path host;
    std::u16string expected;
  } cases[] = {
      {velwin::HostPath(u"C:\\Work"), u"C:\\Work"},
      {velwin::HostPath(u"C:\\"), u"C:\\"},
      {"/", u"Z:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.string());
    std::filesystem::current_path(c.host);
    const DWORD length = static_cast<DWORD>(c.expected.size());
    // Size query only: for "C:\Work", 7 characters long, the answer is 8.
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), length + 1);
    WCHAR buffer[MAX_PATH];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // One short of what is needed, so the call reports the size and must leave the marker alone.
    EXPECT_EQ(GetCurrentDirectoryW(length, buffer), length + 1) << "no room for the zero";
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(GetCurrentDirectoryW(length + 1, buffer), length);
    EXPECT_EQ(std::u16string(buffer), c.expected);
  }
  // Set by its Windows path; a file or a missing folder is refused.
  std::filesystem::create_directories(velwin::HostPath(u"C:\\Work\\Sub"));
  std::ofstream(velwin::HostPath(u"C:\\Work\\file.txt")) << "x";
  EXPECT_TRUE(SetCurrentDirectoryW(u"C:\\Work\\Sub"));
  WCHAR now[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_EQ(std::u16string(now), u"C:\\Work\\Sub");
  // A file, a missing folder and an empty string fail for different reasons, so the loop asks only
  // that some error is set.
  for (const char16_t* bad : {u"C:\\Work\\file.txt", u"C:\\Missing", u""}) {
    EXPECT_FALSE(SetCurrentDirectoryW(bad));
    EXPECT_NE(GetLastError(), 0u);
  }
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_EQ(std::u16string(now), u"C:\\Work\\Sub") << "unchanged by a refusal";
  std::filesystem::current_path(saved);
}

TEST_F(MachineFolders, TempFileNamesAreClaimedUniquely) {
  WCHAR folder[MAX_PATH];
  // "C:\Windows\Temp\" has 16 characters with its closing backslash; the zero is not counted when
  // the text fits.
  ASSERT_EQ(GetTempPathW(MAX_PATH, folder), 16u);
  std::set<std::u16string> names;
  for (int i = 0; i < 20; ++i) {
    WCHAR name[MAX_PATH];
    // A unique number of zero asks the function to pick one and make the file.
    const UINT number = GetTempFileNameW(folder, u"DXDXYZ", 0, name);
    ASSERT_NE(number, 0u);
    const std::string text = velwin::ToUtf8(name);
    char expected[64];
    std::snprintf(expected, sizeof expected, "C:\\Windows\\Temp\\DXD%04X.tmp", number);
    EXPECT_EQ(text, expected) << "prefix of three, the number as four upper-case hex digits";
    EXPECT_EQ(GetFileAttributesW(name), FILE_ATTRIBUTE_ARCHIVE) << "the file is made";
    names.insert(name);
  }
  // A set drops duplicates, so 20 entries mean that no name was given twice. The files stay in
  // place during the loop, which keeps their numbers taken.
  EXPECT_EQ(names.size(), 20u);

  // A caller's number: the name only, nothing made; the folder gets a separator.
  WCHAR name[MAX_PATH];
  // Only the low 16 bits count: 0x1abcd becomes 0xabcd, written as ABCD.
  EXPECT_EQ(GetTempFileNameW(u"C:\\Windows\\Temp", u"qv", 0x1abcd, name), 0xabcdu);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\Temp\\qvABCD.tmp");
  EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MachineFolders, TempFileNameErrors) {
  WCHAR name[MAX_PATH];
  SetLastError(0);
  EXPECT_EQ(GetTempFileNameW(u"C:\\NoSuchFolder", u"ddm", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  SetLastError(0);
  // This prefix is exactly three characters long, so the cut to three leaves its backslash in
  // place for the check to find.
  EXPECT_EQ(GetTempFileNameW(u"C:\\Windows\\Temp", u"..\\", 0, name), 0u) << "a prefix cannot leave the folder";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  SetLastError(0);
  // 250 characters and the added separator make 251, above the limit of 246. The length is checked
  // before the folder is looked up, so it does not matter that the folder does not exist.
  EXPECT_EQ(GetTempFileNameW(std::u16string(250, u'a').c_str(), u"x", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(GetTempFileNameW(nullptr, u"x", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(MachineFolders, ExpandsTheMachineEnvironment) {
  // Fixes the user name, because the profile paths in the table are built from it.
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "Anna"));
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"%SystemRoot%\\System32", u"C:\\Windows\\System32"},
      {u"%WINDIR%|%systemdrive%", u"C:\\Windows|C:"},
      {u"%TMP%\\", u"C:\\Windows\\Temp\\"},
      {u"%TEMP%", u"C:\\Windows\\Temp"},
      {u"%USERPROFILE%", u"C:\\Users\\Anna"},
      {u"%APPDATA%", u"C:\\Users\\Anna\\AppData\\Roaming"},
      {u"%LocalAppData%", u"C:\\Users\\Anna\\AppData\\Local"},
      {u"%ProgramFiles%;%ProgramData%;%ALLUSERSPROFILE%", u"C:\\Program Files;C:\\ProgramData;C:\\ProgramData"},
      {u"%USERNAME%@%COMPUTERNAME%", u"Anna@VELHOST"},
      {u"%NOPE%\\%windir%", u"%NOPE%\\C:\\Windows"},  // unknown names stay as they are
      {u"100%", u"100%"},
      {u"%%", u"%%"},
      {u"a%windir", u"a%windir"},
      {u"", u""},
  };
  for (const auto& [source, expected] : cases) {
    WCHAR buffer[128];
    const DWORD n = ExpandEnvironmentStringsW(source, buffer, 128);
    EXPECT_EQ(n, std::u16string_view(expected).size() + 1) << "the count includes the zero";
    EXPECT_EQ(std::u16string(buffer), expected) << velwin::ToUtf8(source);
  }
  WCHAR small[4] = {u'#'};
  // "C:\Windows" is 10 characters, and the zero makes 11.
  EXPECT_EQ(ExpandEnvironmentStringsW(u"%windir%", small, 4), 11u) << "too small: the size needed";
  EXPECT_EQ(ExpandEnvironmentStringsW(u"%windir%", nullptr, 0), 11u);

  // Set after the table has run, so this also shows that each expansion reads the current setting.
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "..\\..\\evil"));
  WCHAR buffer[64];
  ExpandEnvironmentStringsW(u"%USERPROFILE%", buffer, 64);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Users\\user") << "a user name that is no plain name is not used";
}

TEST_F(MachineFolders, ExpandForUserKnowsOnlyTheCallingUser) {
  WCHAR buffer[260];
  EXPECT_TRUE(ExpandEnvironmentStringsForUserW(nullptr, u"%windir%\\", buffer, 260));
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\");
  SetLastError(0);
  // The expanded text needs 12 characters with its zero, so a size of 5 must fail.
  EXPECT_FALSE(ExpandEnvironmentStringsForUserW(nullptr, u"%windir%\\", buffer, 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  // The value is never used as a handle; being non-null is enough for the refusal.
  EXPECT_FALSE(ExpandEnvironmentStringsForUserW(reinterpret_cast<HANDLE>(0x55), u"%windir%", buffer, 260));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The shell's documents and program folders exist on every machine; other
// folders and other users' tokens are refused with an empty path.
TEST_F(MachineFolders, ShellDocumentsFolders) {
  // Decides the folder expected for CSIDL_PERSONAL.
  velwin::SetMachineSetting("user.name", "ada");
  struct Case {
    int csidl;
    HRESULT hr;
    std::u16string path;
  };
  const Case cases[] = {
      {CSIDL_COMMON_DOCUMENTS, S_OK, u"C:\\Users\\Public\\Documents"},
      {CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, S_OK, u"C:\\Users\\Public\\Documents"},
      {CSIDL_PERSONAL, S_OK, u"C:\\Users\\ada\\Documents"},
      {CSIDL_PROGRAM_FILES, S_OK, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, S_OK, u"C:\\Program Files (x86)"},
      {0x1a, E_INVALIDARG, u""},  // application data: not kept here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csidl);
    // Old text in the buffer shows that a refused request really empties it.
    WCHAR path[MAX_PATH] = u"junk";
    EXPECT_EQ(SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), c.hr);
    EXPECT_EQ(std::u16string(path), c.path);
    if (c.hr == S_OK) {
      EXPECT_TRUE(std::filesystem::is_directory(velwin::HostPath(c.path)));
    }
  }
  WCHAR path[MAX_PATH] = u"junk";
  int token = 0;
  // A pointer to a local serves as a non-null token; the call refuses it without reading it.
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, &token, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
  EXPECT_EQ(path[0], 0);
  // With no buffer there is nothing to empty, so the null check has to come before the first
  // write.
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

}  // namespace
