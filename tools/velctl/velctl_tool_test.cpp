// Runs velctl on the sample model installed as a printer, as the main job
// installs it.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"

#include "velctl_fixture.h"

namespace {

using velwin::testing::ToolRun;

// gtest builds a new fixture object for each TEST_F, so a test starts from its own installation of
// the sample and none relies on what another one saved. The helpers used throughout (Tool, Has,
// root, Machine, Bin, Admin) are inherited.
class VelctlTool : public velctl_test::VelctlFixture {
 protected:
  // gtest calls SetUp before each test body, so the tests can name the printer Corvus from their
  // first line.
  void SetUp() override { InstallSample(true); }
};

TEST_F(VelctlTool, ListsFeaturesWithTheirConstraints) {
  const ToolRun run = Tool("features Corvus");
  // An ASSERT stops the test here, since the text checks below would only repeat the failure of a
  // run that did not work. The output is streamed into the message so that a failure shows what
  // the tool said.
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The pre-configuration installs the duplex unit and locks it in.
  EXPECT_TRUE(Has(run.out, "\nDuplexOption = True\n  False  [DIMOUT]\n  True *\n")) << run.out;
  // The asterisk marks the current option. The leading newline in the expected text ties the name
  // to the start of a line, so a longer feature name that ends in "Duplex" cannot match by
  // accident.
  EXPECT_TRUE(Has(run.out, "\nDuplex = None\n  None *\n  DuplexLongEdge\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\nWarningDisplaying = Show\n")) << run.out;
  // A feature the description and the core driver both declare is listed once.
  size_t colourModes = 0;
  // find writes the position of the match into at, and ++at then steps past that match's newline.
  // Without the step the same match would be found again and the loop would not end. With one
  // listing, the first find succeeds, the second returns npos, and the count is 1.
  for (size_t at = 0; (at = run.out.find("\nColorMode = ", at)) != std::string::npos; ++at) ++colourModes;
  EXPECT_EQ(colourModes, 1u) << run.out;
}

// The three changes are applied from left to right within one run, each on the state the one
// before left. Their order matters: Duplex goes from None to DuplexLongEdge, Transparency takes it
// back to None, and only then does the last change meet a paper type that refuses it.
TEST_F(VelctlTool, ChangesAsAUserMakesThem) {
  // A plain change, a change that takes another with it, and a refused one,
  // each with the message a user sees.
  const ToolRun run = Tool("set Corvus Duplex=DuplexLongEdge MediaType=Transparency Duplex=DuplexShortEdge");
  // One refused change is enough for exit code 3, even though the two before it were applied.
  ASSERT_EQ(run.exit_code, 3) << "a change was refused\n" << run.out;
  // Each applied change is followed by the settings that really moved, as old -> new, including
  // those it took along. The message comes after these lines, and its text uses the display names
  // (2-Sided Printing, Off) where the change lines use the feature and option names.
  EXPECT_TRUE(Has(run.out, "Duplex=DuplexLongEdge: applied\n  Duplex: None -> DuplexLongEdge\n"
                           "MediaType=Transparency: applied\n  Duplex: DuplexLongEdge -> None\n"
                           "  MediaType: Plain -> Transparency\n"
                           "  message \"Settings Changed\" (answered yes):\n"
                           "    The following settings were changed:\n        2-Sided Printing: Off\n"))
      << run.out;
  // A refusal goes straight from the heading to the message, with no old -> new line in between,
  // which shows that no setting moved.
  EXPECT_TRUE(Has(run.out, "Duplex=DuplexShortEdge: refused\n  message \"Setting Not Allowed\" (answered yes):\n"
                           "    2-Sided Printing cannot be set to Short Edge with the following settings:\n"
                           "        Paper Type: Transparency\n"))
      << run.out;
}

// The same two changes are run with both answers, so only the answer can account for the different
// outcome. The finisher is chosen first because the changes are applied in the order given.
TEST_F(VelctlTool, QuestionsTakeTheGivenAnswer) {
  const std::string punch = "Punch=2Holes: ";
  const ToolRun no = Tool("set Corvus --answer no Finisher=BFinisher Punch=2Holes");
  ASSERT_EQ(no.exit_code, 3) << no.out;
  // Answering no to the question refuses the change that raised it, and the run ends with 3 like
  // any other refusal.
  EXPECT_TRUE(Has(no.out, punch + "refused\n  message \"Change Settings\" (answered no):\n")) << no.out;
  const ToolRun yes = Tool("set Corvus --answer yes Finisher=BFinisher Punch=2Holes");
  EXPECT_EQ(yes.exit_code, 0) << yes.out;
  // Saying yes also moves the output bin and its PJL counterpart. The moved settings are listed by
  // name here, so Punch, the one asked for, comes last.
  EXPECT_TRUE(Has(yes.out, punch + "applied\n  OutputBin: Auto -> FinisherTray\n  PJLOutputBin: MAINTRAY -> OUTBIN1\n"
                                   "  Punch: None -> 2Holes\n"
                                   "  message \"Change Settings\" (answered yes):\n"))
      << yes.out;
}

TEST_F(VelctlTool, PreparesTheSettingsOfAJob) {
  // The finisher without finishing: the preparation picks its tray.
  const ToolRun plain = Tool("prepare Corvus Finisher=BFinisher");
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  // Lines between "prepared for printing:" and "settings of the job:" are what the preparation
  // itself changed. Here it is one setting, the output bin.
  EXPECT_TRUE(Has(plain.out, "Finisher=BFinisher: applied\n"
                             "prepared for printing:\n  OutputBin: Auto -> CenterTrayALT\nsettings of the job:\n"))
      << plain.out;
  const ToolRun run = Tool("prepare Corvus Finisher=BFinisher StapleInMenu=Staple1");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Stapling on the finisher sends the sheets to the finisher tray, by the
  // staple's own rule already; the preparation leaves it there.
  EXPECT_TRUE(Has(run.out, "Finisher=BFinisher: applied\nStapleInMenu=Staple1: applied\n"
                           "prepared for printing:\nsettings of the job:\n"))
      << run.out;
  // The two headings stood next to each other in the check above, so the preparation changed
  // nothing. These lines show that the tray is nevertheless the finisher's, set earlier by the
  // staple change.
  EXPECT_TRUE(Has(run.out, "\n  OutputBin = FinisherTray\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  PJLOutputBin = OUTBIN1\n")) << run.out;
  // The whole output is compared: an unknown option ends the run with this one line and no listing
  // of settings.
  EXPECT_EQ(Tool("prepare Corvus Finisher=Nothing").out, "velctl: Finisher has no option Nothing\n");
}

TEST_F(VelctlTool, SettingsBySettingId) {
  // Duplex (16, the DEVMODE's values: 1 simplex), colour (270), pages per
  // sheet (295), the driver's version and name, and an ID no adapter serves.
  const ToolRun get = Tool("ddm Corvus get 16 0x10E 295 258 259 999");
  // One ID without an answer makes the run exit 1, although the other five were read and printed.
  EXPECT_EQ(get.exit_code, 1) << get.out;
  // Each line holds the ID, the feature name or "-", the value, and the result, where 1 is success
  // and -10 is the failure seen for 999. IDs may be given in decimal or hex but are printed in
  // decimal: 0x10E is 256 + 14 = 270. Text values stand in quotes.
  EXPECT_EQ(get.out,
            "16 Duplex 1 1\n270 OutputColor 1 1\n295 MultipleUp 1 1\n258 - 25408 1\n"
            "259 - \"VEL Corvus C40\" 1\n999 - - -10\n");
  // Written in one block and kept as the printer's shared settings; the
  // save answers -10 while the device-capabilities cache cannot be renewed.
  const ToolRun set = Tool("ddm Corvus set 16=2 295=4");
  // The run succeeds in spite of the save line's -10, so a script cannot read that result from the
  // exit code.
  EXPECT_EQ(set.exit_code, 0) << set.out;
  EXPECT_EQ(set.out, "16 Duplex 2 1\n295 MultipleUp 4 1\nsave -10\n");
  // This is a new process, so the values 2 and 4 can only come from what the previous run stored.
  EXPECT_EQ(Tool("ddm Corvus get 16 295").out, "16 Duplex 2 1\n295 MultipleUp 4 1\n");
  const ToolRun bad = Tool("ddm Corvus set 16=x");
  // A value that is no number and an unknown verb are both command line errors, exit 2, unlike an
  // ID that merely has no answer, which gives 1.
  EXPECT_EQ(bad.exit_code, 2) << bad.out;
  EXPECT_EQ(Tool("ddm Corvus frob 7").exit_code, 2);
}

// Exit code 2 stands for a command line that cannot be used as written, and 1 for a well-formed
// request that fails on this printer or its files. The two --id cases show the border: 65534 is
// accepted as an ID and then found unreadable, while 70000 is turned down as an option value.
TEST_F(VelctlTool, BadInputGivesClearErrors) {
  // Some arguments rely on the shell. The doubled backslash leaves \377 for the shell's printf,
  // which makes the byte 0xFF; that byte cannot occur in UTF-8, and the message shows it escaped
  // as \xff. /dev/zero has no end, so only a limit on reading lets that case finish; 4194304 bytes
  // are 4 MiB.
  struct {
    std::string args;
    int exit_code;
    std::string text;
  } cases[] = {
      {"features Nobody", 1, "velctl: no printer Nobody\n"},
      {"set Corvus Nothing=On", 1, "velctl: no feature Nothing\n"},
      {"set Corvus Duplex=Sideways", 1, "velctl: Duplex has no option Sideways\n"},
      {"set Corvus Duplex", 2, "velctl: a change is FEATURE=OPTION, not \"Duplex\"\n"},
      {"set Corvus", 2, "velctl: set needs FEATURE=OPTION\n"},
      {"set Corvus --answer maybe Duplex=None", 2, "velctl: --answer takes yes or no\n"},
      {"frobnicate Corvus", 2, "velctl: unknown command frobnicate\n"},
      {"features", 2, "velctl: too few arguments for features\nusage: velctl features PRINTER\n"},
      {"features Corvus Extra", 2, "velctl: too many arguments for features\n"},
      {"features --bogus Corvus", 2, "velctl: unknown option --bogus of features\n"},
      {"features \"$(printf 'Cor\\377vus')\"", 2, "velctl: not valid UTF-8: Cor\\xffvus\n"},
      {"set Corvus \"$(printf 'Duplex=\\376')\"", 2, "velctl: not valid UTF-8: Duplex=\\xfe\n"},
      {"--root '' features Corvus", 2, "velctl: --root needs a folder"},
      {"jobticket Corvus", 1, "velctl: no job ticket: the settings hold no special pages"},
      {"jobticket Nobody", 1, "velctl: no printer Nobody\n"},
      {"rendersettings Corvus --id 65534", 1, "velctl: setting ID 65534 is not readable by a render module\n"},
      {"rendersettings Corvus --id 70000", 2, "velctl: --id"},
      // Input files are read within a stated limit.
      {"printticket Corvus --in /dev/zero --out x.xml", 1,
       "velctl: cannot read /dev/zero: it holds more than 4194304 bytes\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    // Only the start of the output is compared, cut to the length of the expected text, so an
    // entry may stop where the exact wording no longer matters, as "velctl: --id" does. substr
    // accepts a length beyond the end, so a short output fails the comparison and does not throw.
    EXPECT_EQ(run.out.substr(0, c.text.size()), c.text) << c.args;
  }
}

TEST_F(VelctlTool, RenderSettingsBySettingId) {
  const ToolRun all = Tool("rendersettings Corvus");
  ASSERT_EQ(all.exit_code, 0) << all.out;
  EXPECT_NE(all.out.find("259\ttext\t"), std::string::npos) << all.out;
  const ToolRun one = Tool("rendersettings Corvus --id 259");
  ASSERT_EQ(one.exit_code, 0) << one.out;
  // rfind with position 0 can match only at the very start, which makes it a prefix test: the
  // single answer begins with its own line and has no heading.
  EXPECT_EQ(one.out.rfind("259\ttext\t", 0), 0u) << one.out;
  EXPECT_NE(all.out.find(one.out), std::string::npos) << "one ID answers as in the list";
}

TEST_F(VelctlTool, HelpEverywhereAndTheRootOnTheCommandLine) {
  // Help is reachable as a command, as an option on its own, and as an option of a command. None
  // of these forms names a printer, so help must be handled before the arguments are counted.
  for (const char* args :
       {"help", "-h", "--help", "features --help", "set -h", "prepare --help", "help set", "help watermark"}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.exit_code, 0) << args << "\n" << run.out;
    // 14 is the length of "usage: velctl " with its last space, and the 18 further down that of
    // "usage: velctl set ". These numbers must change together with the texts.
    EXPECT_EQ(run.out.substr(0, 14), "usage: velctl ") << args;
  }
  EXPECT_NE(Tool("--help").out.find("3 (set) a requested change was refused"), std::string::npos);
  EXPECT_EQ(Tool("help set").out.substr(0, 18), "usage: velctl set ");
  const ToolRun version = Tool("--version");
  EXPECT_EQ(version.exit_code, 0);
  // Only the leading "velctl 0." is pinned, so the rest of the version can move without touching
  // the test.
  EXPECT_EQ(version.out.rfind("velctl 0.", 0), 0u) << version.out;
  // Without VEL_SYSROOT, the machine given with --root.
  const ToolRun run = velwin::testing::RunTool(Bin() + "velctl --root '" + root().string() + "' features Corvus");
  // The command was put together from Bin() without the Machine() prefix, so the folder given with
  // --root is what leads the tool to the installed printer.
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "\nDuplex = None\n")) << run.out;
  // Writes to /dev/full fail with "no space left". The parentheses keep this redirection with
  // velctl alone. Standard output is lost there, so the message compared below arrives on standard
  // error, which RunTool collects as well. A tool that ignored failed writes would exit 0 here.
  const ToolRun full = velwin::testing::RunTool("(" + Machine() + Bin() + "velctl features Corvus >/dev/full)");
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_EQ(full.out, "velctl: the output could not be written: No space left on device\n");
}


