#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace velcli {
namespace {

const Option kAddOptions[] = {{"--driver", "DRIVER"}, {"--help-file", "FILE"}, {"--file", "FILE", true}, {"--force", ""}};
const Option kOutOption[] = {{"--out", "FILE", false, true},
                             {.name = "--save", .value = "copy|named NAME", .value_with_name = "named"}};
const Command kPrinter[] = {
    {.name = "add", .synopsis = "NAME --driver DRIVER", .summary = "add", .options = kAddOptions, .min_args = 1,
     .max_args = 1},
    {.name = "list", .summary = "list"},
    {.name = "dump", .synopsis = "NAME [--out FILE]", .options = kOutOption, .min_args = 1, .max_args = 1},
};
const Command kCommands[] = {
    {.name = "printer", .subcommands = kPrinter},
    {.name = "submit", .synopsis = "PRINTER FILE", .min_args = 2, .max_args = 2, .host_path_arg = 1},
};
const Option kRoot[] = {kRootOption};
const Tool kTool{.name = "t", .synopsis = "[--root DIR] COMMAND ...", .options = kRoot, .commands = kCommands};

std::string Error(const std::vector<std::string>& words) {
  try {
    Parse(kTool, words);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(CommandLine, OptionsBelongToTheirCommand) {
  Parsed p = Parse(kTool, {"--root", "/r", "printer", "add", "X", "--help-file", "h.hlp", "--file=a", "--file", "b",
                           "--force", "--driver", "D"});
  ASSERT_FALSE(p.help);
  EXPECT_EQ(p.global.Value("--root"), "/r");
  EXPECT_EQ(p.invocation.Path(), "printer add");
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"X"});
  EXPECT_EQ(p.invocation.Value("--help-file"), "h.hlp");
  EXPECT_EQ(p.invocation.Values("--file"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(p.invocation.Has("--force"));
  // A value may look like an option; "--" ends the options.
  p = Parse(kTool, {"printer", "add", "--driver", "--odd", "--", "--named"});
  EXPECT_EQ(p.invocation.Value("--driver"), "--odd");
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"--named"});
  // A negative number is an argument.
  EXPECT_EQ(Parse(kTool, {"printer", "add", "-1"}).invocation.Args(), std::vector<std::string>{"-1"});
  // One value of an option takes a name after it; the others do not.
  p = Parse(kTool, {"printer", "dump", "--save", "named", "N=1", "X"});
  EXPECT_EQ(p.invocation.Values("--save"), (std::vector<std::string>{"named", "N=1"}));
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"X"});
  p = Parse(kTool, {"printer", "dump", "X", "--save", "copy"});
  EXPECT_EQ(p.invocation.Values("--save"), std::vector<std::string>{"copy"});
  EXPECT_EQ(Error({"printer", "dump", "X", "--save", "named"}), "--save named needs a name");
}

TEST(CommandLine, HelpAnywhereAmongACommandsWords) {
  const struct {
    std::vector<std::string> words;
    const char* first_line;
  } cases[] = {
      {{"--help"}, "usage: t [--root DIR] COMMAND ..."},
      {{"-h"}, "usage: t [--root DIR] COMMAND ..."},
      {{"help"}, "usage: t [--root DIR] COMMAND ..."},
      {{"--root", "/r", "help"}, "usage: t [--root DIR] COMMAND ..."},
      {{"printer", "help"}, "usage: t printer COMMAND ..."},
      {{"printer", "-h"}, "usage: t printer COMMAND ..."},
      {{"printer", "add", "--help"}, "usage: t printer add NAME --driver DRIVER"},
      {{"printer", "list", "-h"}, "usage: t printer list"},
      // "help COMMAND" is the command's own help.
      {{"help", "printer"}, "usage: t printer COMMAND ..."},
      {{"help", "printer", "add"}, "usage: t printer add NAME --driver DRIVER"},
      {{"--root", "/r", "help", "submit"}, "usage: t submit PRINTER FILE"},
      // Anywhere among a command's words, before its arguments are counted.
      {{"printer", "add", "X", "--driver", "D", "--help"}, "usage: t printer add NAME --driver DRIVER"},
      {{"printer", "add", "-h", "X", "Y", "Z"}, "usage: t printer add NAME --driver DRIVER"},
      {{"submit", "P", "--help"}, "usage: t submit PRINTER FILE"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(kTool, c.words);
    EXPECT_TRUE(p.help) << c.words.back();
    EXPECT_EQ(p.help_text.substr(0, p.help_text.find('\n')), c.first_line);
  }
  const std::string all = Parse(kTool, {"--help"}).help_text;
  EXPECT_NE(all.find("  printer dump NAME [--out FILE]\n"), std::string::npos) << all;
  EXPECT_NE(all.find("  submit PRINTER FILE\n"), std::string::npos) << all;
  // "help" after a command that runs is an argument; --help as an option's
  // value or after "--" is that value or argument.
  EXPECT_EQ(Parse(kTool, {"printer", "add", "help"}).invocation.Args(), std::vector<std::string>{"help"});
  Parsed p = Parse(kTool, {"printer", "add", "X", "--driver", "--help"});
  EXPECT_FALSE(p.help);
  EXPECT_EQ(p.invocation.Value("--driver"), "--help");
  p = Parse(kTool, {"printer", "add", "--", "--help"});
  EXPECT_FALSE(p.help);
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"--help"});
}

