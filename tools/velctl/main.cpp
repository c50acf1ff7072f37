// velctl: the settings of an installed printer as its user interface shows
// them, and option changes as a user makes them, with the constraint
// engine's resolution and the messages a user would see.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "printer_session.h"
#include "settings_commands.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace {

using velctl::Failure;

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char kUsage[] =
    "usage: velctl features PRINTER               list the features, their current option and\n"
    "                                             the constraint on each option\n"
    "       velctl set PRINTER [--answer yes|no] [--save preferences|device|favorite NAME]\n"
    "                  FEATURE=OPTION...          change options one after the other as a user\n"
    "                                             would, print what each change did, and save\n"
    "                                             them as the printing preferences, the\n"
    "                                             printer's device settings or a favourite\n"
    "       velctl stores PRINTER                 each stored feature with its store, value and\n"
    "                                             where it is kept, and the favourites\n"
    "       velctl prepare PRINTER [FEATURE=OPTION...]\n"
    "                                             set the options silently, prepare the settings\n"
    "                                             for a job as the driver does before printing,\n"
    "                                             and print what that changed and the job's settings\n"
    "PRINTER is a printer of the emulated machine (VEL_SYSROOT). Messages are answered\n"
    "with their default button unless --answer is given. Changes are kept only when\n"
    "saved; every run starts from the printing preferences as last saved.\n";

const char* ActionWord(int code) {
  static const char* const kWords[] = {"NORMAL", "SILENTCHANGE", "CHANGE", "SELECTIONCHANGE", "SELECTION", "MARKED",
                                       "NOTALLOW", "SHOW", "CHECKED", "DIMOUT", "HIDE"};
  return code >= 0 && code <= 10 ? kWords[code] : "UNKNOWN";
}

std::map<std::string, std::string> CurrentOptions(Qvpf::CDataMgr& data) {
  std::map<std::string, std::string> options;
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& feature : features) {
    std::string option;
    if (data.GetOption(feature, &option) == S_OK) options[feature] = option;
  }
  return options;
}

int Features(const std::string& printer) {
  velctl::PrinterSession session(printer);
  Qvpf::CDataMgr& data = session.Data();
  std::vector<std::string> features;
  if (data.EnumFeatures(&features) != S_OK) throw Failure("the printer's features cannot be listed");
  for (const auto& feature : features) {
    std::string current;
    const bool read = data.GetOption(feature, &current) == S_OK;
    std::printf("%s = %s\n", feature.c_str(), read ? current.c_str() : "(unset)");
    std::vector<std::string> options;
    data.EnumOptions(feature, &options, 0);
    Qvpf::CCstOptionsInfo info;
    session.Handler().GetOptionsInfo(0, 0, feature, &info);
    for (const auto& option : options) {
      std::string mark;
      for (const auto& entry : info.GetList()) {
        if (entry.option != option || entry.code == Qvpf::kCstNormal) continue;
        mark = std::string("  [") + ActionWord(entry.code) + (entry.message.empty() ? "" : " " + entry.message) + "]";
      }
      std::printf("  %s%s%s\n", option.c_str(), read && option == current ? " *" : "", mark.c_str());
    }
  }
  return 0;
}

void PrintMessages() {
  for (const auto& box : velwin::msgbox::Records()) {
    std::printf("  message \"%s\" (answered %s):\n", velwin::ToUtf8(box.caption).c_str(),
                box.answer == IDOK || box.answer == IDYES ? "yes" : "no");
    std::string text = velwin::ToUtf8(box.text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf(line.empty() ? "\n" : "    %s\n", line.c_str());
      at = end + 1;
    }
  }
  velwin::msgbox::ClearRecords();
}

using Changes = std::vector<std::pair<std::string, std::string>>;

Changes ParseChanges(const std::vector<std::string>& changes) {
  Changes pairs;
  for (const auto& change : changes) {
    const size_t eq = change.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == change.size())
      throw Usage("a change is FEATURE=OPTION, not \"" + change + "\"");
    pairs.emplace_back(change.substr(0, eq), change.substr(eq + 1));
  }
  return pairs;
}

// Unknown names are refused before anything changes.
void CheckNames(Qvpf::CDataMgr& data, const Changes& pairs) {
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& [feature, option] : pairs) {
    if (std::find(features.begin(), features.end(), feature) == features.end())
      throw Failure("no feature " + feature);
    std::vector<std::string> options;
    data.EnumOptions(feature, &options, 0);
    if (std::find(options.begin(), options.end(), option) == options.end())
      throw Failure(feature + " has no option " + option);
  }
}

