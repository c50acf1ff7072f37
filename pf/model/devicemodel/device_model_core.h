#pragma once
// Model 1: the core driver's GPD or PPD data through its helper interface.
#include <memory>
#include <string>
#include <vector>

#include "model/devicemodel/device_model.h"
#include "velwin/coredriver.h"

namespace Qvpf {

class CDeviceModel_GpdPpd : public CDeviceModel {
 public:
  explicit CDeviceModel_GpdPpd(IPrintCoreHelper* helper) : helper_(helper) {}

  HRESULT EnumFeatures(OptionList* list, DWORD* count) override;
  HRESULT EnumOptions(const char* feature, OptionList* list, DWORD* count) override;
  HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) override;
  HRESULT GetOption(const char* feature, const char** option) override;
  HRESULT GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature, const char** option) override;
  HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) override;
  HRESULT SetOption(const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                     DWORD count, DWORD* written, DWORD* result) override;
  // Each core answers these itself; this class has none.
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override;
  HRESULT GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override;
  void SaveFavorite(HANDLE printer, std::u16string* name) override;
  void LoadFavorite(HANDLE printer, std::u16string* name) override;

  // The core features worth keeping in a favourite: not the public
  // DEVMODE's, not the installable options.
  virtual bool GetSaveableFeatures(std::vector<std::string>* out);

 protected:
  // A UTF-16 copy of the text kept by the model, answered as type 6.
  HRESULT KeepWide(const char* text, DWORD* type, const BYTE** data, DWORD* size);

  IPrintCoreHelper* helper_;  // not owned, not counted
  std::vector<std::unique_ptr<char16_t[]>> names_;
};

class CDeviceModel_Gpd : public CDeviceModel_GpdPpd {
 public:
  explicit CDeviceModel_Gpd(IPrintCoreHelperUni* helper) : CDeviceModel_GpdPpd(helper) {}
  HRESULT GetFeatureAttribute(const char*, const char*, DWORD*, const BYTE**, DWORD*) override { return E_FAIL; }
  HRESULT GetGlobalAttribute(const char*, DWORD*, const BYTE**, DWORD*) override { return E_FAIL; }
  HRESULT GetOptionAttribute(const char*, const char*, const char*, DWORD*, const BYTE**, DWORD*) override {
    return E_FAIL;
  }
  void BindUniHelper(IPrintCoreHelperUni* helper) override { helper_ = helper; }
};

class CDeviceModel_Ppd : public CDeviceModel_GpdPpd {
 public:
  explicit CDeviceModel_Ppd(IPrintCoreHelperPS* helper) : CDeviceModel_GpdPpd(helper), ps_(helper) {}
  HRESULT GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override;
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override;
  void BindPsHelper(IPrintCoreHelperPS* helper) override {
    helper_ = helper;
    ps_ = helper;
  }

 private:
  IPrintCoreHelperPS* ps_;  // not owned
};

}  // namespace Qvpf
