/*
 * Stores the current settings as a favourite of the user's. Name and comment travel as options of
 * the data manager: OnInitDialog seeds them from the shown favourite, the edit controls overwrite
 * them, and SaveCurrentSettings reads them when the dialog is destroyed after an accepted OK. The
 * combo box keeps its last accepted text in accepted_ and puts that back when it refuses an entry.
 */
#include "favorite_save_dialog.h"

#include "constraint/message/numbered_more.h"
#include "description/textcheck/check_string_code.h"
#include "edit_box.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

const char kNameFeature[] = "FavoriteNameSelect";
const char kCommentFeature[] = "FavoriteCommentSave";
const char kShownFeature[] = "FavoriteCurrentSelName";
// Its options count the favourites a user may keep.
const char kComboFeature[] = "SelectFavoriteName";

std::u16string SaveStrings(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

std::u16string TextOf(IDataMgr* data, const char* feature) {
  std::u16string text;
  if (data->GetOptionW(feature, &text) != S_OK) text.clear();
  return text;
}

}  // namespace

// Only the display name is filled in and the option name stays empty, which is why CommitSelection
// stores the chosen entry by its display name.
bool CDspInfo_SaveSettings_EditComboBox::LoadOptions(std::vector<OptionEntry>* list) {
  std::vector<std::u16string> names;
  command_->GetSelectableNames(&names);
  for (const auto& name : names) list->push_back(OptionEntry{{}, name, 0});
  return true;
}

CEditComboBox_Favoriate_PCLDQZ::CEditComboBox_Favoriate_PCLDQZ(CSystemUIInfo* context, IDataMgr* data,
                                                               HWND dialog, std::string name, const std::string&)
    : CEditComboBox_Favorite(context, data, dialog, std::move(name)), command_(data) {}

bool CEditComboBox_Favoriate_PCLDQZ::Initialize(CToolTip* tooltip) {
  // Taken before the base class runs, so that only the first successful call builds the name list
  // and reads accepted_; a repeated call leaves both alone.
  const bool made = info_ != nullptr;
  if (!CEditComboBox_Favorite::Initialize(tooltip)) return false;
  if (made) return true;
  info_ = std::make_unique<CDspInfo_SaveSettings_EditComboBox>(data_, &command_);
  info_->SetFeature(kNameFeature);
  SetupComboEditLimit(kNameFeature);
  accepted_ = TextOf(data_, kNameFeature);
  return true;
}

