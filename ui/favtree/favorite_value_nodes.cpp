/*
 * Turns a setting of the selected favourite into the text of its tree row. The usual GetText
 * fetches the caption, gives up with an empty text if there is none, asks the cache for the value
 * and whether it is a default, words the value and puts the marked caption in front. GetText also
 * sets the mark, so IsMarked means something only after it has run. Where the wording depends on
 * another setting, such as the units or the two-up layout, that is read from the data manager,
 * which the tree view fills with the favourite's values while it builds. Colour, font and
 * special-pages nodes create children of their own class.
 */
#include "favorite_value_nodes.h"

#include <algorithm>
#include <cstdlib>

#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"
#include "favorite_ini_file.h"
#include "mixed_size.h"
#include "model/datamgr/data_mgr.h"
#include "sp_element.h"
#include "sp_list_model.h"
#include "trimmer_dialog.h"

namespace Qvpf {
namespace {

// -1 no measure; else 0 (tenths of a millimetre, whole millimetres), 1
// (tenths, one decimal) or 2 (hundredths, two decimals).
int MeasureGroup(const std::string& f) {
  // The group is also the number of decimals in millimetres; inches get one more. A measure
  // missing from these lists is shown as a plain integer with no unit conversion.
  if (IsNameOneOf(f, {"LeftRightShift", "UpDownShift", "Margins_Left", "Margins_Right", "Margins_Top", "Margins_Bottom",
                "TrimWidth", "TabMarginShiftValue", "FinishingSizeLength", "FinishingSizeWidth",
                "FinishingSizeShift_HeadTail", "FinishingSizeShift_Fore", "ImagePositionShift_Height",
                "ImagePositionShift_Width", "CoverPositionShift_Vertical", "CoverPositionShift_Horizontal",
                "TrimPositionShift_HeadTail", "TrimAngleShift_Head", "TrimAngleShift_Tail", "TrimAngleShift_Fore"}))
    return 1;
  // The four sides of the six margin entries.
  if (f.size() > 13 && f.rfind("MarginsEntry", 0) == 0 && f[12] >= '1' && f[12] <= '6' && f[13] == '_' &&
      IsNameOneOf(f.substr(14), {"Left", "Right", "Top", "Bottom"}))
    return 1;
  if (IsNameOneOf(f, {"MarginShiftSide1", "MarginShiftSide2", "wmHorizontal", "wmVertical", "CenterMarginWidth",
                "CreepMarginSize"}))
    return 0;
  if (IsNameOneOf(f, {"NormalPaperCreepSize", "ThickPaperCreepSize", "CreepSize"})) return 2;
  return -1;
}

std::u16string Wide(const std::string& text) { return Utf8ToWString(text); }

std::u16string DefaultString(IDataMgr* data, UINT id) {
  std::u16string modules, text;
  data->GetDefaultResourceDlls("String", &modules);
  if (!data->LoadString(modules, id, &text)) text.clear();
  return text;
}

bool IsPaperSizeFeature(const std::string& feature) {
  return IsNameOneOf(feature, {"PaperSize", "OutputPaperSize", "BookletOutputPaperSize", "wmPreviewPaperSize",
                               "SPPaperSize", "SPPaperSize2nd", "BodyPaperSize", "FinishingSize", "CoverPaperSize"});
}

}  // namespace

// The result is empty when no text can be given, and callers then show the caption with nothing
// after the separator.
std::u16string FavoriteNumberText(const std::string& feature, int value, const std::string& units) {
  if (feature == "ScaleHorizontal" || feature == "ScaleVertical") {
    char text[32];
    // The two-digit remainder keeps its zero: 105 gives "1.05" and 250 gives "2.50".
    std::snprintf(text, sizeof text, "%d%c%02d", value / 100, '.', std::abs(value % 100));
    return Wide(text);
  }
  const int group = MeasureGroup(feature);
  if (group < 0) return Wide(std::to_string(value));
  // TabMarginShiftValue is shown in millimetres whatever the user's unit, so it also passes the
  // unit check below.
  const bool millimetres = feature == "TabMarginShiftValue" || units == "Millimeter";
  if (!millimetres && units != "Inches") return {};
  // The sign is taken off here and put back at the end, since the amounts are unsigned. Widening
  // before taking the absolute value keeps the smallest int from overflowing.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  CUnitValue amount;
  amount.round = true;
  // Both scales are brought to thousandths of a millimetre: 25 tenths become 2500, and 15
  // hundredths become 150.
  amount.metric = DWORD(magnitude * (group == 2 ? 10 : 100));
  // Inches are held in hundred-thousandths: 2500 * 1000000 / 254000 gives 9842, or 0.09842 inch.
  // The product is already 2500000000 for this small measure, more than a signed 32-bit number
  // holds, so it is worked out in 64 bits.
  amount.inch = DWORD(static_cast<long long>(amount.metric) * 1000000 / 254000);
  char text[64] = {};
  if (!FormatValueInUnit(amount, text, millimetres ? group : group + 1, millimetres ? kUnitMm : kUnitInch)) return {};
  return (value < 0 ? u"-" : u"") + Wide(text);
}

// Placeholders go first, then bracketed parts, then line feeds: "Shift [0-%s]" becomes "Shift
// [0-]" and then "Shift ". After an erase the search goes on from the same position, so a bracket
// directly behind the removed one is found too. An opening bracket that is never closed stays,
// with the text after it.
std::u16string CleanNumberCaption(std::u16string caption) {
  for (size_t at; (at = caption.find(u"%s")) != std::u16string::npos;) caption.erase(at, 2);
  for (size_t at = 0; (at = caption.find(u'[', at)) != std::u16string::npos;) {
    const size_t end = caption.find(u']', at);
    if (end == std::u16string::npos) break;
    caption.erase(at, end - at + 1);
  }
  std::erase(caption, u'\n');
  return caption;
}

// 2309 is 0x0905, so hours are 9 and minutes 5, giving "9:5" without padding. Zero is a valid
// time, "0:0"; 0xFFFF gives hour 255 and so an empty text.
std::u16string DelayedPrintTimeText(int value) {
  const int hours = (value >> 8) & 0xFF, minutes = value & 0xFF;
  if (value < 0 || value > 0xFFFF || hours > 23 || minutes > 59) return {};
  return Wide(std::to_string(hours) + ":" + std::to_string(minutes));
}

std::u16string CNodeItem_Favorite_Number::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  bool isDefault = true;
  int value = 0;
  std::string raw;
  const bool found = cache_->GetValueUtf8(feature, &raw, &isDefault);
  if (found) {
    // Hexadecimal is recognised by its prefix, because base 10 would stop at the "x" and read
    // "0x1F" as 0 instead of 31. Letting strtol detect the base would also read a leading zero as
    // octal.
    const bool hex = raw.size() > 2 && raw[0] == '0' && (raw[1] == 'x' || raw[1] == 'X');
    value = int(std::strtol(raw.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10));
  }
  const bool fromFavorite = found && !isDefault;
  if (fromFavorite) SetMarked(true);
  // The trim width is kept from the other edge; it shows as the dialog does.
  if (found && feature == "TrimWidth") value = MirrorTrimWidth(value, data_);
  std::string units;
  // With no unit known, measures get an empty value, while scales and plain numbers still show
  // theirs.
  if (FAILED(data_->GetOption("Units", &units))) units.clear();
  // The head is assembled here rather than by Head because the caption is cleaned after
  // decorating; that is why the mark is set separately above.
  return (fromFavorite ? u"*" : u"") + CleanNumberCaption(Decorated(caption)) + u" : " +
         (found ? FavoriteNumberText(feature, value, units) : std::u16string());
}

