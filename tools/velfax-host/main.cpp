// velfax-host: runs the fax library's exported dialog procedures as an
// outside host runs them, on a job record of its own: the communication
// settings of one recipient (CommDlgProc on template 104, the entry copied
// back after OK), their read-only view (ShowCommDlgProc) and the recipient
// information view (ShowDBInfoDlgProc on this host's own template). A
// velui-run script works the dialog as a user would.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/tool_main.h"
#include "fax_job.h"
#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/resource.h"
#include "velwin/utf.h"

namespace {

using velcli::Failure;
using velcli::Invocation;
using velcli::UsageError;

// Run returns this both when velfax.dll does not load and when it lacks the procedure asked for;
// the notes of kTool give the same number to the user, so change the two together.
constexpr int kLibraryMissing = 3;
constexpr size_t kScriptLimit = 1 << 20;

// Stores a command-line value in a fixed field. The value must leave room for a terminator: a
// field of 5 takes 4 characters, and a fifth throws before the field is touched. Clearing all N
// bytes first ends the text and leaves nothing of a longer earlier value behind it.
template <size_t N>
void Put(char (&field)[N], const std::string& value, const std::string& name) {
  if (value.size() >= N) throw UsageError(name + " takes at most " + std::to_string(N - 1) + " characters");
  std::memset(field, 0, N);
  std::memcpy(field, value.data(), value.size());
}

// Reads a field back without relying on a terminator: strnlen stops at N, so a field filled to its
// last byte still gives exactly N characters.
template <size_t N>
std::string Get(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The record a host makes: the library's mode lists, the blank entry, and
// the working entry from FIELD=VALUE words.
std::unique_ptr<fax::FaxJobRecord> MakeRecord(const Invocation& in) {
  auto record = std::make_unique<fax::FaxJobRecord>();
  const int32_t list1[4] = {1050, 1051, 1052, -1};
  const int32_t list2[4] = {1050, 1053, 1052, -1};
  std::memcpy(record->mode_list_1, list1, sizeof list1);
  std::memcpy(record->mode_list_2, list2, sizeof list2);
  record->capabilities = 3;
  record->blank_entry.send_kind = '0';
  record->blank_entry.print_at_relay = '0';
  fax::FaxRecipientEntry& e = record->working_entry;
  // Fields not named on the command line keep the blank entry's values. send_kind and
  // print_at_relay hold the character '0', not the number 0, and PrintEntry prints them with %c.
  e = record->blank_entry;
  // Argument 0 is the dialog's name, so the fields start at 1. They are applied from left to
  // right, and a field given twice ends with its last value.
  for (size_t i = 1; i < in.Args().size(); ++i) {
    const std::string& word = in.Arg(i);
    const size_t eq = word.find('=');
    if (eq == std::string::npos) throw UsageError("not FIELD=VALUE: " + word);
    // The split is at the first '=', so a value may contain more of them: "name=a=b" stores "a=b".
    const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
    if (name == "name") Put(e.name, value, name);
    else if (name == "number") Put(e.number, value, name);
    else if (name == "mode") e.mode_index = std::stoi(value);
    else if (name == "send") e.send_kind = value.empty() ? '0' : value[0];
    else if (name == "mailbox") Put(e.mailbox_id, value, name);
    else if (name == "passcode") Put(e.mailbox_passcode, value, name);
    else if (name == "station") Put(e.relay_station_id, value, name);
    else if (name == "print") e.print_at_relay = value == "1" ? '1' : '0';
    else if (name == "fcode") Put(e.f_code, value, name);
    else if (name == "fpassword") Put(e.f_code_password, value, name);
    else if (name == "speeddial") e.speed_dial = value == "1" ? 1 : 0;
    else if (name == "destinations") {
      // Starting again from zero makes a second destinations word replace the first list instead
      // of adding to it.
      e.destination_count = 0;
      // Each step passes three characters and one separator, whatever that separator is: "005,0#3"
      // is read at 0 and at 4, and the loop ends at 8. Destinations after the twentieth are
      // dropped without a message.
      for (size_t at = 0; at < value.size() && e.destination_count < 20; at += 4) {
        // The loop condition keeps at below the size, so the subtraction cannot wrap. "005,0#" has
        // two characters left at 4 and is refused.
        if (value.size() - at < 3) throw UsageError("destinations are 3 characters each, comma separated");
        // The IDs are packed three bytes each, with no separator or terminator between them;
        // PrintEntry relies on the same spacing.
        std::memcpy(e.destinations + 3 * e.destination_count++, value.data() + at, 3);
      }
    } else if (name == "options") {
      // Base 0 lets the prefix choose the base: 0x10000 is read as hexadecimal, 32 as decimal, and
      // 010 as octal 8.
      record->job_options = static_cast<uint32_t>(std::stoul(value, nullptr, 0));
    } else {
      throw UsageError("unknown field " + name);
    }
  }
  return record;
}

// The host's own template of the recipient information view (the library
// ships none), in memory: a DLGTEMPLATE and its items, each on a DWORD.
class TemplateWriter {
 public:
  void Word(WORD w) { words_.push_back(w); }
  // The low word goes first, as a little-endian DWORD lies in memory: 0x00010002 becomes 0x0002,
  // 0x0001.
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(std::u16string_view text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }
  // Counts from the start of the template: after an odd number of words one zero word brings the
  // next item to a DWORD boundary, where the dialog manager looks for it.
  void Align() {
    if (words_.size() % 2) Word(0);
  }
  // Writes the parts in the order of a DLGITEMTEMPLATE: style, extended style, rectangle, ID,
  // class, text and the size of the creation data, here 0. The word 0xFFFF says that a predefined
  // class atom follows instead of a class name.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, std::u16string_view text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(id);
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
  }
  // The pointer is into the vector: it holds only while the writer lives and no further word is
  // added, since growth may move the storage.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  std::vector<WORD> words_;
};

TemplateWriter InfoTemplate() {
  constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
  struct Field {
    const char16_t* label;
    WORD id;
  } fields[] = {{u"Name:", 301}, {u"Company:", 313}, {u"Number:", 303},
                {u"Department:", 307}, {u"Address:", 309}, {u"Note:", 311}};
  TemplateWriter t;
  // Must equal the number of Item calls below, because the dialog manager reads as many items as
  // the header announces: a label and an edit for each of 6 fields, then 5 buttons and the edit
  // 1005, 18 in all.
  const WORD items = 6 * 2 + 6;
  // DS_SETFONT requires the point size and face name that follow the title; without the flag those
  // words would be read as part of the first item.
  t.Dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  t.Word(items);
  for (short v : {short(0), short(0), short(220), short(140)}) t.Word(static_cast<WORD>(v));
  t.Word(0);  // no menu
  t.Word(0);  // the dialog class
  t.Text(u"Recipient");
  t.Word(9);
  t.Text(u"MS Shell Dlg");
  // Rows are 16 units apart, so the sixth edit starts at 88 and ends at 101, just above the
  // buttons at 104. A seventh field would need those moved and the dialog made taller.
  short y = 8;
  for (const Field& f : fields) {
    t.Item(SS_LEFT, 8, static_cast<short>(y + 2), 60, 9, 0xFFFF, kStatic, f.label);
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, y, 140, 13, f.id, kEdit, u"");
    y = static_cast<short>(y + 16);
  }
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 8, 104, 50, 14, 305, kButton, u"Look up");
  t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 62, 104, 40, 13, 1005, kEdit, u"");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 106, 104, 50, 14, 312, kButton, u"Change");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 122, 50, 14, IDOK, kButton, u"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 104, 122, 50, 14, IDCANCEL, kButton, u"Cancel");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 160, 122, 50, 14, 314, kButton, u"Close");
  return t;
}