LRESULT CEditComboBox_Favoriate_PCLDQZ::CommitSelection(CMsgInfo* record) {
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected; accepted_ and the option
  // then keep their values, though a refresh is still requested.
  if (sel >= 0 && info_ && unsigned(sel) < info_->GetOptionCount()) {
    accepted_ = info_->GetOptionDisplayName(info_->ListIndexToOptionIndex(unsigned(sel)));
    data_->SetOptionW(kNameFeature, accepted_);
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

void CEditComboBox_Favoriate_PCLDQZ::ShowNameRulesMessage() {
  // The flag is up only while the message is open, and the mask that lowers it leaves the other
  // edit flags unchanged.
  editFlags_ |= kMessageShown;
  if (IsPjlUtf8SupportedDm(data_))
    CCstMessage_119(data_, SaveStrings(data_), dialog_, kNameFeature).Show();
  else
    CCstMessage_24(data_, SaveStrings(data_), dialog_, kNameFeature).Show();
  editFlags_ &= uint8_t(~kMessageShown);
}

bool CEditComboBox_Favoriate_PCLDQZ::OnEditUpdate(CMsgInfo* record) {
  const std::u16string text = GetEditText();
  // The field shown again after a refresh is no change of the user's.
  if (text == accepted_) return true;
  // Empty text passes, so the user can clear the field before typing another name. Validate passes
  // true instead of false to IsValidName for the finished text.
  if (!text.empty() && !IsValidName(text, false)) {
    ShowNameRulesMessage();
    SetComboEditText(accepted_);
    SetFocus(window_);
    return false;
  }
  accepted_ = text;
  data_->SetOptionW(kNameFeature, text);
  if (record) record->PostRefreshRequest();
  return true;
}

void CEditComboBox_Favoriate_PCLDQZ::Refuse() {
  SetFocus(window_);
  SetComboEditText(accepted_);
}

// Clashes and the slot limit are tested here and not on each edit, because a name being typed may
// briefly equal another one: "Office" on the way to "Office 2".
bool CEditComboBox_Favoriate_PCLDQZ::Validate() {
  const std::u16string text = GetEditText();
  if (!IsValidName(text, true)) {
    ShowNameRulesMessage();
    Refuse();
    return false;
  }
  const std::u16string strings = SaveStrings(data_);
  if (command_.ContainsName(text)) {
    CCstMessage_57(data_, strings, dialog_, kComboFeature, text).Show();
    Refuse();
    return false;
  }
  // Saving over a stored favourite needs no new slot, so the limit is tested only in the else
  // branch. On the platform "Selvor" a stored name is refused instead of overwritten.
  if (command_.FindStoredName(text)) {
    std::string platform;
    if (data_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor") {
      CCstMessage_57(data_, strings, dialog_, kComboFeature, text).Show();
      Refuse();
      return false;
    }
  } else {
    std::vector<std::u16string> names;
    command_.GetSelectableNames(&names);
    std::vector<std::string> slots;
    data_->EnumOptions(kComboFeature, &slots, 0);
    // With 20 slots, 19 names still leave room for one more; at 20 the new name is refused and the
    // message gets the number 20.
    if (names.size() >= slots.size()) {
      CCstMessage_29(data_, strings, dialog_, kComboFeature, LONG(slots.size())).Show();
      Refuse();
      return false;
    }
  }
  data_->SetOptionW(kNameFeature, text);
  return true;
}

LRESULT CEditBox_CommentSave::CommitText(CMsgInfo* record) {
  const LRESULT answer = CEditBoxMBCS::CommitText(record);
  // Read after the base class has run, so the range test and lastAccepted_ use what the field
  // holds by then. The base class's answer is returned whether or not the comment is stored.
  const std::u16string text = GetText();
  if (info_ && IsInRange(text)) {
    info_->Commit();
    lastAccepted_ = text;
  }
  return answer;
}

CDlgFavoriteSaveSetting::~CDlgFavoriteSaveSetting() {
  if (okPressed_) SaveCurrentSettings(data_);
  okPressed_ = false;
}

LRESULT CDlgFavoriteSaveSetting::OnInitDialog(CMsgInfo* record) {
  CUICmd_Favorite command(data_);
  const std::u16string shown = TextOf(data_, kShownFeature);
  const bool builtIn = command.ContainsName(shown);
  // A built-in name cannot be saved under, so the field starts empty in that case. The options are
  // set before the base class's OnInitDialog, so that controls initialized from there find the
  // seeded values.
  data_->SetOptionW(kNameFeature, builtIn ? std::u16string() : shown);
  // A built-in favourite's comment would describe another favourite than
  // the one saved under a new name.
  std::u16string comment;
  if (!shown.empty() && !builtIn) command.GetComment(shown, &comment);
  data_->SetOptionW(kCommentFeature, comment);
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgFavoriteSaveSetting::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  okPressed_ = true;
  return EndDialog(record->window, IDOK);
}

bool CDlgFavoriteSaveSetting::SaveCurrentSettings(IDataMgr* data) {
  CUICmd_Favorite command(data);
  const std::u16string name = TextOf(data, kNameFeature);
  // Repeats the empty and built-in checks on the stored option, since this function takes the name
  // from there and not from the field.
  if (name.empty() || command.ContainsName(name)) return false;
  // An existing favourite has its old values cleared before the new ones are written, so none of
  // them linger; a new name gets an entry first. If that step fails, neither comment nor values
  // are written.
  if (command.FindStoredName(name) ? !command.ClearEntryValues(name) : !command.AddEntry(name)) return false;
  command.SetComment(name, TextOf(data, kCommentFeature));
  for (const std::string& feature : command.GetFeatureList())
    command.SaveValue(name, feature, command.CurrentValue(feature));
  // Set last, so an early return leaves the previously shown favourite in place.
  data->SetOptionW(kShownFeature, name);
  return true;
}

}  // namespace Qvpf
