// velctl: the settings of an installed printer as its user interface shows
// them, and option changes as a user makes them, with the constraint
// engine's resolution and the messages a user would see.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "constraint/rule/cst_info.h"
#include "commands/ddm_command.h"
#include "commands/devicedata_command.h"
#include "commands/capabilities_command.h"
#include "commands/query_command.h"
#include "commands/printticket_command.h"
#include "devmode_command.h"
#include "commands/favorite_commands.h"
#include "commands/jobheader_command.h"
#include "commands/jobticket_command.h"
#include "commands/rendersettings_command.h"
#include "printer_session.h"
#include "commands/settings_commands.h"
#include "commands/sppages_command.h"
#include "user_changes.h"
#include "commands/watermark_commands.h"
#include "velwin/msgbox.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

using velctl::Failure;
using velcli::Invocation;
using Usage = velcli::UsageError;
using velctl::CheckNames;
using velctl::CurrentOptions;
using velctl::Changes;
using velctl::ParseChanges;
using velctl::PrintDifferences;
using velctl::Shown;
using velctl::PrintMessages;

// "set" exits with velcli::kRefused when at least one change was refused.
using velcli::kRefused;

const char* ActionWord(int code) {
  static const char* const kWords[] = {"NORMAL", "SILENTCHANGE", "CHANGE", "SELECTIONCHANGE", "SELECTION", "MARKED",
                                       "NOTALLOW", "SHOW", "CHECKED", "DIMOUT", "HIDE"};
  return code >= 0 && code <= 10 ? kWords[code] : "UNKNOWN";
}

int Features(const Invocation& in) {
  velctl::PrinterSession session(in.Arg(0));
  Qvpf::CDataMgr& data = session.Data();
  std::vector<std::string> features;
  if (data.EnumFeatures(&features) != S_OK) throw Failure("the printer's features cannot be listed");
  // A feature both the description and the core driver declare ("ColorMode")
  // is enumerated twice; one name reads one setting, so it is listed once.
  std::set<std::string> listed;
  for (const auto& feature : features) {
    if (!listed.insert(feature).second) continue;
    std::string current;
    const bool read = data.GetOption(feature, &current) == S_OK;
    std::printf("%s = %s\n", velcli::Escaped(feature).c_str(), read ? Shown(data, feature, current).c_str() : "(unset)");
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
      std::printf("  %s%s%s\n", velcli::Escaped(option).c_str(), read && option == current ? " *" : "", mark.c_str());
    }
  }
  return 0;
}

int Prepare(const Invocation& in) {
  const Changes pairs = ParseChanges({in.Args().begin() + 1, in.Args().end()});
  velctl::PrinterSession session(in.Arg(0));
  Qvpf::CDataMgr& data = session.Data();
  CheckNames(data, pairs);
  for (const auto& [feature, option] : pairs) {
    const bool applied = data.ApplyOptionSilently(feature, option, &session.Handler());
    std::printf("%s=%s: %s\n", feature.c_str(), Shown(data, feature, option).c_str(), applied ? "applied" : "refused");
  }
  // As the job header is made: prepared, then the demanded changes applied.
  const auto before = CurrentOptions(data);
  Qvpf::CFinalSolutionsInfo solutions;
  if (!session.Manager().PrepareForPrinting(&solutions)) throw Failure("the settings cannot be prepared for printing");
  session.Manager().ApplySolutions(solutions);
  const auto after = CurrentOptions(data);
  std::printf("prepared for printing:\n");
  PrintDifferences(data, before, after);
  std::printf("settings of the job:\n");
  for (const auto& [name, value] : after) std::printf("  %s = %s\n", name.c_str(), Shown(data, name, value).c_str());
  return 0;
}

int Set(const Invocation& in) {
  const std::string answer = in.Value("--answer").value_or("");
  if (in.Has("--answer") && answer != "yes" && answer != "no") throw Usage("--answer takes yes or no");
  if (in.Args().size() < 2) throw Usage("set needs FEATURE=OPTION");
  const Changes pairs = ParseChanges({in.Args().begin() + 1, in.Args().end()});
  const velctl::SaveTarget save = velctl::SaveTargetOf(in.Values("--save"));
  velctl::PrinterSession session(in.Arg(0));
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
  bool refused = false;
  const auto start = CurrentOptions(data);
  for (const auto& [feature, option] : pairs) {
    const auto before = CurrentOptions(data);
    const bool applied = data.ApplyOptionFor(feature, option, &session.Handler(), nullptr);
    const auto after = CurrentOptions(data);
    std::printf("%s=%s: %s\n", feature.c_str(), Shown(data, feature, option).c_str(), applied ? "applied" : "refused");
    PrintDifferences(data, before, after);
    PrintMessages();
    refused = refused || !applied;
  }
  velctl::PutCustomSizeOnThePaper(session);
  std::vector<std::string> changed;
  for (const auto& [feature, option] : CurrentOptions(data)) {
    const auto before = start.find(feature);
    if (before == start.end() || before->second != option) changed.push_back(feature);
  }
  // A change the save cannot keep was asked for in vain.
  const std::vector<std::string> lost = velctl::SaveSettings(session, save, changed);
  if (!lost.empty())
    std::fprintf(stderr, "velctl: %zu change(s) could not be kept by --save %s\n", lost.size(), save.what.c_str());
  return refused || !lost.empty() ? kRefused : 0;
}