// A secret is never printed: only whether it is set and its length.
std::string Secret(const std::string& value) {
  return value.empty() ? "(none)" : "(" + std::to_string(value.size()) + " characters)";
}

void PrintEntry(const fax::FaxRecipientEntry& e) {
  std::printf("mode=%d\nsend=%c\nmailbox=%s\npasscode=%s\nstation=%s\nprint=%c\n", e.mode_index, e.send_kind,
              Get(e.mailbox_id).c_str(), Secret(Get(e.mailbox_passcode)).c_str(), Get(e.relay_station_id).c_str(),
              e.print_at_relay);
  std::string destinations;
  // The count is read from the record after the dialog has run, so it is capped at the 20 entries
  // that MakeRecord also keeps to. The explicit length 3 is needed because the IDs have no
  // terminators.
  for (int i = 0; i < e.destination_count && i < 20; ++i)
    destinations += (i ? "," : "") + std::string(e.destinations + 3 * i, 3);
  std::printf("destinations=%s\nfcode=%s\nfpassword=%s\n", destinations.c_str(), Get(e.f_code).c_str(),
              Secret(Get(e.f_code_password)).c_str());
}

int Run(const Invocation& in) {
  // min_args = 1 in kCommands guarantees that this argument exists.
  const std::string& which = in.Arg(0);
  const char* procName = which == "comm"        ? "CommDlgProc"
                         : which == "show-comm" ? "ShowCommDlgProc"
                         : which == "info"      ? "ShowDBInfoDlgProc"
                         : which == "recipients" ? "RecipientDlgProc"
                                                 : nullptr;
  if (!procName) throw UsageError("the dialog is comm, show-comm, info or recipients, not " + which);
  auto record = MakeRecord(in);
  auto script = in.Value("--ui-script");
  if (!script) throw UsageError("the dialog is worked by a --ui-script: nobody else is there to answer it");
  const std::vector<char> text = velcli::ReadWholeFile(*script, kScriptLimit);
  const std::filesystem::path out = in.Value("--ui-out").value_or("velfax-host-ui");
  std::filesystem::create_directories(out);

  HMODULE library = LoadLibraryW(u"velfax.dll");
  if (!library) {
    std::fprintf(stderr, "velfax-host: velfax.dll cannot be loaded\n");
    return kLibraryMissing;
  }
  const auto proc = velwin::ProcAs<DLGPROC>(GetProcAddress(library, procName));
  if (!proc) {
    std::fprintf(stderr, "velfax-host: velfax.dll has no %s\n", procName);
    FreeLibrary(library);
    return kLibraryMissing;
  }
  // Registers the up-down class before any dialog is made; a dialog whose template names an
  // unregistered control class is normally not created.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  // The library's template for the settings, the host's for the view.
  const TemplateWriter info = InfoTemplate();
  INT_PTR result = 0;
  std::string error;
  {
    // The driver must be ready before the dialog opens, because the modal call returns only once
    // the dialog has ended. The block destroys the driver before the library is freed; result and
    // error are declared outside it to outlast it.
    velui_run::SheetDriver driver(velui_run::ParseScript(std::string(text.begin(), text.end())), out);
    driver.AnswerFromScript();
    // The procedure gets the record's address as the lParam of WM_INITDIALOG. The record stays
    // owned here and is read again after the dialog, so it must outlive the call.
    const LPARAM param = reinterpret_cast<LPARAM>(record.get());
    // comm and show-comm share template 104. For info the number is not used, as its template
    // comes from memory.
    const WORD id = which == "recipients" ? 101 : 104;
    result = which == "info" ? DialogBoxIndirectParamW(nullptr, info.get(), nullptr, proc, param)
                             : DialogBoxParamW(library, MAKEINTRESOURCEW(id), nullptr, proc, param);
    // The journal is printed and written before the result is judged, so a failed dialog or script
    // still leaves its steps to look at. Only the printed lines carry the "ui: " prefix.
    std::string journal;
    for (const auto& line : driver.Journal()) {
      std::printf("ui: %s\n", line.c_str());
      journal += line + "\n";
    }
    velcli::WriteWholeFile((out / "journal.txt").string(), std::span<const char>(journal.data(), journal.size()));
    error = driver.Error();
  }
  FreeLibrary(library);
  if (result == -1)
    throw Failure(std::string("the dialog cannot be made (") + procName + ", error " + std::to_string(GetLastError()) + ")");
  // A script error fails the run even if the dialog ended with OK, and neither the entry nor the
  // recipient list is printed.
  if (!error.empty()) throw Failure("ui script " + error);
  // Any result other than IDOK prints "closed", and the exit code is still 0: a cancelled dialog
  // is not a failure.
  std::printf("%s\n", result == IDOK ? "ok" : "closed");
  // What a host copies back after OK.
  if (which == "comm" && result == IDOK) PrintEntry(record->working_entry);
  // A recipient without a name prints with an empty place before the number, as in "recipient
  // <005>".
  if (which == "recipients" && result == IDOK)
    for (int i = 0; i < record->recipient_count && i < fax::kFaxMaxRecipients; ++i)
      std::printf("recipient %s <%s>\n", Get(record->recipients[i].name).c_str(), Get(record->recipients[i].number).c_str());
  return velcli::kOk;
}

