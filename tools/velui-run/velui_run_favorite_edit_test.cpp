// The favourite edit dialog as a user meets it through velui-run: the
// paper/output tab's Edit button, renames, comments, order and deletion
// read back by velctl in a new process, and the export and import of a
// favourite's file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sheet_fixture.h"

namespace {

// Paper/output tab (tab 1): Edit button 64978. Edit dialog: list 64968,
// up 64969, down 64970, delete 64971, name 64973, comment 64975, import
// 64976, export 64977.
class VeluiRunFavoriteEdit : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    SampleSheetFixture::SetUp();
    ASSERT_EQ(Tool("favorite Corvus save Office --comment 'for reports' Duplex=DuplexLongEdge").exit_code, 0);
    ASSERT_EQ(Tool("favorite Corvus save Home").exit_code, 0);
  }
  std::string Journal() { return Read("journal.txt"); }
  std::string List() { return Tool("favorite Corvus list").out; }
  // The user favourites of the list, in order, one a line.
  std::string UserList() {
    std::string out;
    const std::string list = List();
    size_t start = 0;
    for (size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = list.substr(start, end - start);
      if (line.find("(built in)") == std::string::npos) out += line + "\n";
    }
    return out;
  }
  // Replaces the text of an edit field.
  static std::string Retype(int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey home\nkey end shift\ntype " + field + " " + text + "\n";
  }
  std::filesystem::path HostPath(const std::string& name) { return root() / "c" / "Fav" / name; }
  // An edit field's dump line shows ES_READONLY in its style.
  static bool IsReadOnly(const std::string& line) {
    const size_t at = line.find("style=");
    return at != std::string::npos && (std::stoul(line.substr(at + 6, 8), nullptr, 16) & 0x800) != 0;
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(HostPath(name).parent_path());
    std::ofstream(HostPath(name), std::ios::binary) << text;
  }
};

// A rename, a comment and a move reach the store after OK; Cancel keeps
// the store as it was.
TEST_F(VeluiRunFavoriteEdit, RenamesCommentsAndOrderAreWrittenAtOk) {
  auto run = Sheet("tab 1\nclick 64978\nselect 64968 Home\n" + Retype(64973, "Garden") + Retype(64975, "weekend") +
                   "click 64969\nsnap favorite_edit\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\nHome\n");

  run = Sheet("tab 1\nclick 64978\nselect 64968 Home\n" + Retype(64973, "Garden") + Retype(64975, "weekend") +
              "click 64969\nsnap favorite_edit\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_EQ(UserList(), "Garden: weekend\nOffice: for reports\n");
  ExpectPicture("favorite_edit");
}

// A built-in favourite is read-only and cannot be deleted or exported; a
// taken name is refused (57); a deletion stays after Cancel.
TEST_F(VeluiRunFavoriteEdit, BuiltInsStayAndADeletionIsAtOnce) {
  auto run = Sheet("tab 1\nclick 64978\nselect 64968 Standard\nsnap favorite_builtin\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  for (int id : {64971, 64977}) EXPECT_TRUE(Has(SnapLine("favorite_builtin", id), "disabled")) << id;
  EXPECT_TRUE(IsReadOnly(SnapLine("favorite_builtin", 64973))) << Read("favorite_builtin.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_builtin", 64973), "\"Standard\"")) << Read("favorite_builtin.txt");

  run = Sheet("tab 1\nclick 64978\nselect 64968 Home\n" + Retype(64973, "Office") +
              "answer ok\nkey tab\nanswer ok\nok\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Name Already Used\": Favorites already holds an entry named \"Office\"."))
      << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\nHome\n") << Journal();

  run = Sheet("tab 1\nclick 64978\nselect 64968 Home\nanswer ok\nclick 64971\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Delete\": Delete \"Home\"?")) << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\n");

  // With as many user favourites as the combo has places, nothing more can
  // be imported.
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(Tool("favorite Corvus save F" + std::to_string(i)).exit_code, 0);
  run = Sheet("tab 1\nclick 64978\nsnap favorite_full\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("favorite_full", 64976), "disabled")) << Read("favorite_full.txt");
}

// The export is an INI file Python reads: the header, the name and the
// comment lines in hex, a section per setting. It imports back for another
// user of the printer.
TEST_F(VeluiRunFavoriteEdit, AnExportImportsForAnotherUser) {
  std::filesystem::create_directories(HostPath(""));
  auto run = Sheet("tab 1\nclick 64978\nselect 64968 Office\n" + Retype(64975, "first") +
                   "key enter\ntype 64975 second\nfile C:\\Fav\\office.kzv\nclick 64977\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "save dialog \"Export Favorite\"")) << Journal();
  ASSERT_TRUE(std::filesystem::exists(HostPath("office.kzv"))) << Journal();

  const std::string script = root().string() + "/read.py";
  std::ofstream(script) << "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='latin-1')\n"
                           "print(c['Header']['Model Name'])\n"
                           "print(bytes.fromhex(c['Header']['Sel Name']).decode('utf-16-be'))\n"
                           "print('|'.join(bytes.fromhex(v).decode('utf-16-be') for v in c['Sel Comment'].values()))\n"
                           "print(c['Duplex']['Keyword'])\n";
  const auto python = velwin::testing::RunTool("python3 " + script + " " + HostPath("office.kzv").string());
  ASSERT_EQ(python.exit_code, 0) << python.out;
  EXPECT_EQ(python.out, "VEL Corvus C40\nOffice\nfirst|second\nDuplexLongEdge\n");

  ASSERT_EQ(Admin("setting set user.name avery"), 0);
  ASSERT_EQ(UserList(), "");
  run = Sheet("tab 1\nclick 64978\nfile C:\\Fav\\office.kzv\nclick 64976\nsnap favorite_imported\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_EQ(UserList(), "Office: first\\r\\nsecond\n");
  const auto load = Tool("favorite Corvus load Office");
  EXPECT_EQ(load.exit_code, 0) << load.out;
}

