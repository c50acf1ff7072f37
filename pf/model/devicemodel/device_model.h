#pragma once
// One source of features, options and attributes, shaped after the core
// driver's helper interface, and the container of a manager's models by
// index (0 plug-in description, 1 core driver, 2 public DEVMODE).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/lookup/dd_attribute.h"
#include "description/dxd/lookup/device_description.h"
#include "interface/device_model_interface.h"
#include "velwin/devmode.h"
#include "velwin/win_error.h"
#include "velwin/win_types.h"

struct IPrintCoreHelperPS;
struct IPrintCoreHelperUni;

namespace Qvpf {

class CDeviceModel {
 public:
  CDeviceModel() = default;
  CDeviceModel(const CDeviceModel&) = delete;
  CDeviceModel& operator=(const CDeviceModel&) = delete;
  virtual ~CDeviceModel() = default;

  virtual HRESULT EnumFeatureNodes(std::vector<DxdNodeRef>* out);
  virtual HRESULT ReservedEnum();
  virtual HRESULT EnumFeatures(OptionList* list, DWORD* count);
  virtual HRESULT EnumNodeOptions(const DxdNodeRef* node, OptionList* list, DWORD* count);
  virtual HRESULT EnumOptions(const char* feature, OptionList* list, DWORD* count);
  virtual HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName);
  virtual HRESULT GetBinaryOption(const char* feature, BYTE* buffer, DWORD* size);
  virtual HRESULT GetOption(const char* feature, const char** option);
  virtual HRESULT GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature, const char** option);
  virtual HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName);
  virtual HRESULT SetBinaryOption(const char* feature, const BYTE* data, DWORD size);
  virtual HRESULT SetOption(const FeatureOptionPair* pair, DWORD* result);
  virtual HRESULT SetDevmodeOption(DEVMODEW* devmode, DWORD size, const FeatureOptionPair* pair, DWORD* result);
  virtual HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                             DWORD count, DWORD* written, DWORD* result);
  virtual HRESULT GetNodeFeatureAttribute(const DxdNodeRef* node, const char* attribute, DWORD* type,
                                          const BYTE** data, DWORD* size);
  virtual HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                                      DWORD* size);
  virtual HRESULT GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetNodeOptionAttribute(const DxdNodeRef* node, const char* option, const char* attribute,
                                         DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                                     const BYTE** data, DWORD* size);
  virtual HRESULT ReservedAttribute();
  virtual HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out);
  virtual HRESULT GetNodeAttributeObject(const DxdNodeRef* node, const char* keyword, CDDAttribute* out);
  virtual HRESULT GetFeatureAttributeObject(const char* feature, const char* keyword, CDDAttribute* out);
  virtual HRESULT GetNodeOptionAttributeObject(const DxdNodeRef* node, const char* option, const char* keyword,
                                               CDDAttribute* out);
  virtual HRESULT GetOptionAttributeObject(const char* feature, const char* option, const char* keyword,
                                           CDDAttribute* out);
  // The storage operations answer S_OK for "done" and a failure when the
  // storage did nothing; the base does nothing and answers S_OK.
  virtual HRESULT SaveSettings(HANDLE target, DWORD kind);
  virtual HRESULT LoadSettings(HANDLE source, DWORD kind);
  virtual void BindPublicDevmode(DEVMODEW* devmode);
  virtual void BindPrivateDevmode(void* privateDevmode, DWORD bytes);
  virtual void BindPsHelper(IPrintCoreHelperPS* helper);
  virtual void BindUniHelper(IPrintCoreHelperUni* helper);
  virtual void SaveFavorite(HANDLE printer, std::u16string* name);
  virtual void LoadFavorite(HANDLE printer, std::u16string* name);
  virtual HRESULT EnumDeviceFonts(OptionList* list, DWORD* count);
  virtual HRESULT ReservedFont();
  virtual HRESULT GetDeviceFontAttribute(const char* font, const char* attribute, DWORD* type, const BYTE** data,
                                         DWORD* size);
  virtual HRESULT GetDeviceFontAttributeObject(const char* font, const char* keyword, CDDAttribute* out);
  virtual DWORD GetStorageClass(DWORD index, const char* keyword);
};

// Makes the core models over the helpers; tests put models of their own in
// the place of a core.
struct CoreModelFactory {
  CDeviceModel* (*makeGpd)(IPrintCoreHelperUni* helper) = nullptr;
  CDeviceModel* (*makePpd)(IPrintCoreHelperPS* helper) = nullptr;
};
CoreModelFactory& GetCoreModelFactory();

class CDeviceModelContainer {
 public:
  CDeviceModelContainer() = default;
  CDeviceModelContainer(const CDeviceModelContainer&) = delete;
  CDeviceModelContainer& operator=(const CDeviceModelContainer&) = delete;
  virtual ~CDeviceModelContainer();

  virtual void DeleteModels();
  virtual void CreateGpdModel(IPrintCoreHelperUni* helper);
  virtual void CreatePpdModel(IPrintCoreHelperPS* helper);
  // The plug-in's model, its stores made for the core driver `coreKind`.
  virtual void AttachPlugInModel(CDeviceDescription_PlugIn* description, void* privateDevmode, DWORD bytes,
                                 HANDLE printer, DWORD coreKind);
  virtual void CreatePublicModel(DEVMODEW* devmode);
  virtual CDeviceModel* GetModel(DWORD index) const;
  // Takes the model over when the index is empty; else the caller keeps it.
  virtual void SetModel(DWORD index, CDeviceModel* model);
  virtual bool IsGpd() const;
  virtual void BindPublicDevmode(DEVMODEW* devmode);
  virtual void BindPrivateDevmode(void* privateDevmode, DWORD bytes);
  virtual void BindPsHelper(IPrintCoreHelperPS* helper);
  virtual void BindUniHelper(IPrintCoreHelperUni* helper);

 private:
  std::map<DWORD, std::unique_ptr<CDeviceModel>> models_;
  BYTE gpd_ = 0;
};

}  // namespace Qvpf
