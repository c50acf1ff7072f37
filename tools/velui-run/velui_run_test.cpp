// velui-run on the sample printer installed as the main job installs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "velctl_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

class VeluiRun : public velctl_test::VelctlFixture {
 protected:
  velwin::testing::ToolRun Run(const std::string& args) {
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run " + args);
  }
  std::string Script(const std::string& text) {
    // One file a script: a table of cases writes them all before it runs.
    const auto path = root() / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(path) << text;
    return path.string();
  }
  std::string Out() const { return (root() / "out").string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(root() / "out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Opens every tab of one sheet in order and checks each page: every option
  // named, the text the sheet must show, no layout finding, and its picture
  // as pages/PREFIX_CODE.png shows it, named by the tab's page code ("T013"):
  // at most 200 pixels differing, each channel by at most 64.
  void ExpectTabsLaidOut(const std::string& sheet, const std::string& printer, const std::string& prefix,
                         const std::vector<std::string>& tabs, const std::string& shown = "") {
    const std::filesystem::path folder = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages";
    std::string script;
    for (size_t i = 0; i < tabs.size(); ++i) script += "tab " + std::to_string(i) + "\nsnap " + tabs[i] + "\n";
    const auto run = Run(sheet + " " + printer + " " + Script(script + "cancel\n") + " --out " + Out());
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string journal = Read("journal.txt");
    for (const std::string& tab : tabs) {
      SCOPED_TRACE(tab);
      const std::string dump = Read(tab + ".txt");
      ASSERT_FALSE(dump.empty());
      EXPECT_FALSE(Has(dump, "unknown")) << dump;
      if (!shown.empty()) {
        EXPECT_TRUE(Has(dump, shown)) << dump;
      }
      EXPECT_TRUE(Has(journal, "layout of " + tab + ": no finding")) << journal;
      const auto picture = root() / "out" / (tab + ".png");
      const auto reference = folder / (prefix + "_" + tab.substr(0, 4) + ".png");
      velwin::testing::UpdateReferenceIfAsked(picture, reference);
      std::string why;
      EXPECT_TRUE(velwin::testing::PngMatches(picture, reference, 200, 64, &why)) << why;
    }
  }
  int scripts_ = 0;
};

// The user changes two settings on the first tab and presses OK: the
// DEVMODE the sheet hands back carries both, and the snapshot shows them.
TEST_F(VeluiRun, ScriptedDocumentProperties) {
  InstallSample(true);
  const auto run = Run("document Corvus " +
                       Script("# the basic tab\nselect 1130 Long Edge\nselect 1140 Fax\nsnap basic\n"
                              "tab 2\nsnap finishing\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string settings = Read("settings.txt");
  EXPECT_TRUE(Has(settings, "\nJobType = Fax\n")) << settings;
  const std::string devmode = Read("devmode.bin");
  ASSERT_GT(devmode.size(), 220u);
  short duplex = 0;
  std::memcpy(&duplex, devmode.data() + 94, sizeof duplex);
  EXPECT_EQ(duplex, 2) << "dmDuplex: long edge";
  const std::string basic = Read("basic.txt");
  EXPECT_TRUE(Has(basic, "ComboBox id=1130 \"Long Edge\"")) << basic;
  EXPECT_TRUE(Has(basic, "ComboBox id=1140 \"Fax\"")) << basic;
  EXPECT_TRUE(Has(Read("finishing.txt"), "ComboBox id=1202 \"Off\""));
  const std::string png = Read("basic.png");
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // Cancel: the printing preferences keep nothing of a cancelled sheet.
  const auto cancelled =
      Run("document Corvus " + Script("select 1140 Sample Print\ncancel\n") + " --out " + Out());
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out;
  EXPECT_TRUE(Has(cancelled.out, "sheet closed with Cancel")) << cancelled.out;

  // The next sheet starts from the preferences the OK kept, not from the
  // cancelled sheet's choice; velctl reads them too.
  const auto again = Run("document Corvus " + Script("snap basic\nok\n") + " --out " + Out());
  ASSERT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Fax\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nDuplex = DuplexLongEdge\n")) << Read("settings.txt");
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nJobType = Fax\n"));
  // The document's temporary file ends with the run, the application's.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root() / "c" / "Windows" / "Temp", ec))
    EXPECT_FALSE(entry.path().filename().string().starts_with("qv")) << entry.path() << " is left";
}

// The device properties: the device options tab is worked as the
// document's tabs are, and a device sheet hands back no DEVMODE.
TEST_F(VeluiRun, DeviceProperties) {
  InstallSample(true);
  const auto run = Run("device Corvus " + Script("select 1303 Finisher B\nsnap device\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(Read("device.txt"), "ComboBox id=1303 \"Finisher B\"")) << Read("device.txt");
  EXPECT_FALSE(std::filesystem::exists(root() / "out" / "devmode.bin"));
  EXPECT_FALSE(std::filesystem::exists(root() / "out" / "settings.txt"));

  // The option confirmed is the printer's: the next device sheet shows it,
  // and pressing OK there without a change keeps it.
  const auto again = Run("device Corvus " + Script("snap again\nok\n") + " --out " + Out());
  ASSERT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(Has(Read("again.txt"), "ComboBox id=1303 \"Finisher B\"")) << Read("again.txt");
  const auto features = Tool("features Corvus");
  ASSERT_EQ(features.exit_code, 0) << features.out;
  EXPECT_TRUE(Has(features.out, "\nFinisher = BFinisher\n")) << features.out;
}

// The sample copied into a folder of its own, with its layout text (and
// its description's text, when given) changed by `edit`.
void WriteVariant(const std::filesystem::path& folder, const std::function<void(std::string*)>& editLayouts,
                  const std::string& moreDescription = "") {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(samples))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  std::ifstream in(samples / "corvus.dxdt", std::ios::binary);
  std::string layouts(std::istreambuf_iterator<char>(in), {});
  editLayouts(&layouts);
  std::ofstream(folder / "corvus.dxdt", std::ios::binary) << layouts;
  if (!moreDescription.empty()) std::ofstream(folder / "corvus.dxd", std::ios::app) << "\n" << moreDescription;
}

// Secure print chosen and OK pressed: the job type's check warns that the
// user ID is missing (the message answered), opens its dialog on that
// field, the user types it and confirms, and OK again closes the sheet
// with the job type in the DEVMODE.
TEST_F(VeluiRun, JobTypeCheckOnOk) {
  InstallSample(true);
  // A script that ends while the dialog is open: the dialog and the sheet
  // are cancelled and the run fails, saying so.
  const auto open = Run("document Corvus " + Script("select 1140 Secure Print\nok\n") + " --out " + Out());
  EXPECT_EQ(open.exit_code, 1) << open.out;
  EXPECT_TRUE(Has(open.out, "the script ended with a dialog open")) << open.out;
  EXPECT_TRUE(Has(open.out, "sheet closed with Cancel")) << open.out;

  const auto run = Run("document Corvus " +
                       Script("select 1140 Secure Print\nanswer ok\nok\n"
                              "# the secure-print dialog is in front\nsnap dialog\ntype 1401 alice\nok\n"
                              "snap again\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\"")) << journal;
  EXPECT_TRUE(Has(journal, "-> OK")) << journal;
  const std::string dialog = Read("dialog.txt");
  EXPECT_TRUE(Has(dialog, "Edit id=1401 \"\" style=")) << dialog;
  EXPECT_TRUE(Has(dialog, "focused")) << dialog;
  EXPECT_TRUE(Has(Read("again.txt"), "ComboBox id=1140 \"Secure Print\""));
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = SecurePrint\n"));
}

// The secure-print fields as a user works them: a copy from the passcode
// gives nothing to paste, a copy of the user ID pastes after its end, and
// the state dump and the journal mask the passcode.
TEST_F(VeluiRun, SecurePrintFieldsCopyPasteAndMask) {
  InstallSample(true);
  const std::string open = "select 1140 Secure Print\nanswer ok\nok\n# the secure-print dialog is in front\n";
  const auto run = Run("document Corvus " +
                       Script(open +
                              "type 1402 2468\nkey a ctrl\nkey c ctrl\n"
                              "type 1401 alice\nkey v ctrl\nkey a ctrl\nkey c ctrl\nkey end\nkey v ctrl\n"
                              "snap fields\nok\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string fields = Read("fields.txt");
  EXPECT_TRUE(Has(fields, "Edit id=1401 \"alicealice\" style=")) << fields;
  EXPECT_TRUE(Has(fields, "Edit id=1402 \"****\" style=")) << fields;
  EXPECT_FALSE(Has(fields, "2468")) << fields;
  EXPECT_FALSE(Has(Read("journal.txt"), "2468")) << Read("journal.txt");
}

// A user ID typed past the field's width scrolls so that its end is shown,
// the field's limit taken; Home shows its start again.
TEST_F(VeluiRun, SecurePrintUserIdScrollsUnderTheCaret) {
  InstallSample(true);
  const std::string id(32, 'W');
  const auto typed = Run("document Corvus " +
                         Script("select 1140 Secure Print\nanswer ok\nok\ntype 1401 " + id +
                                "WW\nsnap long\nkey home\nsnap home\nok\nok\n") +
                         " --out " + Out());
  ASSERT_EQ(typed.exit_code, 0) << typed.out;
  // The field's line of a state dump.
  auto field = [](const std::string& dump) {
    const size_t at = dump.find("Edit id=1401 ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  const std::string at_end = field(Read("long.txt"));
  EXPECT_TRUE(Has(at_end, "Edit id=1401 \"" + id + "\" style=")) << "at most 32 characters: " << at_end;
  EXPECT_TRUE(Has(at_end, " first=")) << at_end;
  EXPECT_FALSE(Has(field(Read("home.txt")), " first=")) << "Home shows the start again: " << Read("home.txt");
}

// The printing preferences hold a sample print of one copy for the DQZ
// language: the sheet's start makes it a normal print and, once the page
// is up, shows the message saying so, which the user answers; OK keeps it.
TEST_F(VeluiRun, TheSheetStartRepairsAndSaysSo) {
  InstallSample(true);
  ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=DQZ JobType=SamplePrint Copies=1").exit_code, 0);
  const auto run = Run("document Corvus " + Script("answer ok\nsnap basic\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Settings Changed\"")) << journal;
  EXPECT_TRUE(Has(journal, "Job Type: Normal Print")) << journal;
  EXPECT_TRUE(Has(journal, "-> OK")) << journal;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Normal Print\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = NormalPrint\n"));
}

// Secure print kept in the printing preferences without its user ID: once
// the first page is up, the sheet says the entry is missing and opens the
// secure-print dialog on that field; with it typed, OK keeps the job type.
TEST_F(VeluiRun, TheSheetStartAsksForAMissingEntry) {
  InstallSample(true);
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=SecurePrint").exit_code, 0);
  const auto run = Run("document Corvus " +
                       Script("answer ok\n# the secure-print dialog is in front\nsnap dialog\ntype 1401 alice\nok\n"
                              "snap basic\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\"")) << journal;
  EXPECT_TRUE(Has(journal, "enter a user ID")) << journal;
  const std::string dialog = Read("dialog.txt");
  EXPECT_TRUE(Has(dialog, "Edit id=1401 \"\" style=")) << dialog;
  EXPECT_TRUE(Has(dialog, "focused")) << dialog;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Secure Print\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = SecurePrint\n")) << Read("settings.txt");
}

// A layout without the secure-print dialog that the job type's check opens:
// the check's message shows, the dialog does not open, the debug log names
// it and the sheet goes on; nothing thrown leaves the page's procedure.
TEST_F(VeluiRun, ADialogTheLayoutLacksIsNamedAndStaysClosed) {
  sampleFolder_ = (root() / "variant").string() + "/";
  WriteVariant(root() / "variant", [](std::string* layouts) {
    const std::string name = "DLG_D002_SecurePrint";
    for (size_t at = layouts->find(name); at != std::string::npos; at = layouts->find(name, at + name.size() + 5))
      layouts->replace(at, name.size(), name + "Other");
  });
  InstallSample(true);
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=SecurePrint").exit_code, 0);
  const auto run = velwin::testing::RunTool("VEL_DEBUG_STDERR=1 " + Machine() + Bin() + "velui-run document Corvus " +
                                            Script("answer ok\nsnap basic\ncancel\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with Cancel")) << run.out;
  EXPECT_TRUE(Has(run.out, "the layout declares no \"DLG_D002_SecurePrint\"")) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "enter a user ID")) << Read("journal.txt");
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Secure Print\"")) << Read("basic.txt");
}

// The README's picture: its script runs to the end on the sample (the
// secure-print user ID asked for and typed) and draws what the README
// shows. The sheet is drawn the same on every run; the tolerance allows
// for a font's hinting.
TEST_F(VeluiRun, ReadmePicture) {
  InstallSample(true);
  const std::filesystem::path folder = VEL_VELUI_RUN_DIR;
  const auto run = Run("document Corvus " + (folder / "readme_picture.txt").string() + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Setting Not Allowed\"")) << Read("journal.txt");
  const auto picture = root() / "out" / "corvus_preferences.png";
  velwin::testing::UpdateReferenceIfAsked(picture, folder / "corvus_preferences.png");
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(picture, folder / "corvus_preferences.png", 200, 64, &why)) << why;
}

// What cannot be done is said, with exit 1 (2 for the command line).
TEST_F(VeluiRun, FailuresAreNamed) {
  InstallSample(true);
  struct Case {
    std::string args;
    int exit;
    const char* message;
  };
  const std::string out = " --out " + Out();
  for (const Case& c : {
           Case{"document Nobody " + Script("ok\n") + out, 1, "no printer Nobody"},
           Case{"document Corvus " + (root() / "missing.txt").string() + out, 1, "cannot read"},
           Case{"document Corvus " + Script("tab 0\npress 3\n") + out, 1, "line 2: unknown verb: press"},
           Case{"document Corvus " + Script("select 4242 A4\nok\n") + out, 1,
                "script line 1: no control 4242 in the window in front"},
           Case{"document Corvus " + Script("select 1140 Poster\n") + out, 1,
                "script line 1: control 1140 has no item \"Poster\""},
           Case{"document Corvus " + Script("tab 12\n") + out, 1, "script line 1: no tab 12"},
           Case{"document Corvus " + Script("ok\nselect 1140 Secure Print\nok\n") + out, 1,
                "script: 2 step(s) after the sheet closed were not worked"},
           Case{"document Corvus", 2, "document"},
           // A binary file as the script: refused by its line, its bytes not echoed.
           Case{"document Corvus " + Script("ok\n\x7F" "ELF\x02\x01 x\n") + out, 1,
                "line 2: not a line of text (it holds the control byte \\x7f)"},
           Case{"document Corvus " + Script("\xFF\xD8\xFF\xE0 JFIF\n") + out, 1,
                "line 1: not a line of text (it is not UTF-8)"},
       }) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.message)) << c.args << "\n" << run.out;
  }
  // A step that fails leaves the sheet cancelled.
  const auto run = Run("document Corvus " + Script("select 1140 Secure Print\nselect 1130 Sideways\nok\n") + out);
  EXPECT_TRUE(Has(run.out, "sheet closed with Cancel")) << run.out;
}

