// veladmin printer add|remove|list|show
#include <cstdio>

#include "commands.h"
#include "description/driver/printer_data.h"
#include "velwin/utf.h"

namespace veladmin {

// Tolerates a null handle, so the result of OpenPrinterFor or AddPrinterW can be stored first and
// tested afterwards, and the early returns of the handlers need no ClosePrinter of their own.
PrinterHandle::~PrinterHandle() {
  if (h) ClosePrinter(h);
}

// Returns null after it has reported the error itself, so a caller only returns kFailed. The
// handle belongs to the caller, who puts it into a PrinterHandle.
HANDLE OpenPrinterFor(const std::string& name, DWORD access) {
  const std::u16string wide = W(name);
  // Zero-initialised, so the data type and the DEVMODE stay null and only the access is asked for.
  PRINTER_DEFAULTSW defaults{};
  defaults.DesiredAccess = access;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(wide.c_str()), &printer, &defaults)) {
    // Read before anything else runs, since a later call may replace the thread's last error.
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PRINTER_NAME) {
      std::fprintf(stderr, "veladmin: there is no printer \"%s\" (veladmin printer list shows the printers)\n",
                   Field(name).c_str());
    } else {
      Fail("printer " + name, error);
    }
    return nullptr;
  }
  return printer;
}

// The command handlers and their table, apart from those of the other groups.
namespace printer_command {
namespace {

// The fixed ports of the machine, for the message about an unknown one.
std::string PortList() {
  DWORD error = 0, count = 0;
  // count is captured by reference because QueryBuffer passes on just the data, the size and the
  // needed size. The entries and their number therefore come from the same call.
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return EnumPortsW(nullptr, 1, data, size, needed, &count); }, &error);
  std::string list;
  // A failed enumeration gives an empty list and no message of its own: Add is already reporting
  // the unknown port.
  if (!buffer) return list;
  const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer->data());
  // The names are pointers into buffer, which has to outlive this loop. The blank goes before each
  // name but the first, as in "COM1: COM2:".
  for (DWORD i = 0; i < count; ++i) list += (i ? " " : "") + U(ports[i].pName);
  return list;
}

int Add(const Invocation& in) {
  const std::string& name_text = in.Arg(0);
  const auto driver = in.Value("--driver");
  // A missing option is a fault of the command line (exit code 2) and is found before the spooler
  // is asked for anything.
  if (!driver) throw UsageError("printer add needs --driver DRIVER");
  const std::string port = in.Value("--port").value_or("FILE:");
  // These strings are named locals because PRINTER_INFO_2W keeps bare pointers to them: a
  // temporary would be gone before AddPrinterW reads it.
  const std::u16string name = W(name_text), wdriver = W(*driver), wport = W(port),
                       wcomment = W(in.Value("--comment").value_or("")),
                       wlocation = W(in.Value("--location").value_or(""));
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name.c_str());
  info.pDriverName = const_cast<LPWSTR>(wdriver.c_str());
  info.pPortName = const_cast<LPWSTR>(wport.c_str());
  info.pComment = const_cast<LPWSTR>(wcomment.c_str());
  info.pLocation = const_cast<LPWSTR>(wlocation.c_str());
  info.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
  info.pDatatype = const_cast<LPWSTR>(u"RAW");
  // Level 2 has to agree with PRINTER_INFO_2W, since the spooler learns the layout behind the byte
  // pointer from that number. The returned handle is used again below for the identity.
  PrinterHandle printer{AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))};
  if (!printer.h) {
    // Saved first, because PortList makes spooler calls that can set another error.
    const DWORD error = GetLastError();
    // Failure ends with exit code 1, like Fail, but lets the message say what would be accepted:
    // for port LPT9: it lists the ports there are.
    if (error == ERROR_UNKNOWN_PORT)
      throw Failure("printer add " + Field(name_text) + ": the machine has no port " + Field(port) +
                    " (ports: " + PortList() + ", or IP_ and a host name or address of at most 253 characters)");
    if (error == ERROR_INVALID_PRINTER_NAME)
      throw Failure("printer add " + Field(name_text) +
                    ": a printer name is 1 to 220 characters without backslash or comma");
    return Fail("printer add " + name_text, error);
  }
  // The printer's identity, as the driver makes it when it first meets the
  // printer: per-user settings and favourites are kept under it.
  std::u16string id;
  if (!Qvpf::GetOrCreatePrinterId(printer.h, &id))
    return Fail("printer add " + name_text + ": its identity (PRNID) cannot be stored", GetLastError());
  std::printf("printer \"%s\" added (driver \"%s\", port %s, PRNID %s)\n", Field(name_text).c_str(),
              Field(*driver).c_str(), Field(port).c_str(), Field(U(id)).c_str());
  return kOk;
}

