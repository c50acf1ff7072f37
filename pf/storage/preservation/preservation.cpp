#include "storage/preservation/preservation.h"

#include <algorithm>
#include <cstring>

#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "description/file/qv_file.h"
#include "description/text/string_convert.h"
#include "storage/secret/stored_secret.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/files.h"
#include "velwin/ini.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

std::unique_ptr<CFeatureOnDevmode> MakeFeature(CDeviceDescription_PlugIn* description,
                                               const FeatureLayoutEntry& entry) {
  if (entry.type & kLayoutPickOne) return std::make_unique<CFeatureOnDevmode_pickOne>(description, entry);
  return std::make_unique<CFeatureOnDevmode_any>(description, entry);
}

// Bytes the entries cover: the furthest end of any entry, so that an area of
// this size holds every value whatever order a cached layout lists them in.
DWORD CoveredSize(const FeatureLayoutEntry* entries, DWORD count) {
  DWORD size = 0;
  for (DWORD i = 0; i < count; ++i)
    size = std::max(size, DWORD{entries[i].offset} + DWORD{entries[i].width} * entries[i].count);
  return size;
}

// A cached layout must be what a build lays out: entries packed one after
// the other in list order. Anything else (a forged or foreign value) would
// place values where no area was sized for them.
bool IsPacked(const std::vector<FeatureLayoutEntry>& entries) {
  DWORD total = 0;
  for (const FeatureLayoutEntry& e : entries) {
    if (e.offset != total) return false;
    total += DWORD{e.width} * e.count;
  }
  return true;
}

// A cached layout holds exactly the features this process would lay out:
// the cache key names the description, not the core driver that decides
// which features the plug-in keeps.
bool MatchesCollected(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                      const char* featureProperty, bool corePostScript,
                      const std::vector<FeatureLayoutEntry>& entries) {
  std::vector<DxdNodeRef> nodes;
  if (!CollectFeatures(description, storageClass, featureType, featureProperty, corePostScript, &nodes))
    return false;
  size_t laidOut = 0;
  for (const DxdNodeRef& node : nodes) {
    const bool cached = std::any_of(entries.begin(), entries.end(),
                                    [&](const FeatureLayoutEntry& e) { return e.node == node.node; });
    FeatureLayoutEntry entry;
    if (cached) {
      ++laidOut;
    } else if (FillLayoutEntry(description, node, &entry)) {
      return false;  // a feature the cache lacks
    }
  }
  return laidOut == entries.size();
}

// A 32-byte package record of older writers: type, width, count, offset
// and the pick-one and encrypt flags.
void ReadPackageRecord(const BYTE* r, FeatureLayoutEntry* e) {
  auto dword = [r](int o) { return DWORD{r[o]} | DWORD{r[o + 1]} << 8 | DWORD{r[o + 2]} << 16 | DWORD{r[o + 3]} << 24; };
  e->type = static_cast<uint8_t>(dword(12) & kLayoutTypeMask);
  e->width = static_cast<uint8_t>(dword(16));
  e->count = static_cast<uint16_t>(dword(20));
  e->offset = static_cast<uint16_t>(dword(24));
  if (r[28]) e->type |= kLayoutPickOne;
  if (r[29]) e->type |= kLayoutEncrypted;
}

const char* KeywordOf(CDeviceDescription_PlugIn* description, uint32_t node) {
  const DxdNodeRef ref{0, node};
  return description->GetNodeValue(&ref);
}

}  // namespace

void MaskBytes(BYTE* bytes, DWORD count) {
  for (DWORD i = 0; i < count; ++i) bytes[i] ^= kPackageMask;
}

bool IsDriverDocPropFile(const std::u16string& path) {
  if (!IsNonPipePath(path)) return false;
  WCHAR temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return false;
  const std::u16string folder = velwin::FoldCase(std::u16string_view(temp, length));
  const std::u16string folded = velwin::FoldCase(path);
  if (folded.size() <= folder.size() || folded.compare(0, folder.size(), folder) != 0) return false;
  const std::u16string name = folded.substr(folder.size());
  const std::u16string prefix = velwin::FoldCase(kDocPropFilePrefix);
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.find_first_of(u"\\/:") == std::u16string::npos && name.find(u"..") == std::u16string::npos;
}