std::u16string CNodeItem_Favorite_PickOne::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::u16string value;
  bool isDefault = true;
  const bool found = cache_->GetValue(feature, &value, &isDefault);
  const bool fromFavorite = found && !isDefault;
  const bool paper = IsPaperSizeFeature(feature);
  // A paper size given by the favourite is passed through ValidateFormEntries, which may change
  // the value before its name is looked up. The mark was decided before this, so it does not
  // depend on the outcome.
  if (paper && fromFavorite && cache_->Current())
    cache_->Command().ValidateFormEntries(cache_->Current()->currentName, feature, &value);
  std::u16string option;
  if (found && !value.empty() && data_->GetOptionDisplayName(feature, WStringToUtf8(value), &option)) {
    option = Decorated(option);
    // Only for paper sizes is the display name "unknown" replaced by nothing; other features would
    // show it.
    if (paper && option == u"unknown") option.clear();
  } else {
    option.clear();
  }
  return Head(caption, fromFavorite) + option;
}

std::u16string CNodeItem_Favorite_Text::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::u16string value;
  bool isDefault = true;
  const bool found = cache_->GetValue(feature, &value, &isDefault);
  if (!found) value.clear();
  // A protected text is never shown, whatever it holds.
  if (FirstFeatureAttribute(data_, feature, "*Security:") == "Encrypt") value.assign(value.size(), u'*');
  return Head(caption, found && !isDefault) + value;
}

