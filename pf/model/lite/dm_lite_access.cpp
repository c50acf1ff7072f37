/*
 * Reads and writes single feature values by trying a fixed series of places. LoadFeatureLayout
 * must run first: it fills three lists (private DEVMODE part, printer data, public fields) in
 * which GetOption and EnumOptions look a keyword up. A read asks the customized driver's lock, the
 * private part, printer data, the public model and then the core helper; a write passes the lock,
 * tries the public model and the core, and SetValue ends in the private bytes. Raw access to the
 * private part goes through ValueArea and Fits.
 */
#include "model/lite/dm_lite_access.h"

#include "storage/devmode/private_devmode.h"

#include <cstring>

#include "description/customize/customize.h"
#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/device_model_public.h"
#include "model/devicemodel/driver_customize_info.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// These names must match the ones the caches were written under; a name that is not found makes
// ReadCache fail and sends the layout back to the description.
constexpr std::u16string_view kDevmodeCache = u"FeatureDataCache_Devmode";
constexpr std::u16string_view kPrinterDataCache = u"FeatureDataCache_PrinterData_Ex";
constexpr std::u16string_view kDeviceOptionsCache = u"FeatureDataCache_UserDeviceOptions_Ex";
constexpr std::u16string_view kDeviceCommunicationCache = u"FeatureDataCache_UserDeviceCommunication_Ex";

// A null `a` counts as no match, so the result of an attribute lookup can be passed straight in;
// `b` must not be null.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

std::unique_ptr<CFeatureOnDevmode> MakeAccessor(CDeviceDescription_PlugIn* description,
                                                const FeatureLayoutEntry& entry) {
  // A pick-one value is a stored number that stands for an option keyword, while other values read
  // as their own text.
  if (entry.type & kLayoutPickOne) return std::make_unique<CFeatureOnDevmode_pickOne>(description, entry);
  return std::make_unique<CFeatureOnDevmode_any>(description, entry);
}

}  // namespace

CDMLiteAccess::CDMLiteAccess(CDeviceDescription_PlugIn* description, HANDLE printer, DEVMODEW* publicDevmode,
                             void* privateDevmode, IPrintCoreHelper* helper, DWORD coreKind)
    : description_(description),
      printer_(printer),
      publicDevmode_(publicDevmode),
      privateDevmode_(static_cast<BYTE*>(privateDevmode)),
      helper_(helper),
      coreKind_(coreKind),
      publicModel_(std::make_unique<CDeviceModel_public>(publicDevmode)) {}

// Defined here because the header only forward-declares CDeviceModel_public, and the unique_ptr
// needs the complete type to delete it.
CDMLiteAccess::~CDMLiteAccess() = default;

// Both pointers must belong to the same DEVMODE, since ValueArea bounds the private part by the
// public one. The public model keeps a binding of its own and would go on answering from the old
// DEVMODE if it were not bound again.
void CDMLiteAccess::Rebind(DEVMODEW* publicDevmode, void* privateDevmode) {
  publicDevmode_ = publicDevmode;
  privateDevmode_ = static_cast<BYTE*>(privateDevmode);
  publicModel_->BindPublicDevmode(publicDevmode);
}

// ---- Layout ----

void CDMLiteAccess::AddItem(const FeatureLayoutEntry& entry, bool withValue, std::vector<LayoutItem>* list) {
  LayoutItem item;
  item.node = DxdNodeRef{0, entry.node};
  const char* keyword = description_->GetValueByIndex(entry.node);
  item.keyword = keyword ? keyword : "";
  item.entry = entry;
  if (withValue) item.value = MakeAccessor(description_, entry);
  list->push_back(std::move(item));
}

// Appends to the list without clearing it, so two caches can share one list. An empty cache is
// still a valid one and adds nothing. The order key stays empty on this path.
bool CDMLiteAccess::ReadCache(std::u16string_view name, std::vector<LayoutItem>* list) {
  std::vector<FeatureLayoutEntry> entries;
  if (!ReadCachedLayout(description_, printer_, name, &entries)) return false;
  // The address of the target list decides whether items get an accessor; GetOption dereferences
  // `value` for items of the devmode list alone.
  for (const FeatureLayoutEntry& e : entries) AddItem(e, list == &devmodeList_, list);
  return true;
}

