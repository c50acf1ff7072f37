// The host factory's tables, and the layout types of the other names:
// 1 tab, 2 dialog, 3 dialog with pages, 4 page of such a dialog.
#include "dsp_creator.h"

#include <algorithm>

namespace Qvpf {
namespace {

template <class Host, class Made>
std::unique_ptr<Host> Make(CSystemUIInfo* context, IDataMgr* data, const std::string& name, bool permission) {
  return std::make_unique<Made>(context, data, name, permission);
}

template <class Host>
const CDspCreator::Row<Host>* FindRow(std::span<const CDspCreator::Row<Host>> rows, const std::string& name) {
  for (const auto& row : rows)
    if (std::find(row.names.begin(), row.names.end(), name) != row.names.end()) return &row;
  return nullptr;
}

using TabRow = CDspCreator::Row<CDspBase>;
using PageRow = CDspCreator::Row<CDspPropPage>;
constexpr auto kPending = nullptr;

// The makers of the built tab classes come with their registration.
TabRow kTabRows[] = {
    {{"TAB_T003_PaperOutput", "TAB_T019_General"}, "CTabPaperOutput", kPending},
    {{"TAB_T007_Advanced"}, "CDspAdvanced", kPending},
    {{"TAB_T008_AdvancedConfiguration"}, "CDspAdvancedConfiguration", kPending},
    {{"TAB_T010_SpecialPages"}, "CTabSepcialPage", kPending},
    {{"TAB_T006_LayoutWatermark"}, "CTabLayoutWatermark", kPending},
    {{"TAB_T013_Basic", "TAB_T013_Basic_Marlo"}, "CTabBasic", kPending},
    {{"TAB_T014_WatermarkForm"}, "CTabWatermarkForm", kPending},
    {{"TAB_T012_Fax"}, "CTabFax", kPending},
    {{"TAB_T001_Configuration"}, "CTabConfiguration", kPending},
    {{"TAB_T016_TrayOutput", "TAB_T016_TrayOutput_Marlo"}, "CTabTrayOutput", kPending},
};

TabRow kDialogRows[] = {
    {{"DLG_D066_AdvancedTraySelection"}, "CDlgAdvancedTraySelection", kPending},
    {{"DLG_D008_SeparatorsCovers"}, "CDlgSeparatorsCovers", kPending},
    {{"DLG_D009_TransparencySeparators", "DLG_D060_TransparencySeparators"}, "CDlgTransparencySeparators", kPending},
    {{"DLG_D018_SaveSetting"}, "CDlgSaveSetting", kPending},
    {{"DLG_D019_LoadSetting"}, "CDlgLoadSetting", kPending},
    {{"DLG_D026_EditWatermark"}, "CDlgEditWatermark", kPending},
    {{"DLG_D029_About"}, "CDlgAbout", kPending},
    {{"DLG_D030_EnterUserDetails"}, "CDlgEnterUserDetails", kPending},
    {{"DLG_D035_AddCovers"}, "CDlgAddCovers", kPending},
    {{"DLG_D036_AddInserts"}, "CDlgAddInserts", kPending},
    {{"DLG_D037_AddExceptions"}, "CDlgAddExceptions", kPending},
    {{"DLG_D034_SpecifyPaperSize"}, "CDlgSpecifyPaperSize", kPending},
    {{"DLG_D010_MixedSizeSettings", "DLG_D010_MixedSizeSettings_Second"}, "CDlgMixedSizeSettings", kPending},
    // Known without the dialog prefix only.
    {{"D032_InstallableOptions"}, "CDlgSpecifyPaperSize", kPending},
    {{"DLG_D045_SpecialPages"}, "CDlgSepcialPage", kPending},
    {{"DLG_D040_SPSpecifyPaperSize"}, "CDlgSPSpecifyPaperSize", kPending},
    {{"DLG_D040_SPSpecifyPaperSize2nd"}, "CDlgSPSpecifyPaperSize2nd", kPending},
    {{"DLG_D052_CustomForm"}, "CDlgCustomForm", kPending},
    {{"DLG_D016_BookletCreation", "DLG_D025_BookletFinishing"}, "CDlgBookletCreation", kPending},
    {{"DLG_D048_EditSetting"}, "CDlgEditSetting", kPending},
    {{"DLG_D058_SaveSetting"}, "CDlgFavoriteSaveSetting", kPending},
    {{"DLG_D059_TrimmerSquareFold"}, "CDlgTrimmerSquareFold", kPending},
    {{"DLG_D014_Folding", "DLG_D014_FoldingWithTrimmer"}, "CDlgFolding", kPending},
    {{"DLG_D061_PosterBooklet", "DLG_D061_PosterBookletWithTrimmer", "DLG_D061_PosterBooklet_Creep",
      "DLG_D061_PosterBookletWithTrimmer_Creep"},
     "CDlgPosterBooklet",
     kPending},
    {{"DLG_D001_Accounting"}, "CDlgAccounting", kPending},
    {{"DLG_D002_SecurePrint"}, "CDlgSecurePrint", kPending},
    {{"DLG_D003_SamplePrint"}, "CDlgSamplePrint", kPending},
    {{"DLG_D092_PrivateMailBox"}, "CDlgPrivateMailbox", kPending},
    {{"DLG_D093_PublicMailBox"}, "CDlgPublicMailbox", kPending},
    {{"DLG_D091_Feedmap", "DLG_D091_Feedmap_PostCard"}, "CDlgFeedmap", kPending},
    {{"DLG_D094_CACPassword"}, "CDlgCACPassword", kPending},
    {{"DLG_D038_BiDirectionalSetup"}, "CDlgBiDirectionalSetup", kPending},
};

PageRow kPageRows[] = {
    {{"CTAB_C002_ProFileSettings"}, "CDlgProFileSettings", kPending},
    {{"CTAB_C004_EdgeErase"}, "CPropPageEdgeErase", kPending},
    {{"CTAB_C008_BodyFinishingSettings"}, "CDlgBodyFinishingSettings", kPending},
};

}  // namespace

std::span<const CDspCreator::Row<CDspBase>> CDspCreator::TabRows() { return kTabRows; }

namespace {

// Hands the maker to every row of the class; false when none names it.
template <class Row, size_t N>
bool RegisterRows(Row (&rows)[N], std::string_view className, decltype(Row::make) make) {
  bool found = false;
  for (auto& row : rows)
    if (row.className == className) {
      row.make = make;
      found = true;
    }
  return found;
}

}  // namespace

bool CDspCreator::RegisterTab(std::string_view className, TabMaker make) {
  return RegisterRows(kTabRows, className, make);
}

bool CDspCreator::RegisterDialog(std::string_view className, TabMaker make) {
  return RegisterRows(kDialogRows, className, make);
}

bool CDspCreator::RegisterPage(std::string_view className, PageMaker make) {
  return RegisterRows(kPageRows, className, make);
}

std::span<const CDspCreator::Row<CDspBase>> CDspCreator::DialogRows() { return kDialogRows; }

std::span<const CDspCreator::Row<CDspPropPage>> CDspCreator::PageRows() { return kPageRows; }

std::unique_ptr<CDspBase> CDspCreator::CreateTab(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                 const std::string& name) {
  if (const auto* row = FindRow(TabRows(), name); row && row->make) return row->make(context, data, name, permission);
  if (data->GetLayoutTypeID(name) != 1) return nullptr;
  return std::make_unique<CDspTab>(context, data, name, permission);
}

std::unique_ptr<CDspBase> CDspCreator::CreateDialog(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                    const std::string& name) {
  if (const auto* row = FindRow(DialogRows(), name); row && row->make)
    return row->make(context, data, name, permission);
  switch (data->GetLayoutTypeID(name)) {
    case 2: return std::make_unique<CDspDlg>(context, data, name, permission);
    case 3: {
      auto sheet = std::make_unique<CDspPropSheet>(context, data, name, permission);
      sheet->CreatePages();
      return sheet;
    }
    default: return nullptr;
  }
}

std::unique_ptr<CDspPropPage> CDspCreator::CreatePage(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                      const std::string& name) {
  const DWORD type = data->GetLayoutTypeID(name);
  if (const auto* row = FindRow(PageRows(), name); row && row->make) return row->make(context, data, name, permission);
  if (type != 4) return nullptr;
  return std::make_unique<CDspPropPage>(context, data, name, permission);
}

}  // namespace Qvpf