const velcli::Option kRunOptions[] = {{.name = "--ui-script", .value = "SCRIPT", .host_path = true},
                                      {.name = "--ui-out", .value = "DIR", .host_path = true}};

const velcli::Command kCommands[] = {
    {.name = "run", .synopsis = "comm|show-comm|info|recipients [FIELD=VALUE...] --ui-script SCRIPT [--ui-out DIR]",
     .summary = "run a dialog of velfax on a record whose working entry has the fields given (name,\n"
                "number, mode, send 0/4/1, mailbox, passcode, station, print, destinations 005,0#3,\n"
                "fcode, fpassword, speeddial, options: the job options, 0x10000 the re-entry of each\n"
                "number); after OK of comm the entry is printed, its secrets as lengths only, after\n"
                "OK of recipients the recipient list",
     .options = kRunOptions, .min_args = 1, .max_args = velcli::kAnyNumber, .run = Run},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "velfax-host",
    .synopsis = "[--root DIR] run DIALOG ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "Exit codes: 0 done, 1 the dialog or the script failed, 2 the command line is wrong,\n"
             "3 velfax or the dialog's procedure is missing.",
};

}  // namespace

// Nothing in this program catches the UsageError and Failure thrown by Run; they pass to
// RunMachineTool.
int main(int argc, char** argv) { return velcli::RunMachineTool("velfax-host", kTool, argc, argv); }