// The media type's field has a help topic and the context menu of the
// description: a help entry and the staple entry, which a rule of the
// variant dims; the secure-print button opens a menu of the colour modes.
void WriteContextMenuVariant(const std::filesystem::path& folder) {
  WriteVariant(
      folder,
      [](std::string* layouts) {
        const std::string field = "        *Feature: MediaType\n";
        const size_t at = layouts->find(field);
        ASSERT_NE(at, std::string::npos);
        layouts->insert(at + field.size(), "        *HelpTopic: media.htm\n");
        // The secure-print button opens the colour menu instead.
        const std::string button = "        *Feature: OpenSecurePrint\n";
        const size_t dialog = layouts->find(button);
        ASSERT_NE(dialog, std::string::npos);
        layouts->replace(dialog, button.size(), "        *Feature: OpenColorMenu\n");
        *layouts +=
            "\n*Menu: MN_ContextMenu\n{\n    *MenuItem: MI_Help\n    {\n        *Feature: Help\n    }\n"
            "    *MenuSeparator: MS_Help\n    {\n    }\n"
            "    *MenuItem: MI_Staple\n    {\n        *Feature: Staple\n    }\n}\n"
            "*Menu: MN_Color\n{\n    *MenuItem: MI_Color\n    {\n        *Feature: OutputColor\n    }\n}\n";
      },
      "*Feature: Help\n{\n    *rcNameID: TXT.3000\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
      "    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n}\n"
      "*ConstraintsArray: StapleLocked\n{\n    *Constraint: LIST(Help.On, SILENTCHANGE, Staple.None)\n"
      "    *Constraint: LIST(Staple, DIMOUT, NONE)\n}\n"
      "*Feature: OpenColorMenu\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
      "    *DefaultOption: On\n    *Option: On\n    *Action: OpenMenu\n    {\n        *Target: MN_Color\n    }\n}\n");
}

