// Character rules from a description and a text to test against them. The
// input is lines: the first byte picks the code page and the path, then the
// values of "*MinMaxSb:", "*MinMaxDb:", "*MinMaxUnicode:", "*InhibitCharsSb:"
// and "*InhibitCharsDb:", then the text. No rule may read outside its list,
// and no text outside itself.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "description/textcheck/check_string_code.h"
#include "model/testing/table_model_mgr.h"

namespace {
std::filesystem::path g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-textcheck-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  setenv("VEL_SYSROOT", folder.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t mode = data[0];
  std::vector<std::string> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n' && lines.size() < 6) {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(data[i]));
    }
  }
  lines.resize(6);

  Qvpf::testing::TableModelMgr mgr;
  static const char* const kPages[] = {"1252", "932", "936", "949"};
  mgr.options["pfsst_FeatureSet"] = "FS";
  mgr.attributes[{"pfsst_FeatureSet/FS", "*CodePage:"}] = {kPages[mode & 3]};
  if (mode & 4) mgr.options["pfsst_PJLUTF8"] = "On";
  const char* const kKeywords[] = {"*MinMaxSb:", "*MinMaxDb:", "*MinMaxUnicode:", "*InhibitCharsSb:",
                                   "*InhibitCharsDb:"};
  for (int k = 0; k < 5; ++k) mgr.attributes[{"F", kKeywords[k]}] = {lines[k]};

  Qvpf::CCheckStringCode check(&mgr, "F");
  const std::string& text = lines[5];
  check.CheckBytes(text.c_str());
  std::u16string wide;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i]) | (static_cast<uint8_t>(text[i + 1]) << 8)));
  check.CheckText(wide.c_str(), (mode & 8) != 0);
  return 0;
}