TEST(CommandLine, WrongLinesAreUsageErrors) {
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{}, "no command given"},
      {{"--root"}, "--root needs DIR"},
      {{"--bogus", "printer"}, "unknown option --bogus"},
      {{"frob"}, "unknown command frob"},
      {{"printer"}, "printer needs a command: add, list, dump"},
      {{"printer", "frob"}, "unknown command printer frob (printer: add, list, dump)"},
      {{"printer", "add"}, "too few arguments for printer add\nusage: t printer add NAME --driver DRIVER"},
      {{"printer", "add", "X", "Y"}, "too many arguments for printer add\nusage: t printer add NAME --driver DRIVER"},
      {{"printer", "list", "--driver", "D"}, "unknown option --driver of printer list"},
      {{"printer", "add", "X", "--driver"}, "--driver needs DRIVER"},
      {{"printer", "add", "X", "--driver", "A", "--driver=B"}, "--driver given more than once"},
      {{"printer", "add", "X", "--force=yes"}, "--force takes no value"},
      {{"printer", "add", "Bad\xfeName"}, "not valid UTF-8: Bad\\xfeName"},
      {{"printer", "add", "X", "--driver", "\xff"}, "not valid UTF-8: \\xff"},
      {{"help", "frob"}, "unknown command frob"},
      {{"help", "printer", "frob"}, "unknown command printer frob (printer: add, list, dump)"},
      {{"submit", "\xff", "file"}, "not valid UTF-8: \\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.words), c.error);
  // Files of this machine may be named in any bytes.
  EXPECT_EQ(Error({"submit", "P", "\xff.prn"}), "(parsed)");
  EXPECT_EQ(Error({"printer", "dump", "P", "--out", "\xff.out"}), "(parsed)");
}


// A tool that is one command: no command word, its options and its help
// anywhere.
TEST(CommandLine, ToolOfOneCommand) {
  const Option options[] = {{"--output", "FILE", false, true},
                            {"--temp", "FOLDER"},
                            {.name = "--dump", .value = "STAGE", .repeatable = true, .second_value = "FILE"}};
  const Command only[] = {{.synopsis = "[--output FILE] SCRIPT", .summary = "runs a script", .options = options,
                           .min_args = 1, .max_args = 1, .host_path_arg = 0}};
  const Tool tool{.name = "g", .commands = only, .notes = "exit codes: 0"};
  Parsed p = Parse(tool, {"s.gfx", "--output", "\xff.bin", "--temp=T"});
  ASSERT_FALSE(p.help);
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"s.gfx"});
  EXPECT_EQ(p.invocation.Value("--output"), "\xff.bin");
  EXPECT_EQ(p.invocation.Value("--temp"), "T");
  p = Parse(tool, {"--dump", "0", "a.pgm", "s.gfx", "--dump=2", "b.pgm"});
  EXPECT_EQ(p.invocation.Values("--dump"), (std::vector<std::string>{"0", "a.pgm", "2", "b.pgm"}));
  EXPECT_EQ(p.invocation.Args(), std::vector<std::string>{"s.gfx"});
  for (const std::vector<std::string>& help : std::vector<std::vector<std::string>>{
           {"help"}, {"-h"}, {"--help"}, {"s.gfx", "--temp", "T", "--help"}}) {
    p = Parse(tool, help);
    EXPECT_TRUE(p.help) << help.back();
    EXPECT_EQ(p.help_text, "usage: g [--output FILE] SCRIPT\nruns a script\nexit codes: 0\n--version shows the version.\n");
  }
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{}, "too few arguments\nusage: g [--output FILE] SCRIPT"},
      {{"a", "b"}, "too many arguments\nusage: g [--output FILE] SCRIPT"},
      {{"a", "--bogus"}, "unknown option --bogus"},
      {{"a", "--temp"}, "--temp needs FOLDER"},
      {{"a", "--temp", "\xfe"}, "not valid UTF-8: \\xfe"},
      {{"a", "--dump", "0"}, "--dump 0 needs FILE"},
      {{"a", "--dump"}, "--dump needs STAGE"},
      {{"a", "--dump", "0", "\xfe"}, "not valid UTF-8: \\xfe"},
  };
  for (const auto& c : cases) {
    try {
      Parse(tool, c.words);
      ADD_FAILURE() << c.error;
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
}  // namespace velcli