// Files that are not this printer's favourite are refused with a message,
// and a taken name is imported for renaming.
TEST_F(VeluiRunFavoriteEdit, RefusedFilesAreTold) {
  WriteFile("other.kzv", "[Header]\r\nModel Name=VEL Other Printer\r\nSel Name=0041\r\n[Duplex]\r\nKeyword=None\r\n");
  WriteFile("noname.kzv", "[Header]\r\nModel Name=VEL Corvus C40\r\nSel Name=zz\r\n[Duplex]\r\nKeyword=None\r\n");
  WriteFile("bad.kzv", "[Header]\r\nModel Name=VEL Corvus C40\r\nSel Name=0042\r\n[Duplex]\r\nKeyword=Sideways\r\n"
                       "[NoSuchSetting]\r\nKeyword=1\r\n");
  auto run = Sheet("tab 1\nclick 64978\nfile C:\\Fav\\other.kzv\nanswer ok\nfile C:\\Fav\\noname.kzv\nanswer ok\n"
                   "click 64976\nfile C:\\Fav\\bad.kzv\nanswer ok\nclick 64976\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Favorite Not Usable\": other.kzv was not made for this printer"))
      << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Favorite Not Readable\"")) << Journal();
  EXPECT_TRUE(Has(Journal(), "they were left out: Duplex, NoSuchSetting")) << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\nHome\nB\n");

  ASSERT_EQ(Tool("favorite Corvus export Office " + HostPath("office.kzv").string()).exit_code, 0);
  run = Sheet("tab 1\nclick 64978\nfile C:\\Fav\\office.kzv\nanswer ok\nclick 64976\n" + Retype(64973, "Office 2") +
              "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Name Already Used\"")) << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\nHome\nB\nOffice 2: for reports\n");
}

}  // namespace

namespace {

// The tree shows every tab with the selected favourite's settings: a value
// the favourite gives is marked and its branches are open; the settings of
// the sheet are the same after the tree was built (the dialog ends with OK,
// which keeps whatever the dialog left in the settings).
TEST_F(VeluiRunFavoriteEdit, TheTreeMarksTheFavoritesValues) {
  auto run = Sheet("tab 1\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string before = Tool("features Corvus").out;
  run = Sheet("tab 1\nclick 64978\nselect 64968 Office\nsnap favorite_tree\n"
              "tree 64980 Basic/*2-Sided Printing : Long Edge\ntree 64980 Special Pages\nselect 64968 Home\nsnap favorite_tree_home\n"
              "tree 64980 Basic/2-Sided Printing : Off\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  ExpectPicture("favorite_tree");
  ExpectPicture("favorite_tree_home");
  EXPECT_EQ(Tool("features Corvus").out, before);
}

// The tree reaches the settings of the dialogs the tabs open: the
// separators' pages of the covers and separators dialog (behind the paper
// menu, whose entry has no text), and the print margins' entry of a paper
// size, shown once the favourite turns the margins on.
TEST_F(VeluiRunFavoriteEdit, TheTreeReachesTheDialogsSettings) {
  ASSERT_EQ(Tool("favorite Corvus save Margins --comment margins SpecifyMargins=On").exit_code, 0);
  auto run = Sheet("tab 1\nclick 64978\nselect 64968 Margins\ntree 64980 Paper//Covers and Separators/After Pages\n"
                   "tree 64980 Graphics/Print Margins/*Use these print margins\n"
                   "tree 64980 Graphics/Print Margins/Letter (8.5 x 11\")\nsnap favorite_tree_dialogs\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  ExpectPicture("favorite_tree_dialogs");
  // A favourite without margins shows no entry of a paper size.
  run = Sheet("tab 1\nclick 64978\nselect 64968 Home\ntree 64980 Graphics/Print Margins/Letter\ncancel\nok\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "control 64980 is no tree with the items \"Graphics/Print Margins/Letter\"")) << run.out;
}

}  // namespace

namespace {

// An imported favourite whose values the printer's rules change is told
// (61) and joins the list as the rules left it.
TEST_F(VeluiRunFavoriteEdit, AnImportTheRulesChangeIsToldAndStoredAsChanged) {
  WriteFile("clear.kzv", "[Header]\r\nModel Name=VEL Corvus C40\r\nSel Name=0043006c006500610072\r\n"
                         "[Sel Comment]\r\nString1=\r\n[Duplex]\r\nKeyword=DuplexLongEdge\r\n"
                         "[MediaType]\r\nKeyword=Transparency\r\n");
  auto run = Sheet("tab 1\nclick 64978\nfile C:\\Fav\\clear.kzv\nanswer ok\nclick 64976\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Settings Changed\": Favorites \"Clear\" holds settings that were changed"))
      << Journal();
  EXPECT_EQ(UserList(), "Office: for reports\nHome\nClear\n");
  const auto header = Tool("favorite Corvus load Clear");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nMediaType = Transparency\n")) << features;
  EXPECT_TRUE(Has(features, "\nDuplex = None\n")) << features;
}

}  // namespace
