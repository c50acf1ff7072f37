// The custom paper form dialog as a user meets it through velui-run:
// opened by "Custom Size" on the basic tab and by the device settings'
// forms button, a size typed and printed on, forms saved, picked and
// deleted, a name refused, the unit switched, and the dialog laid out as
// its pictures in the repository show it.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"

namespace {

// Basic tab: the paper size 1102. The dialog: saved forms 20484, the
// selected form's size text 20485, new form 20480, share 20481, Save
// 20482, Delete 20483, name 20491, width 20464, length 20466, the range
// text 20472, millimetres 20474, inches 20475, OK 1, Cancel 2.
class VeluiRunCustomForm : public velui_run_test::SampleSheetFixture {
 protected:
  static std::string Line(const std::string& dump, int id) { return DumpLine(dump, id); }
  // Selects a field's whole text, as a user does before typing over it.
  static std::string Retype(int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
  }
  // Opens the dialog from the basic tab, in millimetres.
  static std::string Open() { return "select 1102 Custom Size\nclick 20474\n"; }
  velwin::testing::ToolRun DeviceSheet(const std::string& script) {
    const auto path = root() / "device-script.txt";
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run device Corvus " + path.string() + " --out " +
                                    (root() / "out").string());
  }
  std::string Features() { return Tool("features Corvus").out; }
};

// A new size: the dialog opens on a new A4 form; 100 x 148 mm typed, OK
// asks whether to print on a size not saved, and the preferences keep it.
TEST_F(VeluiRunCustomForm, TypedSizeBecomesTheCustomSize) {
  const auto run = Sheet(Open() + "snap D052_mm\n" + Retype(20464, "100.0") + Retype(20466, "148.0") +
                         "key tab\nanswer ok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string opened = Read("D052_mm.txt");
  EXPECT_TRUE(Has(Line(opened, 20491), "\"Custom Form\"")) << opened;
  EXPECT_TRUE(Has(Line(opened, 20464), "\"210.0\"")) << opened;
  EXPECT_TRUE(Has(Line(opened, 20466), "\"297.0\"")) << opened;
  EXPECT_TRUE(Has(Line(opened, 20472), "Width 90.0 to 297.0 mm, length 139.7 to 1200.0 mm")) << opened;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Custom Size\"")) << Read("journal.txt");
  ExpectPicture("D052_mm");
  // Read back by another process.
  const std::string features = Features();
  for (const char* line : {"\nPaperSize = SpecifySize\n", "\nCustomPageWidth = 1000\n", "\nCustomPageLength = 1480\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
}

// Cancel in the dialog leaves the paper as it was; Cancel on the question
// keeps the dialog open.
TEST_F(VeluiRunCustomForm, CancelLeavesThePaper) {
  const auto run = Sheet(Open() + Retype(20464, "100.0") + "key tab\nanswer cancel\nok\nsnap still\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("still.txt"), "\"Custom Paper Form\"")) << Read("still.txt");
  EXPECT_TRUE(Has(Features(), "\nPaperSize = A4\n")) << Features();
}

// A width above the length is swapped with the warning and the dialog
// stays open.
TEST_F(VeluiRunCustomForm, WidthAboveLengthIsSwapped) {
  const auto run = Sheet(Open() + Retype(20466, "200.0") + "key tab\nanswer ok\nok\nsnap swapped\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Width and Length Exchanged\"")) << Read("journal.txt");
  const std::string swapped = Read("swapped.txt");
  EXPECT_TRUE(Has(Line(swapped, 20464), "\"200.0\"")) << swapped;
  EXPECT_TRUE(Has(Line(swapped, 20466), "\"210.0\"")) << swapped;
}

