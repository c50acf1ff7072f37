// Programs started by CreateProcessW and ShellExecuteW, through posix_spawn.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/kernel_object.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/process.h"
#include "velwin/process_start.h"
#include "velwin/registry.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

extern char** environ;

namespace {

// Both handles of a started program; they only let the caller close them.
class ProcessObject : public velwin::KernelObject {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

// Copies the arguments out of the one block, then frees it; when the split fails the result is
// empty.
std::vector<std::u16string> SplitLine(LPCWSTR line) {
  int n = 0;
  LPWSTR* argv = CommandLineToArgvW(line, &n);
  std::vector<std::u16string> args;
  for (int i = 0; argv && i < n; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

// Takes the errno value that posix_spawn returns; codes not listed, ENOMEM for one, come out as
// ERROR_INVALID_PARAMETER.
DWORD SpawnError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

// An environment block: "name=value" texts, each ending in a zero, an
// empty one ending the block.
std::vector<std::string> EnvironmentBlock(const WCHAR* block) {
  std::vector<std::string> out;
  for (const WCHAR* at = block; *at;) {
    const std::u16string_view entry = velwin::WideView(at);
    out.push_back(velwin::ToUtf8(entry));
    // Steps over the text and its zero: for A=1, zero, B=2, zero, zero it lands on B, then on the
    // closing zero, and the loop ends.
    at += entry.size() + 1;
  }
  return out;
}

}  // namespace

// Splits the command line into arguments, picks the program, maps it to a host path and spawns it.
// An application name decides which file runs, while the arguments still come from the command
// line, the first one included. The security attributes, handle inheritance and creation flags are
// ignored.
BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                           LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpStartupInfo || !lpProcessInformation || ((!lpCommandLine || !*lpCommandLine) && !lpApplicationName))
    return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  // An empty line must not reach SplitLine, since CommandLineToArgvW answers it with this
  // process's own path.
  std::vector<std::u16string> args =
      lpCommandLine && *lpCommandLine ? SplitLine(lpCommandLine) : std::vector<std::u16string>{};
  const std::u16string program = lpApplicationName ? std::u16string(velwin::WideView(lpApplicationName))
                                                   : (args.empty() ? std::u16string() : args.front());
  if (program.empty()) return velwin::Fail(ERROR_FILE_NOT_FOUND, FALSE);
  if (args.empty()) args.push_back(program);

  const std::string path = velwin::HostPath(program).string();
  std::vector<std::string> argv8;
  for (const auto& a : args) argv8.push_back(velwin::ToUtf8(a));
  std::vector<char*> argv;
  // Taken only once argv8 is complete: growing the vector moves its strings, and a short string's
  // data moves with it.
  for (auto& a : argv8) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env8;
  std::vector<char*> envp;
  if (lpEnvironment) {
    // Windows hands the wide block to a program started with
    // CREATE_UNICODE_ENVIRONMENT; the callers here pass none.
    env8 = EnvironmentBlock(static_cast<const WCHAR*>(lpEnvironment));
    for (auto& e : env8) envp.push_back(e.data());
    envp.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string folder;
  if (lpCurrentDirectory) {
    folder = velwin::HostPath(velwin::WideView(lpCurrentDirectory)).string();
    // The folder changes in the child only; this process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), lpEnvironment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return velwin::Fail(SpawnError(error), FALSE);

  // Nobody waits for the program; this keeps it from lingering when it ends.
  std::thread([pid] {
    // waitpid is tried again when a signal interrupts it; any other outcome ends the thread.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // One object stands behind both handles, and the caller has each of them to close.
  auto object = std::make_shared<ProcessObject>(pid);
  lpProcessInformation->hProcess = velwin::KernelHandles().Insert<HANDLE>(object);
  lpProcessInformation->hThread = velwin::KernelHandles().Insert<HANDLE>(object);
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);  // the main thread's id is the process's
  return TRUE;
}

namespace {

// The open command of an address scheme, empty when there is none.
std::u16string OpenCommand(const std::u16string& scheme) {
  const std::u16string key = u"Software\\Classes\\" + scheme + u"\\shell\\open\\command";
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
  DWORD type = 0;
  DWORD size = 0;
  std::u16string command;
  // The first query asks only for the size in bytes. A missing default value, another type or less
  // than one character leaves the command empty.
  if (RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR)) {
    command.resize(size / sizeof(WCHAR));
    if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(command.data()), &size) !=
        ERROR_SUCCESS)
      command.clear();
    // Registry text may be stored with or without its zero, and the size counts it when present,
    // so the text is cut at the first zero.
    command.resize(velwin::WideLength(command.c_str()));
  }
  RegCloseKey(handle);
  return command;
}

// "scheme:" of at least two characters (one letter is a drive).
std::u16string SchemeOf(std::u16string_view file) {
  const size_t colon = file.find(u':');
  // Catches no colon, a leading colon and a drive such as C:\a.exe, whose colon is at 1.
  if (colon == std::u16string_view::npos || colon < 2) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = file[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // The first character must be a letter; digits, plus, minus and dot may follow. So 1ab: is not
    // a scheme.
    if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))) return {};
  }
  return std::u16string(file.substr(0, colon));
}

