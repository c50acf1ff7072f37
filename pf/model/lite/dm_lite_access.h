#pragma once
// A few feature values out of a DEVMODE without building the device-model
// manager: from the plug-in description, the public DEVMODE, the driver's
// private part and, when given, the core driver's helper. Where a feature
// lives comes from the layouts the settings storage caches in printer data,
// or, when they are missing or stale, from the description by the same
// rules, so both compute the same offsets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/device_description.h"
#include "interface/feature_attribute_source.h"
#include "storage/devmode/feature_layout.h"
#include "storage/devmode/feature_on_devmode.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/coredriver.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceModel_public;

class CDMLiteAccess : public IFeatureAttributeSource {
 public:
  // One feature of a list: its layout entry, keyword and, for the devmode
  // list, the accessor of its value.
  struct LayoutItem {
    std::string orderKey;  // "*DMOrder:" text when built from the description
    std::string keyword;
    DxdNodeRef node;
    FeatureLayoutEntry entry;
    std::unique_ptr<CFeatureOnDevmode> value;
  };

  // `coreKind` is the core driver the access answers for (kCoreUnidrv,
  // kCorePostScript): it decides the features of the layout and the map of
  // keywords to the core's.
  CDMLiteAccess(CDeviceDescription_PlugIn* description, HANDLE printer, DEVMODEW* publicDevmode,
                void* privateDevmode, IPrintCoreHelper* helper, DWORD coreKind = kCoreUnidrv);
  CDMLiteAccess(const CDMLiteAccess&) = delete;
  CDMLiteAccess& operator=(const CDMLiteAccess&) = delete;
  ~CDMLiteAccess() override;

  virtual bool LoadFeatureLayout(bool withExternalPrinterData);
  virtual HRESULT GetOptionInt(const char* feature, int* out);
  virtual HRESULT GetOption(const char* feature, std::string* option);
  virtual HRESULT SetValue(const char* feature, int value);
  virtual HRESULT SetOption(const char* feature, const char* option);
  virtual HRESULT EnumOptions(const char* feature, std::vector<std::string>* options);
  HRESULT GetFeatureAttribute(const char* feature, const char* keyword, std::vector<std::string>* values) override;
  virtual HRESULT GetOptionAttribute(const char* feature, const char* option, const char* keyword,
                                     std::vector<std::string>* values);
  virtual HRESULT GetGlobalAttribute(const char* keyword, std::string* value);
  virtual DEVMODEW* GetPublicDevmode();
  virtual bool IsDriverCustomized();
  virtual HRESULT GetDescriptionFeatureAttribute(const char* feature, const char* keyword,
                                                 std::vector<std::string>* values);

  // Points the access at another DEVMODE; the layout stays.
  void Rebind(DEVMODEW* publicDevmode, void* privateDevmode);

  DWORD CoreKind() const { return coreKind_; }
  const std::vector<LayoutItem>& DevmodeList() const { return devmodeList_; }
  const std::vector<LayoutItem>& PrinterDataList() const { return printerDataList_; }
  const std::vector<LayoutItem>& PublicList() const { return publicList_; }

 private:
  bool ReadCache(std::u16string_view name, std::vector<LayoutItem>* list);
  void AppendBuilt(const char* storageClass, const char* featureProperty, std::vector<LayoutItem>* list);
  void AddItem(const FeatureLayoutEntry& entry, bool withValue, std::vector<LayoutItem>* list);
  LayoutItem* FindIn(std::vector<LayoutItem>& list, const char* feature);
  // The value area of the private part and its size as far as it can be
  // trusted: the part's own size, kept inside the DEVMODE that holds it.
  BYTE* ValueArea(DWORD* size) const;
  bool Fits(const LayoutItem& item, DWORD areaSize) const;
  bool IsWriteAllowed(const char* feature, const char* option);
  HRESULT GetFromCore(const char* feature, std::string* option);
  HRESULT SetThroughCore(const char* feature, const char* option);
  const char* CoreKeywordMap() const;

  CDeviceDescription_PlugIn* description_;  // not owned
  HANDLE printer_;                          // not owned
  DEVMODEW* publicDevmode_;                 // not owned
  BYTE* privateDevmode_;                    // not owned
  IPrintCoreHelper* helper_;                // not owned
  DWORD coreKind_;
  std::vector<LayoutItem> devmodeList_;
  std::vector<LayoutItem> printerDataList_;
  std::vector<LayoutItem> publicList_;
  BYTE customized_ = 0;
  BYTE customizedKnown_ = 0;
  std::unique_ptr<CDeviceModel_public> publicModel_;
};

}  // namespace Qvpf
