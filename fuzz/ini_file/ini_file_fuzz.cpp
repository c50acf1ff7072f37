// Profile files from outside: any bytes are read, listed, looked up and
// edited; an edit must read back as written.
//
// Input: one byte choosing the questions (0: sections, 1: keys and values,
// 2: an edit), then the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velwin/ini.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

std::filesystem::path g_folder;
std::filesystem::path g_host;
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
  g_folder = folder;
  // The file and the machine's settings (its code page) live in a root of
  // our own; a path inside it resolves without a look at the host's folders.
  velwin::SetSystemRoot(g_folder / "root");
  g_file = u"C:\\f.ini";
  g_host = velwin::HostPath(g_file);
  std::filesystem::create_directories(g_host.parent_path());
  std::atexit([] { std::filesystem::remove_all(g_folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  // Every call reads the whole file again, so one input asks one family of
  // questions (the first byte's choice) about the first sections and keys,
  // which stand for the rest: a mutation can move any of them up.
  const int family = data[0] % 3;
  std::ofstream(g_host, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const WCHAR* file = g_file.c_str();

  WCHAR names[4096], lines[4096], keys[4096], small[5];
  const DWORD n = GetPrivateProfileSectionNamesW(names, 4096, file);
  Check(n < 4096 && names[n] == 0, "section names not double-zero terminated");
  if (family == 2) {
    if (n == 0) return 0;
    const std::u16string section(names);
    if (WritePrivateProfileStringW(section.c_str(), u"FuzzKey", u"written", file)) {
      WCHAR back[16];
      GetPrivateProfileStringW(section.c_str(), u"fuzzkey", u"", back, 16, file);
      Check(std::u16string(back) == u"written", "a written key does not read back");
      WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file);
      WCHAR after[16];
      Check(GetPrivateProfileSectionW(section.c_str(), after, 16, file) == 0, "a deleted section is still there");
    }
    return 0;
  }
  int sections = 0;
  for (const WCHAR* name = names; *name && sections < 3; name += velwin::WideLength(name) + 1, ++sections) {
    if (family == 0) {
      GetPrivateProfileSectionW(name, lines, 4096, file);
      // A list that fits ends in its zeros at the count; a cut one at nSize - 2.
      const DWORD cut = GetPrivateProfileSectionW(name, small, 5, file);
      Check(cut <= 4 && small[cut] == 0 && (cut == 0 || small[cut - 1] == 0 || (cut == 3 && small[4] == 0)),
            "short section read not double-zero terminated");
      continue;
    }
    GetPrivateProfileStringW(name, nullptr, u"", keys, 4096, file);
    int count = 0;
    for (const WCHAR* key = keys; *key && count < 3; key += velwin::WideLength(key) + 1, ++count) {
      const DWORD got = GetPrivateProfileStringW(name, key, u"dflt", small, 5, file);
      Check(got <= 4 && small[got] == 0, "short value read out of bounds");
      GetPrivateProfileIntW(name, key, 7, file);
      BYTE block[4];
      GetPrivateProfileStructW(name, key, block, sizeof block, file);
    }
  }
  return 0;
}