TEST_F(VelctlTool, SavesSayWhereEachChangeIsKept) {
  // Each changed feature is listed with where the save kept it; one the
  // save leaves in memory or in this run's DEVMODE makes the run exit 3.
  struct Case {
    const char* args;
    int exit_code;
    std::vector<std::string> lines;
  };
  // The cases run in this order on one installation, and the checks after the loop read what they
  // leave together. The third case reports Recycled as not kept, so Thick from the first one must
  // still be there at the end. Reordering or adding cases can change that final state.
  const Case cases[] = {
      {"set Corvus MediaType=Thick --save preferences", 0, {"saved (preferences)\n  MediaType: kept (the user's default devmode)\n"}},
      {"set Corvus AccountIDSelection=BillingID Duplex=DuplexLongEdge --save preferences",
       3,
       {"  AccountIDSelection: not kept (a preferences save leaves it in memory)\n",
        "  Duplex: kept (the user's default devmode)\n"}},
      {"set Corvus MediaType=Recycled AccountMode=User --save device",
       3,
       {"saved (device)\n", "  AccountMode: kept (", "  MediaType: not kept (a device save leaves it in this run's devmode)\n"}},
      {"set Corvus OutputColor=Color --save favorite Office", 0, {"saved (favorite Office)\n  OutputColor: kept (favourite)\n"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    // Each expected piece is looked for on its own, so the order of the report is not checked.
    // "AccountMode: kept (" stops at the bracket and leaves open where the value went.
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(run.out, line)) << c.args << "\n" << run.out;
  }
  // What was reported lost is lost, what was reported kept is there.
  const ToolRun features = Tool("features Corvus");
  // The second case set BillingID and reported it as not kept, so the feature reads AccountID in a
  // later run. Duplex came from the same command and was kept, which shows that one lost change
  // does not undo the others.
  EXPECT_TRUE(Has(features.out, "\nAccountIDSelection = AccountID\n")) << features.out;
  EXPECT_TRUE(Has(features.out, "\nDuplex = DuplexLongEdge\n")) << features.out;
  EXPECT_TRUE(Has(features.out, "\nMediaType = Thick\n")) << features.out;
}

TEST_F(VelctlTool, SavedSettingsLastIntoTheNextRun) {
  // Printing preferences: the user's own DEVMODE and per-user values.
  ToolRun run = Tool("set Corvus MediaType=Thick --save preferences");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "saved (preferences)\n")) << run.out;
  // Every Tool call is a separate process, so a value seen here has been through the printer's
  // stores and was not just held in memory.
  run = Tool("features Corvus");
  EXPECT_TRUE(Has(run.out, "\nMediaType = Thick\n")) << run.out;
  // Device settings: the printer's, for every user.
  run = Tool("set Corvus TrayComposition=3Tray AccountMode=User --save device");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("features Corvus");
  // TrayComposition and AccountMode are both device settings, so this save can keep everything it
  // was given and exits 0.
  EXPECT_TRUE(Has(run.out, "\nTrayComposition = 3Tray\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\nAccountMode = User\n")) << run.out;
  // A favourite keeps its own values and leaves the preferences alone.
  run = Tool("set Corvus OutputColor=Color --save favorite Office");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("stores Corvus");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "store 0, devmode:")) << run.out;
  // The favourite was saved with OutputColor=Color. The user's stored settings must not show that
  // value, while MediaType from the preferences save is still among them.
  EXPECT_FALSE(Has(run.out, "\n  OutputColor = Color  [")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  MediaType = Thick  [")) << run.out;
  EXPECT_TRUE(Has(run.out, "store 1, printer data: saved by preferences to memory, by device settings to printer data\n"))
      << run.out;
  // The [stored] mark tells a value that was really saved from one that is merely in effect.
  EXPECT_TRUE(Has(run.out, "\n  AccountMode = User  [stored]\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\nfavourites: Office\n")) << run.out;
}

TEST_F(VelctlTool, SavesWithoutTheRightFailClearly) {
  // The right is withdrawn after SetUp has installed the printer, so the installation is not
  // affected and only the saves below run without it.
  ASSERT_EQ(Admin("setting set user.admin 0"), 0);
  ToolRun run = Tool("set Corvus TrayComposition=3Tray AccountMode=User --save device");
  // A save that fails as a whole exits 1; exit 3 is for a save that worked but left some changes
  // out.
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "velctl: the printer's device settings were not saved: that needs an administrator\n"))
      << run.out;
  run = Tool("features Corvus");
  // Administrator is the value from before the attempt: a refused device save leaves the stored
  // setting as it was.
  EXPECT_TRUE(Has(run.out, "\nAccountMode = Administrator\n")) << run.out;
  // What a user may keep is kept.
  run = Tool("set Corvus MediaType=Thick --save preferences");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  // A favourite name of 64 characters is a well-formed command that fails, exit 1. An unknown kind
  // of save is a command line error, exit 2.
  EXPECT_EQ(Tool("set Corvus MediaType=Plain --save favorite " + std::string(64, 'x')).exit_code, 1);
  EXPECT_EQ(Tool("set Corvus MediaType=Plain --save somewhere").exit_code, 2);
}

