#include "cli/command_line.h"

#include <cstdio>
#include <filesystem>

#include "cli/text_fields.h"
#include "velwin/sysroot.h"

namespace velcli {

std::optional<std::string> Invocation::Value(std::string_view option) const {
  auto it = values_.find(option);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> Invocation::Values(std::string_view option) const {
  auto it = values_.find(option);
  return it == values_.end() ? std::vector<std::string>() : it->second;
}

const char kVersion[] = VEL_VERSION;

bool IsHelpRequest(const std::vector<std::string>& words, bool word_help_too) {
  return words.size() == 1 && (words[0] == "-h" || words[0] == "--help" || (word_help_too && words[0] == "help"));
}

namespace {

void AppendIndented(std::string& out, std::string_view text, std::string_view indent) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    out += indent;
    out += text.substr(0, end);
    out += '\n';
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void AppendCommands(std::string& out, std::span<const Command> commands, const std::string& prefix) {
  for (const Command& c : commands) {
    const std::string path = prefix + std::string(c.name);
    if (!c.subcommands.empty()) {
      AppendCommands(out, c.subcommands, path + " ");
      continue;
    }
    out += "  " + path;
    if (!c.synopsis.empty()) out += " " + std::string(c.synopsis);
    out += '\n';
    AppendIndented(out, c.summary, "      ");
  }
}

std::string Names(std::span<const Command> commands) {
  std::string out;
  for (const Command& c : commands) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

const Option* FindOption(std::span<const Option> options, std::string_view name) {
  for (const Option& o : options)
    if (o.name == name) return &o;
  return nullptr;
}

void CheckUtf8(const std::string& word) {
  if (!IsValidUtf8(word)) throw UsageError("not valid UTF-8: " + Escaped(word));
}

}  // namespace

std::string HelpText(const Tool& tool, const Command* command, std::string_view path) {
  std::string out = "usage: " + std::string(tool.name) + " ";
  if (IsSingleCommand(tool)) {
    const Command& only = tool.commands.front();
    out += std::string(only.synopsis) + "\n";
    AppendIndented(out, only.summary, "");
    if (!tool.notes.empty()) AppendIndented(out, tool.notes, "");
    out += "--version shows the version.\n";
    return out;
  }
  if (!command) {
    out += std::string(tool.synopsis) + "\n";
    AppendCommands(out, tool.commands, "");
    if (!tool.notes.empty()) AppendIndented(out, tool.notes, "");
    out += "\"" + std::string(tool.name) + " help COMMAND\" shows a command's options; --version the version.\n";
    return out;
  }
  if (!command->subcommands.empty()) {
    out += std::string(path) + " COMMAND ...\n";
    AppendCommands(out, command->subcommands, std::string(path) + " ");
    AppendIndented(out, command->summary, "");
    return out;
  }
  out += std::string(path);
  if (!command->synopsis.empty()) out += " " + std::string(command->synopsis);
  out += '\n';
  AppendIndented(out, command->summary, "  ");
  return out;
}

// Takes the options of one command from the front of words (the tool's) or
// from anywhere among them (a command's): "--" ends the options.
class Parser {
 public:
  static void Take(std::span<const Option> options, const std::vector<std::string>& words, size_t* at,
                   bool leading_only, Invocation* into) {
    bool options_ended = false;
    for (size_t i = *at; i < words.size(); ++i) {
      const std::string& word = words[i];
      if (!options_ended && word == "--") {
        if (leading_only) {
          *at = i + 1;
          return;
        }
        options_ended = true;
        continue;
      }
      // Help for the tool comes after its own options.
      if (leading_only && (word == "--help" || word == "-h" || word == "--version")) {
        *at = i;
        return;
      }
      // A command's help, wherever it stands among the command's words.
      if (!leading_only && !options_ended && (word == "--help" || word == "-h") && !FindOption(options, word)) {
        into->help_ = true;
        continue;
      }
      const bool looks_like_option = !options_ended && word.size() > 1 && word[0] == '-' &&
                                     (word[1] == '-' || FindOption(options, word) != nullptr);
      if (!looks_like_option) {
        if (leading_only) {
          *at = i;
          return;
        }
        into->args_.push_back(word);
        continue;
      }
      const size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      const Option* option = FindOption(options, name);
      const std::string where = into->path_.empty() ? std::string() : " of " + into->path_;
      if (!option) throw UsageError("unknown option " + name + where);
      std::string value;
      if (option->value.empty()) {
        if (equals != std::string::npos) throw UsageError(name + " takes no value");
      } else if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else {
        if (i + 1 >= words.size()) throw UsageError(name + " needs " + std::string(option->value));
        value = words[++i];
      }
      if (!option->host_path) CheckUtf8(value);
      auto& values = into->values_[name];
      if (!values.empty() && !option->repeatable) throw UsageError(name + " given more than once");
      const bool named = !option->value_with_name.empty() && value == option->value_with_name;
      values.push_back(std::move(value));
      if (!option->second_value.empty()) {
        if (i + 1 >= words.size())
          throw UsageError(name + " " + values.back() + " needs " + std::string(option->second_value));
        if (!option->host_path) CheckUtf8(words[i + 1]);
        values.push_back(words[++i]);
      }
      if (named) {
        if (i + 1 >= words.size()) throw UsageError(name + " " + values.back() + " needs a name");
        CheckUtf8(words[i + 1]);
        values.push_back(words[++i]);
      }
    }
    *at = words.size();
  }

  static void SetPath(Invocation* into, std::string path) { into->path_ = std::move(path); }
  static bool HelpAsked(const Invocation& in) { return in.help_; }
};

bool IsSingleCommand(const Tool& tool) { return tool.commands.size() == 1 && tool.commands.front().name.empty(); }

namespace {

// A tool that is one command: its words are that command's options and
// arguments.
Parsed ParseSingle(const Tool& tool, const std::vector<std::string>& words) {
  Parsed parsed;
  if (IsHelpRequest(words, true)) {
    parsed.help = true;
    parsed.help_text = HelpText(tool);
    return parsed;
  }
  if (words.size() == 1 && words.front() == "--version") {
    parsed.version = true;
    return parsed;
  }
  const Command& command = tool.commands.front();
  parsed.command = &command;
  size_t from = 0;
  Parser::Take(command.options, words, &from, false, &parsed.invocation);
  if (Parser::HelpAsked(parsed.invocation)) {
    parsed.help = true;
    parsed.help_text = HelpText(tool);
    parsed.command = nullptr;
    return parsed;
  }
  const auto& args = parsed.invocation.Args();
  for (size_t i = 0; i < args.size(); ++i)
    if (static_cast<int>(i) != command.host_path_arg) CheckUtf8(args[i]);
  if (args.size() < command.min_args || args.size() > command.max_args)
    throw UsageError(std::string(args.size() < command.min_args ? "too few arguments" : "too many arguments") +
                     "\nusage: " + std::string(tool.name) + " " + std::string(command.synopsis));
  return parsed;
}

}  // namespace

Parsed Parse(const Tool& tool, const std::vector<std::string>& words) {
  if (IsSingleCommand(tool)) return ParseSingle(tool, words);
  Parsed parsed;
  size_t at = 0;
  Parser::Take(tool.options, words, &at, true, &parsed.global);
  std::vector<std::string> rest(words.begin() + static_cast<long>(at), words.end());
  if (rest.empty()) throw UsageError("no command given");
  if (rest.size() == 1 && rest.front() == "--version") {
    parsed.version = true;
    return parsed;
  }
  if (IsHelpRequest(rest, true)) {
    parsed.help = true;
    parsed.help_text = HelpText(tool);
    return parsed;
  }
  // "help COMMAND ..." asks for what "COMMAND ... --help" shows.
  if (rest.size() > 1 && rest.front() == "help") {
    rest.erase(rest.begin());
    rest.push_back("--help");
  }
  std::span<const Command> table = tool.commands;
  std::string path;
  const Command* command = nullptr;
  size_t next = 0;
  while (true) {
    const std::string& word = rest[next];
    CheckUtf8(word);
    const Command* found = nullptr;
    for (const Command& c : table)
      if (c.name == word) found = &c;
    if (!found) {
      if (path.empty()) throw UsageError("unknown command " + word);
      throw UsageError("unknown command " + path + " " + word + " (" + path + ": " + Names(table) + ")");
    }
    command = found;
    path += (path.empty() ? "" : " ") + word;
    ++next;
    const std::vector<std::string> tail(rest.begin() + static_cast<long>(next), rest.end());
    if (IsHelpRequest(tail, !command->subcommands.empty())) {
      parsed.help = true;
      parsed.help_text = HelpText(tool, command, path);
      return parsed;
    }
    if (command->subcommands.empty()) break;
    if (next >= rest.size()) throw UsageError(path + " needs a command: " + Names(command->subcommands));
    table = command->subcommands;
  }
  parsed.command = command;
  Parser::SetPath(&parsed.invocation, path);
  const std::vector<std::string> tail(rest.begin() + static_cast<long>(next), rest.end());
  size_t from = 0;
  Parser::Take(command->options, tail, &from, false, &parsed.invocation);
  if (Parser::HelpAsked(parsed.invocation)) {
    parsed.help = true;
    parsed.help_text = HelpText(tool, command, path);
    parsed.command = nullptr;
    return parsed;
  }
  const auto& args = parsed.invocation.Args();
  for (size_t i = 0; i < args.size(); ++i)
    if (static_cast<int>(i) != command->host_path_arg) CheckUtf8(args[i]);
  if (args.size() < command->min_args || args.size() > command->max_args) {
    std::string usage = "usage: " + std::string(tool.name) + " " + path;
    if (!command->synopsis.empty()) usage += " " + std::string(command->synopsis);
    const char* problem = args.size() < command->min_args ? "too few arguments" : "too many arguments";
    throw UsageError(std::string(problem) + " for " + path + "\n" + usage);
  }
  return parsed;
}

int Dispatch(const Tool& tool, const std::vector<std::string>& words,
             const std::function<void(const Invocation&)>& before_run) {
  Parsed parsed = Parse(tool, words);
  if (parsed.version) {
    std::printf("%s %s\n", std::string(tool.name).c_str(), kVersion);
    return kOk;
  }
  if (parsed.help) {
    std::fputs(parsed.help_text.c_str(), stdout);
    return kOk;
  }
  if (before_run) before_run(parsed.global);
  if (tool.needs_machine && !parsed.command->creates_machine) RequireMachine();
  return parsed.command->run(parsed.invocation);
}

void RequireMachine() {
  // A root folder that does not exist is a mistyped path, not a machine to
  // make: only init makes one there.
  std::error_code ec;
  if (!velwin::MachineExists() && !std::filesystem::exists(velwin::SystemRoot(), ec))
    throw Failure("there is no machine at " + Escaped(velwin::SystemRoot().string()) +
                  " (veladmin init makes one)");
}

void UseRoot(const Invocation& global) {
  const auto root = global.Value(kRootOption.name);
  if (!root) return;
  if (root->empty()) throw UsageError("--root needs a folder, not an empty word");
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(*root, ec);
  if (ec) throw UsageError("--root " + Escaped(*root) + ": " + ec.message());
  if (std::filesystem::exists(absolute, ec) && !std::filesystem::is_directory(absolute, ec))
    throw UsageError("--root " + Escaped(*root) + " is not a folder");
  velwin::SetSystemRoot(absolute);
}

}  // namespace velcli