int Remove(const Invocation& in) {
  // Deleting needs administrative access to the printer, whereas List and Show get by with
  // PRINTER_ACCESS_USE.
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  // DeletePrinter does not close the handle, so the PrinterHandle still has to do it on leaving.
  if (!DeletePrinter(printer.h)) return Fail("printer remove " + in.Arg(0), GetLastError());
  std::printf("printer \"%s\" removed\n", Field(in.Arg(0)).c_str());
  return kOk;
}

// The bytes begin with a PRINTER_INFO_2W whose strings lie further on in the same buffer. Callers
// must keep the vector for as long as they use the struct.
std::optional<std::vector<BYTE>> GetInfo2(HANDLE printer, DWORD* error) {
  return QueryBuffer([&](LPBYTE data, DWORD size, DWORD* needed) { return GetPrinterW(printer, 2, data, size, needed); },
                     error);
}

int List(const Invocation&) {
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) {
        // Level 4 carries little more than the names, so driver, port and job count are asked of
        // each printer in the loop below.
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, data, size, needed, &count);
      },
      &error);
  if (!buffer) return Fail("printer list", error);
  // The note goes to stderr: a script reading stdout sees no records, and the exit code is still
  // 0.
  if (count == 0) std::fprintf(stderr, "no printers\n");
  const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    const std::string name = U(printers[i].pPrinterName);
    PrinterHandle printer{OpenPrinterFor(name, PRINTER_ACCESS_USE)};
    DWORD info_error = 0;
    // A printer that cannot be opened or queried gets a line with its name alone, and the listing
    // goes on to the next one.
    auto info = printer.h ? GetInfo2(printer.h, &info_error) : std::nullopt;
    if (!info) {
      std::printf("%s\n", Field(name).c_str());
      continue;
    }
    const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info->data());
    // Field escapes tabs and newlines inside a name, so the tabs written here are the only
    // separators and a printer stays on one line.
    std::printf("%s\tdriver \"%s\"\tport %s\tjobs %u\n", Field(name).c_str(), Field(p2->pDriverName).c_str(),
                Field(p2->pPortName).c_str(), p2->cJobs);
  }
  return kOk;
}

int Show(const Invocation& in) {
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  DWORD error = 0;
  auto info = GetInfo2(printer.h, &error);
  if (!info) return Fail("printer show " + in.Arg(0), error);
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info->data());
  std::printf("name:     %s\ndriver:   %s\nport:     %s\ncomment:  %s\nlocation: %s\njobs:     %u\n",
              Field(p2->pPrinterName).c_str(), Field(p2->pDriverName).c_str(), Field(p2->pPortName).c_str(),
              Field(p2->pComment).c_str(), Field(p2->pLocation).c_str(), p2->cJobs);
  std::u16string id;
  // The identity is optional here: when it cannot be read, the PRNID line is left out and the rest
  // is still shown.
  if (Qvpf::GetPrinterDataString(printer.h, u"", u"PRNID", &id)) std::printf("PRNID:    %s\n", Field(U(id)).c_str());
  // Level 3 goes with DRIVER_INFO_3W, and a null environment means the current one. A failure here
  // comes after the printer's settings were printed, so they appear although the command ends as
  // failed.
  auto driver = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return GetPrinterDriverW(printer.h, nullptr, 3, data, size, needed); },
      &error);
  if (!driver) return Fail("printer show " + in.Arg(0) + ": driver", error);
  std::printf("driver files:\n");
  PrintDriverFiles(*reinterpret_cast<const DRIVER_INFO_3W*>(driver->data()), "  ");
  return kOk;
}

// Add fetches these values by the same spelling through in.Value, so a name changed here has to
// change there too.
const velcli::Option kAddOptions[] = {
    {"--driver", "DRIVER"}, {"--port", "PORT"}, {"--comment", "TEXT"}, {"--location", "TEXT"}};

// The order is visible to users: "printer" without a command answers "add, list, show, remove",
// and the test expects that text. Equal min_args and max_args ask for exactly one NAME, options
// not counted.
const velcli::Command kCommands[] = {
    {.name = "add",
     .synopsis = "NAME --driver DRIVER [--port PORT] [--comment TEXT] [--location TEXT]",
     .summary = "add a printer on an installed driver and give it its identity (PRNID);\n"
                "PORT: FILE: (default), LPT1: to LPT3:, COM1: to COM4:, USB001 to USB009, NUL:,\n"
                "PORTPROMPT:, or IP_ and a host name or address",
     .options = kAddOptions, .min_args = 1, .max_args = 1, .run = Add},
    {.name = "list", .summary = "the printers, tab-separated: name, driver, port, jobs", .run = List},
    {.name = "show", .synopsis = "NAME", .summary = "a printer's settings, identity and driver files", .min_args = 1,
     .max_args = 1, .run = Show},
    {.name = "remove", .synopsis = "NAME", .summary = "remove a printer with its data, forms and jobs", .min_args = 1,
     .max_args = 1, .run = Remove},
};

}  // namespace
}  // namespace printer_command

std::span<const velcli::Command> PrinterCommands() { return printer_command::kCommands; }

}  // namespace veladmin
