// velui-run: opens a printer's document or device properties through its
// UI plug-in as the print system does, works a script of a user's steps on
// the sheet, and writes what came of it: pictures and states of the
// windows, the journal of what the user saw, and the resulting DEVMODE.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/command_line.h"
#include "cli/credential_entry.h"
#include "cli/files.h"
#include "cli/system_errors.h"
#include "cli/tool_main.h"
#include "coredriver/ui/ui_core.h"
#include "document_temp_files.h"
#include "printer_session.h"
#include "sheet_driver.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/htmlhelp.h"
#include "velwin/printoemui.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

using velcli::Failure;
using velcli::Invocation;

constexpr size_t kScriptLimit = 1 << 20;

class Printer {
 public:
  // The printer's properties open, as the printers folder opens them,
  // with the right to administer the printer when the user has it.
  Printer(const std::string& name, bool administer) {
    std::u16string wide = velwin::ToUtf16(name);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (administer && velwin::EmulatedUserIsAdmin() && OpenPrinterW(wide.data(), &handle_, &all)) return;
    if (!OpenPrinterW(wide.data(), &handle_, nullptr))
      throw Failure("no printer " + name + " (error " + std::to_string(GetLastError()) + ")");
  }
  ~Printer() { ClosePrinter(handle_); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
  velcli::WriteWholeFile(path.string(), std::span<const char>(text.data(), text.size()));
}

// Every feature with its option as the DEVMODE holds it, read through the
// printer's model.
std::string SettingsOf(const std::string& printer, std::vector<BYTE> devmode) {
  velctl::PrinterSession session(printer);
  auto* pub = reinterpret_cast<DEVMODEW*>(devmode.data());
  const Qvpf::PrivatePart part =
      Qvpf::PrivatePartIn(Qvpf::FindPrivateDevmode(pub, session.CoreKind()), devmode.data(), devmode.size());
  if (!part) throw Failure("the resulting DEVMODE has no driver part");
  auto manager = session.MakeManager(pub, part);
  if (!manager) throw Failure("the resulting DEVMODE cannot be read by the printer's model");
  std::vector<std::string> features;
  manager->EnumFeatures(&features);
  std::string text;
  for (const auto& feature : features) {
    std::string option;
    if (manager->GetOption(feature, &option) == S_OK) text += feature + " = " + option + "\n";
  }
  return text;
}

std::string HelpJournal() {
  std::string text;
  for (const auto& request : velwin::htmlhelp::Journal())
    text += "help " + request.command + ": " + velwin::ToUtf8(request.file) +
            (request.topic.empty() ? "" : " " + velwin::ToUtf8(request.topic)) + "\n";
  return text;
}

int Run(const Invocation& in, bool document) {
  const std::string& name = in.Arg(0);
  const std::vector<char> script = velcli::ReadWholeFile(in.Arg(1), kScriptLimit);
  // What the credential tool answers, should a command of the sheet ask it.
  if (auto file = in.Value("--credentials")) velcli::GiveCredentialToolEntry(*file);
  std::vector<velui_run::Step> steps = velui_run::ParseScript(std::string(script.begin(), script.end()));
  const std::filesystem::path out = in.Value("--out").value_or("velui-run-out");
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (!std::filesystem::is_directory(out)) throw Failure("cannot make the folder " + out.string());

  Printer printer(name, !document);
  auto core = velwin::coredriver::UiCore::Load(printer.get());
  if (!core)
    throw Failure("the driver of " + name + " has no UI plug-in that the core driver can load: " +
                  velcli::DescribeError(GetLastError()));
  std::vector<BYTE> devmode;
  if (document) {
    const std::vector<BYTE> stored = velctl::DevmodePart::StoredDevmode(printer.get());
    const auto* input = stored.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(stored.data());
    if (FAILED(core->BuildDevmode(input, DWORD(stored.size()), &devmode)))
      throw Failure("the core driver cannot make the DEVMODE of " + name);
  }
  const velui_run::DocumentTempFiles documentFiles;
  velui_run::SheetDriver driver(std::move(steps), out);
  velwin::coredriver::UiCore::SheetRun run;
  // The printing preferences are the user's defaults (DM_USER_DEFAULT): the
  // plug-in keeps what it holds outside the DEVMODE in the user's key, where
  // a later process finds it, not in a document's temporary file. A user who
  // may look at the settings but not change them, as the print system opens
  // the sheet for one.
  DWORD flags = document ? DM_USER_DEFAULT : 0;
  if (in.Has("--no-permission")) flags |= document ? DM_NOPERMISSION : DPS_NOPERMISSION;
  const HRESULT hr = core->OpenPropertySheet(document, document ? &devmode : nullptr, flags,
                                             [&](HWND sheet) { driver.DriveSheet(sheet); }, &run);

  std::string journal;
  for (const auto& line : driver.Journal()) journal += line + "\n";
  journal += HelpJournal();
  WriteText(out / "journal.txt", journal);
  if (FAILED(hr)) throw Failure("the UI plug-in refused the sheet (result " + std::to_string(hr) + ")");
  if (run.ended < 0) throw Failure("the property sheet of " + name + " could not be shown");
  const bool ok = run.ended == 1;
  if (document) {
    velcli::WriteWholeFile((out / "devmode.bin").string(),
                           std::span<const char>(reinterpret_cast<const char*>(devmode.data()), devmode.size()));
    // Read back as the print system takes a DEVMODE from an application:
    // merged by the core driver first.
    std::vector<BYTE> merged;
    if (FAILED(core->BuildDevmode(reinterpret_cast<const DEVMODEW*>(devmode.data()), DWORD(devmode.size()), &merged)))
      throw Failure("the core driver refuses the resulting DEVMODE");
    // OK on the printing preferences keeps them as the user's default, as
    // the print system does, and so does an accepted Apply (a later Cancel
    // hands back what it kept); the next sheet starts from them.
    if (ok || run.applied) {
      PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(merged.data())};
      if (!SetPrinterW(printer.get(), 9, reinterpret_cast<LPBYTE>(&info), 0))
        throw Failure("cannot keep the printing preferences of " + name + " (error " +
                      std::to_string(GetLastError()) + ")");
    }
    core.reset();
    WriteText(out / "settings.txt", SettingsOf(name, merged));
  }
  std::printf("sheet closed with %s\n", ok ? "OK" : "Cancel");
  if (!driver.Error().empty()) {
    std::fprintf(stderr, "velui-run: script %s\n", driver.Error().c_str());
    return velcli::kFailed;
  }
  // Steps the closed sheet could not take are a script that did not run
  // as written.
  if (driver.StepsLeft() > 0) {
    std::fprintf(stderr, "velui-run: script: %zu step(s) after the sheet closed were not worked\n", driver.StepsLeft());
    return velcli::kFailed;
  }
  return velcli::kOk;
}

