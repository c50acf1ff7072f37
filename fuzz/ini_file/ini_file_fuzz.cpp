// Profile files from outside: any bytes are read, listed, looked up and
// edited; an edit must read back as written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velwin/ini.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

std::u16string g_file;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ini_file_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-ini-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_file = velwin::ToUtf16(folder + "/f.ini");
  // The machine's settings (its code page) come from a root of our own.
  velwin::SetSystemRoot(std::filesystem::path(folder) / "root");
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(velwin::ToUtf8(g_file)).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::ofstream(velwin::ToUtf8(g_file), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const WCHAR* file = g_file.c_str();

  WCHAR names[4096], lines[4096], keys[4096], small[5];
  const DWORD n = GetPrivateProfileSectionNamesW(names, 4096, file);
  Check(n < 4096 && names[n] == 0, "section names not double-zero terminated");
  int sections = 0;
  for (const WCHAR* name = names; *name && sections < 8; name += velwin::WideLength(name) + 1, ++sections) {
    GetPrivateProfileSectionW(name, lines, 4096, file);
    // A list that fits ends in its zeros at the count; a cut one at nSize - 2.
    const DWORD cut = GetPrivateProfileSectionW(name, small, 5, file);
    Check(cut <= 4 && small[cut] == 0 && (cut == 0 || small[cut - 1] == 0 || (cut == 3 && small[4] == 0)),
          "short section read not double-zero terminated");
    GetPrivateProfileStringW(name, nullptr, u"", keys, 4096, file);
    int count = 0;
    for (const WCHAR* key = keys; *key && count < 8; key += velwin::WideLength(key) + 1, ++count) {
      const DWORD got = GetPrivateProfileStringW(name, key, u"dflt", small, 5, file);
      Check(got <= 4 && small[got] == 0, "short value read out of bounds");
      GetPrivateProfileIntW(name, key, 7, file);
      BYTE block[4];
      GetPrivateProfileStructW(name, key, block, sizeof block, file);
    }
  }

  if (n > 0) {
    const std::u16string section(names);
    if (WritePrivateProfileStringW(section.c_str(), u"FuzzKey", u"written", file)) {
      WCHAR back[16];
      GetPrivateProfileStringW(section.c_str(), u"fuzzkey", u"", back, 16, file);
      Check(std::u16string(back) == u"written", "a written key does not read back");
      WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file);
      WCHAR after[16];
      Check(GetPrivateProfileSectionW(section.c_str(), after, 16, file) == 0, "a deleted section is still there");
    }
  }
  return 0;
}