// Component 0 is the parent and shows only the feature's name. Components 1 to 3 pick one byte of
// the colour and also index kNames, so no other number may be passed in.
std::u16string CNodeItem_Favorite_Color::GetText() {
  const std::string feature = Feature();
  if (component_ == 0) {
    std::u16string name;
    if (!data_->GetFeatureDisplayName(feature, &name)) return {};
    return Decorated(name);
  }
  std::string raw;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(feature, &raw, &isDefault);
  // Red is the lowest byte: 33023 is 0x80FF, which gives R 255, G 128 and B 0.
  const int shift = 8 * (component_ - 1);
  const unsigned value = unsigned(std::strtoul(raw.c_str(), nullptr, 10));
  const unsigned byte = (value >> shift) & 0xFF;
  const unsigned fallback = (unsigned(std::strtoul(
                                 WStringToUtf8(cache_->Command().GetDefaultValue(feature)).c_str(), nullptr, 10)) >>
                             shift) & 0xFF;
  // A component is marked only if its own byte differs from the default's. With a default of 0 and
  // a favourite value of 32768 (0x8000), G is marked and R and B are not.
  const bool marked = found && !isDefault && byte != fallback;
  if (marked) SetMarked(true);
  static const char16_t* const kNames[] = {u"R", u"G", u"B"};
  return (marked ? u"*" : u"") + std::u16string(kNames[component_ - 1]) + u" : " +
         (found ? Wide(std::to_string(byte)) : std::u16string());
}

void CNodeItem_Favorite_Color::AddChildren() {
  // Children carry the same item name as the parent, so stopping at a non-zero component is what
  // keeps the nesting to one level.
  if (component_ != 0) return;
  for (int component : {1, 2, 3}) {
    auto child = std::make_unique<CNodeItem_Favorite_Color>(context_, data_, dialog_, name_, tree_, cache_, component);
    if (child->Initialize(nullptr)) children_.push_back(std::move(child));
  }
}

std::u16string CNodeItem_Favorite_Font::String(UINT id) {
  std::u16string modules, text;
  data_->GetDefaultResourceDlls("String", &modules);
  if (!data_->LoadString(modules, id, &text)) text.clear();
  return text;
}