// The header of a secure job: its passcode opens with the device's key, and
// without key material the job is refused rather than sent without it.
TEST_F(VelctlTool, JobHeaderOfTheCurrentSettings) {
  const auto dir = root() / "keys";
  std::filesystem::create_directories(dir);
  // This object has to live for the whole test: its public part is written out for the tool, and
  // the same object later opens the records of both headers.
  Qvpf::testing::TestKeys device;
  const auto write = [&](const char* name, std::vector<unsigned char> bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file. The key files are therefore complete before the tool reads them.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  };
  // With a fixed seed, mt19937 gives the same numbers on every run and platform. The three calls
  // of noise below take successive draws from it, so secret, salt and iv differ from each other
  // but are the same each time.
  std::mt19937 random(7);
  const auto noise = [&](size_t n) {
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
  };
  write("device.blob", device.PublicBlob());
  write("secret", noise(32));
  write("salt", noise(32));
  write("iv", noise(12));

  const auto out = root() / "header.pjl";
  // The passcode comes from standard input; a line end closes it.
  ToolRun run = velwin::testing::RunTool("printf '4711\\n' | " + Machine() + Bin() +
                                         "velctl jobheader Corvus --pdl PCL --job-type SecurePrint --passcode-file - "
                                         "--field 18=u1 --test-keys " + dir.string() + " --out " + out.string());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream file(out, std::ios::binary);
  // The file is read in binary and as a whole, since the header holds an escape sequence and exact
  // line ends. The braces keep this from being parsed as a function declaration, and the empty {}
  // is the end iterator.
  const std::string header{std::istreambuf_iterator<char>(file), {}};
  const auto checked = Qvpf::testing::CheckPjlHeader(header, 3, 1);
  ASSERT_TRUE(checked.ok) << checked.error << header;
  // The loop below would pass without checking anything if the header had no such line. The flag
  // makes a missing record a failure.
  bool opened = false;
  for (const auto& line : checked.lines) {
    const std::string prefix = "@PJL SET HOLDENCRYPTKEY=\"";
    if (line.rfind(prefix, 0) != 0) continue;
    // The prefix ends with the opening quote, and the extra 1 drops the closing one. The prefix
    // has 25 characters, so in a line of 100 the value is the 74 characters from position 25.
    const auto record = device.Open(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pin, "4711");
    opened = true;
  }
  EXPECT_TRUE(opened) << header;
  EXPECT_TRUE(Has(header, "\n@PJL SET USERNAME=\"u1\"\n")) << header;

  // The job type given as the feature makes the same secure header as the
  // option: every line alike but the clock and the PIN record, whose PIN
  // is the same.
  const auto comparable = [&](const std::string& text) {
    const auto checked = Qvpf::testing::CheckPjlHeader(text, 3, 1);
    // This has to be an EXPECT: an ASSERT contains a plain return, which does not compile in a
    // lambda that returns a value. For the same reason a record that does not open becomes a text
    // in the list below and is not asserted on.
    EXPECT_TRUE(checked.ok) << checked.error << text;
    std::vector<std::string> lines;
    for (const auto& line : checked.lines) {
      const std::string key = "@PJL SET HOLDENCRYPTKEY=\"";
      if (line.rfind(key, 0) == 0) {
        const auto record = device.Open(line.substr(key.size(), line.size() - key.size() - 1));
        lines.push_back("PIN " + (record ? record->pin : std::string("(does not open)")));
      } else if (line.rfind("@PJL COMMENT DATE=", 0) != 0 && line.rfind("@PJL COMMENT TIME=", 0) != 0) {
        // Lines are kept in their order, so the comparison also catches two headers with the same
        // lines in a different sequence.
        lines.push_back(line);
      }
    }
    return lines;
  };
  // The second header gets its own file, so the first cannot be mistaken for it should the tool
  // write nothing.
  const auto byFeature = root() / "feature.pjl";
  run = velwin::testing::RunTool("printf '4711\\n' | " + Machine() + Bin() +
                                 "velctl jobheader Corvus --pdl PCL JobType=SecurePrint --passcode-file - "
                                 "--field 18=u1 --test-keys " + dir.string() + " --out " + byFeature.string());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream featureFile(byFeature, std::ios::binary);
  const std::string featureHeader{std::istreambuf_iterator<char>(featureFile), {}};
  const auto expected = comparable(header);
  EXPECT_EQ(comparable(featureHeader), expected);
  // Two headers that both lack the PIN, or whose records both fail to open, would also compare
  // equal. Finding "PIN 4711" in the list rules that out.
  EXPECT_NE(std::find(expected.begin(), expected.end(), "PIN 4711"), expected.end());
  // Without a passcode a secure-print header is not made.
  run = Tool("jobheader Corvus --pdl PCL JobType=SecurePrint --field 18=u1 --test-keys " + dir.string());
  EXPECT_EQ(run.exit_code, 1) << run.out;
  // No --out is given, so a header would show up in run.out. Its absence proves that nothing of
  // the secure job was written before the refusal.
  EXPECT_FALSE(Has(run.out, "HOLD=STORE")) << run.out;

  std::ofstream(root() / "passcode") << "4711";
  // This run has a passcode but no --test-keys, so the passcode cannot be sealed. The run must
  // fail without leaving an output file behind, and its message must not repeat the passcode.
  run = Tool("jobheader Corvus --job-type SecurePrint --passcode-file " + (root() / "passcode").string() + " --out " +
             (root() / "none.pjl").string());
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_FALSE(std::filesystem::exists(root() / "none.pjl"));
  EXPECT_EQ(run.out.find("4711"), std::string::npos);

  run = Tool("jobheader Corvus --footer --style 1");
  EXPECT_EQ(run.exit_code, 0);
  // The footer is the PJL exit sequence followed by the end-of-job line. Comparing the whole
  // output shows that no header precedes it.
  EXPECT_EQ(run.out, "\x1B%-12345X@EOJO\n");
  run = Tool("jobheader Corvus --pdl PS --spool");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "spooled job ")) << run.out;
  // Each entry is refused as a command line error before a job is made. The last one names two
  // destinations for the same header.
  for (const char* bad : {"--style 4", "--pdl XPS", "--job-type Secure", "--field 40=x", "--field 16=x",
                          "--out a --spool"}) {
    run = Tool(std::string("jobheader Corvus ") + bad);
    EXPECT_EQ(run.exit_code, 2) << bad << "\n" << run.out;
  }
}

