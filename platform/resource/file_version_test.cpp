// Version information of module files: the values VerQueryValueW finds,
// and blocks that do not hold together refused before anything is read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "velwin/file_version.h"
#include "velwin/last_error.h"

namespace velwin {
namespace {

// Asks for the size, then fills a buffer of exactly that size, the order a caller has to follow.
// The checks are EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> VersionOfModule(const char16_t* name) {
  // Starts at a nonzero value so that the check below proves the call cleared it.
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeW(name, &handle);
  EXPECT_NE(size, 0u) << GetLastError();
  EXPECT_EQ(handle, 0u);
  std::vector<uint8_t> data(size);
  EXPECT_TRUE(GetFileVersionInfoW(name, 0, size, data.data())) << GetLastError();
  return data;
}

// Reads one module through the root, a binary value and text values, since the unit of the
// returned length differs between them.
TEST(FileVersion, ValuesOfAModule) {
  const std::vector<uint8_t> data = VersionOfModule(u"velwin_versionres.dll");
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020005u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000011u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020005u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileOS, 0x40004u);
  EXPECT_EQ(fixed->dwFileType, 2u);

  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\VarFileInfo\\Translation", &value, &length));
  // This value is binary, so 8 is a count of bytes: four 16-bit words.
  ASSERT_EQ(length, 8u);
  WORD pairs[4];
  std::memcpy(pairs, value, 8);
  // Each pair is a language and a code page. They match the names of the string tables: 040904b0
  // is 0x0409 and 0x04b0, which is 1200.
  EXPECT_EQ(std::vector<WORD>(pairs, pairs + 4), (std::vector<WORD>{0x409, 1200, 0x411, 1200}));

  // Texts: their characters with the terminator; keys match without
  // regard to case.
  const struct {
    const char16_t* path;
    const char16_t* text;  // null: not found
  } texts[] = {
      {u"\\StringFileInfo\\040904b0\\ProductVersion", u"2.5.1.0"},
      {u"\\StringFileInfo\\040904B0\\LegalCopyRight", u"Copyright (C) test"},
      {u"\\stringfileinfo\\040904b0\\legalcopyright\\", u"Copyright (C) test"},
      {u"\\StringFileInfo\\041104b0\\ProductVersion", u"2.5.1.0 ja"},
      {u"\\StringFileInfo\\040904b0\\Comments", u""},
      {u"\\StringFileInfo\\040904b0\\CompanyName", nullptr},
      {u"\\StringFileInfo\\040704b0\\ProductVersion", nullptr},
      {u"\\StringFileInfo\\040904b0\\ProductVersion\\More", nullptr},
      {u"\\Nothing", nullptr},
  };
  // The paths not found cover a missing string, a missing table, a missing top-level block, and a
  // name below a string, which has no children to search.
  for (const auto& t : texts) {
    // Narrowing each unit to a char loses nothing here, because the paths are plain ASCII.
    SCOPED_TRACE(std::string(t.path, t.path + std::char_traits<char16_t>::length(t.path)));
    value = nullptr;
    // A stale value that no expected text has as its length, so a call that succeeds without
    // writing the length is caught.
    length = 99;
    SetLastError(0);
    const BOOL found = VerQueryValueW(data.data(), t.path, &value, &length);
    if (!t.text) {
      EXPECT_FALSE(found);
      EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
      continue;
    }
    ASSERT_TRUE(found);
    const std::u16string want(t.text);
    EXPECT_EQ(length, want.size() + 1);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value), length), want + u'\0');
  }
}

