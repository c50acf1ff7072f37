// velgfx-run: drives the graphics library as the render module does, from a
// script of RQ_* calls (samples/gfx/), into a file, one file per page, or a
// job on a printer of the emulated machine.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/command_line.h"
#include "cli/tool_main.h"
#include "gfx_session.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace {

// RunScript looks these options up by the same strings through Value and Has, so a name changed
// here must be changed there too.
const velcli::Option kOptions[] = {
    velcli::kRootOption,
    {.name = "--out", .value = "FILE", .host_path = true},
    {.name = "--pages", .value = "PREFIX", .host_path = true},
    {"--printer", "NAME"},
    {"--library", "NAME"},
    {.name = "--resource", .value = "PATH", .host_path = true},
    {"--temp", "FOLDER"},
};

// Checks the whole command line and both paths before the session exists, so a wrong one ends the
// run before the library is loaded. The result is the code of Bind or Run, whichever came last.
int RunScript(const velcli::Invocation& in) {
  velcli::UseRoot(in);
  velgfx::run::Options options;
  options.outputFile = in.Value("--out").value_or("");
  options.pagePrefix = in.Value("--pages").value_or("");
  options.printer = velwin::ToUtf16(in.Value("--printer").value_or(""));
  // An absent --library or --temp keeps the default set in Options, while the other settings
  // become empty when absent.
  if (auto library = in.Value("--library")) options.library = velwin::ToUtf16(*library);
  options.resource = in.Value("--resource").value_or("");
  if (auto temp = in.Value("--temp")) options.tempFolder = *temp;
  // Each option given adds one, so none (0) and --out with --pages (2) are both refused.
  const int targets = in.Has("--out") + in.Has("--pages") + in.Has("--printer");
  if (targets != 1) throw velcli::UsageError("exactly one of --out, --pages and --printer");
  if (in.Has("--printer")) velcli::RequireMachine();
  const std::string& path = in.Arg(0);
  std::error_code ec;
  // Opening a folder for reading can succeed on POSIX systems, so it is ruled out first. With ec a
  // missing path does not throw here but goes on to the open below, which reports the reason.
  if (std::filesystem::is_directory(path, ec)) throw velcli::UsageError("the script " + path + " is a folder");
  std::ifstream script(path, std::ios::binary);
  if (!script) throw velcli::UsageError("cannot read the script " + path + ": " + std::strerror(errno));
  // peek leaves the character in the stream, so the first call is still read whole.
  if (script.peek() == std::char_traits<char>::eof()) throw velcli::UsageError("the script " + path + " is empty");
  // A job file is written whole or not at all: its folder must exist and
  // the name must not be a folder, and a failed run leaves no part of it.
  std::filesystem::path output;
  bool existed = false;
  if (!options.outputFile.empty()) {
    // The checks work on the converted host path; the session still gets --out as it was written.
    output = velwin::HostPath(velwin::ToUtf16(options.outputFile));
    if (std::filesystem::is_directory(output, ec))
      throw velcli::UsageError("--out " + options.outputFile + " is a folder, not a file");
    // A bare name such as job.bin has no parent path, so the current folder is checked instead.
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec))
      throw velcli::Failure("--out " + options.outputFile + ": its folder " + folder.string() + " does not exist");
    // Noted before the session runs, because afterwards a file made by this run looks the same as
    // an older one.
    existed = std::filesystem::exists(output, ec);
  }
  int result = velgfx::run::kOk;
  {
    // The inner block destroys the session before the clean-up below, so its destructor has
    // finished when the file is removed.
    velgfx::run::Session session(options, stdout);
    result = session.Bind();
    // Calls look their functions up with functions_.at, which throws for a name that was not
    // bound, so Run must follow a successful Bind.
    if (result == velgfx::run::kOk) {
      velgfx::run::ScriptStream calls(script);
      result = session.Run(calls, path);
    }
  }
  // output is empty for --pages and --printer, so only a file that --out newly created is removed.
  if (result != velgfx::run::kOk && !output.empty() && !existed) std::filesystem::remove(output, ec);
  return result;
}

// The defaults in the summary repeat those in Options and must change with them. The single
// argument allowed is the script that RunScript takes as Arg(0).
const velcli::Command kCommand[] = {
    {.synopsis = "[--root DIR] [--out FILE | --pages PREFIX | --printer NAME] [--library NAME]\n"
                 "       [--resource PATH] [--temp FOLDER] SCRIPT",
     .summary = "  --root DIR         the emulated machine (else $VEL_SYSROOT)\n"
                "  --out FILE         write the job into FILE (a Windows or host path)\n"
                "  --pages PREFIX     one file per page: PREFIX pageN.bin, or PREFIX pageN-<plane file> with plane files\n"
                "  --printer NAME     spool the job on a printer of the emulated machine, through velspool\n"
                "  --library NAME     the graphics library to load (default velgfx.dll)\n"
                "  --resource PATH    the device resource library (default libvelres.so beside this program)\n"
                "  --temp FOLDER      temporary folder, ending in a separator (default C:\\Windows\\Temp\\)\n"
                "Each line of SCRIPT is one RQ_* call with its values; \"=> N\" or \"=> null\" states an expected\n"
                "result (else 0). The script is read one call at a time as it runs.",
     .options = kOptions,
     .min_args = 1,
     .max_args = 1,
     .run = RunScript,
     .host_path_arg = 0},
};

// Codes 0 and 1 are kOk and kFailed; 2 has no value in ExitCode.
const velcli::Tool kTool{
    .name = "velgfx-run",
    .commands = kCommand,
    .notes = "Exit codes: 0 as expected, 1 an unexpected result, a script that does not run as written or\n"
             "the library or one of its functions missing, 2 the command line is wrong.",
};

}  // namespace

int main(int argc, char** argv) {
  return velcli::RunMain("velgfx-run", argc, argv,
                         [](const std::vector<std::string>& words) { return velcli::Dispatch(kTool, words); });
}
