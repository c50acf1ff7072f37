/*
 * The constructor walks the description's features, sorts each into one of the numbered stores by
 * its storage keywords and records its default text. Later reads and writes look the keyword up
 * through the stores in index order; they never add one, so a feature without a store stays
 * unknown. Binary values travel through the same text path as hex. LoadSettings can put most
 * stores back to the recorded defaults.
 */
#include "model/storage_stub/printer_driver_settings.h"

#include <vector>

#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

const char* NthValue(CDeviceDescription_PlugIn* d, const DxdNodeRef* node, const char* keyword) {
  const char* text = nullptr;
  DWORD size = 0;
  return d->GetNthValue(node, &text, &size, keyword, 0) == S_OK ? text : nullptr;
}

}  // namespace

// Matching is exact and case-sensitive. The second and third arguments matter only for the two
// EXTERNAL types: "EXTERNAL" with "POPUP" gives 4, while "EXTERNAL" with an empty feature type
// gives kStoreCount, which callers must check before indexing.
DWORD CPrinterDriverSettings::StoreOf(const std::string& dataType, const std::string& featureType,
                                      const std::string& property) {
  if (dataType == "OEMDM_MUST") return 0;
  if (dataType == "PRINTERDATA") return 1;
  if (dataType == "EXTERNAL") {
    if (featureType == "DOC_PROPERTY") return 2;
    if (featureType == "PRINTER_PROPERTY") return 3;
    if (featureType == "POPUP") return 4;
    return kStoreCount;
  }
  if (dataType == "OEMDM") return 5;
  if (dataType == "TEMPORARY") return 6;
  if (dataType == "EXTERNAL_PRINTERDATA") {
    if (property == "DEVICE_OPTIONS") return 7;
    if (property == "DEVICE_COMMUNICATION") return 8;
  }
  return kStoreCount;
}

CPrinterDriverSettings::CPrinterDriverSettings(CDeviceDescription_PlugIn* description, HANDLE /*printer*/,
                                               void* privateDevmode)
    : description_(description) {
  if (description_) {
    std::vector<DxdNodeRef> features;
    description_->FindAllNodes(nullptr, "*Feature:", &features);
    for (const DxdNodeRef& node : features) {
      const char* keyword = description_->GetNodeValue(&node);
      const char* type = NthValue(description_, &node, "*OEMDataType:");
      if (!keyword || !type) continue;
      const char* featureType = NthValue(description_, &node, "*Featuretype:");
      const char* property = NthValue(description_, &node, "*FeatureProperty:");
      const DWORD index = StoreOf(type, featureType ? featureType : "", property ? property : "");
      if (index >= kStoreCount) continue;
      const char* def = NthValue(description_, &node, "*DefaultOption:");
      // Without a stated default the first listed option serves; with neither, the feature is
      // still stored, with empty text.
      if (!def) def = NthValue(description_, &node, "*Option:");
      defaults_[keyword] = def ? def : "";
      // Filling both maps together ensures that each stored keyword has an entry in defaults_, on
      // which LoadDefaults relies.
      stores_[index][keyword] = Value{defaults_[keyword], kStateDefault};
    }
  }
  AttachDevmode(privateDevmode);
}

CPrinterDriverSettings::~CPrinterDriverSettings() = default;

void CPrinterDriverSettings::AttachDevmode(void* privateDevmode) {
  // A null pointer keeps the earlier binding instead of clearing it.
  if (privateDevmode) devmode_ = privateDevmode;
}

bool CPrinterDriverSettings::Usable(const DEVMODEW* devmode, DWORD index) const {
  return !devmode || index != 0;
}

HRESULT CPrinterDriverSettings::GetValue(const DEVMODEW* devmode, DWORD /*size*/, const char* keyword,
                                         const char** out) {
  if (!keyword || !out) return E_FAIL;
  // The lowest usable store holding the keyword wins. The returned pointer refers to the stored
  // string, so it must not be used after that value is set or reset.
  for (DWORD i = 0; i < kStoreCount; ++i) {
    if (!Usable(devmode, i)) continue;
    auto it = stores_[i].find(keyword);
    if (it == stores_[i].end()) continue;
    *out = it->second.text.c_str();
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CPrinterDriverSettings::SetValue(DEVMODEW* devmode, DWORD /*size*/, const char* keyword, const char* text) {
  if (!keyword || !text) return E_FAIL;
  for (DWORD i = 0; i < kStoreCount; ++i) {
    // With a DEVMODE given, store 0 is passed over, so a keyword held only there ends in E_FAIL.
    if (!Usable(devmode, i)) continue;
    auto it = stores_[i].find(keyword);
    if (it == stores_[i].end()) continue;
    it->second = Value{text, kStateSet};
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CPrinterDriverSettings::GetBinaryValue(const char* keyword, BYTE* buffer, DWORD* count) {
  const char* text = nullptr;
  if (GetValue(nullptr, 0, keyword, &text) != S_OK) return E_FAIL;
  return HexToBytes(text, buffer, count);
}

HRESULT CPrinterDriverSettings::SetBinaryValue(const char* keyword, const BYTE* bytes, DWORD count) {
  // Null bytes are accepted with a count of 0.
  if (!bytes && count) return E_FAIL;
  const std::string hex = BytesToHex(bytes, count);
  return SetValue(nullptr, 0, keyword, hex.c_str());
}

bool CPrinterDriverSettings::SaveSettings(HANDLE /*printer*/, DWORD /*kind*/) {
  // No backing store exists in this form: nothing is saved.
  return false;
}

void CPrinterDriverSettings::LoadDefaults(DWORD index) {
  // Resets the state as well as the text, so a value set earlier no longer reports kStateSet.
  for (auto& [keyword, value] : stores_[index]) value = Value{defaults_[keyword], kStateDefault};
}

bool CPrinterDriverSettings::LoadSettings(HANDLE /*printer*/, DWORD kind) {
  // Kind 7 gives the printer-wide and user stores the description's
  // defaults; every other kind reads a backing store this form lacks.
  if (kind != 7) return false;
  // Stores 0 (OEMDM_MUST) and 6 (TEMPORARY) are left out and keep their current values.
  for (DWORD index : {1u, 2u, 3u, 4u, 5u, 7u, 8u}) LoadDefaults(index);
  return true;
}

DWORD CPrinterDriverSettings::GetFeatureState(DWORD index, const char* keyword) {
  if (index >= kStoreCount || !keyword) return kStateNone;
  auto it = stores_[index].find(keyword);
  return it == stores_[index].end() ? kStateNone : it->second.state;
}

}  // namespace Qvpf
