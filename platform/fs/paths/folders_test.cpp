/*
 * Exercises the folder and file-name calls against a temporary root whose "c" folder stands for
 * drive C. State is set up on the host side with std::filesystem and then reached through Windows
 * paths, so each test also covers the path mapping and its case-blind lookup. Failures are checked
 * by return value and by last error, which is mostly cleared first so that an old code cannot pass
 * for a new one. SHCreateDirectoryExW is the exception, as its codes are also its return values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using Folders = velwin::testing::SysRootTest;

TEST_F(Folders, CreateRemoveDeleteAndAttributes) {
  std::filesystem::create_directories(root() / "c");
  EXPECT_TRUE(CreateDirectoryW(u"C:\\Dir", nullptr));
  SetLastError(0);
  // The existing "Dir" is found in spite of the different case, so no second folder appears beside
  // it on a case-sensitive host.
  EXPECT_FALSE(CreateDirectoryW(u"c:\\DIR", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  SetLastError(0);
  EXPECT_FALSE(CreateDirectoryW(u"C:\\No\\Dir", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // This file makes Dir non-empty, which the first row of the failure table relies on.
  std::ofstream(root() / "c/Dir/file.txt") << "x";
  EXPECT_EQ(GetFileAttributesW(u"C:\\Dir"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"C:\\dir\\FILE.txt"), FILE_ATTRIBUTE_ARCHIVE);

  // RemoveDirectoryW and DeleteFileW share one signature, so a single table can drive both.
  struct Case {
    BOOL (*call)(LPCWSTR);
    const WCHAR* path;
    DWORD error;
  };
  const Case failures[] = {
      {RemoveDirectoryW, u"C:\\Dir", ERROR_DIR_NOT_EMPTY},
      {RemoveDirectoryW, u"C:\\Dir\\file.txt", ERROR_DIRECTORY},
      {RemoveDirectoryW, u"C:\\Gone", ERROR_FILE_NOT_FOUND},
      {DeleteFileW, u"C:\\Dir", ERROR_ACCESS_DENIED},
      {DeleteFileW, u"C:\\Dir\\none.txt", ERROR_FILE_NOT_FOUND},
      {DeleteFileW, u"C:\\Gone\\none.txt", ERROR_PATH_NOT_FOUND},
      {DeleteFileW, u"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : failures) {
    SetLastError(0);
    EXPECT_FALSE(c.call(c.path)) << velwin::ToUtf8(c.path);
    EXPECT_EQ(GetLastError(), c.error) << velwin::ToUtf8(c.path);
  }
  const std::pair<const WCHAR*, DWORD> missing[] = {{u"C:\\Dir\\none", ERROR_FILE_NOT_FOUND},
                                                    {u"C:\\Gone\\none", ERROR_PATH_NOT_FOUND}};
  for (const auto& [path, error] : missing) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), error);
  }

  // The file has to go first; RemoveDirectoryW refused the same folder while it held an entry.
  EXPECT_TRUE(DeleteFileW(u"C:\\DIR\\File.Txt"));
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\dir"));
  EXPECT_FALSE(std::filesystem::exists(root() / "c/Dir"));
}

TEST_F(Folders, ShellCreatesWholeChainWithItsOwnCodes) {
  std::filesystem::create_directories(root() / "c");
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\DEBUG_LOG\\WIN2000", nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::is_directory(root() / "c/DEBUG_LOG/WIN2000"));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"c:\\debug_log\\win2000", nullptr), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Two levels are missing here, and the closing separator adds no component of its own.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\DEBUG_LOG\\Deeper\\Still\\", nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::is_directory(root() / "c/DEBUG_LOG/Deeper/Still"));

  std::ofstream(root() / "c/DEBUG_LOG/afile") << "x";
  // A file as the target itself and a file in the middle of the chain give different codes: the
  // first is caught by the check on the whole path, the second during the walk.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\DEBUG_LOG\\afile", nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\DEBUG_LOG\\afile\\below", nullptr), ERROR_PATH_NOT_FOUND);
  for (const WCHAR* relative : {u"relative\\dir", u"C:relative", u""}) {
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, relative, nullptr), ERROR_BAD_PATHNAME) << velwin::ToUtf8(relative);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
  }
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, nullptr, nullptr), ERROR_BAD_PATHNAME);
}

TEST_F(Folders, PrivateFoldersAreWritableByTheirOwnerAlone) {
  std::filesystem::create_directories(root() / "c/Mine/Open");
  std::ofstream(root() / "c/Mine/file.txt") << "x";
  // The modes are set explicitly, because those of newly made folders depend on the umask.
  std::filesystem::permissions(root() / "c/Mine", std::filesystem::perms(0700));
  std::filesystem::permissions(root() / "c/Mine/Open", std::filesystem::perms(0777));
  std::filesystem::create_directory_symlink(root() / "c/Mine/Open", root() / "c/Link");
  struct Case {
    const WCHAR* path;
    bool private_folder;
  } cases[] = {
      {u"C:\\Mine", true},
      {u"c:\\mine\\", true},
      {u"C:\\Mine\\Open", false},
      {u"C:\\Link", false},  // judged by where the link leads
      {u"C:\\Mine\\file.txt", false},
      {u"C:\\Gone", false},
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(velwin::IsPrivateFolder(c.path), c.private_folder) << velwin::ToUtf8(c.path);
  // 0750 lets the group read and enter but not write, so the folder still counts as private; 0770
  // adds the group write bit (020) and does not.
  std::filesystem::permissions(root() / "c/Mine", std::filesystem::perms(0750));
  EXPECT_TRUE(velwin::IsPrivateFolder(u"C:\\Mine"));
  std::filesystem::permissions(root() / "c/Mine", std::filesystem::perms(0770));
  EXPECT_FALSE(velwin::IsPrivateFolder(u"C:\\Mine"));
}

// A pipe or a device is no file: deleting it fails as a folder does, and it
// stays what it is (a writer deleting its target first must not replace it).
TEST_F(Folders, DeleteLeavesWhatIsNoFile) {
  std::filesystem::create_directories(root() / "c/Dir");
  // A fifo needs no special rights to create, so it can stand in for devices as well.
  ASSERT_EQ(mkfifo((root() / "c/Dir/pipe").c_str(), 0600), 0);
  SetLastError(0);
  EXPECT_FALSE(DeleteFileW(u"C:\\Dir\\pipe"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(std::filesystem::is_fifo(root() / "c/Dir/pipe"));
}

}  // namespace
