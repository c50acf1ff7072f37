// Radio-button groups: the buttons from the layout, their texts, check
// mark and states, the choice through the constraint handler, tooltips
// and help per button.
#include "radio_buttons.h"

#include <algorithm>

#include "constraint/message/message.h"
#include "description/text/string_convert.h"
#include "velwin/dialog.h"

namespace Qvpf {

// Keeps buttons_ as a list in which position j stands for option j, and finds texts, check mark,
// states, choice and tooltips through that position. The list is rebuilt from the child layout
// items: first without help topics, so that buttons can be hidden or given tooltips, then with
// topics when the titles are written. A child whose id stays 0 keeps its place without a window,
// so later buttons still match their options. Pointers from ButtonOf lead into this list and hold
// only until the next rebuild.
void CRadioButtons::ReadButtons(bool withTopics) {
  buttons_.clear();
  std::vector<std::string> children;
  data_->EnumLayout(name_, &children, true);
  std::string groupTopic;
  if (withTopics) data_->GetLayoutAttrID(&groupTopic, "*HelpTopic:", name_);
  for (const auto& child : children) {
    RadioButtonItem item;
    std::u16string module;
    UINT id = 0;
    data_->GetResource(child, "Resource", &module, &id);
    item.id = int(id);
    item.window = id && dialog_ ? GetDlgItem(dialog_, item.id) : nullptr;
    if (withTopics) {
      data_->GetLayoutAttrID(&item.helpTopic, "*HelpTopic:", child);
      if (item.helpTopic.empty()) item.helpTopic = groupTopic;
    }
    buttons_.push_back(std::move(item));
  }
}

void CRadioButtons::HideAll() {
  for (const auto& button : buttons_) {
    HWND window = button.window;
    if (!window) {
      // A button the dialog lacks hides the whole group instead.
      SetDisplayState(kDisplayHidden, nullptr);
      continue;
    }
    // Hiding alone would leave the button enabled, and a hidden but enabled control can still
    // answer its mnemonic.
    ShowWindow(window, SW_HIDE);
    EnableWindow(window, FALSE);
  }
}

bool CRadioButtons::Initialize(CToolTip* tooltip) {
  const bool bound = CCtrlBase::Initialize(tooltip);
  // Read before the availability check, because HideAll walks buttons_ and would find nothing to
  // hide in an empty list.
  ReadButtons(false);
  const bool available = bound && IsFeatureAvailable();
  if (!available) {
    HideAll();
    return false;
  }
  if (tooltip)
    for (const auto& button : buttons_)
      if (button.window) tooltip->AddTool(button.window);
  return true;
}

void CRadioButtons::UpdateTitle() {
  SetTitleText();
  ReadButtons(true);
  if (!info_) return;
  for (size_t j = 0; j < buttons_.size(); ++j) {
    // Buttons past the options stay empty.
    const std::u16string text = j < info_->GetOptionCount() ? DecorateTitleText(info_->GetOptionDisplayName(unsigned(j)))
                                                             : std::u16string();
    SetDlgItemTextW(dialog_, buttons_[j].id, text.c_str());
  }
}

void CRadioButtons::UpdateValue() {
  if (info_ && !buttons_.empty()) {
    // The index is unsigned, so the two upper bounds below are the whole range check.
    const unsigned current = info_->GetCurrentIndex();
    // A current option without a button leaves every button unchecked.
    const int checked = current < buttons_.size() && current < info_->GetOptionCount() ? buttons_[current].id : 0;
    // CheckRadioButton clears the ids from first to last and checks one of them, so the group's
    // ids must form one ascending run. With ids 1011 to 1015 and current option 1, button 1012 is
    // checked; an id of 0 lies outside the run and only clears.
    CheckRadioButton(dialog_, buttons_.front().id, buttons_.back().id, checked);
  }
  RefreshDisplayState();
}

void CRadioButtons::RefreshDisplayState() {
  CCtrlBase::RefreshDisplayState();
  if (!IsFeatureAvailable()) {
    HideAll();
    return;
  }
  if (!info_) return;
  const DisplayState feature = info_->GetDisplayState();
  for (size_t j = 0; j < buttons_.size(); ++j) {
    // A button past the last option counts as hidden, matching the empty text UpdateTitle gives
    // it.
    const DisplayState option = j < info_->GetOptionCount() ? info_->GetOptionState(unsigned(j)) : kDisplayHidden;
    // The stricter of the two states wins: a disabled feature with a hidden option gives hidden, a
    // normal feature with a disabled option gives disabled.
    DisplayState state = feature == kDisplayHidden || option == kDisplayHidden     ? kDisplayHidden
                         : feature == kDisplayDisabled || option == kDisplayDisabled ? kDisplayDisabled
                                                                                     : kDisplayNormal;
    // No context is treated like a missing permission.
    if (!context_ || !context_->Permission()) state = AdjustStateForPermission(state);
    if (buttons_[j].window) SetDisplayState(state, buttons_[j].window);
  }
}

bool CRadioButtons::IsMyId(int id) {
  // Id 0 is refused in both tests, since a button without a resource is stored with id 0 and would
  // match it.
  if (id != 0 && id == itemId_) return true;
  return id != 0 && std::any_of(buttons_.begin(), buttons_.end(), [id](const auto& b) { return b.id == id; });
}

bool CRadioButtons::IsMyWindow(HWND window) {
  if (!window) return false;
  if (window == window_) return true;
  return ButtonOf(window) != nullptr;
}

const RadioButtonItem* CRadioButtons::ButtonOf(HWND window) const {
  for (const auto& button : buttons_)
    if (window && button.window == window) return &button;
  return nullptr;
}

LRESULT CRadioButtons::OnCommand(CMsgInfo* record) {
  // The choice is read from the check marks, not from the message, so the clicked button must be
  // checked by now.
  size_t j = 0;
  while (j < buttons_.size() && IsDlgButtonChecked(dialog_, buttons_[j].id) != BST_CHECKED) ++j;
  if (info_) {
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessageCreator creator(data_, strings, dialog_);
    // j counts hidden options as well, while the handler selects by position among the listed
    // ones, so hidden options before the button must be taken out first.
    info_->SelectByListIndex(&creator, info_->CountListedOptions(unsigned(j)));
  }
  // Posted whatever became of the selection, so that the check mark can be set again from the
  // stored option.
  if (record) record->PostRefreshRequest();
  return 1;
}

LRESULT CRadioButtons::OnGetToolTipText(CMsgInfo* record) {
  const RadioButtonItem* button = record ? ButtonOf(record->GetTargetWindow()) : nullptr;
  auto* tip = record ? reinterpret_cast<NMTTDISPINFOW*>(record->lParam) : nullptr;
  if (!button || !tip || !info_) return 0;
  // ButtonOf points into the vector's own storage, so the distance from its start is the option
  // index.
  const size_t j = size_t(button - buttons_.data());
  std::u16string text;
  if (j < info_->GetOptionCount()) text = RemoveMnemonics(DecorateTitleText(info_->GetOptionDisplayName(unsigned(j))));
  // Leading spaces go; a text of nothing but spaces becomes empty.
  text.erase(0, text.find_first_not_of(u' ') == std::u16string::npos ? text.size() : text.find_first_not_of(u' '));
  // szText holds 80 characters with its terminator: longer names are cut.
  const size_t n = std::min<size_t>(text.size(), std::size(tip->szText) - 1);
  std::copy_n(text.begin(), n, tip->szText);
  tip->szText[n] = 0;
  tip->lpszText = tip->szText;
  return 0;
}

void CRadioButtons::GetHelpTopic(std::string* out, CMsgInfo* record) {
  if (const RadioButtonItem* button = record ? ButtonOf(record->GetTargetWindow()) : nullptr) {
    *out = button->helpTopic;
    return;
  }
  CCtrlBase::GetHelpTopic(out, record);
}

bool CRadioButtons_Units::Initialize(CToolTip* tooltip) {
  // Once info_ is set, a repeated call returns here and doesn't write the default over the current
  // option.
  if (info_) return true;
  if (!CRadioButtons::Initialize(tooltip)) return false;
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) return false;
  std::vector<std::string> defaults;
  std::string current;
  // The order of the tests matters: defaults[0] may be read only after the list is known to have
  // an entry. An option that already equals the default isn't written again.
  if (SUCCEEDED(data_->GetFeatureAttribute(feature, "DefaultOption", &defaults)) && !defaults.empty() &&
      SUCCEEDED(data_->GetOption(feature, &current)) && current != defaults[0])
    data_->SetOption(feature, defaults[0]);
  return true;
}

void CRadioButtons_Units::ApplyChangeFlags(unsigned flags, bool) {
  // Texts are rewritten only on a rebinding; check mark and states follow every change.
  if (flags & kChangeRebound) UpdateTitle();
  UpdateValue();
}

}  // namespace Qvpf
