/*
 * Prints device data as JSON, taken either from a file pair on disk or from a printer's driver.
 * Both ways end in one DeviceDataSet, which is then optionally stripped of its resources, dumped
 * to standard output and closed.
 */
#include "commands/devicedata_command.h"

#include <cstdio>
#include <string>

#include "cli/numbers.h"
#include "module/devicedata/device_data_dump.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

const velcli::Option kDeviceDataOptionTable[] = {
    {.name = "--file", .value = "DDD", .host_path = true},
    {"--as-text"},
    {.name = "--width", .value = "CODE", .repeatable = true},
};

}  // namespace

const std::span<const velcli::Option> kDeviceDataOptions = kDeviceDataOptionTable;

int DeviceData(const velcli::Invocation& in) {
  DeviceDataSet* set = nullptr;
  if (const auto file = in.Value("--file")) {
    // A pair given by its ".ddd" on this machine, not through a printer.
    auto* opened = new DeviceDataSet;
    // Fills both halves of the new set; on failure the set is deleted here, and the result code
    // goes to standard output as JSON too.
    const int result = OpenDeviceDataFiles(velwin::WindowsPath(std::filesystem::path(*file)), &opened->main,
                                           &opened->companion);
    if (result != kDdOk) {
      delete opened;
      std::fprintf(stderr, "velctl: %s: the device data cannot be opened (%d)\n", file->c_str(), result);
      std::printf("{\"open\":\"failed\",\"result\":%d}\n", result);
      return 1;
    }
    set = opened;
  } else {
    if (in.Args().empty()) throw velcli::UsageError("devicedata needs PRINTER or --file DDD");
    // OpenPrinterW takes a writable name, hence the local non-const string.
    std::u16string name = velwin::ToUtf16(in.Arg(0));
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
      std::fprintf(stderr, "velctl: %s: no such printer\n", in.Arg(0).c_str());
      return 1;
    }
    set = OpenDeviceData(printer);
    // The printer handle is needed only to open the set, so it is closed before the result is
    // checked and no path leaks it.
    ClosePrinter(printer);
    if (set == nullptr) {
      std::fprintf(stderr, "velctl: %s: the printer's driver has no readable device data\n", in.Arg(0).c_str());
      return 1;
    }
  }
  // Must come before the dump, which reads the set as it then stands.
  if (in.Has("--as-text")) DisableDeviceDataResources(set);
  DeviceDataDumpOptions options;
  // Each --width adds one code; the limit of 0xFFFF makes the cast to 16 bits lossless.
  for (const std::string& code : in.Values("--width"))
    options.widthCodes.push_back(static_cast<uint16_t>(velcli::ParseWhole(code, 0xFFFF, "--width")));
  std::fputs(DumpDeviceData(set, options).c_str(), stdout);
  CloseDeviceData(set);
  return 0;
}

}  // namespace velctl
