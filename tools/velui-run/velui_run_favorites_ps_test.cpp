// The favourites of a printer of the sample on the PostScript core, as a
// user meets them through velui-run: the paper/output tab's save and load
// buttons, the save dialog (a name, asked before it replaces a favourite,
// refused when the list is full), the load dialog, and the delete button
// of both; what the store keeps is read by velctl in a new process.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"
#include "testing/ddm_printer.h"

namespace {

// The sample installed on the PostScript core (its PPD instead of the GPD)
// as printer "Corvus", its language PostScript.
class VeluiRunFavoritesPs : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    velctl_test::VelctlFixture::SetUp();
    InstallSample(true, {}, "corvus.ppd");
    ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=PS").exit_code, 0);
  }
  std::string Journal() { return Read("journal.txt"); }
  // The favourites the registry lists, as velctl shows them.
  std::string Favorites() {
    const std::string stores = Tool("stores Corvus").out;
    const size_t at = stores.find("favourites:");
    return at == std::string::npos ? stores : stores.substr(at, stores.find('\n', at) - at);
  }
  std::string Setting(const std::string& name) {
    return SampleSheetFixture::Setting(Tool("features Corvus").out, name);
  }
};

// Paper/output tab: save 64212, load 65516. D018: name 65511, delete 65512,
// Save is its OK button (1). D019: name 65514, delete 65515.
TEST_F(VeluiRunFavoritesPs, TheTabShowsSaveAndLoadAndLoadIsDimmedWithoutFavorites) {
  const auto run = Sheet("tab 1\nsnap favorite_ps_tab\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  // The Unidrv core's combo and edit button are not this printer's.
  EXPECT_TRUE(Has(SnapLine("favorite_ps_tab", 64211), " hidden ")) << Read("favorite_ps_tab.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_ps_tab", 64978), " hidden ")) << Read("favorite_ps_tab.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_ps_tab", 64212), "\"Save...\" style=50010000 visible enabled"))
      << Read("favorite_ps_tab.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_ps_tab", 65516), "\"Load...\" style=58010000 visible disabled"))
      << Read("favorite_ps_tab.txt");
  ExpectPicture("favorite_ps_tab");
  EXPECT_EQ(Favorites(), "favourites:");
}