// The parent row is the colour node's. A child decodes the whole stored font and shows one part of
// it: 1 the face, 2 the height, 3 the style. A font that cannot be decoded leaves the label
// without a value and unmarked.
std::u16string CNodeItem_Favorite_Font::GetText() {
  if (component_ == 0) return CNodeItem_Favorite_Color::GetText();
  const std::string feature = Feature();
  std::string raw;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(feature, &raw, &isDefault);
  const std::optional<LOGFONTW> font = found ? DecodeFavoriteFont(raw) : std::nullopt;
  // When the default cannot be decoded there is nothing to compare with, and a readable font from
  // the favourite counts as different.
  const std::optional<LOGFONTW> fallback =
      DecodeFavoriteFont(WStringToUtf8(cache_->Command().GetDefaultValue(feature)));
  std::u16string value;
  bool differs = false;
  if (component_ == 1) {
    if (font) value = font->lfFaceName;
    differs = font && (!fallback || value != std::u16string(fallback->lfFaceName));
    // The label goes in front only after the comparison above, which needs the bare face name.
    value = String(20629) + u" : " + value;
  } else if (component_ == 2) {
    if (font) value = Wide(std::to_string(font->lfHeight));
    differs = font && (!fallback || font->lfHeight != fallback->lfHeight);
    value = String(20630) + u" : " + value;
  } else {
    if (font) {
      // Weights 0 and 400 are worded as regular and 700 as bold, each with its own string for
      // italic. Any other weight, 600 for instance, leaves the style empty.
      const bool regular = font->lfWeight == 0 || font->lfWeight == 400;
      if (regular || font->lfWeight == 700)
        value = String(regular ? (font->lfItalic ? 20633 : 20632) : (font->lfItalic ? 20635 : 20634));
    }
    differs = font && (!fallback || (font->lfWeight != fallback->lfWeight ? true
                                                                            : font->lfItalic != fallback->lfItalic));
    value = String(20631) + u" : " + value;
  }
  const bool marked = found && !isDefault && differs;
  if (marked) SetMarked(true);
  return (marked ? u"*" : u"") + value;
}

// Overridden so that the children are font nodes; the inherited version would create colour
// components.
void CNodeItem_Favorite_Font::AddChildren() {
  if (component_ != 0) return;
  // Face, style, size.
  for (int component : {1, 3, 2}) {
    auto child = std::make_unique<CNodeItem_Favorite_Font>(context_, data_, dialog_, name_, tree_, cache_, component);
    if (child->Initialize(nullptr)) children_.push_back(std::move(child));
  }
}

std::u16string CNodeItem_Favorite_DelayedPrintTime::GetText() {
  const std::u16string caption = Caption(true);
  if (caption.empty()) return {};
  std::string raw;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(Feature(), &raw, &isDefault);
  const std::u16string value = found ? DelayedPrintTimeText(int(std::strtol(raw.c_str(), nullptr, 10))) : u"";
  // A value that is no time of day leaves the caption alone and unmarked, even when the favourite
  // supplies it.
  return Head(caption, found && !isDefault && !value.empty()) + value;
}

std::u16string CNodeItem_Favorite_SeparatorLocations::GetText() {
  const std::u16string caption = Caption(true);
  if (caption.empty()) return {};
  std::vector<std::string> features;
  // Numbers below ten are padded, so the names run from SeparatorLocation01 to
  // SeparatorLocation20.
  for (int i = 1; i <= 20; ++i) features.push_back((i < 10 ? "SeparatorLocation0" : "SeparatorLocation") +
                                                   std::to_string(i));
  const std::u16string list = cache_->JoinNonZeroValues(features);
  // There is no single default to compare with, so the row is marked as soon as one location is
  // not zero.
  return Head(caption, !list.empty()) + list;
}

std::u16string CNodeItem_Favorite_HFFont::GetText() {
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::u16string value;
  bool isDefault = true;
  if (!cache_->GetValue(Feature(), &value, &isDefault)) value.clear();
  const std::u16string fallback = DefaultString(data_, 20540);
  // The mark needs a name that differs from the default font's; a favourite that stores the
  // default name outright stays unmarked.
  const bool marked = !value.empty() && value != fallback && !isDefault;
  return Head(caption, marked) + (value.empty() ? fallback : value);
}

