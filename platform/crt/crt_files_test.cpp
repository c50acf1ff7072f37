// The run-time library's file calls on Windows paths of the emulated machine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "velwin/crt.h"
#include "velwin/testing/temp_root.h"

namespace {

// Calls the run-time library's file functions with Windows paths and checks what then appears on
// the host's file system. Before each test the fixture makes c/Temp under root(), so that C:\Temp
// names a real folder. The tests compare two views: the return value and errno of the call, and
// the host files seen through Read or std::filesystem. Files are closed before Read looks at them,
// because a stream may still hold its text in a buffer.
class CrtFiles : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { std::filesystem::create_directories(root() / "c" / "Temp"); }
  std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CrtFiles, OpenWriteSeekAndCloseMapIntoTheRoot) {
  const int fd = _open("C:\\Temp\\Out.bin", _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, 0664);
  ASSERT_GE(fd, 0) << errno;
  EXPECT_EQ(_write(fd, "abcdef", 6), 6);
  EXPECT_EQ(_lseek(fd, 2, SEEK_SET), 2);
  // Overwrites c and d at offsets 2 and 3, so abcdef becomes abXYef and the end stays at 6, which
  // the next seek confirms.
  EXPECT_EQ(_write(fd, "XY", 2), 2);
  EXPECT_EQ(_lseek(fd, 0, SEEK_END), 6);
  EXPECT_EQ(_lseek(fd, 0, 7), -1) << "an unknown origin";
  EXPECT_EQ(_close(fd), 0);
  EXPECT_EQ(Read(root() / "c" / "Temp" / "Out.bin"), "abXYef");

  // Names are matched without regard to case; append keeps the contents.
  const int again = _open("c:\\temp\\OUT.BIN", _O_WRONLY | _O_APPEND | _O_BINARY, 0);
  ASSERT_GE(again, 0);
  // No seek precedes this write. Only _O_APPEND puts the mark at offset 6; without it the leading
  // a would be overwritten.
  EXPECT_EQ(_write(again, "!", 1), 1);
  _close(again);
  EXPECT_EQ(Read(root() / "c" / "Temp" / "Out.bin"), "abXYef!");
  char buffer[8] = {};
  const int reader = _open("C:\\Temp\\out.bin", _O_RDONLY | _O_BINARY, 0);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(_read(reader, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "abXY");
  _close(reader);
}

TEST_F(CrtFiles, OpenRefusesWhatWindowsRefuses) {
  struct Case {
    const char* path;
    int flags;
    int err;
  } cases[] = {
      {"C:\\Temp\\missing.bin", _O_RDONLY, ENOENT},
      {"C:\\Temp", _O_RDONLY, EACCES},                   // a folder
      {"C:\\Temp\\x.bin", _O_RDONLY | 0x10000, EINVAL},  // an unknown flag
      {"", _O_RDONLY, ENOENT},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an error left by the previous one cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(_open(c.path, c.flags, 0), -1) << c.path;
    EXPECT_EQ(errno, c.err) << c.path;
  }
}

TEST_F(CrtFiles, ExclusiveCreationNeitherReplacesNorFollowsALink) {
  const auto temp = root() / "c" / "Temp";
  const int fd = _open("C:\\Temp\\tmp_a", _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, 0600);
  ASSERT_GE(fd, 0);
  struct stat st;
  ASSERT_EQ(fstat(fd, &st), 0);
  // The requested mode has to reach the host file, leaving group and others without access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  _close(fd);
  errno = 0;
  EXPECT_EQ(_open("C:\\Temp\\tmp_a", _O_CREAT | _O_EXCL | _O_RDWR, 0600), -1);
  EXPECT_EQ(errno, EEXIST);

  // A link planted under the name is not followed: its target stays absent.
  std::filesystem::create_symlink(temp / "target", temp / "tmp_b");
  // The link dangles, so an ordinary creating open would make its target. With _O_EXCL the link
  // itself counts as a taken name.
  EXPECT_EQ(_open("C:\\Temp\\tmp_b", _O_CREAT | _O_EXCL | _O_WRONLY, 0600), -1);
  EXPECT_FALSE(std::filesystem::exists(temp / "target"));
}

TEST_F(CrtFiles, StreamsRenameAndRemove) {
  FILE* f = velsys_fopen("C:\\Temp\\plane.0", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("plane", f);
  std::fclose(f);
  EXPECT_EQ(velsys_fopen("C:\\Temp\\none", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);

  EXPECT_EQ(velsys_rename("C:\\Temp\\plane.0", "C:\\Temp\\page1.p0"), 0);
  EXPECT_EQ(Read(root() / "c" / "Temp" / "page1.p0"), "plane");
  EXPECT_FALSE(std::filesystem::exists(root() / "c" / "Temp" / "plane.0"));

  // A taken target is not replaced, as on Windows.
  f = velsys_fopen("C:\\Temp\\other", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  errno = 0;
  // A bare POSIX rename would replace page1.p0 here without a word, so the old contents are read
  // back afterwards as well.
  EXPECT_EQ(velsys_rename("C:\\Temp\\other", "C:\\Temp\\page1.p0"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Read(root() / "c" / "Temp" / "page1.p0"), "plane");

  EXPECT_EQ(velsys_remove("C:\\Temp\\page1.p0"), 0);
  EXPECT_FALSE(std::filesystem::exists(root() / "c" / "Temp" / "page1.p0"));
  EXPECT_EQ(velsys_remove("C:\\Temp\\page1.p0"), -1);
  EXPECT_EQ(errno, ENOENT);
  // The folder still holds the file other, yet the expected error is EACCES and not one about its
  // contents.
  EXPECT_EQ(velsys_remove("C:\\Temp"), -1) << "folders are not removed";
  EXPECT_EQ(errno, EACCES);
}

TEST_F(CrtFiles, AccessOnWindowsPaths) {
  std::ofstream(root() / "c" / "Temp" / "Data.txt") << "x";
  std::ofstream(root() / "c" / "Temp" / "Locked.txt") << "x";
  std::filesystem::permissions(root() / "c" / "Temp" / "Locked.txt", std::filesystem::perms(0444));
  std::filesystem::permissions(root() / "c" / "Temp", std::filesystem::perms(0555));  // a folder stays writable
  // Mode 0 asks only whether the path exists, 4 asks for reading, 2 for writing and 6 for both; 1
  // and 8 lie outside these and give EINVAL. Data.txt\x leads through a file, where POSIX calls
  // report ENOTDIR, but ENOENT is expected.
  const struct {
    const char16_t* path;
    int mode;
    int expected_errno;  // 0: allowed
  } cases[] = {
      {u"C:\\Temp\\Data.txt", 0, 0},      {u"c:\\temp\\DATA.TXT", 6, 0},
      {u"C:\\Temp\\Locked.txt", 4, 0},    {u"C:\\Temp\\Locked.txt", 0, 0},
      {u"C:\\Temp\\Locked.txt", 2, EACCES}, {u"C:\\Temp\\Locked.txt", 6, EACCES},
      {u"C:\\Temp", 6, 0},                  {u"C:\\Temp\\", 0, 0},
      {u"C:\\Temp\\Missing.txt", 0, ENOENT}, {u"C:\\Nowhere\\Data.txt", 0, ENOENT},
      {u"C:\\Temp\\Data.txt\\x", 0, ENOENT},
      {u"C:\\Temp\\Data.txt", 1, EINVAL}, {u"C:\\Temp\\Data.txt", 8, EINVAL},
  };
  for (const auto& c : cases) {
    errno = 0;
    const int result = _waccess(c.path, c.mode);
    EXPECT_EQ(result, c.expected_errno ? -1 : 0) << c.mode;
    // On success errno carries no meaning, so it is compared only for the failing cases.
    if (c.expected_errno) {
      EXPECT_EQ(errno, c.expected_errno) << c.mode;
    }
  }
  errno = 0;
  EXPECT_EQ(_waccess(nullptr, 0), -1);
  EXPECT_EQ(errno, EINVAL);
  // Gives write permission back, since entries of a 0555 folder cannot be deleted by an ordinary
  // user.
  std::filesystem::permissions(root() / "c" / "Temp", std::filesystem::perms(0755));
}

}  // namespace
