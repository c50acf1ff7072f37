/*
 * Turns the way a command body ends, by return or by exception, into an exit code, then closes
 * standard output and lets a failed write override a success. RunMachineTool sends Dispatch down
 * the same path, with a hook that selects the root from the global options and clears the recorded
 * database failure.
 */
#include "cli/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/command_line.h"
#include "velwin/sysroot.h"

namespace velcli {

namespace {

int Run(const char* tool, int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& body) {
  try {
    return body(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s: %s\n(%s --help shows the commands)\n", tool, e.what(), tool);
    return kUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, e.what());
    return kFailed;
  } catch (...) {
    std::fprintf(stderr, "%s: an unexpected failure ended the command\n", tool);
    return kFailed;
  }
}

}  // namespace

int RunMain(const char* tool, int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& body) {
  int code = Run(tool, argc, argv, body);
  // Cleared so that a reason is printed only if fclose sets one; ferror must be read before the
  // stream is closed.
  errno = 0;
  const bool failed = std::ferror(stdout) != 0;
  if (std::fclose(stdout) != 0 || failed) {
    std::fprintf(stderr, "%s: the output could not be written%s%s\n", tool, errno ? ": " : "",
                 errno ? std::strerror(errno) : "");
    if (code == kOk) code = kFailed;
  }
  return code;
}

int RunMachineTool(const char* name, const Tool& tool, int argc, char** argv) {
  return RunMain(name, argc, argv, [&](const std::vector<std::string>& words) {
    return Dispatch(tool, words, [](const Invocation& global) {
      UseRoot(global);
      velwin::ClearMachineDatabaseFailure();
    });
  });
}

}  // namespace velcli