// A form of the user's own: saved as "Card", picked on OK; the job's paper
// is its keyword. Reopened, it is selected with Save grey; deleted, the
// dialog is back on a new form.
TEST_F(VeluiRunCustomForm, SavedFormIsPickedAndDeleted) {
  const auto run = Sheet(Open() + Retype(20491, "Card") + Retype(20464, "100.0") + Retype(20466, "148.0") +
                         "click 20482\nsnap saved\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string saved = Read("saved.txt");
  EXPECT_TRUE(Has(Line(saved, 20484), "Card")) << saved;
  EXPECT_TRUE(Has(Line(saved, 20485), "Card (3.9 x 5.8 in)")) << saved;
  // The document sheet may not change the printer's forms: share is off
  // and grey, the form the user's own.
  EXPECT_TRUE(Has(Line(saved, 20481), "disabled rect=(14,270)-(149,286) checked=0")) << saved;
  EXPECT_TRUE(Has(Line(saved, 20482), "disabled")) << saved;
  EXPECT_TRUE(Has(Features(), "\nPaperSize = QVL_1\n")) << Features();

  const auto again = Sheet(Open() + "snap reopened\nanswer yes\nclick 20483\nsnap deleted\ncancel\nok\n");
  ASSERT_EQ(again.exit_code, 0) << again.out;
  const std::string reopened = Read("reopened.txt");
  EXPECT_TRUE(Has(Line(reopened, 20491), "\"Card\"")) << reopened;
  EXPECT_TRUE(Has(Line(reopened, 20482), "disabled")) << reopened;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Delete Form\"")) << Read("journal.txt");
  const std::string deleted = Read("deleted.txt");
  EXPECT_TRUE(Has(Line(deleted, 20491), "\"Custom Form\"")) << deleted;
  EXPECT_FALSE(Has(Line(deleted, 20484), "Card")) << deleted;
}

// Saving a name the user has saved already asks before its size is
// replaced; margins kept for any other paper that leave no room on the new
// size refuse the overwrite with their warning.
TEST_F(VeluiRunCustomForm, OverwriteAsksAndChecksTheMargins) {
  const std::string card = Open() + Retype(20491, "Card") + Retype(20464, "100.0") + Retype(20466, "148.0");
  ASSERT_EQ(Sheet(card + "click 20482\ncancel\nok\n").exit_code, 0);
  const auto run = Sheet(card.substr(0, card.find(Retype(20464, "100.0"))) + Retype(20464, "120.0") +
                         "answer yes\nclick 20482\nsnap replaced\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Overwrite Form\"")) << Read("journal.txt");
  // The new form's length stays A4's 297 mm.
  EXPECT_TRUE(Has(Line(Read("replaced.txt"), 20485), "Card (4.7 x 11.7 in)")) << Read("replaced.txt");

  ASSERT_EQ(Tool("set Corvus --save preferences Margins_Left=600 Margins_Right=600").exit_code, 0);
  const auto refused = Sheet(Open() + Retype(20491, "Card") + Retype(20464, "110.0") +
                             "answer yes\nanswer ok\nclick 20482\nsnap refused\ncancel\nok\n");
  ASSERT_EQ(refused.exit_code, 0) << refused.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Size Not Valid\"")) << Read("journal.txt");
  EXPECT_TRUE(Has(Line(Read("refused.txt"), 20484), "Card; 4.7 x 11.7 in]")) << Read("refused.txt");
  EXPECT_TRUE(Has(Line(Read("refused.txt"), 20464), " focused ")) << Read("refused.txt");
}

// A name beginning with a space is refused and the last name comes back
// (a click on a text box types a space where its caret is, at the start).
TEST_F(VeluiRunCustomForm, NameBeginningWithASpaceIsRefused) {
  const auto run = Sheet(Open() + "click 20491\nkey home\nanswer ok\nkey tab\nsnap refused\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Form Name Not Valid\"")) << Read("journal.txt");
  EXPECT_TRUE(Has(Line(Read("refused.txt"), 20491), "\"Custom Form\"")) << Read("refused.txt");
}