CPreservation::CPreservation() = default;

CPreservation::~CPreservation() { Release(); }

void CPreservation::SetPrinter(HANDLE printer) { printer_ = printer; }

bool CPreservation::LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                               const char* featureType, const char* featureProperty, bool writeCache) {
  if (!description_) {
    description_ = description;
    layoutSize_ = 0;
  }
  SetPrinter(printer);
  if (!description_) return false;
  devmodeClass_ = storageClass && std::strcmp(storageClass, kClassDevmode) == 0;
  const std::u16string name = GetCacheValueNameEx(storageClass, featureType, featureProperty);
  std::vector<FeatureLayoutEntry> entries;
  if (!name.empty() && ReadCachedLayout(description_, printer, name, &entries) && IsPacked(entries) &&
      MatchesCollected(description_, storageClass, featureType, featureProperty, coreKind_ == kCorePostScript,
                       entries)) {
    CreateFeatures(entries.data(), static_cast<DWORD>(entries.size()));
    layoutSize_ = CoveredSize(entries.data(), static_cast<DWORD>(entries.size()));
    return true;
  }
  if (!BuildLayout(description_, storageClass, featureType, featureProperty, &entries)) return false;
  if (writeCache && !name.empty()) {
    const std::vector<BYTE> bytes = SerializeLayout(entries);
    // A cache that cannot be written is built again at the next start.
    WriteFeatureCacheValue(printer, name, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  CreateFeatures(entries.data(), static_cast<DWORD>(entries.size()));
  layoutSize_ = CoveredSize(entries.data(), static_cast<DWORD>(entries.size()));
  OnLayoutBuilt(printer, entries.data(), static_cast<DWORD>(entries.size()));
  return true;
}

void CPreservation::CreateFeatures(const FeatureLayoutEntry* entries, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    const char* keyword = KeywordOf(description_, entries[i].node);
    if (!keyword) continue;
    if (features_.contains(keyword)) continue;  // the first of a keyword wins
    features_.emplace(keyword, MakeFeature(description_, entries[i]));
  }
}

void CPreservation::OnLayoutBuilt(HANDLE, const FeatureLayoutEntry*, DWORD) {}

bool CPreservation::CollectFeatures(CDeviceDescription_PlugIn* description, const char* storageClass,
                                    const char* featureType, const char* featureProperty,
                                    std::vector<DxdNodeRef>* nodes) {
  return ::Qvpf::CollectFeatures(description, storageClass, featureType, featureProperty, coreKind_ == kCorePostScript,
                                nodes);
}

bool CPreservation::FillLayoutEntry(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  entry->node = feature.node;
  return ReadDataType(feature, entry) && ReadInputType(feature, entry) && ReadSecurity(feature, entry) &&
         ReadDefaultOption(feature, entry) && ReadDMOrder(feature, entry);
}

bool CPreservation::ReadDataType(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  return ReadLayoutDataType(description_, feature, entry);
}

bool CPreservation::ReadInputType(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  return ReadLayoutInputType(description_, feature, entry);
}

bool CPreservation::ReadSecurity(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  return ReadLayoutSecurity(description_, feature, entry);
}

bool CPreservation::ReadDefaultOption(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  return ReadLayoutDefaultOption(description_, feature, entry);
}

bool CPreservation::ReadDMOrder(const DxdNodeRef& feature, FeatureLayoutEntry* entry) {
  return ReadLayoutDMOrder(description_, feature, entry);
}

std::u16string CPreservation::GetCacheValueName(const char* storageClass, const char* featureType,
                                                const char* featureProperty) {
  std::u16string name = GetCacheValueNameEx(storageClass, featureType, featureProperty);
  if (name.ends_with(u"_Ex")) name.resize(name.size() - 3);
  return name;
}

std::u16string CPreservation::GetCacheValueNameEx(const char* storageClass, const char* featureType,
                                                  const char* featureProperty) {
  return std::u16string(::Qvpf::GetCacheValueNameEx(storageClass, featureType, featureProperty));
}

bool CPreservation::BuildLayout(CDeviceDescription_PlugIn* description, const char* storageClass,
                                const char* featureType, const char* featureProperty,
                                std::vector<FeatureLayoutEntry>* entries) {
  std::vector<DxdNodeRef> nodes;
  if (!CollectFeatures(description, storageClass, featureType, featureProperty, &nodes)) return false;
  entries->clear();
  for (const DxdNodeRef& node : nodes) {
    FeatureLayoutEntry entry;
    if (FillLayoutEntry(node, &entry)) entries->push_back(entry);
  }
  SortLayout(entries);
  DWORD total = 0;
  AssignOffsets(&total, entries);
  return true;
}

bool CPreservation::ReadDataTypeText(const DxdNodeRef& feature, std::string* name, DWORD* count) {
  ::Qvpf::ReadDataTypeText(description_, feature, name, count);
  return true;
}

const char* CPreservation::GetAttribute(const DxdNodeRef& feature, const char* keyword) {
  return GetFeatureAttributeText(description_, feature, keyword);
}

bool CPreservation::FillLayoutEntryFromPackage(const DxdNodeRef& feature, const BYTE* record,
                                               FeatureLayoutEntry* entry, bool packageRecord) {
  if (!record) return false;
  FeatureLayoutEntry fromRecord;
  if (packageRecord) ReadPackageRecord(record, &fromRecord);
  else std::memcpy(&fromRecord, record, sizeof fromRecord);
  entry->node = feature.node;
  ReadDefaultOption(feature, entry);
  ReadDMOrder(feature, entry);
  entry->count = fromRecord.count;
  entry->offset = fromRecord.offset;
  entry->width = fromRecord.width;
  entry->type = fromRecord.type;
  return true;
}

void CPreservation::SortLayout(std::vector<FeatureLayoutEntry>* entries) {
  // The devmode handler lays the devmode class out on a plain store: both
  // must give the same order, or one would read the other's values at the
  // wrong offsets.
  if (devmodeClass_) SortDevmodeLayout(description_, entries);
}

void CPreservation::AssignOffsets(DWORD* total, std::vector<FeatureLayoutEntry>* entries) {
  ::Qvpf::AssignOffsets(total, entries);
}

bool CPreservation::LoadPackageLayout(CDeviceDescription_PlugIn* description,
                                      const std::vector<std::u16string>& keywords, const BYTE* block, DWORD size) {
  if (keywords.empty() || !block || !description) return false;
  // The store's description answers the position keys of every entry; a
  // store learns it here when the package comes before its layout.
  if (!description_) description_ = description;
  const bool cacheValue = size >= kFeatureCacheHeaderSize && block[0] == 0 && block[1] == 0 && block[2] == 0 &&
                          block[3] == 0 && block[4] == 1 && block[5] == 0;
  std::vector<FeatureLayoutEntry> records;
  if (cacheValue) {
    const std::span<const BYTE> data = FeatureCacheData(block, size);
    // The same checks as any cached layout: known features, known types.
    if (!ParseLayout(description, data, &records)) return false;
  } else {
    for (DWORD at = 0; at + 32 <= size; at += 32) {
      FeatureLayoutEntry e;
      ReadPackageRecord(block + at, &e);
      const DataTypeInfo* type = FindDataTypeByCode(e.type & kLayoutTypeMask);
      if (!type || type->width != e.width) return false;
      records.push_back(e);
    }
  }
  if (records.size() != keywords.size()) return false;
  packageSize_ = CoveredSize(records.data(), static_cast<DWORD>(records.size()));
  ReleasePackage();
  for (size_t i = 0; i < keywords.size(); ++i) {
    // Older writers kept the keywords encrypted; now they are plain.
    std::string keyword = DecryptStoredSecret(WStringToUtf8(keywords[i]));
    if (keyword.empty()) keyword = WStringToUtf8(keywords[i]);
    DxdNodeRef node;
    if (description->FindNode(nullptr, &node, "*Feature:", keyword.c_str()) != S_OK) continue;
    // The description must still lay the feature out (a known type and
    // an option); its position keys come from there, the rest from the
    // record as it was checked above.
    FeatureLayoutEntry fromDescription, entry;
    if (!::Qvpf::FillLayoutEntry(description, node, &fromDescription)) continue;
    const BYTE* record = reinterpret_cast<const BYTE*>(&records[i]);
    if (!FillLayoutEntryFromPackage(node, record, &entry, false)) continue;
    package_.emplace(Utf8ToWString(keyword), MakeFeature(description, entry));
  }
  return true;
}

void CPreservation::SetAccessCode(DWORD code) {
  if (code == kAccessKeep) return;
  if (code != accessCode_ || code == kAccessFavorite) ResetStates();
  accessCode_ = code;
}

bool CPreservation::Release() {
  const bool held = description_ != nullptr;
  description_ = nullptr;
  features_.clear();
  package_.clear();
  return held;
}

bool CPreservation::ReleasePackage() {
  package_.clear();
  return true;
}

bool CPreservation::AttachBuffer(BYTE* area, DWORD size) {
  if (!area || size < layoutSize_) return false;
  area_ = area;
  areaSize_ = size;
  return true;
}

bool CPreservation::FindFeature(const std::string& keyword, CFeatureOnDevmode** feature) const {
  auto it = features_.find(keyword);
  if (it == features_.end()) return false;
  if (feature) *feature = it->second.get();
  return true;
}

HRESULT CPreservation::SetValueString(BYTE* area, CFeatureOnDevmode* feature, const char* text) {
  if (!feature || !text) return E_FAIL;
  BYTE* target = area ? area : area_;
  if (!target) return E_FAIL;
  return feature->SetText(target, text) ? S_OK : E_FAIL;
}

HRESULT CPreservation::SetValue(BYTE* area, const char* keyword, const char* text) {
  CFeatureOnDevmode* feature = nullptr;
  if (!keyword || !FindFeature(keyword, &feature)) return E_FAIL;
  if (SetValueString(area, feature, text) != S_OK) return E_FAIL;
  feature->SetState(CFeatureOnDevmode::kStateSet);
  return S_OK;
}

HRESULT CPreservation::GetValue(BYTE* area, const char* keyword, const char** out) {
  if (!keyword || !out) return E_FAIL;
  BYTE* target = area ? area : area_;
  if (!target) return E_FAIL;
  CFeatureOnDevmode* feature = nullptr;
  if (!FindFeature(keyword, &feature)) return E_FAIL;
  if (feature->GetState() == CFeatureOnDevmode::kStateNotLoaded) LoadValue(accessCode_, keyword, feature);
  return feature->GetText(target, out) ? S_OK : E_FAIL;
}

bool CPreservation::SaveAll(HANDLE printer, DWORD code) {
  SetPrinter(printer);
  if (code == kAccessNone) return true;  // nothing to write to
  bool all = true;
  for (const auto& [keyword, feature] : features_) {
    const char* text = nullptr;
    if (GetValue(area_, keyword.c_str(), &text) != S_OK) continue;
    const std::string stored = feature->IsEncrypted() ? Protect(*feature, text) : std::string(text);
    if (!WriteValue(code, keyword, stored)) all = false;
  }
  return all;
}

void CPreservation::Load(HANDLE printer, DWORD code, DWORD kind) {
  if (kind == 8) {
    ResetStates();
    loadState_ = CFeatureOnDevmode::kStateNotLoaded;
  }
  SetPrinter(printer);
  SetAccessCode(code);
}

DWORD CPreservation::GetFeatureState(const char* keyword) {
  CFeatureOnDevmode* feature = nullptr;
  if (!keyword || !FindFeature(keyword, &feature)) return CFeatureOnDevmode::kStateNotLoaded;
  return feature->GetState();
}

void CPreservation::ResetStates() { SetAllStates(CFeatureOnDevmode::kStateNotLoaded); }

void CPreservation::SetAllStates(DWORD state) {
  for (auto& entry : features_) entry.second->SetState(state);
}

bool CPreservation::WriteValue(DWORD, const std::string&, const std::string&) { return false; }
bool CPreservation::ReadValue(DWORD, const std::string&, std::string*) { return false; }

std::string CPreservation::Protect(const CFeatureOnDevmode&, const std::string& text) {
  return text.empty() ? std::string() : EncryptStoredSecret(text);
}

std::string CPreservation::Unprotect(const CFeatureOnDevmode&, const std::string& text) {
  return text.empty() ? std::string() : DecryptStoredSecret(text);
}

bool CPreservation::LoadValue(DWORD code, const std::string& keyword, CFeatureOnDevmode* feature) {
  std::string text;
  const DWORD before = loadState_;
  loadState_ = CFeatureOnDevmode::kStateNotLoaded;  // GetDefaultValue marks a default with 0
  const bool read = ReadValue(code, keyword, &text);
  const bool fromDefault = loadState_ == CFeatureOnDevmode::kStateDefault;
  loadState_ = fromDefault ? CFeatureOnDevmode::kStateDefault : before;
  if (!read) return false;
  if (loadState_ != CFeatureOnDevmode::kStateDefault) loadState_ = CFeatureOnDevmode::kStateLoaded;
  // A description's default is plain text; only stored values are protected.
  if (feature->IsEncrypted() && !fromDefault) text = Unprotect(*feature, text);
  if (SetValueString(nullptr, feature, text.c_str()) == S_OK)
    feature->SetState(fromDefault ? CFeatureOnDevmode::kStateDefault : loadState_);
  return true;
}

bool CPreservation::LoadValuesFromMap(TextMap* values) {
  if (!values) return true;
  for (const auto& [keyword, feature] : features_) {
    const std::u16string wide = Utf8ToWString(keyword);
    std::string text;
    auto it = values->find(wide);
    if (it != values->end()) {
      text = WStringToUtf8(it->second);
      if (feature->IsEncrypted()) text = Unprotect(*feature, text);
    } else {
      std::u16string def;
      if (!GetDefaultValue(wide, &def)) continue;
      text = WStringToUtf8(def);
    }
    SetValueString(nullptr, feature.get(), text.c_str());
  }
  values->clear();
  return true;
}

bool CPreservation::DeleteStoredData(HANDLE, const char*, const char*, const char*) { return false; }

bool CPreservation::GetNamedValue(const std::u16string& name, std::u16string* text) const {
  auto it = named_.find(name);
  if (it == named_.end()) return false;
  if (text) *text = it->second;
  return true;
}

bool CPreservation::FavoriteSubKey(std::u16string* subkey) const {
  std::u16string name;
  if (!GetNamedValue(u"SettingName", &name) || name.empty()) return false;
  *subkey = MakeFavoriteSubKey(name);
  return true;
}

bool CPreservation::PackageText(CFeatureOnDevmode* feature, const BYTE* block, std::u16string* text) {
  const char* out = nullptr;
  if (!feature || !block || !feature->GetText(block, &out) || !out) return false;
  *text = Utf8ToWString(out);
  return true;
}

// Back ends.

bool CPreservation::ReadFileValue(const std::u16string& section, const std::u16string& keyword, std::u16string* out) {
  return ReadDocPropFileValue(section, keyword, out);
}

bool CPreservation::ReadDocPropFileValue(const std::u16string& section, const std::u16string& keyword,
                                         std::u16string* out) {
  std::u16string path;
  if (!GetNamedValue(u"DocPropFileName", &path) || !IsDriverDocPropFile(path))
    return ReadUserValue(section, keyword, out);
  const DWORD size = GetFileSizeByName(path.c_str());
  if (size == 0 || size == INVALID_FILE_SIZE) return ReadUserValue(section, keyword, out);
  std::u16string text(size + 1, u'\0');
  const DWORD length = GetPrivateProfileStringW(section.c_str(), WStringToHex4(keyword).c_str(), u"NoData",
                                                text.data(), size + 1, path.c_str());
  text.resize(length);
  if (text == u"NoData") return ReadUserValue(section, keyword, out);
  CFeatureOnDevmode* feature = nullptr;
  const bool bytes = FindFeature(WStringToUtf8(keyword), &feature) && feature->IsByteArray();
  *out = bytes ? text : Hex4ToWString(text);
  return true;
}

bool CPreservation::ReadUserValue(const std::u16string& section, const std::u16string& keyword, std::u16string* out) {
  if (ReadPrinterUserString(printer_, section, keyword, out)) return true;
  return ReadPrinterDataValue(section, keyword, out);
}

bool CPreservation::ReadUserValueOrDefault(const std::u16string& section, const std::u16string& keyword,
                                           std::u16string* out) {
  if (ReadPrinterUserString(printer_, section, keyword, out)) return true;
  return GetDefaultValue(keyword, out);
}

bool CPreservation::ReadPrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                         std::u16string* out) {
  if (GetPrinterDataString(printer_, section, keyword, out)) return true;
  return GetDefaultValue(keyword, out);
}

