// Runs the dxd tool on small description files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using velwin::testing::ToolRun;

// Runs the built dxd program on one command string that a shell parses. The cases rely on that:
// they use quotes, a $(printf ...) substitution and variable assignments. Files that a test writes
// go into root(), which the base fixture provides.
class DxdTool : public velwin::testing::SysRootTest {
 protected:
  // env: assignments put before the command.
  ToolRun Tool(const std::string& args, const std::string& env = "") {
    // The parts are joined as they are, so args must carry its own shell quoting, and env must end
    // with a space or it would run into the program's path.
    const std::string command = env + (velwin::testing::BinDir() / "dxd").string() + " " + args;
    return velwin::testing::RunTool(command);
  }
  static std::string Data(const char* name) { return std::string(DXD_TESTDATA) + "/" + name; }
  std::string Temp(const char* name) { return (root() / name).string(); }
};

TEST_F(DxdTool, PrintsTheMergedTreeAsDescriptionTextThatReadsBack) {
  const ToolRun tree = Tool("tree " + Data("model.dxd") + " " + Data("extra.dxd"));
  ASSERT_EQ(tree.exit_code, 0) << tree.out;
  // The three values show when quotes appear: Test Model has a space and is quoted, None stands
  // bare, and LIST(...) stays bare because its group closes at the last character.
  EXPECT_NE(tree.out.find("*ModelName: \"Test Model\"\n"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("  *DefaultOption: None\n"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("*Constraint: LIST(Duplex.Long,PaperSize.A5)\n"), std::string::npos) << tree.out;
  // This pins the block form as well: the braces stand at the indent of their entry, and the
  // content two spaces deeper.
  EXPECT_NE(tree.out.find("  *Option: Short\n  {\n    *Name: \"Short Edge\"\n  }\n"), std::string::npos) << tree.out;

  // The unnamed stream closes at the end of the statement, so the file is complete before the tool
  // reads it.
  std::ofstream(Temp("again.dxd")) << tree.out;
  const ToolRun again = Tool("tree " + Temp("again.dxd"));
  EXPECT_EQ(again.exit_code, 0);
  // Comparing the whole text makes this a round trip: a value whose quotes or escapes were written
  // wrongly would be refused or come back different.
  EXPECT_EQ(again.out, tree.out);
}

// Follows one description through both of its forms: text into an image, a dump of that image, and
// the image used as a source together with a text file.
TEST_F(DxdTool, CompilesDumpsAndReadsCompiledFiles) {
  const ToolRun compile = Tool("compile --out " + Temp("model.dxdb") + " " + Data("model.dxd"));
  ASSERT_EQ(compile.exit_code, 0) << compile.out;
  // Just the word is looked for, so the counts in the summary may change with the test data.
  EXPECT_NE(compile.out.find("nodes"), std::string::npos);

  const ToolRun image = Tool("image " + Temp("model.dxdb"));
  ASSERT_EQ(image.exit_code, 0) << image.out;
  EXPECT_NE(image.out.find("magic BDXD"), std::string::npos) << image.out;
  // A dumped node shows the key's text, then an equals sign and the number of the value's string.
  // The colon belongs to the key.
  EXPECT_NE(image.out.find("*Feature: = "), std::string::npos) << image.out;
  // A record with key 0 closes a list of siblings and is dumped as an end line, so a well-formed
  // image with entries shows at least one.
  EXPECT_NE(image.out.find(": end"), std::string::npos) << image.out;

  // A compiled file merges like the text it came from.
  const ToolRun text = Tool("features " + Data("model.dxd") + " " + Data("extra.dxd"));
  const ToolRun mixed = Tool("features " + Temp("model.dxdb") + " " + Data("extra.dxd"));
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_EQ(text.out, "PaperSize (default A4): A4 A5\nDuplex (default None): None Long Short\n");
  // The text run was held to a literal just above, so this holds the mixed run to the same words.
  EXPECT_EQ(mixed.out, text.out);

  // A text description can be read but is no image, so this reaches the check for an empty image
  // and not an error about a missing file.
  const ToolRun not_image = Tool("image " + Data("model.dxd"));
  EXPECT_EQ(not_image.exit_code, 1);
  EXPECT_NE(not_image.out.find("not a valid compiled description"), std::string::npos);
}

TEST_F(DxdTool, LooksUpFeaturesOptionsAndKeywords) {
  const std::string model = Data("model.dxd");
  struct Case {
    std::string args;
    int exit_code;
    const char* out;
  };
  // Single quotes keep the shell from expanding the star of a keyword. With --keyword the bare
  // values are printed, so Test Model has no quotes; without it whole entries are listed. The
  // failure rows can be compared the same way because ToolRun's out also holds what the tool
  // writes to standard error.
  const Case cases[] = {
      {"--feature Duplex --option Long --keyword '*Name:'", 0, "Long Edge\n"},
      {"--keyword '*ModelName:'", 0, "Test Model\n"},
      {"--feature PaperSize", 0, "*DefaultOption: A4\n*Option: A4\n*Option: A5\n"},
      {"--feature Duplex --option None", 0, "*Name: Off\n"},
      {"--feature Staple", 1, "dxd: no feature Staple\n"},
      {"--feature Duplex --option Short", 1, "dxd: feature Duplex has no option Short\n"},
      {"--feature Duplex --keyword '*Missing:'", 1, "dxd: no *Missing: there\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool("lookup " + model + " " + c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
}

// The sample model as it ships: its features, a lookup and a string of its
// string library (built beside the tool).
TEST_F(DxdTool, WorksOnTheSampleModel) {
  const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
  // The order matters: the .dxdt is merged into the .dxd, and the first file's folder is where
  // string libraries are sought by default.
  const std::string files = corvus + "corvus.dxd " + corvus + "corvus.dxdt";
  const ToolRun features = Tool("features " + files);
  ASSERT_EQ(features.exit_code, 0) << features.out;
  // The newline in front ties the match to the start of a line, so a feature whose name merely
  // ends in Duplex would not satisfy it.
  EXPECT_NE(features.out.find("\nDuplex (default None): None DuplexLongEdge DuplexShortEdge\n"), std::string::npos)
      << features.out;
  const ToolRun lookup = Tool("lookup " + files + " --keyword '*DefaultStringDLL:'");
  EXPECT_EQ(lookup.out, "StringRes\n");
  // The library is built into the folder of the programs, not the sample's folder, so --libraries
  // has to name that folder.
  const ToolRun string = Tool("string " + files + " --id 1000 --libraries " + velwin::testing::BinDir().string());
  EXPECT_EQ(string.exit_code, 0) << string.out;
  EXPECT_EQ(string.out, "Paper Size\n");
  // Id 1 is a well-formed number with no string behind it, which is a failure (1). The id x below
  // is no number at all, which is misuse (2) and is refused before the description is opened.
  const ToolRun absent = Tool("string " + files + " --id 1 --libraries " + velwin::testing::BinDir().string());
  EXPECT_EQ(absent.exit_code, 1) << absent.out;
  EXPECT_EQ(Tool("string " + files + " --id x").exit_code, 2);
}

// The layout of the sample's tabs, end to end: the property sheets, then
// one tab's tree with each item's type, level and feature.
TEST_F(DxdTool, PrintsTheSampleLayoutTree) {
  const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
  const std::string files = corvus + "corvus.dxd " + corvus + "corvus.dxdt";
  const ToolRun sheets = Tool("layout " + files);
  ASSERT_EQ(sheets.exit_code, 0) << sheets.out;
  // The indent is two spaces for each ancestor, the sheet included. CTAB_C004_EdgeErase has three
  // (DLG_D095_EdgeErase, TAB_T013_Basic and DOCPROP) and so stands six spaces in.
  EXPECT_EQ(sheets.out,
            "DOCPROP\n  TAB_T013_Basic\n    DLG_D002_SecurePrint\n    DLG_D047_CreateBackgroundForm\n"
            "    DLG_D003_SamplePrint\n    DLG_D092_PrivateMailBox\n    DLG_D093_PublicMailBox\n"
            "    DLG_D066_AdvancedTraySelection\n    DLG_D095_EdgeErase\n      CTAB_C004_EdgeErase\n"
            "      CTAB_C006_PrintPosition\n"
            "  TAB_T003_PaperOutput\n  TAB_T016_TrayOutput\n    DLG_D091_Feedmap\n"
            "  TAB_T006_LayoutWatermark\n    DLG_D076_ImageSettings\n      TAB_T017_ImageSettings\n"
            "  TAB_T014_WatermarkForm\n    DLG_D053_FormOverlay\n  TAB_T010_SpecialPages\n"
            "  TAB_T005_Graphics\n    DLG_D024_PrintPosition\n    DLG_D054_FontSettings\n"
            "  TAB_T018_PerfectBinding\n    DLG_D078_CreepSettings\n    DLG_D046_TabMarginShift\n"
            "    DLG_D064_PerfectBindingSettings\n      CTAB_C008_BodyFinishingSettings\n"
            "      CTAB_C010_PerfectBindingSummary\n      CTAB_C011_FinishingSizeShift\n"
            "      CTAB_C012_ImagePositionShift\n      CTAB_C013_TrimAngleShift\n"
            "      CTAB_C014_TrimPositionShift\n      CTAB_C015_CoverPositionShift\n  TAB_T007_Advanced\n"
            "    DLG_D043_SpecifyPage\n    DLG_D044_SpecifyCollate\n  TAB_T009_Color\n"
            "    DLG_D022_ColorCorrection\n  TAB_T011_ColorAdjustment\n    DLG_D023_ColorBalance\n"
            "    DLG_D049_ImageSettings\n    DLG_D021_ColorSettings\n      CTAB_C002_ProFileSettings\n"
            "DEVPROP\n  TAB_T001_Configuration\n    DLG_D001_Accounting\n    DLG_D094_CACPassword\n"
            "    DLG_D032_InstallableOptions\n    DLG_D038_BiDirectionalSetup\n"
            "  TAB_T008_AdvancedConfiguration\n");

  const ToolRun tab = Tool("layout " + files + " --item TAB_T013_Basic");
  ASSERT_EQ(tab.exit_code, 0) << tab.out;
  // An item without a feature, such as RBN_T013_OutputColor_Auto, ends after its level. The switch
  // list is added only where it says more than the feature does: BMP_T013_Preview chooses between
  // Duplex and OutputColor, and the default options lead it to OutputColor.
  EXPECT_EQ(tab.out,
            "TAB_T013_Basic  type 1 level 1\n"
            "  TXT_T013_PaperGroup  type 6 level 2 feature PaperGroupTitle\n"
            "  CMB_T013_PaperSize  type 9 level 2 feature PaperSize\n"
            "  CMB_T013_MediaType  type 9 level 2 feature MediaType\n"
            "  CMB_T013_InputBin  type 9 level 2 feature InputBin\n"
            "  CMB_T013_OutputPaperSize  type 9 level 2 feature OutputPaperSize\n"
            "  RBN_T013_OutputColor  type 15 level 2 feature OutputColor\n"
            "    RBN_T013_OutputColor_Auto  type 17 level 3\n"
            "    RBN_T013_OutputColor_Gray  type 17 level 3\n"
            "    RBN_T013_OutputColor_Color  type 17 level 3\n"
            "  CMB_T013_Duplex  type 10 level 2 feature Duplex\n"
            "  CMB_T013_JobType  type 9 level 2 feature JobType\n"
            "  BTN_T013_SecurePrint  type 14 level 2 feature OpenSecurePrint\n"
            "  BTN_T013_AdvancedTraySelection  type 14 level 2 feature OpenAdvancedTraySelection\n"
            "  BTN_T013_EdgeErase  type 14 level 2 feature OpenEdgeErase\n"
            "  BMP_T013_Preview  type 20 level 2 feature OutputColor (by switch: Duplex OutputColor)\n"
            "  CMB_T013_SelectFavoriteName  type 9 level 2 feature SelectFavoriteName\n"
            "  CMB_T013_DualColorHue  type 10 level 2 feature DualColorHue\n"
            "  CMB_T013_Booklet  type 10 level 2 feature Booklet\n"
            "  CLI_T013_BOOKLET  type 23 level 2 feature Booklet\n"
            "  SPN_T013_Copies  type 19 level 2 feature Copies\n"
            "  CHK_T013_ApplicationZoom  type 18 level 2 feature ApplicationZoom\n"
            "  EDT_T013_SpecifyZoomValue  type 12 level 2 feature SpecifyZoomValue\n"
            "  TXT_T013_PaperSizeZoomInfo  type 5 level 2 feature OutputPaperSize\n"
            "  BTN_T013_OpenPosterBooklet  type 14 level 2 feature OpenPosterBooklet\n"
            "  BTN_T013_Defaults  type 14 level 2 feature Defaults\n");

  // The preview's switch on Duplex: the default None, then a long-edge setting.
  EXPECT_EQ(Tool("layout " + files + " --item BMP_T013_Preview --set Duplex=DuplexLongEdge").out,
            "BMP_T013_Preview  type 20 level 2 feature Duplex (by switch: Duplex OutputColor)\n");

  // A well-formed question about an item that does not exist is a failure, exit 1. A --set without
  // an equals sign and an --item without its value are misuse, exit 2.
  const ToolRun unknown = Tool("layout " + files + " --item TAB_Nothing");
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.out, "dxd: no layout item TAB_Nothing\n");
  EXPECT_EQ(Tool("layout " + files + " --set Duplex").exit_code, 2);
  EXPECT_EQ(Tool("layout " + files + " --item").exit_code, 2);
}

// A description whose layout names loop back on themselves.
TEST_F(DxdTool, LayoutLoopsEndAtANameMetBefore) {
  // There are two loops. In the hierarchy A holds B, and B names A again; that one is met by the
  // sheet listing. In the items A holds G, G holds C, and C names G again; that one is met by
  // --item.
  std::ofstream(Temp("loop.dxd")) << "*LayoutHierarchy: DOCPROP\n{\n*Tab: A\n{\n*Tab: B\n{\n*Tab: A\n}\n}\n}\n"
                                  << "*Tab: A\n{\n*StaticTextWithGroup: G\n{\n*CheckBox: C\n{\n"
                                  << "*StaticTextWithGroup: G\n}\n}\n}\n";
  const ToolRun sheets = Tool("layout " + Temp("loop.dxd"));
  // The inner A is printed as a leaf. DEVPROP has no tabs here, yet its heading is still printed.
  EXPECT_EQ(sheets.out, "DOCPROP\n  A\n    B\n      A\nDEVPROP\n");
  const ToolRun tab = Tool("layout " + Temp("loop.dxd") + " --item A");
  EXPECT_EQ(tab.exit_code, 0) << tab.out;
  // The inner G names the outer group again: shown, not opened.
  EXPECT_EQ(tab.out, "A  type 1 level 1\n  G  type 6 level 2\n    C  type 18 level 3\n      G  type 6 level 2\n");
}

TEST_F(DxdTool, ErrorsAndUsage) {
  const ToolRun broken = Tool("tree " + Data("broken.dxd"));
  EXPECT_EQ(broken.exit_code, 1);
  // The message is put together in three places: RunMain adds the tool's name, Reading the file
  // and line, and the reader the reason.
  EXPECT_EQ(broken.out, "dxd: " + Data("broken.dxd") + ":4: too many close braces\n");

  const ToolRun missing = Tool("tree " + Temp("none.dxd"));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("none.dxd is not found"), std::string::npos) << missing.out;

  // Deep nesting is refused where it passes the limit, and the deepest tree
  // allowed is printed whole.
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "*A: 1\n{\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
  };
  std::ofstream(Temp("deep.dxd")) << nested(30000);
  const ToolRun deep = Tool("tree " + Temp("deep.dxd"));
  EXPECT_EQ(deep.exit_code, 1);
  EXPECT_EQ(deep.out, "dxd: " + Temp("deep.dxd") + ":514: blocks nested too deeply (more than 256 levels)\n");
  // Exactly the limit, so that an error by one in the check would refuse this file.
  std::ofstream(Temp("deepest.dxd")) << nested(256);
  const ToolRun deepest = Tool("tree " + Temp("deepest.dxd"));
  EXPECT_EQ(deepest.exit_code, 0);
  // The entry of level k is indented by 2 * (k - 1) spaces, so the 256th stands behind 2 * 255 =
  // 510. The newline in front makes the count exact.
  EXPECT_NE(deepest.out.find("\n" + std::string(2 * 255, ' ') + "*A: 1\n"), std::string::npos);
  // Ending on a closing brace shows that the output was not cut off after the deepest entry.
  EXPECT_EQ(deepest.out.substr(deepest.out.size() - 2), "}\n");

  // In order: no command, an unknown command, tree and compile without a file, an unknown option,
  // and one file too many for image.
  for (const char* args : {"", "frobnicate x.dxd", "tree", "compile " , "lookup --bogus", "image a b"})
    EXPECT_EQ(Tool(args).exit_code, 2) << args;
}

// Messages name files by their host paths; help stands alone; written
// output is checked.
TEST_F(DxdTool, ClearMessagesHelpAndCheckedOutput) {
  std::ofstream(Temp("include.dxd")) << "*A: 1\n*Include: sub/none.dxd\n";
  std::ofstream(Temp("quote.dxd")) << "*A: 1\n*Name: \"open\n*B: 2\n";
  // An include by absolute path names its file by itself.
  std::filesystem::create_directories(Temp("sub"));
  std::ofstream(Temp("sub/b.dxd")) << "*B: 2\n";
  std::ofstream(Temp("absolute.dxd")) << "*A: 1\n*Include: " << Temp("sub/b.dxd") << "\n";
  // The folder sub exists, made above for b.dxd, so this include finds something that is not a
  // file. The message must differ from the one for a missing file.
  std::ofstream(Temp("folder.dxd")) << "*A: 1\n*Include: sub\n";
  const std::string model = Data("model.dxd");
  struct Case {
    std::string args;
    int exit_code;
    std::string out;  // the whole output, or its start for help
  };
  // On Linux /dev/full can be opened but refuses each write for lack of space, which tests the
  // error path of compile. The printf row passes the byte 0xFF in a file name; it is not valid
  // UTF-8, so the message shows it as \xff. The row with Duplex=Long has a valid setting and a
  // model without tabs, which leaves just the two headings.
  const Case cases[] = {
      {"tree " + Temp("include.dxd"), 1,
       "dxd: " + Temp("include.dxd") + ":2: " + Temp("sub/none.dxd") + " is not found\n"},
      {"tree " + Temp("absolute.dxd"), 0, "*A: 1\n*B: 2\n"},
      {"tree " + Temp("folder.dxd"), 1, "dxd: " + Temp("folder.dxd") + ":2: " + Temp("sub") + " is a folder, not a file\n"},
      {"tree " + Temp("sub"), 1, "dxd: " + Temp("sub") + " is a folder, not a file\n"},
      {"tree /dev/null", 1, "dxd: /dev/null cannot be read as a file\n"},
      {"tree " + Temp("quote.dxd"), 1, "dxd: " + Temp("quote.dxd") + ":2: unterminated quoted value\n"},
      {"layout " + model + " --set Nope=Bogus", 1, "dxd: no feature Nope\n"},
      {"layout " + model + " --set Duplex=Bogus", 1, "dxd: feature Duplex has no option Bogus\n"},
      {"layout " + model + " --set Duplex=Long", 0, "DOCPROP\nDEVPROP\n"},
      {"compile --out /dev/full " + model, 1, "dxd: cannot write /dev/full: No space left on device\n"},
      {"string " + model + " --id 70000", 2, "dxd: a string id must be a whole number from 0 to 65535"},
      {"tree \"$(printf 'bad\\377.dxd')\"", 2, "dxd: not valid UTF-8: bad\\xff.dxd\n"},
      {"--root '' features --printer P", 2, "dxd: --root needs a folder"},
      {"help", 0, "usage: dxd [--root DIR] COMMAND ...\n"},
      {"-h", 0, "usage: dxd [--root DIR] COMMAND ...\n"},
      {"features --help", 0, "usage: dxd features SOURCE\n"},
      {"layout -h", 0, "usage: dxd layout SOURCE [--item NAME] [--set FEATURE=OPTION]...\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args;
    // Rows with exit code 1 hold the complete message, so nothing may follow it. After a usage
    // error comes the hint to the help, and help itself goes on after its first line, so those
    // rows are compared by their start alone.
    if (c.exit_code == 1) {
      EXPECT_EQ(run.out, c.out) << c.args;
    }
  }
  // The redirection is inside the parentheses and covers the tool's standard output only; the
  // message on standard error still reaches the test.
  const ToolRun full = velwin::testing::RunTool("(" + (velwin::testing::BinDir() / "dxd").string() + " features " +
                                                model + " >/dev/full)");
  // The command itself returns success. The lost output is noticed when RunMain closes the stream,
  // and that turns the code into 1.
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_EQ(full.out, "dxd: the output could not be written: No space left on device\n");
}

// The sample model installed as a printer with veladmin, as the main job
// does it, and read through the description set as the driver reads it.
TEST_F(DxdTool, ReadsAPrintersDescriptionThroughTheDescriptionSet) {
  const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
  const std::string bin = velwin::testing::BinDir().string() + "/";
  // An assignment in front of a command holds for that command alone, so both programs work on the
  // test's own root and the test process keeps its environment. The space at the end separates it
  // from the program.
  const std::string machine = "VEL_SYSROOT='" + root().string() + "' ";
  auto admin = [&](const std::string& args) {
    // The raw status is enough here, as it is zero only when the shell command ran and exited with
    // 0.
    return std::system((machine + bin + "veladmin " + args + " >/dev/null 2>&1").c_str());
  };
  std::string files;
  for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc", "corvus.cfg"})
    files += " --file " + corvus + name;
  // The two libraries are built products and come from the programs' folder, unlike the sample's
  // data files above.
  for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so"}) files += " --file " + bin + name;
  ASSERT_EQ(admin("driver add 'VEL Corvus C40' --driver " + bin + "libvelspool.so --ui " + bin +
                  "libvelspool.so --data " + corvus + "corvus.dxd" + files),
            0);
  // The printer refers to its driver by name, so the driver has to be added first.
  ASSERT_EQ(admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);

  const ToolRun features = Tool("features --printer Corvus", machine);
  // Naming the root with --root must give the same listing as naming it with the variable.
  EXPECT_EQ(Tool("--root '" + root().string() + "' features --printer Corvus").out, features.out);
  ASSERT_EQ(features.exit_code, 0) << features.out;
  for (const char* line : {"\nDuplex (default None): None DuplexLongEdge DuplexShortEdge\n",
                           "\nOutputColor (default Gray): Auto Gray Color\n",  // the pre-configuration's
                           "\nTrayComposition (default 3Tray): 1Tray 2Tray 3Tray\n"})
    EXPECT_NE(features.out.find(line), std::string::npos) << line << features.out;
  // The file is named after the driver, VEL Corvus C40, and not after the printer, Corvus, and it
  // lies in the emulated machine's driver folder.
  EXPECT_TRUE(std::filesystem::exists(root() / "c/Windows/System32/spool/drivers/x64/3/VEL Corvus C40.dxdc"));
  EXPECT_EQ(Tool("features --printer Corvus", machine).out, features.out);  // now from the cache

  const std::string name_of_long_edge = "--feature Duplex --option DuplexLongEdge --keyword '*rcNameID:'";
  // Compared with a direct read of the sample file and not with a literal, so the id may change in
  // the sample without breaking the test.
  EXPECT_EQ(Tool("lookup --printer Corvus " + name_of_long_edge, machine).out,
            Tool("lookup " + corvus + "corvus.dxd " + name_of_long_edge).out);
  EXPECT_EQ(Tool("lookup --printer Corvus --keyword '*DefaultStringDLL:'", machine).out, "StringRes\n");
  // The string libraries are the ones installed in the driver's folder.
  EXPECT_EQ(Tool("string --printer Corvus --id 1000", machine).out, "Paper Size\n");
  EXPECT_EQ(Tool("layout --printer Corvus", machine).out, Tool("layout " + corvus + "corvus.dxd " + corvus + "corvus.dxdt").out);

  // An unknown printer is a failure of a valid command. The two lines at the end are misuse: both
  // kinds of source at once, and --printer on tree, which has no such option.
  const ToolRun nobody = Tool("features --printer Nobody", machine);
  EXPECT_EQ(nobody.exit_code, 1);
  EXPECT_EQ(nobody.out, "dxd: no printer Nobody\n");
  EXPECT_EQ(Tool("features --printer Corvus " + corvus + "corvus.dxd", machine).exit_code, 2);
  EXPECT_EQ(Tool("tree --printer Corvus", machine).exit_code, 2);
}

}  // namespace
