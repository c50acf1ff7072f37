// velrc: the resource compiler, run by the build (vel_resource_library).
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/tool_main.h"
#include "rc_compiler.h"

namespace {

const char kUsage[] =
    "usage: velrc SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"
    "  compile a resource script (language: tools/velrc/rc_compiler.h) into a C++ source\n"
    "  that exports the resource table, and write the files it read as a depfile\n"
    "Exit codes: 0 done, 1 the script or a file failed, 2 the command line is wrong.\n";

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Compiles the whole script in memory before it writes anything, so a script that fails leaves
// both the output and the depfile untouched.
int Run(const std::vector<std::string>& args) {
  if (velcli::IsHelpRequest(args, true)) {
    std::fputs(kUsage, stdout);
    return velcli::kOk;
  }
  if (args.size() != 2 && args.size() != 3) throw velcli::UsageError("velrc takes SCRIPT.rc OUTPUT.cpp [DEPFILE]");
  // Made absolute because a bare "app.rc" has an empty parent path, and Compile resolves the
  // script's files against that parent.
  const std::filesystem::path script_path = std::filesystem::absolute(args[0]);
  const std::vector<char> text = velcli::ReadWholeFile(args[0]);
  velrc::Output output;
  std::string error;
  if (!velrc::Compile(std::string_view(text.data(), text.size()), script_path.parent_path(), &output, &error)) {
    std::fprintf(stderr, "%s:%s\n", args[0].c_str(), error.c_str());
    return velcli::kFailed;
  }
  const std::filesystem::path out_path = std::filesystem::absolute(args[1]);
  const std::string source = velrc::EmitSource(output.table, script_path.filename().string());
  velcli::WriteWholeFile(out_path.string(), source);
  if (args.size() == 3) {
    std::string dep = DepfileEscape(out_path.string()) + ": " + DepfileEscape(script_path.string());
    // The set lists a file once even when several statements read it, and gives the depfile a
    // stable order. Paths are compared as spelled, so "x/./a" and "x/a" stay two entries.
    for (const auto& input : std::set<std::filesystem::path>(output.inputs.begin(), output.inputs.end()))
      dep += " " + DepfileEscape(input.string());
    dep += "\n";
    velcli::WriteWholeFile(args[2], dep);
  }
  return velcli::kOk;
}

}  // namespace

int main(int argc, char** argv) { return velcli::RunMain("velrc", argc, argv, Run); }
