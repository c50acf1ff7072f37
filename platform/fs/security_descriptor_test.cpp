#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/security.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

class PrivateFiles : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(u"C:\\Private", nullptr)); }

  static std::filesystem::path Host(std::u16string_view name) { return velwin::HostPath(name); }
};

// Which SDDL texts make a descriptor, and the error of those that do not.
TEST_F(PrivateFiles, SddlTexts) {
  const struct {
    const char16_t* text;
    bool made;
    DWORD error;
  } kCases[] = {
      {u"D:P(A;;FA;;;OW)", true, ERROR_SUCCESS},
      {u"D:(A;;GA;;;OW)", true, ERROR_SUCCESS},
      {u"D:P", true, ERROR_SUCCESS},
      {u"D:P(A;;FA;;;WD)", false, ERROR_NOT_SUPPORTED},  // everyone
      {u"D:P(D;;FA;;;OW)", false, ERROR_NOT_SUPPORTED},  // deny entry
      {u"O:BAD:P(A;;FA;;;OW)", false, ERROR_NOT_SUPPORTED},
      {u"D:P(A;;FA;;OW)", false, ERROR_INVALID_PARAMETER},
      {u"D:P(A;;FA;;;OW", false, ERROR_INVALID_PARAMETER},
      {u"owner only", false, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    PSECURITY_DESCRIPTOR sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(1);
    ULONG size = 0;
    SetLastError(0);
    EXPECT_EQ(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.text, SDDL_REVISION_1, &sd, &size) != FALSE,
              c.made);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
    if (c.made) {
      ASSERT_NE(sd, nullptr);
      SECURITY_DESCRIPTOR_RELATIVE head;
      std::memcpy(&head, sd, sizeof head);
      EXPECT_EQ(head.Revision, 1);
      EXPECT_TRUE(head.Control & SE_SELF_RELATIVE);
      EXPECT_TRUE(head.Control & SE_DACL_PRESENT);
      EXPECT_GE(size, sizeof head + sizeof(ACL));
      LocalFree(sd);
    } else {
      EXPECT_EQ(sd, nullptr);
    }
  }
}

// A file created with the owner-only descriptor cannot be opened by the
// group or others; without one it gets the ordinary mode.
TEST_F(PrivateFiles, OwnerOnlyDescriptorOnCreation) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(u"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &sd, nullptr));
  SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
  HANDLE h = CreateFileW(u"C:\\Private\\mine.bin", GENERIC_WRITE, 0, &sa, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  LocalFree(sd);
  struct stat st{};
  ASSERT_EQ(stat(Host(u"C:\\Private\\mine.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  h = CreateFileW(u"C:\\Private\\plain.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_EQ(stat(Host(u"C:\\Private\\plain.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u);

  // A descriptor this layer cannot enforce is refused, never ignored.
  BYTE foreign[20] = {1, 0, 0x04, 0x00};  // absolute form, not self-relative
  SECURITY_ATTRIBUTES bad{sizeof(SECURITY_ATTRIBUTES), foreign, FALSE};
  EXPECT_EQ(CreateFileW(u"C:\\Private\\bad.bin", GENERIC_WRITE, 0, &bad, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
}

// With FILE_FLAG_OPEN_REPARSE_POINT a link in the last part is never
// followed, whether it points at a file or nowhere; without it, it is.
TEST_F(PrivateFiles, LinksAreNotFollowedOnRequest) {
  HANDLE h = CreateFileW(u"C:\\Private\\target.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_EQ(symlink(Host(u"C:\\Private\\target.bin").c_str(), Host(u"C:\\Private\\link.bin").c_str()), 0);
  ASSERT_EQ(symlink(Host(u"C:\\Private\\missing.bin").c_str(), Host(u"C:\\Private\\dangling.bin").c_str()), 0);
  const struct {
    const char16_t* name;
    DWORD access;
    DWORD disposition;
  } kCases[] = {
      {u"C:\\Private\\link.bin", GENERIC_READ, OPEN_EXISTING},
      {u"C:\\Private\\link.bin", GENERIC_WRITE, CREATE_ALWAYS},
      {u"C:\\Private\\dangling.bin", GENERIC_WRITE, CREATE_ALWAYS},
      {u"C:\\Private\\dangling.bin", GENERIC_WRITE, OPEN_ALWAYS},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CreateFileW(c.name, c.access, 0, nullptr, c.disposition, FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
  }
  EXPECT_FALSE(std::filesystem::exists(Host(u"C:\\Private\\missing.bin")));
  h = CreateFileW(u"C:\\Private\\link.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

}  // namespace
