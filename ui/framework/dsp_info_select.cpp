// Display infos of features with options: the option list with each
// option's display state, the current option, and changes by list index.
#include <algorithm>

#include "constraint/rule/cst_info.h"
#include "description/customize/customize.h"
#include "description/query/model_queries.h"
#include "dsp_info.h"

namespace Qvpf {

// Keeps a feature's options as an ordered list of keyword, display text and state, plus the index
// of the current one. Binding fills the list, UpdateOptionStates derives the states from the
// constraint records, and UpdateCurrentIndex finds the stored option in it. Hidden entries stay in
// the list but not in what the user sees, so an index from the control has to pass through
// ListIndexToOptionIndex first. A choice by list index goes through the constraint handler, while
// Commit writes the held option straight to the data manager. The text variant looks up its option
// by display text instead of keyword.
bool CDspInfo_Select::SetFeature(const std::string& feature) {
  const bool bound = CDspInfo::SetFeature(feature);
  if (!bound) {
    // The model may say that the options of this feature never change.
    DWORD type = 0, size = 0;
    const BYTE* value = nullptr;
    // Only a readable attribute whose first byte is zero skips the reload; a failed read or an
    // empty value falls through to it.
    if (SUCCEEDED(data_->GetFeatureAttributeRaw(feature_.c_str(), "NeedOptionUpdate", &type, &value, &size)) && value &&
        size > 0 && value[0] == 0)
      return false;
  }
  const bool reloaded = ReloadOptions();
  // Binding the same feature again still gives true when its options came out different.
  return bound || reloaded;
}

void CDspInfo_Select::AddOption(const std::string& keyword, const std::u16string& displayName, DisplayState state) {
  options_.push_back(OptionEntry{keyword, displayName, state});
}

void CDspInfo_Select::ClearOptions() {
  if (options_.empty()) return;
  options_.clear();
  current_ = 0;
}

// Appends entries in enumeration order, each with state 0. An option without a display name stays
// in with an empty text.
bool CDspInfo_Select::LoadOptions(std::vector<OptionEntry>* list) {
  std::vector<std::string> keywords;
  if (FAILED(data_->EnumOptions(feature_, &keywords, 0))) return false;
  for (const std::string& keyword : keywords) {
    OptionEntry entry{keyword, {}, 0};
    if (!data_->GetOptionDisplayName(feature_, keyword, &entry.displayName)) entry.displayName.clear();
    list->push_back(std::move(entry));
  }
  return true;
}

// Replaces the held list only when keywords or texts differ, since a replacement puts every state
// back to 0. The sizes are compared first because std::equal reads as many held entries as there
// are fresh ones.
bool CDspInfo_Select::ReloadOptions() {
  std::vector<OptionEntry> fresh;
  if (!LoadOptions(&fresh)) return false;
  // The states are the held entries' own; only names and texts count.
  const bool same = fresh.size() == options_.size() &&
                    std::equal(fresh.begin(), fresh.end(), options_.begin(), [](const auto& a, const auto& b) {
                      return a.keyword == b.keyword && a.displayName == b.displayName;
                    });
  if (same) return false;
  options_ = std::move(fresh);
  return true;
}

// An option without a record gets state 0, so with no handler the whole list returns to 0.
bool CDspInfo_Select::UpdateOptionStates() {
  CCstOptionsInfo info;
  if (ICstHandler* handler = GetCstHandler()) handler->GetOptionsInfo(0, 0, feature_, &info);
  IDeviceModelMgr* manager = data_->GetDeviceModelMgr();
  const bool warnings = manager && IsWarningDisplayShown(manager);
  bool changed = false;
  for (OptionEntry& entry : options_) {
    const auto& records = info.GetList();
    const auto record = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.option == entry.keyword; });
    DisplayState next = 0;
    if (record != records.end()) {
      // Only code 10 asks for the lock; a locked option keeps the state it had.
      const bool locked = record->code == 10 && manager &&
                          CCustomizeInfo(manager).IsLockedToOption(feature_.c_str(), entry.keyword.c_str());
      // The present state goes in because some codes, such as 8, give it back unchanged.
      next = OptionDisplayState(record->code, entry.state, warnings, locked);
    }
    changed = changed || next != entry.state;
    entry.state = next;
  }
  return changed;
}