// A right click on the media type opens its context menu; the help entry
// picked by its text shows the field's topic. A missing entry and a grayed
// one fail the step, naming it, and the menu is dismissed.
TEST_F(VeluiRun, MenuEntriesArePickedFromTheControlsMenu) {
  sampleFolder_ = (root() / "variant").string() + "/";
  WriteContextMenuVariant(root() / "variant");
  InstallSample(true);
  const auto run = Run("document Corvus " + Script("menu 1103 Basic\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "menu shown: &Basic | - | &Staple (grayed) -> picked &Basic\n")) << journal;
  EXPECT_TRUE(Has(journal, "media.htm")) << journal;

  // A push button's menu opens on a press; the option picked is the
  // document's after OK.
  const auto button = Run("document Corvus " + Script("menu 1150 Color\nok\n") + " --out " + Out());
  ASSERT_EQ(button.exit_code, 0) << button.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "-> picked &Color\n")) << Read("journal.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nOutputColor = Color\n")) << Read("settings.txt");

  // By its command id as well; the id of the help entry is the menu's first.
  const auto byId = Run("document Corvus " + Script("menu 1103 1\nok\n") + " --out " + Out());
  ASSERT_EQ(byId.exit_code, 0) << byId.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "media.htm")) << Read("journal.txt");

  struct Case {
    std::string script;
    const char* message;
    bool shown;
  };
  for (const Case& c : {
           Case{"menu 1103 Finish\nok\n", "script line 1: the menu of control 1103 has no entry \"Finish\"", true},
           Case{"menu 1103 Staple\nok\n", "script line 1: the entry \"Staple\" of the menu of control 1103 is grayed",
                true},
           Case{"menu 1102 Basic\nok\n", "script line 1: control 1102 showed no menu", false},
       }) {
    const auto failed = Run("document Corvus " + Script(c.script) + " --out " + Out());
    EXPECT_EQ(failed.exit_code, 1) << c.script << failed.out;
    EXPECT_TRUE(Has(failed.out, c.message)) << c.script << failed.out;
    EXPECT_TRUE(Has(failed.out, "sheet closed with Cancel")) << c.script << failed.out;
    EXPECT_EQ(Has(Read("journal.txt"), "-> dismissed"), c.shown) << Read("journal.txt");
  }
}

