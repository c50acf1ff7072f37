#pragma once
// Model 0: the plug-in's own description ("*Feature:" and "*Option:"
// entries) with the driver's settings storage behind it.
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/dxd_access.h"
#include "description/resource/resource_handler.h"
#include "model/devicemodel/device_model.h"
#include "storage/settings/printer_driver_settings.h"

namespace Qvpf {

class CDeviceModel_PlugIn : public CDeviceModel {
 public:
  // Throws std::invalid_argument("CDeviceModel_PlugIn") without a description.
  // `bytes`: how much of the private part its holder holds.
  CDeviceModel_PlugIn(CDeviceDescription_PlugIn* description, void* privateDevmode, DWORD bytes, HANDLE printer,
                      DWORD coreKind = kCoreUnidrv);
  ~CDeviceModel_PlugIn() override;

  // The stores behind this model's values.
  CPrinterDriverSettings* Settings() const { return settings_.get(); }

  HRESULT EnumFeatureNodes(std::vector<DxdNodeRef>* out) override;
  HRESULT EnumFeatures(OptionList* list, DWORD* count) override;
  HRESULT EnumNodeOptions(const DxdNodeRef* node, OptionList* list, DWORD* count) override;
  HRESULT EnumOptions(const char* feature, OptionList* list, DWORD* count) override;
  HRESULT GetBinaryOption(const char* feature, BYTE* buffer, DWORD* size) override;
  HRESULT GetOption(const char* feature, const char** option) override;
  HRESULT GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature, const char** option) override;
  HRESULT SetBinaryOption(const char* feature, const BYTE* data, DWORD size) override;
  HRESULT SetOption(const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetDevmodeOption(DEVMODEW* devmode, DWORD size, const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                     DWORD count, DWORD* written, DWORD* result) override;
  HRESULT GetNodeFeatureAttribute(const DxdNodeRef* node, const char* attribute, DWORD* type, const BYTE** data,
                                  DWORD* size) override;
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override;
  HRESULT GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT GetNodeOptionAttribute(const DxdNodeRef* node, const char* option, const char* attribute, DWORD* type,
                                 const BYTE** data, DWORD* size) override;
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override;
  HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) override;
  HRESULT GetNodeAttributeObject(const DxdNodeRef* node, const char* keyword, CDDAttribute* out) override;
  HRESULT GetFeatureAttributeObject(const char* feature, const char* keyword, CDDAttribute* out) override;
  HRESULT GetNodeOptionAttributeObject(const DxdNodeRef* node, const char* option, const char* keyword,
                                       CDDAttribute* out) override;
  HRESULT GetOptionAttributeObject(const char* feature, const char* option, const char* keyword,
                                   CDDAttribute* out) override;
  HRESULT SaveSettings(HANDLE target, DWORD kind) override;
  HRESULT LoadSettings(HANDLE source, DWORD kind) override;
  void BindPrivateDevmode(void* privateDevmode, DWORD bytes) override;
  HRESULT EnumDeviceFonts(OptionList* list, DWORD* count) override;
  HRESULT GetDeviceFontAttribute(const char* font, const char* attribute, DWORD* type, const BYTE** data,
                                 DWORD* size) override;
  HRESULT GetDeviceFontAttributeObject(const char* font, const char* keyword, CDDAttribute* out) override;
  DWORD GetStorageClass(DWORD index, const char* keyword) override;

