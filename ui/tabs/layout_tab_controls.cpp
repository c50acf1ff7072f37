/*
 * Adapts the page-order and page-layout choices to the current 2Up and booklet settings. Display
 * infos supply the names and the list and take the selection, while the initializers install them
 * once and hide a control whose feature is unavailable.
 */
#include "layout_tab_controls.h"

#include "description/query/feature_queries.h"

namespace Qvpf {
namespace {

// The names of the horizontal orders of two pages a sheet.
constexpr UINT kLeftToRight = 13423, kRightToLeft = 13424;

std::u16string UiString(IDataMgr* data, UINT id) {
  std::u16string text;
  // A failed lookup gives an empty string, whatever the call left in text.
  if (!data->GetDescriptionResourceString(id, &text)) text.clear();
  return text;
}

}  // namespace

std::u16string CDspInfo_ImageOrder::GetOptionDisplayName(unsigned index) {
  // MultipleUp is read on each call, so the name follows the setting: Regular_Horz gives
  // leftToRight_ under 2Up and the base class's name otherwise.
  if (IsFeatureCurrentOption(data_, "MultipleUp", "2Up")) {
    const std::string keyword = GetOptionKeyword(index);
    if (keyword == "Regular_Horz") return leftToRight_;
    if (keyword == "Converse_Horz") return rightToLeft_;
  }
  return CDspInfo_Select::GetOptionDisplayName(index);
}

bool CDspInfo_PageLayout::LoadOptions(std::vector<OptionEntry>* list) {
  std::vector<OptionEntry> all;
  if (!CDspInfo_Select::LoadOptions(&all)) return false;
  // Later entries move up past the dropped one: with Booklet at 1, the entry at 2 gets index 1.
  // Nothing is appended when the base load fails.
  for (OptionEntry& entry : all)
    if (entry.keyword != "Booklet") list->push_back(std::move(entry));
  return true;
}

bool CDspInfo_PageLayout::SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) {
  if (IsFeatureCurrentOption(data_, "BookletLayout", "On")) {
    // listIndex plays no part in this branch: false means Booklet was already current and nothing
    // was written.
    if (IsFeatureCurrentOption(data_, feature_, "Booklet")) return false;
    return SUCCEEDED(data_->SetOption(feature_, "Booklet"));
  }
  return CDspInfo_Select::SelectByListIndex(creator, listIndex);
}

bool InitializeImageOrder(CComboBox* combo, CToolTip* tooltip) {
  // A repeated call returns true here without testing availability again, even if the first call
  // hid the combo.
  if (combo->HasDspInfo()) return true;
  IDataMgr* data = combo->GetDataMgr();
  combo->SetDspInfo(
      std::make_unique<CDspInfo_ImageOrder>(data, UiString(data, kLeftToRight), UiString(data, kRightToLeft)));
  if (tooltip && combo->GetWindow()) tooltip->AddTool(combo->GetWindow());
  combo->AttachToolTip(tooltip);
  if (combo->IsFeatureAvailable()) return true;
  combo->SetDisplayState(kDisplayHidden, nullptr);
  return false;
}

bool CRadioButtons_PageLayout::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  info_ = std::make_unique<CDspInfo_PageLayout>(data_, nullptr);
  ReadButtons(false);
  // The group's own window carries the tooltip, not each button.
  if (tooltip && window_) tooltip->AddTool(window_);
  if (IsFeatureAvailable()) return true;
  HideAll();
  return false;
}

}  // namespace Qvpf