void CDMLiteAccess::AppendBuilt(const char* storageClass, const char* featureProperty,
                                std::vector<LayoutItem>* list) {
  std::vector<FeatureLayoutEntry> entries;
  if (!BuildLayout(description_, storageClass, nullptr, featureProperty, coreKind_ == kCorePostScript, &entries))
    return;
  for (const FeatureLayoutEntry& e : entries) {
    AddItem(e, list == &devmodeList_, list);
    // `orderPos` counts from the node's first child, with 0 taken as no position: if the first
    // child has index 40 and `orderPos` is 3, the text is read at index 43.
    if (e.orderPos != 0) {
      const DxdNodeRef node{0, e.node};
      const char* key = description_->GetValueByIndex(description_->GetFirstChildIndex(&node) + e.orderPos);
      list->back().orderKey = key ? key : "";
    }
  }
}

bool CDMLiteAccess::LoadFeatureLayout(bool withExternalPrinterData) {
  devmodeList_.clear();
  printerDataList_.clear();
  publicList_.clear();
  if (!description_) return true;

  bool valid = ReadCache(kDevmodeCache, &devmodeList_) && ReadCache(kPrinterDataCache, &printerDataList_);
  if (withExternalPrinterData) {
    const bool options = ReadCache(kDeviceOptionsCache, &printerDataList_);
    const bool communication = ReadCache(kDeviceCommunicationCache, &printerDataList_);
    valid = valid && options && communication;
  }
  // One missing or stale cache discards the others too. Cached and built layouts may order
  // features differently, so mixing them would give offsets that do not belong together, and what
  // was already read would be listed twice.
  if (!valid) {
    // Built by the storage's own rules, so the offsets are those it writes.
    devmodeList_.clear();
    printerDataList_.clear();
    AppendBuilt(kClassDevmode, nullptr, &devmodeList_);
    AppendBuilt(kClassPrinterData, nullptr, &printerDataList_);
    if (withExternalPrinterData) {
      // The external class is built in the same two halves as its caches, and offsets start again
      // at 0 in each half.
      AppendBuilt(kClassExternalPrinterData, "DEVICE_OPTIONS", &printerDataList_);
      AppendBuilt(kClassExternalPrinterData, "DEVICE_COMMUNICATION", &printerDataList_);
    }
  }

  std::vector<DxdNodeRef> features;
  description_->FindAllNodes(nullptr, "*Feature:", &features);
  for (const DxdNodeRef& node : features) {
    if (!Is(GetFeatureAttributeText(description_, node, "*OEMDataType:"), "PUBDM")) continue;
    FeatureLayoutEntry entry;
    entry.node = node.node;
    std::string type;
    DWORD count = 1;
    ReadDataTypeText(description_, node, &type, &count);
    // A type that is not known leaves the entry's defaults in place; the feature is still listed,
    // because EnumOptions needs just its keyword and node.
    if (const DataTypeInfo* info = FindDataType(type)) {
      entry.type = info->code;
      entry.width = info->width;
      entry.count = static_cast<uint16_t>(count);
    }
    AddItem(entry, false, &publicList_);
  }
  return true;
}

CDMLiteAccess::LayoutItem* CDMLiteAccess::FindIn(std::vector<LayoutItem>& list, const char* feature) {
  if (!feature) return nullptr;
  for (LayoutItem& item : list)
    if (item.keyword == feature) return &item;
  return nullptr;
}

// Returns null and leaves `size` untouched when there is no usable part, so callers test the
// pointer before they use the size.
BYTE* CDMLiteAccess::ValueArea(DWORD* size) const {
  // A part claiming more than the DEVMODE holds is read only as far as it goes.
  const PrivatePart part = BoundPrivatePart(privateDevmode_, publicDevmode_, 0xFFFF);
  if (!part) return nullptr;
  *size = part.ValueBytes();
  return part.Values();
}

// The end of the value may touch the end of the area: a 16-byte value at offset 4 fits in 20 bytes
// (4 + 16 = 20) but not in 19.
bool CDMLiteAccess::Fits(const LayoutItem& item, DWORD areaSize) const {
  return DWORD{item.entry.offset} + DWORD{item.entry.width} * item.entry.count <= areaSize;
}

// ---- Reading ----

HRESULT CDMLiteAccess::GetOptionInt(const char* feature, int* out) {
  // Answers from a lock or the public DEVMODE; the private part and printer data are not
  // consulted. Conversion is base 10 and stops at the first character that is no digit, so text
  // without a leading number gives 0.
  if (!feature || !out) return E_FAIL;
  if (IsDriverCustomized()) {
    CCustomizeInfo info(this);
    if (info.IsLocked(feature)) {
      std::string text;
      if (!info.GetCustomDefault(feature, &text)) return E_FAIL;
      *out = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
      return S_OK;
    }
  }
  const char* option = nullptr;
  if (!publicDevmode_ || publicModel_->GetDevmodeOption(nullptr, 0, feature, &option) != S_OK || !option)
    return E_FAIL;
  *out = static_cast<int>(std::strtol(option, nullptr, 10));
  return S_OK;
}

