// velgfx-run: drives the graphics library as the render module does, from a
// script of RQ_* calls (samples/gfx/), into a file, one file per page, or a
// job on a printer of the emulated machine.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx_session.h"
#include "velwin/utf.h"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "usage: velgfx-run [options] SCRIPT\n"
      "  --output FILE      write the job into FILE (a Windows or host path)\n"
      "  --pages PREFIX     one file per page: PREFIX pageN.bin, or PREFIX pageN-<plane file> with plane files\n"
      "  --printer NAME     spool the job on a printer of the emulated machine, through velspool\n"
      "  --library NAME     the graphics library to load (default velgfx.dll)\n"
      "  --resource PATH    the device resource library (default libvelres.so beside this program)\n"
      "  --temp FOLDER      temporary folder, ending in a separator (default C:\\Windows\\Temp\\)\n"
      "Each line of SCRIPT is one RQ_* call with its values; \"=> N\" or \"=> null\" states an expected\n"
      "result (else 0). Exit codes: 0 as expected, 1 an unexpected result, 2 a bad script or\n"
      "arguments, 3 the library or one of its functions missing.\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  velgfx::run::Options options;
  std::string script_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--output" && has_value) {
      options.outputFile = argv[++i];
    } else if (arg == "--pages" && has_value) {
      options.pagePrefix = argv[++i];
    } else if (arg == "--printer" && has_value) {
      options.printer = velwin::ToUtf16(argv[++i]);
    } else if (arg == "--library" && has_value) {
      options.library = velwin::ToUtf16(argv[++i]);
    } else if (arg == "--resource" && has_value) {
      options.resource = argv[++i];
    } else if (arg == "--temp" && has_value) {
      options.tempFolder = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && script_path.empty()) {
      script_path = arg;
    } else {
      Usage(stderr);
      return velgfx::run::kUsage;
    }
  }
  const int targets = !options.outputFile.empty() + !options.pagePrefix.empty() + !options.printer.empty();
  if (script_path.empty() || targets != 1) {
    std::fputs("velgfx-run: one script and exactly one of --output, --pages, --printer\n", stderr);
    Usage(stderr);
    return velgfx::run::kUsage;
  }
  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velgfx-run: cannot read %s\n", script_path.c_str());
    return velgfx::run::kUsage;
  }
  std::stringstream text;
  text << in.rdbuf();
  const velgfx::run::Script script = velgfx::run::ReadScript(text.str());
  if (!script.error.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", script_path.c_str(), script.errorLine, script.error.c_str());
    return velgfx::run::kUsage;
  }
  velgfx::run::Session session(options, stdout);
  if (const int bound = session.Bind(); bound != velgfx::run::kOk) return bound;
  return session.Run(script);
}
