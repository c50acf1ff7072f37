#pragma once
// The base of every settings store: the features of one storage class laid
// out in a byte area (layout read from the printer's layout cache or built
// from the description), their values read and written as text by keyword,
// loaded lazily from the backing store an access code selects, and saved.
//
// Access codes: 0 the printer's driver data, 1 the current user's key of
// the printer, 2 the favourite named by "SettingName", 4 the
// document-properties file named by "DocPropFileName", 6 both device
// settings copies, 7 no backing store, 8 the description's defaults, 9 keep
// the current code.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/device_description.h"
#include "storage/devmode/feature_on_devmode.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

enum : DWORD {
  kAccessPrinterData = 0,
  kAccessUser = 1,
  kAccessFavorite = 2,
  kAccessDocPropFile = 4,
  kAccessDeviceSettings = 6,
  kAccessNone = 7,
  kAccessDefaults = 8,
  kAccessKeep = 9,
};

// The byte every masked binary value is combined with.
inline constexpr BYTE kPackageMask = 0xA5;

// Prefix of the document-properties files the driver makes in the user's
// temporary folder (GetTempFileNameW); no other file is read or written.
inline constexpr const char16_t* kDocPropFilePrefix = u"vdp";
bool IsDriverDocPropFile(const std::u16string& path);

class CPreservation {
 public:
  using FeatureMap = std::map<std::string, std::unique_ptr<CFeatureOnDevmode>>;
  using PackageMap = std::map<std::u16string, std::unique_ptr<CFeatureOnDevmode>>;
  using TextMap = std::map<std::u16string, std::u16string>;

