// The recipient dialog's rules as a user meets them: each case a script
// worked on the dialog of a job the library's export starts, judged by the
// boxes shown, the fields as the snapshot saw them and the job text.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fax_exports.h"
#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/htmlhelp.h"
#include "velwin/module.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

namespace fs = std::filesystem;

// The messages, as the journal shows them (UTF-8).
constexpr const char* kInvalidNumber = "电话号码包含无效字符。";
constexpr const char* kInvalidChars = "包含一个或多个无效字符。";
constexpr const char* kBadPassword = "密码不正确。请在0000至9999的范围内指定。";
constexpr const char* kListFull = "[接收方列表]最多只能输入30个条目。";
constexpr const char* kDuplicate = "以下收件人已在[接收方列表]中登记。";
constexpr const char* kNoRecipient = "您未指定发件人。";

class RecipientDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velfax.dll");
    ASSERT_NE(module_, nullptr);
    start_ = velwin::ProcAs<decltype(&StartDocFaxAio)>(GetProcAddress(module_, "StartDocFaxAio"));
    ASSERT_NE(start_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  struct Run {
    bool ok = false;
    std::string text;     // the job text on OK
    std::string journal;  // one line a box or beep
    std::string snap;     // the snapshot "s" of the dialog, when taken
  };
  Run Work(const std::string& script) {
    std::vector<char> buffer(25712, 0);
    std::memcpy(buffer.data(), u"Key\\Model", 18);
    const fs::path out = root_.path() / "ui";
    fs::remove_all(out);
    fs::create_directories(out);
    Run run;
    {
      velui_run::SheetDriver driver(velui_run::ParseScript(script), out);
      driver.AnswerFromScript();
      run.ok = start_(nullptr, nullptr, buffer.data()) == TRUE;
      for (const std::string& line : driver.Journal()) run.journal += line + "\n";
      if (!driver.Error().empty()) run.journal += "error: " + driver.Error() + "\n";
    }
    if (run.ok) run.text = buffer.data();
    std::ifstream in(out / "s.txt");
    std::stringstream snap;
    snap << in.rdbuf();
    run.snap = snap.str();
    return run;
  }

  velwin::testing::TempRoot root_;
  HMODULE module_ = nullptr;
  decltype(&StartDocFaxAio) start_ = nullptr;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(RecipientDialog, FieldRules) {
  // Chinese names pass in the machine's Chinese code page.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "936"));
  const std::string thirty = Repeat("传", 30);
  const std::string twentyOne = Repeat("传", 21);
  struct Case {
    const char* what;
    std::string script;
    std::string in_snap;   // a field as the snapshot shows it
    const char* message;   // a box that must come (or none)
    const char* absent;    // a text the job must not hold (or none)
  } cases[] = {
      {"lower-case letters are shown upper-case, then refused", "type 1004 abc\nsnap s\nclick 1006\ncancel\n",
       "Edit id=1004 \"ABC\"", kInvalidNumber, nullptr},
      {"a space is dropped while typing", "type 1004 1 2\nsnap s\ncancel\n", "Edit id=1004 \"12\"", nullptr, nullptr},
      {"a name is cut at 64 UTF-8 bytes", "type 1001 " + thirty + "\nsnap s\ncancel\n",
       "Edit id=1001 \"" + twentyOne + "\"", nullptr, nullptr},
      {"a password takes digits only",
       "type 1038 12a4\ntype 1004 5\nclick 1006\nok\n", "", kBadPassword, "@FAEP="},
      {"a drive colon only", "type 1034 C:\\a:b\ntype 1001 A\nsnap s\ncancel\n", "", kInvalidChars, nullptr},
      {"a path with its drive", "type 1034 C:\\book.kad\ntype 1001 A\nsnap s\ncancel\n",
       "ComboBox id=1034 \"C:\\book.kad\"", nullptr, nullptr},
      {"minutes past 59 are refused with a beep",
       "click 803\ntype 805 75\nsnap s\ncancel\n", "Edit id=805 \"07\"", nullptr, nullptr},
      {"OK with no recipient keeps the dialog", "ok\ncancel\n", "", kNoRecipient, nullptr},
  };
  for (const Case& c : cases) {
    const Run run = Work(c.script);
    if (!c.in_snap.empty()) {
      EXPECT_NE(run.snap.find(c.in_snap), std::string::npos) << c.what << "\n" << run.snap << run.journal;
    }
    if (c.message) {
      EXPECT_NE(run.journal.find(c.message), std::string::npos) << c.what << "\n" << run.journal;
    }
    if (c.absent) {
      EXPECT_TRUE(run.ok) << c.what << "\n" << run.journal;
      EXPECT_EQ(run.text.find(c.absent), std::string::npos) << c.what << "\n" << run.text;
    }
  }
  // The refused minutes beeped.
  EXPECT_NE(Work("click 803\ntype 805 75\ncancel\n").journal.find("beep: simple"), std::string::npos);
}

TEST_F(RecipientDialog, ListLimitAndDuplicates) {
  // Thirty numbers fill the list: the 31st is refused, and OK with a typed
  // number and a full list asks before going on without it.
  std::string script;
  for (int i = 1; i <= 31; ++i) script += "type 1004 " + std::to_string(100 + i) + "\nclick 1006\n";
  Run run = Work(script + "type 1004 999\nok\n");
  EXPECT_NE(run.journal.find(kListFull), std::string::npos) << run.journal;
  EXPECT_NE(run.journal.find("30个登记项目"), std::string::npos) << run.journal;
  ASSERT_TRUE(run.ok) << run.journal;
  size_t lines = 0;
  for (size_t at = run.text.find("@FANU="); at != std::string::npos; at = run.text.find("@FANU=", at + 1)) ++lines;
  EXPECT_EQ(lines, 30u);
  EXPECT_EQ(run.text.find("@FANU=132"), std::string::npos);

  // The same recipient twice asks first: Cancel keeps one, OK adds the copy.
  const std::string twice = "type 1001 Ann\ntype 1004 123\nclick 1006\ntype 1001 Ann\ntype 1004 123\n";
  run = Work(twice + "answer cancel\nclick 1006\nok\n");
  EXPECT_NE(run.journal.find(kDuplicate), std::string::npos) << run.journal;
  EXPECT_EQ(run.text.find("@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@FANU=123"), std::string::npos) << run.text;
  run = Work(twice + "answer ok\nclick 1006\nok\n");
  EXPECT_NE(run.text.find("@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@FANU=123"), std::string::npos) << run.text;

  // Delete and Edit: the first of two is taken back into the fields and
  // added again after the other.
  run = Work("type 1001 A\ntype 1004 111\nclick 1006\ntype 1004 222\nclick 1006\nselect 1008 A <111>\nclick 1032\nclick 1006\nok\n");
  ASSERT_TRUE(run.ok) << run.journal;
  EXPECT_LT(run.text.find("@FANU=222"), run.text.find("@FANU=111")) << run.text;
  run = Work("type 1001 A\ntype 1004 111\nclick 1006\ntype 1004 222\nclick 1006\nselect 1008 A <111>\nclick 1024\nok\n");
  EXPECT_EQ(run.text.find("@FANU=111"), std::string::npos) << run.text;
  EXPECT_NE(run.text.find("@FANU=222"), std::string::npos) << run.text;
  // OK with a typed number asks to add it.
  run = Work("type 1004 333\nok\n");
  EXPECT_NE(run.text.find("@FANU=333"), std::string::npos) << run.journal;
  // Add stays disabled without a number.
  EXPECT_NE(Work("click 1006\ncancel\n").journal.find("control 1006 is disabled"), std::string::npos);
}

TEST_F(RecipientDialog, DelayedSendAtTheTimeChosen) {
  // The up-down wraps: one step down from 00 minutes is 59.
  const Run run = Work("type 1004 1\nclick 1006\nclick 803\ntype 804 7\ntype 805 5\nclick 807 5 18\nok\n");
  ASSERT_TRUE(run.ok) << run.journal;
  EXPECT_NE(run.text.find("@DESE=07:04\""), std::string::npos) << run.text;
  const Run off = Work("type 1004 1\nclick 1006\nclick 803\ntype 804 7\nclick 803\nok\n");
  EXPECT_EQ(off.text.find("@DESE="), std::string::npos) << off.text;
}

// Browse opens the open-file dialog titled "打开" in the folder of the
// current file (when it exists) with the library's file types; a path that
// differs only in case keeps the current one, another becomes the file.
TEST_F(RecipientDialog, BrowseChoosesTheAddressBookFile) {
  fs::create_directories(root_.path() / "c" / "Books");
  Run run = Work("type 1034 C:\\Books\\old.kad\nfile C:\\BOOKS\\OLD.KAD\nclick 1035\nsnap s\ncancel\n");
  EXPECT_NE(run.journal.find("open dialog \"打开\" in C:\\Books, types"), std::string::npos) << run.journal;
  EXPECT_NE(run.snap.find("ComboBox id=1034 \"C:\\Books\\old.kad\""), std::string::npos) << run.snap;
  run = Work("type 1034 C:\\Books\\old.kad\nfile C:\\Books\\new.kad\nclick 1035\nsnap s\ncancel\n");
  EXPECT_NE(run.snap.find("ComboBox id=1034 \"C:\\Books\\new.kad\""), std::string::npos) << run.snap << run.journal;
  // A folder that is gone: the dialog starts where the system chooses.
  run = Work("type 1034 C:\\Gone\\old.kad\nfile cancel\nclick 1035\ncancel\n");
  EXPECT_EQ(run.journal.find("in C:\\Gone"), std::string::npos) << run.journal;
  EXPECT_NE(run.journal.find("open dialog \"打开\""), std::string::npos) << run.journal;
}

// Help and F1 show the recipient topic of the default help file beside the
// library; closing the dialog tells the viewer to quit for that file.
TEST_F(RecipientDialog, HelpShowsTheRecipientTopic) {
  velwin::htmlhelp::TakeJournal();
  Work("click 1017\nkey f1\ncancel\n");
  const auto journal = velwin::htmlhelp::TakeJournal();
  // No help file is installed here, so each topic is followed by the file
  // alone.
  std::vector<std::string> asked;
  for (const auto& r : journal) {
    std::string file = velwin::ToUtf8(r.file);
    file = file.substr(file.find_last_of("\\/") + 1);
    asked.push_back(r.command + " " + file + " " + velwin::ToUtf8(r.topic));
  }
  const std::vector<std::string> expected = {
      "topic velhelp.CHM /html/id_help_recipient.htm", "topic velhelp.CHM ",
      "topic velhelp.CHM /html/id_help_recipient.htm", "topic velhelp.CHM ", "close all velhelp.CHM "};
  EXPECT_EQ(asked, expected);
}

}  // namespace
