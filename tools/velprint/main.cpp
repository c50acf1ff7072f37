// velprint: the print host. It opens a printer of the emulated machine,
// makes the job's DEVMODE as the core driver and the driver make it, plays a
// drawing script, or page images and PDF documents, into a spooled job
// through the printer's driver, and decodes spooled jobs into PNG pages.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/credential_entry.h"
#include "cli/files.h"
#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "devmode_command.h"
#include "document_player.h"
#include "driver_target.h"
#include "job_decode.h"
#include "job_documents.h"
#include "job_devmode.h"
#include "job_ui_script.h"
#include "page_image.h"
#include "pdf/pdf_document.h"
#include "passcode_file.h"
#include "secure_print_entry.h"
#include "print_script.h"
#include "printer_session.h"
#include "spool_job.h"
#include "user_changes.h"
#include "velwin/last_error.h"
#include "velwin/prompt_answers.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

using velcli::Failure;
using velcli::Invocation;
using velcli::UsageError;

// Reads a whole document as the host would play it; prints what it holds.
void CheckDocument(const std::string& path) {
  // The kinds are tried in the same order as in JobDocuments (page image, PDF, else script), so a
  // file is checked as the kind it would be printed as. Keep the two in step.
  std::ifstream in = velprint::OpenDocument(path);
  if (velprint::LooksLikePageImage(in)) {
    auto image = velprint::PageImageReader::Open(in, path);
    velprint::ImageBand band;
    // The count is only for the report; reading every band is the check itself, as a fault far
    // down the picture shows only when its lines are read.
    int32_t bands = 0;
    while (image->NextBand(velprint::kBandLines, &band)) ++bands;
    std::printf("%s: page image, %s, %d x %d pixels, %d bands\n", velcli::Escaped(path).c_str(),
                image->Format().c_str(), image->Width(), image->Height(), bands);
    return;
  }
  if (velprint::LooksLikePdf(in)) {
    // The PDF reader opens the file itself by its path; the stream above serves only to tell the
    // kind.
    const auto pdf = velprint::PdfDocument::Open(path, path);
    std::printf("%s: PDF document, %d page%s\n", velcli::Escaped(path).c_str(), pdf->Pages(),
                pdf->Pages() == 1 ? "" : "s");
    // Only the page sizes are asked for here, nothing is drawn. The reader counts pages from 0 and
    // the report from 1; a US Letter page shows as 612 x 792 points.
    for (int32_t i = 0; i < pdf->Pages(); ++i) {
      const velprint::PdfPageSize size = pdf->PageSize(i);
      std::printf("  page %d: %.0f x %.0f points\n", i + 1, size.width, size.height);
    }
    return;
  }
  // Whatever is neither an image nor a PDF is read as a script. The commands before the first page
  // are at hand once the reader is made; the pages are read one by one below.
  velprint::ScriptReader script(in, path);
  const auto commands = [](size_t n) { return n == 1 ? "command" : "commands"; };
  std::printf("%s: drawing script, %d dpi, %zu %s before the first page\n", velcli::Escaped(path).c_str(),
              script.Resolution(), script.Prologue().size(), commands(script.Prologue().size()));
  // One Page serves for the whole loop, so its commands must be used before the next call of
  // NextPage.
  velprint::Page page;
  while (script.NextPage(&page))
    std::printf("  page %d (line %lld): %zu %s\n", page.number, static_cast<long long>(page.line),
                page.commands.size(), commands(page.commands.size()));
}

int Check(const Invocation& in) {
  // The first document that fails throws, so those after it are not read.
  for (const auto& path : in.Args()) CheckDocument(path);
  return velcli::kOk;
}

// The bytes go out as they are, with nothing added, so the file is the DEVMODE itself.
void WriteDevmode(const std::string& path, const std::vector<BYTE>& devmode) {
  velcli::WriteWholeFile(path, {reinterpret_cast<const char*>(devmode.data()), devmode.size()});
}