int Ddm(const Invocation& in) {
  return velctl::DdmCommand(in.Arg(0), in.Arg(1), {in.Args().begin() + 2, in.Args().end()});
}

int Stores(const Invocation& in) { return velctl::Stores(in.Arg(0)); }

int Devmode(const Invocation& in) {
  const std::string owner = in.Value("--owner").value_or("ui");
  if (owner != "ui" && owner != "render") throw Usage("--owner takes ui or render");
  const auto out = in.Value("--out");
  if (!out) throw Usage("devmode needs --out FILE");
  return velctl::DevmodeCommand(in.Arg(0), in.Value("--in"), owner, *out);
}

// The commands: a new one is a function taking the parsed words and one
// entry here (its options in a table beside it).
const velcli::Option kSetOptions[] = {
    {"--answer", "yes|no"},
    {.name = "--save", .value = "preferences|device|favorite NAME", .value_with_name = "favorite"}};

const velcli::Option kDevmodeOptions[] = {{"--in", "FILE"}, {"--owner", "ui|render"}, {"--out", "FILE"}};

const velcli::Command kCommands[] = {
    {.name = "features", .synopsis = "PRINTER",
     .summary = "list the features, their current option and the constraint on each option", .min_args = 1,
     .max_args = 1, .run = Features},
    {.name = "set", .synopsis = "PRINTER [--answer yes|no] [--save preferences|device|favorite NAME] FEATURE=OPTION...",
     .summary = "change options one after the other as a user would (a text or number feature takes\n"
                "the value typed), print what each change did,\n"
                "and save them as the printing preferences, the printer's device settings or a\n"
                "favourite; exit code 3 when a change was refused (the others are applied and saved)",
     .options = kSetOptions, .min_args = 1, .max_args = velcli::kAnyNumber, .run = Set},
    {.name = "prepare", .synopsis = "PRINTER [FEATURE=OPTION...]",
     .summary = "set the options silently, prepare the settings for a job as the driver does before\n"
                "printing, and print what that changed and the job's settings",
     .min_args = 1, .max_args = velcli::kAnyNumber, .run = Prepare},
    {.name = "jobheader",
     .synopsis = "PRINTER [--pdl PS|PCL|DQZ|RQTM] [--style N] [--job-type T] [--field N=TEXT]...\n"
                 "          [--passcode-file FILE|-] [--test-keys DIR] [--footer] [--out FILE | --spool]\n"
                 "          [FEATURE=OPTION...]",
     .summary = "the PJL job header (or with --footer the end of the job) the driver sends for the printer's\n"
                "current settings with the changes given (the user's choices for this one job, typed\n"
                "values for text and number features): job type T (NormalPrint, SecurePrint, ...), job\n"
                "information fields N given as text, the secure-print passcode read from the first line\n"
                "of FILE or of standard input (-), never from the command line; PINs are encrypted under the fixed test keys of\n"
                "DIR (device.blob, secret, salt, iv), without which a job that carries one fails. The bytes\n"
                "go to standard output, to FILE, or as a whole job (header and footer) to the printer",
     .options = velctl::kJobHeaderOptions, .min_args = 1, .max_args = velcli::kAnyNumber,
     .run = velctl::JobHeader},
    {.name = "ddm", .synopsis = "PRINTER get ID... | PRINTER set ID=VALUE...",
     .summary = "read or write settings by setting ID (the management protocol's numbers) through the\n"
                "driver's settings-management channel, as an outside management program does: each line\n"
                "gives the ID, the feature of its adapter (- for none or several), the value and the\n"
                "request's result code (1 success); set writes all values in one settings block and\n"
                "saves them as the printer's shared settings, printing the save's result last",
     .min_args = 3, .max_args = velcli::kAnyNumber, .run = Ddm},
    {.name = "jobticket", .synopsis = "PRINTER",
     .summary = "the XML job ticket of the special pages (covers, inserted sheets, page ranges) that the\n"
                "driver puts in front of the job header when pfsst_JTKF_SpecialPages is ON",
     .min_args = 1, .max_args = 1, .run = velctl::JobTicket},
    {.name = "rendersettings", .synopsis = "PRINTER [--id N]",
     .summary = "the settings a render module reads by setting ID through the rendering plug-in:\n"
                "ID, type and value of each (or of setting N), for the printing preferences as a\n"
                "device context takes them",
     .options = velctl::kRenderSettingsOptions, .min_args = 1, .max_args = 1, .run = velctl::RenderSettings},
    {.name = "stores", .synopsis = "PRINTER",
     .summary = "each stored feature with its store, value and where it is kept, and the favourites",
     .min_args = 1, .max_args = 1, .run = Stores},
    {.name = "devicedata", .synopsis = "[PRINTER] [--file DDD] [--as-text] [--width CODE]...",
     .summary = "the printer's device data (or the pair of DDD and its \".cdd\") as the render module\n"
                "reads it, as JSON: headers, property items and the records by kind with the reader's\n"
                "result for each; --as-text reads resource references as their text, --width looks\n"
                "the code's width up in each device font's metrics",
     .options = velctl::kDeviceDataOptions, .min_args = 0, .max_args = 1, .run = velctl::DeviceData},
    {.name = "devmode", .synopsis = "PRINTER [--in FILE] [--owner ui|render] --out FILE",
     .summary = "make the DEVMODE as the core driver does with the driver's plug-in (the user\n"
                "interface's, else the rendering side's), from a DEVMODE file when given, write it\n"
                "to FILE and print its header and the private part's values by name",
     .options = kDevmodeOptions, .min_args = 1, .max_args = 1, .run = Devmode},
    {.name = "specialpages",
     .synopsis = "PRINTER list | add cover|insert|exception [FEATURE=VALUE...] | remove N...|all",
     .summary = "the covers, inserts and exception pages of the printing preferences: list them, add\n"
                "them as the special-pages dialogs do from their settings (CoverOptions, SPPaperSize,\n"
                "InsertPages, ExceptionPages, ...), or remove them by their numbers; a change runs the\n"
                "special-pages rules and saves the printing preferences",
     .min_args = 2, .max_args = velcli::kAnyNumber, .run = velctl::SpecialPages},
    {.name = "favorite",
     .synopsis = "PRINTER list | save NAME [--comment TEXT] [FEATURE=OPTION...] | load NAME | delete NAME |\n"
                 "          export NAME FILE | import FILE [--as NAME]",
     .summary = "the current user's favourites of the printer: list them, save the printing preferences\n"
                "(with the changes given) as one, load one into the printing preferences, delete one,\n"
                "or write one to an INI file and read it back (on this or another computer)",
     .options = velctl::kFavoriteOptions, .min_args = 2, .max_args = velcli::kAnyNumber, .run = velctl::Favorite},
    {.name = "watermark",
     .synopsis = "PRINTER list | show NAME | add NAME [wmFEATURE=VALUE...] | preview NAME --out FILE |\n"
                 "          delete NAME",
     .summary = "the watermarks the printer's user can choose: list the model's and the user's own,\n"
                "show one's values, keep the printer's default watermark values with the changes given\n"
                "as a user watermark, draw one on an A4 page as the preview shows it (a PNG file), or\n"
                "delete a user watermark",
     .options = velctl::kWatermarkOptions, .min_args = 2, .max_args = velcli::kAnyNumber, .run = velctl::Watermark},
    {.name = "capabilities", .synopsis = "PRINTER [--cap NAME]",
     .summary = "DeviceCapabilities as an application gets them from the core driver and the driver's\n"
                "plug-in: each list with its count, or only the capability NAME (DC_PAPERS, PAPERNAMES, ...)",
     .options = velctl::kCapabilitiesOptions, .min_args = 1, .max_args = 1, .run = velctl::Capabilities},
    {.name = "query", .synopsis = "PRINTER [ADDRESS | --ui-script SCRIPT [--ui-out DIR]] [--save device]",
     .summary = "ask the printer on the network for its installed options and the paper in its trays,\n"
                "as the driver's user interface does (at ADDRESS, else the printer's network address or\n"
                "its port), write the answers into its features and print each; --save device keeps\n"
                "them as the printer's device settings. With --ui-script the query is the user's: a\n"
                "printer its port does not name is found in the search wizard, worked by SCRIPT\n"
                "(velui-run's verbs), its snapshots and journal.txt in DIR (default velctl-ui)",
     .options = velctl::kQueryOptions, .min_args = 1, .max_args = 2, .run = velctl::Query},
    {.name = "printticket", .synopsis = "PRINTER --in FILE --out FILE",
     .summary = "run the driver's PrintTicket provider on a Print Schema document as the print system\n"
                "does: a PrintTicket is converted into the core's default DEVMODE and back, a\n"
                "PrintCapabilities document is completed; prints the provider's answers and the\n"
                "features it removed, and writes the document to FILE",
     .options = velctl::kPrintTicketOptions, .min_args = 1, .max_args = 1, .run = velctl::PrintTicket},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "velctl",
    .synopsis = "[--root DIR] COMMAND PRINTER ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "PRINTER is a printer of the emulated machine (--root, else $VEL_SYSROOT). Messages are\n"
             "answered with their default button unless --answer is given. Changes are kept only\n"
             "when saved; every run starts from the printing preferences as last saved.\n"
             "Exit codes: 0 done, 1 the operation failed, 2 the command line is wrong,\n"
             "3 (set) a requested change was refused, or --save could not keep a change.",
    .needs_machine = true,
};

}  // namespace

int main(int argc, char** argv) { return velcli::RunMachineTool("velctl", kTool, argc, argv); }