// A button whose menu the layout does not declare: no menu opens, the debug
// log names it, and the step that wanted the menu fails saying so.
TEST_F(VeluiRun, AMenuTheLayoutLacksIsNamedAndStaysClosed) {
  sampleFolder_ = (root() / "variant").string() + "/";
  WriteContextMenuVariant(root() / "variant");
  const auto description = root() / "variant" / "corvus.dxd";
  std::ifstream in(description, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  in.close();
  const size_t at = text.find("*Target: MN_Color");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string("*Target: MN_Color").size(), "*Target: MN_Missing");
  std::ofstream(description, std::ios::binary) << text;
  InstallSample(true);
  const auto run = velwin::testing::RunTool("VEL_DEBUG_STDERR=1 " + Machine() + Bin() + "velui-run document Corvus " +
                                            Script("menu 1150 Color\nok\n") + " --out " + Out());
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "script line 1: control 1150 showed no menu")) << run.out;
  EXPECT_TRUE(Has(run.out, "the layout declares no \"MN_Missing\"")) << run.out;
}

// A menu entry whose dialog the layout does not declare: the pick opens
// nothing, the debug log names the dialog, and the sheet goes on to OK.
// The entry is picked by its command id: its text is padded to the
// button's width.
TEST_F(VeluiRun, AMenuEntrysDialogTheLayoutLacksIsNamedAndStaysClosed) {
  sampleFolder_ = (root() / "variant").string() + "/";
  WriteContextMenuVariant(root() / "variant");
  const auto layouts = root() / "variant" / "corvus.dxdt";
  std::ifstream in(layouts, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  in.close();
  const std::string menu = "*Menu: MN_Color\n{\n";
  const size_t at = text.find(menu);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + menu.size(), "    *MenuItem: MI_Gone\n    {\n        *Feature: OpenGone\n    }\n");
  std::ofstream(layouts, std::ios::binary) << text;
  std::ofstream(root() / "variant" / "corvus.dxd", std::ios::app)
      << "\n*Feature: OpenGone\n{\n    *rcNameID: TXT.3000\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
         "    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n"
         "    *Action: OpenDialog\n    {\n        *Target: DLG_D099_Gone\n    }\n}\n";
  InstallSample(true);
  const auto run = velwin::testing::RunTool("VEL_DEBUG_STDERR=1 " + Machine() + Bin() + "velui-run document Corvus " +
                                            Script("menu 1150 2\nok\n") + " --out " + Out());
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(run.out, "the layout declares no \"DLG_D099_Gone\"")) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "-> picked &Basic")) << Read("journal.txt");
}