int Devmode(const Invocation& in) {
  // Argument 0 is the printer and the rest are changes. The command's min_args of 1 makes begin()
  // + 1 valid; with the printer alone the list of changes is empty.
  const velctl::Changes changes = velctl::ParseChanges({in.Args().begin() + 1, in.Args().end()});
  const auto out = in.Value("--out");
  // Tested before the session is made, so a command line without --out ends before the printer is
  // opened.
  if (!out) throw UsageError("devmode needs --out FILE");
  velctl::PrinterSession session(in.Arg(0));
  const std::vector<BYTE> devmode = velprint::BuildJobDevmode(session, changes);
  WriteDevmode(*out, devmode);
  velctl::PrintDevmode(session, devmode);
  return velcli::kOk;
}

// A word after the printer is a change when it is FEATURE=OPTION and what
// stands before "=" is no path (a document named "a=b.png" is given as
// ./a=b.png).
bool IsChange(const std::string& word) {
  const size_t eq = word.find('=');
  // With no "/" in the word, find gives npos, which is greater than any position. "JobType=Fax"
  // has "=" at 7 and no "/", so it is a change; "./a=b.png" has "/" at 1 and "=" at 3, so it is a
  // document.
  return eq != std::string::npos && word.find('/') > eq;
}

int Print(const Invocation& in) {
  // The first change ends the documents: every word after it goes to ParseChanges, also one that
  // names a file. min_args of 2 ensures a word after the printer, but that word may itself be a
  // change, hence the test for no paths.
  const auto firstChange = std::find_if(in.Args().begin() + 1, in.Args().end(), IsChange);
  const std::vector<std::string> paths(in.Args().begin() + 1, firstChange);
  if (paths.empty()) throw UsageError("print needs a DOCUMENT before its changes");
  // A word that names no file and could be a feature's name is a change
  // mistyped rather than a document missing.
  for (const std::string& path : paths) {
    // "Duplex" with no such file is refused here, while a missing "scan.png" has a dot and passes
    // on to OpenDocument, which gives the reason it cannot be read. The error code keeps exists
    // from throwing.
    std::error_code ec;
    if (path.find_first_of("/.") == std::string::npos && !std::filesystem::exists(path, ec))
      throw UsageError("a change is FEATURE=OPTION, not \"" + velcli::Escaped(path) + "\" (no document has that name)");
  }
  const velctl::Changes changes = velctl::ParseChanges({firstChange, in.Args().end()});
  // The documents are checked before the printer is touched.
  velprint::JobDocuments documents(paths);
  // Stays empty without --devmode, and the session then starts from the printer's own settings.
  // The file is read before the session is made, so one that cannot be read ends the command
  // first.
  std::optional<std::vector<BYTE>> application;
  const auto devmodeFile = in.Value("--devmode");
  if (devmodeFile) application = velctl::ReadDevmodeFile(*devmodeFile);

  std::string passcode;
  if (auto file = in.Value("--passcode-file")) passcode = velctl::ReadPasscodeFile(*file);
  // Declared after the passcode, so it is destroyed before it, while the string still exists, and
  // this happens on a throw as well as on a return.
  const velprint::WipedOnExit wipe(passcode);

  velctl::PrinterSession session = application ? velctl::PrinterSession(in.Arg(0), *application, *devmodeFile)
                                                : velctl::PrinterSession(in.Arg(0));
  // Throws when a change is refused, so no job has been started and no --devmode-out file written
  // by then.
  const std::vector<BYTE> devmode = velprint::BuildJobDevmode(session, changes);
  // Written before printing starts, so the file stays even when the job fails later.
  if (auto out = in.Value("--devmode-out")) WriteDevmode(*out, devmode);
  velprint::GiveSecurePrintEntry(session, passcode);
  if (auto file = in.Value("--credentials")) velcli::GiveCredentialToolEntry(*file);
  // The dialogs and boxes the job opens, answered by the user's script, or
  // the fax library's recipient dialog answered as a user would: each
  // number typed and added, then OK.
  std::optional<velprint::JobUiScript> ui;
  const std::vector<std::string> numbers = in.Values("--fax");
  if (!numbers.empty() && in.Value("--ui-script"))
    throw Failure("--fax answers the recipient dialog; a --ui-script answers it itself: give one of them");
  if (auto file = in.Value("--ui-script")) ui.emplace(*file, in.Value("--ui-out").value_or("velprint-ui"));
  if (!numbers.empty()) {
    // Asked after BuildJobDevmode has applied the changes to the session, so a JobType=Fax given
    // on this command line counts.
    velprint::RequireFaxJob(session);
    ui.emplace(numbers);
  }

  std::string why;
  // A null target is the failure, and its reason comes back in the string.
  std::unique_ptr<velprint::IPrintTarget> target = velprint::MakeDriverTarget(&why);
  if (!target) throw Failure(why);
  velprint::DocumentStart start;
  start.printerName = velwin::ToUtf16(in.Arg(0));
  start.devmode = devmode;
  start.documentName = velwin::ToUtf16(documents.Name());
  // 0 unless the job is a script, as only a script brings a resolution for its coordinates.
  start.resolution = documents.Resolution();
  // The documents are played from inside the job, through the player handed to the callback. A
  // failure throws past the lines below, and the journal is then left to the destructor of ui.
  const DWORD job = velprint::PrintIntoJob(session.Printer(), start, *target,
                                           [&](velprint::DocumentPlayer& player) { documents.Play(player); });
  // The answers set up for this job are dropped once it is spooled. Finish comes after and may
  // throw for a failed step, so the job number is printed only when it returns.
  velwin::prompts::ClearAnswers();
  if (ui) ui->Finish();
  std::printf("spooled job %u\n", job);
  return velcli::kOk;
}

