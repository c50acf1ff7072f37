// A store's layout from the printer's data: the devmode store's cached
// layout, and a package block of an older layout with its keyword list.
// Whatever the bytes, every value is read and written inside an area of
// exactly the size the store asks for.
//
// Input: one byte n (bits 0-3: keywords of the package list; bit 7: the
// rest is a package block, else the devmode store's cached entries), then
// the block.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/fdcache/feature_cache_value.h"
#include "description/driver/printer_data.h"
#include "storage/preservation/simple_stores.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"

namespace {

// Five features of different data types, so that the stores meet a byte, a string, a long, a byte
// array and a double. Their OEMDM_MUST type is the one LoadLayout is asked for below.
const char kDescription[] =
    "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 1\n"
    "*Option: Upper\n*Option: Lower\n}\n"
    "*Feature: Name\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(8)\n*DMOrder: 2\n*Option: None\n}\n"
    "*Feature: Count\n{\n*OEMDataType: OEMDM_MUST\n*DataType: LONG\n*DMOrder: 3\n*Option: One\n}\n"
    "*Feature: Bytes\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE(5)\n*DMOrder: 4\n*Option: Zero\n}\n"
    "*Feature: Ratio\n{\n*OEMDataType: OEMDM_MUST\n*DataType: DOUBLE\n*DMOrder: 5\n*Option: One\n}\n";
// The last keyword is not in the description, so lookups of an unknown name are tried too.
const char* const kKeywords[] = {"Tray", "Name", "Count", "Bytes", "Ratio", "Nothing"};

std::filesystem::path g_root;
std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> g_description;
HANDLE g_printer = nullptr;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Needs the system root to be set already, since HostPath places the driver files under it. The
// files are written first because adding the driver copies them; their content is only a
// placeholder.
void InstallPrinter() {
  for (const char16_t* name : {u"veldrv.dll", u"velui.dll", u"m.dxd"}) {
    const auto path = velwin::HostPath(std::u16string(u"C:\\Windows\\System32\\spool\\drivers\\x64\\") + name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "data";
  }
  // The dependent files are a list of strings closed by an empty one, hence the two zeros after
  // the name.
  std::u16string driver = u"Vel Fuzz", deps = std::u16string(u"m.dxd") + u'\0' + u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pConfigFile = const_cast<LPWSTR>(u"velui.dll");
  info.pDependentFiles = deps.data();
  Check(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES));
  std::u16string printer = u"P";
  PRINTER_INFO_2W p{};
  p.pPrinterName = printer.data();
  p.pDriverName = driver.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  Check(added != nullptr);
  ClosePrinter(added);
  // The handle from AddPrinterW is closed and the printer opened again with full access, because
  // the runs write printer data through g_printer.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  Check(OpenPrinterW(printer.data(), &g_printer, &defaults) && g_printer);
}

// Writes each value's own text back, then one text that is an option of Tray only, then 14 digits:
// longer than the STR(8) field and above the range of a 32-bit LONG. Refusals are fine, so results
// are not checked; what counts is that no write leaves the area.
void Exercise(Qvpf::CPreservation& store, BYTE* area) {
  for (const char* keyword : kKeywords) {
    const char* text = nullptr;
    if (store.GetValue(area, keyword, &text) == S_OK && text) store.SetValue(area, keyword, text);
    store.SetValue(area, keyword, "Lower");
    store.SetValue(area, keyword, "12345678901234");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-store-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  velwin::SetSystemRoot(g_root);
  // The printer is closed and the description dropped before the folder they came from is removed.
  std::atexit([] {
    if (g_printer) ClosePrinter(g_printer);
    g_description.reset();
    std::filesystem::remove_all(g_root);
  });
  const auto file = velwin::HostPath(u"C:\\m\\model.dxd");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << kDescription;
  // The tree is read from the file just written; the stream was a temporary, so it is already
  // flushed and closed here.
  Qvpf::CDxdTree tree(u"C:\\m\\model.dxd");
  g_description = std::make_unique<Qvpf::CDeviceDescription_PlugIn_bin>(Qvpf::CompileDxdImage(tree));
  // The same 5 is stored as the printer's cache id below, so the description and the printer data
  // agree.
  g_description->SetKey(5);
  InstallPrinter();
  Check(Qvpf::SetPrinterDataDword(g_printer, u"", Qvpf::kFeatureCacheIdName, 5));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const bool package = (data[0] & 0x80) != 0;
  const uint8_t* block = data + 1;
  const auto length = static_cast<DWORD>(size - 1);
  if (package) {
    Qvpf::CPreservation store;
    std::vector<std::u16string> keywords;
    // The names repeat after six: 0x83 as first byte gives Tray, Name and Count, while 0x87 gives
    // all six and Tray again, which makes a duplicate.
    for (int i = 0; i < (data[0] & 0x0F); ++i)
      keywords.emplace_back(kKeywords[i % 6], kKeywords[i % 6] + std::char_traits<char>::length(kKeywords[i % 6]));
    if (!store.LoadPackageLayout(g_description.get(), keywords, block, length)) return 0;
    // The area is as large as the store asks for and zeroed; a package of size zero is passed on
    // as a null pointer.
    std::vector<BYTE> area(store.GetPackageSize());
    for (const auto& [keyword, feature] : store.PackageFeatures()) {
      std::u16string text;
      store.PackageText(feature.get(), area.empty() ? nullptr : area.data(), &text);
    }
    return 0;
  }
  // The printer outlives a run, so each devmode run overwrites the cached value before LoadLayout;
  // without a block a null pointer and length 0 are written.
  Qvpf::WriteFeatureCacheValue(g_printer, u"FeatureDataCache_Devmode", length ? block : nullptr, length);
  Qvpf::CPreservation_Devmode store;
  store.LoadLayout(g_description.get(), g_printer, "OEMDM_MUST", nullptr, nullptr, false);
  // Exactly the layout's size, so the sanitizers watch its end.
  std::vector<BYTE> area(store.GetLayoutSize());
  // The vector only supplies the size; the store works on this zeroed allocation. An empty layout
  // gets one byte here, though AttachBuffer is still told 0.
  std::unique_ptr<BYTE[]> exact(new BYTE[area.size() ? area.size() : 1]());
  if (!store.AttachBuffer(exact.get(), static_cast<DWORD>(area.size()))) std::abort();
  // A null area leaves the store to use the buffer attached above.
  Exercise(store, nullptr);
  return 0;
}