// Paper Size focused, Down pressed on the closed list and OK: the size the
// field shows is the one the preferences keep and a job prints with.
TEST_F(VeluiRun, AKeyOnAClosedListIsTheChoice) {
  InstallSample(true);
  const auto run = Run("document Corvus " + Script("click 1102\nkey down\nsnap basic\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1102 \"A5 (148 x 210 mm)\"")) << Read("basic.txt");
  EXPECT_TRUE(Has("\n" + Read("settings.txt"), "\nPaperSize = A5\n"));
  const auto devmode = (root() / "job.bin").string();
  const auto job = velwin::testing::RunTool(Machine() + Bin() + "velprint devmode Corvus --out " + devmode);
  ASSERT_EQ(job.exit_code, 0) << job.out;
  EXPECT_TRUE(Has(job.out, "paper 11 ")) << "DMPAPER_A5\n" << job.out;
}

// The output tray's list dropped and the wheel turned down over it: the
// list scrolls under its bar and nothing is chosen; Esc closes it.
TEST_F(VeluiRun, TheWheelScrollsADroppedList) {
  InstallSample(true);
  const auto run = Run("document Corvus " +
                       Script("tab 2\nsnap before\ndropdown 1201\nwheel 1201 -3\nsnap scrolled\nkey escape\n"
                              "snap closed\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string before = Read("before.txt"), scrolled = Read("scrolled.txt"), closed = Read("closed.txt");
  const auto line = [](const std::string& dump) {
    const size_t at = dump.find("ComboBox id=1201 ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_TRUE(Has(line(scrolled), " dropped top=")) << line(scrolled);
  EXPECT_TRUE(Has(line(scrolled), " vscroll")) << "ten rows of more items\n" << line(scrolled);
  EXPECT_FALSE(Has(line(scrolled), " dropped top=1 ")) << "the wheel moved it on";
  EXPECT_FALSE(Has(line(closed), "dropped")) << line(closed);
  const auto selection = [](const std::string& l) { return l.substr(l.find(" selection="), 13); };
  EXPECT_EQ(selection(line(scrolled)), selection(line(before))) << "the wheel chose nothing";
  EXPECT_EQ(selection(line(closed)), selection(line(before)));

  // The list's thumb, below the field and at its right edge, dragged far
  // down: the list shows its last page, and still nothing is chosen.
  int left = 0, top = 0, right = 0, bottom = 0;
  const std::string field = line(before);
  ASSERT_EQ(std::sscanf(field.c_str() + field.find(" rect="), " rect=(%d,%d)-(%d,%d)", &left, &top, &right, &bottom), 4);
  const int x = right - left - 9, y = bottom - top + 1 + 17 + 4;  // the bar, past its up arrow, on the thumb
  const auto dragged = Run("document Corvus " +
                           Script("tab 2\nsnap start\ndropdown 1201\ndrag 1201 " + std::to_string(x) + " " + std::to_string(y) + " " +
                                  std::to_string(x) + " 600\nsnap dragged\nkey escape\nok\n") +
                           " --out " + Out());
  ASSERT_EQ(dragged.exit_code, 0) << dragged.out;
  const std::string after = line(Read("dragged.txt"));
  EXPECT_TRUE(Has(after, " dropped top=12 vscroll")) << "22 items, 10 rows\n" << after;
  EXPECT_EQ(selection(after), selection(line(Read("start.txt"))));

  // A drop-down of something that is not a combo box is named, so is a
  // tree walk on what is no tree.
  const auto wrong = Run("document Corvus " + Script("tab 2\ndropdown 1211\n") + " --out " + Out());
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_TRUE(Has(wrong.out, "script line 2: control 1211 is not a combo box")) << wrong.out;
  const auto no_tree = Run("document Corvus " + Script("tab 2\ntree 1201 Center Tray\n") + " --out " + Out());
  EXPECT_EQ(no_tree.exit_code, 1);
  EXPECT_TRUE(Has(no_tree.out, "script line 2: control 1201 is no tree with the items \"Center Tray\"")) << no_tree.out;
}

// Cancel hands back the settings the sheet was opened with, and after an
// accepted Apply the applied ones: those became the user's default, so the
// next sheet and velctl start from them, as on the device sheet.
TEST_F(VeluiRun, CancelHandsBackWhatWasOpenedOrLastApplied) {
  InstallSample(true);
  ASSERT_EQ(Run("document Corvus " + Script("cancel\n") + " --out " + Out()).exit_code, 0);
  const std::string opened = Read("settings.txt");
  ASSERT_TRUE(Has(opened, "\nJobType = ")) << opened;
  ASSERT_FALSE(Has(opened, "\nJobType = Fax\n")) << opened;
  ASSERT_FALSE(Has(opened, "\nDuplex = DuplexLongEdge\n")) << opened;

  const auto cancelled =
      Run("document Corvus " + Script("select 1140 Fax\nselect 1130 Long Edge\ncancel\n") + " --out " + Out());
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out;
  EXPECT_TRUE(Has(cancelled.out, "sheet closed with Cancel")) << cancelled.out;
  // (compared whole; the lines are many, so the failure names the two)
  const std::string back = Read("settings.txt");
  EXPECT_TRUE(back == opened) << "the cancelled choices came back: Fax " << Has(back, "\nJobType = Fax\n")
                              << ", long edge " << Has(back, "\nDuplex = DuplexLongEdge\n");

  const auto applied = Run("document Corvus " +
                           Script("select 1140 Fax\napply\nselect 1130 Long Edge\ncancel\n") + " --out " + Out());
  ASSERT_EQ(applied.exit_code, 0) << applied.out;
  EXPECT_TRUE(Has(applied.out, "sheet closed with Cancel")) << applied.out;
  const std::string settings = Read("settings.txt");
  EXPECT_TRUE(Has(settings, "\nJobType = Fax\n")) << settings;
  EXPECT_FALSE(Has(settings, "\nDuplex = DuplexLongEdge\n")) << "chosen after the Apply: " << settings;
  const auto again = Run("document Corvus " + Script("snap basic\ncancel\n") + " --out " + Out());
  ASSERT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Fax\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nJobType = Fax\n"));
}

// The line of a state dump that shows the control with this id.
std::string DumpLine(const std::string& dump, int id) {
  const size_t at = dump.find(" id=" + std::to_string(id) + " ");
  if (at == std::string::npos) return {};
  const size_t start = dump.rfind('\n', at) + 1;
  return dump.substr(start, dump.find('\n', at) - start);
}

// Every page of both sheets: no option is without its name, and the group
// box and the button that bind no setting of their own are drawn; the
// button opens its dialog.
TEST_F(VeluiRun, EveryPageNamesItsOptionsAndShowsItsGroupsAndButtons) {
  InstallSample(true);
  const auto document = Run("document Corvus " +
                            Script("snap basic\nclick 1150\nsnap secure\ncancel\ntab 2\nsnap finishing\ncancel\n") +
                            " --out " + Out());
  ASSERT_EQ(document.exit_code, 0) << document.out;
  const std::string basic = Read("basic.txt"), secure = Read("secure.txt"), finishing = Read("finishing.txt");
  const auto device = Run("device Corvus " + Script("snap device\ncancel\n") + " --out " + Out());
  ASSERT_EQ(device.exit_code, 0) << device.out;
  for (const std::string& dump : {basic, secure, finishing, Read("device.txt")}) {
    ASSERT_FALSE(dump.empty());
    EXPECT_FALSE(Has(dump, "unknown")) << dump;
  }
  EXPECT_TRUE(Has(finishing, "|Center Tray (Alternate)|")) << finishing;
  EXPECT_TRUE(Has(Read("device.txt"), "|Finisher A]")) << Read("device.txt");
  for (int id : {1101, 1150}) EXPECT_TRUE(Has(DumpLine(basic, id), " visible enabled ")) << id << "\n" << basic;
  EXPECT_TRUE(Has(secure, "#32770 id=0 \"Secure Print\"")) << secure;
  EXPECT_TRUE(Has(DumpLine(secure, 1401), " focused ")) << secure;
}

// Every tab of both sheets opens with its title, each page laid out as its
// picture in the repository shows it (at most 200 pixels differing, each
// channel by at most 64), with no text cut and no option unnamed.
TEST_F(VeluiRun, EveryTabOfBothSheetsOpensLaidOut) {
  InstallSample(true);
  ExpectTabsLaidOut("document", "Corvus", "corvus",
                    {"T013_Basic", "T003_PaperOutput", "T016_TrayOutput", "T006_LayoutWatermark", "T014_WatermarkForm",
                     "T010_SpecialPages", "T005_Graphics", "T018_PerfectBinding", "T007_Advanced",
                     "T009_Color", "T011_ColorAdjustment"});
  ExpectTabsLaidOut("device", "Corvus", "corvus", {"T001_Configuration", "T008_AdvancedConfiguration"});
}

// Labels are fed from the bypass tray: the dropped paper sources mark the
// trays the rule refuses, and choosing one says why and keeps the choice.
TEST_F(VeluiRun, AListMarksTheOptionsItsRulesRefuse) {
  InstallSample(true);
  const std::filesystem::path folder = VEL_VELUI_RUN_DIR;
  const auto run = Run("document Corvus " +
                       Script("select 1103 Labels\nclick 1104\nkey f4\nsnap paper_source_refused\nkey escape\n"
                              "answer ok\nselect 1104 Tray 1\nsnap after\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\": Paper Source cannot be set to Tray 1")) << journal;
  EXPECT_TRUE(Has(DumpLine(Read("after.txt"), 1104), "\"Auto Select\"")) << Read("after.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nInputBin = Auto\n")) << Read("settings.txt");
  const auto picture = root() / "out" / "paper_source_refused.png";
  velwin::testing::UpdateReferenceIfAsked(picture, folder / "paper_source_refused.png");
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(picture, folder / "paper_source_refused.png", 200, 64, &why)) << why;
}

// A freshly installed printer: the installed options confirmed in its
// properties stay through the first printing preferences' OK, whose default
// DEVMODE is the first one made.
TEST_F(VeluiRun, InstalledOptionsSurviveTheFirstPreferences) {
  InstallSample(true);
  const auto device = Run("device Corvus " + Script("select 1303 Finisher B\nok\n") + " --out " + Out());
  ASSERT_EQ(device.exit_code, 0) << device.out;
  const auto document = Run("document Corvus " + Script("tab 2\nsnap finishing\nok\n") + " --out " + Out());
  ASSERT_EQ(document.exit_code, 0) << document.out;
  EXPECT_TRUE(Has(document.out, "sheet closed with OK")) << document.out;
  // The finisher's tray is offered: the sheet saw the finisher.
  EXPECT_TRUE(Has(DumpLine(Read("finishing.txt"), 1201), "|Finisher Tray|")) << Read("finishing.txt");
  const auto features = Tool("features Corvus");
  ASSERT_EQ(features.exit_code, 0) << features.out;
  EXPECT_TRUE(Has(features.out, "\nFinisher = BFinisher\n")) << features.out;
}

// The fax model's sheets: its own four tabs of the printing preferences and
// its configuration tab, each page laid out as its picture in the
// repository shows it (at most 200 pixels differing, each channel by at most
// 64), with no text cut and no option unnamed; velctl reads its settings.
TEST_F(VeluiRun, TheFaxModelShowsItsOwnTabs) {
  InstallMarlo();
  ExpectTabsLaidOut("document", "Marlo", "marlo", {"T013_Basic_Marlo", "T019_General", "T016_TrayOutput_Marlo", "T012_Fax"},
                    "items=[Basic|General|Tray/Output|Fax]");
  const std::string basic = Read("T013_Basic_Marlo.txt"), fax = Read("T012_Fax.txt");
  EXPECT_TRUE(Has(DumpLine(basic, 1502), " visible enabled ")) << basic;
  EXPECT_TRUE(Has(DumpLine(fax, 1801), "\"Standard (200 x 100 dpi)\"")) << fax;
  EXPECT_TRUE(Has(DumpLine(fax, 1808), "\"Phone Book...\" ")) << fax;
  EXPECT_TRUE(Has(DumpLine(Read("T016_TrayOutput_Marlo.txt"), 1701), "|Bypass Tray]"));
  ExpectTabsLaidOut("device", "Marlo", "marlo", {"T001_Configuration"}, "items=[Configuration]");
  EXPECT_TRUE(Has(DumpLine(Read("T001_Configuration.txt"), 1902), "|3 Trays]"));
  const auto features = Tool("features Marlo");
  ASSERT_EQ(features.exit_code, 0) << features.out;
  EXPECT_TRUE(Has(features.out, "\nFaxModule = True\n")) << features.out;
}

// The fax model's general tab (tab 1): the output colour's buttons (Auto
// 1602, Gray 1603, Color 1604) keep the choice when the page is shown
// again, and OK keeps it for velctl in a new process.
TEST_F(VeluiRun, TheGeneralTabsOutputColourKeepsItsChoice) {
  InstallMarlo();
  const auto run = Run("document Marlo " + Script("tab 1\nclick 1604\ntab 0\ntab 1\nsnap general\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(DumpLine(Read("general.txt"), 1604), "checked=1")) << Read("general.txt");
  EXPECT_TRUE(Has(DumpLine(Read("general.txt"), 1602), "checked=0")) << Read("general.txt");
  const auto features = Tool("features Marlo");
  ASSERT_EQ(features.exit_code, 0) << features.out;
  EXPECT_TRUE(Has(features.out, "\nOutputColor = Color\n")) << features.out;
}

// A printer whose driver has no UI plug-in: the core cannot open a sheet.
// A plug-in library that is gone from the driver's folder is named.
TEST_F(VeluiRun, AMissingPlugInLibraryIsNamed) {
  InstallSample(true);
  std::filesystem::remove(root() / "c/Windows/System32/spool/drivers/x64/3/libvelui.so");
  const auto run = Run("document Corvus " + Script("ok\n") + " --out " + Out());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "has no UI plug-in that the core driver can load: The specified module could not be "
                           "found: velui.dll (error 126)"))
      << run.out;
}

TEST_F(VeluiRun, PrinterWithoutPlugIn) {
  InstallSample(false);
  const auto run = Run("document Corvus " + Script("ok\n") + " --out " + Out());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "has no UI plug-in")) << run.out;
}

}  // namespace