// Three results: true for colour, false for gray, and nothing when the option is absent. Test for
// a value before using it, since gray is false too.
std::optional<bool> ModeOf(const Invocation& in) {
  const auto mode = in.Value("--mode");
  if (!mode) return std::nullopt;
  if (*mode != "colour" && *mode != "gray") throw UsageError("--mode takes colour or gray");
  return *mode == "colour";
}

// A finished job of a printer, whole.
std::vector<uint8_t> SpooledJob(const std::string& printer, const std::string& number) {
  // Receives how many characters stoul took. "12x" gives 2 of 3 and is refused below; a word
  // without digits or a number too large throws, and used = 0 then marks it as refused.
  size_t used = 0;
  unsigned long id = 0;
  try {
    id = std::stoul(number, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // A job number must fit a DWORD, which the casts below rely on; 0 is no job.
  if (used == 0 || used != number.size() || id == 0 || id > 0xFFFFFFFFul)
    throw UsageError("JOB is a job number, not \"" + velcli::Escaped(number) + "\"");
  std::u16string name = velwin::ToUtf16(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) {
    // Read at once, before another call can replace the thread's last error.
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PRINTER_NAME) throw Failure("no printer " + velcli::Escaped(printer));
    throw Failure("printer " + velcli::Escaped(printer) + ": " + velcli::DescribeError(error));
  }
  // The first call has no buffer and only asks for the size, which covers the structure and the
  // strings it points to.
  DWORD needed = 0;
  GetJobW(handle, static_cast<DWORD>(id), 1, nullptr, 0, &needed);
  // Never smaller than the structure. When the first call gives 0 the second is not made, and the
  // job counts as not found.
  std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(JOB_INFO_1W)));
  const bool found = needed != 0 && GetJobW(handle, static_cast<DWORD>(id), 1, buffer.data(), needed, &needed);
  // Closed before the result is tested, so the throw for a missing job does not leak the handle.
  // The structure stays readable, as it lies in the buffer.
  ClosePrinter(handle);
  if (!found) throw Failure(velcli::Escaped(printer) + " has no job " + number);
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  // Both tests come before the data is read: a job still being written, or one whose writer
  // failed, has no complete stream to decode.
  if (info->Status & JOB_STATUS_SPOOLING) throw Failure("job " + number + " is still being spooled");
  if (info->Status & JOB_STATUS_ERROR) throw Failure("job " + number + " did not end (its writer failed)");
  auto data = velwin::spooler::ReadJobData(name, static_cast<DWORD>(id));
  if (!data) throw Failure("the spooled data of job " + number + " cannot be read");
  // Moved out, as returning *data plainly would copy the whole job.
  return std::move(*data);
}

