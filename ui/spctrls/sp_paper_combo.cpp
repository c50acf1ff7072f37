// The special-pages paper combo boxes and their views.
#include "sp_paper_combo.h"

#include <array>

#include "description/text/pattern_fill.h"
#include "sp_list_model.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// Supplies the option lists of the paper combo boxes and writes the choices made in them.
// `Initialize` picks one of two views by whether list model 0 is in multiple edit; the no-change
// view adds an entry at index 0 whose state lives in a companion item set to "On" or "Off".
// `CommitSelection` lets the base store the choice, then switches the inserters off and brings the
// other cover into line. The paper menus use the same views and the same cover copy.
constexpr char kNoChange[] = "NoChange";
constexpr size_t kOptionTextMax = 256;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The setting is in tenths of a millimetre and the division drops the rest: 2159 gives "215". A
// failed read gives "0".
std::u16string Millimetres(IDataMgr* data, const std::string& feature) {
  int tenths = 0;
  if (FAILED(data->GetOptionInt(feature, &tenths))) tenths = 0;
  return velwin::ToUtf16(std::to_string(tenths / 10));
}

}  // namespace

std::string SPSettingOf(IDataMgr* data, const std::string& feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

std::u16string SPPaperOptionText(IDataMgr* data, const std::string& feature, const std::string& keyword,
                                 const std::u16string& displayName) {
  // Only this option is rewritten. With a stored width of 2100 and length of 2970, the two inserts
  // are "210" and "297".
  if (keyword != "SpecifySize") return displayName;
  const std::string set = EndsWith(feature, "2nd") ? "2nd" : "";
  const std::array<std::u16string, 2> size = {Millimetres(data, "SPCustomPageWidth" + set),
                                              Millimetres(data, "SPCustomPageLength" + set)};
  // The name is a pattern of the description: only its "%s" are filled.
  return Qvps::FillPattern(displayName, Qvps::PatternInsert::kString, size, kOptionTextMax);
}

void CopyCoverPaper(IDataMgr* data, bool toSecond, bool withInserter) {
  for (const char* feature :
       {"SPPaperSize", "SPPaperType", "SPPaperColor", "SPTray8Inserter", "OpenSPAdvancedPaperSelection"}) {
    // With `toSecond`, "SPPaperSize" is read and "SPPaperSize2nd" written; without it the two
    // change places.
    const std::string first = feature, second = first + "2nd";
    if (!withInserter && first == "SPTray8Inserter") continue;
    data->SetOption(toSecond ? second : first, SPSettingOf(data, toSecond ? first : second));
  }
}

std::u16string CDspInfo_SPPaper::GetOptionDisplayName(unsigned index) {
  if (index >= options_.size()) return emptyWide_;
  customText_ = SPPaperOptionText(data_, feature_, options_[index].keyword, options_[index].displayName);
  return customText_;
}

bool CDspInfo_NoChange::SetFeature(const std::string& feature) {
  if (!CDspInfo_Select::SetFeature(feature)) return false;
  // For "SPPaperSize" the companion is "SPPaperSizeNoChange". `feature_` and `options_` are used
  // only after the base call has accepted the feature.
  companion_ = feature_ + kNoChange;
  std::u16string text;
  if (!data_->GetDescriptionResourceString(kSPNoChangeText, &text)) text.clear();
  // The extra entry moves the feature's own options up by one: its first option is now at index 1.
  options_.insert(options_.begin(), OptionEntry{kNoChange, text, 0});
  return true;
}

bool CDspInfo_NoChange::UpdateCurrentIndex() {
  // The companion outranks the feature: while it is "On", entry 0 is current whatever paper the
  // feature holds. The result tells whether the index moved.
  if (SPSettingOf(data_, companion_) == "On") {
    if (current_ == 0) return false;
    current_ = 0;
    return true;
  }
  const std::string current = SPSettingOf(data_, feature_);
  // The search starts at 1, past the added entry, and a value that matches no option falls back to
  // entry 0.
  unsigned index = 0;
  for (unsigned i = 1; i < options_.size(); ++i)
    if (options_[i].keyword == current) {
      index = i;
      break;
    }
  if (index == current_) return false;
  current_ = index;
  return true;
}

bool CDspInfo_NoChange::SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) {
  const unsigned index = ListIndexToOptionIndex(listIndex);
  // Picking the current entry again writes nothing.
  if (options_.empty() || index == current_) return false;
  // "NoChange" is not an option of the feature itself, so this pick goes to the companion and
  // never reaches the base.
  if (index == 0) {
    current_ = 0;
    data_->SetOption(companion_, "On");
    return true;
  }
  // The companion has to go off for a real option, or the next `UpdateCurrentIndex` would return
  // to entry 0.
  data_->SetOption(companion_, "Off");
  return CDspInfo_Select::SelectByListIndex(creator, listIndex);
}