namespace {

// The secure-print dialog's boxes take only what their features allow: a
// user ID with a character its rules inhibit and a passcode with letters
// are refused with the text check's message and emptied again; emptying
// the user ID empties and disables the passcode and its label; OK with a
// passcode shorter than the model's minimum names the minimum and keeps
// the dialog open.
class VeluiRunSecurePrint : public VeluiRun {
 protected:
  // The field's line of a state dump.
  static std::string Field(const std::string& dump, int id) {
    const size_t at = dump.find("Edit id=" + std::to_string(id) + " ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  }
  static constexpr const char* kOpen = "select 1140 Secure Print\nanswer ok\nok\n# the secure-print dialog is in front\n";
};

TEST_F(VeluiRunSecurePrint, TheBoxesTakeOnlyWhatTheFeaturesAllow) {
  InstallSample(true);
  const auto run = Run("document Corvus " +
                       Script(std::string(kOpen) +
                              "answer ok\ntype 1401 a/b*<c>|\nkey tab\nsnap user\n"
                              "type 1401 alice\nanswer ok\ntype 1402 12ab\nkey tab\nsnap passcode\n"
                              "type 1402 4711\nclick 1401\nkey a ctrl\nkey delete\nsnap emptied\n"
                              "cancel\ncancel\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Check the Text\"")) << journal;
  EXPECT_TRUE(Has(Field(Read("user.txt"), 1401), "Edit id=1401 \"\" style=")) << Read("user.txt");
  EXPECT_TRUE(Has(Field(Read("passcode.txt"), 1401), "\"alice\"")) << Read("passcode.txt");
  EXPECT_TRUE(Has(Field(Read("passcode.txt"), 1402), "Edit id=1402 \"\" style=")) << Read("passcode.txt");
  const std::string emptied = Read("emptied.txt");
  EXPECT_TRUE(Has(Field(emptied, 1402), "Edit id=1402 \"\" style=")) << emptied;
  EXPECT_TRUE(Has(Field(emptied, 1402), " disabled")) << emptied;
  // The passcode's refusal names its minimum.
  EXPECT_TRUE(Has(journal, "message box \"Passcode Too Short\"")) << journal;
  EXPECT_FALSE(Has(journal, "12ab")) << "a passcode box shows its mask only: " << journal;
}

TEST_F(VeluiRunSecurePrint, APasscodeBelowTheMinimumKeepsTheDialogOpen) {
  InstallSample(true);
  ASSERT_EQ(Tool("set Corvus --save device MinDigitPasscode=6").exit_code, 0);
  const auto run = Run("document Corvus " +
                       Script(std::string(kOpen) +
                              "type 1401 alice\ntype 1402 12345\nanswer ok\nok\nsnap short\n"
                              "type 1402 6\nok\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Passcode Too Short\"")) << journal;
  EXPECT_TRUE(Has(journal, "at least 6 characters")) << journal;
  // Still the dialog, its passcode the one typed.
  EXPECT_TRUE(Has(Field(Read("short.txt"), 1402), "\"*****\"")) << Read("short.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = SecurePrint\n")) << Read("settings.txt");
}

}  // namespace