std::u16string CNodeItem_Favorite_Density::GetText() {
  std::u16string caption = Caption();
  if (caption.empty()) return {};
  if (const size_t cut = caption.find(u'\n'); cut != std::u16string::npos) caption.resize(cut);
  std::string raw;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(Feature(), &raw, &isDefault);
  // The text is parsed and written again as a decimal number, so "007" shows as "7" and a text
  // without a leading number as "0".
  return Head(caption, found && !isDefault) + (found ? Wide(std::to_string(std::strtol(raw.c_str(), nullptr, 10)))
                                                     : std::u16string());
}

std::u16string CNodeItem_Favorite_ImageOrder::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::string option;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(feature, &option, &isDefault);
  std::string layout;
  std::u16string value;
  // Under 2Up only the two options below have a wording, and any other leaves the value empty. If
  // the layout cannot be read, the ordinary display name is used.
  if (found && SUCCEEDED(data_->GetOption("MultipleUp", &layout)) && layout == "2Up") {
    if (option == "Regular_Horz") value = DefaultString(data_, 13423);
    if (option == "Converse_Horz") value = DefaultString(data_, 13424);
  } else if (found && !data_->GetOptionDisplayName(feature, option, &value)) {
    value.clear();
  }
  return Head(caption, found && !isDefault) + (value.empty() ? value : Decorated(value));
}

std::u16string CNodeItem_Favorite_ProfileName::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::string current;
  // While the profile setting is "FileName", the value and the mark come from the companion
  // feature that holds the name. Any feature other than ProfileInputImage is paired with
  // MonitorICCSetting.
  const bool file = SUCCEEDED(data_->GetOption(feature, &current)) && current == "FileName";
  const std::string looked = file ? (feature == "ProfileInputImage" ? "InputImageICCSetting" : "MonitorICCSetting")
                                  : feature;
  std::u16string value;
  bool isDefault = true;
  const bool found = cache_->GetValue(looked, &value, &isDefault);
  if (!found) value.clear();
  std::u16string shown = value;
  // A file name is shown exactly as stored; only an option is looked up and decorated.
  if (found && !file && !data_->GetOptionDisplayName(feature, WStringToUtf8(value), &shown)) shown.clear();
  if (!file && !shown.empty()) shown = Decorated(shown);
  return Head(caption, found && !isDefault) + shown;
}

std::u16string CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray::GetText() {
  const std::string feature = Feature();
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::u16string head = Decorated(caption);
  // Mnemonics are removed only from a caption with a doubled ampersand. As this changes the
  // decorated caption, the row sets its mark itself instead of using Head.
  if (head.find(u"&&") != std::u16string::npos) head = RemoveMnemonics(head);
  std::erase(head, u'\n');
  std::string option;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8(feature, &option, &isDefault);
  std::u16string value;
  if (!found || !data_->GetOptionDisplayName(feature, option, &value)) value.clear();
  if (found && !isDefault) SetMarked(true);
  return (found && !isDefault ? u"*" : u"") + head + u" : " + (value.empty() ? value : Decorated(value));
}

std::u16string CNodeItem_Favorite_MixPageSize::GetText() {
  const std::u16string caption = Caption();
  if (caption.empty()) return {};
  std::string paper, partner;
  bool isDefault = true;
  const bool found = cache_->GetValueUtf8("PaperSize", &paper, &isDefault);
  std::u16string value;
  // A paper size without a partner leaves the caption alone. The mark follows PaperSize, because
  // the partner is derived from it and not stored.
  if (found && GetMixedSizePartner(paper, &partner) && data_->GetOptionDisplayName("PaperSize", partner, &value))
    value = Decorated(value);
  else
    value.clear();
  return Head(caption, found && !isDefault) + value;
}

namespace {

// The favourite's option of a feature, as the tree reads it.
std::string FavoriteOption(CFavoriteDataCache* cache, const std::string& feature) {
  std::string value;
  bool isDefault = true;
  // A missing value reads as empty, which equals neither "On" nor "Off"; the callers below depend
  // on that.
  if (!cache->GetValueUtf8(feature, &value, &isDefault)) value.clear();
  return value;
}

}  // namespace

