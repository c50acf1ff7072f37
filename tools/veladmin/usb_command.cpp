// veladmin usb list|add|remove: printers attached by USB as the machine
// shows them to the device-interface calls, emulated ones kept in its store
// so that the printer-information library can be tried without a printer.
#include <cstdio>

#include "cli/numbers.h"
#include "commands.h"
#include "velwin/usb_printers.h"
#include "velwin/win_error.h"

namespace veladmin {

// The command handlers and their table, apart from those of the other groups.
namespace usb_command {
namespace {

constexpr char16_t kSuffix[] = u"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// "vid_0550&pid_0040#SERIAL" or a whole device path.
std::u16string PathOf(const std::string& word) {
  const std::u16string text = W(word);
  if (text.rfind(u"\\\\?\\", 0) == 0) return text;
  return u"\\\\?\\usb#" + text + kSuffix;
}

int List(const Invocation&) {
  for (const velwin::usb::UsbPrinter& p : velwin::usb::PresentUsbPrinters()) {
    std::string id = p.device_id;
    if (!p.emulated && !velwin::usb::ReadUsbDeviceId(p, -1, &id)) id.clear();
    std::printf("USB%03u %-8s %-9s %s\n  %s\n", static_cast<unsigned>(p.port), p.emulated ? "emulated" : "linux",
                Field(U(p.service)).c_str(), Field(U(p.path)).c_str(), Field(id).c_str());
  }
  return kOk;
}

int Add(const Invocation& in) {
  velwin::usb::UsbPrinter printer;
  printer.path = PathOf(in.Arg(0));
  printer.device_id = in.Arg(1);
  printer.port = static_cast<DWORD>(velcli::ParseWhole(in.Value("--port").value_or("1"), 999, "the port number"));
  printer.service = W(in.Value("--service").value_or("usbprint"));
  const LONG r = velwin::usb::AddEmulatedUsbPrinter(printer);
  if (r == ERROR_INVALID_PARAMETER)
    throw UsageError("a device path is \\\\?\\usb#INSTANCE#SERIAL#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}, or "
                     "INSTANCE#SERIAL alone");
  if (r) return Fail("usb add", static_cast<DWORD>(r));
  std::printf("USB%03u %s\n", static_cast<unsigned>(printer.port), Field(U(printer.path)).c_str());
  return kOk;
}

int Remove(const Invocation& in) {
  const LONG r = velwin::usb::RemoveEmulatedUsbPrinter(PathOf(in.Arg(0)));
  if (r == ERROR_FILE_NOT_FOUND) throw Failure("usb remove: no emulated printer " + Field(in.Arg(0)));
  if (r) return Fail("usb remove", static_cast<DWORD>(r));
  return kOk;
}

const velcli::Option kAddOptions[] = {{.name = "--port", .value = "N"}, {.name = "--service", .value = "NAME"}};

const velcli::Command kCommands[] = {
    {.name = "list", .summary = "the USB printers present: port, kind, service, device path and device ID",
     .run = List},
    {.name = "add", .synopsis = "[--port N] [--service NAME] DEVICE DEVICE-ID",
     .summary = "add or replace an emulated printer on port USB00N (default 1, service usbprint);\n"
                "DEVICE is INSTANCE#SERIAL (vid_0550&pid_0040#A1) or a whole device path",
     .options = kAddOptions, .min_args = 2, .max_args = 2, .run = Add},
    {.name = "remove", .synopsis = "DEVICE", .summary = "remove an emulated printer", .min_args = 1, .max_args = 1,
     .run = Remove},
};

}  // namespace
}  // namespace usb_command

std::span<const velcli::Command> UsbCommands() { return usb_command::kCommands; }

}  // namespace veladmin
