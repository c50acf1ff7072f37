/*
 * Runs the name box, the OK button and the delete button of the favourites dialog. They meet in
 * two places: the current name, kept as the kSettingNameFeature option of the data manager, and
 * the dialog's favourite info, which holds the stored names and a refill flag. A control changes
 * the option and in most cases posts a refresh; the list, the selection and the enabled states are
 * then worked out again from that shared state. Deleting also sets the refill flag, so that the
 * next update reloads the names.
 */
#include "favorite_ps_controls.h"

#include "constraint/message/numbered_more.h"
#include "description/text/string_convert.h"
#include "description/textcheck/check_string_code.h"
#include "favorite_ps_dialogs.h"
#include "hot_key_event.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// The constraint state that shows a control disabled.
constexpr int kDeleteDisabledState = 9;
// A name longer than this is not looked at.
constexpr size_t kLongestChecked = 256;

}  // namespace

// Stored names come first, up to the maximum count, and a negative maximum counts as 0. The
// placeholder is added last even when there are no names, and UpdateCurrentIndex relies on that
// position.
bool CDspInfo_FavoriteNames_PS::LoadOptions(std::vector<OptionEntry>* list) {
  CFavoriteRegInfo* names = info_->RegInfo();
  const DWORD most = DWORD(std::max(info_->UIInfo()->GetMaxCount(), 0));
  for (DWORD i = 0; i < names->GetCount() && i < most; ++i) {
    const std::u16string name = names->GetName(i);
    list->push_back(OptionEntry{WStringToUtf8(name), name, 0});
  }
  list->push_back(OptionEntry{{}, FavoritePlaceholder(data_), 0});
  return true;
}

// Reloads only when the refill flag is set and clears it afterwards, so one deletion causes one
// reload.
bool CDspInfo_FavoriteNames_PS::UpdateOptionStates() {
  if (!info_->UIInfo()->NeedsRefill()) return false;
  ReloadOptions();
  info_->UIInfo()->SetRefill(false);
  return true;
}

bool CDspInfo_FavoriteNames_PS::UpdateCurrentIndex() {
  const std::u16string name = CurrentSettingName(data_);
  unsigned index = options_.empty() ? 0 : unsigned(options_.size() - 1);
  // The last entry is the placeholder and is left out of the search; it stays selected when the
  // name is empty or not stored. With three names there are four options: 0 to 2 are compared and
  // 3 is the default.
  for (unsigned i = 0; i + 1 < options_.size(); ++i)
    if (!name.empty() && options_[i].displayName == name) {
      index = i;
      break;
    }
  const bool changed = index != current_ || name != text_;
  current_ = index;
  text_ = name;
  return changed;
}

bool CEditComboBox_Favorite_PS::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  favInfo_ = FavoriteDialogInfo(dialog_);
  if (!favInfo_) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  if (!CEditComboBox_Favorite::Initialize(tooltip)) return false;
  // CommitSelection casts info_ to this type, so nothing else may be stored there.
  auto info = std::make_unique<CDspInfo_FavoriteNames_PS>(data_, favInfo_);
  info->SetFeature(kSettingNameFeature);
  info_ = std::move(info);
  SetupComboEditLimit(kSettingNameFeature);
  return true;
}