  CPreservation();
  CPreservation(const CPreservation&) = delete;
  // The core driver the store is for (kCoreUnidrv, the default, or
  // kCorePostScript): it decides which features the plug-in keeps.
  void SetCoreKind(DWORD coreKind) { coreKind_ = coreKind; }
  CPreservation& operator=(const CPreservation&) = delete;
  // The operations in their fixed slot order.
  virtual ~CPreservation();
  virtual void SetPrinter(HANDLE printer);
  virtual bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                          const char* featureType, const char* featureProperty, bool writeCache);
  virtual void CreateFeatures(const FeatureLayoutEntry* entries, DWORD count);
  virtual void OnLayoutBuilt(HANDLE printer, const FeatureLayoutEntry* entries, DWORD count);
  // Keywords are the stored list's entries (plain, or encrypted by older
  // writers); the block a layout cache value or 32-byte package records.
  virtual bool LoadPackageLayout(CDeviceDescription_PlugIn* description, const std::vector<std::u16string>& keywords,
                                 const BYTE* block, DWORD size);
  // The description's features of a class, in description order.
  virtual bool CollectFeatures(CDeviceDescription_PlugIn* description, const char* storageClass,
                               const char* featureType, const char* featureProperty, std::vector<DxdNodeRef>* nodes);
  // One entry: the five reads below in order, stopping at the first false.
  virtual bool FillLayoutEntry(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  virtual bool ReadDataType(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  virtual bool ReadInputType(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  virtual bool ReadSecurity(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  virtual bool ReadDefaultOption(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  virtual bool ReadDMOrder(const DxdNodeRef& feature, FeatureLayoutEntry* entry);
  // The older layout cache name of a class (without "_Ex"), and the current.
  virtual std::u16string GetCacheValueName(const char* storageClass, const char* featureType,
                                           const char* featureProperty);
  virtual std::u16string GetCacheValueNameEx(const char* storageClass, const char* featureType,
                                             const char* featureProperty);
  virtual bool BuildLayout(CDeviceDescription_PlugIn* description, const char* storageClass, const char* featureType,
                           const char* featureProperty, std::vector<FeatureLayoutEntry>* entries);
  virtual void SetAccessCode(DWORD code);
  virtual bool Release();
  virtual bool ReleasePackage();
  virtual DWORD GetLayoutSize() const { return layoutSize_; }
  virtual DWORD GetPackageSize() const { return packageSize_; }
  virtual bool AttachBuffer(BYTE* area, DWORD size);
  virtual HRESULT SetValue(BYTE* area, const char* keyword, const char* text);
  virtual HRESULT GetValue(BYTE* area, const char* keyword, const char** out);
  // True only when every value reached its backing store.
  virtual bool SaveAll(HANDLE printer, DWORD code);
  virtual void Load(HANDLE printer, DWORD code, DWORD kind);
  virtual void SetKind(DWORD kind) { kind_ = kind; }
  virtual DWORD GetKind() const { return kind_; }
  virtual DWORD GetFeatureState(const char* keyword);
  virtual DWORD GetLoadState() const { return loadState_; }
  virtual bool FlushPending() { return true; }
  virtual bool ReadDataTypeText(const DxdNodeRef& feature, std::string* name, DWORD* count);
  // A feature's attribute text in the description, or null.
  virtual const char* GetAttribute(const DxdNodeRef& feature, const char* keyword);
  virtual HRESULT SetValueString(BYTE* area, CFeatureOnDevmode* feature, const char* text);
  virtual void ResetStates();
  virtual void SetAllStates(DWORD state);
  virtual bool WriteValue(DWORD code, const std::string& keyword, const std::string& text);
  virtual bool ReadValue(DWORD code, const std::string& keyword, std::string* text);
  // The entry of a package record: position keys from the description,
  // the rest from the record (32-byte package records or 12-byte entries);
  // false only without a record.
  virtual bool FillLayoutEntryFromPackage(const DxdNodeRef& feature, const BYTE* record, FeatureLayoutEntry* entry,
                                          bool packageRecord);
  virtual bool ReadFileValue(const std::u16string& section, const std::u16string& keyword, std::u16string* out);
  virtual bool ReadDocPropFileValue(const std::u16string& section, const std::u16string& keyword,
                                    std::u16string* out);
  virtual bool ReadUserValue(const std::u16string& section, const std::u16string& keyword, std::u16string* out);
  virtual bool ReadUserValueOrDefault(const std::u16string& section, const std::u16string& keyword,
                                      std::u16string* out);
  virtual bool ReadPrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                    std::u16string* out);
  virtual bool GetDefaultValue(const std::u16string& keyword, std::u16string* out);
  virtual bool WriteFileValue(const std::u16string& section, const std::u16string& keyword,
                              const std::u16string& text);
  virtual bool WriteDocPropFileValue(const std::u16string& section, const std::u16string& keyword,
                                     const std::u16string& text);
  virtual bool WriteUserValue(const std::u16string& section, const std::u16string& keyword,
                              const std::u16string& text);
  virtual bool WritePrinterDataBinary(const std::u16string& section, const std::u16string& name, const BYTE* bytes,
                                      DWORD count);
  // The stored size must equal *count.
  virtual bool ReadPrinterDataBinary(const std::u16string& section, const std::u16string& name, DWORD* count,
                                     BYTE* bytes);
  virtual bool WritePrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                     const std::u16string& text);
  // The devmode class is ordered by its "*DMOrder:" texts; any other class
  // keeps description order.
  virtual void SortLayout(std::vector<FeatureLayoutEntry>* entries);
  virtual void AssignOffsets(DWORD* total, std::vector<FeatureLayoutEntry>* entries);
  virtual bool LoadValue(DWORD code, const std::string& keyword, CFeatureOnDevmode* feature);
  virtual bool LoadValuesFromMap(TextMap* values);
  virtual bool DeleteStoredData(HANDLE printer, const char* storageClass, const char* featureType,
                                const char* featureProperty);

  void SetNamedValue(const std::u16string& name, const std::u16string& text) { named_[name] = text; }
  bool GetNamedValue(const std::u16string& name, std::u16string* text) const;
  bool FindFeature(const std::string& keyword, CFeatureOnDevmode** feature) const;

  DWORD GetAccessCode() const { return accessCode_; }
  HANDLE GetPrinter() const { return printer_; }
  CDeviceDescription_PlugIn* GetDescription() const { return description_; }
  const FeatureMap& Features() const { return features_; }
  const PackageMap& PackageFeatures() const { return package_; }
  BYTE* Area() const { return area_; }
  DWORD AreaSize() const { return areaSize_; }
  // The favourite subkey of "SettingName"; false without one.
  bool FavoriteSubKey(std::u16string* subkey) const;
  // A package's text of one package feature (its bytes in `block`).
  bool PackageText(CFeatureOnDevmode* feature, const BYTE* block, std::u16string* text);

 protected:
  // The text an encrypted feature's value leaves the store as.
  static std::string Protect(const CFeatureOnDevmode& feature, const std::string& text);
  static std::string Unprotect(const CFeatureOnDevmode& feature, const std::string& text);
  void SetLoadState(DWORD state) { loadState_ = state; }

 private:
  DWORD accessCode_ = kAccessNone;
  FeatureMap features_;
  PackageMap package_;
  HANDLE printer_ = nullptr;
  CDeviceDescription_PlugIn* description_ = nullptr;
  DWORD loadState_ = CFeatureOnDevmode::kStateNotLoaded;
  DWORD areaSize_ = 0;
  BYTE* area_ = nullptr;
  DWORD packageSize_ = 65536;
  DWORD layoutSize_ = 65536;
  std::map<std::u16string, std::u16string> named_;
  DWORD kind_ = 10;
  bool devmodeClass_ = false;  // the class being laid out is the devmode's
  DWORD coreKind_ = kCoreUnidrv;
};

// Masks (or unmasks) bytes in place.
void MaskBytes(BYTE* bytes, DWORD count);

}  // namespace Qvpf
