// The Defaults commands: which features a reset may touch, how one feature
// is reset, and the feature lists of a page and of the whole model.
#include "default_command.h"

#include <algorithm>
#include <mutex>

#include "constraint/rule/cst_info.h"
#include "sp_list_model.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr const char* kHeaderFooterFeatures[] = {
    "HFUserNameToPrint",  "HFUserIDToPrint",      "HFDocNameToPrint",  "HFPageNumberToPrint", "HFDateToPrint",
    "HFTimeToPrint",      "HFUserNamePosition",   "HFUserIDPosition",  "HFDocNamePosition",   "HFPageNumberPosition",
    "HFDatePosition",     "HFTimePosition",       "HFFont",            "HFFontSize",          "HFFontBold",
    "HFFontItalic",       "HFFontColor",
};

struct LayoutExtra {
  const char* layout;
  const char* feature;
};

// Features that belong to a layout although no control of it shows them.
constexpr LayoutExtra kLayoutExtraFeatures[] = {
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation01"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation02"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation03"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation04"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation05"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation06"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation07"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation08"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation09"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation10"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation11"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation12"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation13"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation14"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation15"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation16"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation17"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation18"},
    {"DLG_D008_SeparatorsCovers", "SeparatorLocation19"}, {"DLG_D008_SeparatorsCovers", "SeparatorLocation20"},
    {"DLG_D026_EditWatermark", "wmLogfont"},              {"DLG_D026_EditWatermark", "wmColor"},
    {"TAB_T014_WatermarkForm", "wmName"},
};

template <typename Drop>
void RemoveIf(FeatureList* list, Drop drop) {
  list->erase(std::remove_if(list->begin(), list->end(), drop), list->end());
}

void AddOnce(FeatureList* list, const std::string& feature) {
  if (std::find(list->begin(), list->end(), feature) == list->end()) list->push_back(feature);
}

// The tabs of both sheets, gathered once a process (again while empty),
// under a lock since sheets of two threads may ask at once.
FeatureList SheetTabNames(IDataMgr* data) {
  static std::mutex lock;
  static FeatureList tabs;
  std::lock_guard guard(lock);
  if (tabs.empty())
    for (const char* sheet : {"DOCPROP", "DEVPROP"}) {
      FeatureList names;
      if (data->EnumTabs(sheet, &names)) tabs.insert(tabs.end(), names.begin(), names.end());
    }
  return tabs;
}

}  // namespace

bool CUICmd_DefaultBase::Attribute(const std::string& feature, const char* keyword, std::string* value) {
  std::vector<std::string> values;
  if (FAILED(data_->GetFeatureAttribute(feature, keyword, &values))) return false;
  *value = values.empty() ? std::string() : values[0];
  return true;
}

bool CUICmd_DefaultBase::IsInvocationFeature(const std::string& feature) {
  std::string value;
  return Attribute(feature, "*InvocationFeature:", &value) && value == "True";
}

bool CUICmd_DefaultBase::IsStored(const std::string& feature, const char* excluded) {
  std::string value;
  if (Attribute(feature, "*GPDKeywordMap:", &value) || Attribute(feature, "*PPDKeywordMap:", &value)) return true;
  return Attribute(feature, "*OEMDataType:", &value) && value != excluded;
}

bool CUICmd_DefaultBase::HasData(const std::string& feature) { return IsStored(feature, "NODATA"); }

bool CUICmd_DefaultBase::IsLasting(const std::string& feature) { return IsStored(feature, "TEMPORARY"); }

bool CUICmd_DefaultBase::IsDataTypeOf(const std::string& feature, const char* kind) {
  DWORD type = 0, size = 0;
  const BYTE* value = nullptr;
  IDeviceModelMgr* manager = data_->GetDeviceModelMgr();
  CDeviceDescription_PlugIn* description = manager ? manager->GetDescription() : nullptr;
  std::vector<std::string> items;
  return description && data_->GetFeatureAttributeRaw(feature.c_str(), "*DataType:", &type, &value, &size) == S_OK &&
         value && description->SplitList(reinterpret_cast<const char*>(value), &items) && items.size() > 1 &&
         items[0] == kind;
}

