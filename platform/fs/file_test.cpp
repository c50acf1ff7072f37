#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velwin/file_disposition.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

class Files : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr)); }

  static HANDLE Open(const WCHAR* name, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileW(name, access, FILE_SHARE_READ, nullptr, disposition, flags, nullptr);
  }
  static std::string ReadAll(HANDLE h) {
    char buffer[256];
    DWORD read = 0;
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    return std::string(buffer, read);
  }
  static void Write(HANDLE h, std::string_view text) {
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    EXPECT_EQ(written, text.size());
  }
};

// Each disposition on a missing and on an existing file: the result, the
// last error, and what is left of the old content.
TEST_F(Files, DispositionsOnMissingAndExistingFiles) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    const char* content_after;  // of a file that held "old"
  };
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
    DeleteFileW(u"C:\\Work\\f.bin");
    if (c.exists) std::ofstream(root() / "c/Work/f.bin") << "old";
    SetLastError(12345);
    HANDLE h = Open(u"c:\\work\\F.BIN", GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_EQ(ReadAll(h), c.content_after);
      EXPECT_TRUE(CloseHandle(h));
    } else if (c.content_after) {
      std::ifstream in(root() / "c/Work/f.bin");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content_after);
    }
  }
}

TEST_F(Files, OpenErrors) {
  struct Case {
    const WCHAR* name;
    DWORD access;
    DWORD disposition;
    DWORD error;
  };
  const Case cases[] = {
      {u"C:\\Missing\\f.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"C:\\Missing\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"C:\\Work\\none.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {u"C:\\Work", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},  // a folder
      {u"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"C:\\Work\\x", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},  // needs write access
      {u"C:\\Work\\x", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {u"C:\\Work\\x", GENERIC_READ, 6, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(Open(c.name, c.access, c.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error) << testing::PrintToString(std::u16string(c.name));
  }
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(Files, ReadWriteCountsAndAccessRights) {
  HANDLE h = Open(u"C:\\Work\\a.txt", GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  Write(h, "hello world");
  char byte;
  DWORD count = 99;
  SetLastError(0);
  EXPECT_FALSE(ReadFile(h, &byte, 1, &count, nullptr)) << "write-only handle";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(WriteFile(h, nullptr, 0, &count, nullptr)) << "an empty write succeeds";
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));

  h = Open(u"C:\\Work\\a.txt", GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buffer[64];
  EXPECT_TRUE(ReadFile(h, buffer, 5, &count, nullptr));
  EXPECT_EQ(std::string(buffer, count), "hello");
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(std::string(buffer, count), " world") << "a short count at the end";
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 0u) << "at the end: success with nothing read";
  SetLastError(0);
  EXPECT_FALSE(WriteFile(h, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(0);
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Files, PointerAndSizeProtocols) {
  HANDLE h = Open(u"C:\\Work\\p.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  Write(h, "0123456789");

  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 5u);
  SetLastError(0);
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u) << "a failed move leaves the position";
  SetLastError(0);
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 3), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // A high part makes the distance 64-bit; a position whose low part is
  // 0xFFFFFFFF is told from a failure by a last error of NO_ERROR.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(h, 0x10, &high, FILE_BEGIN), 0x10u);
  EXPECT_EQ(high, 1);
  high = 0;
  SetLastError(77);
  EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 0);
  // Without a high part -1 is a backward move.
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 3u);

  LARGE_INTEGER distance, position;
  distance.QuadPart = 0x100000002LL;
  EXPECT_TRUE(SetFilePointerEx(h, distance, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 0x100000002LL);
  distance.QuadPart = -0x200000000LL;
  SetLastError(0);
  EXPECT_FALSE(SetFilePointerEx(h, distance, &position, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));

  DWORD size_high = 99;
  EXPECT_EQ(GetFileSize(h, &size_high), 10u) << "moving past the end does not grow the file";
  EXPECT_EQ(size_high, 0u);
  LARGE_INTEGER size;
  EXPECT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 10);
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Files, BadHandlesAndOverlappedAreRefused) {
  char buffer[4];
  DWORD count = 5;
  LARGE_INTEGER li{};
  FILETIME ft{};
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x7777)}) {
    SetLastError(0);
    EXPECT_FALSE(ReadFile(bad, buffer, 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(WriteFile(bad, buffer, 4, &count, nullptr));
    EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(GetFileSizeEx(bad, &li));
    EXPECT_FALSE(GetFileTime(bad, nullptr, nullptr, &ft));
    EXPECT_FALSE(SetFileTime(bad, nullptr, nullptr, &ft));
    EXPECT_FALSE(FlushFileBuffers(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  HANDLE h = Open(u"C:\\Work\\o.bin", GENERIC_READ, CREATE_NEW);
  SetLastError(0);
  EXPECT_FALSE(ReadFile(h, buffer, 4, &count, reinterpret_cast<LPOVERLAPPED>(buffer)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(ReadFile(h, buffer, 4, &count, nullptr)) << "a closed handle is stale";
}

TEST_F(Files, TimesAndDeleteOnClose) {
  HANDLE h = Open(u"C:\\Work\\t.tmp", GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // 2001-02-03 04:05:06 UTC, as FILETIME.
  const ULONGLONG when = 126256467060000000ULL;
  const FILETIME write{static_cast<DWORD>(when), static_cast<DWORD>(when >> 32)};
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &write));
  FILETIME got{}, access{};
  EXPECT_TRUE(GetFileTime(h, nullptr, &access, &got));
  EXPECT_EQ(got.dwLowDateTime, write.dwLowDateTime);
  EXPECT_EQ(got.dwHighDateTime, write.dwHighDateTime);
  EXPECT_NE(access.dwLowDateTime, write.dwLowDateTime) << "a null time is left as it is";
  EXPECT_NE(GetFileAttributesW(u"C:\\Work\\t.tmp"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Work\\t.tmp"), INVALID_FILE_ATTRIBUTES) << "deleted on close";

  h = Open(u"C:\\Work\\r.txt", GENERIC_READ, CREATE_NEW);
  SetLastError(0);
  EXPECT_FALSE(SetFileTime(h, nullptr, nullptr, &write)) << "needs write access";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(h));
}

// The delete disposition set on a handle: the file that handle has open
// goes at its close, one put at its name meanwhile stays; FALSE takes the
// disposition back; a handle without DELETE access may not set it.
TEST_F(Files, DispositionDeletesTheFileTheHandleHasOpen) {
  const FILE_DISPOSITION_INFO remove{TRUE}, keep{FALSE};
  struct Case {
    const char* name;
    const FILE_DISPOSITION_INFO* disposition;
    bool replaced;  // another file renamed over the name before the close
    bool nameLeft;
  };
  for (const Case& c : {Case{"deleted", &remove, false, false}, Case{"kept", &keep, false, true},
                        Case{"replaced", &remove, true, true}}) {
    SCOPED_TRACE(c.name);
    HANDLE w = Open(u"C:\\Work\\once.txt", GENERIC_WRITE, CREATE_ALWAYS);
    Write(w, "first");
    ASSERT_TRUE(CloseHandle(w));
    HANDLE h = Open(u"C:\\Work\\once.txt", GENERIC_READ | DELETE, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(h), "first");
    EXPECT_TRUE(SetFileInformationByHandle(h, FileDispositionInfo, const_cast<FILE_DISPOSITION_INFO*>(&remove),
                                           sizeof remove));
    if (c.disposition != &remove) {
      EXPECT_TRUE(SetFileInformationByHandle(h, FileDispositionInfo,
                                             const_cast<FILE_DISPOSITION_INFO*>(c.disposition), sizeof keep));
    }
    if (c.replaced) {
      const auto folder = velwin::HostPath(u"C:\\Work");
      std::ofstream(folder / "other.txt") << "second";
      std::filesystem::rename(folder / "other.txt", folder / "once.txt");
    }
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Work\\once.txt") != INVALID_FILE_ATTRIBUTES, c.nameLeft);
  }
  HANDLE h = Open(u"C:\\Work\\once.txt", GENERIC_READ, OPEN_EXISTING);
  EXPECT_EQ(ReadAll(h), "second") << "the file put at the name is the one left";
  SetLastError(0);
  EXPECT_FALSE(SetFileInformationByHandle(h, FileDispositionInfo, const_cast<FILE_DISPOSITION_INFO*>(&remove),
                                          sizeof remove));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
