// The watermark menu's entries and the display info that lists the
// watermarks.
#include "watermark_menus.h"

#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"

namespace Qvpf {
namespace {

// Turns the watermark list into menu entries and keeps the entries, the current index and the
// "wmName" option in step. An entry index is a list position plus one, because entry 0 stands for
// no watermark, and the entries have to exist before the current index can be looked up. Picking
// an entry selects it in the list and then evaluates the constraints again. New and Edit differ in
// the "IsNewWatermark" value they store before the base class runs the command, while Delete works
// on the watermark that "wmName" names.
std::u16string CurrentName(IDataMgr* data) {
  std::u16string name;
  if (data->GetOptionW("wmName", &name) != S_OK) name.clear();
  return name;
}

std::u16string StringModule(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

// A page made without the right to change settings greys its entries.
bool PageLocked(CSystemUIInfo* context) { return context && !context->Permission(); }

}  // namespace

// The display info.

CDspInfo_WaterMarkList::CDspInfo_WaterMarkList(IDataMgr* data, ICstHandler* handler)
    : CDspInfo_Select(data, handler), list_(CWaterMarkList::GetInstance(data)) {}

bool CDspInfo_WaterMarkList::SetFeature(const std::string& feature) {
  // The feature gives the display name only; the entries are the list's.
  const bool bound = CDspInfo::SetFeature(feature);
  if (bound) {
    // BuildEntries only adds, so entries left by the base class have to go first.
    ClearOptions();
    BuildEntries();
  }
  return bound;
}

void CDspInfo_WaterMarkList::BuildEntries() {
  std::vector<std::u16string> names;
  if (list_ && list_->GetNames(&names) == S_OK)
    for (const auto& name : names) AddOption(std::string(), name, 0);
  std::vector<std::string> defaults;
  std::u16string none;
  if (data_->GetFeatureAttribute(feature_, "DefaultOption", &defaults) != S_OK || defaults.empty() ||
      !data_->GetOptionDisplayName(feature_, defaults.front(), &none))
    none.clear();
  // Inserted at the front after the names, so the name at list position 2 ends up as entry 3. If
  // the default's text cannot be read, entry 0 is blank but still there, which keeps that shift
  // valid.
  options_.insert(options_.begin(), OptionEntry{std::string(), none, 0});
}

bool CDspInfo_WaterMarkList::IsListChanged() {
  std::vector<std::u16string> names;
  // Three names match only four entries. The names are compared in order, so a renamed or moved
  // watermark also rebuilds; a list that is absent or cannot be read counts as changed.
  if (list_ && list_->GetNames(&names) == S_OK && names.size() + 1 == options_.size()) {
    bool same = true;
    for (size_t i = 0; i < names.size() && same; ++i) same = names[i] == options_[i + 1].displayName;
    if (same) return false;
  }
  ClearOptions();
  BuildEntries();
  return true;
}

bool CDspInfo_WaterMarkList::UpdateCurrentIndex() {
  std::u16string name;
  if (data_->GetOptionW(value_, &name) != S_OK) name.clear();
  unsigned index = 0;
  if (!name.empty())
    for (unsigned i = 1; i < options_.size(); ++i)
      if (options_[i].displayName == name) {
        index = i;
        break;
      }
  if (index == 0 && list_) {
    // A name the list does not know is no watermark.
    list_->Select(data_, std::u16string());
    InitWatermarkPreviewSettings(data_);
  }
  // The reset above runs even when the index was already 0, yet only a moved index is reported as
  // a change.
  if (index == current_) return false;
  current_ = index;
  return true;
}

bool CDspInfo_WaterMarkList::SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) {
  const unsigned index = ListIndexToOptionIndex(listIndex);
  if (options_.empty() || index == current_ || !list_) return false;
  current_ = index;
  list_->Select(data_, index == 0 ? std::u16string() : options_[index].displayName);
  // Every constraint on the watermark function is evaluated again.
  data_->ApplyOptionWith(feature_, "None", GetCstHandler(), creator);
  return true;
}

// The entries.

CMenuItems_Watermark::CMenuItems_Watermark(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                           WORD firstId)
    : CMenuItems(context, data, dialog, std::move(name), firstId) {
  auto info = std::make_unique<CDspInfo_WaterMarkList>(data, nullptr);
  info->SetFeature("Watermark");
  info->UpdateDisplayState();
  // SetFeature has already built the entries if it succeeded; this call builds them when it did
  // not, so that the lookup of the current index has entries to search.
  info->IsListChanged();
  info->UpdateCurrentIndex();
  SetDspInfo(std::move(info));
}

bool PrepareNewWatermark(IDataMgr* data, CWaterMarkList* list, HWND owner) {
  if (list->Count() < list->Capacity(data)) {
    data->SetOption("IsNewWatermark", "True");
    return true;
  }
  CCstMessage_29(data, StringModule(data), owner, "Watermark", LONG(list->UserCapacity(data))).Show();
  return false;
}

bool CMenuAction_NewWM::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  // With a full list the message has been shown, and the command counts as handled without
  // reaching the base class.
  return !PrepareNewWatermark(data_, list_, dialog_) || CMenuAction::OnMenuCommand(id);
}

UINT CMenuAction_NewWM::ApplyDisplayState() {
  const DisplayState state = PageLocked(context_) ? kDisplayDisabled : GetState();
  return MenuStateFromDisplayState(state);
}

bool CMenuAction_EditWM::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  // Stored before the base class opens the dialog, and it replaces a "True" that an earlier New
  // left behind.
  data_->SetOption("IsNewWatermark", "False");
  return CMenuAction::OnMenuCommand(id);
}

bool CMenuAction_DelWM::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  // Any answer but OK deletes nothing and still counts as handled.
  if (CCstMessage_36(data_, StringModule(data_), dialog_, "wmName").Show() != IDOK) return true;
  return list_->Delete(data_, CurrentName(data_)) == S_OK;
}

UINT CMenuAction_DelWM::ApplyDisplayState() {
  DisplayState state = GetState();
  // A model's watermark and "None" (no name) cannot be deleted.
  if (state != kDisplayDisabled && state != kDisplayHidden && !list_->IsUserDefined(CurrentName(data_)))
    state = kDisplayDisabled;
  if (PageLocked(context_)) state = kDisplayDisabled;
  return MenuStateFromDisplayState(state);
}

}  // namespace Qvpf
