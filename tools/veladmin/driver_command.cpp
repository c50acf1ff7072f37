// veladmin driver add|list|remove
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace veladmin {

namespace {

const char16_t kEnvironment[] = u"Windows x64";

// A file named on the command line is a host path; the spooler copies it
// into the driver folder.
std::u16string HostFileArgument(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  if (!std::filesystem::is_regular_file(absolute, ec)) throw UsageError{"no such file: " + path};
  return velwin::WindowsPath(absolute);
}

int Add(Args& args) {
  const auto driver = args.Option("driver");
  const auto ui = args.Option("ui");
  const auto data = args.Option("data");
  const auto help = args.Option("help");
  const auto files = args.Options("file");
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"driver add NAME --driver FILE --ui FILE --data FILE [--help FILE] [--file FILE]..."};
  if (!driver || !ui || !data) throw UsageError{"driver add needs --driver, --ui and --data"};
  if (auto unknown = args.Unknown()) throw UsageError{"unknown option " + *unknown};

  const std::u16string name = W(pos[0]);
  const std::u16string driver_path = HostFileArgument(*driver);
  const std::u16string ui_path = HostFileArgument(*ui);
  const std::u16string data_path = HostFileArgument(*data);
  const std::u16string help_path = help ? HostFileArgument(*help) : std::u16string();
  std::u16string dependent;  // double-zero multi-string
  for (const auto& f : files) {
    dependent += HostFileArgument(f);
    dependent.push_back(0);
  }
  dependent.push_back(0);

  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<LPWSTR>(name.c_str());
  info.pEnvironment = const_cast<LPWSTR>(kEnvironment);
  info.pDriverPath = const_cast<LPWSTR>(driver_path.c_str());
  info.pDataFile = const_cast<LPWSTR>(data_path.c_str());
  info.pConfigFile = const_cast<LPWSTR>(ui_path.c_str());
  info.pHelpFile = help ? const_cast<LPWSTR>(help_path.c_str()) : nullptr;
  info.pDependentFiles = const_cast<LPWSTR>(dependent.c_str());
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return Fail("driver add " + pos[0], GetLastError());
  std::printf("driver \"%s\" installed\n", pos[0].c_str());
  return kOk;
}

int List(Args& args) {
  if (!args.Positional().empty()) throw UsageError{"driver list takes no arguments"};
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) {
        return EnumPrinterDriversW(nullptr, const_cast<LPWSTR>(kEnvironment), 3, data, size, needed, &count);
      },
      &error);
  if (!buffer) return Fail("driver list", error);
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_3W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    const auto& d = drivers[i];
    std::printf("%s\n  driver: %s\n  ui:     %s\n  data:   %s\n", U(d.pName).c_str(), U(d.pDriverPath).c_str(),
                U(d.pConfigFile).c_str(), U(d.pDataFile).c_str());
    if (d.pHelpFile && *d.pHelpFile) std::printf("  help:   %s\n", U(d.pHelpFile).c_str());
    for (const WCHAR* f = d.pDependentFiles; f && *f; f += velwin::WideLength(f) + 1)
      std::printf("  file:   %s\n", U(f).c_str());
  }
  return kOk;
}

int Remove(Args& args) {
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"driver remove NAME"};
  const std::u16string name = W(pos[0]);
  if (!DeletePrinterDriverW(nullptr, const_cast<LPWSTR>(kEnvironment), const_cast<LPWSTR>(name.c_str())))
    return Fail("driver remove " + pos[0], GetLastError());
  std::printf("driver \"%s\" removed\n", pos[0].c_str());
  return kOk;
}

}  // namespace

int DriverCommand(Args args) {
  const auto& pos = args.Positional();
  if (pos.empty()) throw UsageError{"driver add|list|remove"};
  const std::string verb = pos[0];
  Args rest(std::vector<std::string>(pos.begin() + 1, pos.end()));
  if (verb == "add") return Add(rest);
  if (verb == "list") return List(rest);
  if (verb == "remove") return Remove(rest);
  throw UsageError{"unknown driver command: " + verb};
}

}  // namespace veladmin