bool CNodeItem_Favorite_MarginsEntry::Initialize(CToolTip* tooltip) {
  // Only an explicit "Off" or "NotDefined" refuses the node, so an entry whose switches have no
  // value is kept.
  if (FavoriteOption(cache_, "SpecifyMargins") == "Off" || FavoriteOption(cache_, "SpecifyMarginsPaperSize") == "Off" ||
      FavoriteOption(cache_, Feature()) == "NotDefined")
    return false;
  return CNodeItem_Favorite::Initialize(tooltip);
}

// This row has no caption: the paper size's name is the whole text. The mark is set after the last
// early return, so an entry without a usable name stays unmarked.
std::u16string CNodeItem_Favorite_MarginsEntry::GetText() {
  const std::string feature = Feature();
  std::u16string value;
  bool isDefault = true;
  const bool found = cache_->GetValue(feature, &value, &isDefault);
  if (found && !isDefault && cache_->Current())
    cache_->Command().ValidateFormEntries(cache_->Current()->currentName, feature, &value);
  std::u16string option;
  if (!found || value.empty() || !data_->GetOptionDisplayName(feature, WStringToUtf8(value), &option)) return {};
  option = Decorated(option);
  if (option == u"unknown") return {};
  if (!isDefault) SetMarked(true);
  return (isDefault ? u"" : u"*") + option;
}

bool CNodeItem_Favorite_MarginsEntryOtherSize::Initialize(CToolTip* tooltip) {
  if (FavoriteOption(cache_, "SpecifyMargins") == "Off") return false;
  return CNodeItem_Favorite::Initialize(tooltip);
}

std::u16string CNodeItem_Favorite_MarginsEntryOtherSize::GetText() {
  // Unless sizes are specified separately, these margins carry the item's usual text; with "On"
  // they are titled as those of the other sizes.
  if (FavoriteOption(cache_, "SpecifyMarginsPaperSize") != "On") return CNodeItem_Favorite::GetText();
  std::u16string name;
  if (!data_->GetFeatureDisplayName("MarginsEntry_OtherSize", &name)) return {};
  return DecorateTitleText(name);
}

// The list model the tree reads the favourite's special pages into, apart
// from the tab's own list.
constexpr int kFavoriteTreeList = 1;

bool CNodeItem_Favorite_SpecialPages::Initialize(CToolTip*) {
  // The text is taken at once, while the favourite's settings are still borrowed. For a child this
  // also sets its mark before the parent is inserted.
  text_ = GetText();
  if (element_) return true;
  std::string feature;
  if (data_->GetFeature(name_, &feature) && !feature.empty() && !IsFeatureAvailable()) return false;
  AddChildren();
  return true;
}

void CNodeItem_Favorite_SpecialPages::AddChildren() {
  if (element_) return;
  CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data_, kFavoriteTreeList);
  if (!model) return;
  // The list is shared through GetInstance and must be emptied first, or pages read earlier would
  // appear again. ReadSummary takes the pages from the settings, so they are the favourite's only
  // while its values are borrowed.
  model->ClearElements();
  model->ReadSummary(data_);
  for (const auto& element : model->Elements()) {
    // The child gets a plain pointer to an element the list owns. It must not be used after the
    // list is cleared again; Refresh calls DeleteChildren before it builds anew.
    auto child = std::make_unique<CNodeItem_Favorite_SpecialPages>(context_, data_, dialog_, name_, tree_, cache_,
                                                                    element.get());
    if (child->Initialize(nullptr)) children_.push_back(std::move(child));
  }
}

std::u16string CNodeItem_Favorite_SpecialPages::GetText() {
  if (!element_) return CNodeItem_Favorite::GetText();
  // A special page is in the list only because the favourite has it, so its row is marked without
  // a comparison with defaults.
  SetMarked(true);
  return element_->GetKindText(data_) + u" : " + element_->GetPagesText(data_) + u" : " + element_->GetPaperText(data_);
}

}  // namespace Qvpf
