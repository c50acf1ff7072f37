// veladmin form list|add|delete: the forms database (sizes in millimetres).
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "commands.h"
#include "velwin/spooler.h"

namespace veladmin {

namespace {

// The server handle, or the printer's for printer forms.
HANDLE OpenTarget(const std::optional<std::string>& printer, DWORD access) {
  if (printer) return OpenPrinterFor(*printer, access);
  PRINTER_DEFAULTSW defaults{};
  defaults.DesiredAccess = access == PRINTER_ACCESS_USE ? SERVER_ACCESS_ENUMERATE : SERVER_ALL_ACCESS;
  HANDLE server = nullptr;
  if (!OpenPrinterW(nullptr, &server, &defaults)) {
    Fail("print server", GetLastError());
    return nullptr;
  }
  return server;
}

LONG Thousandths(const std::string& mm) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(mm, &used);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used != mm.size() || !(v > 0) || v > 100000) throw UsageError{"not a size in millimetres: " + mm};
  return static_cast<LONG>(std::lround(v * 1000));
}

const char* Kind(DWORD flags) {
  if (flags == FORM_BUILTIN) return "builtin";
  if (flags == FORM_PRINTER) return "printer";
  return "user";
}

int List(Args& args) {
  const auto printer_name = args.Option("printer");
  if (!args.Positional().empty()) throw UsageError{"form list [--printer PRINTER]"};
  PrinterHandle target{OpenTarget(printer_name, PRINTER_ACCESS_USE)};
  if (!target.h) return kFailed;
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return EnumFormsW(target.h, 1, data, size, needed, &count); },
      &error);
  if (!buffer) return Fail("form list", error);
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    const auto& f = forms[i];
    std::printf("%-3u %-8s %9.3f x %9.3f mm  %s\n", i + 1, Kind(f.Flags), f.Size.cx / 1000.0, f.Size.cy / 1000.0,
                U(f.pName).c_str());
  }
  return kOk;
}

int Add(Args& args) {
  const auto printer_name = args.Option("printer");
  const auto& pos = args.Positional();
  if (pos.size() != 3) throw UsageError{"form add NAME WIDTH_MM HEIGHT_MM [--printer PRINTER]"};
  const std::u16string name = W(pos[0]);
  FORM_INFO_1W form{};
  form.Flags = printer_name ? FORM_PRINTER : FORM_USER;
  form.pName = const_cast<LPWSTR>(name.c_str());
  form.Size.cx = Thousandths(pos[1]);
  form.Size.cy = Thousandths(pos[2]);
  form.ImageableArea = RECTL{0, 0, form.Size.cx, form.Size.cy};
  PrinterHandle target{OpenTarget(printer_name, PRINTER_ALL_ACCESS)};
  if (!target.h) return kFailed;
  if (!AddFormW(target.h, 1, reinterpret_cast<LPBYTE>(&form))) return Fail("form add " + pos[0], GetLastError());
  std::printf("form \"%s\" added\n", pos[0].c_str());
  return kOk;
}

int Delete(Args& args) {
  const auto printer_name = args.Option("printer");
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"form delete NAME [--printer PRINTER]"};
  const std::u16string name = W(pos[0]);
  PrinterHandle target{OpenTarget(printer_name, PRINTER_ALL_ACCESS)};
  if (!target.h) return kFailed;
  if (!DeleteFormW(target.h, const_cast<LPWSTR>(name.c_str()))) return Fail("form delete " + pos[0], GetLastError());
  std::printf("form \"%s\" deleted\n", pos[0].c_str());
  return kOk;
}

}  // namespace

int FormCommand(Args args) {
  const auto& pos = args.Positional();
  if (pos.empty()) throw UsageError{"form list|add|delete"};
  const std::string verb = pos[0];
  Args rest(std::vector<std::string>(pos.begin() + 1, pos.end()));
  if (verb == "list") return List(rest);
  if (verb == "add") return Add(rest);
  if (verb == "delete") return Delete(rest);
  throw UsageError{"unknown form command: " + verb};
}

}  // namespace veladmin
