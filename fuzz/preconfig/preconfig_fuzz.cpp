// Pre-configuration files from outside: any bytes are read as the ".cfg"
// file of a driver. What they add to the description must stay inside the
// fixed shapes: feature and option words only, never text of the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "description/preconfig/pre_config_info.h"
#include "velwin/utf.h"

namespace {

std::u16string g_file;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "preconfig_fuzz: %s\n", what);
    std::abort();
  }
}

bool IsWord(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

void CheckMap(const Qvpf::CPreConfigInfo::ValueMap& map) {
  for (const auto& [feature, value] : map) Check(IsWord(feature) && IsWord(value), "a value that is not a word");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-preconfig-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_file = velwin::ToUtf16(folder + "/model.cfg");
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(velwin::ToUtf8(g_file)).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::ofstream(velwin::ToUtf8(g_file), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // No printer: the section "DEFAULT" is read.
  Qvpf::CPreConfigInfo info(nullptr, g_file.c_str());
  CheckMap(info.DisplayMap());
  CheckMap(info.DefaultMap());
  CheckMap(info.EnforcedMap());
  for (const auto& [feature, value] : info.DisplayMap())
    Check(value == "HIDE" || value == "DIMOUT" || value == "SHOW", "a display value outside the table");
  const std::string text = info.MakeDxdText();
  Check(text.empty() == (info.DisplayMap().empty() && info.DefaultMap().empty() && info.EnforcedMap().empty()),
        "text and maps disagree");
  return 0;
}