bool CDspInfo_NoChange::Commit() {
  if (current_ == 0 && SPSettingOf(data_, companion_) != "On") {
    data_->SetOption(companion_, "On");
    return true;
  }
  data_->SetOption(companion_, "Off");
  return current_ != 0 && CDspInfo_Select::Commit();
}

std::u16string CDspInfo_NoChange::GetOptionDisplayName(unsigned index) {
  if (index >= options_.size()) return emptyWide_;
  customText_ = SPPaperOptionText(data_, feature_, options_[index].keyword, options_[index].displayName);
  return customText_;
}

bool IsSPMultipleEdit(IDataMgr* data) {
  const CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data, 0);
  // Without a list model the edit counts as a single one.
  return model && model->IsMultiEdit();
}

bool CComboBox_NoChange::IsNoChangeMode() { return IsSPMultipleEdit(data_); }

bool CComboBox_NoChange::Initialize(CToolTip* tooltip) {
  // The view is chosen once; a later change of edit mode does not swap it.
  if (info_) return true;
  if (IsNoChangeMode()) {
    info_ = std::make_unique<CDspInfo_NoChange>(data_);
  } else {
    info_ = std::make_unique<CDspInfo_SPPaper>(data_);
  }
  AttachToolTip(tooltip);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    UpdateDisplayState(nullptr);
    return false;
  }
  return true;
}

// The custom size lives in settings of its own, so it can change while the selected option stays
// the same. Comparing the entry's text with the last one seen catches that; the first call also
// reports it, as `customText_` starts empty.
unsigned CComboBox_NoChange::GetChangeFlags() {
  unsigned flags = CComboBox::GetChangeFlags();
  if (!info_) return flags;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    if (info_->GetOptionKeyword(i) != "SpecifySize") continue;
    const std::u16string text = info_->GetOptionDisplayName(i);
    if (text != customText_) {
      customText_ = text;
      flags |= kChangeOptionStates;
    }
  }
  return flags;
}

LRESULT CComboBox_NoChange::CommitSelection(CMsgInfo* record) {
  // The base stores the choice first, since the cover copy below reads it back from the settings.
  CComboBox::CommitSelection(record);
  const std::string feature = GetFeatureName();
  const bool both = SPSettingOf(data_, "CoverOptions") == "Both";
  if (feature == "SPPaperSize" || feature == "SPPaperColor" || feature == "SPPaperType") {
    // A paper chosen is fed from a tray, not from the inserter.
    for (const char* inserter : {"SPTray8Inserter", "SPTray8Inserter2nd"})
      if (SPSettingOf(data_, inserter) == "On") data_->SetOption(inserter, "Off");
    // The inserters are already off here, so the copy carries "Off" to the back cover too.
    if (both) CopyCoverPaper(data_, true, true);
  } else if (feature == "SPPaperSize2nd" || feature == "SPPaperColor2nd" || feature == "SPPaperType2nd") {
    // A choice for the back cover is copied the other way, to the front.
    if (both) CopyCoverPaper(data_, false, true);
  }
  return 1;
}

}  // namespace Qvpf
