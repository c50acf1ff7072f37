/*
 * Gives a fuzz target an emulated machine in a temporary folder, with printers installed on it and
 * descriptions compiled from text. MakeRoot comes first: it selects the system root through which
 * HostPath places the staged driver files and the description text. The two install functions put
 * files into the driver folder, register a driver and a printer over them, and keep the opened
 * handle in g_printer. An exit handler set by MakeRoot closes that handle and then deletes the
 * root. Setup failures go through Check and end the process.
 */
#include "fuzz_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in an #if of its own, because a preprocessor that lacks __has_feature could not parse
// both conditions on one line.
#define VEL_LEAK_CHECKED 1
#endif
#endif
#ifdef VEL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/reader/dxd_tree.h"
#include "velwin/gdi.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace velfuzz {
namespace {

std::filesystem::path g_root;
// A single slot: the exit handler closes the handle stored last, so callers leave the returned
// handle open and install one printer per process.
HANDLE g_printer = nullptr;

// Returning 0 ends the enumeration at the first face.
int CALLBACK StopAtFirstFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 0; }

// Loads the font configuration before the runs, as a machine that answers
// many calls has it loaded. Fontconfig loses a few nodes while it parses its
// files, once a process; its library has no frame pointers, so no
// suppression can name the leak: the loading is left out of the leak check.
void LoadFontConfiguration() {
#ifdef VEL_LEAK_CHECKED
  // Lives until the function returns, so what this thread allocates in the calls below is left out
  // of the leak check.
  const __lsan::ScopedDisabler fontconfigLoading;
#endif
  if (HDC screen = GetDC(nullptr)) {
    EnumFontFamiliesW(screen, nullptr, StopAtFirstFace, 0);
    ReleaseDC(nullptr, screen);
  }
}

// Puts a placeholder holding just the word "data" into the driver folder, for files that need to
// exist but not to be readable as modules.
void Stage(const std::u16string& name) {
  const auto path = velwin::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\" + name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "data";
}

}  // namespace

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

std::filesystem::path MakeRoot(const char* name) {
  // mkdtemp needs the six X at the very end and overwrites them in place, so "forms-fuzz" starts
  // as "vel-forms-fuzz-XXXXXX" and folder holds the real name afterwards.
  std::string folder = (std::filesystem::temp_directory_path() / (std::string("vel-") + name + "-XXXXXX")).string();
  Check(mkdtemp(folder.data()) != nullptr, "no temporary folder");
  g_root = folder;
  velwin::SetSystemRoot(g_root);
  LoadFontConfiguration();
  // Reads the globals when it runs, so a printer opened after this registration is closed too. The
  // handle goes before the folder its printer lives in.
  std::atexit([] {
    if (g_printer) ClosePrinter(g_printer);
    g_printer = nullptr;
    std::filesystem::remove_all(g_root);
  });
  return g_root;
}

HANDLE InstallPrinter() {
  for (const char16_t* name : {u"veldrv.dll", u"velui.dll", u"m.dxd"}) Stage(name);
  // The dependent files form a list in which each name ends with a zero and one more zero ends the
  // list: "m.dxd", zero, zero.
  std::u16string driver = u"Vel Fuzz", deps = std::u16string(u"m.dxd") + u'\0' + u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pConfigFile = const_cast<LPWSTR>(u"velui.dll");
  info.pDependentFiles = deps.data();
  Check(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES), "driver not added");
  std::u16string printer = u"P";
  PRINTER_INFO_2W p{};
  p.pPrinterName = printer.data();
  p.pDriverName = driver.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  Check(added != nullptr, "printer not added");
  ClosePrinter(added);
  // The handle from AddPrinterW is closed and the printer opened again by name, which lets full
  // access be asked for explicitly.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  Check(OpenPrinterW(printer.data(), &g_printer, &defaults) && g_printer, "printer not opened");
  return g_printer;
}

HANDLE InstallSamplePrinter() {
  const char16_t* const files[] = {u"corvus.dxd",          u"corvus.dxdt", u"corvus_paper.inc",
                                   u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.cfg",
                                   u"corvus.gpd"};
  std::u16string deps;
  for (const char16_t* name : files) {
    const auto path = velwin::HostPath(std::u16string(u"C:\\Windows\\System32\\spool\\drivers\\x64\\") + name);
    std::filesystem::create_directories(path.parent_path());
    // Copies the real sample files, so this printer's description can be compiled, unlike the
    // placeholder m.dxd of InstallPrinter.
    std::filesystem::copy_file(SampleFile(velwin::ToUtf8(name).c_str()), path,
                               std::filesystem::copy_options::overwrite_existing);
    deps += name;
    deps.push_back(u'\0');
  }
  deps.push_back(u'\0');
  for (const char16_t* name : {u"veldrv.dll", u"velui.dll"}) Stage(name);
  std::u16string driver = u"VEL Corvus C40";
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDataFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pConfigFile = const_cast<LPWSTR>(u"velui.dll");
  info.pDependentFiles = deps.data();
  Check(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES), "driver not added");
  std::u16string printer = u"Sample";
  PRINTER_INFO_2W p{};
  p.pPrinterName = printer.data();
  p.pDriverName = driver.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  Check(added != nullptr, "printer not added");
  ClosePrinter(added);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  Check(OpenPrinterW(printer.data(), &g_printer, &defaults) && g_printer, "printer not opened");
  return g_printer;
}

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> CompileDescription(std::string_view text) {
  const auto file = velwin::HostPath(u"C:\\fuzz\\model.dxd");
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tree reads it. Truncation removes the previous call's text, and the explicit
  // size keeps zero bytes in the text.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
  try {
    Qvpf::CDxdTree tree(u"C:\\fuzz\\model.dxd");
    // Reading and compiling both sit inside the try. Just the two exception types below count as a
    // refusal; others leave the function and stop the target.
    return std::make_unique<Qvpf::CDeviceDescription_PlugIn_bin>(Qvpf::CompileDxdImage(tree));
  } catch (const std::invalid_argument&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

std::filesystem::path SampleFile(const char* name) { return std::filesystem::path(VEL_SAMPLES) / "corvus" / name; }

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> LoadSample() {
  // No try here: a sample that does not compile is an error, not a refused input.
  Qvpf::CDxdTree tree(velwin::WindowsPath(SampleFile("corvus.dxd")).c_str());
  return std::make_unique<Qvpf::CDeviceDescription_PlugIn_bin>(Qvpf::CompileDxdImage(tree));
}

}  // namespace velfuzz