bool CUICmd_DefaultBase::IsTextFeature(const std::string& feature) { return IsDataTypeOf(feature, "STR"); }

bool CUICmd_DefaultBase::IsByteArrayFeature(const std::string& feature) { return IsDataTypeOf(feature, "BYTE"); }

void CUICmd_DefaultBase::RemoveInvocationFeatures(FeatureList* list) {
  RemoveIf(list, [this](const std::string& f) { return IsInvocationFeature(f); });
}

void CUICmd_DefaultBase::KeepDataFeatures(FeatureList* list) {
  RemoveIf(list, [this](const std::string& f) { return !HasData(f); });
}

void CUICmd_DefaultBase::KeepLastingFeatures(FeatureList* list) {
  RemoveIf(list, [this](const std::string& f) { return !IsLasting(f); });
}

void CUICmd_DefaultBase::FilterBySheetOrigin(FeatureList* list) {
  RemoveIf(list, [this](const std::string& f) {
    std::string type;
    const bool printer = Attribute(f, "*Featuretype:", &type) && type == "PRINTER_PROPERTY";
    return origin_ == 1 ? printer : !printer;
  });
}

void CUICmd_DefaultBase::RemoveExternalFeatures(FeatureList* list) {
  RemoveIf(list, [this](const std::string& f) {
    std::string type;
    return Attribute(f, "*OEMDataType:", &type) && type == "EXTERNAL";
  });
}

void CUICmd_DefaultBase::RemoveHeaderFooterFeatures(FeatureList* list) {
  std::string on;
  if (FAILED(data_->GetOption("IsEnableChangeHF", &on)) || on != "True") return;
  RemoveIf(list, [](const std::string& f) {
    return std::find(std::begin(kHeaderFooterFeatures), std::end(kHeaderFooterFeatures), f) !=
           std::end(kHeaderFooterFeatures);
  });
}

void CUICmd_DefaultBase::ResetText(const std::string& feature) {
  std::string value;
  if (!Attribute(feature, "DefaultOption", &value)) value.clear();
  // The wide write refuses an empty text; the empty one goes as bytes.
  if (value.empty())
    data_->SetOption(feature, value);
  else
    data_->SetOptionW(feature, velwin::ToUtf16(value));
}

void CUICmd_DefaultBase::ResetOption(const std::string& feature, bool withConstraints) {
  std::string fallback, current;
  if (!Attribute(feature, "DefaultOption", &fallback)) return;
  if (FAILED(data_->GetOption(feature, &current))) current.clear();
  if (current == fallback && feature != "SpecifyZoomValue") return;
  if (withConstraints)
    data_->ApplyOptionFor(feature, fallback, data_->GetCstHandler(), nullptr);
  else
    data_->SetOption(feature, fallback);
}

void CUICmd_DefaultBase::ResetFeatures(const FeatureList& list, bool withConstraints) {
  for (const auto& feature : list) {
    if (feature == "SpecialPagesSummary") {
      CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data_, 0);
      if (model && model->DeleteAllAndSync(data_)) {
        model->SetLastAction(6);
        DWORD size = 0;
        const BYTE* summary = model->WriteSummary(&size);
        data_->SetBinaryValue("SpecialPagesSummary", summary, size);
      }
    } else if (IsTextFeature(feature)) {
      ResetText(feature);
    } else {
      ResetOption(feature, withConstraints);
    }
  }
}

size_t CUICmd_DefaultBase::CollectOffDefault(const FeatureList& features, FeatureList* changed) {
  for (const auto& feature : features) {
    std::string fallback, current;
    if (!Attribute(feature, "DefaultOption", &fallback) || FAILED(data_->GetOption(feature, &current))) continue;
    if (current != fallback || feature == "SpecifyZoomValue") changed->push_back(feature);
  }
  return changed->size();
}