LRESULT CEditComboBox_Favorite_PS::CommitSelection(CMsgInfo* record) {
  auto* names = static_cast<CDspInfo_FavoriteNames_PS*>(info_.get());
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers -1 when nothing is selected; the option then keeps its value, though the
  // refresh is still posted. Picking the placeholder stores an empty name.
  if (names && sel >= 0 && unsigned(sel) < names->GetOptionCount()) {
    const unsigned index = names->ListIndexToOptionIndex(unsigned(sel));
    data_->SetOptionW(kSettingNameFeature, names->IsPlaceholder(index) ? u"" : names->GetOptionDisplayName(index));
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

// The placeholder shown in the field counts as no name, so callers need to test only for an empty
// string.
std::u16string CEditComboBox_Favorite_PS::TypedName() {
  const std::u16string text = GetEditText();
  return text == FavoritePlaceholder(data_) ? std::u16string() : text;
}

void CEditComboBox_Favorite_PS::RefuseName(const std::u16string& previous) {
  // Until the focus is back in the field its kill-focus check must not run:
  // the message box hands the focus back to the field, and taking it to the
  // combo from there would check the field again, and so on without end
  // while the text put back is no valid name either (a blank one).
  editFlags_ |= kMessageShown;
  if (IsPjlUtf8SupportedDm(data_))
    CCstMessage_119(data_, FavoriteStringModules(data_), dialog_, kSettingNameFeature).Show();
  else
    CCstMessage_24(data_, FavoriteStringModules(data_), dialog_, kSettingNameFeature).Show();
  SetComboEditText(previous);
  SetFocus(window_);
  // Clears this one bit and leaves the other edit flags alone.
  editFlags_ &= uint8_t(~kMessageShown);
}

bool CEditComboBox_Favorite_PS::OnEditUpdate(CMsgInfo* record) {
  const std::u16string text = TypedName();
  const std::u16string previous = CurrentSettingName(data_);
  // The field shown again after a refresh is no change of the user's.
  if (text == previous) return true;
  if (!text.empty() && !IsValidName(text, false)) {
    RefuseName(previous);
    return false;
  }
  // An empty text gets here without the name check and clears the current name. A refused one has
  // already been replaced by the previous name.
  data_->SetOptionW(kSettingNameFeature, text);
  if (record) record->PostRefreshRequest();
  return true;
}

LRESULT CEditComboBox_Favorite_PS::EditWindowProc(CMsgInfo* record) {
  // The delete key action sees each message first. A result other than 0 ends the handling;
  // otherwise the message goes on to the window procedure kept in previous_.
  if (const LRESULT handled = CHotKeyEvent_DeleteAction(record, data_, this, edit_, dialog_).Execute()) return handled;
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, edit_, record->message, record->wParam, record->lParam);
}

bool CEditComboBox_Favorite_PS::OnEditKillFocus(CMsgInfo* record) {
  if (!ShouldCheckOnKillFocus(record) || TypedName().empty()) return true;
  return Validate();
}

bool CEditComboBox_Favorite_PS::Validate() {
  std::u16string text = TypedName();
  // A text of 300 characters is cut to 256, and the cut form is what gets checked and stored.
  if (text.size() > kLongestChecked) text.resize(kLongestChecked);
  // No name at all is the dialog's OK to refuse.
  if (text.empty()) return true;
  if (!IsValidName(text, true)) {
    RefuseName(CurrentSettingName(data_));
    return false;
  }
  data_->SetOptionW(kSettingNameFeature, text);
  return true;
}

bool CButton_FavoriteOk_PS::Initialize(CToolTip*) {
  favInfo_ = FavoriteDialogInfo(dialog_);
  return favInfo_ != nullptr;
}

// Reads the combo's text directly, not the stored option, so the button follows what the field
// shows. The buffer has one place more than kLongestChecked for the NUL. Without a combo the text
// is empty and the button is disabled.
LRESULT CButton_FavoriteOk_PS::Refresh(CMsgInfo*) {
  if (!favInfo_ || !window_) return 0;
  HWND combo = GetDlgItem(dialog_, favInfo_->UIInfo()->GetComboId());
  std::u16string text(size_t(kLongestChecked) + 1, u'\0');
  text.resize(combo ? size_t(GetWindowTextW(combo, text.data(), int(text.size()))) : 0);
  EnableWindow(window_, !text.empty() && text != FavoritePlaceholder(data_));
  return 0;
}

// Puts one condition on top of the wrapped handler: unless the current name is a stored favourite,
// the disabled state replaces whatever that handler answered.
int CCstHandler_DeleteSetting::GetFeatureAction(const std::string& feature) {
  const int inner = GetInner() ? GetInner()->GetFeatureAction(feature) : 0;
  DWORD index = 0;
  const std::u16string name = CurrentSettingName(data_);
  if (!list_ || name.empty() || !list_->FindIndex(name, &index)) return kDeleteDisabledState;
  return inner;
}

bool CButton_DeleteSetting::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  favInfo_ = FavoriteDialogInfo(dialog_);
  if (!favInfo_) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  // The handler has to exist before CreateDspInfo, which is given a plain pointer to it; handler_
  // keeps the ownership.
  handler_ = std::make_unique<CCstHandler_DeleteSetting>(data_->GetCstHandler(), favInfo_->RegInfo(), data_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  info_ = CreateDspInfo(data_, feature, handler_.get());
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

LRESULT CButton_DeleteSetting::OnCommand(CMsgInfo* record) {
  if (!record || HIWORD(record->wParam) != BN_CLICKED || !favInfo_) return 0;
  const std::u16string name = CurrentSettingName(data_);
  DWORD index = 0;
  // A name that is no longer stored ends the command without a question, and 1 still reports it as
  // handled.
  if (!favInfo_->RegInfo()->FindIndex(name, &index)) return 1;
  if (CCstMessage_36(data_, FavoriteStringModules(data_), dialog_, GetFeatureName()).ShowWith(name) == IDOK) {
    favInfo_->RegInfo()->Delete(name);
    // The flag must be set before the refresh is posted, or the list would keep showing the
    // deleted name.
    favInfo_->UIInfo()->SetRefill(true);
    // The name no longer names a favourite: the list shows none picked.
    data_->SetOptionW(kSettingNameFeature, u"");
    // With an empty name the delete button becomes disabled at the refresh, so the focus is moved
    // to the combo first and the keyboard keeps a working control.
    if (HWND combo = GetDlgItem(dialog_, favInfo_->UIInfo()->GetComboId())) SetFocus(combo);
    record->PostRefreshRequest();
  }
  return 1;
}

}  // namespace Qvpf
