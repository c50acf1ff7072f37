#include "commands/query_command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "adc/adc_information_control.h"
#include "cli/text_fields.h"
#include "job_ui_script.h"
#include "printer_session.h"
#include "velwin/message.h"
#include "velwin/win_time.h"
#include "commands/settings_commands.h"
#include "velwin/spooler.h"

#include "velwin/utf.h"

namespace velctl {
namespace {

const velcli::Option kQueryOptionTable[] = {
    {.name = "--save", .value = "device"},
    {.name = "--ui-script", .value = "SCRIPT", .host_path = true},
    {.name = "--ui-out", .value = "DIR", .host_path = true},
};

// The printer's port; empty when it cannot be read.
std::u16string PortOf(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  return info->pPortName ? std::u16string(info->pPortName) : std::u16string();
}

// Ports behind which no device can answer a query.
bool IsDevicelessPort(const std::u16string& port) {
  for (const char16_t* name : {u"FILE:", u"NUL:", u"PORTPROMPT:"})
    if (velwin::EqualNoCase(port, name)) return true;
  return false;
}

std::string CurrentOption(PrinterSession& session, const char* feature) {
  std::string option;
  if (session.Data().GetOption(feature, &option) != S_OK) option.clear();
  return option;
}

// The selection's answer for a typed address kept without a check.
constexpr uint32_t kAddressKept = 8;

// As the user's "get information" button: the printer behind the port, or
// the one the discovery wizard finds or is given.
uint32_t QueryAsTheUser(Qvpf::CADCInfomationControl& query) {
  std::string address;
  return query.Execute(Qvpf::CADCInfomationControl::kModeInteractive, &address);
}

}  // namespace

const std::span<const velcli::Option> kQueryOptions = kQueryOptionTable;

int Query(const velcli::Invocation& in) {
  const SaveTarget target = SaveTargetOf(in.Values("--save"));
  if (!target.what.empty() && target.what != "device")
    throw velcli::UsageError("--save takes device: the device's answers are the printer's device settings");
  PrinterSession session(in.Arg(0));
  const std::optional<std::string> given =
      in.Args().size() > 1 ? std::optional<std::string>(in.Arg(1)) : std::nullopt;
  const std::string address = given.value_or(CurrentOption(session, "NetworkAddress"));
  // The community the printer keeps; the query puts it back afterwards.
  const std::string community = CurrentOption(session, "CommunityName");

  // Without a script nothing can ask the user for the printer: a port that
  // names no device is an error. With one the search wizard asks.
  if (address.empty() && !in.Value("--ui-script")) {
    const std::u16string port = PortOf(session.Printer());
    if (IsDevicelessPort(port))
      throw Failure("the printer has no network port (its port is " + velwin::ToUtf8(port) +
                    "): give the device's address as ADDRESS");
  }
  Qvpf::CADCInfomationControl query(nullptr, &session.Data(), 0, true);
  uint32_t result = 0;
  if (auto script = in.Value("--ui-script")) {
    if (given) throw velcli::UsageError("--ui-script asks as the user does: the port, else the wizard");
    // The user's query, with the dialogs it opens worked by the script.
    velprint::JobUiScript ui(*script, in.Value("--ui-out").value_or("velctl-ui"));
    // The dialogs' timers (a progress dialog's time-out) fire when the
    // script's wait steps move the clock, not while a search runs.
    velwin::input::UseManualClock(GetTickCount());
    result = QueryAsTheUser(query);
    ui.Finish();
  } else {
    result = query.QueryDeviceAndUpdate(address, community);
  }
  if (result == kAddressKept) {
    std::printf("kept %s without asking the printer\n", velcli::Escaped(CurrentOption(session, "NetworkAddress")).c_str());
    return SaveSettings(session, target, {"NetworkAddress"}).empty() ? 0 : 3;
  }
  if (result != 0) {
    throw Failure("the device query failed (result " + std::to_string(result) +
                  "): no printer answered at " + (address.empty() ? "the printer's port" : velcli::Escaped(address)) +
                  ", or the model's query library could not be used; nothing was changed");
  }
  std::printf("queried %s\n", velcli::Escaped(CurrentOption(session, "NetworkAddress")).c_str());
  std::vector<std::string> changed;
  for (const auto& value : query.Written()) {
    std::printf("  %s = %s%s\n", velcli::Escaped(value.feature).c_str(), velcli::Escaped(value.option).c_str(),
                value.taken ? "" : " (not set: the model has no such feature or option)");
    if (value.taken) changed.push_back(value.feature);
  }
  if (changed.empty()) std::printf("  (the device's answers change no setting)\n");
  const std::vector<std::string> lost = SaveSettings(session, target, changed);
  return lost.empty() ? 0 : 3;
}

}  // namespace velctl
