// Pre-configuration files from outside, read for their DEVMODE-emulation
// section: the table keeps its shape whatever the lines say.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "storage/dme/dme_config.h"
#include "velwin/utf.h"

namespace {

std::u16string g_file;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dme_config_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-dme-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_file = velwin::ToUtf16(folder + "/model.cfg");
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(velwin::ToUtf8(g_file)).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::ofstream(velwin::ToUtf8(g_file), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  DmeTable* table = DmeLoadConfig(g_file.c_str());
  Check(table != nullptr, "an existing file gave no table");
  Check(table->enabled <= 1, "enabled other than 0 and 1");
  Check(!table->formDbMode || table->enabled, "a form-database mode without the section");
  Check(table->entryCount == kDmeEntryCount, "entry count");
  for (WORD i = 0; i < table->entryCount; ++i) {
    const DmeEntry& e = table->entries[i];
    Check(e.itemCount == 0 || e.items != nullptr, "items missing");
    for (WORD k = 0; k < e.itemCount; ++k)
      Check(e.items[k].changed == (i >= kDmeBin && e.items[k].out != e.items[k].in ? 1u : 0u) ||
                i < kDmeBin,
            "changed flag out of step");
  }
  DmeFreeConfig(table);
  return 0;
}