// Both entry points must fail with the same error for the same file, and a short copy must still
// be a block that can be queried.
TEST(FileVersion, FilesWithoutAVersionAndShortBuffers) {
  DWORD handle = 0;
  const struct {
    const char16_t* file;
    DWORD error;
  } missing[] = {
      {u"velwin_testres.dll", ERROR_RESOURCE_TYPE_NOT_FOUND},  // resources, but no version
      {u"velwin_badversion.dll", ERROR_INVALID_DATA},          // a child longer than its parent
      {u"no_such_module.dll", ERROR_MOD_NOT_FOUND},
  };
  for (const auto& m : missing) {
    SCOPED_TRACE(std::string(m.file, m.file + std::char_traits<char16_t>::length(m.file)));
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeW(m.file, &handle), 0u);
    EXPECT_EQ(GetLastError(), m.error);
    uint8_t buffer[512];
    EXPECT_FALSE(GetFileVersionInfoW(m.file, 0, sizeof buffer, buffer));
    EXPECT_EQ(GetLastError(), m.error);
  }
  // A buffer shorter than the resource takes what fits; what lies past it
  // is not found (and not read: the buffer is exactly that long).
  const std::vector<uint8_t> whole = VersionOfModule(u"velwin_versionres.dll");
  // The root's key and fixed part take 92 bytes, so 120 keeps them whole and cuts into the
  // children.
  std::vector<uint8_t> part(120);
  ASSERT_TRUE(GetFileVersionInfoW(u"velwin_versionres.dll", 0, DWORD(part.size()), part.data()));
  // The first two bytes are left out because a short copy has its root length rewritten to 120.
  EXPECT_TRUE(std::equal(part.begin() + 2, part.end(), whole.begin() + 2));
  void* value = nullptr;
  UINT length = 0;
  EXPECT_TRUE(VerQueryValueW(part.data(), u"\\", &value, &length));
  // The children are cut off at the new root length, so the walk meets a block that does not fit
  // and reports invalid data, not a missing name.
  EXPECT_FALSE(VerQueryValueW(part.data(), u"\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
}

// A root of its key and fixed part, then children as given; the root's
// length covers them.
std::vector<uint8_t> Root(const std::vector<uint8_t>& children, uint16_t value_length = 52) {
  // The length stays 0 until the end, when the full size is known. The type is 0, so value_length
  // counts bytes.
  std::vector<uint8_t> out = {0, 0, uint8_t(value_length), uint8_t(value_length >> 8), 0, 0};
  // The key has 15 characters, so it ends at 6 + 30 = 36, and the four zeros below bring the value
  // to 40.
  for (char16_t c : std::u16string(u"VS_VERSION_INFO")) out.insert(out.end(), {uint8_t(c), 0});
  out.insert(out.end(), {0, 0, 0, 0});  // terminator and padding to 40
  const uint32_t signature = VS_FFI_SIGNATURE;
  std::vector<uint8_t> fixed(value_length);
  // The signature is put in even when the length is wrong, so a fixed part of 40 bytes is refused
  // for its size alone.
  if (value_length >= 4) std::memcpy(fixed.data(), &signature, 4);
  out.insert(out.end(), fixed.begin(), fixed.end());
  while (out.size() % 4) out.push_back(0);
  // With the default fixed part the children start at 40 + 52 = 92, a multiple of 4.
  out.insert(out.end(), children.begin(), children.end());
  out[0] = uint8_t(out.size());
  out[1] = uint8_t(out.size() >> 8);
  return out;
}

// A block "K" (length, value length, type), the key's terminator and padding,
// then extra bytes.
std::vector<uint8_t> Block(uint16_t length, uint16_t value_length, uint16_t type, std::vector<uint8_t> extra = {}) {
  // The lengths are written as given and not worked out from the contents, which lets a case state
  // a false one. The bytes before extra come to 12.
  std::vector<uint8_t> b = {uint8_t(length), uint8_t(length >> 8), uint8_t(value_length), uint8_t(value_length >> 8),
                            uint8_t(type), 0, 'K', 0, 0, 0, 0, 0};
  b.insert(b.end(), extra.begin(), extra.end());
  return b;
}

// Each case has one fault and must give ERROR_INVALID_DATA. A walk that overlooked the fault would
// succeed or report a missing name.
TEST(FileVersion, BlocksThatDoNotHoldTogetherAreRefused) {
  const struct {
    const char* name;
    std::vector<uint8_t> block;
    const char16_t* path;
  } cases[] = {
      {"a child longer than the root", Root(Block(200, 0, 1)), u"\\K"},
      {"a child shorter than its header", Root(Block(4, 0, 1)), u"\\K"},
      {"a child of length 0", Root(Block(0, 0, 1)), u"\\K"},
      {"a key without its terminator", Root({14, 0, 0, 0, 1, 0, 'K', 0, 'K', 0, 'K', 0, 'K', 0}), u"\\K"},
      {"a text value past the block", Root(Block(16, 4, 1, {'a', 0, 0, 0})), u"\\K"},
      {"a binary value past the block", Root(Block(16, 5, 0, {1, 2, 3, 4})), u"\\K"},
      {"a type other than text or binary", Root(Block(12, 0, 2)), u"\\K"},
      {"a grandchild past its parent", Root(Block(24, 0, 1, Block(20, 0, 1))), u"\\K\\K"},
      {"a root without the fixed part", Root({}, 0), u"\\"},
      {"a root with a short fixed part", Root({}, 40), u"\\"},
  };
  // In the unterminated key, a length of 14 leaves 8 bytes after the header, all taken by four
  // letters, so the search for the terminator reaches the end. In the grandchild case, the inner
  // block claims 20 bytes where its parent has 12 left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The caller's buffer is exactly the root's length.
    std::vector<uint8_t> block = c.block;
    void* value = nullptr;
    UINT length = 0;
    SetLastError(0);
    EXPECT_FALSE(VerQueryValueW(block.data(), c.path, &value, &length));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  }
  // The same blocks well formed are found.
  std::vector<uint8_t> good = Root(Block(24, 0, 1, Block(12, 0, 1)));
  void* value = nullptr;
  // Starts at 7 so that the 0 below must have been written by the call.
  UINT length = 7;
  EXPECT_TRUE(VerQueryValueW(good.data(), u"\\K\\K", &value, &length));
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(VerQueryValueW(nullptr, u"\\", &value, &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace velwin
