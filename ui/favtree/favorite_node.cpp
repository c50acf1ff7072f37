/*
 * Builds the part of a settings tree that lies below one layout item. CollectChildRecords turns
 * the layout into a filtered list of records, CFavNodeCreator picks a node class for each, and
 * AddChildren keeps the nodes that initialize. The creator first rules items out, then tries
 * classes bound to a feature or host, and last falls back on the input type. Nodes whose value
 * comes from the favourite are marked, and the mark travels up to their parents when the tree is
 * filled.
 */
#include "favorite_node.h"

#include <algorithm>
#include <set>

#include "description/preconfig/pre_config_info.h"
#include "description/text/string_convert.h"
#include "favorite_value_nodes.h"
#include "jobtools/tavlib_job_record.h"
#include "jobtools/tavlib_loader.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

// Every item below `name`, at every depth, parents first.
void EnumDeep(IDataMgr* data, const std::string& name, std::vector<std::string>* out) {
  // An item that can't be enumerated simply ends its branch. The recursion has no depth limit, so
  // the layout must not contain an item below itself.
  std::vector<std::string> children;
  if (!data->EnumLayout(name, &children, true)) return;
  for (const auto& child : children) {
    out->push_back(child);
    EnumDeep(data, child, out);
  }
}

}  // namespace

bool IsNameOneOf(const std::string& text, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return text == n; });
}

std::string FirstFeatureAttribute(IDataMgr* data, const std::string& feature, const char* keyword) {
  std::vector<std::string> values;
  if (feature.empty() || FAILED(data->GetFeatureAttribute(feature, keyword, &values)) || values.empty()) return {};
  return values.front();
}

// Apart from the four fixed names, a feature qualifies by having a GPD or PPD keyword mapping, or
// a data type other than NODATA and TEMPORARY. One with neither a mapping nor a type is left out.
bool IsFavoriteNodeFeature(IDataMgr* data, const std::string& feature) {
  if (feature.empty()) return false;
  if (IsNameOneOf(feature, {"SeparatorLocations", "MixPageSize", "Booklet", "WarningDisplaying"})) return true;
  std::vector<std::string> values;
  for (const char* map : {"*GPDKeywordMap:", "*PPDKeywordMap:"})
    if (SUCCEEDED(data->GetFeatureAttribute(feature, map, &values)) && !values.empty()) return true;
  const std::string type = FirstFeatureAttribute(data, feature, "*OEMDataType:");
  return !type.empty() && type != "NODATA" && type != "TEMPORARY";
}

CNodeItem_Favorite::CNodeItem_Favorite(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                       HWND tree, CFavoriteDataCache* cache)
    : CNodeItem(context, data, dialog, std::move(name), 3), cache_(cache) {
  tree_ = tree;
}

std::string CNodeItem_Favorite::Feature() {
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  return feature;
}

// A resource id of 0 counts as no string, so callers can use an empty result to try another
// source.
std::u16string LayoutItemString(IDataMgr* data, const std::string& item, const char* attribute) {
  std::u16string module, text;
  UINT id = 0;
  if (!data->GetResource(item, attribute, &module, &id) || !id || !data->LoadString(module, id, &text)) return {};
  return text;
}

std::u16string CNodeItem_Favorite::ItemString(const char* attribute) { return LayoutItemString(data_, name_, attribute); }

std::u16string CNodeItem_Favorite::Decorated(const std::u16string& text) {
  return RemoveMnemonics(DecorateTitleText(text));
}

std::u16string CNodeItem_Favorite::GetText() {
  std::u16string text = ItemString("FavoriteName");
  if (text.empty()) text = ItemString("Name");
  return text.empty() ? text : Decorated(text);
}

// Returns the text undecorated, because Head decorates it. Unlike GetText, it falls back on the
// feature's display name and not on the item's "Name".
std::u16string CNodeItem_Favorite::Caption(bool displayNameOnly) {
  std::u16string text;
  if (!displayNameOnly) text = ItemString("FavoriteName");
  if (text.empty() && !data_->GetFeatureDisplayName(Feature(), &text)) text.clear();
  return text;
}