HRESULT CDMLiteAccess::GetOption(const char* feature, std::string* option) {
  if (!feature || !option || !description_) return E_FAIL;
  if (IsDriverCustomized()) {
    CCustomizeInfo info(this);
    // A lock overrides whatever is stored, and a locked feature without a customized default fails
    // here instead of falling through to the stored value.
    if (info.IsLocked(feature)) return info.GetCustomDefault(feature, option) ? S_OK : E_FAIL;
  }
  // A feature found in this list is settled here: if its bytes do not fit or match no option, the
  // result is E_FAIL and later places are not tried.
  if (LayoutItem* item = FindIn(devmodeList_, feature)) {
    DWORD size = 0;
    const BYTE* area = ValueArea(&size);
    // A forged part never has a value read past its end.
    if (!area || !Fits(*item, size)) return E_FAIL;
    const char* text = nullptr;
    if (!item->value->GetText(area, &text) || !text) return E_FAIL;
    *option = text;
    return S_OK;
  }
  if (LayoutItem* item = FindIn(printerDataList_, feature)) {
    std::u16string value;
    // Printer data is looked up by the feature's keyword, so the entry's offset plays no part;
    // without a stored value the description's default is the answer.
    if (GetPrinterDataString(printer_, u"DriverSettings", Utf8ToWString(feature), &value)) {
      *option = WStringToUtf8(value);
      return S_OK;
    }
    const char* fallback = GetFeatureAttributeText(description_, item->node, "*DefaultOption:");
    if (!fallback) return E_FAIL;
    *option = fallback;
    return S_OK;
  }
  const char* text = nullptr;
  if (publicDevmode_ && publicModel_->GetDevmodeOption(nullptr, 0, feature, &text) == S_OK && text) {
    *option = text;
    return S_OK;
  }
  return GetFromCore(feature, option);
}

const char* CDMLiteAccess::CoreKeywordMap() const {
  return coreKind_ == kCorePostScript ? "*PPDKeywordMap:" : "*GPDKeywordMap:";
}

// Translates twice: the feature's keyword to the core's name, then the core's option back to the
// plug-in option that maps to it, such as "LETTER" to "Letter". If two options map to the same
// core option, the first one listed wins.
HRESULT CDMLiteAccess::GetFromCore(const char* feature, std::string* option) {
  if (!helper_ || !publicDevmode_) return E_FAIL;
  std::vector<std::string> map;
  HRESULT hr = GetFeatureAttribute(feature, CoreKeywordMap(), &map);
  if (hr != S_OK) return hr;
  if (map.empty()) return E_FAIL;
  PCSTR coreOption = nullptr;
  hr = helper_->GetOption(publicDevmode_, DWORD{publicDevmode_->dmSize} + publicDevmode_->dmDriverExtra,
                          map.front().c_str(), &coreOption);
  // A success code other than S_OK becomes E_FAIL, because no option text comes with it.
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  if (!coreOption) return E_FAIL;
  std::vector<std::string> options;
  if (EnumOptions(feature, &options) != S_OK) return E_FAIL;
  for (const std::string& candidate : options) {
    std::vector<std::string> optionMap;
    if (GetOptionAttribute(feature, candidate.c_str(), CoreKeywordMap(), &optionMap) == S_OK &&
        !optionMap.empty() && optionMap.front() == coreOption) {
      *option = candidate;
      return S_OK;
    }
  }
  // The core's option is none that the plug-in maps.
  return E_FAIL;
}

// ---- Writing ----

bool CDMLiteAccess::IsWriteAllowed(const char* feature, const char* option) {
  if (!IsDriverCustomized()) return true;
  CCustomizeInfo info(this);
  if (!info.IsLocked(feature)) return true;
  std::string fixed;
  if (!info.GetCustomDefault(feature, &fixed)) return false;
  if (std::strcmp(feature, "InputBin") == 0) {
    // Callers write the tray by its number.
    std::vector<std::string> number;
    // If the customized option "Bypass" has "*DdmMap: 0x4", `fixed` becomes "4": a write of 4
    // passes and a write of 0 is refused. Once replaced, the option's name no longer passes
    // either. Without a map the name stays the one to match.
    if (GetOptionAttribute(feature, fixed.c_str(), "*DdmMap:", &number) == S_OK && !number.empty())
      fixed = std::to_string(ParseUnsignedAuto(number.front().c_str()));
  }
  return option && fixed == option;
}

