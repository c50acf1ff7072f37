// veladmin driver add|list|remove
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace veladmin {

namespace {

const char16_t kEnvironment[] = u"Windows x64";

// A file named on the command line is a host path; the spooler copies it
// into the driver folder.
std::u16string HostFileArgument(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  if (ec || !std::filesystem::is_regular_file(absolute, ec)) throw UsageError("no such file: " + Field(path));
  return velwin::WindowsPath(absolute);
}

int Add(const Invocation& in) {
  const std::string& name_text = in.Arg(0);
  const auto driver = in.Value("--driver");
  const auto ui = in.Value("--ui");
  const auto data = in.Value("--data");
  const auto help = in.Value("--help-file");
  if (!driver || !ui || !data) throw UsageError("driver add needs --driver, --ui and --data");

  const std::u16string name = W(name_text);
  const std::u16string driver_path = HostFileArgument(*driver);
  const std::u16string ui_path = HostFileArgument(*ui);
  const std::u16string data_path = HostFileArgument(*data);
  const std::u16string help_path = help ? HostFileArgument(*help) : std::u16string();
  std::u16string dependent;  // double-zero multi-string
  for (const auto& f : in.Values("--file")) {
    dependent += HostFileArgument(f);
    dependent.push_back(0);
  }
  dependent.push_back(0);

  DRIVER_INFO_3W info{};
  // A kernel-mode driver of older systems (version 2), else user-mode (3).
  info.cVersion = in.Has("--kernel-mode") ? 2 : 3;
  info.pName = const_cast<LPWSTR>(name.c_str());
  info.pEnvironment = const_cast<LPWSTR>(kEnvironment);
  info.pDriverPath = const_cast<LPWSTR>(driver_path.c_str());
  info.pDataFile = const_cast<LPWSTR>(data_path.c_str());
  info.pConfigFile = const_cast<LPWSTR>(ui_path.c_str());
  info.pHelpFile = help ? const_cast<LPWSTR>(help_path.c_str()) : nullptr;
  info.pDependentFiles = const_cast<LPWSTR>(dependent.c_str());
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return Fail("driver add " + name_text, GetLastError());
  std::printf("driver \"%s\" installed\n", Field(name_text).c_str());
  return kOk;
}

int List(const Invocation&) {
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) {
        return EnumPrinterDriversW(nullptr, const_cast<LPWSTR>(kEnvironment), 3, data, size, needed, &count);
      },
      &error);
  if (!buffer) return Fail("driver list", error);
  if (count == 0) std::fprintf(stderr, "no drivers\n");
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_3W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    std::printf("%s\n", Field(drivers[i].pName).c_str());
    PrintDriverFiles(drivers[i], "  ");
  }
  return kOk;
}

int Remove(const Invocation& in) {
  const std::u16string name = W(in.Arg(0));
  if (!DeletePrinterDriverW(nullptr, const_cast<LPWSTR>(kEnvironment), const_cast<LPWSTR>(name.c_str())))
    return Fail("driver remove " + in.Arg(0), GetLastError());
  std::printf("driver \"%s\" removed\n", Field(in.Arg(0)).c_str());
  return kOk;
}

const velcli::Option kAddOptions[] = {
    {"--driver", "FILE"}, {"--ui", "FILE"}, {"--data", "FILE"}, {"--help-file", "FILE"}, {"--file", "FILE", true},
    {"--kernel-mode"},
};

const velcli::Command kCommands[] = {
    {.name = "add",
     .synopsis = "NAME --driver FILE --ui FILE --data FILE [--help-file FILE] [--file FILE]... [--kernel-mode]",
     .summary = "install a driver: its rendering and UI modules, description file, help file and\n"
                "the other files it depends on (copied into the driver folder); --kernel-mode installs\n"
                "it as a kernel-mode driver of older systems (version 2, its own folder)",
     .options = kAddOptions, .min_args = 1, .max_args = 1, .run = Add},
    {.name = "list", .summary = "the installed drivers and their files", .run = List},
    {.name = "remove", .synopsis = "NAME", .summary = "remove a driver no printer uses", .min_args = 1, .max_args = 1,
     .run = Remove},
};

}  // namespace

void PrintDriverFiles(const DRIVER_INFO_3W& d, const char* indent) {
  std::vector<std::u16string_view> shown;
  // A dependent file may repeat one of the named files: it is shown once.
  auto print = [&](const char* label, const WCHAR* file) {
    const auto view = velwin::WideView(file);
    if (view.empty()) return;
    if (std::string_view(label) == "file:")
      for (auto seen : shown)
        if (velwin::EqualNoCase(seen, view)) return;
    shown.push_back(view);
    std::printf("%s%-7s %s\n", indent, label, Field(file).c_str());
  };
  print("driver:", d.pDriverPath);
  print("ui:", d.pConfigFile);
  print("data:", d.pDataFile);
  print("help:", d.pHelpFile);
  for (const WCHAR* f = d.pDependentFiles; f && *f; f += velwin::WideLength(f) + 1) print("file:", f);
}

std::span<const velcli::Command> DriverCommands() { return kCommands; }

}  // namespace veladmin
