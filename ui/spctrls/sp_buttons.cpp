// The special-pages buttons and add pictures over list model 0.
#include "sp_buttons.h"

#include "constraint/message/numbered_more.h"
#include "sp_dialog_steps.h"
#include "sp_list_model.h"
#include "sp_open_dialog.h"
#include "velwin/cursor.h"
#include "velwin/focus.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// Set by a move button that can move no further while it has the focus,
// so that the other move button takes the focus on its next refresh.
bool g_handOverMark = false;

CSP_ListViewDisplayInfo* ModelOf(IDataMgr* data) { return CSP_ListViewDisplayInfo::GetInstance(data, 0); }

void Post(CMsgInfo* record, HWND dialog) {
  if (record)
    record->PostRefreshRequest();
  else
    PostMessageW(dialog, UIM_REFRESH, 0, 0);
}

}  // namespace

CSP_ListViewDisplayInfo* CSPButtonBase::Model() { return ModelOf(data_); }

void CSPButtonBase::ApplyState(bool usable, HWND window) {
  SetDisplayState(usable ? GetDisplayState() : kDisplayDisabled, window);
}

void CSPButtonBase::PostRefresh(CMsgInfo* record) { Post(record, dialog_); }

bool CSPButtonBase::AskYesNo(UINT title, UINT body) {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  return CCstMessage_94(data_, strings, dialog_).ShowWith(title, body) == IDYES;
}

void CButton_SP_Edit::UpdateDisplayState(HWND window) {
  SetDisplayState(ModelOf(data_)->IsSelectionUniform() ? GetDisplayState() : kDisplayDisabled, window);
}

LRESULT CButton_SP_Edit::OnCommand(CMsgInfo* record) {
  OpenDialog(std::string());
  SetFocus(window_);
  Post(record, dialog_);
  return 1;
}

void CButton_SP_Edit::OpenDialog(const std::string&) { EditSpecialPagesSelection(context_, data_, dialog_, true); }

void CButton_SP_Delete::UpdateDisplayState(HWND window) { ApplyState(Model()->HasSelection(), window); }

LRESULT CButton_SP_Delete::OnCommand(CMsgInfo* record) {
  if (AskYesNo(4057, 4058) && Model()->DeleteSelectedAndSync(data_)) {
    Model()->SetLastAction(kSPActionDeleted);
    StoreSummary(data_, Model());
  }
  PostRefresh(record);
  SetFocus(window_);
  return 1;
}

void CButton_SP_DeleteAll::UpdateDisplayState(HWND window) { ApplyState(Model()->HasElements(), window); }

LRESULT CButton_SP_DeleteAll::OnCommand(CMsgInfo* record) {
  if (AskYesNo(4059, 4060) && Model()->DeleteAllAndSync(data_)) {
    Model()->SetLastAction(kSPActionCleared);
    StoreSummary(data_, Model());
  }
  PostRefresh(record);
  SetFocus(window_);
  return 1;
}

void CButton_SP_Undo::UpdateDisplayState(HWND window) {
  CSP_ListViewDisplayInfo* model = Model();
  const bool usable = model->CanUndo(data_);
  ApplyState(usable, window);
  const int last = model->GetLastAction();
  if (usable && GetDisplayState() == kDisplayNormal &&
      ((last == kSPActionDeleted && !model->HasElements()) || last == kSPActionCleared))
    SetFocus(window_);
}

LRESULT CButton_SP_Undo::OnCommand(CMsgInfo* record) {
  if (Model()->Undo(data_)) {
    Model()->SetLastAction(kSPActionUndone);
    StoreSummary(data_, Model());
  }
  PostRefresh(record);
  return 1;
}

CButton_SP_Move::CButton_SP_Move(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 std::string page)
    : CSPButtonBase(context, data, dialog, name, std::move(page)),
      direction_(name.find("DecreasePageOrder") != std::string::npos ? 1 : 0) {}

bool CButton_SP_Move::HandOverMarked() { return g_handOverMark; }

bool CButton_SP_Move::CanMove() { return direction_ == 0 ? Model()->CanMoveUp() : Model()->CanMoveDown(); }

bool CButton_SP_Move::Move() {
  if (direction_ == 0) return Model()->MoveSelectionUp();
  if (direction_ == 1) return Model()->MoveSelectionDown();
  return false;
}

void CButton_SP_Move::UpdateDisplayState(HWND window) {
  const bool usable = CanMove();
  ApplyState(usable, window);
  const DisplayState state = usable ? GetDisplayState() : kDisplayDisabled;
  if (state != kDisplayDisabled && state != kDisplayHidden && g_handOverMark) {
    SetFocus(window_);
    g_handOverMark = false;
  }
}

LRESULT CButton_SP_Move::OnCommand(CMsgInfo* record) {
  if (!CanMove()) return 1;
  if (Move()) {
    Model()->SetLastAction(kSPActionMoved);
    StoreSummary(data_, Model());
    if (!CanMove() && GetFocus() == window_) g_handOverMark = true;
  }
  PostRefresh(record);
  return 1;
}

void CButton_SP_AddCovers::OpenDialog(const std::string& name) {
  if (name == "DLG_D035_AddCovers") OpenAddSpecialPagesDialog(context_, data_, dialog_, name);
}

void CButton_SP_AddInserts::UpdateDisplayState(HWND window) { ApplyState(Model()->CanAddInsert(), window); }

void CButton_SP_AddInserts::OpenDialog(const std::string& name) {
  if (name == "DLG_D036_AddInserts") OpenAddSpecialPagesDialog(context_, data_, dialog_, name);
}

void CButton_SP_AddExceptions::UpdateDisplayState(HWND window) { ApplyState(Model()->CanAddException(), window); }

void CButton_SP_AddExceptions::OpenDialog(const std::string& name) {
  if (name == "DLG_D037_AddExceptions") OpenAddSpecialPagesDialog(context_, data_, dialog_, name);
}

void CButton_SP_Help::UpdateDisplayState(HWND) {
  if (ModelOf(data_)->GetLastAction() != kSPActionUndone) {
    focusTaken_ = false;
  } else if (!focusTaken_) {
    SetFocus(window_);
    focusTaken_ = true;
  }
}

void CActionBitmap_Covers::OpenDialog(const std::string& name) { OpenDialogByName(name); }

LRESULT CActionBitmap_Inserts::OnSetCursor() {
  return ModelOf(data_)->CanAddInsert() ? CActionBitmap_Covers::OnSetCursor() : 1;
}

bool CActionBitmap_Inserts::OnClickAction(CMsgInfo* record) {
  return ModelOf(data_)->CanAddInsert() ? CActionBitmap_Covers::OnClickAction(record) : true;
}

LRESULT CActionBitmap_Exceptions::OnSetCursor() {
  return ModelOf(data_)->CanAddException() ? CActionBitmap_Covers::OnSetCursor() : 1;
}

bool CActionBitmap_Exceptions::OnClickAction(CMsgInfo* record) {
  return ModelOf(data_)->CanAddException() ? CActionBitmap_Covers::OnClickAction(record) : true;
}

}  // namespace Qvpf
