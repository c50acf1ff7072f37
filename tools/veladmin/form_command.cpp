// veladmin form list|add|delete: the forms database (sizes in millimetres).
#include <cstdio>

#include "cli/numbers.h"
#include "commands.h"
#include "velwin/forms.h"

namespace veladmin {

// The command handlers and their table, apart from those of the other groups.
namespace form_command {
namespace {

// The printer argument at `index`, when it was given.
std::optional<std::string> PrinterArg(const Invocation& in, size_t index) {
  if (in.Args().size() <= index) return std::nullopt;
  return in.Arg(index);
}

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

// Up to 100 m, to the micrometre the forms database keeps.
LONG Thousandths(const std::string& mm, const char* what) {
  return static_cast<LONG>(velcli::ParseDecimal(mm, 3, 100'000'000, what));
}

const char* Kind(DWORD flags) {
  if (flags == FORM_BUILTIN) return "builtin";
  if (flags == FORM_PRINTER) return "printer";
  return "user";
}

int List(const Invocation& in) {
  PrinterHandle target{OpenTarget(PrinterArg(in, 0), PRINTER_ACCESS_USE)};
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
                Field(f.pName).c_str());
  }
  return kOk;
}

int Add(const Invocation& in) {
  const auto printer_name = PrinterArg(in, 3);
  const std::u16string name = W(in.Arg(0));
  if (name.size() > kMaxFormNameLength)
    throw UsageError("a form name has at most " + std::to_string(kMaxFormNameLength) +
                     " characters (a printer's settings name their form in a field of 32 with its end); \"" +
                     Field(in.Arg(0)) + "\" has " + std::to_string(name.size()));
  FORM_INFO_1W form{};
  form.Flags = printer_name ? FORM_PRINTER : FORM_USER;
  form.pName = const_cast<LPWSTR>(name.c_str());
  form.Size.cx = Thousandths(in.Arg(1), "the width in millimetres");
  form.Size.cy = Thousandths(in.Arg(2), "the height in millimetres");
  form.ImageableArea = RECTL{0, 0, form.Size.cx, form.Size.cy};
  PrinterHandle target{OpenTarget(printer_name, PRINTER_ALL_ACCESS)};
  if (!target.h) return kFailed;
  if (!AddFormW(target.h, 1, reinterpret_cast<LPBYTE>(&form))) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS) throw Failure("form add: a form named \"" + Field(in.Arg(0)) + "\" exists");
    return Fail("form add " + in.Arg(0), error);
  }
  std::printf("form \"%s\" added\n", Field(in.Arg(0)).c_str());
  return kOk;
}

int Delete(const Invocation& in) {
  const std::u16string name = W(in.Arg(0));
  PrinterHandle target{OpenTarget(PrinterArg(in, 1), PRINTER_ALL_ACCESS)};
  if (!target.h) return kFailed;
  DWORD error = 0;
  auto form = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return GetFormW(target.h, name.c_str(), 1, data, size, needed); },
      &error);
  if (!form && error == ERROR_INVALID_FORM_NAME) throw Failure("form delete: no form \"" + Field(in.Arg(0)) + "\"");
  if (form && reinterpret_cast<const FORM_INFO_1W*>(form->data())->Flags == FORM_BUILTIN)
    throw Failure("form delete: \"" + Field(in.Arg(0)) + "\" is a built-in form; built-in forms cannot be deleted");
  if (!DeleteFormW(target.h, const_cast<LPWSTR>(name.c_str()))) return Fail("form delete " + in.Arg(0), GetLastError());
  std::printf("form \"%s\" deleted\n", Field(in.Arg(0)).c_str());
  return kOk;
}

const velcli::Command kCommands[] = {
    {.name = "list", .synopsis = "[PRINTER]",
     .summary = "the forms: built-in, the machine's and, with PRINTER, that printer's", .max_args = 1, .run = List},
    {.name = "add", .synopsis = "NAME WIDTH_MM HEIGHT_MM [PRINTER]",
     .summary = "add a form of the machine, or of one printer; a name has at most 31 characters,\n"
                "sizes up to three decimals",
     .min_args = 3, .max_args = 4, .run = Add},
    {.name = "delete", .synopsis = "NAME [PRINTER]",
     .summary = "delete a form that was added (built-in forms stay)", .min_args = 1, .max_args = 2, .run = Delete},
};
}  // namespace
}  // namespace form_command

std::span<const velcli::Command> FormCommands() { return form_command::kCommands; }

}  // namespace veladmin