// A passcode is never typed on the command line, which every user of the
// machine sees, and never shown again, not even when it is refused.
TEST_F(VelctlTool, PasscodesComeFromAFileAndAreNeverShown) {
  // The cases differ in where the file fails: a byte that is not UTF-8, a second line, and 5000
  // bytes against a limit of 4096. The first two exit 2 for unusable content, the last exits 1
  // because the file is not read to its end.
  const struct {
    std::string passcode;  // the file's bytes
    int exit_code;
    std::string message;
  } cases[] = {
      {"s3cr\xFFt", 2, "the passcode is not valid text"},
      {"s3cr3t\nsecond", 2, "the passcode file holds more than one line"},
      {std::string(5000, 's'), 1, "it holds more than 4096 bytes"},
  };
  for (const auto& c : cases) {
    std::ofstream(root() / "passcode", std::ios::binary) << c.passcode;
    const ToolRun run = Tool("jobheader Corvus --job-type SecurePrint --passcode-file " + (root() / "passcode").string());
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    EXPECT_TRUE(Has(run.out, c.message)) << run.out;
    // "s3cr" begins both short passcodes and "sss" is part of the long one, so even a shortened or
    // partly quoted passcode in a message would be noticed.
    EXPECT_FALSE(Has(run.out, "s3cr") || Has(run.out, "sss")) << run.out;
  }
  // There is no way to give the passcode as an argument. The error must not quote what followed
  // the option either, as that would show the passcode after all.
  const ToolRun typed = Tool("jobheader Corvus --job-type SecurePrint --passcode 4711");
  EXPECT_EQ(typed.exit_code, 2);
  EXPECT_EQ(typed.out.find("4711"), std::string::npos) << typed.out;
}