int Decode(const Invocation& in) {
  const std::string& folder = in.Arg(0);
  const auto file = in.Value("--file");
  // The folder is argument 0 in both forms, so the count is 1 with --file and 3 without. Two
  // words, such as DIR PRINTER, fail either way.
  if (file && in.Args().size() != 1) throw UsageError("decode takes either PRINTER JOB or --file FILE");
  if (!file && in.Args().size() != 3) throw UsageError("decode needs PRINTER JOB (or --file FILE)");
  const std::optional<bool> mode = ModeOf(in);
  std::vector<uint8_t> job;
  std::string name;
  if (file) {
    std::error_code ec;
    // When the size cannot be had, the error code is set and the read below, which has the same
    // limit, decides. A file of exactly 1073741824 bytes is still taken.
    const auto size = std::filesystem::file_size(*file, ec);
    if (!ec && size > velprint::kMaxJobBytes)
      throw Failure(velcli::Escaped(*file) + " holds more than " + std::to_string(velprint::kMaxJobBytes) +
                    " bytes, more than a job decoded here");
    const std::vector<char> bytes = velcli::ReadWholeFile(*file, velprint::kMaxJobBytes);
    // Each char is converted to its unsigned byte, so a char of -128 becomes 128.
    job.assign(bytes.begin(), bytes.end());
    name = *file;
  } else {
    job = SpooledJob(in.Arg(1), in.Arg(2));
    // The name stands for the job in the decoder's errors, as the file's path does in the other
    // form.
    name = "job " + in.Arg(2);
  }
  std::error_code ec;
  // Made only once the job's bytes are in hand, so a job that cannot be read leaves no new folder.
  // A folder that exists already is no error.
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw Failure("cannot make the folder " + velcli::Escaped(folder) + (ec ? ": " + ec.message() : ""));
  const int32_t pages = velprint::DecodeJob(job, name, folder, mode);
  // Three pages print "3 pages: DIR/page-1.png to page-3.png". The strings made here live until
  // the printf call ends, so their c_str pointers hold for it.
  std::printf("%d page%s: %s/page-1.png%s\n", pages, pages == 1 ? "" : "s", velcli::Escaped(folder).c_str(),
              pages > 1 ? (" to page-" + std::to_string(pages) + ".png").c_str() : "");
  return velcli::kOk;
}

// Only --fax may be given more than once; Print reads it with Values and the others with Value. An
// option that Print is to read needs its entry here.
const velcli::Option kPrintOptions[] = {{.name = "--devmode", .value = "FILE", .host_path = true},
                                        {.name = "--devmode-out", .value = "FILE", .host_path = true},
                                        {.name = "--fax", .value = "NUMBER", .repeatable = true},
                                        {.name = "--passcode-file", .value = "FILE", .host_path = true},
                                        {.name = "--ui-script", .value = "SCRIPT", .host_path = true},
                                        {.name = "--ui-out", .value = "DIR", .host_path = true},
                                        {.name = "--credentials", .value = "FILE", .host_path = true}};
const velcli::Option kDevmodeOptions[] = {{.name = "--out", .value = "FILE", .host_path = true}};
const velcli::Option kDecodeOptions[] = {{.name = "--file", .value = "FILE", .host_path = true},
                                         {"--mode", "colour|gray"}};

