// Temporary document-properties files: which registered files are removed,
// and that nothing but the driver's own temporary files ever is.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "description/driver/driver_test_support.h"
#include "docprop_file.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"
#include "velwin/window.h"

namespace {

using Qvpf::CDocPropFile;

class DocPropFileTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    std::vector<std::u16string> files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc"}) {
      Qvpf::testing::StageHostFile(velwin::ToUtf16(name), samples / name);
      files.push_back(velwin::ToUtf16(name));
    }
    Qvpf::testing::InstallPrinter(u"Docs", u"VEL Corvus C40", files);
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(u"Docs");
  }
  void TearDown() override { printer_.reset(); }

  static std::u16string TempFolder() {
    std::array<WCHAR, MAX_PATH> folder{};
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    return std::u16string(folder.data(), n);
  }
  static bool Exists(const std::u16string& path) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
  }
  // Makes the file and sets its last write `days` ago.
  static void Make(const std::u16string& path, int days) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULONGLONG t = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    t -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
    const FILETIME when{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &when));
    CloseHandle(file);
  }
  bool Registered(CDocPropFile& files, const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, files.KeyPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool found = RegQueryValueExW(key, path.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }

  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  // A window handle that no window has.
  const HWND closed_ = reinterpret_cast<HWND>(0x7FFF1234);
};

TEST_F(DocPropFileTest, OwnTempFilesOnly) {
  const std::u16string temp = TempFolder();
  struct Case {
    std::u16string path;
    bool own;
  };
  const Case cases[] = {
      {temp + u"qv1A2B.tmp", true},
      {temp + u"QV1A2B.TMP", true},
      {temp + u"ddm77.tmp", true},
      {temp + u"other.tmp", false},
      {temp + u"qv\\..\\..\\secret.txt", false},
      {temp + u"qvsub\\qv1.tmp", false},
      {temp + u"qv..", false},
      {u"C:\\Windows\\qv1.tmp", false},
      {temp, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CDocPropFile::IsOwnTempFile(c.path), c.own) << velwin::ToUtf8(c.path);
}

TEST_F(DocPropFileTest, NothingRegisteredNothingMade) {
  CDocPropFile files(*printer_);
  files.RemoveStaleFiles();
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, files.KeyPath().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(DocPropFileTest, MadeInTheTemporaryFolderAndRegistered) {
  CDocPropFile files(*printer_);
  const std::u16string path = files.CreateTempFile(GetDesktopWindow());
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(CDocPropFile::IsOwnTempFile(path));
  EXPECT_TRUE(Exists(path));
  EXPECT_TRUE(Registered(files, path));
  // Deleted by someone else: dropped from the registry at the next run.
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  files.RemoveStaleFiles();
  EXPECT_FALSE(Registered(files, path));
}

TEST_F(DocPropFileTest, OldFilesOfClosedWindowsGo) {
  CDocPropFile files(*printer_);
  const std::u16string temp = TempFolder();
  struct Case {
    const char* what;
    std::u16string path;
    HWND owner;
    int days;
    bool kept;
  };
  const Case cases[] = {
      {"open window, old file", temp + u"qvopen.tmp", GetDesktopWindow(), 30, true},
      {"closed window, 3 days", temp + u"qvyoung.tmp", closed_, 3, true},
      {"closed window, 6 days", temp + u"qvold.tmp", closed_, 6, false},
      {"closed window, 6 days, not ours", temp + u"report.doc", closed_, 6, true},
      {"closed window, 6 days, elsewhere", u"C:\\Users\\qvdata.tmp", closed_, 6, true},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(velwin::HostPath(c.path).parent_path());
    Make(c.path, c.days);
    ASSERT_TRUE(files.RegisterFile(c.path, c.owner)) << c.what;
  }
  files.RemoveStaleFiles();
  for (const Case& c : cases) {
    EXPECT_EQ(Exists(c.path), c.kept) << c.what;
    // Files of others are never listed: their entries are dropped.
    const bool own = CDocPropFile::IsOwnTempFile(c.path);
    EXPECT_EQ(Registered(files, c.path), own && c.kept) << c.what;
  }
}

}  // namespace
