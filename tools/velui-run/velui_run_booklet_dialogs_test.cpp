// The booklet, poster, folding and trimmer dialogs as a user meets them
// through velui-run: the saddle-stitch maximum (15 sheets in the sample),
// the question of the poster and booklet dialog, the fold titles that grey
// with their options, the trimmer's mirrored width, and OK that keeps and
// Cancel that gives the settings back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

// Layout tab (tab 3) buttons: booklet finishing 22101, booklet creation
// 22102, folding 22103, trimmer 22104; basic tab (tab 0): poster and
// booklet 22100. Dialog items: subsets 22021-22023, sheets 22025,
// finishing 22031 (printer default) to 22034 (fold and staple), units
// 22002/22003; fold titles 22050-22053 and folds 22060-22069; trim check
// 22070, its width 22072 and range 22075.
// The saved preferences' booklet and subset settings put back to the
// sample's defaults (the page layout stays).
constexpr const char* kBookletDefaults =
    "set Corvus --save preferences Divide=NoSubsets SheetsPerSubsets=5 BookletFinishing=None";

class VeluiRunBookletDialogs : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Line(const std::string& snap, int id) const { return SnapLine(snap, id); }
};

// A booklet stapled from custom subsets holds at most 15 sheets: choosing
// custom subsets lowers 25 to 15; typing 25 under them keeps 25 and drops
// the stapling. OK keeps that, as the reopened dialog shows.
TEST_F(VeluiRunBookletDialogs, BookletCreationKeepsTheSaddleStitchMaximum) {
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  const auto run = Sheet("tab 3\nclick 22102\nclick 22034\nclick 22025\nkey a ctrl\ntype 22025 25\nkey tab\n"
                         "click 22023\nsnap lowered\n"
                         "click 22025\nkey a ctrl\ntype 22025 25\nkey tab\nsnap typed\nok\n"
                         "click 22102\nsnap kept\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("lowered", 22023), "checked=1")) << Read("lowered.txt");
  EXPECT_TRUE(Has(Line("lowered", 22025), "\"15\"")) << Read("lowered.txt");
  EXPECT_TRUE(Has(Line("lowered", 22034), "checked=1")) << Read("lowered.txt");
  // The units follow the booklet.
  EXPECT_TRUE(Has(Line("lowered", 22002), " enabled ")) << Read("lowered.txt");
  for (const char* snap : {"typed", "kept"}) {
    EXPECT_TRUE(Has(Line(snap, 22025), "\"25\"")) << Read(std::string(snap) + ".txt");
    EXPECT_TRUE(Has(Line(snap, 22032), "checked=1")) << Read(std::string(snap) + ".txt");
  }
}

// Without a booklet the units are dimmed; with it they can be chosen.
TEST_F(VeluiRunBookletDialogs, BookletUnitsFollowThePageLayout) {
  const auto run = Sheet("tab 3\nclick 22101\nsnap finishing\ncancel\nclick 22102\nsnap creation\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  for (const char* snap : {"finishing", "creation"})
    for (int id : {22002, 22003})
      EXPECT_TRUE(Has(Line(snap, id), " disabled ")) << snap << " " << id << "\n" << Read(std::string(snap) + ".txt");
}

// Typing more sheets than the maximum in the poster and booklet dialog
// asks: Yes drops the stapling and keeps the count, No puts the count
// back and keeps the stapling.
TEST_F(VeluiRunBookletDialogs, PosterBookletAsksBeforeDroppingTheStitching) {
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  struct Case {
    const char* answer;
    const char* sheets;
    int finishing;
  };
  for (const Case& c : {Case{"yes", "\"25\"", 22032}, Case{"no", "\"5\"", 22034}}) {
    // The dialogs' settings outlast the sheet: each answer starts from the defaults.
    ASSERT_EQ(Tool(kBookletDefaults).exit_code, 0);
    const auto run = Sheet(std::string("tab 3\nclick 22102\nclick 22034\nclick 22023\nok\n"
                                       "tab 0\nclick 22100\nanswer ") +
                           c.answer +
                           "\nclick 22025\nkey a ctrl\ntype 22025 25\nkey tab\nsnap poster\nok\n"
                           "tab 3\nclick 22102\nsnap creation\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string journal = Read("journal.txt");
    EXPECT_TRUE(Has(journal, "message box \"Change Settings\"")) << c.answer << "\n" << journal;
    EXPECT_TRUE(Has(Line("poster", 22025), c.sheets)) << c.answer << "\n" << Read("poster.txt");
    EXPECT_TRUE(Has(Line("creation", 22025), c.sheets)) << c.answer << "\n" << Read("creation.txt");
    EXPECT_TRUE(Has(Line("creation", c.finishing), "checked=1")) << c.answer << "\n" << Read("creation.txt");
  }
}

// The poster and booklet dialog: OK keeps its page layout in the DEVMODE
// (read in a new process), Cancel gives the one before back; it notes the
// booklet maximum.
TEST_F(VeluiRunBookletDialogs, PosterBookletOkKeepsCancelRestores) {
  struct Case {
    const char* close;
    const char* kept;
  };
  for (const Case& c : {Case{"ok", "\nPageLayout = Poster\n"}, Case{"cancel", "\nPageLayout = None\n"}}) {
    ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=None").exit_code, 0);
    const auto run = Sheet(std::string("click 22100\nclick 22042\nsnap poster\n") + c.close + "\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line("poster", 22046), "\"Fold and staple takes up to 15 sheets.\"")) << Read("poster.txt");
    EXPECT_TRUE(Has(Tool("features Corvus").out, c.kept)) << c.close;
  }
}

// A fold title greys when both folds of its group are greyed: the
// tri-folds take A4 and Letter only.
TEST_F(VeluiRunBookletDialogs, FoldTitlesGreyWithTheirFolds) {
  struct Case {
    const char* paper;
    const char* triFolds;
  };
  for (const Case& c : {Case{"A5", " disabled "}, Case{"A4", " enabled "}}) {
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences PaperSize=") + c.paper).exit_code, 0);
    const auto run = Sheet("tab 3\nclick 22103\nsnap fold\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    for (int id : {22050, 22051}) EXPECT_TRUE(Has(Line("fold", id), " enabled ")) << c.paper << "\n" << Read("fold.txt");
    for (int id : {22052, 22053}) EXPECT_TRUE(Has(Line("fold", id), c.triFolds)) << c.paper << "\n" << Read("fold.txt");
  }
}

// Each dialog: a choice kept by OK is there when it opens again; a choice
// cancelled is not.
TEST_F(VeluiRunBookletDialogs, EveryDialogKeepsOnOkAndRestoresOnCancel) {
  struct Case {
    int button;
    int choice;
    int before;
  };
  const Case cases[] = {{22101, 22033, 22031}, {22102, 22022, 22021}, {22103, 22064, 22060}};
  for (const Case& c : cases)
    for (const char* close : {"cancel", "ok"}) {
      const auto reset = Tool(kBookletDefaults);
      ASSERT_EQ(reset.exit_code, 0) << reset.out;
      const std::string open = "click " + std::to_string(c.button) + "\n";
      const auto run = Sheet("tab 3\n" + open + "click " + std::to_string(c.choice) + "\n" + close + "\n" + open +
                             "snap again\ncancel\nok\n");
      ASSERT_EQ(run.exit_code, 0) << run.out;
      const int checked = std::string(close) == "ok" ? c.choice : c.before;
      EXPECT_TRUE(Has(Line("again", checked), "checked=1")) << c.button << " " << close << "\n" << Read("again.txt");
    }
}

// The trimmer shows what the sheet keeps: half the A4 long edge (148.5 mm)
// less the width cut, within the mirrored range; OK keeps it, Cancel does
// not.
TEST_F(VeluiRunBookletDialogs, TrimmerShowsTheLengthKept) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  const auto run = Sheet("tab 3\nclick 22104\nclick 22070\nclick 22072\nkey a ctrl\ntype 22072 143.5\nkey tab\n"
                         "snap typed\nok\nclick 22104\nsnap kept\nclick 22072\nkey a ctrl\ntype 22072 140.0\nkey tab\n"
                         "cancel\nclick 22104\nsnap cancelled\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("typed", 22075), "\"(128.5 - 148.5 mm)\"")) << Read("typed.txt");
  for (const char* snap : {"typed", "kept", "cancelled"})
    EXPECT_TRUE(Has(Line(snap, 22072), "\"143.5\"")) << snap << "\n" << Read(std::string(snap) + ".txt");
  EXPECT_TRUE(Has(Line("kept", 22070), "checked=1")) << Read("kept.txt");
}

// What each dialog's OK keeps outlives the sheet: velctl reads it in a new
// process and a job made with the saved preferences carries it in its
// header (checked by the PJL checker); a dialog's Cancel leaves the saved
// settings as they were. Booklet creation: custom subsets of 12 sheets,
// folded and stapled, a 5 mm centre margin (item 22011); folding: the
// single bi-fold inside; trimmer: trimming on, 143.5 mm kept (50 cut).
TEST_F(VeluiRunBookletDialogs, DialogSettingsReachTheSavedPreferencesAndTheJob) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  struct Case {
    const char* layout;
    const char* script;
    std::vector<std::string> kept;
    std::vector<std::string> cancelled;
    std::vector<std::string> header;
  };
  const Case cases[] = {
      {"Booklet",
       "tab 3\nclick 22102\nclick 22023\nclick 22034\nclick 22025\nkey a ctrl\ntype 22025 12\nkey tab\n"
       "click 22011\nkey a ctrl\ntype 22011 5\nkey tab\n",
       {"Divide = CustomSubsets", "SheetsPerSubsets = 12", "BookletFinishing = FoldAndStaple", "CenterMarginWidth = 50"},
       {"Divide = NoSubsets", "SheetsPerSubsets = 5", "BookletFinishing = None", "CenterMarginWidth = 0"},
       {"@BKLT=MANUALDIVIDE", "@BKDN=12"}},
      {"None", "tab 3\nclick 22103\nclick 22062\n", {"FoldingType = BiFoldSingleInside"}, {"FoldingType = None"},
       {"@FOLD=BIFOLDINSIDE"}},
      {"None", "tab 3\nclick 22104\nclick 22070\nclick 22072\nkey a ctrl\ntype 22072 143.5\nkey tab\n",
       {"BookletTrim = On", "TrimWidth = 50"}, {"BookletTrim = Off", "TrimWidth = 30"}, {"@TRMR=1435"}},
  };
  for (const Case& c : cases)
    for (const char* close : {"cancel", "ok"}) {
      SCOPED_TRACE(std::string(c.script) + close);
      ASSERT_EQ(Tool(std::string("set Corvus --save preferences PageLayout=") + c.layout).exit_code, 0);
      const auto run = Sheet(std::string(c.script) + close + "\nok\n");
      ASSERT_EQ(run.exit_code, 0) << run.out;
      const bool kept = std::string(close) == "ok";
      const std::string stored = Tool("features Corvus").out;
      for (const std::string& line : kept ? c.kept : c.cancelled)
        EXPECT_TRUE(Has(stored, "\n" + line + "\n")) << line << "\n" << stored;
      if (!kept) continue;
      const auto header = Tool("jobheader Corvus --pdl PCL");
      ASSERT_EQ(header.exit_code, 0) << header.out;
      const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
      EXPECT_TRUE(checked.ok) << checked.error;
      for (const std::string& word : c.header) EXPECT_TRUE(Has(header.out, word)) << word << "\n" << header.out;
    }
}