// Also marks the node, so calling it has an effect beyond the text. Decoration aside, a caption
// "Duplex" becomes "*Duplex : " when the value comes from the favourite and "Duplex : " otherwise.
std::u16string CNodeItem_Favorite::Head(const std::u16string& caption, bool fromFavorite) {
  if (fromFavorite) SetMarked(true);
  return (fromFavorite ? u"*" : u"") + Decorated(caption) + u" : ";
}

// The base call comes first because the expand message needs this node's tree item. A node with a
// marked child opens and marks itself, which lets its own parent find it in the same way, so a
// changed value deep down doesn't stay hidden in a closed branch.
HTREEITEM CNodeItem_Favorite::InsertIntoTree(HTREEITEM parent) {
  CNodeItem::InsertIntoTree(parent);
  bool anyMarked = false;
  for (auto& child : children_)
    if (auto* node = dynamic_cast<CNodeItem_Favorite*>(child.get()); node && node->IsMarked()) anyMarked = true;
  if (anyMarked) {
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item_));
    SetMarked(true);
  }
  return item_;
}

// An item of layout type 3 takes in everything below it, at every depth; other types take only
// their direct children. The order of the layout is kept, and it decides which of several
// duplicates survives.
void CNodeItem_Favorite::CollectChildRecords(std::vector<FavoriteNodeRecord>* records) {
  const int type = int(data_->GetLayoutTypeID(name_));
  std::vector<std::string> children;
  if (type == 3)
    EnumDeep(data_, name_, &children);
  else
    data_->EnumLayout(name_, &children, true);
  std::set<std::string> seen;
  for (const auto& child : children) {
    FavoriteNodeRecord record;
    record.layoutType = int(data_->GetLayoutTypeID(child));
    record.item = child;
    if (!data_->GetFeature(child, &record.feature)) record.feature.clear();
    // Below type 3 each child is its own host, so the feature filter further down can't drop it.
    // Elsewhere a host exists only for a child that opens something: the action "OpenDialog",
    // "DLG_D045_SpecialPages" gives the host "DLG_D045_SpecialPages".
    if (type == 3) {
      record.host = child;
    } else if (!record.feature.empty()) {
      std::vector<std::string> action;
      if (SUCCEEDED(data_->GetFeatureAttribute(record.feature, "*Action:", &action)) && action.size() > 1 &&
          (action[0] == "OpenDialog" || action[0] == "OpenMenu"))
        record.host = action[1];
    }
    if (record.layoutType >= 20 && record.layoutType <= 23) continue;
    if (record.host.empty() && !IsFavoriteNodeFeature(data_, record.feature)) continue;
    // Items of these layout types may repeat. They also leave no trace in `seen`, so a type 4 item
    // doesn't suppress a later item with the same feature.
    const bool alwaysKept = IsNameOneOf(std::to_string(record.layoutType), {"1", "2", "3", "4", "26", "29", "30"});
    if (!alwaysKept) {
      // A match on either the feature or the host is enough to drop the record. Two type 10 items
      // for one feature therefore give one node, the first.
      if ((!record.feature.empty() && seen.count(record.feature)) || (!record.host.empty() && seen.count(record.host)))
        continue;
      if (!record.feature.empty()) seen.insert(record.feature);
      if (!record.host.empty()) seen.insert(record.host);
    }
    records->push_back(std::move(record));
  }
  // Independent scaling is shown only where the model's pre-configuration
  // shows it; the file is read only when the item is there.
  const auto scaling = std::find_if(records->begin(), records->end(),
                                    [](const FavoriteNodeRecord& r) { return r.feature == "IndependentScaling"; });
  // The test on `scaling` must stay in front: it guards the erase against the end iterator as well
  // as sparing the read.
  if (scaling != records->end() && !CPreConfigInfo(data_->GetPrinter(), nullptr).IsDisplayShow("IndependentScaling"))
    records->erase(scaling);
}