int Document(const Invocation& in) { return Run(in, true); }
int Device(const Invocation& in) { return Run(in, false); }

const velcli::Option kRunOptions[] = {{"--out", "DIR"}, {"--no-permission"}, {"--credentials", "FILE"}};

const velcli::Command kCommands[] = {
    {.name = "document", .synopsis = "PRINTER SCRIPT [--out DIR] [--no-permission] [--credentials FILE]",
     .summary = "open the printer's document properties (its printing preferences, the user's defaults;\n"
                "OK keeps them, and what the driver holds outside the DEVMODE stays in the user's\n"
                "settings for later processes), work the script on them and write\n"
                "into DIR (default velui-run-out):\n"
                "the snapshots the script asks for (NAME.png, NAME.txt), journal.txt (message boxes\n"
                "with their answers, beeps, help topics, menus), devmode.bin (the resulting DEVMODE) and\n"
                "settings.txt (each feature's option in it); --no-permission opens it for a user who may\n"
                "not change the settings; --credentials FILE (\"-\" standard input) holds what the\n"
                "credential tool answers when a command asks it (user ID, password and account ID, one\n"
                "a line, or \"cancel\")",
     .options = kRunOptions, .min_args = 2, .max_args = 2, .run = Document, .host_path_arg = 1},
    {.name = "device", .synopsis = "PRINTER SCRIPT [--out DIR] [--no-permission] [--credentials FILE]",
     .summary = "the same on the printer's device properties (no DEVMODE)",
     .options = kRunOptions, .min_args = 2, .max_args = 2, .run = Device, .host_path_arg = 1},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "velui-run",
    .synopsis = "[--root DIR] COMMAND ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "Script verbs, one a line (# starts a comment): tab N, select ID TEXT, click ID,\n"
             "menu ID ENTRY (the control's menu opened, by a press of a push button, the focus on a\n"
             "read-only field or a right click, and ENTRY picked by its text or command id; a\n"
             "grayed entry fails the step),\n"
             "type ID TEXT, key NAME [shift|ctrl|alt...], answer ok|cancel|yes|no|retry|ignore|abort\n"
             "(the next message box), wait MS, snap NAME, ok, cancel, apply; click ID X Y (at a\n"
             "point of the control), dclick ID, rclick ID, hover ID; file PATH|cancel,\n"
             "color RRGGBB|cancel, font FACE SIZE [bold] [italic]|cancel (the next such dialog; each\n"
             "is snapped and its set-up journaled, one no step answers is cancelled). Every snapshot's\n"
             "layout is checked, the findings in the journal. IDs are the control\n"
             "ids of the page or dialog in front. A script that ends with the sheet open cancels it.\n"
             "Lists: dropdown ID (F4, nothing chosen), wheel ID N (notches, negative down the list),\n"
             "drag ID X1 Y1 X2 Y2 (client points; a thumb lies past the client area), tree ID A/B/C\n"
             "(A and B opened, C clicked); the keys also f4, pageup and pagedown.\n"
             "Exit codes: 0 done, 1 the printer, its plug-in, the script or a step failed, 2 the\n"
             "command line is wrong.",
    .needs_machine = true,
};

}  // namespace

int main(int argc, char** argv) { return velcli::RunMachineTool("velui-run", kTool, argc, argv); }