// Text and number features take the value typed, checked by the feature's
// limits and text check, in "set" and as one job's choices in "jobheader".
TEST_F(VelctlTool, TypedValuesOfTextAndNumberFeatures) {
  // The refused values sit just outside a limit or break the form: 33 characters against 32, 50
  // against a minimum of 900, "12x" with a letter behind the number. In the JobID case the shell's
  // $(...) strips only trailing newlines, so the tab and the inner newline reach the tool and are
  // shown escaped in its message.
  const struct {
    std::string args;
    int exit_code;
    std::string text;
  } cases[] = {
      {"set Corvus JobOwnerName_User=alice", 0, "JobOwnerName_User=alice: applied\n"},
      {"set Corvus JobOwnerName_User=" + std::string(33, 'a'), 1, "JobOwnerName_User takes at most 32 characters"},
      {"set Corvus CustomPageWidth=1500", 0, "CustomPageWidth=1500: applied\n  CustomPageWidth: 2100 -> 1500\n"},
      {"set Corvus CustomPageWidth=50", 1, "CustomPageWidth takes a number from 900 to 2970, not 50"},
      {"set Corvus CustomPageWidth=12x", 1, "CustomPageWidth takes a whole number, not \"12x\""},
      {"jobheader Corvus --pdl PCL DelayedPrintTime=99999", 1, "DelayedPrintTime takes a number from 0 to 5947"},
      {"jobheader Corvus --pdl PCL Duplex=Sideways", 1, "Duplex has no option Sideways"},
      {"jobheader Corvus --pdl PCL Duplex", 2, "a change is FEATURE=OPTION"},
      {"set Corvus SecurePrintUserID=bob", 0, "SecurePrintUserID=bob: applied\n"},
      {"set Corvus SecurePrintUserID=" + std::string(33, 'b'), 1, "SecurePrintUserID takes at most 32 characters"},
      {"set Corvus SecurePrintUserID=a/b", 1, "SecurePrintUserID cannot hold \"a/b\""},
      // The job header's lines would end early: left out there, refused here.
      {"set Corvus \"JobID=$(printf 'a\\tb\\nc')\"", 1, "JobID cannot hold \"a\\tb\\nc\": it has control characters"},
      // A passcode is never typed on the command line, whatever it holds.
      {"set Corvus SecurePrintPasscode=12ab", 2, "SecurePrintPasscode is a passcode: it is never given on the command line"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.text)) << c.args << "\n" << run.out;
  }
}