// In inches the sizes and the range show in hundredths of an inch.
TEST_F(VeluiRunCustomForm, InchesSnapshot) {
  const auto run = Sheet("select 1102 Custom Size\nclick 20475\nsnap D052_inch\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string dump = Read("D052_inch.txt");
  EXPECT_TRUE(Has(Line(dump, 20464), "\"8.27\"")) << dump;
  EXPECT_TRUE(Has(Line(dump, 20466), "\"11.69\"")) << dump;
  EXPECT_TRUE(Has(Line(dump, 20472), "Width 3.54 to 11.69 in, length 5.50 to 47.24 in")) << dump;
  ExpectPicture("D052_inch");
}

// On the device settings the forms button opens the dialog to manage
// forms: OK is hidden and Cancel reads Close.
TEST_F(VeluiRunCustomForm, DeviceSettingsManageForms) {
  const auto run = DeviceSheet("click 20499\nsnap device\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string dump = Read("device.txt");
  EXPECT_TRUE(Has(Line(dump, 2), "\"Close\"")) << dump;
  EXPECT_TRUE(Has(Line(dump, 1), "hidden")) << dump;
}

// An administrator manages the printer's shared forms from the device
// settings: "Card" saved with share on is one of the printer's forms for
// every user.
TEST_F(VeluiRunCustomForm, AnAdministratorSharesAFormFromTheDeviceSettings) {
  const auto run = DeviceSheet("click 20499\nclick 20474\n" + Retype(20491, "Card") + Retype(20464, "100.0") +
                               Retype(20466, "148.0") + "snap before\nclick 20482\nsnap shared\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line(Read("before.txt"), 20481), " checked=1")) << Read("before.txt");
  EXPECT_FALSE(Has(Line(Read("before.txt"), 20481), "disabled")) << Read("before.txt");
  EXPECT_TRUE(Has(Line(Read("shared.txt"), 20484), "Card")) << Read("shared.txt");
  const auto forms = velwin::testing::RunTool(Machine() + Bin() + "veladmin form list");
  ASSERT_EQ(forms.exit_code, 0) << forms.out;
  EXPECT_TRUE(Has(forms.out, "Card")) << forms.out;

  // A user without that right: the printer's forms are read only.
  ASSERT_EQ(velwin::testing::RunTool(Machine() + Bin() + "veladmin setting set user.admin 0").exit_code, 0);
  ASSERT_EQ(DeviceSheet("click 20499\nsnap user\ncancel\ncancel\n").exit_code, 0);
  EXPECT_TRUE(Has(Line(Read("user.txt"), 20481), "disabled")) << Read("user.txt");
}

// The model keeps at most 20 of the printer's forms (shared by its users)
// and 20 of a user's own. With the printer's store full, an administrator
// turning on a new form is asked whether to keep it on this computer only:
// Cancel leaves both boxes as they were, OK turns sharing off and greys
// it. With the user's store full as well, a new form is refused.
TEST_F(VeluiRunCustomForm, TheFormLimitsAskOrRefuseANewForm) {
  for (int i = 1; i <= 20; ++i)
    ASSERT_EQ(velwin::testing::RunTool(Machine() + Bin() + "veladmin form add 'Shared " + std::to_string(i) + "' 100 " +
                                       std::to_string(140 + i))
                  .exit_code,
              0);
  const auto run = DeviceSheet("click 20499\nanswer cancel\nclick 20480\nsnap kept\nanswer ok\nclick 20480\n"
                               "snap asked\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string asked = "message box \"Too Many Forms\": At most 20 common forms can be registered. Register the "
                            "form on this computer only? -> ";
  EXPECT_TRUE(Has(Read("journal.txt"), asked + "Cancel")) << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), asked + "OK")) << Read("journal.txt");
  EXPECT_TRUE(Has(Line(Read("kept.txt"), 20480), " checked=0")) << Read("kept.txt");
  EXPECT_TRUE(Has(Line(Read("kept.txt"), 20481), " checked=1")) << Read("kept.txt");
  EXPECT_TRUE(Has(Line(Read("asked.txt"), 20480), " checked=1")) << Read("asked.txt");
  EXPECT_TRUE(Has(Line(Read("asked.txt"), 20481), "disabled rect=(14,270)-(149,286) checked=0")) << Read("asked.txt");

  // Twenty forms of the user's own fill the other store.
  std::string script = Open();
  for (int i = 1; i <= 20; ++i) script += Retype(20491, "Own " + std::to_string(i)) + "click 20482\n";
  ASSERT_EQ(Sheet(script + "cancel\nok\n").exit_code, 0);
  const auto full = DeviceSheet("click 20499\nanswer ok\nclick 20480\nsnap full\ncancel\ncancel\n");
  ASSERT_EQ(full.exit_code, 0) << full.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Too Many Forms\": At most 20 forms can be registered. -> OK"))
      << Read("journal.txt");
  EXPECT_TRUE(Has(Line(Read("full.txt"), 20480), " checked=0")) << Read("full.txt");
}