void PrintDifferences(const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after) {
  for (const auto& [name, value] : after) {
    auto was = before.find(name);
    if (was == before.end() || was->second != value)
      std::printf("  %s: %s -> %s\n", name.c_str(), was == before.end() ? "(unset)" : was->second.c_str(),
                  value.c_str());
  }
}

int Prepare(const std::string& printer, const std::vector<std::string>& changes) {
  const Changes pairs = ParseChanges(changes);
  velctl::PrinterSession session(printer);
  Qvpf::CDataMgr& data = session.Data();
  CheckNames(data, pairs);
  for (const auto& [feature, option] : pairs) {
    const bool applied = data.ApplyOptionSilently(feature, option, &session.Handler());
    std::printf("%s=%s: %s\n", feature.c_str(), option.c_str(), applied ? "applied" : "refused");
  }
  // As the job header is made: prepared, then the demanded changes applied.
  const auto before = CurrentOptions(data);
  Qvpf::CFinalSolutionsInfo solutions;
  if (!session.Manager().PrepareForPrinting(&solutions)) throw Failure("the settings cannot be prepared for printing");
  session.Manager().ApplySolutions(solutions);
  const auto after = CurrentOptions(data);
  std::printf("prepared for printing:\n");
  PrintDifferences(before, after);
  std::printf("settings of the job:\n");
  for (const auto& [name, value] : after) std::printf("  %s = %s\n", name.c_str(), value.c_str());
  return 0;
}

int Set(const std::string& printer, const std::string& answer, const std::vector<std::string>& changes,
        const velctl::SaveTarget& save) {
  const Changes pairs = ParseChanges(changes);
  velctl::PrinterSession session(printer);
  Qvpf::CDataMgr& data = session.Data();
  CheckNames(data, pairs);
  if (!answer.empty()) {
    const bool yes = answer == "yes";
    velwin::msgbox::SetPolicy([yes](const velwin::msgbox::Record& box) {
      const UINT buttons = box.type & 0xF;
      if (buttons == MB_OK) return IDOK;
      if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return yes ? IDYES : IDNO;
      return yes ? IDOK : IDCANCEL;
    });
  }
  velwin::msgbox::ClearRecords();
  for (const auto& [feature, option] : pairs) {
    const auto before = CurrentOptions(data);
    const bool applied = data.ApplyOptionFor(feature, option, &session.Handler(), nullptr);
    const auto after = CurrentOptions(data);
    std::printf("%s=%s: %s\n", feature.c_str(), option.c_str(), applied ? "applied" : "refused");
    PrintDifferences(before, after);
    PrintMessages();
  }
  velctl::SaveSettings(session, save);
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 2) throw Usage("no command given");
  const std::string command = argv[1];
  if (command == "help" || command == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 3) throw Usage("no printer given");
  const std::string printer = argv[2];
  if (command == "features") {
    if (argc != 3) throw Usage("features takes only a printer");
    return Features(printer);
  }
  if (command == "stores") {
    if (argc != 3) throw Usage("stores takes only a printer");
    return velctl::Stores(printer);
  }
  if (command == "prepare") {
    return Prepare(printer, std::vector<std::string>(argv + 3, argv + argc));
  }
  if (command == "set") {
    std::string answer;
    std::vector<std::string> changes;
    velctl::SaveTarget save;
    for (int i = 3; i < argc; ++i) {
      if (velctl::ParseSaveOption(argc, argv, &i, &save)) continue;
      if (std::strcmp(argv[i], "--answer") == 0) {
        if (i + 1 >= argc || (std::strcmp(argv[i + 1], "yes") != 0 && std::strcmp(argv[i + 1], "no") != 0))
          throw Usage("--answer takes yes or no");
        answer = argv[++i];
      } else {
        changes.emplace_back(argv[i]);
      }
    }
    if (changes.empty()) throw Usage("set needs FEATURE=OPTION");
    return Set(printer, answer, changes, save);
  }
  throw Usage("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Usage& e) {
    std::fprintf(stderr, "velctl: %s\n%s", e.what(), kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velctl: %s\n", e.what());
    return 1;
  }
}