// Values the description keeps encrypted (passcodes, passwords) are taken
// but never shown, neither when set nor when listed or prepared.
TEST_F(VelctlTool, EncryptedValuesAreNeverShown) {
  // The placeholder replaces the value both in the repeated argument and in the change line. The
  // old value was empty, which is why nothing stands between the colon and the arrow.
  const ToolRun set = Tool("set Corvus MailboxPassword=s3cr3t");
  EXPECT_EQ(set.exit_code, 0) << set.out;
  EXPECT_TRUE(Has(set.out, "MailboxPassword=(set, kept encrypted): applied\n"
                           "  MailboxPassword:  -> (set, kept encrypted)\n")) << set.out;
  for (const std::string& args : {std::string("features Corvus"), std::string("prepare Corvus MailboxPassword=s3cr3t")}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.exit_code, 0) << args << "\n" << run.out;
    // The feature's name must be present; otherwise the check that its value is absent would also
    // pass for a listing that leaves the feature out.
    EXPECT_TRUE(Has(run.out, "MailboxPassword")) << args << "\n" << run.out;
    EXPECT_FALSE(Has(run.out, "4711") || Has(run.out, "s3cr3t")) << args << "\n" << run.out;
  }
  EXPECT_FALSE(Has(set.out, "4711") || Has(set.out, "s3cr3t")) << set.out;
}