// The name typed decides the Save button; the row that stands for no
// favourite is no name. A new name is stored after Save and OK; a taken
// name is asked about (30) and replaced only on OK; with the list full a
// new name is refused (29), a taken one still replaced.
TEST_F(VeluiRunFavoritesPs, TheSaveDialogStoresAskingBeforeItReplaces) {
  auto run = Sheet("tab 1\nclick 64212\nsnap favorite_ps_save_empty\ntype 65511 <Not Selected>\n"
                   "snap favorite_ps_save_placeholder\ntype 65511 Office\nsnap favorite_ps_save\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("favorite_ps_save_empty", 1), "\"Save\" style=58010001 visible disabled"))
      << Read("favorite_ps_save_empty.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_ps_save_placeholder", 1), " disabled ")) << Read("favorite_ps_save_placeholder.txt");
  EXPECT_TRUE(Has(SnapLine("favorite_ps_save", 1), "\"Save\" style=50010001 visible enabled"))
      << Read("favorite_ps_save.txt");
  // No favourite is picked yet: nothing to delete.
  EXPECT_TRUE(Has(SnapLine("favorite_ps_save", 65512), " disabled ")) << Read("favorite_ps_save.txt");
  ExpectPicture("favorite_ps_save");
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_EQ(Favorites(), "favourites: Office");

  // The same name: asked; Cancel keeps the dialog and the favourite.
  ASSERT_EQ(Tool("set Corvus --save preferences Duplex=DuplexLongEdge").exit_code, 0);
  run = Sheet("tab 1\nclick 64212\ntype 65511 Office\nanswer cancel\nok\nsnap favorite_ps_asked\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Name Already Used\": Favorites already holds an entry named \"Office\"."))
      << Journal();
  EXPECT_TRUE(Has(Read("favorite_ps_asked.txt"), "\"Save Settings\"")) << Read("favorite_ps_asked.txt");

  // OK replaces it: the long edge is what a later load brings back.
  run = Sheet("tab 1\nclick 64212\ntype 65511 Office\nanswer ok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  ASSERT_EQ(Tool("set Corvus --save preferences Duplex=None").exit_code, 0);
  run = Sheet("tab 1\nclick 65516\nselect 65514 Office\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(Setting("Duplex"), "Duplex = DuplexLongEdge");

  // Eight favourites fill the list: a ninth is refused, a taken name is
  // still replaced.
  for (int i = 1; i < 8; ++i)
    ASSERT_EQ(Tool("set Corvus --save favorite F" + std::to_string(i) + " Copies=1").exit_code, 0);
  run = Sheet("tab 1\nclick 64212\ntype 65511 Ninth\nanswer ok\nok\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Limit Reached\": No more entries can be added to Favorites: at most 8 "))
      << Journal();
  EXPECT_FALSE(Has(Favorites(), "Ninth")) << Favorites();
  run = Sheet("tab 1\nclick 64212\ntype 65511 F3\nanswer ok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "Limit Reached")) << Journal();
}

// A favourite loaded through the load dialog and the sheet's OK: the
// job's header carries its settings; Cancel of the sheet keeps the
// settings as they were.
TEST_F(VeluiRunFavoritesPs, ALoadedFavoriteReachesTheJob) {
  ASSERT_EQ(Tool("set Corvus --save favorite TwoSided Duplex=DuplexLongEdge OutputColor=Color").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save preferences Duplex=None OutputColor=Gray").exit_code, 0);
  auto run = Sheet("tab 1\nclick 65516\nselect 65514 TwoSided\nsnap favorite_ps_load\nok\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("favorite_ps_load", 65514), "\"TwoSided\"")) << Read("favorite_ps_load.txt");
  // Nothing is locked on a driver as it comes.
  EXPECT_FALSE(Has(Journal(), "Settings Locked")) << Journal();
  ExpectPicture("favorite_ps_load");
  EXPECT_EQ(Setting("Duplex"), "Duplex = None");

  run = Sheet("tab 1\nclick 65516\nselect 65514 TwoSided\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(Setting("Duplex"), "Duplex = DuplexLongEdge");
  EXPECT_EQ(Setting("OutputColor"), "OutputColor = Color");
  const auto header = Tool("jobheader Corvus");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 0);
  EXPECT_TRUE(checked.ok) << checked.error << "\n" << header.out;
  EXPECT_TRUE(Has(header.out, "PDLTYPE=PDL[POSTSCRIPT]")) << header.out;
  EXPECT_FALSE(Has(header.out, "DUPLEXTYPE=SIMPLEX")) << header.out;
  EXPECT_FALSE(Has(header.out, "COLORMODE=GRAYSCALE")) << header.out;
}

// Delete asks (36) and takes the favourite off the registry at once: the
// dialog's Cancel does not bring it back. With no favourite picked the
// load dialog's OK reads nothing.
TEST_F(VeluiRunFavoritesPs, DeleteTakesAFavoriteOffAtOnce) {
  ASSERT_EQ(Tool("set Corvus --save favorite Gone Duplex=DuplexLongEdge").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save favorite Kept Duplex=DuplexShortEdge").exit_code, 0);
  auto run = Sheet("tab 1\nclick 65516\nselect 65514 Gone\nanswer ok\nclick 65515\nsnap favorite_ps_deleted\n"
                   "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Delete\": Delete \"Gone\"?")) << Journal();
  EXPECT_EQ(Favorites(), "favourites: Kept");
  const std::string dump = Read("favorite_ps_deleted.txt");
  EXPECT_FALSE(Has(dump, "Gone")) << dump;
  EXPECT_TRUE(Has(SnapLine("favorite_ps_deleted", 65515), " disabled ")) << dump;

  // The save dialog deletes the favourite named as well; a Cancel of the
  // question keeps it.
  run = Sheet("tab 1\nclick 64212\ntype 65511 Kept\nsnap favorite_ps_named\nanswer cancel\nclick 65512\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Delete\": Delete \"Kept\"?")) << Journal();
  EXPECT_EQ(Favorites(), "favourites: Kept");

  // The load dialog's OK with the row of no favourite leaves the settings.
  ASSERT_EQ(Tool("set Corvus --save preferences Duplex=None").exit_code, 0);
  run = Sheet("tab 1\nclick 65516\nselect 65514 <Not Selected>\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(Setting("Duplex"), "Duplex = None");
}

// Alt+D in the name field checks the name before the key goes on (Alt+D
// belongs to the delete button): a blank name is told of once, the focus
// stays in the field and nothing is stored; a good name passes silently.
TEST_F(VeluiRunFavoritesPs, AltDInTheNameFieldChecksTheNameOnce) {
  auto run = Sheet("tab 1\nclick 64212\nclick 65511\nkey space\nkey space\nkey D alt\nsnap favorite_ps_altd\n"
                   "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string journal = Journal();
  const std::string told = "message box \"Check the Text\": Name takes 1 to 63 ";
  ASSERT_TRUE(Has(journal, told)) << journal;
  EXPECT_EQ(journal.find(told, journal.find(told) + 1), std::string::npos) << journal;
  EXPECT_TRUE(Has(Read("favorite_ps_altd.txt"), "Edit id=1001 \"   \" style=50000080 visible enabled focused"))
      << Read("favorite_ps_altd.txt");
  EXPECT_EQ(Favorites(), "favourites:");

  run = Sheet("tab 1\nclick 64212\ntype 65511 Office\nkey D alt\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_EQ(Favorites(), "favourites: Office");
}

// The same printer with its render plug-in as well, so that a management
// program reaches the driver through a device context and can install a
// customization.
class VeluiRunFavoritesPsCustomized : public VeluiRunFavoritesPs {
 protected:
  void SetUp() override {
    velctl_test::VelctlFixture::SetUp();
    ASSERT_EQ(Admin(Qvps::ddm::testing::SampleDriverAddArgs(root() / "stage", "corvus.ppd")), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
    ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=PS").exit_code, 0);
  }
};

// A favourite kept before a distributor's customization locked the
// duplex: loading it tells of the locked settings (112) and they keep the
// customization's value; what is not locked comes from the favourite.
TEST_F(VeluiRunFavoritesPsCustomized, LoadingOnACustomizedDriverPutsTheLockedSettingsBack) {
  ASSERT_EQ(Tool("set Corvus --save favorite OneSided Duplex=None OutputColor=Gray").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Color").exit_code, 0);
  const auto installed = velwin::testing::RunTool(Machine() + Bin() + "velddm-client customize Corvus " +
                                                  std::string(VEL_SAMPLES) + "/corvus/corvus_locks.dxd --postscript");
  ASSERT_EQ(installed.exit_code, 0) << installed.out;
  ASSERT_EQ(Setting("Duplex"), "Duplex = DuplexLongEdge");
  const auto run = Sheet("tab 1\nclick 65516\nselect 65514 OneSided\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Settings Locked\": Some settings are fixed by the administrator"))
      << Journal();
  EXPECT_EQ(Setting("Duplex"), "Duplex = DuplexLongEdge");
  EXPECT_EQ(Setting("OutputColor"), "OutputColor = Gray");

}

}  // namespace
