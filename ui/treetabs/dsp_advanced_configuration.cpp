// The device-configuration tab's steps on top of the tree-tab host.
#include "dsp_advanced_configuration.h"

#include <algorithm>

#include "advanced_tab_sub_class.h"
#include "description/driver/driver_files.h"
#include "description/text/text_helpers.h"
#include "dsp_advanced.h"
#include "header_footer_block.h"
#include "model/datamgr/data_mgr.h"
#include "storage/dme/dme_config.h"
#include "system_ui_info.h"
#include "velwin/prsht.h"

namespace Qvpf {
namespace {

// Value written as the type of the font items' option type in BuildFontOptionType.
constexpr BYTE kComboBoxItem = 6;
constexpr const char kFontTableNode[] = "ND_T008_TrueTypeFontTable";
constexpr size_t kTitleChars = 256;  // with its closing NUL

// ResetToDefaults passes over these features, so their current values survive a Defaults.
constexpr const char* kCacFeatures[] = {"CACMode", "CACVisible", "CACPassword", "CACPasswordUI", "CACPasswordInfo"};

// Ties a feature to the string resource that holds its unit; BuildTree loads the text and
// CreateValueEditor hands it to the item.
struct UnitText {
  const char* feature;
  UINT id;
};
constexpr UnitText kUnitTexts[] = {{"UsedPSMemory", 35230},        {"JobTimeOut", 35231},
                                   {"WaitTimeOut", 35231},         {"MinFontSizeAsOutline", 35232},
                                   {"MaxFontSizeAsBitmap", 35232}};

bool IsCacFeature(const std::string& feature) {
  return std::find(std::begin(kCacFeatures), std::end(kCacFeatures), feature) != std::end(kCacFeatures);
}

}  // namespace

// The limit npos lets every piece in, so the length is dealt with once, by the cut after
// formatting. For the printer "Corvus", "%s and %s" becomes "Corvus and ".
std::u16string FormatTreeTabTitle(std::u16string_view pattern, const std::u16string& printer) {
  // Only "%s" takes the printer's name; a pattern asking for more inserts
  // gets nothing for them.
  std::u16string title = FormatPositional(pattern, &printer, 1, std::u16string::npos);
  // One unit of kTitleChars is kept for the NUL, which leaves 255. A title of 254 letters and a
  // surrogate pair has 256 units; cutting at 255 would halve the pair, so it ends after the 254
  // letters.
  TruncateAtCharBoundary(title, kTitleChars - 1, true);
  return title;
}

CDspAdvancedConfiguration::CDspAdvancedConfiguration(CSystemUIInfo* context, IDataMgr* data, std::string layoutName,
                                                     bool permission)
    : CDspTreeTab(context, data, std::move(layoutName), permission) {}

// The page subclass is released before the nodes are cleared, and both go before this class's own
// members, which are destroyed after the body.
CDspAdvancedConfiguration::~CDspAdvancedConfiguration() {
  pageSubClass_.reset();
  nodes_.clear();
}

// The option is written on every call, so an earlier "True" cannot linger. No .cfg file among the
// printer's dependent files, a file that does not load, and a table with enabled at zero all give
// "False".
void CDspAdvancedConfiguration::DecideDevmodeEmulation() {
  bool found = false;
  const std::u16string path = FindDependentFile(data_->GetPrinter(), u".cfg");
  if (!path.empty()) {
    if (DmeTable* table = DmeLoadConfig(path.c_str())) {
      found = table->enabled != 0;
      DmeFreeConfig(table);
    }
  }
  data_->SetOption("DevmodeEmulationDisplaySwitch", found ? "True" : "False");
}

// The unit texts and the font table must be ready before the base builds the tree, because the
// overrides of InsertFeatureNode and CreateValueEditor read them.
void CDspAdvancedConfiguration::BuildTree() {
  units_.clear();
  deviceFonts_.clear();
  trueTypeFonts_.clear();
  // The cached type's parameters point into the strings of deviceFonts_, which were just cleared,
  // so the next font item has to build a new type.
  fontType_ = nullptr;
  DecideDevmodeEmulation();
  for (const UnitText& unit : kUnitTexts) {
    std::u16string text;
    data_->GetDescriptionResourceString(unit.id, &text);
    units_[unit.feature] = text;
  }
  fonts_ = CFontSubstitute::Create(data_, context_ ? context_->Printer() : data_->GetPrinter());
  if (fonts_) fonts_->Load();
  CDspTreeTab::BuildTree();
  FormatTitle();
}

// Leaves tabName_ as it was when the layout has no "Name" resource, its id is zero or the string
// does not load. Without a context the printer's name is empty.
void CDspAdvancedConfiguration::FormatTitle() {
  std::u16string module, pattern;
  UINT id = 0;
  if (!data_->GetResource(layoutName_, "Name", &module, &id) || !id || !data_->LoadString(module, id, &pattern)) return;
  tabName_ = FormatTreeTabTitle(pattern, context_ ? context_->PrinterName() : std::u16string());
}

OPTTYPE* CDspAdvancedConfiguration::CreateValueEditor(const std::string& feature) {
  OPTTYPE* type = CDspTreeTab::CreateValueEditor(feature);
  const auto unit = units_.find(feature);
  // The parameter borrows the string held in units_. A std::map does not move its elements, so the
  // pointer stays good until BuildTree clears the map.
  if (type && unit != units_.end() && type->Count > 0) type->pOptParam[0].pData = unit->second.data();
  return type;
}

void CDspAdvancedConfiguration::InsertFeatureNode(const std::string& layout, bool insertAny) {
  // The old size is the index at which the base puts the new node. An unchanged size means that
  // nothing was inserted, and then no fonts may follow either.
  const size_t before = items_.size();
  CDspTreeTab::InsertFeatureNode(layout, insertAny);
  if (layout != kFontTableNode || items_.size() == before) return;
  items_[before].Flags |= OPTIF_COLLAPSE;
  InsertFontItems();
}

// The items' names point into trueTypeFonts_, so that list must stay unchanged while the items are
// in use. Without a font table the node simply has no fonts below it.
void CDspAdvancedConfiguration::InsertFontItems() {
  if (!fonts_) return;
  if (trueTypeFonts_.empty()) fonts_->GetTrueTypeFonts(&trueTypeFonts_);
  const DWORD level = data_->GetLayoutLevel(kFontTableNode);
  for (const std::u16string& font : trueTypeFonts_) {
    OPTITEM item{};
    item.cbSize = sizeof item;
    // The layout level is one higher than the item level wanted here: level 2 gives 1. Level 0
    // stays 0 instead of wrapping round to 255 in the BYTE.
    item.Level = BYTE(level >= 1 ? level - 1 : 0);
    item.Flags = OPTIF_CALLBACK;
    // This id is how OnSelChanged, OnApplyNow and ResetToDefaults tell font items from feature
    // items; they test it before they look for a TreeNode.
    item.UserItemID = kFontItem;
    item.pOptType = BuildFontOptionType();
    item.pName = const_cast<LPWSTR>(font.c_str());
    item.Sel = GetSubstituteIndex(font);
    AddItem(item);
  }
}

OPTTYPE* CDspAdvancedConfiguration::BuildFontOptionType() {
  // Every font item offers the same choices: one type serves them all.
  if (fontType_) return fontType_;
  if (deviceFonts_.empty() && fonts_) fonts_->GetDeviceFonts(&deviceFonts_);
  // One parameter for each device font, in the list's order, so an item's Sel is also the font's
  // position as GetSubstituteIndex counts it. The texts are borrowed from deviceFonts_.
  std::vector<OPTPARAM> params(deviceFonts_.size());
  for (size_t i = 0; i < deviceFonts_.size(); ++i) params[i].pData = deviceFonts_[i].data();
  fontType_ = KeepType(kComboBoxItem, std::move(params));
  return fontType_;
}

// Looks for an exact match in a freshly read device list. With "Do Not Substitute", "Corvus Sans",
// "Corvus Serif" and "Corvus Mono" in the list, a substitute "Corvus Mono" gives 3 and "Gone
// Device" gives 0.
LONG CDspAdvancedConfiguration::GetSubstituteIndex(const std::u16string& font) {
  if (!fonts_) return 0;
  std::u16string substitute;
  if (FAILED(fonts_->GetSubstitute(font, &substitute)) || substitute.empty()) return 0;
  std::vector<std::u16string> devices;
  fonts_->GetDeviceFonts(&devices);
  const auto found = std::find(devices.begin(), devices.end(), substitute);
  return found == devices.end() ? 0 : LONG(found - devices.begin());
}

LONG CDspAdvancedConfiguration::OnSelChanged(CPSUICBPARAM* param) {
  OPTITEM* item = param->pCurItem;
  if (!item) return CPSUICB_ACTION_NONE;
  // The table takes the fonts' choices when the sheet is applied.
  if (item->UserItemID == kFontItem) return CPSUICB_ACTION_NONE;
  TreeNode* node = Node(*item);
  // For this number item Sel is the value itself and not a list position, so a Sel of 8192 is
  // stored as "8192".
  if (node && node->feature == "UsedPSMemory") data_->SetOption(node->feature, std::to_string(item->Sel));
  return CDspTreeTab::OnSelChanged(param);
}

// Font choices reach the table only here, and only with permission. Save comes after the loop, so
// the changes are stored together before the base applies the features.
LONG CDspAdvancedConfiguration::OnApplyNow(CPSUICBPARAM* param) {
  if (fonts_ && permission_) {
    for (const OPTITEM& item : items_) {
      if (item.UserItemID != kFontItem || !(item.Flags & OPTIF_CHANGEONCE) || !item.pOptType) continue;
      // Sel indexes pOptParam below: with four choices only 0 to 3 may pass.
      if (item.Sel < 0 || item.Sel >= item.pOptType->Count) continue;
      const auto* device = reinterpret_cast<const char16_t*>(item.pOptType->pOptParam[item.Sel].pData);
      fonts_->SetSubstitute(reinterpret_cast<const char16_t*>(item.pName), device ? device : u"");
    }
    fonts_->Save();
  }
  return CDspTreeTab::OnApplyNow(param);
}

bool CDspAdvancedConfiguration::ResetToDefaults() {
  // The table has to be back at its defaults before the loop, because GetSubstituteIndex reads
  // each font item's new selection from it.
  if (fonts_) {
    fonts_->SetDefaults();
    fonts_->Load();
  }
  for (OPTITEM& item : items_) {
    if (item.UserItemID == kFontItem) {
      item.Sel = GetSubstituteIndex(reinterpret_cast<const char16_t*>(item.pName));
      // Tells the property sheet that the item's selection was changed by code and not by the
      // user.
      item.Flags |= OPTIF_CHANGED;
      continue;
    }
    TreeNode* node = Node(item);
    // Items without a node or a feature have no default to fetch.
    if (!node || node->feature.empty() || IsCacFeature(node->feature)) continue;
    std::vector<std::string> value;
    if (SUCCEEDED(data_->GetFeatureAttribute(node->feature, "DefaultOption", &value)) && !value.empty())
      data_->SetOption(node->feature, value.front());
    if (!node->extFeature.empty() && (item.pExtChkBox || item.pExtPush) && (item.Flags & ~OPTIF_EXT_IS_EXTPUSH) &&
        SUCCEEDED(data_->GetFeatureAttribute(node->extFeature, "DefaultOption", &value)) && !value.empty())
      data_->SetOption(node->extFeature, value.front());
  }
  return RefreshItems();
}

LONG CDspAdvancedConfiguration::OnItemFocus(CPSUICBPARAM* param) {
  static constexpr const char* kSetupItems[] = {"OpenCustomPaperSize"};
  ApplyPushButtonCaption(data_, GetButtonSubClass(), param, nullptr, kSetupItems);
  return CDspTreeTab::OnItemFocus(param);
}

DWORD CDspAdvancedConfiguration::GetPermissionFlags(const std::string& feature, DisplayState state, BYTE type) {
  // Features whose data come from outside keep what the host gave them.
  std::vector<std::string> kind;
  // An empty feature name has no attributes to ask for, so the base decides at once.
  if (feature.empty()) return CDspTreeTab::GetPermissionFlags(feature, state, type);
  // States from 8 up skip the attribute and go to the base. Below that, only the attribute's first
  // value counts, and "EXTERNAL" yields no flags at all.
  if (state < 8 && SUCCEEDED(data_->GetFeatureAttribute(feature, "*OEMDataType:", &kind)) && !kind.empty() &&
      kind.front() == "EXTERNAL")
    return 0;
  return CDspTreeTab::GetPermissionFlags(feature, state, type);
}

void CDspAdvancedConfiguration::OnFirstActivate(HWND page) {
  auto subclass = std::make_unique<CAdvancedConfigurationTabSubClass>(layoutName_, data_, context_);
  subclass->Attach(page);
  SetPageSubClass(std::move(subclass));
}

}  // namespace Qvpf