// The changes given to jobheader are the user's choices for that job: the
// header carries them, and nothing of them is kept for the next job.
TEST_F(VelctlTool, JobHeaderTakesOneJobsChoices) {
  // The choices come as features, as options, or as both. DelayedPrintTime, MailboxNumber and the
  // retrieval values are given together with the job type they belong to.
  const struct {
    std::string args;
    std::string line;  // a line the header must hold
  } cases[] = {
      {"JobID=J-42", "J-42"},
      {"--job-type DelayedPrint DelayedPrintTime=5150", "@PRTM="},
      {"--job-type SaveToMailBox MailboxNumber=17", "@PJL SET BOXNUMBER=17\n"},
      {"--job-type SamplePrint RetrieveDocType=Manual RetrieveDocName=Report", "Report"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool("jobheader Corvus --pdl PCL " + c.args);
    ASSERT_EQ(run.exit_code, 0) << c.args << "\n" << run.out;
    // Without --out the header is the tool's whole output, so the checker also fails if anything
    // else is printed around it.
    const auto checked = Qvpf::testing::CheckPjlHeader(run.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_TRUE(Has(run.out, c.line)) << c.args << "\n" << run.out;
  }
  // The first case put J-42 into a header. A later run without that choice must not show it, which
  // proves that the earlier run stored nothing.
  EXPECT_FALSE(Has(Tool("jobheader Corvus --pdl PCL").out, "J-42"));
  // A job's texts go to the device in UTF-8 when the user asks for it.
  const ToolRun utf8 = velwin::testing::RunTool("LC_ALL=C.UTF-8 " + Machine() + Bin() +
                                                "velctl jobheader Corvus --pdl PCL pfsst_PJLUTF8=On "
                                                "--field '2=\xE6\x96\x87\xE6\x9B\xB8'");
  // The field is two characters of three UTF-8 bytes each. With pfsst_PJLUTF8=On the same six
  // bytes come out again, while the next test has the same text refused without that setting.
  ASSERT_EQ(utf8.exit_code, 0) << utf8.out;
  EXPECT_TRUE(Has(utf8.out, "\n@PJL COMMENT DNAME=\xE6\x96\x87\xE6\x9B\xB8\n")) << utf8.out;
}

// Text arguments are taken in the user's locale and stored in the job's
// code page (the sample's jobs are ANSI, 1252 here); text that page cannot
// hold is refused, never sent with "?".
TEST_F(VelctlTool, JobTextInTheJobsCodePage) {
  // The helper varies only the locale, so differences between the runs below come from the locale
  // and the field text.
  const auto run = [&](const std::string& locale, const std::string& args) {
    return velwin::testing::RunTool("LC_ALL=" + locale + " " + Machine() + Bin() + "velctl jobheader Corvus --pdl PCL " +
                                    args);
  };
  // In UTF-8 the two letters are C3 BC and C3 9F; in code page 1252 they are the single bytes FC
  // and DF, which the header must hold. The literal is split before the "e" because a hex escape
  // takes every hex digit that follows, so \x9F and e would otherwise be read as one number.
  ToolRun out = run("C.UTF-8", "--field '2=Gr\xC3\xBC\xC3\x9F""e'");
  ASSERT_EQ(out.exit_code, 0) << out.out;
  EXPECT_TRUE(Has(out.out, "\n@PJL COMMENT DNAME=Gr\xFC\xDF""e\n")) << out.out;
  // The C locale's text counts as UTF-8, as every tool here writes it.
  out = run("C", "--field '2=Gr\xC3\xBC\xC3\x9F""e'");
  EXPECT_TRUE(Has(out.out, "\n@PJL COMMENT DNAME=Gr\xFC\xDF""e\n")) << out.out;
  out = run("C.UTF-8", "--field '2=\xE6\x96\x87\xE6\x9B\xB8'");
  // Valid text that the code page lacks exits 1, while bytes that are not text at all exit 2 in
  // the run after it.
  EXPECT_EQ(out.exit_code, 1) << "no kanji in 1252\n" << out.out;
  EXPECT_TRUE(Has(out.out, "code page")) << out.out;
  out = run("C.UTF-8", "--field '2=a\xFF'");
  EXPECT_EQ(out.exit_code, 2) << "not UTF-8\n" << out.out;
}

TEST_F(VelctlTool, DevmodeAsTheCoreDriverMakesIt) {
  // The two files form a chain: the first run writes ui, and the second reads it and writes
  // render.
  const std::string ui = (root() / "ui.dm").string(), render = (root() / "render.dm").string();
  ToolRun run = Tool("devmode Corvus --out '" + ui + "'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The packed version can be read from its top byte: 0x6D is 6 and 13, the first two parts of
  // 6.13.0.0.
  EXPECT_TRUE(Has(run.out, "signature 0x51565046, version 6.13.0.0 (0x6D000000), model 4001")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  PDLKind = RQTM\n")) << run.out;
  // The file is the DEVMODE: merged again on the rendering side.
  run = Tool("devmode Corvus --in '" + ui + "' --owner render --out '" + render + "'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Of the size the user interface's DEVMODE had.
  EXPECT_TRUE(Has(run.out, "DEVMODE: " + std::to_string(std::filesystem::file_size(ui)) + " bytes")) << run.out;
  // Devmode values saved as preferences come back in the next run's DEVMODE.
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Auto").exit_code, 0);
  run = Tool("stores Corvus");
  // [stored] shows that the value was saved, even though the preceding command put --save before
  // the change it applies to.
  EXPECT_TRUE(Has(run.out, "  OutputColor = Auto  [stored]")) << run.out;

  // An unknown owner and a missing --out are command line errors. The input file that does not
  // exist, tried next, is a failure of a valid command and exits 1.
  EXPECT_EQ(Tool("devmode Corvus --owner both --out x").exit_code, 2);
  EXPECT_EQ(Tool("devmode Corvus").exit_code, 2) << "--out is needed";
  run = Tool("devmode Corvus --in '" + (root() / "none").string() + "' --out x");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "cannot read")) << run.out;
  // A file is one DEVMODE: too short, bytes after it, more than any DEVMODE
  // can hold, no file at all; and an output that cannot be written.
  std::string devmode;
  {
    // The stream lives in its own block, so the file is closed before the bytes are used to build
    // the damaged copies.
    std::ifstream in(ui, std::ios::binary);
    devmode.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(root() / "short.dm") << "short";
  // The good DEVMODE comes first in both files, so the refusal can only be due to what follows it:
  // four bytes in one, and in the other enough to pass the size limit whatever the DEVMODE's own
  // size is.
  std::ofstream(root() / "trailing.dm", std::ios::binary) << devmode << "tail";
  std::ofstream(root() / "huge.dm", std::ios::binary) << devmode << std::string(200000, 'x');
  std::ofstream(root() / "empty.dm");
  // The limit follows from the structure: a DEVMODE gives its public and its private size in 16
  // bits each, so it can hold at most 65535 + 65535 = 131070 bytes.
  const struct {
    std::string args;
    std::string message;
  } refused[] = {
      {"--in '" + (root() / "short.dm").string() + "' --out x", "holds no usable DEVMODE"},
      {"--in '" + (root() / "trailing.dm").string() + "' --out x", "trailing.dm holds 4 bytes after its DEVMODE of " +
                                                                       std::to_string(devmode.size()) + " bytes"},
      {"--in '" + (root() / "huge.dm").string() + "' --out x", "it holds more than 131070 bytes"},
      {"--in '" + (root() / "empty.dm").string() + "' --out x", "empty.dm is empty"},
      {"--out /dev/full", "cannot write /dev/full: No space left on device"},
  };
  for (const auto& c : refused) {
    run = Tool("devmode Corvus " + c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.message)) << c.args << "\n" << run.out;
  }
}

TEST_F(VelctlTool, CapabilitiesAsAnApplicationSeesThem) {
  const ToolRun all = Tool("capabilities Corvus");
  ASSERT_EQ(all.exit_code, 0) << all.out;
  // Paper numbers and paper names are parallel lists, as DeviceCapabilities returns them: the
  // first number, 9, is A4, and so is the first name. A change to one order must be made in the
  // other too.
  EXPECT_TRUE(Has(all.out, "DC_PAPERS: 10\n  9\n  11\n  13\n  1\n")) << all.out;
  EXPECT_TRUE(Has(all.out, "DC_PAPERNAMES: 10\n  A4 (210 x 297 mm)\n")) << all.out;
  // The extent is in tenths of a millimetre, so the longest page is 431.8 mm.
  EXPECT_TRUE(Has(all.out, "DC_MAXEXTENT: 2969 x 4318\n")) << all.out;
  EXPECT_TRUE(Has(all.out, "DC_ORIENTATION: 90\n")) << all.out;
  const ToolRun bins = Tool("capabilities Corvus --cap binnames");
  ASSERT_EQ(bins.exit_code, 0) << bins.out;
  // A single capability may be named in lower case and without its DC_ prefix. The whole output is
  // compared, so no other capability may be printed with it.
  EXPECT_EQ(bins.out, "DC_BINNAMES: 6\n  Select by Paper Size\n  Auto Select\n  Tray 1\n  Tray 2\n  Tray 3\n  Bypass Tray\n");
  EXPECT_EQ(Tool("capabilities Corvus --cap DC_NOTHING").exit_code, 2);
  EXPECT_EQ(Tool("capabilities Nobody").exit_code, 1);
}

TEST_F(VelctlTool, PrintTicketsAndCapabilitiesThroughTheProvider) {
  const std::string samples = std::string(VEL_SAMPLES) + "/printticket/";
  const std::string out = (root() / "converted.xml").string();
  // xmllint reads what was written, apart from our document model.
  auto count = [&](const std::string& name) {
    // local-name() finds Feature elements whatever prefix the file uses for their namespace, while
    // the name attribute is compared as written. The result is xmllint's output as text, which is
    // why the checks compare with "0\n" and "1\n".
    return velwin::testing::RunTool("xmllint --xpath \"count(//*[local-name()='Feature'][@name='" + name + "'])\" " +
                                    velwin::testing::ShellQuoted(out))
        .out;
  };
  struct Case {
    const char* sample;
    const char* says;
  };
  // The counts match the lists of removed features: 7 - 3 = 4 for the ticket and 5 - 2 = 3 for the
  // capabilities. The ticket's run still succeeds although one of its features is reported as
  // unknown to the core.
  const Case cases[] = {
      {"ticket.xml",
       "ticket to devmode: 0x00000000, IsSetByPrintTicket: not a feature of the core (0x80070057)\n"
       "devmode to ticket: 0x00000000\nvalidation: 0x00040001\nremoved: psk:JobNUpAllDocumentsContiguously\n"
       "removed: psk:PresentationDirection\nremoved: ns0000:JobIsSetByPrintTicket\nfeatures: 7 before, 4 after\n"},
      {"capabilities.xml",
       "capabilities: 0x00000000\nremoved: psk:JobNUpAllDocumentsContiguously\n"
       "removed: ns0000:JobIsSetByPrintTicket\nfeatures: 5 before, 3 after\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool("printticket Corvus --in " + samples + c.sample + " --out " + out);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "namespace: http://schemas.microsoft.com/windows/printing/oemdriverpt/"
                             "Danoru_Brevant_T7720e_1_0_0_1_\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, c.says)) << run.out;
    EXPECT_EQ(count("psk:JobNUpAllDocumentsContiguously"), "0\n") << c.sample;
    EXPECT_EQ(count("ns0000:JobIsSetByPrintTicket"), "0\n") << c.sample;
    // A feature that has to survive is counted as well; an empty or badly damaged output would
    // also have none of the two removed ones.
    EXPECT_EQ(count("psk:PageOrientation"), "1\n") << c.sample;
  }
  const std::string notXml = (root() / "not.xml").string();
  std::ofstream(notXml) << "<psf:PrintTicket";
  const std::string other = (root() / "other.xml").string();
  std::ofstream(other) << "<PrintTicket/>";
  // Each case has one fault: no output named, XML that breaks off inside a tag, a well-formed
  // document whose root is in no namespace, a missing file, an unknown printer. Only the first is
  // a command line error.
  const struct {
    std::string args;
    int code;
    const char* says;
  } refused[] = {
      {"printticket Corvus --in " + samples + "ticket.xml", 2, "--in FILE and --out FILE"},
      {"printticket Corvus --in " + notXml + " --out " + out, 1, "not a well-formed XML document"},
      {"printticket Corvus --in " + other + " --out " + out, 1, "neither a PrintTicket nor a PrintCapabilities"},
      {"printticket Corvus --in " + samples + "none.xml --out " + out, 1, "cannot read"},
      {"printticket Nobody --in " + samples + "ticket.xml --out " + out, 1, "no printer Nobody"},
  };
  for (const auto& c : refused) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.says)) << c.args << "\n" << run.out;
  }
}

TEST_F(VelctlTool, WatermarksOfTheModelAndTheUser) {
  ToolRun run = Tool("watermark Corvus list");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Predefined watermarks count towards the limit of 11. Adding one below makes it 4, and deleting
  // that one brings it back to 3.
  EXPECT_EQ(run.out, "Confidential (predefined)\nDraft (predefined)\nPrinted on (predefined)\n3 of at most 11\n");

  // The doubled backslash leaves one for the shell, which keeps TOP SECRET together as a single
  // argument.
  run = Tool("watermark Corvus add 'Top secret' wmText=TOP\\ SECRET wmAngle=330 wmPosition=LeftBottom wmBorder=Circle");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("watermark Corvus show 'Top secret'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "type Text\ntext TOP SECRET\n")) << run.out;
  // The scale was not given, so 100% is the value a new watermark starts with. The type and the
  // zero offset are filled in the same way.
  EXPECT_TRUE(Has(run.out, "angle 330, scale 100%")) << run.out;
  EXPECT_TRUE(Has(run.out, "position LeftBottom, offset 0 0 (0.1 mm), border Circle\n")) << run.out;
  run = Tool("watermark Corvus show Draft");
  EXPECT_TRUE(Has(run.out, "text DRAFT\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "position Top, offset 0 200 (0.1 mm), border Square\n")) << run.out;
  run = Tool("watermark Corvus list");
  EXPECT_TRUE(Has(run.out, "Printed on (predefined)\nTop secret (user)\n4 of at most 11\n")) << run.out;

  // The preview on an A4 page at 96 dpi, read by ImageMagick: the red
  // CONFIDENTIAL (density 60 %) crosses the page's centre.
  const std::string png = (root() / "confidential.png").string();
  run = Tool("watermark Corvus preview Confidential --out " + velwin::testing::ShellQuoted(png));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = velwin::testing::RunTool("convert " + velwin::testing::ShellQuoted(png) +
                                 " -format '%w %h %[pixel:p{397,561}] %[fx:minima.r]' info:");
  // A4 at 96 dpi is 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, rounded to 794 x 1123,
  // with its centre at 397,561. Red at 60 % density leaves 40 % of green and blue: 255 * 0.4 =
  // 102. A smallest red value of 1 means that no pixel of the page is darker in red than white is.
  EXPECT_EQ(run.out, "794 1123 srgb(255,102,102) 1") << "only lightened red ink";

  // The numeric cases lie outside the range their message names, some by just one: 16777216 is one
  // more than the largest 24-bit colour, and 65 characters are one more than 64. Deleting Draft
  // fails because delete looks only among the user's own watermarks.
  const struct {
    std::string args;
    int code;
    const char* says;
  } refused[] = {
      {"add Draft wmText=x", 1, "predefined"},
      {"add Mine wmPosition=Middle", 1, "wmPosition=Middle"},
      {"add Mine wmPreviewPaperSize=A5", 2, "not a watermark value"},
      // Checked as settings are: a colour is a number, a text has its length.
      {"add Mine wmColor=blue", 1, "wmColor takes a whole number, not \"blue\""},
      {"add Huge wmScale=100000", 1, "wmScale takes a number from 1 to 999, not 100000"},
      {"add Dense wmDensity=500", 1, "wmDensity takes a number from 0 to 100, not 500"},
      {"add Turned wmAngle=400", 1, "wmAngle takes a number from 0 to 359, not 400"},
      {"add Turned wmAngle=-5", 1, "wmAngle takes a number from 0 to 359, not -5"},
      {"add Bright wmColor=16777216", 1, "wmColor takes a number from 0 to 16777215, not 16777216"},
      {"add Mine wmText=" + std::string(65, 'x'), 1, "wmText takes at most 64 characters"},
      {"add 'a\\b'", 2, "no backslash"},
      {"delete Draft", 1, "no user watermark"},
      {"show Nothing", 1, "no watermark"},
      {"preview Nothing --out x.png", 1, "no watermark"},
      {"preview Draft", 2, "--out FILE"},
  };
  for (const auto& r : refused) {
    run = Tool("watermark Corvus " + r.args);
    EXPECT_EQ(run.exit_code, r.code) << r.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, r.says)) << r.args << "\n" << run.out;
  }
  run = Tool("watermark Corvus delete 'Top secret'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Back at three: the deletion worked, and none of the refused add commands above left a
  // watermark behind.
  EXPECT_TRUE(Has(Tool("watermark Corvus list").out, "3 of at most 11\n"));
}

}  // namespace