bool CPreservation::GetDefaultValue(const std::u16string& keyword, std::u16string* out) {
  CFeatureOnDevmode* feature = nullptr;
  if (!out || !FindFeature(WStringToUtf8(keyword), &feature)) return false;
  std::string text;
  feature->GetDefaultText(&text);
  *out = Utf8ToWString(text);
  loadState_ = CFeatureOnDevmode::kStateDefault;
  return true;
}

bool CPreservation::WriteFileValue(const std::u16string&, const std::u16string&, const std::u16string&) {
  return false;
}

bool CPreservation::WriteDocPropFileValue(const std::u16string& section, const std::u16string& keyword,
                                          const std::u16string& text) {
  std::u16string path;
  if (!GetNamedValue(u"DocPropFileName", &path) || !IsDriverDocPropFile(path)) return false;
  CFeatureOnDevmode* feature = nullptr;
  const bool bytes = FindFeature(WStringToUtf8(keyword), &feature) && feature->IsByteArray();
  return WritePrivateProfileStringW(section.c_str(), WStringToHex4(keyword).c_str(),
                                    bytes ? text.c_str() : WStringToHex4(text).c_str(), path.c_str()) != FALSE;
}

bool CPreservation::WriteUserValue(const std::u16string& section, const std::u16string& keyword,
                                   const std::u16string& text) {
  return WritePrinterUserString(printer_, section, keyword, text);
}

bool CPreservation::WritePrinterDataBinary(const std::u16string& section, const std::u16string& name,
                                           const BYTE* bytes, DWORD count) {
  if (count == 0 || !bytes) return false;
  std::vector<BYTE> masked(bytes, bytes + count);
  MaskBytes(masked.data(), count);
  return SetPrinterDataBinary(printer_, section, name, masked.data(), count);
}

bool CPreservation::ReadPrinterDataBinary(const std::u16string& section, const std::u16string& name, DWORD* count,
                                          BYTE* bytes) {
  if (!count || !bytes) return false;
  DWORD size = 0;
  GetPrinterDataBinaryBuf(printer_, section, name, &size, nullptr);
  if (size == 0 || size != *count) return false;
  if (!GetPrinterDataBinaryBuf(printer_, section, name, &size, bytes)) return false;
  MaskBytes(bytes, size);
  *count = size;
  return true;
}

bool CPreservation::WritePrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                          const std::u16string& text) {
  return SetPrinterDataString(printer_, section, keyword, text);
}

}  // namespace Qvpf