// A name ending in ".exe", letters in either case.
bool IsProgramName(std::u16string_view file) {
  constexpr std::u16string_view kExtension = u".exe";
  // A bare .exe has no name before it and is refused.
  if (file.size() <= kExtension.size()) return false;
  const std::u16string_view tail = file.substr(file.size() - kExtension.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    const char16_t c = tail[i] >= u'A' && tail[i] <= u'Z' ? static_cast<char16_t>(tail[i] + 32) : tail[i];
    if (c != kExtension[i]) return false;
  }
  return true;
}

// ShellExecuteW's result is a number in the guise of a handle; above 32 means success.
HINSTANCE ShellAnswer(INT value) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(value)); }

}  // namespace

// An address goes to the registered open command of its scheme, a program to itself; both end as
// one command line for CreateProcessW, whose errors are turned into the shell's codes.
HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT) {
  const std::u16string_view verb = velwin::WideView(lpOperation);
  const std::u16string_view file = velwin::WideView(lpFile);
  const std::u16string scheme = SchemeOf(file);
  if (file.empty()) return ShellAnswer(SE_ERR_FNF);
  if (!(verb.empty() || verb == u"open")) return ShellAnswer(SE_ERR_NOASSOC);
  // The address (or program) goes in as one argument, whatever it holds.
  const std::u16string quoted = velwin::QuoteArgument(file);
  std::u16string command;
  if (scheme.empty()) {
    // A program is started itself; other files have no association here.
    if (!IsProgramName(file)) return ShellAnswer(SE_ERR_NOASSOC);
    command = quoted;
  } else {
    command = OpenCommand(scheme);
    if (command.empty()) return ShellAnswer(SE_ERR_NOASSOC);
    // The mark is looked for with its quotes first, because the argument may bring its own:
    // replacing %1 alone would turn "%1" into ""web:a b"" for the address web:a b, which splits at
    // the blank.
    const size_t mark = command.find(u"\"%1\"");
    if (mark != std::u16string::npos) {
      command.replace(mark, 4, quoted);
    } else if (const size_t bare = command.find(u"%1"); bare != std::u16string::npos) {
      command.replace(bare, 2, quoted);
    } else {
      command += u' ' + quoted;
    }
  }
  // Appended as given, so the caller quotes where needed and one text may hold several arguments.
  if (lpParameters && *lpParameters) command += u' ' + std::u16string(velwin::WideView(lpParameters));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // An empty folder counts as none, so the child stays in the current one.
  const LPCWSTR folder = lpDirectory && *lpDirectory ? lpDirectory : nullptr;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process)) {
    // Access denied keeps its own code; the other failures are reported as file not found.
    const DWORD error = GetLastError();
    return ShellAnswer(error == ERROR_ACCESS_DENIED ? SE_ERR_ACCESSDENIED : SE_ERR_FNF);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return ShellAnswer(42);
}
