// veladmin printer add|remove|list|show
#include <cstdio>

#include "commands.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace veladmin {

PrinterHandle::~PrinterHandle() {
  if (h) ClosePrinter(h);
}

HANDLE OpenPrinterFor(const std::string& name, DWORD access) {
  const std::u16string wide = W(name);
  PRINTER_DEFAULTSW defaults{};
  defaults.DesiredAccess = access;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(wide.c_str()), &printer, &defaults)) {
    Fail("printer " + name, GetLastError());
    return nullptr;
  }
  return printer;
}

namespace {

int Add(Args& args) {
  const auto driver = args.Option("driver");
  const std::string port = args.Option("port").value_or("FILE:");
  const std::string comment = args.Option("comment").value_or("");
  const std::string location = args.Option("location").value_or("");
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"printer add NAME --driver DRIVER [--port PORT] [--comment TEXT] [--location TEXT]"};
  if (!driver) throw UsageError{"printer add needs --driver"};
  if (auto unknown = args.Unknown()) throw UsageError{"unknown option " + *unknown};

  const std::u16string name = W(pos[0]), wdriver = W(*driver), wport = W(port), wcomment = W(comment),
                       wlocation = W(location);
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name.c_str());
  info.pDriverName = const_cast<LPWSTR>(wdriver.c_str());
  info.pPortName = const_cast<LPWSTR>(wport.c_str());
  info.pComment = const_cast<LPWSTR>(wcomment.c_str());
  info.pLocation = const_cast<LPWSTR>(wlocation.c_str());
  info.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
  info.pDatatype = const_cast<LPWSTR>(u"RAW");
  PrinterHandle printer{AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))};
  if (!printer.h) return Fail("printer add " + pos[0], GetLastError());
  std::printf("printer \"%s\" added (driver \"%s\", port %s)\n", pos[0].c_str(), driver->c_str(), port.c_str());
  return kOk;
}

int Remove(Args& args) {
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"printer remove NAME"};
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  if (!DeletePrinter(printer.h)) return Fail("printer remove " + pos[0], GetLastError());
  std::printf("printer \"%s\" removed\n", pos[0].c_str());
  return kOk;
}

std::optional<std::vector<BYTE>> GetInfo2(HANDLE printer, DWORD* error) {
  return QueryBuffer([&](LPBYTE data, DWORD size, DWORD* needed) { return GetPrinterW(printer, 2, data, size, needed); },
                     error);
}

int List(Args& args) {
  if (auto unknown = args.Unknown()) throw UsageError{"unknown option " + *unknown};
  if (!args.Positional().empty()) throw UsageError{"printer list takes no arguments"};
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, data, size, needed, &count);
      },
      &error);
  if (!buffer) return Fail("printer list", error);
  if (count == 0) std::printf("no printers\n");
  const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    const std::string name = U(printers[i].pPrinterName);
    PrinterHandle printer{OpenPrinterFor(name, PRINTER_ACCESS_USE)};
    DWORD info_error = 0;
    auto info = printer.h ? GetInfo2(printer.h, &info_error) : std::nullopt;
    if (!info) {
      std::printf("%s\n", name.c_str());
      continue;
    }
    const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info->data());
    std::printf("%s\tdriver \"%s\"\tport %s\tjobs %u\n", name.c_str(), U(p2->pDriverName).c_str(),
                U(p2->pPortName).c_str(), p2->cJobs);
  }
  return kOk;
}

int Show(Args& args) {
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"printer show NAME"};
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  DWORD error = 0;
  auto info = GetInfo2(printer.h, &error);
  if (!info) return Fail("printer show " + pos[0], error);
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info->data());
  std::printf("name:     %s\ndriver:   %s\nport:     %s\ncomment:  %s\nlocation: %s\njobs:     %u\n",
              U(p2->pPrinterName).c_str(), U(p2->pDriverName).c_str(), U(p2->pPortName).c_str(),
              U(p2->pComment).c_str(), U(p2->pLocation).c_str(), p2->cJobs);
  auto driver = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return GetPrinterDriverW(printer.h, nullptr, 3, data, size, needed); },
      &error);
  if (!driver) return Fail("printer show " + pos[0] + ": driver", error);
  const auto* d3 = reinterpret_cast<const DRIVER_INFO_3W*>(driver->data());
  std::printf("driver files:\n  %s\n  %s\n  %s\n", U(d3->pDriverPath).c_str(), U(d3->pConfigFile).c_str(),
              U(d3->pDataFile).c_str());
  for (const WCHAR* f = d3->pDependentFiles; f && *f; f += velwin::WideLength(f) + 1)
    std::printf("  %s\n", U(f).c_str());
  return kOk;
}

}  // namespace

int PrinterCommand(Args args) {
  const auto& pos = args.Positional();
  if (pos.empty()) throw UsageError{"printer add|remove|list|show"};
  const std::string verb = pos[0];
  std::vector<std::string> rest_words(pos.begin() + 1, pos.end());
  Args rest(rest_words);
  if (verb == "add") return Add(rest);
  if (verb == "remove") return Remove(rest);
  if (verb == "list") return List(rest);
  if (verb == "show") return Show(rest);
  throw UsageError{"unknown printer command: " + verb};
}

}  // namespace veladmin