// Print, Devmode and Decode index their arguments without testing for them, relying on the
// min_args given here; lowering one needs a check in its function.
const velcli::Command kCommands[] = {
    {.name = "print",
     .synopsis = "PRINTER DOCUMENT... [FEATURE=OPTION...] [--devmode FILE] [--devmode-out FILE] [--fax NUMBER...]\n"
                 "[--passcode-file FILE] [--ui-script SCRIPT [--ui-out DIR]]",
     .summary = "print documents on the printer through its driver as one job: a drawing script (.prn,\n"
                "printed alone), or page images (PNG, PNM) and PDF documents in the order given, each\n"
                "image a page and every page of a PDF drawn at the device's resolution, fitted to the\n"
                "printable area as a picture is. The job starts from the printer's settings, or from the\n"
                "DEVMODE in --devmode FILE (one written by devmode or velctl devmode), with the changes\n"
                "given applied as a user's choices; the job's DEVMODE is written to --devmode-out FILE\n"
                "first. The spooled job's number is printed; a document that fails (a fault of its own,\n"
                "a call GDI or the driver refuses) leaves no job.\n"
                "A fax job (JobType=Fax) is sent to each --fax NUMBER: each is typed into the fax\n"
                "library's recipient dialog and added, then OK (or --ui-script works the dialog). A secure-print job takes its passcode from --passcode-file FILE (- for\n"
                "standard input; never on the command line) and its user ID from SecurePrintUserID, as\n"
                "typed into the secure-print dialog; the driver's UI plug-in carries them to the job, and\n"
                "a secure-print job without a passcode is not printed. The message boxes and dialogs the\n"
                "job opens are worked by --ui-script SCRIPT (velui-run's verbs; a box or dialog takes the\n"
                "script's next answer, file, color or font step), its snapshots and journal.txt in DIR\n"
                "(default velprint-ui) and the journal printed. The credential tool of a job whose\n"
                "AccountingSystem is UseTool is answered from --credentials FILE (user ID, password and\n"
                "account ID one a line, or \"cancel\"; - for standard input; never on the command line)",
     .options = kPrintOptions, .min_args = 2, .max_args = velcli::kAnyNumber, .run = Print, .host_path_arg = 1},
    {.name = "devmode", .synopsis = "PRINTER [FEATURE=OPTION...] --out FILE",
     .summary = "make the job's DEVMODE as print does, write it to FILE and print its header and\n"
                "the driver's values by name",
     .options = kDevmodeOptions, .min_args = 1, .max_args = velcli::kAnyNumber, .run = Devmode},
    {.name = "check", .synopsis = "DOCUMENT...",
     .summary = "read each drawing script or page image whole as print would, and print what it holds\n"
                "(of a PDF document, its pages and their sizes); the first fault ends the command with\n"
                "its file, line and reason",
     .min_args = 1, .max_args = velcli::kAnyNumber, .run = Check},
    {.name = "decode", .synopsis = "DIR (PRINTER JOB | --file FILE) [--mode colour|gray]",
     .summary = "decode a spooled job (or a job's bytes in FILE) into DIR/page-N.png: the job ticket,\n"
                "PJL header and trailer are split off, and the RQTM pages decoded with the production\n"
                "sink's set-up for the header's colour mode (RENDERMODE; where it names none, the\n"
                "colour format each page names, else --mode);\n"
                "PCL XL pages are read by the tests' PCL XL reader and drawn at the session's resolution,\n"
                "each downloaded TrueType font rebuilt into DIR/font-N.ttf with its glyphs in font-N.glyphs",
     .options = kDecodeOptions, .min_args = 1, .max_args = 3, .run = Decode, .host_path_arg = 0},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "velprint",
    .synopsis = "[--root DIR] COMMAND ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "PRINTER is a printer of the emulated machine (--root, else $VEL_SYSROOT). The drawing\n"
             "script's format (version 1) is described in samples/print/README.md.\n"
             "Exit codes: 0 done, 1 the operation failed (a document's fault, a refused change, a\n"
             "job that cannot be decoded, a call the driver refuses), 2 the command line is wrong.",
    .needs_machine = true,
};

}  // namespace

// The inner callback handles the option that stands before the command word: it settles the root
// of the emulated machine, then clears the database failure recorded so far. What the command
// returns becomes the exit code.
int main(int argc, char** argv) {
  return velcli::RunMain("velprint", argc, argv, [](const std::vector<std::string>& words) {
    return velcli::Dispatch(kTool, words, [](const Invocation& global) {
      velcli::UseRoot(global);
      velwin::ClearMachineDatabaseFailure();
    });
  });
}
