// The separator locations' box and its view.
#include "separator_box.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "constraint/message/numbered.h"
#include "separator_text.h"
#include "tool_tip.h"
#include "velwin/window.h"

namespace Qvpf {

// Lets one text box stand for a row of numbered page settings. Leaving the box and the dialog's
// check both end in CheckAndStore, which parses the text and either has the view write it to the
// settings or puts the stored list back with a warning. Initialize creates the view; before that,
// both entry points return without checking. The settings hold the list that was last accepted,
// and the view holds the text being edited.
std::string SeparatorLocationName(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "SeparatorLocation%02d", slot);
  return name;
}

std::u16string FormatSeparatorLocations(IDataMgr* data) {
  std::vector<int> values;
  for (int slot = 1; slot <= kSeparatorSlots; ++slot) {
    int value = 0;
    // A failed read counts as 0, which the join drops: 5, a failure and 12 give "5,12".
    if (FAILED(data->GetOptionInt(SeparatorLocationName(slot), &value))) value = 0;
    values.push_back(value);
  }
  return JoinSeparatorLocations(values);
}

void ShowSeparatorLocationsError(IDataMgr* data, HWND owner, int code) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  switch (code) {
    case kSeparatorTextNoNumber:
    case kSeparatorTextBadCharacter:
    case kSeparatorTextOutOfRange: CCstMessage_68(data, strings, owner).Show(); break;
    case kSeparatorTextTooMany: CCstMessage_70(data, strings, owner).Show(); break;
    default: break;
  }
}

CDspInfo_SeparatorLocations::CDspInfo_SeparatorLocations(IDataMgr* data, CEditBox_SeparatorLocations* owner)
    : CDspInfo_Text(data, data->GetCstHandler()), owner_(owner) {
  for (int slot = 1; slot <= kSeparatorSlots; ++slot) items_[size_t(slot - 1)] = SeparatorLocationName(slot);
}

bool CDspInfo_SeparatorLocations::UpdateCurrentIndex() {
  const std::u16string stored = FormatSeparatorLocations(data_);
  // With nothing stored, typed text is dropped here; the next test then lets the empty list in and
  // the method returns true.
  if (stored.empty()) text_.clear();
  if (!text_.empty()) return false;
  text_ = stored;
  return true;
}

bool CDspInfo_SeparatorLocations::Commit() {
  std::vector<int> values;
  if (ParseSeparatorLocations(text_, &values) != kSeparatorTextValid) return false;
  // Sorting has to come before the padding, or the zeros would move to the front. "12,5,5,30"
  // becomes 5, 5, 12, 30 and then zeros, which also overwrite what a longer earlier list left
  // behind.
  std::sort(values.begin(), values.end());
  values.resize(items_.size(), 0);
  for (size_t i = 0; i < items_.size(); ++i) data_->SetOptionInt(items_[i], values[i]);
  return true;
}

bool CEditBox_SeparatorLocations::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  info_ = std::make_unique<CDspInfo_SeparatorLocations>(data_, this);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

bool CEditBox_SeparatorLocations::CheckAndStore(const std::u16string& text) {
  std::vector<int> values;
  const int code = ParseSeparatorLocations(text, &values);
  if (code == kSeparatorTextValid) {
    // Commit parses the view's own text, so the text must be set first.
    info_->SetText(text);
    info_->Commit();
    return true;
  }
  // The warning and SetFocus move the focus, which can make the box report again; the flag stays
  // up until both are done.
  checking_ = true;
  const std::u16string stored = FormatSeparatorLocations(data_);
  info_->SetText(stored);
  SetWindowTextW(window_, stored.c_str());
  ShowSeparatorLocationsError(data_, dialog_, code);
  SetFocus(window_);
  checking_ = false;
  return false;
}

LRESULT CEditBox_SeparatorLocations::CommitValue(CMsgInfo* record) {
  // Leaving for Cancel or during a check reports nothing.
  if (!info_ || info_->GetDisplayState() != kDisplayNormal || !ShouldReportInvalid(record)) return 1;
  // This takes the view's text, while Validate reads the box itself. A refresh is requested only
  // after a successful store.
  if (CheckAndStore(info_->GetText())) record->PostRefreshRequest();
  return 1;
}

bool CEditBox_SeparatorLocations::Validate() {
  // A hidden or dimmed box counts as valid, so it cannot hold the dialog open.
  if (!info_ || info_->GetDisplayState() != kDisplayNormal) return true;
  return CheckAndStore(GetText());
}

}  // namespace Qvpf