// A record may come to nothing in two ways: the creator returns null for an item that isn't shown,
// or the node's Initialize fails. Only nodes that pass both are kept and owned by children_.
void CNodeItem_Favorite::AddChildren() {
  std::vector<FavoriteNodeRecord> records;
  CollectChildRecords(&records);
  CFavNodeCreator creator(context_, data_, cache_);
  for (const auto& record : records) {
    auto node = creator.CreateNode(dialog_, record, tree_, nullptr);
    if (node && node->Initialize(nullptr)) children_.push_back(std::move(node));
  }
}

// A null result means the item gets no node. The exclusions must come before the two lookups at
// the end, because the last one returns a node for whatever reaches it.
std::unique_ptr<CNodeItem_Favorite> CFavNodeCreator::CreateNode(HWND dialog, const FavoriteNodeRecord& record,
                                                                HWND tree, const int* extra) {
  if (IsNameOneOf(record.host, {"DLG_D018_SaveSetting", "DLG_D019_LoadSetting", "DLG_D048_EditSetting",
                          "DLG_D058_SaveSetting"}) ||
      IsNameOneOf(record.item, {"CMB_T003_SelectFavoriteName", "TXT_T016_OutputBin"}))
    return nullptr;
  // The watermark entries make sense only with a watermark chosen, so an unreadable or empty
  // "wmName" leaves them out.
  if (record.host == "MN_SelectWatermark" || record.item == "ND_T014_OpenEditWatermark") {
    std::string name;
    if (FAILED(data_->GetOption("wmName", &name)) || name.empty()) return nullptr;
  }
  // The job monitor's setting is shown only where its library answers; the
  // buffer check is never shown on the systems this driver runs on.
  if (record.item == "ND_T007_UseOskel_Favorite" && record.feature == "UseOskel") {
    TavlibJobRecord job;
    // The library is loaded just to learn whether it is there and is given back at once. If it
    // isn't, the null returned below is final and no general node takes its place.
    TavlibDll* library = TavlibLoader_Init();
    const bool answers = library != nullptr;
    if (library) TavlibLoader_Uninit(library);
    job.Release();
    return answers ? Make<CNodeItem_Favorite_UseOskel>(dialog, record.item, tree) : nullptr;
  }
  if (record.item == "ND_T007_CheckBufferSize_Favorite" && record.feature == "CheckBufferSize") return nullptr;
  if (IsNameOneOf(record.item, {"LST_T017_DualColorHue", "RBN_T017_DualColorMode", "CMB_T011_DualColorHue",
                          "RBN_T011_DualColorMode"}))
    return nullptr;
  // The special classes go first; otherwise a feature such as "wmColor" would get the general node
  // for its input type.
  if (auto node = CreateNodeByFeature(dialog, record, tree, extra)) return node;
  return CreateNodeByInputType(dialog, record, tree);
}

