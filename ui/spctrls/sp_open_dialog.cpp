// Opening the special-pages dialogs and the list model's bookkeeping
// around them.
#include "sp_open_dialog.h"

#include "dsp_creator.h"
#include "sp_list_model.h"
#include "ui_command.h"

namespace Qvpf {

// Opens a special-pages dialog by name and keeps model 0's open mode and last action in step with
// the outcome. The add and edit functions save the last action and set the mode before the dialog
// runs, then settle the action and set the mode back to none. A name or selection without a dialog
// returns 0 before the model is touched.
int OpenSpecialPagesDialog(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, const std::string& name) {
  if (name.empty()) return 0;
  CDspCreator creator;
  std::unique_ptr<CDspBase> host = creator.CreateDialog(context, data, context && context->Permission(), name);
  auto* dialog = dynamic_cast<CDspDlg*>(host.get());
  // host owns the dialog, so it must stay in scope until Execute returns.
  if (!dialog) return 0;
  dialog->SetParentWindow(dialogWindow);
  return CUICmd_OpenDlg(dialog, data).Execute();
}

int OpenAddSpecialPagesDialog(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, const std::string& name) {
  int mode = kSPOpenNone;
  if (name == "DLG_D035_AddCovers") mode = kSPOpenAddCovers;
  else if (name == "DLG_D036_AddInserts") mode = kSPOpenAddInserts;
  else if (name == "DLG_D037_AddExceptions") mode = kSPOpenAddExceptions;
  else return 0;
  CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data, 0);
  const int last = model->GetLastAction();
  model->SetOpenMode(mode);
  const int result = OpenSpecialPagesDialog(context, data, dialogWindow, name);
  // A cancelled dialog puts the earlier action back, so a delete before it is still the last
  // action. Covers confirmed with OK but without a change leave the action as it stands.
  if (result != IDOK)
    model->SetLastAction(last);
  else if (mode != kSPOpenAddCovers || model->IsChanged())
    // The add codes are the open modes' numbers.
    model->SetLastAction(mode);
  model->SetOpenMode(kSPOpenNone);
  return result;
}

int EditSpecialPagesSelection(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, bool fromButton) {
  CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data, 0);
  int count = 0;
  const char* name = nullptr;
  switch (model->GetSelectionKind(&count)) {
    case kSPFrontCover:
    case kSPBackCover: name = "DLG_D035_AddCovers"; break;
    case kSPInsert: name = "DLG_D036_AddInserts"; break;
    case kSPException: name = "DLG_D037_AddExceptions"; break;
    default: return 0;
  }
  const int last = model->GetLastAction();
  model->SetOpenMode(kSPOpenEdit);
  const int result = OpenSpecialPagesDialog(context, data, dialogWindow, name);
  // From the button, OK counts as an edit only if the model changed; from a double click it always
  // does.
  if (result != IDOK)
    model->SetLastAction(last);
  else if (!fromButton || model->IsChanged())
    model->SetLastAction(kSPActionEdited);
  model->SetOpenMode(kSPOpenNone);
  return result;
}

}  // namespace Qvpf
