// Resource scripts and the bitmaps they name, as the resource compiler reads
// them: any script is compiled or refused with a message, never with an
// exception, and a compiled table is one the loader reads, with a resource
// for every statement that names data, every dialog one the dialog
// manager reads, every version resource one the version calls read.
//
// Input: one selector byte; even: the script, odd: the bytes of the bitmap
// file "in.bmp" that a fixed script names. Beside the script lie "a.bmp", a
// valid bitmap, and "blob.bin".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "rc_compiler.h"
#include "resource/resource_table.h"
#include "resource/version_blocks.h"
#include "velwin/dialog.h"
#include "velwin/file_version.h"

namespace {

std::filesystem::path g_folder;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "resource_script_fuzz: %s\n", what);
    std::abort();
  }
}

void Write(const char* name, std::string_view bytes) {
  std::ofstream(g_folder / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-rc-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_folder = folder;
  std::atexit([] { std::filesystem::remove_all(g_folder); });
  // A 1x1 bitmap: file header, BITMAPINFOHEADER, one padded row.
  static const char kBitmap[] =
      "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0"
      "\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
      "\xff\xff\xff\0";
  Write("a.bmp", std::string_view(kBitmap, sizeof kBitmap - 1));
  Write("blob.bin", "blob data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string script;
  if (data[0] % 2 == 0) {
    script = rest;
  } else {
    Write("in.bmp", rest);
    script = "BITMAP 1 in.bmp\nRESOURCE 2 Pic in.bmp\n";
  }
  velrc::Output out;
  std::string error;
  if (!velrc::Compile(script, g_folder, &out, &error)) {
    Check(error.rfind("line ", 0) == 0, "a refusal without its line");
    return 0;
  }
  velwin::resource::Table table;
  Check(velwin::resource::ParseTable(out.table, &table) == 0, "a compiled table the loader refuses");
  Check(table.entries.size() >= out.inputs.size(), "a statement without its resource");
  // Every dialog compiled is one the dialog manager reads.
  for (const auto& e : table.entries) {
    velwin::dialog::Template t;
    if (!e.type.is_string && e.type.id == 5)
      Check(velwin::dialog::ParseTemplate(std::span(e.data, e.size), &t), "a dialog template the parser refuses");
    if (!e.type.is_string && e.type.id == 16) {
      Check(velwin::resource::VersionResourceValid(std::span(e.data, e.size)),
            "a version resource the version calls refuse");
      std::vector<uint8_t> copy(e.data, e.data + e.size);
      void* value = nullptr;
      UINT length = 0;
      Check(VerQueryValueW(copy.data(), u"\\", &value, &length) && length == sizeof(VS_FIXEDFILEINFO),
            "a version resource without its fixed part");
    }
  }
  return 0;
}
