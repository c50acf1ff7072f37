/*
 * Runs the controls of the dialog that edits the favourites. They share one working copy, found
 * through the dialog's window: the list sets the current entry, the name and comment boxes show
 * and change it, and the buttons move or delete it. A control that changes the selection, the name
 * or the order posts a refresh request, and in a refresh the boxes load the current entry again.
 */
#include "favorite_edit_controls.h"

#include <cstdlib>

#include "favorite_node.h"
#include "select_favorite_combo.h"

#include "constraint/message/numbered_more.h"
#include "description/text/string_convert.h"
#include "description/textcheck/check_string_code.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/icon.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"

namespace Qvpf {
namespace {

// The mark of a user's favourite.
constexpr int kUserFavoriteIcon = 20642;

std::u16string StringModules(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

// Binds a control of the edit dialog to the working copy and the dialog's
// rules; false outside the dialog or for a feature the model lacks.
bool BindEditControl(CCtrlBase* control, IDataMgr* data, CToolTip* tooltip, CFavoriteDataCache** cache,
                     std::unique_ptr<CCstHandler_EditSetting>* handler) {
  *cache = EditDialogCache(control->GetDialogWindow());
  if (!*cache) {
    control->SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  *handler = std::make_unique<CCstHandler_EditSetting>(data->GetCstHandler(), data, *cache);
  // A control without a feature goes on with an empty feature name; the availability test below
  // then decides whether it is shown. The display info gets a raw pointer to the handler, which
  // the control owns.
  std::string feature;
  if (!data->GetFeature(control->GetName(), &feature)) feature.clear();
  control->SetDspInfo(CreateDspInfo(data, feature, handler->get()));
  if (tooltip && control->GetWindow()) tooltip->AddTool(control->GetWindow());
  if (!control->IsFeatureAvailable()) {
    control->SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

}  // namespace

// UpdateCurrentIndex applies the working copy's index straight to this list, so the names have to
// come in the order of the entries.
bool CDspInfo_SelectFavoriteList::LoadOptions(std::vector<OptionEntry>* list) {
  std::vector<std::u16string> names;
  cache_->GetNames(&names);
  for (const auto& name : names) list->push_back(OptionEntry{WStringToUtf8(name), name, 0});
  return true;
}

// An index outside the options falls back to 0: with three options, 2 stays 2, while 3 and -1
// become 0. True means that the selection has changed.
bool CDspInfo_SelectFavoriteList::UpdateCurrentIndex() {
  const int index = cache_->CurrentIndex();
  const unsigned next = index >= 0 && unsigned(index) < options_.size() ? unsigned(index) : 0;
  if (next == current_) return false;
  current_ = next;
  return true;
}

// A set info_ marks the list as ready, so a repeated call changes nothing. Without a working copy
// the list is hidden and stays unbound.
bool CListBox_FavoriteList::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  cache_ = EditDialogCache(dialog_);
  if (!cache_) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  info_ = std::make_unique<CDspInfo_SelectFavoriteList>(data_, cache_);
  if (tooltip && window_) tooltip->AddTool(window_);
  SetTitleText();
  return true;
}

std::u16string CListBox_FavoriteList::BuildTitleText() {
  const std::u16string text = LayoutItemString(data_, name_, "Name");
  return text.empty() ? text : DecorateTitleText(text);
}

void CListBox_FavoriteList::DrawStateIcon(DRAWITEMSTRUCT* item) {
  // An empty list box can ask for item -1, which as an unsigned number is above any count and so
  // is caught here too.
  if (!cache_ || item->itemID >= cache_->Entries().size()) return;
  const std::u16string& name = cache_->Entries()[item->itemID]->currentName;
  DrawFavoriteIcon(data_, item->hDC, FavoriteIconId(data_, cache_->Command(), name, kUserFavoriteIcon),
                   item->rcItem.left + 1, item->rcItem.top);
}

LRESULT CListBox_FavoriteList::CommitSelection(CMsgInfo* record) {
  const LRESULT sel = SendMessageW(window_, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives -1 when nothing is selected; the current entry then stays as it was, though
  // the refresh is still requested.
  if (sel >= 0 && cache_) cache_->SetCurrentIndex(int(sel));
  if (record) record->PostRefreshRequest();
  return 1;
}

bool CEditBox_FavoriteField::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  const bool bound = BindEditControl(this, data_, tooltip, &cache_, &handler_);
  if (!data_->GetFeature(name_, &feature_)) feature_.clear();
  return bound;
}

// While the box has the focus its text is left alone, so a refresh does not overwrite what the
// user is typing. Otherwise the current entry's text goes to the option, to lastAccepted_ and, if
// it differs, to the window.
LRESULT CEditBox_FavoriteField::Refresh(CMsgInfo* record) {
  const FavoriteEntry* entry = cache_ ? cache_->Current() : nullptr;
  if (entry && GetFocus() != window_) {
    const std::u16string text = EntryText(*entry);
    // The display info reads it back when the refresh below shows it.
    data_->SetOptionW(feature_, text);
    lastAccepted_ = text;
    if (GetText() != text) SetText(text);
  }
  return CEditBoxMBCS::Refresh(record);
}

void CEditBox_FavoriteField::UpdateValue() {
  CEditBoxMBCS::UpdateValue();
  // A built-in favourite's name and comment can be read, not changed.
  const DisplayState state = GetDisplayState();
  // Runs after the base class so that this state wins. A read-only box stays enabled, which lets
  // its text be selected and scrolled.
  EnableWindow(window_, state != kDisplayDisabled && state != kDisplayHidden);
  SendMessageW(window_, EM_SETREADONLY, state == kDisplayReadOnly, 0);
}

std::u16string CEditBox_FavoriteField::Strings() { return StringModules(data_); }

bool CEditBox_SettingName::IsInRange(const std::u16string& text) {
  if (!info_) return false;
  const int length = int(text.size());
  return length >= info_->GetMinLength() && length <= info_->GetMaxLength() && CheckCharacters(text, false) &&
         !IsWhiteSpaceText(text);
}

// Returns true when the name is taken over or there is nothing to change. The unchanged name is
// let through first, as the search for duplicates would otherwise find the entry itself. With
// report false a refusal shows no message.
bool CEditBox_SettingName::Accept(const std::u16string& text, bool report) {
  FavoriteEntry* entry = cache_ ? cache_->Current() : nullptr;
  if (!entry || text == entry->currentName) return true;
  if (!IsInRange(text)) {
    if (report) {
      // checking_ spans the message and the SetFocus, since both can send focus notifications back
      // to this box.
      checking_ = true;
      ShowInvalidMessage();
      SetText(entry->currentName);
      SetFocus(window_);
      checking_ = false;
    }
    return false;
  }
  // Unlike an invalid name, a name already in use stays in the box for the user to correct.
  if (cache_->Contains(text)) {
    if (report) {
      checking_ = true;
      CCstMessage_57(data_, Strings(), dialog_, "SelectFavoriteName", text).Show();
      SetFocus(window_);
      checking_ = false;
    }
    return false;
  }
  entry->currentName = text;
  lastAccepted_ = text;
  data_->SetOptionW(GetFeatureName(), text);
  return true;
}

LRESULT CEditBox_SettingName::CommitValue(CMsgInfo* record) {
  if (!info_ || !ShouldReportInvalid(record) || GetDisplayState() != kDisplayNormal) return 1;
  const FavoriteEntry* entry = cache_ ? cache_->Current() : nullptr;
  // Must be worked out before Accept, which overwrites currentName: after a change from "Draft" to
  // "Final" the two would compare equal and no refresh would be posted.
  const bool changed = entry && GetText() != entry->currentName;
  if (Accept(GetText(), true) && changed && record) record->PostRefreshRequest();
  return 1;
}

// A box that can't be edited counts as valid. False means that the name was refused and the user
// has been told.
bool CEditBox_SettingName::Validate() {
  if (!info_ || GetDisplayState() != kDisplayNormal) return true;
  return Accept(GetText(), true);
}

// There is no minimum length, so an empty comment is accepted, unlike an empty name.
bool CEditBox_CommentEdit::IsInRange(const std::u16string& text) {
  return info_ && int(text.size()) <= info_->GetMaxLength() && CheckCharacters(text, false);
}

LRESULT CEditBox_CommentEdit::CommitValue(CMsgInfo* record) {
  if (!info_ || !ShouldReportInvalid(record)) return 1;
  Validate();
  return 1;
}

// Writes a changed comment to the entry, lastAccepted_ and the option together, the same three
// that Refresh keeps in step. No search for duplicates is made, as two favourites may have the
// same comment.
bool CEditBox_CommentEdit::Validate() {
  FavoriteEntry* entry = cache_ ? cache_->Current() : nullptr;
  if (!info_ || !entry || GetDisplayState() != kDisplayNormal) return true;
  const std::u16string text = GetText();
  if (text == entry->comment) return true;
  if (!IsInRange(text)) return RefuseAndRestore();
  entry->comment = text;
  lastAccepted_ = text;
  data_->SetOptionW(GetFeatureName(), text);
  return true;
}

bool CButton_FavoriteEdit::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  return BindEditControl(this, data_, tooltip, &cache_, &handler_);
}

std::u16string CButton_FavoriteEdit::Strings() { return StringModules(data_); }

// Moves the current entry by step, unless an entry above it has the same name: with A, B, A and
// index 2, the entry at 0 matches and nothing moves. The click counts as handled either way. The
// focus returns to the button after the refresh request.
LRESULT CButton_FavoriteUp::Move(CMsgInfo* record, int step) {
  if (!record || HIWORD(record->wParam) != BN_CLICKED || !cache_) return 0;
  const FavoriteEntry* entry = cache_->Current();
  bool duplicate = false;
  for (int i = 0; entry && i < cache_->CurrentIndex(); ++i)
    if (cache_->Entries()[size_t(i)]->currentName == entry->currentName) duplicate = true;
  if (!duplicate && cache_->MoveCurrent(step)) record->PostRefreshRequest();
  SetFocus(window_);
  return 1;
}

LRESULT CButton_FavoriteUp::OnCommand(CMsgInfo* record) { return Move(record, -1); }

LRESULT CButton_FavoriteDelete::OnCommand(CMsgInfo* record) {
  if (!record || HIWORD(record->wParam) != BN_CLICKED || !cache_ || !cache_->Current()) return 0;
  // A copy, so the message's text doesn't depend on the entry. Any answer but OK leaves the list
  // as it is.
  const std::u16string name = cache_->Current()->currentName;
  if (CCstMessage_36(data_, Strings(), dialog_, GetFeatureName()).ShowWith(name) == IDOK) {
    cache_->DeleteCurrent();
    record->PostRefreshRequest();
  }
  return 1;
}

}  // namespace Qvpf
