// The booklet, poster, folding and trimmer dialogs and their controls.
#include "booklet_dialog.h"
#include "ctr_creator.h"
#include "dsp_creator.h"
#include "folding_dialog.h"
#include "poster_booklet_dialog.h"
#include "tab_registration.h"
#include "trimmer_dialog.h"

namespace Qvpf {

// Fills the two creators' tables, which tie a name to the function that makes its object. A dialog
// or control class here is reached by name, so the strings are part of the contract.
void RegisterBookletDialogs() {
  // The key is the class name, not the layout's: DLG_D016_BookletCreation and
  // DLG_D025_BookletFinishing both come out as CDlgBookletCreation.
  CDspCreator::RegisterDialog("CDlgBookletCreation", &CDspCreator::MakeTab<CDlgBookletCreation>);
  CDspCreator::RegisterDialog("CDlgPosterBooklet", &CDspCreator::MakeTab<CDlgPosterBooklet>);
  CDspCreator::RegisterDialog("CDlgFolding", &CDspCreator::MakeTab<CDlgFolding>);
  CDspCreator::RegisterDialog("CDlgTrimmerSquareFold", &CDspCreator::MakeTab<CDlgTrimmerSquareFold>);
  // The ControlMaker parameter fixes one signature for every MakeControl instance passed below.
  auto control = [](const char* name, CCtrCreator::ControlMaker make) { CCtrCreator::RegisterControl(name, make); };
  control("RBN_D016_Units", &CCtrCreator::MakeControl<CRadioButtons_BookletCreationUnits>);
  // The control's name is handed to the constructor, which lets one class serve several dialogs.
  // All three divide groups thus share the handler that lowers the sheet count.
  for (const char* name : {"RBN_D016_Divide", "RBN_D025_Divide", "RBN_D061_Divide"})
    control(name, &CCtrCreator::MakeControl<CRadioButtons_Divide>);
  for (const char* name : {"RBN_D016_BookletFinishing", "RBN_D025_BookletFinishing"})
    control(name, &CCtrCreator::MakeControl<CRadioButtons_BookletFinishing>);
  // Only these two names get the edit box that drops stapling after a commit; the D061 count is a
  // spin box of another class, registered below.
  for (const char* name : {"EDT_D016_SheetsPerSubsets", "EDT_D025_SheetsPerSubsets"})
    control(name, &CCtrCreator::MakeControl<CEditBox_SheetsPerSubsets>);
  // Both names need this class for the inch conversion; D061 has only a text for the centre
  // margin.
  for (const char* name : {"SPN_D016_CenterMarginWidth", "SPN_D025_CenterMarginWidth"})
    control(name, &CCtrCreator::MakeControl<CSpinEditBox_CenterMarginWidth>);
  control("TXT_D061_CenterMarginInfo", &CCtrCreator::MakeControl<CStaticText_CenterMarginInfo>);
  control("SPN_D061_SheetsPerSubsets", &CCtrCreator::MakeControl<CSpinEditBox_SheetsPerSubsets>);
  control("RBN_D014_FoldingType", &CCtrCreator::MakeControl<CRadioButtons_FoldingType>);
  // The four fold titles share one class, apart from the radio buttons they head.
  for (const char* name : {"TXT_D014_BIFOLDSINGLETITLE", "TXT_D014_BIFOLDMULTIPLETITLE", "TXT_D014_CTRIFOLDSINGLETITLE",
                           "TXT_D014_ZTRIFOLDSINGLETITLE"})
    control(name, &CCtrCreator::MakeControl<CStaticTextTitle_FoldingType>);
  control("CHK_D059_BookletTrim", &CCtrCreator::MakeControl<CCheckBox_TrimWidth>);
  for (const char* name : {"SPN_D059_TrimWidth", "SPN_D014_TrimWidth", "SPN_D061_TrimWidth"})
    control(name, &CCtrCreator::MakeControl<CSpinEditBox_TrimWidth>);
  control("TXT_D059_DisplayTrimWidth", &CCtrCreator::MakeControl<CStaticText_DisplayTrimWidth>);
  for (const char* name : {"TXT_D014_TrimmingSize", "TXT_D061_TrimmingSize"})
    control(name, &CCtrCreator::MakeControl<CStaticText_TrimmingSize>);
}

}  // namespace Qvpf