// A stored keyword that is not in the list, or an empty one, gives index 0.
bool CDspInfo_Select::UpdateCurrentIndex() {
  std::string current;
  data_->GetOption(feature_, &current);
  unsigned index = 0;
  for (unsigned i = 0; i < options_.size(); ++i)
    if (options_[i].keyword == current) {
      index = i;
      break;
    }
  if (index == current_) return false;
  current_ = index;
  return true;
}

bool CDspInfo_Select::Commit() {
  if (options_.empty() || current_ >= options_.size()) return false;
  std::string current;
  data_->GetOption(feature_, &current);
  if (options_[current_].keyword == current) return false;
  return SUCCEEDED(data_->SetOption(feature_, options_[current_].keyword));
}

bool CDspInfo_Select::SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) {
  const unsigned index = ListIndexToOptionIndex(listIndex);
  if (options_.empty() || index == current_) return false;
  // Set before the change is tried, so a refused change leaves the index on the refused option
  // until UpdateCurrentIndex runs.
  current_ = index;
  return data_->ApplyOptionWith(feature_, options_[index].keyword, GetCstHandler(), creator);
}

// Counts the listed entries among the first n options, which is also the list index of option n if
// that one is listed. With options 2 and 3 of five hidden, n = 4 gives 2.
unsigned CDspInfo_Select::CountListedOptions(unsigned n) {
  n = std::min<unsigned>(n, unsigned(options_.size()));
  return unsigned(std::count_if(options_.begin(), options_.begin() + n,
                                [](const OptionEntry& e) { return e.state != kDisplayHidden; }));
}

// With states 0, hidden, 0, list index 1 gives option 2. An index past the listed options gives 0,
// the same as the first option.
unsigned CDspInfo_Select::ListIndexToOptionIndex(unsigned listIndex) {
  unsigned listed = 0;
  for (unsigned i = 0; i < options_.size(); ++i) {
    if (options_[i].state == kDisplayHidden) continue;
    if (listed++ == listIndex) return i;
  }
  return 0;
}

unsigned CDspInfo_Select::FindOptionByDisplayName(const std::u16string& text) {
  for (unsigned i = 0; i < options_.size(); ++i)
    if (options_[i].displayName == text) return i;
  return 0;
}

// Tries every other option once, wrapping at the end: with three options and the current one at 2,
// it looks at 0, then 1. An empty list never reaches the modulo.
unsigned CDspInfo_Select::GetNextSelectableIndex() {
  const unsigned n = unsigned(options_.size());
  for (unsigned step = 1; step < n; ++step) {
    const unsigned i = (current_ + step) % n;
    if (options_[i].state == 0 || options_[i].state == 1) return i;
  }
  return current_;
}

bool CDspInfo_Select::SelectByListIndexWithRotateSort(CCstMessageCreator* creator, unsigned listIndex) {
  const unsigned index = ListIndexToOptionIndex(listIndex);
  if (options_.empty() || index == current_) return false;
  ICstHandler* handler = GetCstHandler();
  if (feature_ == "Collate" && current_ < options_.size() && options_[current_].keyword == "On") {
    std::string rotate;
    data_->GetOption("RotateSort", &rotate);
    // Leaving "On" takes two steps: the first only turns RotateSort on and keeps Collate and
    // current_ as they are, the next turns it off and applies the new option.
    if (rotate == "Off") return data_->ApplyOptionWith("RotateSort", "On", handler, creator);
    data_->ApplyOptionWith("RotateSort", "Off", handler, creator);
  }
  current_ = index;
  return data_->ApplyOptionWith(feature_, options_[index].keyword, handler, creator);
}

bool CDspInfo_SelectText::SetFeature(const std::string& feature) {
  if (!CDspInfo_Select::SetFeature(feature)) return false;
  ResetText(&text_, &maxLength_, &minLength_);
  return true;
}

bool CDspInfo_SelectText::UpdateCurrentIndex() {
  // No option is chosen unless the text is one's display name.
  current_ = unsigned(options_.size());
  std::u16string text;
  // An unchanged text returns before the search, so current_ stays at options_.size().
  if (FAILED(data_->GetOptionW(feature_, &text)) || text == text_) return false;
  text_ = text;
  for (unsigned i = 0; i < options_.size(); ++i)
    if (options_[i].displayName == text_) {
      current_ = i;
      break;
    }
  return true;
}

// Writes the held text rather than an option keyword, so a text that matches no option can be
// stored too.
bool CDspInfo_SelectText::Commit() {
  return CommitText(text_);
}

}  // namespace Qvpf
