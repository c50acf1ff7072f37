// The special-pages buttons and add pictures over list model 0.
#include "sp_buttons.h"

#include <cstdlib>

#include "constraint/message/numbered_more.h"
#include "sp_dialog_steps.h"
#include "sp_list_model.h"
#include "sp_open_dialog.h"
#include "velwin/cursor.h"
#include "velwin/focus.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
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

LRESULT CButton_SP_Move::Refresh(CMsgInfo*) {
  if (!info_) return 0;
  const unsigned flags = GetChangeFlags();
  const bool indexChanged = info_->UpdateCurrentIndex();
  ApplyChangeFlags(flags, indexChanged);
  SubclassButton();
  if (flags != 0 || indexChanged) RedrawArea();
  return 0;
}

void CButton_SP_Move::UpdateDisplayState(HWND window) {
  const bool usable = CanMove();
  ApplyState(usable, window);
  const DisplayState state = usable ? GetDisplayState() : kDisplayDisabled;
  if (state != kDisplayDisabled && state != kDisplayHidden && g_handOverMark) {
    SetFocus(window_);
    g_handOverMark = false;
  }
  std::string kind;
  const int picture = PictureFor(usable, state, &kind);
  if (picture != shownPicture_) {
    shownPicture_ = picture;
    if (window_) InvalidateRect(window_, nullptr, TRUE);
  }
}

void CButton_SP_Move::SetTitleText() {
  std::string kind;
  int id = 0;
  if (!ReadPicture(&kind, &id)) return CButton::SetTitleText();
  BuildTitleText();
  SetDlgItemTextW(dialog_, GetTitleItemId(), u"");
}

bool CButton_SP_Move::ReadPicture(std::string* kind, int* id) {
  std::vector<std::string> values;
  if (FAILED(data_->GetFeatureAttribute(GetFeatureName(), "*Bitmap:", &values)) || values.size() != 2) return false;
  *kind = values[0];
  *id = std::atoi(values[1].c_str());
  return *id > 0;
}

int CButton_SP_Move::PictureFor(bool usable, DisplayState state, std::string* kind) {
  int id = 0;
  if (!ReadPicture(kind, &id)) return 0;
  if (!usable || state == kDisplayDisabled || state == kDisplayHidden)
    return direction_ == 0 ? kCannotMoveUpPicture : kCannotMoveDownPicture;
  return id;
}

int CButton_SP_Move::PictureId() {
  const bool usable = CanMove();
  std::string kind;
  return PictureFor(usable, usable ? GetDisplayState() : kDisplayDisabled, &kind);
}

LRESULT CButton_SP_Move::ButtonWindowProc(CMsgInfo* record) {
  const LRESULT answer = CButton::ButtonWindowProc(record);
  if (record->message == WM_PAINT) RepaintPicture();
  return answer;
}

void CButton_SP_Move::RepaintPicture() {
  const bool usable = CanMove();
  std::string kind;
  const int id = PictureFor(usable, usable ? GetDisplayState() : kDisplayDisabled, &kind);
  if (id == 0 || !window_) return;
  HMODULE module = FindBitmapModule(data_, kind, id);
  MaskedBitmap picture;
  if (module &&
      MaskPicture(static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(WORD(id)), IMAGE_BITMAP, 0, 0, 0)),
                  &picture)) {
    if (HDC dc = GetDC(window_)) {
      RECT client{};
      GetClientRect(window_, &client);
      DrawMaskedPicture(dc, picture, (client.right - picture.width) / 2, (client.bottom - picture.height) / 2);
      ReleaseDC(window_, dc);
    }
  }
  FreeMaskedPicture(&picture);
}

void CButton_SP_Move::RedrawArea() {
  if (!window_) return;
  RECT rect{};
  GetWindowRect(window_, &rect);
  POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
  ScreenToClient(dialog_, &a);
  ScreenToClient(dialog_, &b);
  rect = RECT{a.x, a.y, b.x, b.y};
  RedrawWindow(dialog_, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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
