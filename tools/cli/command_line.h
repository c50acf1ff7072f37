#pragma once
// Commands of a tool, each with its own options, arguments and help.
//
// A tool is a table of commands; a command either runs or holds a table of
// its own (veladmin printer add). Options are parsed for the command that
// takes them, so a word is an option only where that command knows it:
// "-h" or "--help" anywhere among a command's words asks for that command's
// help (unless it is the value of an option: "--comment --help"); "help"
// asks for it where it stands alone or first ("help printer add").
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velcli {

// The version every tool shows for --version: the project's.
extern const char kVersion[];

// Exit codes shared by the tools.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // the operation failed
inline constexpr int kUsage = 2;   // the command line is wrong
inline constexpr int kRefused = 3;  // part of what was asked was refused, the rest done

// A wrong command line: the tool prints it with a hint to its help, exit 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A failure the user can act on: printed as it stands, exit 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string_view name = {};     // as typed: "--driver", "-o"
  std::string_view value = {};    // placeholder of its value ("FILE"); empty for a flag
  bool repeatable = false;
  bool host_path = false;         // a file of this machine: any bytes, not only UTF-8
  // A value that takes one more word after it ("--save favorite NAME"): both
  // words are the option's values, in order.
  std::string_view value_with_name = {};
  // Placeholder of a second word every value of the option takes ("--dump
  // STAGE FILE"): both words are the option's values, in order.
  std::string_view second_value = {};
};

// The words of one command, parsed.
class Invocation {
 public:
  const std::vector<std::string>& Args() const { return args_; }
  const std::string& Arg(size_t i) const { return args_.at(i); }
  std::optional<std::string> Value(std::string_view option) const;
  std::vector<std::string> Values(std::string_view option) const;
  bool Has(std::string_view option) const { return values_.count(std::string(option)) != 0; }
  // "printer add": the command words that led here.
  const std::string& Path() const { return path_; }

 private:
  friend class Parser;
  bool help_ = false;  // -h or --help stood among the words
  std::string path_;
  std::vector<std::string> args_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

struct Command {
  std::string_view name = {};
  std::string_view synopsis = {};  // what follows the name in the usage line
  std::string_view summary = {};   // one or more lines; a group's ends its help
  std::span<const Option> options = {};
  size_t min_args = 0;
  size_t max_args = 0;        // kAnyNumber for no limit
  std::function<int(const Invocation&)> run = {};
  std::span<const Command> subcommands = {};  // a group: run is unused
  int host_path_arg = -1;     // index of an argument that is a file of this machine
  bool creates_machine = false;  // runs where no machine is yet (veladmin init)
};

inline constexpr size_t kAnyNumber = static_cast<size_t>(-1);

// A tool of one command (velgfx-run SCRIPT) has one command without a name:
// the words are its options and arguments, and its help is the tool's.
struct Tool {
  std::string_view name = {};
  std::string_view synopsis = {};  // "[--root DIR] COMMAND ..."
  std::span<const Option> options = {};  // taken before the command
  std::span<const Command> commands = {};
  std::string_view notes = {};  // printed at the end of the help
  // Its commands work on an emulated machine: at a root folder that does not
  // exist only a command that creates one runs.
  bool needs_machine = false;
};

bool IsSingleCommand(const Tool& tool);

// What a command line asks for, before anything runs.
struct Parsed {
  bool help = false;
  std::string help_text;       // when help is asked for
  bool version = false;        // --version, alone after the tool's options
  Invocation global;           // the tool's own options
  const Command* command = nullptr;
  Invocation invocation;
};

// Parses words (argv without the program name); throws UsageError. Every
// word must be valid UTF-8 unless it is a host path.
Parsed Parse(const Tool& tool, const std::vector<std::string>& words);

// Parses, then prints the help asked for (exit 0) or runs the command.
// before_run sees the tool's own options (e.g. --root) first.
int Dispatch(const Tool& tool, const std::vector<std::string>& words,
             const std::function<void(const Invocation&)>& before_run = {});

// Whether the words are exactly one request for help.
bool IsHelpRequest(const std::vector<std::string>& words, bool word_help_too);

// The help of the tool, or of one command or group of it.
std::string HelpText(const Tool& tool, const Command* command = nullptr, std::string_view path = {});

// The option every tool that works on the emulated machine takes.
inline constexpr Option kRootOption{"--root", "DIR"};
// Switches to the root given with --root (which must name a folder).
void UseRoot(const Invocation& global);
// Throws Failure when the root names no machine (a folder that is not
// there): a mistyped root is refused, not made into a machine.
void RequireMachine();

}  // namespace velcli