// ---- Defaults of one page or dialog ----

void CUICmd_Default::CollectLayoutNames(const std::string& layout, std::vector<std::string>* names) {
  names->push_back(layout);
  std::string pdl;
  if (SUCCEEDED(data_->GetOption("PDLKind", &pdl)) && pdl == "DQZ") return;
  const FeatureList tabs = SheetTabNames(data_);
  if (std::find(tabs.begin(), tabs.end(), layout) != tabs.end()) data_->EnumHierarchy(layout, names, false);
  if (layout == "DLG_D036_AddInserts" || layout == "DLG_D037_AddExceptions")
    names->push_back("DLG_D039_SPAdvancedPaperSelection");
}

void CUICmd_Default::CollectLayoutFeatures(const std::string& layout, FeatureList* features) {
  std::vector<std::string> items;
  data_->EnumLayout(layout, &items, true);
  for (const auto& item : items) {
    const DWORD type = data_->GetLayoutTypeID(item);
    if (type == 26 || type == 29 || type == 30) CollectLayoutFeatures(item, features);
    FeatureList bound;
    data_->GetFeatures(item, &bound);
    for (const auto& feature : bound) AddOnce(features, feature);
  }
  for (const auto& extra : kLayoutExtraFeatures)
    if (layout == extra.layout) AddOnce(features, extra.feature);
}

void CUICmd_Default::BuildFeatureList(FeatureList* features) {
  std::vector<std::string> names;
  CollectLayoutNames(layout_, &names);
  for (const auto& name : names) CollectLayoutFeatures(name, features);
  FilterBySheetOrigin(features);
  KeepDataFeatures(features);
  RemoveHeaderFooterFeatures(features);
}

void CUICmd_Default_PrintPosition::BuildFeatureList(FeatureList* features) {
  CUICmd_Default::BuildFeatureList(features);
  std::erase(*features, std::string("PrintPositionBitmap"));
}

size_t CUICmd_Default::CollectChangedFeatures(const FeatureList& features, FeatureList* changed) {
  return CollectOffDefault(features, changed);
}

void CUICmd_Default::ResetInRounds(const FeatureList& features) {
  for (int round = 0; round < 2; ++round) {
    FeatureList changed;
    if (CollectChangedFeatures(features, &changed) == 0) return;
    ResetFeatures(changed, true);
  }
}

int CUICmd_Default::Execute() {
  FeatureList features;
  BuildFeatureList(&features);
  ResetInRounds(features);
  return 1;
}

// ---- Defaults of everything ----

void CUICmd_DefaultAll::CollectAllFeatures(FeatureList* features) {
  data_->EnumFeatures(features);
  RemoveInvocationFeatures(features);
  KeepDataFeatures(features);
  FilterBySheetOrigin(features);
  RemoveExternalFeatures(features);
  static const char* const kNeverReset[] = {"DecimalComma",       "IsEnableChangeHF", "IsIEProtectedProcess",
                                      "CapsPapersChanged",  "CapsInputBinsChanged", "CapsExtentChanged",
                                      "CapsOtherChanged",   "CapsbilitiesNotDefault"};
  RemoveIf(features, [](const std::string& f) {
    return std::find(std::begin(kNeverReset), std::end(kNeverReset), f) != std::end(kNeverReset);
  });
  RemoveHeaderFooterFeatures(features);
}

void CUICmd_DefaultAll::ApplyOpenRules() {
  if (origin_ != 1) return;
  CFinalSolutionsInfo final;
  data_->ChangeOptionWithLockRules(0, 0, "DocProp", "OPEN", &final);
  for (const auto& solution : final.GetSolutions()) data_->SetOption(solution->feature, solution->option);
}

int CUICmd_DefaultAll::Execute() {
  ResetFeatures({"PaperTraySelectionMethod", "MetafileSpool", "DisplayOversizedPaper"}, true);
  FeatureList features;
  CollectAllFeatures(&features);
  ResetFeatures(features, false);
  ApplyOpenRules();
  return 1;
}

}  // namespace Qvpf
