// The host factory's tables, row by row: the class each known name makes
// (before its layout type is looked at), and, for a row whose class is not
// built yet, the generic host its layout type gives meanwhile.
#include "dsp_creator.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "accounting_dialog.h"
#include "accounting_registration.h"
#include "booklet_dialog.h"
#include "cac_password_dialog.h"
#include "folding_dialog.h"
#include "framework_test_util.h"
#include "poster_booklet_dialog.h"
#include "sp_add_dialogs.h"
#include "sp_registration.h"
#include "secure_print_dialog.h"
#include "separator_dialogs.h"
#include "setting_pages.h"
#include "size_dialogs.h"
#include "tab_classes.h"
#include "tab_registration.h"
#include "trimmer_dialog.h"
#include "user_details.h"

namespace Qvpf {
namespace {

struct Expected {
  std::vector<std::string_view> names;
  std::string_view className;
  std::function<bool(CDspBase*)> made;  // null: pending
};

template <class T>
std::function<bool(CDspBase*)> Is() {
  return [](CDspBase* host) { return dynamic_cast<T*>(host) != nullptr; };
}

template <class Host>
void ExpectRows(std::span<const CDspCreator::Row<Host>> rows, const std::vector<Expected>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].names, expected[i].names) << expected[i].className;
    EXPECT_EQ(rows[i].className, expected[i].className);
    EXPECT_EQ(rows[i].make != nullptr, bool(expected[i].made)) << expected[i].className << ": pending or not";
  }
}

// The names of the pending rows are declared with the layout type of their
// factory, those of the built rows with another one (the sample holds the
// basic tab and the secure-print dialog already).
std::string Declarations(const std::vector<Expected>& rows, const char* keyword, const char* otherKeyword) {
  std::string text;
  for (const Expected& row : rows)
    for (std::string_view name : row.names)
      if (name != "DLG_D002_SecurePrint" && name != "TAB_T013_Basic")
        text += std::string(row.made ? otherKeyword : keyword) + " " + std::string(name) + "\n{\n}\n";
  return text;
}

// The tab and dialog rows get their makers from the registration the
// plug-in makes.
class DspCreatorTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterTabClasses();
    RegisterSpecialPagesClasses();
    RegisterAccountingClasses();
    RegisterSizeDialogClasses();
    RegisterSeparatorsClasses();
  }
};