HRESULT CDMLiteAccess::SetThroughCore(const char* feature, const char* option) {
  if (!helper_ || !publicDevmode_) return E_FAIL;
  std::vector<std::string> featureMap, optionMap;
  if (GetFeatureAttribute(feature, CoreKeywordMap(), &featureMap) != S_OK || featureMap.empty()) return E_FAIL;
  if (GetOptionAttribute(feature, option, CoreKeywordMap(), &optionMap) != S_OK || optionMap.empty()) return E_FAIL;
  // The pair points into the two vectors, which therefore have to outlive the SetOptions call.
  const PRINT_FEATURE_OPTION pair{featureMap.front().c_str(), optionMap.front().c_str()};
  DWORD written = 0, result = 0;
  return helper_->SetOptions(publicDevmode_, DWORD{publicDevmode_->dmSize} + publicDevmode_->dmDriverExtra, 0, &pair,
                             1, &written, &result);
}

// S_FALSE means a lock refused the write. The private part is not written here, so a feature that
// lives only there ends in the core's failure; SetValue is the method that goes on to its bytes.
HRESULT CDMLiteAccess::SetOption(const char* feature, const char* option) {
  if (!feature || !option) return E_FAIL;
  if (!IsWriteAllowed(feature, option)) return S_FALSE;
  if (publicDevmode_) {
    const FeatureOptionPair pair{feature, option};
    DWORD result = 0;
    const HRESULT hr = publicModel_->SetDevmodeOption(nullptr, 0, &pair, &result);
    if (SUCCEEDED(hr)) return hr;
  }
  return SetThroughCore(feature, option);
}

HRESULT CDMLiteAccess::SetValue(const char* feature, int value) {
  if (!feature) return E_FAIL;
  const std::string text = std::to_string(value);
  // SetOption would refuse as well, but its S_FALSE is not S_OK and would fall through to the
  // private bytes below, past the lock.
  if (!IsWriteAllowed(feature, text.c_str())) return S_FALSE;
  const HRESULT hr = SetOption(feature, text.c_str());
  if (hr == S_OK) return S_OK;
  LayoutItem* item = FindIn(devmodeList_, feature);
  if (!item) return hr;
  DWORD size = 0;
  BYTE* area = ValueArea(&size);
  if (!area || !Fits(*item, size)) return E_FAIL;
  // The number goes in as many bytes as the value holds, little-endian,
  // whatever the type; a value of another size is left as it is.
  const DWORD bytes = DWORD{item->entry.width} * item->entry.count;
  if (bytes == 1 || bytes == 2 || bytes == 4) {
    const auto number = static_cast<uint32_t>(value);
    BYTE* at = area + item->entry.offset;
    // The number is cut to the value's size: 300 (0x12C) in one byte stores 0x2C, and 258 in two
    // bytes stores 02 01. The unsigned copy keeps the shifts well defined for negative numbers.
    for (DWORD i = 0; i < bytes; ++i) at[i] = static_cast<BYTE>(number >> (8 * i));
  }
  return S_OK;
}

// ---- Options and attributes ----

HRESULT CDMLiteAccess::EnumOptions(const char* feature, std::vector<std::string>* options) {
  if (!feature || !options || !description_) return E_FAIL;
  // The output is replaced here, whereas the attribute getters append to theirs.
  options->clear();
  if (std::strcmp(feature, "PaperSize") == 0) {
    // The plug-in feature that stands for the core's paper size, whatever
    // its own keyword.
    std::vector<DxdNodeRef> features;
    description_->FindAllNodes(nullptr, "*Feature:", &features);
    for (const DxdNodeRef& node : features) {
      if (Is(GetFeatureAttributeText(description_, node, "*GPDKeywordMap:"), "PaperSize"))
        return description_->GetValueList(&node, options, "*Option:", false) == S_OK ? S_OK : E_FAIL;
    }
    return E_FAIL;
  }
  for (std::vector<LayoutItem>* list : {&devmodeList_, &printerDataList_, &publicList_}) {
    if (LayoutItem* item = FindIn(*list, feature))
      return description_->GetValueList(&item->node, options, "*Option:", false) == S_OK ? S_OK : E_FAIL;
  }
  OptionList list = nullptr;
  DWORD count = 0;
  // Features the lists do not hold are asked of the public model, which can name its options even
  // when no DEVMODE is bound.
  if (publicModel_->EnumOptions(feature, &list, &count) != S_OK || !list) return E_FAIL;
  for (DWORD i = 0; i < count; ++i) options->emplace_back(list[i]);
  return S_OK;
}

