#include "ddm/manager/ddm_feature.h"

#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

int KindOf(const std::vector<std::string>& inputType) {
  if (inputType.empty() || inputType.front() == "PickOne") return kDdmPickOne;
  const std::string& type = inputType.front();
  if (type == "Integer") return kDdmInteger;
  if (type == "Text") return kDdmText;
  if (type == "Logfont") return kDdmFont;
  return -1;
}

}  // namespace

CDdmFeature::CDdmFeature(CDeviceModelMgrDdm* owner) : owner_(owner) { owner_->GetOption("PDLKind", &pdlKind_); }

void CDdmFeature::Load() {
  if (!entries_.empty() || !owner_->GetDescription()) return;
  CDXDAccess access(owner_->GetDescription());
  std::vector<DxdNodeRef> nodes;
  if (access.FindNodes(nullptr, "*Feature:", &nodes) <= 0) return;
  for (const DxdNodeRef& node : nodes) {
    std::string feature;
    if (!access.GetNodeText(node, &feature)) continue;
    std::vector<std::string> map;
    if (owner_->GetFeatureAttribute(feature, "*DdmMap:", &map) != S_OK || map.empty()) continue;
    const WORD id = static_cast<WORD>(ParseUnsignedAuto(map.front().c_str()));
    if (pdlKind_ == "PS" && id == ddm_id::kPsOutputPaper) continue;
    std::vector<std::string> values;
    owner_->GetFeatureAttribute(feature, "*InputType:", &values);
    const int kind = KindOf(values);
    if (kind < 0) continue;
    values.clear();
    int size = 4;
    if (owner_->GetFeatureAttribute(feature, "*DataType:", &values) == S_OK && !values.empty())
      size = static_cast<int>(GetDataTypeSize(values.front()));
    entries_.emplace(id, Entry{feature, kind, size});  // the first feature of an ID wins
  }
}

const CDdmFeature::Entry* CDdmFeature::Find(WORD id) {
  Load();
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

bool CDdmFeature::OptionValue(const std::string& feature, const std::string& option, LONG* value) {
  std::vector<std::string> values;
  const char* attribute = feature == "PaperSize" ? "FormID" : "*DdmMap:";
  if (owner_->GetOptionAttribute(feature, option, attribute, &values) != S_OK || values.empty()) return false;
  *value = static_cast<LONG>(ParseUnsignedAuto(values.front().c_str()));
  return true;
}

void CDdmFeature::GetIdList(DdmIdList* list, int kind) {
  Load();
  for (const auto& [id, entry] : entries_)
    if (kind == kDdmOwnKind || entry.kind == kind) list->push_back(id);
}

bool CDdmFeature::GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize) {
  const Entry* entry = Find(id);
  if (!entry) return false;
  if (feature) *feature = entry->feature;
  if (kind) *kind = entry->kind;
  if (byteSize) *byteSize = entry->byteSize;
  return true;
}

bool CDdmFeature::OptionForValue(WORD id, LONG value, std::string* option) {
  const Entry* entry = Find(id);
  std::vector<std::string> options;
  if (!entry || owner_->EnumOptions(entry->feature, &options, 0) != S_OK) return false;
  for (const auto& candidate : options) {
    LONG v = 0;
    if (OptionValue(entry->feature, candidate, &v) && v == value) {
      *option = candidate;
      return true;
    }
  }
  return false;
}

bool CDdmFeature::ValueForOption(WORD id, const std::string& option, LONG* value) {
  const Entry* entry = Find(id);
  if (!entry || entry->kind != kDdmPickOne) return false;
  return OptionValue(entry->feature, option, value);
}

bool CDdmFeature::GetValueList(WORD id, DdmValueList* values) {
  values->clear();
  const Entry* entry = Find(id);
  if (!entry) return false;
  if (entry->kind == kDdmPickOne) {
    std::vector<std::string> options;
    if (owner_->EnumOptions(entry->feature, &options, 0) != S_OK) return false;
    for (const auto& option : options) {
      LONG v = 0;
      if (OptionValue(entry->feature, option, &v)) values->push_back(v);
    }
    return true;
  }
  if (entry->kind == kDdmInteger) {
    std::vector<std::string> low, high;
    if (owner_->GetFeatureAttribute(entry->feature, "*MinValue:", &low) != S_OK || low.empty()) return false;
    if (owner_->GetFeatureAttribute(entry->feature, "*MaxValue:", &high) != S_OK || high.empty()) return false;
    values->push_back(std::strtol(low.front().c_str(), nullptr, 10));
    values->push_back(std::strtol(high.front().c_str(), nullptr, 10));
    return true;
  }
  return false;
}

}  // namespace Qvpf
