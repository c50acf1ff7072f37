#include "sp_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "sp_add_dialogs.h"
#include "sp_buttons.h"
#include "sp_list_view.h"
#include "sp_option_bitmap.h"
#include "sp_option_combos.h"
#include "sp_page_box.h"
#include "sp_paper_combo.h"
#include "sp_paper_defaults.h"
#include "sp_paper_menus.h"
#include "sp_paper_summary.h"

namespace Qvpf {
namespace {

template <class Made>
std::unique_ptr<CCtrlBase> MakePicture(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                       const std::string&) {
  return std::make_unique<Made>(context, data, dialog, name);
}

// The same item on the tab and in the dialog: KIND_T010_NAME, KIND_D045_NAME.
void RegisterOnTabAndDialog(const char* kind, const char* name, CCtrCreator::ControlMaker make) {
  for (const char* page : {"_T010_", "_D045_"}) CCtrCreator::RegisterControl(std::string(kind) + page + name, make);
}

}  // namespace

void RegisterSpecialPagesClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterOnTabAndDialog("LST", "SpecialPagesSummary", &CCtrCreator::MakeControl<CListView_SP_Summary>);
    RegisterOnTabAndDialog("BTN", "SpecialPagesEdit", &CCtrCreator::MakeControl<CButton_SP_Edit>);
    RegisterOnTabAndDialog("BTN", "SpecialPagesDelete", &CCtrCreator::MakeControl<CButton_SP_Delete>);
    RegisterOnTabAndDialog("BTN", "SpecialPagesDeleteAll", &CCtrCreator::MakeControl<CButton_SP_DeleteAll>);
    RegisterOnTabAndDialog("BTN", "IncreasePageOrder", &CCtrCreator::MakeControl<CButton_SP_Move>);
    RegisterOnTabAndDialog("BTN", "DecreasePageOrder", &CCtrCreator::MakeControl<CButton_SP_Move>);
    RegisterOnTabAndDialog("BTN", "SpecialPagesUndo", &CCtrCreator::MakeControl<CButton_SP_Undo>);
    RegisterOnTabAndDialog("BTN", "AddCovers", &CCtrCreator::MakeControl<CButton_SP_AddCovers>);
    RegisterOnTabAndDialog("BTN", "AddInserts", &CCtrCreator::MakeControl<CButton_SP_AddInserts>);
    RegisterOnTabAndDialog("BTN", "AddExceptions", &CCtrCreator::MakeControl<CButton_SP_AddExceptions>);
    RegisterOnTabAndDialog("BTN", "SpecialPagesHelp", &CCtrCreator::MakeControl<CButton_SP_Help>);
    RegisterOnTabAndDialog("BMP", "AddCovers", &MakePicture<CActionBitmap_Covers>);
    RegisterOnTabAndDialog("BMP", "AddInserts", &MakePicture<CActionBitmap_Inserts>);
    RegisterOnTabAndDialog("BMP", "AddExceptions", &MakePicture<CActionBitmap_Exceptions>);
    for (const char* name : {"EDT_D036_InsertPages", "EDT_D037_ExceptionPages"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_Pages>);
    CCtrCreator::RegisterControl("BMP_D037_ExceptionDuplex", &CCtrCreator::MakeControl<CSelectOptionBitmap_NoChange>);
    CCtrCreator::RegisterControl("CMB_D035_CoverOptions", &CCtrCreator::MakeControl<CComboBox_CoverOptions>);
    CCtrCreator::RegisterControl("CMB_D036_InsertOptions", &CCtrCreator::MakeControl<CComboBox_InsertOptions>);
    for (const char* name : {"CMB_D037_ExceptionDuplex", "CMB_D039_SPPaperSize", "CMB_D039_SPPaperSize2nd",
                             "CMB_D039_SPPaperColor", "CMB_D039_SPPaperColor2nd", "CMB_D039_SPPaperType",
                             "CMB_D039_SPPaperType2nd"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_NoChange>);
    for (const char* name :
         {"BTN_D035_Defaults", "BTN_D036_Defaults", "BTN_D037_Defaults", "BTN_D039_Defaults", "BTN_D039_Defaults2nd"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_DefaultSPPaper>);
    for (const char* name : {"EDT_D035_CoverPaperSummary", "EDT_D035_BackCoverPaperSummary",
                             "EDT_D035_JobSettingReferenceSummary", "EDT_D036_InsertPaperSummary",
                             "EDT_D036_JobSettingReferenceSummary", "EDT_D037_ExceptionPaperSummary",
                             "EDT_D037_JobSettingReferenceSummary", "EDT_D039_SPPaperSummary",
                             "EDT_D039_SPPaperSummary2nd"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_SPPaperSummary>);
    for (const char* name :
         {"MN_CoverSelectPaper", "MN_BackCoverSelectPaper", "MN_InsertSelectPaper", "MN_ExceptionSelectPaper"})
      CCtrCreator::RegisterMenuEntry(name, &CCtrCreator::MakeMenuEntry<CMenu_SPSelectPaper>);
    for (const char* name : {"MI_SPPaperInDevice", "MI_SPPaperInDevice2nd"})
      CCtrCreator::RegisterMenuEntry(name, &CCtrCreator::MakeMenuEntry<CMenuItems_SPPaperInDevice>);
    CCtrCreator::RegisterMenuEntry("MI_SPNoChange", &CCtrCreator::MakeMenuEntry<CMenuAction_SPNoChange>);
    for (const char* name : {"MI_SPTray8Inserter", "MI_SPTray8Inserter2nd"})
      CCtrCreator::RegisterMenuEntry(name, &CCtrCreator::MakeMenuEntry<CMenuAction_SPTray8Inserter>);
    for (const char* paper : {"Size", "Color", "Type"})
      for (const char* page : {"Cover", "BackCover", "Insert", "Exception"})
        CCtrCreator::RegisterMenuEntry(std::string("MI_") + page + "Paper" + paper,
                                       &CCtrCreator::MakeMenuEntry<CMenuItems_SPPaper>);
    CDspCreator::RegisterDialog("CDlgSepcialPage", &CDspCreator::MakeTab<CDlgSepcialPage>);
    CDspCreator::RegisterDialog("CDlgAddCovers", &CDspCreator::MakeTab<CDlgAddCovers>);
    CDspCreator::RegisterDialog("CDlgAddInserts", &CDspCreator::MakeTab<CDlgAddInserts>);
    CDspCreator::RegisterDialog("CDlgAddExceptions", &CDspCreator::MakeTab<CDlgAddExceptions>);
  });
}

}  // namespace Qvpf