HRESULT CDMLiteAccess::GetFeatureAttribute(const char* feature, const char* keyword,
                                           std::vector<std::string>* values) {
  // A customized driver's default replaces the plain one whether or not the feature is locked;
  // GetDescriptionFeatureAttribute is the way to the plain one.
  if (Is(keyword, "*DefaultOption:") && IsDriverCustomized() &&
      GetDescriptionFeatureAttribute(feature, "*CustomizedDefault:", values) == S_OK)
    return S_OK;
  return GetDescriptionFeatureAttribute(feature, keyword, values);
}

HRESULT CDMLiteAccess::GetDescriptionFeatureAttribute(const char* feature, const char* keyword,
                                                      std::vector<std::string>* values) {
  if (!feature || !keyword || !values || !description_) return E_FAIL;
  const bool flag = Is(keyword, "*CustomizeFlag:");
  // Answered before the feature is looked up, so an unknown feature also gets "None" with S_OK.
  if (flag && !IsDriverCustomized()) {
    values->emplace_back("None");
    return S_OK;
  }
  if (!flag && !Is(keyword, "*DefaultOption:") && !Is(keyword, "*GPDKeywordMap:") &&
      !Is(keyword, "*PPDKeywordMap:") && !Is(keyword, "*CustomizedDefault:"))
    return E_FAIL;
  DxdNodeRef node;
  HRESULT hr = description_->FindNode(nullptr, &node, "*Feature:", feature);
  if (hr == S_OK) {
    const char* text = nullptr;
    DWORD size = 0;
    hr = description_->GetNthValue(&node, &text, &size, keyword, 0);
    // Without a "*DefaultOption:" the first option listed serves as the default.
    if (hr != S_OK && Is(keyword, "*DefaultOption:")) hr = description_->GetNthValue(&node, &text, &size, "*Option:", 0);
    if (hr == S_OK && text) {
      values->emplace_back(text);
      return S_OK;
    }
  }
  if (flag) {
    values->emplace_back("None");
    return S_OK;
  }
  return FAILED(hr) ? hr : E_FAIL;
}

HRESULT CDMLiteAccess::GetOptionAttribute(const char* feature, const char* option, const char* keyword,
                                          std::vector<std::string>* values) {
  if (!feature || !option || !values || !description_) return E_FAIL;
  // A null keyword fails this test too, so it needs no check of its own.
  if (!Is(keyword, "*GPDKeywordMap:") && !Is(keyword, "*PPDKeywordMap:") && !Is(keyword, "*DdmMap:")) return E_FAIL;
  DxdNodeRef featureNode, optionNode;
  HRESULT hr = description_->FindNode(nullptr, &featureNode, "*Feature:", feature);
  if (hr != S_OK) return hr;
  hr = description_->FindNode(&featureNode, &optionNode, "*Option:", option);
  if (hr != S_OK) return hr;
  const char* text = nullptr;
  DWORD size = 0;
  hr = description_->GetNthValue(&optionNode, &text, &size, keyword, 0);
  if (hr != S_OK) return hr;
  if (!text) return E_FAIL;
  values->emplace_back(text);
  return S_OK;
}

HRESULT CDMLiteAccess::GetGlobalAttribute(const char* keyword, std::string* value) {
  if (!keyword || !value || !description_) return E_FAIL;
  const char* text = nullptr;
  DWORD size = 0;
  const HRESULT hr = description_->GetNthValue(nullptr, &text, &size, keyword, 0);
  if (hr != S_OK) return hr;
  if (!text) return E_FAIL;
  *value = text;
  return S_OK;
}

DEVMODEW* CDMLiteAccess::GetPublicDevmode() { return publicDevmode_; }

// The answer is kept after the first call, and Rebind does not reset it. The known flag is set
// after the query, so a query that came back to this method through `this` would recurse.
bool CDMLiteAccess::IsDriverCustomized() {
  if (!customizedKnown_) {
    CDriverCustomizeInfo info(this, printer_);
    customized_ = info.GetCustomizedDriverState() ? 1 : 0;
    customizedKnown_ = 1;
  }
  return customized_ != 0;
}

}  // namespace Qvpf
