// The plug-in carries its version: the values its About page reads, as
// the version calls find them in the built library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "velwin/file_version.h"
#include "velwin/last_error.h"

namespace {

// Checks the fixed numbers first, then the strings of the table that the translation entry names.
// Each value pointer points into data, which therefore has to live to the end of the test.
TEST(PluginVersion, TheBuiltLibraryAnswersTheAboutPagesQueries) {
  DWORD handle = 1;
  const DWORD size = GetFileVersionInfoSizeW(u"velui.dll", &handle);
  ASSERT_NE(size, 0u) << GetLastError();
  std::vector<uint8_t> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(u"velui.dll", handle, size, data.data())) << GetLastError();

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(VEL_PROJECT_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  // Each DWORD packs two 16-bit parts: version 2.5.1 gives 0x00020005 here and 0x00010000 in the
  // low DWORD, whose last part is zero.
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
  EXPECT_EQ(fixed->dwFileType, 2u);  // a library

  // The first translation names the string table the page reads.
  ASSERT_TRUE(VerQueryValueW(data.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_GE(length, 4u);
  WORD pair[2];
  // Copied out because value is an untyped pointer into a byte buffer. The language comes first,
  // then the code page.
  std::memcpy(pair, value, 4);
  const std::string key = [&] {
    // Eight hex digits and the terminator: 0x0409 and 0x04b0 become "040904b0".
    char k[9];
    std::snprintf(k, sizeof k, "%04x%04x", pair[0], pair[1]);
    return std::string(k);
  }();
  EXPECT_EQ(key, "040904b0");
  const std::string version = std::string(VEL_PROJECT_VERSION) + ".0";
  const struct {
    const char* name;
    std::string text;
  } strings[] = {
      {"ProductVersion", version},
      {"LegalCopyRight", "Copyright (C) VEL"},  // the spelling the page asks for
      {"FileVersion", version},
      {"OriginalFilename", "velui.dll"},
  };
  for (const auto& s : strings) {
    SCOPED_TRACE(s.name);
    const std::string path = "\\StringFileInfo\\" + key + "\\" + s.name;
    // Widening char by char is right only for ASCII, which these paths are.
    const std::u16string wide(path.begin(), path.end());
    ASSERT_TRUE(VerQueryValueW(data.data(), wide.c_str(), &value, &length)) << GetLastError();
    const std::u16string got(static_cast<const char16_t*>(value));
    EXPECT_EQ(std::string(got.begin(), got.end()), s.text);
    // The length of a string value counts characters with the terminator: "velui.dll" has 9, so 10
    // is expected.
    EXPECT_EQ(length, got.size() + 1);
  }
}

}  // namespace