// The printing preferences may not change the printer's forms: a form an
// administrator shared is listed and can be picked, but its size boxes and
// Delete are grey; a form of the user's own can be deleted.
TEST_F(VeluiRunCustomForm, ASharedFormIsReadOnlyWithoutTheRight) {
  ASSERT_EQ(velwin::testing::RunTool(Machine() + Bin() + "veladmin form add Shared 120 160").exit_code, 0);
  const auto run = Sheet(Open() + Retype(20491, "Mine") + "click 20482\nsnap own\nselect 20484 Shared\nsnap shared\n"
                         "click 20480\nsnap added\n" + Retype(20491, "Second") + "click 20482\nsnap saved\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line(Read("own.txt"), 20483), "enabled")) << Read("own.txt");
  const std::string shared = Read("shared.txt");
  EXPECT_TRUE(Has(Line(shared, 20491), "\"Shared\"")) << shared;
  EXPECT_TRUE(Has(Line(shared, 20483), "disabled")) << shared;
  EXPECT_TRUE(Has(Line(shared, 20464), "disabled")) << shared;
  EXPECT_TRUE(Has(Line(shared, 20466), "disabled")) << shared;
  // A new form from there is the user's own, without a question.
  const std::string added = Read("added.txt");
  EXPECT_TRUE(Has(Line(added, 20480), " checked=1")) << added;
  EXPECT_TRUE(Has(Line(added, 20481), "disabled")) << added;
  EXPECT_TRUE(Has(Line(added, 20481), " checked=0")) << added;
  EXPECT_FALSE(Has(Read("journal.txt"), "message box")) << Read("journal.txt");
  // and Save keeps it.
  EXPECT_TRUE(Has(Line(Read("saved.txt"), 20484), "Second")) << Read("saved.txt");
}

// An administrator saving a shared form under the name of one of the
// system's own forms is refused, the name box taking the focus.
TEST_F(VeluiRunCustomForm, ASystemFormsNameIsRefused) {
  const auto run = DeviceSheet("click 20499\nclick 20474\n" + Retype(20491, "Letter") + Retype(20464, "100.0") +
                               "answer ok\nclick 20482\nsnap refused\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Form Not Registered\": The form \"Letter\" could not be registered."))
      << Read("journal.txt");
  const std::string refused = Read("refused.txt");
  EXPECT_TRUE(Has(Line(refused, 20491), " focused ")) << refused;
  EXPECT_FALSE(Has(Line(refused, 20484), "Letter")) << refused;
}

// A size beyond the printer's range typed and Enter pressed at once: the
// dialog stays open without a word, the text as typed ("DisplayOversizedPaper"
// is "Off"). Alt+D, the Delete button's key, checks the size first: the
// range message, the stored size back and the focus kept in the box.
TEST_F(VeluiRunCustomForm, AnOversizedSizeKeepsTheDialogAndAltDChecksIt) {
  const auto run = Sheet(Open() + Retype(20464, "5") + "key enter\nsnap kept\nanswer ok\nkey d alt\nsnap checked\n"
                         "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string kept = Read("kept.txt");
  EXPECT_TRUE(Has(kept, "\"Custom Paper Form\"")) << kept;
  EXPECT_TRUE(Has(Line(kept, 20464), "\"5\"")) << kept;
  const std::string journal = Read("journal.txt");
  const size_t first = journal.find("message box");
  ASSERT_NE(first, std::string::npos) << journal;
  EXPECT_EQ(journal.find("message box", first + 1), std::string::npos) << journal;
  const std::string checked = Read("checked.txt");
  EXPECT_TRUE(Has(Line(checked, 20464), "\"210.0\"")) << checked;
  EXPECT_TRUE(Has(Line(checked, 20464), " focused ")) << checked;
  EXPECT_TRUE(Has(Features(), "\nPaperSize = A4\n")) << Features();
}

}  // namespace
