// Installing a printer on the recording plug-in, and reading its recording.
#include "velwin/testing/recording_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"

namespace velwin::testing {
namespace fs = std::filesystem;
namespace {

const std::u16string kStaging = u"C:\\Windows\\System32\\spool\\drivers\\x64\\";

// The folder is created first because an output stream makes the file but not its parent folders.
fs::path Staged(const std::u16string& name) {
  const fs::path path = velwin::HostPath(kStaging + name);
  fs::create_directories(path.parent_path());
  return path;
}

}  // namespace

// The files are staged before the driver is added, and the driver before the printer that names
// it. The ASSERT macros only return from this function, so a test that must not go on after a
// failure has to check for it.
void InstallRecordingPrinter(const std::u16string& printer, const std::u16string& driver,
                             const std::u16string& ini_name, const std::string& ini) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // driver is added.
  std::ofstream(Staged(u"veldrv.dll"), std::ios::binary) << "core";
  std::ofstream(Staged(ini_name), std::ios::binary) << ini;
  fs::copy_file(fs::path(VEL_SAMPLES) / "corvus" / "corvus.gpd", Staged(u"corvus.gpd"),
                fs::copy_options::overwrite_existing);
  fs::copy_file(BinDir() / "libvelrecplug.so", Staged(u"libvelrecplug.so"), fs::copy_options::overwrite_existing);
  std::u16string deps;
  for (const std::u16string& file : {std::u16string(u"corvus.gpd"), ini_name, std::u16string(u"libvelrecplug.so")}) {
    deps += file;
    deps += u'\0';
  }
  // Each name ends in a zero, and one more zero ends the list.
  deps += u'\0';
  std::u16string driver_name = driver;
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver_name.data();
  info.pDriverPath = info.pDataFile = info.pConfigFile = const_cast<LPWSTR>(u"veldrv.dll");
  info.pDependentFiles = deps.data();
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES))
      << GetLastError();
  std::u16string printer_name = printer;
  PRINTER_INFO_2W p{};
  p.pPrinterName = printer_name.data();
  p.pDriverName = driver_name.data();
  p.pPortName = const_cast<LPWSTR>(u"FILE:");
  p.pDatatype = const_cast<LPWSTR>(u"RAW");
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  ASSERT_NE(h, nullptr) << GetLastError();
  ClosePrinter(h);
}

// The environment belongs to the whole process, so two recordings alive at once would share the
// later one's file.
PlugInRecording::PlugInRecording(fs::path file) : file_(std::move(file)) {
  setenv("VEL_TEST_RECORDING", file_.c_str(), 1);
  unsetenv("VEL_TEST_PLUGIN");
}

PlugInRecording::~PlugInRecording() {
  unsetenv("VEL_TEST_RECORDING");
  unsetenv("VEL_TEST_PLUGIN");
}

// Empties the recording as it reads, so a second call returns only lines written since. A missing
// file gives an empty list.
std::vector<std::string> PlugInRecording::Take() {
  std::vector<std::string> lines;
  {
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // The block above has closed the file by now.
  fs::remove(file_);
  return lines;
}

}  // namespace velwin::testing