  // ---- Attribute answers ----
  virtual HRESULT GetWatermarkListOptionAttribute(const DxdNodeRef* featureNode, const char* option,
                                                  const char* attribute, DWORD* type, const BYTE** data,
                                                  DWORD* size);
  virtual HRESULT GetGlobalText(const char* keyword, const BYTE** data, DWORD* size);
  virtual HRESULT GetNodeKeywordWideText(const DxdNodeRef* node, const char* keyword, const BYTE** data,
                                         DWORD* size);
  virtual HRESULT GetNodeKeywordText(const DxdNodeRef* node, const char* keyword, const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionWideText(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                    const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionText(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                const BYTE** data, DWORD* size);
  virtual HRESULT GetFeatureOptionText(const char* feature, const char* option, const char* keyword,
                                       const BYTE** data, DWORD* size);
  virtual HRESULT GetBoolAttribute(const DxdNodeRef* node, const char* keyword, DWORD* type, const BYTE** data,
                                   DWORD* size);
  virtual HRESULT GetBinaryAttribute(const DxdNodeRef* node, const char* keyword, DWORD* type, const BYTE** data,
                                     DWORD* size);
  virtual HRESULT GetFeatureDisplayName(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionDisplayName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                       const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionRegisterName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                        const BYTE** data, DWORD* size);
  virtual HRESULT GetDefaultOption(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetCustomImageableArea(const char* feature, const char* option, DWORD* type, const BYTE** data,
                                         DWORD* size);
  virtual HRESULT GetCustomPaperDimension(const char* feature, const char* option, DWORD* type, const BYTE** data,
                                          DWORD* size);
  virtual HRESULT GetHWMargins(const char* feature, const char* option, DWORD* type, const BYTE** data,
                               DWORD* size);
  virtual HRESULT GetMaxMediaHeight(const char* feature, const char* option, DWORD* type, const BYTE** data,
                                    DWORD* size);
  virtual HRESULT GetMaxMediaWidth(const char* feature, const char* option, DWORD* type, const BYTE** data,
                                   DWORD* size);
  virtual HRESULT GetFeatureImage(const DxdNodeRef* featureNode, const char* keyword, DWORD* type,
                                  const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionImage(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                 DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetAttributeObject(const DxdNodeRef* node, const char* keyword, CDDAttribute* out);
  virtual HRESULT QueryNodeWideValue(const DxdNodeRef* node, const char* keyword, DWORD* type, const BYTE** data,
                                     DWORD* size);
  virtual HRESULT QueryNodeValue(const DxdNodeRef* node, const char* keyword, DWORD* type, const BYTE** data,
                                 DWORD* size);
  virtual HRESULT ReadFeatureName(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT ReadOptionName(const DxdNodeRef* featureNode, const char* option, DWORD* type, const BYTE** data,
                                 DWORD* size);
  virtual HRESULT ReadOptionRegisterName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                         const BYTE** data, DWORD* size);
  virtual HRESULT ResolveFeatureImage(const DxdNodeRef* node, const char* keyword, DWORD* type, const BYTE** data,
                                      DWORD* size);
  virtual HRESULT ResolveOptionImage(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                     DWORD* type, const BYTE** data, DWORD* size);
  virtual std::string MakeKeyword(const char* name);
  virtual std::string MakeCacheKey(const char* a, const char* b, const char* c);
  virtual bool ResolveResDllString(const char* text, std::u16string* module, DWORD* id);
  virtual HRESULT GetDeviceFontWideText(const char* font, const char* keyword, const BYTE** data, DWORD* size);
  virtual HRESULT ReadDeviceFontName(const char* font, DWORD* type, const BYTE** data, DWORD* size);
  virtual const char16_t* InternWideString(const char* text);

  HRESULT GetDeviceFontDisplayName(const char* font, DWORD* type, const BYTE** data, DWORD* size);

  CDeviceDescription_PlugIn* Description() const { return description_; }

 private:
  bool FeatureNode(const char* feature, DxdNodeRef* out);
  bool OptionNode(const DxdNodeRef* featureNode, const char* option, DxdNodeRef* out);
  // The value text of the first entry of the keyword, or the string it
  // names; the wide form for `wide`.
  HRESULT ValueText(const DxdNodeRef* node, const char* keyword, std::u16string* wide, const char** narrow,
                    DWORD* narrowSize);
  // Keeps a wide text in the model and answers it as type 6.
  void HandOutWide(const std::u16string& text, DWORD* type, const BYTE** data, DWORD* size);
  // Stores a copy of an answer under the key and answers the stored copy.
  void StoreAnswer(const std::string& key, DWORD type, const void* bytes, DWORD size, DWORD* outType,
                   const BYTE** data, DWORD* outSize);
  bool CachedAnswer(const std::string& key, DWORD* type, const BYTE** data, DWORD* size);
  void Placeholder(DWORD* type, const BYTE** data, DWORD* size);
  HRESULT CachedName(const std::string& key, HRESULT read, DWORD* type, const BYTE** data, DWORD* size);
  HRESULT PaperAnswer(const char* feature, const char* option, const char* attribute, DWORD type,
                      const void* bytes, DWORD bytesSize, DWORD* outType, const BYTE** data, DWORD* size);
  HRESULT ResolveImage(const char* raw, DWORD* type, const BYTE** data, DWORD* size);

  CDeviceDescription_PlugIn* description_;  // not owned
  std::unique_ptr<CPrinterDriverSettings> settings_;
  std::unique_ptr<CResourceHandler> resources_;
  CDataCache cache_;
  std::vector<std::u16string> interned_;
  std::vector<std::unique_ptr<BYTE[]>> handedOut_;  // wide answers that are not cached
};

// A resource handler on the description's folder with one string ID: the
// favourites compose their folder from it.
struct FeatureResourceRef {
  FeatureResourceRef(CDeviceDescription_PlugIn* description, DWORD id);
  std::unique_ptr<CResourceHandler> resources;
  CDeviceDescription_PlugIn* description;
  DWORD stringId;
};

}  // namespace Qvpf