// Null here means that no special class applies, and the caller goes on to the input type. The
// tests run in order and the first match wins, so a feature tested above the host check keeps its
// own class even inside the special pages.
std::unique_ptr<CNodeItem_Favorite> CFavNodeCreator::CreateNodeByFeature(HWND dialog,
                                                                         const FavoriteNodeRecord& record, HWND tree,
                                                                         const int* extra) {
  const std::string& f = record.feature;
  // Only the colour and font nodes use the component; without `extra` it is 0.
  const int component = extra ? *extra : 0;
  if (f == "wmColor")
    return std::make_unique<CNodeItem_Favorite_Color>(context_, data_, dialog, record.item, tree, cache_, component);
  if (f == "wmLogfont")
    return std::make_unique<CNodeItem_Favorite_Font>(context_, data_, dialog, record.item, tree, cache_, component);
  if (f == "DelayedPrintTime")
    return std::make_unique<CNodeItem_Favorite_DelayedPrintTime>(context_, data_, dialog, record.item, tree, cache_);
  if (f == "SeparatorLocations")
    return std::make_unique<CNodeItem_Favorite_SeparatorLocations>(context_, data_, dialog, record.item, tree,
                                                                   cache_);
  if (f == "OutputPaperSize") return Make<CNodeItem_Favorite_PickOne>(dialog, record.item, tree);
  // This node is made under the host's name, where the others here take the item's.
  if (record.host == "TAB_T010_SpecialPages" || record.host == "DLG_D045_SpecialPages")
    return Make<CNodeItem_Favorite_SpecialPages>(dialog, record.host, tree);
  if (f == "MixPageSize") return Make<CNodeItem_Favorite_MixPageSize>(dialog, record.item, tree);
  // Matches "MarginsEntry1_PaperSize" to "MarginsEntry6_PaperSize": 12 characters, one digit and
  // 10 characters make 23. The length is tested first so that the compare at position 13 and the
  // digit at position 12 stay within the string. "MarginsEntry7_PaperSize" falls through to the
  // later tests.
  if (f.size() == 23 && f.rfind("MarginsEntry", 0) == 0 && f.compare(13, 10, "_PaperSize") == 0 && f[12] >= '1' &&
      f[12] <= '6')
    return Make<CNodeItem_Favorite_MarginsEntry>(dialog, record.item, tree);
  if (record.item == "ND_D071_Margins_PaperSize") return Make<CNodeItem_Favorite_MarginsEntryOtherSize>(dialog, record.item, tree);
  if (f == "ProfileInputImage" || f == "ProfileMonitor") return Make<CNodeItem_Favorite_ProfileName>(dialog, record.item, tree);
  if (f == "ImageOrder") return Make<CNodeItem_Favorite_ImageOrder>(dialog, record.item, tree);
  if (f == "HFFont") return Make<CNodeItem_Favorite_HFFont>(dialog, record.item, tree);
  if (IsNameOneOf(f, {"BodyPaperSize", "FinishingSize", "CoverPaperSize"}))
    return Make<CNodeItem_Favorite_PickOne>(dialog, record.item, tree);
  // Covers the twelve combinations of level and colour, such as "LowDensity_Black".
  for (const char* level : {"LowDensity_", "MiddleDensity_", "HighDensity_"})
    for (const char* colour : {"Black", "Cyan", "Magenta", "Yellow"})
      if (f == std::string(level) + colour) return Make<CNodeItem_Favorite_Density>(dialog, record.item, tree);
  if (f == "AppSpecifiedColorWhenOutputColorGray")
    return Make<CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray>(dialog, record.item, tree);
  return nullptr;
}

std::unique_ptr<CNodeItem_Favorite> CFavNodeCreator::CreateNodeByInputType(HWND dialog,
                                                                           const FavoriteNodeRecord& record,
                                                                           HWND tree) {
  // A record with a host becomes a plain node, whatever its feature. The layout can name another
  // item for it under "*FavoriteID:", and the node then takes that name in place of the host's.
  if (!record.host.empty()) {
    std::string standIn;
    data_->GetLayoutAttrID(&standIn, "*FavoriteID:", record.host);
    return std::make_unique<CNodeItem_Favorite>(context_, data_, dialog, standIn.empty() ? record.host : standIn,
                                                tree, cache_);
  }
  // CollectChildRecords drops records that have neither host nor feature, so its records don't get
  // here.
  if (record.feature.empty())
    return std::make_unique<CNodeItem_Favorite>(context_, data_, dialog, record.item, tree, cache_);
  const std::string input = FirstFeatureAttribute(data_, record.feature, "*InputType:");
  if (input == "Integer")
    return std::make_unique<CNodeItem_Favorite_Number>(context_, data_, dialog, record.item, tree, cache_);
  if (input == "PickOne")
    return std::make_unique<CNodeItem_Favorite_PickOne>(context_, data_, dialog, record.item, tree, cache_);
  // Any other input type, or none at all, is shown as text, so this method never returns null.
  return std::make_unique<CNodeItem_Favorite_Text>(context_, data_, dialog, record.item, tree, cache_);
}

}  // namespace Qvpf
