#pragma once
// The device-model manager as the folders below the model see it: every
// feature, option and attribute of a printer by keyword, its stored settings
// and its fonts. CDeviceModelMgr (model/manager) implements it; the
// description helpers, the constraint engine and the stores take it by this
// interface so that they need nothing of the model's own classes.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velwin/devmode.h"
#include "velwin/win_error.h"
#include "velwin/win_types.h"

struct IPrintCoreHelperPS;
struct IPrintCoreHelperUni;

namespace Qvpf {

class CDeviceDescription_PlugIn;
class CDDAttribute;
class CTmbInfo;

// Attribute data types of the core driver.
enum : DWORD {
  kAttrBool = 1,
  kAttrDword = 4,
  kAttrText = 5,
  kAttrWide = 6,
  kAttrBinary = 7,
  kAttrSize = 8,
  kAttrRect = 9,
};

// The core driver's feature/option pair.
struct FeatureOptionPair {
  const char* pszFeature;
  const char* pszOption;
};

using OptionList = const char* const*;

using OptionSnapshot = std::map<std::string, std::string>;

class IDeviceModelMgr {
 public:
  virtual ~IDeviceModelMgr() = default;
  virtual void SetPsHelper(IPrintCoreHelperPS* helper) = 0;
  virtual void SetUniHelper(IPrintCoreHelperUni* helper) = 0;
  virtual void SetDescription(CDeviceDescription_PlugIn* description) = 0;
  virtual void SetPublicDevmode(DEVMODEW* devmode) = 0;
  // The driver's part and the bytes of it that may be read and written.
  virtual void SetPrivateDevmode(void* privateDevmode, DWORD bytes) = 0;
  virtual HRESULT Initialize(BYTE mode) = 0;
  virtual HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) = 0;
  virtual HRESULT GetOptionW(const std::string& feature, std::u16string* out) = 0;
  virtual HRESULT GetOptionInt(const std::string& feature, int* out) = 0;
  virtual HRESULT GetOption(const std::string& feature, std::string* out) = 0;
  virtual HRESULT GetOptionRaw(const char* feature, const char** option) = 0;
  virtual HRESULT GetDevmodeOptionRaw(const DEVMODEW* devmode, DWORD size, const char* feature,
                                      const char** option) = 0;
  virtual HRESULT SetOptionsRaw(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                                DWORD count, DWORD* written, DWORD* result) = 0;
  virtual HRESULT SetBinaryValue(const std::string& feature, const BYTE* data, DWORD size) = 0;
  virtual HRESULT SetOptionW(const std::string& feature, const std::u16string& option) = 0;
  virtual HRESULT SetOptionInt(const std::string& feature, int value) = 0;
  virtual HRESULT SetOption(const std::string& feature, const std::string& option) = 0;
  virtual HRESULT SetOptionPair(const FeatureOptionPair* pair, DWORD* result) = 0;
  virtual HRESULT SetOptionRaw(const char* feature, const char* option, DWORD* result) = 0;
  virtual HRESULT SetOneOption(DEVMODEW* devmode, DWORD size, const char* feature, const char* option) = 0;
  virtual HRESULT EnumFeatures(std::vector<std::string>* out) = 0;
  virtual HRESULT EnumFeatureList(std::list<std::string>* out) = 0;
  virtual HRESULT EnumFeaturesRaw(OptionList* list, DWORD* count) = 0;
  virtual HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) = 0;
  virtual HRESULT EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) = 0;
  virtual HRESULT EnumOptionsRaw(const char* feature, OptionList* list, DWORD* count, DWORD flags) = 0;
  virtual HRESULT GetDescriptionString(const char* keyword, std::string* out) = 0;
  virtual HRESULT GetGlobalAttributeRaw(const char* keyword, DWORD* type, const BYTE** data, DWORD* size) = 0;
  virtual HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) = 0;
  virtual HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                      std::vector<std::string>* values) = 0;
  virtual HRESULT GetFeatureAttributeRaw(const char* feature, const char* keyword, DWORD* type, const BYTE** data,
                                         DWORD* size) = 0;
  virtual HRESULT GetOptionAttribute(const std::string& feature, const std::string& option,
                                     const std::string& keyword, std::vector<std::string>* values) = 0;
  virtual HRESULT GetOptionAttributeRaw(const char* feature, const char* option, const char* keyword, DWORD* type,
                                        const BYTE** data, DWORD* size) = 0;
  virtual DWORD GetFeatureType(const std::string& feature) = 0;
  virtual DWORD GetFeatureTypeRaw(const char* feature) = 0;
  virtual DWORD GetInputType(const std::string& feature) = 0;
  virtual DWORD GetInputTypeRaw(const char* feature) = 0;
  virtual DWORD GetOptionIndex(const std::string& feature, const std::string& option) = 0;
  virtual DWORD GetOptionIndexRaw(const char* feature, const char* option) = 0;
  virtual bool GetFeatureDisplayName(const std::string& feature, std::u16string* out) = 0;
  virtual HRESULT GetFeatureDisplayNameRaw(const char* feature, LPCWSTR* out) = 0;
  virtual bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* out) = 0;
  virtual HRESULT GetOptionDisplayNameRaw(const char* feature, const char* option, LPCWSTR* out) = 0;
  virtual std::unique_ptr<OptionSnapshot> TakeSnapshot() = 0;
  virtual void RestoreSnapshot(const OptionSnapshot& snapshot) = 0;
  virtual HRESULT SaveSettings(HANDLE target, DWORD kind) = 0;
  virtual void LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) = 0;
  virtual void SetPrinter(HANDLE printer) = 0;
  virtual HANDLE GetPrinter() const = 0;
  virtual CDeviceDescription_PlugIn* GetDescription() const = 0;
  virtual BYTE IsChanged() const = 0;
  virtual HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) = 0;
  virtual HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) = 0;
  virtual DEVMODEW* GetPublicDevmode() const = 0;
  virtual HRESULT EnumDeviceFonts(std::vector<std::string>* out) = 0;
  virtual HRESULT GetDeviceFontNameId(const std::string& font, DWORD* id) = 0;
  virtual HRESULT GetDeviceFontAttribute(const std::string& font, const std::string& keyword,
                                         std::vector<std::string>* values) = 0;
  virtual HRESULT GetDeviceFontAttributeRaw(const char* font, const char* keyword, DWORD* type, const BYTE** data,
                                            DWORD* size) = 0;
  virtual int GetStorageIndex() const = 0;
  virtual BYTE GetMode() const = 0;
  virtual bool IsDevmodeEmulationOn() = 0;
  virtual CTmbInfo* GetTmbInfo() = 0;
  virtual BYTE IsDriverCustomized() const = 0;
};

}  // namespace Qvpf
