#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

class FileMappings : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < content_.size(); ++i) content_[i] = char(i * 7 % 251);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Maps", nullptr));
    HANDLE h = CreateFileW(u"C:\\Maps\\data.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, content_.data(), DWORD(content_.size()), &written, nullptr));
    CloseHandle(h);
    HANDLE empty = CreateFileW(u"C:\\Maps\\empty.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(empty);
  }
  // Reading and writing shared: a test holds a reader and a writer at once.
  static HANDLE Open(const WCHAR* name, DWORD access = GENERIC_READ) {
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::string content_ = std::string(200000, '\0');
};

TEST_F(FileMappings, ViewsReadTheFile) {
  HANDLE file = Open(u"C:\\Maps\\data.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(1234);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_TRUE(CloseHandle(file)) << "the mapping keeps the file";

  const struct {
    DWORD offset;
    SIZE_T bytes;
    size_t expected_length;
  } views[] = {{0, 0, 200000}, {0x10000, 0, 200000 - 0x10000}, {0x20000, 100, 100}, {0, 200000, 200000}};
  for (const auto& v : views) {
    const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, v.offset, v.bytes));
    ASSERT_NE(view, nullptr) << v.offset;
    EXPECT_EQ(std::string(view, v.expected_length), content_.substr(v.offset, v.expected_length)) << v.offset;
    EXPECT_TRUE(UnmapViewOfFile(view));
    SetLastError(0);
    EXPECT_FALSE(UnmapViewOfFile(view)) << "unmapped once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  }

  // A view outlives the mapping's handle.
  const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_EQ(std::string(view, 64), content_.substr(0, 64));
  EXPECT_TRUE(UnmapViewOfFile(view));
}

TEST_F(FileMappings, CopyViewLeavesTheFileAlone) {
  HANDLE file = Open(u"C:\\Maps\\data.bin");
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 1000, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* copy = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  copy[0] = 'X';
  const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], content_[0]);
  UnmapViewOfFile(copy);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

TEST_F(FileMappings, Refusals) {
  HANDLE file = Open(u"C:\\Maps\\data.bin");
  HANDLE empty = Open(u"C:\\Maps\\empty.bin");
  HANDLE write_only = Open(u"C:\\Maps\\data.bin", GENERIC_WRITE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const struct {
    const char* name;
    std::function<bool()> fails;
    DWORD error;
  } cases[] = {
      {"empty file, whole size", [&] { return !CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr); },
       ERROR_FILE_INVALID},
      {"beyond the file", [&] { return !CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 200001, nullptr); },
       ERROR_NOT_ENOUGH_MEMORY},
      {"no read access", [&] { return !CreateFileMappingW(write_only, nullptr, PAGE_READONLY, 0, 0, nullptr); },
       ERROR_ACCESS_DENIED},
      {"not a file", [&] { return !CreateFileMappingW(mapping, nullptr, PAGE_READONLY, 0, 0, nullptr); },
       ERROR_INVALID_HANDLE},
      {"writable", [&] { return !CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr); },
       ERROR_NOT_SUPPORTED},
      {"named", [&] { return !CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, u"Local\\m"); },
       ERROR_NOT_SUPPORTED},
      {"paging file", [&] { return !CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 10, nullptr); },
       ERROR_NOT_SUPPORTED},
      {"write view", [&] { return !MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0); }, ERROR_ACCESS_DENIED},
      {"unaligned offset", [&] { return !MapViewOfFile(mapping, FILE_MAP_READ, 0, 4096, 0); }, ERROR_MAPPED_ALIGNMENT},
      {"view beyond", [&] { return !MapViewOfFile(mapping, FILE_MAP_READ, 0, 0x30000, 0x10000); }, ERROR_ACCESS_DENIED},
      {"offset beyond", [&] { return !MapViewOfFile(mapping, FILE_MAP_READ, 1, 0, 0); }, ERROR_ACCESS_DENIED},
      {"not a mapping", [&] { return !MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0); }, ERROR_INVALID_HANDLE},
      {"unmap of another address", [&] { return !UnmapViewOfFile(&file); }, ERROR_INVALID_ADDRESS},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_TRUE(c.fails()) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // An explicit size of an empty file is beyond it.
  SetLastError(0);
  EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 1, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  for (HANDLE h : {mapping, file, empty, write_only}) EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
