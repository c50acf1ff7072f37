// veladc-query: runs the automatic device configuration as the UI plug-in
// does (veladc loaded by name for the session, the attributes set, the
// printer selected, its values read) without the discovery wizard.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adc_exports.h"
#include "cli/command_line.h"
#include "cli/numbers.h"
#include "cli/tool_main.h"
#include "velwin/module.h"

namespace {

using velcli::Invocation;

constexpr int kLibraryMissing = 3;

uint64_t Whole(const std::string& text, const char* what, uint64_t low, uint64_t high) {
  const uint64_t value = velcli::ParseWhole(text, high, what);
  if (value < low) throw velcli::UsageError(std::string(what) + " must be " + std::to_string(low) + " or more");
  return value;
}

struct Adc {
  HMODULE module = nullptr;
  template <typename Fn>
  Fn Bind(const char* name) {
    auto fn = velwin::ProcAs<Fn>(GetProcAddress(module, name));
    if (!fn) throw velcli::Failure(std::string("veladc lacks ") + name);
    return fn;
  }
  Adc() {
    module = LoadLibraryW(u"veladc.dll");
    if (!module) throw velcli::Failure("veladc cannot be loaded");
  }
  ~Adc() { FreeLibrary(module); }
};

int Select(const Invocation& in) {
  Adc adc;
  auto open = adc.Bind<decltype(&QVZADC_OpenDevice)>("QVZADC_OpenDevice");
  auto close = adc.Bind<decltype(&QVZADC_CloseDevice)>("QVZADC_CloseDevice");
  auto set = adc.Bind<decltype(&QVZADC_SetAttribute)>("QVZADC_SetAttribute");
  auto select = adc.Bind<decltype(&QVZADC_SelectDevice)>("QVZADC_SelectDevice");
  auto text = adc.Bind<decltype(&QVZADC_GetValueString)>("QVZADC_GetValueString");
  auto integer = adc.Bind<decltype(&QVZADC_GetValueInteger)>("QVZADC_GetValueInteger");
  auto tray_count = adc.Bind<decltype(&QVZADC_GetNumberOfInputTrayInfo)>("QVZADC_GetNumberOfInputTrayInfo");
  auto tray = adc.Bind<decltype(&QVZADC_GetInputTrayInfo)>("QVZADC_GetInputTrayInfo");

  QvzAdcDevice* device = open(in.Value("--resolver").value_or("veladdreso.dll").c_str(), "velsnmp.dll");
  if (!device) return kLibraryMissing;
  struct Closer {
    decltype(close) fn;
    QvzAdcDevice* d;
    ~Closer() { fn(d); }
  } closer{close, device};

  auto check = [](uint32_t r, const std::string& what) {
    if (r != 0) throw velcli::Failure(what + " refused (" + std::to_string(r) + ")");
  };
  const int16_t mode = static_cast<int16_t>(Whole(in.Value("--mode").value_or("3"), "--mode", 1, 3));
  check(set(device, "_QVZADC_Mode", &mode), "the mode");
  if (!in.Args().empty()) check(set(device, "_QVZADC_EWSTryAddress", in.Arg(0).c_str()), "the address");
  if (auto community = in.Value("--community"))
    check(set(device, "_QVZADC_CommunityName", community->c_str()), "the community name (at most 32 characters)");
  if (auto version = in.Value("--snmp-version")) {
    const uint32_t v = static_cast<uint32_t>(Whole(*version, "--snmp-version", 1, 3) == 3 ? 2 : 1);
    check(set(device, "_QVZADC_SNMPVersion", &v), "the SNMP version");
  }
  for (const auto& [name, option] : {std::pair{"_QVZADC_RetrTimeout", "--timeout"}}) {
    if (auto value = in.Value(option)) {
      const uint32_t seconds = static_cast<uint32_t>(Whole(*value, option, 0, 3600));
      check(set(device, name, &seconds), option);
    }
  }
  // Without the wizard a failed selection ends here.
  const int32_t never_wizard = 1;
  check(set(device, "_QVZADC_ADCConnectType", &never_wizard), "the connect type");

  const std::string port = in.Value("--port").value_or("");
  const std::string prefix = in.Value("--prefix").value_or("");
  const uint32_t selected = select(device, nullptr, port.empty() ? nullptr : port.c_str(), "printer", prefix.c_str());
  if (selected != 0 && selected != 8) {
    std::fprintf(stderr, "veladc-query: no printer connected (%u)\n", selected);
    return velcli::kFailed;
  }
  char buffer[256];
  for (const char* name : {"_QVZADC_NetworkAddress", "_QVZADC_HostName", "SysObjectID"}) {
    buffer[0] = 0;
    const uint32_t r = text(device, name, 0, buffer);
    std::printf("%s\t%s\n", name, r == 0 ? buffer : ("result " + std::to_string(r)).c_str());
  }
  int32_t version = 0;
  integer(device, "_QVZADC_SNMPVersion", 0, &version);
  std::printf("_QVZADC_SNMPVersion\t%d\n", version);
  for (const std::string& name : in.Values("--option")) {
    buffer[0] = 0;
    const uint32_t r = text(device, name.c_str(), 0, buffer);
    std::printf("%s\t%s\n", name.c_str(), r == 0 ? buffer : ("result " + std::to_string(r)).c_str());
  }
  int count = 0;
  if (tray_count(device, &count) == 0) {
    for (int i = 0; i < count; ++i) {
      PSWInputTrayInfo info{};
      if (tray(device, static_cast<uint16_t>(i), &info) == 0)
        std::printf("tray %d\t%s\t%s\n", i, info.prtInputName, info.prtInputMediaName);
    }
  }
  return velcli::kOk;
}

const velcli::Option kSelectOptions[] = {
    {"--mode", "1|2|3"},  {"--port", "NAME"},        {"--community", "TEXT"},
    {"--prefix", "OID"},  {"--snmp-version", "1|3"}, {"--timeout", "S"},    {"--resolver", "LIBRARY"},
    {"--option", "NAME", true}};

const velcli::Command kCommands[] = {
    {.name = "select",
     .synopsis = "[ADDR] [--mode 1|2|3] [--port NAME] [--community TEXT] [--prefix OID] ...",
     .summary = "select the printer as the UI plug-in does (mode 1: the port's address; 2: the port's IP\n"
                "address, then ADDR; 3: ADDR, then the port's address) and print its address, host name,\n"
                "sysObjectID, SNMP version, the string options asked for and the input trays",
     .options = kSelectOptions,
     .max_args = 1,
     .run = Select},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "veladc-query",
    .synopsis = "[--root DIR] select ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "Ports are resolved by the address-resolution library (--resolver, default the stand-in\n"
             "veladdreso.dll: \"IP_<address>\" ports and typed addresses). Exit codes: 0 connected, 1 no\n"
             "printer connected, 2 the command line is wrong, 3 veladc or velsnmp is missing.",
    .needs_machine = true,
};

}  // namespace

int main(int argc, char** argv) {
  return velcli::RunMain("veladc-query", argc, argv, [](const std::vector<std::string>& words) {
    return velcli::Dispatch(kTool, words, [](const Invocation& global) { velcli::UseRoot(global); });
  });
}
