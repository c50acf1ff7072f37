#pragma once
// The main of every tool: nothing ends it uncaught, and what it printed is
// checked once the output is closed.
#include <functional>
#include <string>
#include <vector>

namespace velcli {

// Runs body with the words after the program name. UsageError: message and
// a hint to the help, exit 2; any other exception: message, exit 1. Then
// closes standard output: a write that failed (a full disk, a closed pipe)
// is reported and turns a success into exit 1.
int RunMain(const char* tool, int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& body);

struct Tool;

// The main of a tool that works on the emulated machine: RunMain over the
// tool's commands, each run on the machine that --root names.
int RunMachineTool(const char* name, const Tool& tool, int argc, char** argv);

}  // namespace velcli