// The tray/output tab's booklet icon (65202): each click takes the next
// booklet choice, which makes the job a booklet (two-sided, bound on the
// short edge) and sets its finishing ("On" leaves the printer's default);
// the saved preferences (read in a new process) and the job header follow.
TEST_F(VeluiRunBookletDialogs, BookletIconMakesTheBookletThatPrints) {
  struct Case {
    int clicks;
    std::vector<std::string> kept;
    const char* header;
  };
  const Case cases[] = {
      {1, {"Booklet = On", "PageLayout = Booklet", "BookletFinishing = None"}, "@BKLT=NONEDIVIDE"},
      {2, {"Booklet = OnFold", "PageLayout = Booklet", "BookletFinishing = Fold"}, "@BKLT=NONEDIVIDE"},
      {3, {"Booklet = OnFoldAndStaple", "PageLayout = Booklet", "BookletFinishing = FoldAndStaple"}, "@BKLT=NONEDIVIDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    ASSERT_EQ(Tool("set Corvus --save preferences Booklet=Off PageLayout=None BookletFinishing=None").exit_code, 0);
    std::string script = "tab 2\n";
    for (int i = 0; i < c.clicks; ++i) script += "click 65202 20 20\n";
    const auto run = Sheet(script + "snap clicked\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("journal.txt"), "layout of clicked: no finding")) << Read("journal.txt");
    const std::string stored = Tool("features Corvus").out;
    for (const std::string& line : c.kept) EXPECT_TRUE(Has(stored, "\n" + line + "\n")) << line << "\n" << stored;
    const auto header = Tool("jobheader Corvus --pdl PCL");
    ASSERT_EQ(header.exit_code, 0) << header.out;
    const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_TRUE(Has(header.out, c.header)) << header.out;
    EXPECT_TRUE(Has(header.out, "@PJL SET BINDING=SHORTEDGE")) << header.out;
  }
}

// A page layout or a finishing chosen in the dialogs takes the booklet
// choice with it: fold and staple picked in the booklet finishing dialog
// makes it "Fold and Staple", the normal layout picked in the poster and
// booklet dialog turns it off.
TEST_F(VeluiRunBookletDialogs, DialogChoicesTakeTheBookletChoiceWithThem) {
  ASSERT_EQ(Tool("set Corvus --save preferences Booklet=OnFold").exit_code, 0);
  const auto finishing = Sheet("tab 3\nclick 22101\nclick 22034\nok\nok\n");
  ASSERT_EQ(finishing.exit_code, 0) << finishing.out;
  std::string stored = Tool("features Corvus").out;
  EXPECT_TRUE(Has(stored, "\nBooklet = OnFoldAndStaple\n")) << Setting(stored, "Booklet");
  EXPECT_TRUE(Has(stored, "\nBookletFinishing = FoldAndStaple\n")) << Setting(stored, "BookletFinishing");
  const auto normal = Sheet("click 22100\nclick 22041\nok\nok\n");
  ASSERT_EQ(normal.exit_code, 0) << normal.out;
  stored = Tool("features Corvus").out;
  EXPECT_TRUE(Has(stored, "\nBooklet = Off\n")) << Setting(stored, "Booklet");
  EXPECT_TRUE(Has(stored, "\nPageLayout = None\n")) << Setting(stored, "PageLayout");
}

// The tray/output tab's note of the output tray (65203) names the tray the
// finishing needs, and the tray list (1201) shows that tray too: the centre
// tray without a finisher, the finisher tray for a stapled job.
TEST_F(VeluiRunBookletDialogs, OutputTrayNoteNamesTheTrayTheFinishingNeeds) {
  struct Case {
    const char* device;
    const char* settings;
    const char* note;
    const char* tray;
  };
  const Case cases[] = {{"Finisher=None", "StapleInMenu=Off", "\"The sheets go to the center tray.\"", "\"Center Tray\""},
                        {"Finisher=BFinisher", "StapleInMenu=Staple2", "\"The sheets go to the finisher tray.\"",
                         "\"Finisher Tray\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ASSERT_EQ(Tool(std::string("set Corvus --save device ") + c.device).exit_code, 0);
    Tool(std::string("set Corvus --save preferences ") + c.settings);
    const auto run = Sheet("tab 2\nsnap tray\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line("tray", 65203), c.note)) << Line("tray", 65203);
    EXPECT_TRUE(Has(Line("tray", 1201), c.tray)) << Line("tray", 1201);
  }
}

// A right click on the booklet icon, which has a help topic, shows the
// controls' context menu: its help entry opens the icon's topic, the
// versions entry (named by its feature) the about dialog.
TEST_F(VeluiRunBookletDialogs, TheIconsContextMenuOpensHelpAndVersions) {
  const auto run = Sheet("tab 2\nmenu 65202 Versions\nsnap about\nok\ntab 2\nmenu 65202 Help\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "menu shown: &Help | &Versions -> picked &Versions\n")) << journal;
  EXPECT_TRUE(Has(SnapLine("about", 3801), "\"VEL Corvus C40 PCL\"")) << Read("about.txt");
  EXPECT_TRUE(Has(journal, "menu shown: &Help | &Versions -> picked &Help\n")) << journal;
  EXPECT_TRUE(Has(journal, "booklet.htm")) << journal;
}

// A model whose trimmer setting cannot be read: OK still closes the
// trimmer dialog (storing nothing), so the user is never kept in it.
TEST_F(VeluiRunBookletDialogs, TrimmerOkClosesWhenTrimmingCannotBeRead) {
  InstallEditedSample("corvus.dxd", [](std::string& description) {
    for (size_t at = 0; (at = description.find("*Feature: BookletTrim\n", at)) != std::string::npos; ++at)
      description.replace(at, 21, "*Feature: BookletTrimOff");
  });
  const auto run = Sheet("tab 3\nclick 22104\nsnap trimmer\nok\nsnap after\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("trimmer.txt"), "\"Trimmer/Square Fold\"")) << Read("trimmer.txt");
  EXPECT_FALSE(Has(Read("after.txt"), "Trimmer/Square Fold")) << Read("after.txt");
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
}

// Each dialog opens laid out (no item off its frame or over another) and
// looks as pages/corvus_Dnnn.png shows it: at most 200 pixels differing,
// each channel by at most 64 (VEL_UPDATE_REFERENCES rewrites them).
TEST_F(VeluiRunBookletDialogs, EveryDialogOpensLaidOut) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  const std::pair<const char*, const char*> dialogs[] = {{"tab 3\nclick 22101", "D025"}, {"tab 3\nclick 22102", "D016"},
                                                         {"tab 3\nclick 22103", "D014"}, {"tab 3\nclick 22104", "D059"},
                                                         {"tab 0\nclick 22100", "D061"}};
  const std::filesystem::path folder = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages";
  for (const auto& [open, code] : dialogs) {
    SCOPED_TRACE(code);
    const auto run = Sheet(std::string(open) + "\nsnap " + code + "\ncancel\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("journal.txt"), std::string("layout of ") + code + ": no finding")) << Read("journal.txt");
    const auto picture = root() / "out" / (std::string(code) + ".png");
    const auto reference = folder / (std::string("corvus_") + code + ".png");
    velwin::testing::UpdateReferenceIfAsked(picture, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(picture, reference, 200, 64, &why)) << why;
  }
}

// The installed finisher picks the folding and poster dialogs' variant: a
// trimmer adds the width trimmed off (22071-22074 and its read-out 65256),
// creep correction the creep paper type and sizes (25092-25099), each with
// the units (22001-22003).
TEST_F(VeluiRunBookletDialogs, FinisherPicksTheDialogVariant) {
  struct Case {
    const char* finisher;
    bool foldTrims;
    bool posterTrims;
    bool posterCreeps;
  };
  const Case cases[] = {{"None", false, false, false},
                        {"CFinisherBooklet", true, true, false},
                        {"DFinisherFold", false, false, true},
                        {"SBFinisher", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finisher);
    ASSERT_EQ(Tool(std::string("set Corvus --save device Finisher=") + c.finisher).exit_code, 0);
    const auto run = Sheet("tab 3\nclick 22103\nsnap fold\ncancel\ntab 0\nclick 22100\nsnap poster\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("fold.txt"), "\"Folding\"")) << Read("fold.txt");
    EXPECT_TRUE(Has(Read("poster.txt"), "\"Poster/Booklet\"")) << Read("poster.txt");
    for (int id : {22072, 65256, 22002}) EXPECT_EQ(!Line("fold", id).empty(), c.foldTrims) << id;
    for (int id : {22072, 65256}) EXPECT_EQ(!Line("poster", id).empty(), c.posterTrims) << id;
    for (int id : {25092, 25094, 25097}) EXPECT_EQ(!Line("poster", id).empty(), c.posterCreeps) << id;
    EXPECT_EQ(!Line("poster", 22002).empty(), c.posterTrims || c.posterCreeps);
  }
}

// The folding dialog of a trimmer shows the width trimmed off as the
// trimmer dialog does: trimming on, 148.5 mm kept of the A4 half less the
// 3 mm cut; 140.0 typed keeps 8.5 mm cut, which the read-out and the
// dialog opened again show; Cancel gives it back.
TEST_F(VeluiRunBookletDialogs, FoldingWithTrimmerKeepsTheTrimWidth) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save device Finisher=CFinisherBooklet").exit_code, 0);
  const auto run = Sheet("tab 3\nclick 22104\nclick 22070\nok\nclick 22103\nsnap shown\n"
                         "click 22072\nkey a ctrl\ntype 22072 140.0\nkey tab\nsnap typed\nok\n"
                         "click 22103\nsnap kept\nclick 22072\nkey a ctrl\ntype 22072 120.0\nkey tab\ncancel\n"
                         "click 22103\nsnap cancelled\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("shown", 22072), "\"145.5\"")) << Read("shown.txt");
  EXPECT_TRUE(Has(Line("shown", 65256), "\"Trimmed off: 3.0 mm\"")) << Read("shown.txt");
  for (const char* snap : {"kept", "cancelled"}) {
    EXPECT_TRUE(Has(Line(snap, 22072), "\"140.0\"")) << snap << "\n" << Read(std::string(snap) + ".txt");
    EXPECT_TRUE(Has(Line(snap, 65256), "\"Trimmed off: 8.5 mm\"")) << snap << "\n" << Read(std::string(snap) + ".txt");
  }
}

// The poster and booklet dialog of a finisher that corrects creep: "Thick"
// brings the thick paper's creep size (0.20 mm), which OK keeps in the
// DEVMODE (read in a new process); Cancel gives back the settings stored
// before the dialog opened.
TEST_F(VeluiRunBookletDialogs, PosterBookletCreepFollowsThePaperType) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save device Finisher=DFinisherFold").exit_code, 0);
  struct Case {
    const char* close;
    const char* type;
    const char* size;
  };
  for (const Case& c : {Case{"cancel", "\nCreepPaperType = Normal\n", "\nCreepSize = 0\n"},
                        Case{"ok", "\nCreepPaperType = Thick\n", "\nCreepSize = 20\n"}}) {
    const auto run = Sheet(std::string("click 22100\nsnap opened\nselect 25092 Thick\nsnap thick\n") + c.close + "\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line("opened", 25094), "\"0.10\"")) << Read("opened.txt");
    EXPECT_TRUE(Has(Line("thick", 25094), "\"0.20\"")) << Read("thick.txt");
    const std::string features = Tool("features Corvus").out;
    EXPECT_TRUE(Has(features, c.type)) << c.close << " " << Setting(features, "CreepPaperType");
    EXPECT_TRUE(Has(features, c.size)) << c.close << " " << Setting(features, "CreepSize");
  }
}

// The variants open laid out and look as their pictures show them.
TEST_F(VeluiRunBookletDialogs, DialogVariantsOpenLaidOut) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save device Finisher=SBFinisher").exit_code, 0);
  const auto run = Sheet("tab 3\nclick 22103\nsnap D014_trimmer\ncancel\ntab 0\nclick 22100\n"
                         "snap D061_trimmer_creep\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D014_trimmer");
  ExpectPicture("D061_trimmer_creep");
}

}  // namespace
