#pragma once
// Model 2: eighteen fields of the public DEVMODE presented as features.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/devicemodel/device_model.h"

namespace Qvpf {

class CDeviceModel_public : public CDeviceModel {
 public:
  explicit CDeviceModel_public(DEVMODEW* devmode) : devmode_(devmode) {}

  HRESULT EnumFeatures(OptionList* list, DWORD* count) override;
  HRESULT EnumOptions(const char* feature, OptionList* list, DWORD* count) override;
  HRESULT GetOption(const char* feature, const char** option) override;
  HRESULT GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature, const char** option) override;
  HRESULT SetOption(const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetDevmodeOption(DEVMODEW* devmode, DWORD size, const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                     DWORD count, DWORD* written, DWORD* result) override;
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override;
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override;
  void BindPublicDevmode(DEVMODEW* devmode) override;
  void SaveFavorite(HANDLE printer, std::u16string* name) override;
  void LoadFavorite(HANDLE printer, std::u16string* name) override;

 private:
  HRESULT HandOutWide(const char* text, DWORD* type, const BYTE** data, DWORD* size);

  DEVMODEW* devmode_;  // not owned
  std::map<std::string, std::string> answers_;
  std::vector<std::unique_ptr<char16_t[]>> names_;
};

}  // namespace Qvpf