TEST_F(DspCreatorTest, EveryRowMakesItsClassAndPendingRowsTheirLayoutType) {
  const std::vector<Expected> tabs = {
      {{"TAB_T003_PaperOutput", "TAB_T019_General"}, "CTabPaperOutput", Is<CTabPaperOutput>()},
      {{"TAB_T007_Advanced"}, "CDspAdvanced", {}},
      {{"TAB_T008_AdvancedConfiguration"}, "CDspAdvancedConfiguration", {}},
      {{"TAB_T010_SpecialPages"}, "CTabSepcialPage", Is<CTabSepcialPage>()},
      {{"TAB_T006_LayoutWatermark"}, "CTabLayoutWatermark", {}},
      {{"TAB_T013_Basic", "TAB_T013_Basic_Marlo"}, "CTabBasic", Is<CTabBasic>()},
      {{"TAB_T014_WatermarkForm"}, "CTabWatermarkForm", {}},
      {{"TAB_T012_Fax"}, "CTabFax", Is<CTabFax>()},
      {{"TAB_T001_Configuration"}, "CTabConfiguration", Is<CTabConfiguration>()},
      {{"TAB_T016_TrayOutput", "TAB_T016_TrayOutput_Marlo"}, "CTabTrayOutput", Is<CTabTrayOutput>()},
  };
  const std::vector<Expected> dialogs = {
      {{"DLG_D066_AdvancedTraySelection"}, "CDlgAdvancedTraySelection", Is<CDlgAdvancedTraySelection>()},
      {{"DLG_D008_SeparatorsCovers"}, "CDlgSeparatorsCovers", Is<CDlgSeparatorsCovers>()},
      {{"DLG_D009_TransparencySeparators", "DLG_D060_TransparencySeparators"}, "CDlgTransparencySeparators", Is<CDlgTransparencySeparators>()},
      {{"DLG_D018_SaveSetting"}, "CDlgSaveSetting", {}},
      {{"DLG_D019_LoadSetting"}, "CDlgLoadSetting", {}},
      {{"DLG_D026_EditWatermark"}, "CDlgEditWatermark", {}},
      {{"DLG_D029_About"}, "CDlgAbout", {}},
      {{"DLG_D030_EnterUserDetails"}, "CDlgEnterUserDetails", Is<CDlgEnterUserDetails>()},
      {{"DLG_D035_AddCovers"}, "CDlgAddCovers", Is<CDlgAddCovers>()},
      {{"DLG_D036_AddInserts"}, "CDlgAddInserts", Is<CDlgAddInserts>()},
      {{"DLG_D037_AddExceptions"}, "CDlgAddExceptions", Is<CDlgAddExceptions>()},
      {{"DLG_D034_SpecifyPaperSize"}, "CDlgSpecifyPaperSize", Is<CDlgSpecifyPaperSize>()},
      {{"DLG_D010_MixedSizeSettings", "DLG_D010_MixedSizeSettings_Second"}, "CDlgMixedSizeSettings", {}},
      {{"D032_InstallableOptions"}, "CDlgSpecifyPaperSize", Is<CDlgSpecifyPaperSize>()},
      {{"DLG_D045_SpecialPages"}, "CDlgSepcialPage", Is<CDlgSepcialPage>()},
      {{"DLG_D040_SPSpecifyPaperSize"}, "CDlgSPSpecifyPaperSize", Is<CDlgSPSpecifyPaperSize>()},
      {{"DLG_D040_SPSpecifyPaperSize2nd"}, "CDlgSPSpecifyPaperSize2nd", Is<CDlgSPSpecifyPaperSize2nd>()},
      {{"DLG_D052_CustomForm"}, "CDlgCustomForm", {}},
      {{"DLG_D016_BookletCreation", "DLG_D025_BookletFinishing"}, "CDlgBookletCreation", Is<CDlgBookletCreation>()},
      {{"DLG_D048_EditSetting"}, "CDlgEditSetting", {}},
      {{"DLG_D058_SaveSetting"}, "CDlgFavoriteSaveSetting", {}},
      {{"DLG_D059_TrimmerSquareFold"}, "CDlgTrimmerSquareFold", Is<CDlgTrimmerSquareFold>()},
      {{"DLG_D014_Folding", "DLG_D014_FoldingWithTrimmer"}, "CDlgFolding", Is<CDlgFolding>()},
      {{"DLG_D061_PosterBooklet", "DLG_D061_PosterBookletWithTrimmer", "DLG_D061_PosterBooklet_Creep",
        "DLG_D061_PosterBookletWithTrimmer_Creep"},
       "CDlgPosterBooklet",
       Is<CDlgPosterBooklet>()},
      {{"DLG_D001_Accounting"}, "CDlgAccounting", Is<CDlgAccounting>()},
      {{"DLG_D002_SecurePrint"}, "CDlgSecurePrint", Is<CDlgSecurePrint>()},
      {{"DLG_D003_SamplePrint"}, "CDlgSamplePrint", Is<CDlgSamplePrint>()},
      {{"DLG_D092_PrivateMailBox"}, "CDlgPrivateMailbox", Is<CDlgPrivateMailbox>()},
      {{"DLG_D093_PublicMailBox"}, "CDlgPublicMailbox", Is<CDlgPublicMailbox>()},
      {{"DLG_D091_Feedmap", "DLG_D091_Feedmap_PostCard"}, "CDlgFeedmap", {}},
      {{"DLG_D094_CACPassword"}, "CDlgCACPassword", Is<CDlgCACPassword>()},
      {{"DLG_D038_BiDirectionalSetup"}, "CDlgBiDirectionalSetup", {}},
  };
  const std::vector<Expected> pages = {
      {{"CTAB_C002_ProFileSettings"}, "CDlgProFileSettings", {}},
      {{"CTAB_C004_EdgeErase"}, "CPropPageEdgeErase", Is<CPropPageEdgeErase>()},
      {{"CTAB_C008_BodyFinishingSettings"}, "CDlgBodyFinishingSettings", Is<CDlgBodyFinishingSettings>()},
  };
  ExpectRows(CDspCreator::TabRows(), tabs);
  ExpectRows(CDspCreator::DialogRows(), dialogs);
  ExpectRows(CDspCreator::PageRows(), pages);

  // The dialog's name with its prefix is not the known name: its layout
  // type decides (the sample's dialog); a name without a row made as a
  // dialog with pages.
  BuildSheet(Declarations(tabs, "*Tab:", "*Dialog:") + Declarations(dialogs, "*Dialog:", "*Tab:") +
             Declarations(pages, "*PropPage:", "*Tab:") +
             "*PropSheet: DLG_D098_PagesOnly\n{\n}\n");
  CDspCreator creator;
  const auto generic = [](CDspBase* host, const std::type_info& type) { return host && typeid(*host) == type; };
  for (const Expected& row : tabs)
    for (std::string_view name : row.names) {
      auto host = creator.CreateTab(&sheet_, data_.get(), true, std::string(name));
      EXPECT_TRUE(row.made ? row.made(host.get()) : generic(host.get(), typeid(CDspTab))) << name;
    }
  for (const Expected& row : dialogs)
    for (std::string_view name : row.names) {
      auto host = creator.CreateDialog(&sheet_, data_.get(), true, std::string(name));
      EXPECT_TRUE(row.made ? row.made(host.get()) : generic(host.get(), typeid(CDspDlg))) << name;
    }
  EXPECT_TRUE(generic(creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D032_InstallableOptions").get(),
                      typeid(CDspDlg)));
  EXPECT_TRUE(generic(creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D098_PagesOnly").get(),
                      typeid(CDspPropSheet)));
  for (const Expected& row : pages)
    for (std::string_view name : row.names) {
      auto page = creator.CreatePage(&sheet_, data_.get(), true, std::string(name));
      EXPECT_TRUE(row.made ? row.made(page.get()) : generic(page.get(), typeid(CDspPropPage))) << name;
    }

  // A known name of the wrong kind is nothing; an undeclared name is the
  // layout's refusal.
  EXPECT_EQ(creator.CreateTab(&sheet_, data_.get(), true, "DLG_D029_About"), nullptr);
  EXPECT_EQ(creator.CreatePage(&sheet_, data_.get(), true, "TAB_T007_Advanced"), nullptr);
  EXPECT_THROW(creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D099_Undeclared"), std::invalid_argument);
  EXPECT_THROW(creator.CreateTab(&sheet_, data_.get(), true, "TAB_T099_Undeclared"), std::invalid_argument);
}

}  // namespace
}  // namespace Qvpf
