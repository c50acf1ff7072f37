#include "description/query/feature_queries.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

#include "description/dxd/lookup/dxd_access.h"
#include "description/text/string_convert.h"
#include "interface/data_mgr_interface.h"

namespace Qvpf {
namespace {

bool CurrentOption(IDataMgr* data, const std::string& feature, std::string* option) {
  return data->GetOption(feature, option) == S_OK;
}

bool CurrentOption(IDeviceModelMgr* manager, const std::string& feature, std::string* option) {
  return manager->GetOption(feature, option) == S_OK;
}

}  // namespace

bool IsFeatureCurrentOption(IDataMgr* data, const std::string& feature, const std::string& option) {
  std::string current;
  return CurrentOption(data, feature, &current) && current == option;
}

bool IsWatermarkSelected(IDataMgr* data) {
  std::u16string name;
  return data->GetOptionW("wmName", &name) == S_OK && !name.empty();
}

bool IsHeaderFooterEnabled(IDeviceModelMgr* manager) {
  static constexpr const char* kItems[] = {"HFUserNameToPrint", "HFUserIDToPrint",     "HFDocNameToPrint",
                                           "HFPageNumberToPrint", "HFDateToPrint", "HFTimeToPrint"};
  std::string option;
  for (const char* item : kItems)
    if (CurrentOption(manager, item, &option) && option == "On") return true;
  return false;
}

HRESULT GetDeviceInfoFeature(IDataMgr* data, std::string* feature) {
  std::string set;
  if (!CurrentOption(data, "pfsst_FeatureSet", &set)) return E_FAIL;
  if (set == "QV" || set == "OWT") {
    *feature = "GetTrayInfomation";
    return S_OK;
  }
  if (set == "BV") {
    *feature = "BiDirectionalCommunication";
    return S_OK;
  }
  return E_FAIL;
}

void ApplyOptionPairs(IDataMgr* data, DWORD size, const char* buffer) {
  if (buffer == nullptr) return;
  // Each name must end inside the buffer; a pair cut by its end is not set.
  auto nameAt = [&](DWORD offset, std::string* name) {
    const void* end = std::memchr(buffer + offset, '\0', size - offset);
    if (end == nullptr) return false;
    name->assign(buffer + offset, static_cast<const char*>(end));
    return true;
  };
  DWORD offset = 0;
  while (offset < size) {
    std::string feature, option;
    if (!nameAt(offset, &feature) || feature.empty()) return;
    offset += static_cast<DWORD>(feature.size()) + 1;
    if (offset >= size || !nameAt(offset, &option)) return;
    offset += static_cast<DWORD>(option.size()) + 1;
    data->SetOption(feature, option);
  }
}

WORD GetModelId(CDeviceDescription_PlugIn* description) {
  if (description == nullptr) return 0;
  CDXDAccess access(description);
  std::string text;
  DWORD value = 0;
  if (!access.GetNthText(nullptr, "*ModelID:", 0, &text) || !ParseHexOrDecimal(text.c_str(), &value)) return 0;
  return static_cast<WORD>(value & 0xFFF0);
}

bool IsDeviceTypeInGroup(WORD deviceType) {
  static constexpr WORD kGroup[] = {0x7B0, 0x7C0, 0x7D0, 0x800, 0x810, 0x820, 0x830, 0x840, 0x850, 0x860};
  return std::find(std::begin(kGroup), std::end(kGroup), deviceType) != std::end(kGroup);
}

bool IsCurrentOptionListed(IDataMgr* data, const std::string& feature) {
  std::string current;
  std::vector<std::string> options;
  if (!CurrentOption(data, feature, &current) || data->EnumOptions(feature, &options, 0) != S_OK) return false;
  return std::find(options.begin(), options.end(), current) != options.end();
}

namespace {

void ResetGroup(IDataMgr* data, const std::string& group, std::set<std::string>* visited) {
  // Items are reached by name, and a name may come back under itself.
  if (!visited->insert(group).second) return;
  std::vector<std::string> items;
  try {
    data->EnumLayout(group, &items, false);
  } catch (const std::invalid_argument&) {
    return;  // not a layout item: nothing under it
  }
  for (const auto& item : items) {
    std::vector<std::string> features;
    if (data->GetFeatures(item, &features)) {
      for (const auto& feature : features) {
        std::vector<std::string> values;
        if (data->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && !values.empty())
          data->SetOption(feature, values.front());
      }
    }
    ResetGroup(data, item, visited);
  }
}

}  // namespace

bool ResetFeaturesToDefault(IDataMgr* data, const std::string& group) {
  std::set<std::string> visited;
  if (data->GetLayoutHandler() != nullptr) ResetGroup(data, group, &visited);
  return true;
}

void ResetItemsToSingleDefault(IDataMgr* data, const std::string& layout) {
  std::vector<std::string> items;
  try {
    data->EnumLayout(layout, &items, false);
  } catch (const std::invalid_argument&) {
    return;
  }
  for (const auto& item : items) {
    std::vector<std::string> features;
    data->GetFeatures(item, &features);
    for (const auto& feature : features) {
      std::vector<std::string> values;
      if (data->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && values.size() == 1)
        data->SetOption(feature, values.front());
    }
  }
}

void RemoveAppNameFromDocName(IDeviceModelMgr* manager, std::u16string* documentName) {
  std::string on;
  if (documentName == nullptr || !CurrentOption(manager, "RemoveAppNamefromDocName", &on) || on != "On") return;
  std::vector<std::string> options;
  if (manager->EnumOptions("ExePrefixInfo", &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::vector<std::string> values;
    if (manager->GetOptionAttribute("ExePrefixInfo", option, "*Description:", &values) != S_OK || values.empty())
      continue;
    const std::u16string prefix = Utf8ToWString(values.front());
    if (documentName->starts_with(prefix)) {
      documentName->erase(0, prefix.size());
      return;
    }
  }
}

bool IsOnePageASheet(IDataMgr* data) {
  return IsFeatureCurrentOption(data, "MultipleUp", "None") || IsFeatureCurrentOption(data, "MultipleUp", "1Up");
}

}  // namespace Qvpf
