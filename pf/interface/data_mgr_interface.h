#pragma once
// The one interface through which the user interface, the plug-in's
// core-driver methods, the document events and the settings escape read and
// write settings, ask the constraint engine and reach layouts and strings.
// The folders below the model take the data manager by this interface;
// model/datamgr/data_mgr.h adds the handlers' own classes for the callers
// above it.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interface/device_model_interface.h"
#include "interface/message_data_mgr.h"
#include "velwin/coredriver.h"

namespace Qvpf {

class ICstHandler;
class ILayoutHandler;
class IResourceHandler;
class CCstFeaturesInfo;
class CCstOptionsInfo;
class CWhyCstInfo;
class CFinalSolutionsInfo;

class CCstMessageCreator;

class IDataMgr : public IMessageDataMgr {
 public:
  ~IDataMgr() override = default;
  virtual void SetDeviceModelMgr(IDeviceModelMgr* manager) = 0;
  virtual void SetLayoutHandler(ILayoutHandler* handler) = 0;
  virtual void SetCstHandler(ICstHandler* handler) = 0;
  virtual void SetResourceHandler(IResourceHandler* handler) = 0;
  virtual void SetPsHelper(IPrintCoreHelperPS* helper) = 0;
  virtual void SetCoreUiHelper(IPrintCoreUI2* helper, POEMUIOBJ uiObject) = 0;
  virtual void SetUniHelper(IPrintCoreHelperUni* helper) = 0;
  virtual void SetDescription(CDeviceDescription_PlugIn* description) = 0;
  virtual void SetPublicDevmode(DEVMODEW* devmode) = 0;
  virtual void SetPrivateDevmode(void* privateDevmode, DWORD bytes) = 0;
  virtual HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) = 0;
  HRESULT GetOptionW(const std::string& feature, std::u16string* out) override = 0;
  virtual HRESULT GetOptionInt(const std::string& feature, int* out) = 0;
  HRESULT GetOption(const std::string& feature, std::string* out) override = 0;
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
  virtual bool ApplyOptionIntFor(const std::string& feature, int number, ICstHandler* handler, HWND owner) = 0;
  virtual bool ApplyOptionIntWith(const std::string& feature, int number, ICstHandler* handler,
                                  CCstMessageCreator* creator) = 0;
  virtual bool ApplyOptionFor(const std::string& feature, const std::string& option, ICstHandler* handler,
                              HWND owner) = 0;
  virtual bool ApplyOptionWith(const std::string& feature, const std::string& option, ICstHandler* handler,
                               CCstMessageCreator* creator) = 0;
  virtual bool ApplyOptionSilently(const std::string& feature, const std::string& option, ICstHandler* handler) = 0;
  virtual HRESULT EnumFeatures(std::vector<std::string>* out) = 0;
  virtual HRESULT EnumFeatureList(std::list<std::string>* out) = 0;
  virtual HRESULT EnumFeaturesRaw(OptionList* list, DWORD* count) = 0;
  virtual HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) = 0;
  virtual HRESULT EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) = 0;
  HRESULT GetDescriptionString(const char* keyword, std::string* out) override = 0;
  virtual HRESULT GetGlobalAttributeRaw(const char* keyword, DWORD* type, const BYTE** data, DWORD* size) = 0;
  virtual HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) = 0;
  HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                              std::vector<std::string>* values) override = 0;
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
  bool GetFeatureDisplayName(const std::string& feature, std::u16string* out) override = 0;
  virtual HRESULT GetFeatureDisplayNameRaw(const char* feature, LPCWSTR* out) = 0;
  bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* out) override = 0;
  virtual HRESULT GetOptionDisplayNameRaw(const char* feature, const char* option, LPCWSTR* out) = 0;
  virtual std::unique_ptr<OptionSnapshot> TakeSnapshot() = 0;
  virtual void RestoreSnapshot(const OptionSnapshot& snapshot) = 0;
  virtual HRESULT SaveSettings(HANDLE target, DWORD kind) = 0;
  virtual void LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) = 0;
  virtual void SetPrinter(HANDLE printer) = 0;
  HANDLE GetPrinter() override = 0;
  virtual BYTE IsChanged() = 0;
  virtual HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) = 0;
  virtual HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) = 0;
  virtual DEVMODEW* GetPublicDevmode() = 0;
  virtual HRESULT EnumDeviceFonts(std::vector<std::string>* out) = 0;
  virtual HRESULT GetDeviceFontNameId(const std::string& font, DWORD* id) = 0;
  virtual HRESULT GetDeviceFontAttribute(const std::string& font, const std::string& keyword,
                                         std::vector<std::string>* values) = 0;
  virtual HRESULT GetDeviceFontAttributeRaw(const char* font, const char* keyword, DWORD* type, const BYTE** data,
                                            DWORD* size) = 0;
  // Layout operations, as the layout handler answers them.
  virtual bool GetResourceModules(std::vector<std::string>* out) = 0;
  virtual bool GetDefaultResourceDlls(const std::string& kind, std::u16string* out) = 0;
  virtual bool EnumTopLevels(const std::string& which, std::vector<std::string>* out) = 0;
  virtual bool EnumTabs(const std::string& which, std::vector<std::string>* out) = 0;
  virtual bool EnumHierarchy(const std::string& parent, std::vector<std::string>* out, bool sort) = 0;
  virtual bool EnumLayout(const std::string& name, std::vector<std::string>* out, bool descriptionOrder) = 0;
  virtual bool GetResource(const std::string& name, const std::string& attribute, std::u16string* module,
                           UINT* id) = 0;
  virtual bool GetFeature(const std::string& name, std::string* out) = 0;
  virtual bool GetFeatures(const std::string& name, std::vector<std::string>* out) = 0;
  virtual DWORD GetLayoutTypeID(const std::string& name) = 0;
  virtual void GetLayoutAttrID(std::string* out, const std::string& keyword, const std::string& name) = 0;
  virtual DWORD GetLayoutLevel(const std::string& name) = 0;
  // Constraint operations, as the constraint handler answers them.
  virtual bool GetFeaturesInfo(int r1, int r2, CCstFeaturesInfo* info) = 0;
  virtual bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) = 0;
  virtual bool ExplainAndReset(int r1, int r2, const std::string& feature, const std::string& option,
                               CWhyCstInfo* why) = 0;
  virtual bool ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                                   CWhyCstInfo* why) = 0;
  virtual bool ChangeOptionWithLockRules(int r1, int r2, const std::string& feature, const std::string& option,
                                         CFinalSolutionsInfo* final) = 0;
  virtual bool RefreshFeaturesInfo() = 0;
  virtual int GetFeatureAction(const std::string& feature) = 0;
  bool ExpandMacro(const std::string& macro, const std::string& feature, std::vector<std::string>* out) override = 0;
  // Resource operations, as the resource handler answers them.
  virtual HMODULE FindModule(std::u16string_view libraries, WORD id, LPCWSTR type, DWORD reserved) = 0;
  virtual void SetModuleFolder(std::u16string_view folder) = 0;
  virtual bool GetDescriptionResourceString(UINT id, std::u16string* out) = 0;
  virtual bool GetString(CDeviceDescription_PlugIn* description, UINT id, std::u16string* out) = 0;
  bool LoadString(std::u16string_view libraries, UINT id, std::u16string* out) override = 0;
  IDeviceModelMgr* GetDeviceModelMgr() override = 0;
  virtual ICstHandler* GetCstHandler() = 0;
  virtual ILayoutHandler* GetLayoutHandler() = 0;
  virtual IResourceHandler* GetResourceHandler() = 0;
};

}  // namespace Qvpf
