#pragma once
// The data manager: forwards to its device-model manager, constraint
// handler, layout handler and resource handler, and adds the PostScript
// memory write, option changes through the constraint engine and the split
// of bitmap and icon attributes.
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CDataMgr : public IDataMgr {
 public:
  CDataMgr() = default;
  explicit CDataMgr(IDeviceModelMgr* manager) : manager_(manager) {}

  void SetDeviceModelMgr(IDeviceModelMgr* manager) override { manager_ = manager; }
  void SetLayoutHandler(ILayoutHandler* handler) override { layout_ = handler; }
  void SetCstHandler(ICstHandler* handler) override { cst_ = handler; }
  void SetResourceHandler(IResourceHandler* handler) override { resources_ = handler; }
  void SetPsHelper(IPrintCoreHelperPS* helper) override { manager_->SetPsHelper(helper); }
  void SetCoreUiHelper(IPrintCoreUI2* helper, POEMUIOBJ uiObject) override {
    coreUi_ = helper;
    uiObject_ = uiObject;
  }
  void SetUniHelper(IPrintCoreHelperUni* helper) override { manager_->SetUniHelper(helper); }
  void SetDescription(CDeviceDescription_PlugIn* description) override { manager_->SetDescription(description); }
  void SetPublicDevmode(DEVMODEW* devmode) override { manager_->SetPublicDevmode(devmode); }
  void SetPrivateDevmode(void* privateDevmode, DWORD bytes) override {
    manager_->SetPrivateDevmode(privateDevmode, bytes);
  }
  HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) override {
    return manager_->GetBinaryValue(feature, buffer, size);
  }
  HRESULT GetOptionW(const std::string& feature, std::u16string* out) override {
    return manager_->GetOptionW(feature, out);
  }
  HRESULT GetOptionInt(const std::string& feature, int* out) override { return manager_->GetOptionInt(feature, out); }
  HRESULT GetOption(const std::string& feature, std::string* out) override { return manager_->GetOption(feature, out); }
  HRESULT GetDevmodeOptionRaw(const DEVMODEW* devmode, DWORD size, const char* feature,
                              const char** option) override {
    return manager_->GetDevmodeOptionRaw(devmode, size, feature, option);
  }
  HRESULT SetOptionsRaw(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                        DWORD count, DWORD* written, DWORD* result) override;
  HRESULT SetBinaryValue(const std::string& feature, const BYTE* data, DWORD size) override {
    return manager_->SetBinaryValue(feature, data, size);
  }
  HRESULT SetOptionW(const std::string& feature, const std::u16string& option) override {
    return manager_->SetOptionW(feature, option);
  }
  HRESULT SetOptionInt(const std::string& feature, int value) override { return manager_->SetOptionInt(feature, value); }
  HRESULT SetOption(const std::string& feature, const std::string& option) override;
  HRESULT SetOptionPair(const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetOptionRaw(const char* feature, const char* option, DWORD* result) override;
  bool ApplyOptionIntFor(const std::string& feature, int number, ICstHandler* handler, HWND owner) override;
  bool ApplyOptionIntWith(const std::string& feature, int number, ICstHandler* handler,
                          CCstMessageCreator* creator) override;
  bool ApplyOptionFor(const std::string& feature, const std::string& option, ICstHandler* handler,
                      HWND owner) override;
  bool ApplyOptionWith(const std::string& feature, const std::string& option, ICstHandler* handler,
                       CCstMessageCreator* creator) override;
  bool ApplyOptionSilently(const std::string& feature, const std::string& option, ICstHandler* handler) override;
  HRESULT EnumFeatures(std::vector<std::string>* out) override { return manager_->EnumFeatures(out); }
  HRESULT EnumFeatureList(std::list<std::string>* out) override { return manager_->EnumFeatureList(out); }
  HRESULT EnumFeaturesRaw(OptionList* list, DWORD* count) override { return manager_->EnumFeaturesRaw(list, count); }
  HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) override {
    return manager_->EnumOptions(feature, out, flags);
  }
  HRESULT EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) override {
    return manager_->EnumOptionList(feature, out, flags);
  }
  HRESULT GetDescriptionString(const char* keyword, std::string* out) override {
    return manager_->GetDescriptionString(keyword, out);
  }
  HRESULT GetGlobalAttributeRaw(const char* keyword, DWORD* type, const BYTE** data, DWORD* size) override {
    return manager_->GetGlobalAttributeRaw(keyword, type, data, size);
  }
  HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) override {
    return manager_->GetGlobalAttributeObject(keyword, out);
  }
  HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                              std::vector<std::string>* values) override;
  HRESULT GetFeatureAttributeRaw(const char* feature, const char* keyword, DWORD* type, const BYTE** data,
                                 DWORD* size) override {
    return manager_->GetFeatureAttributeRaw(feature, keyword, type, data, size);
  }
  HRESULT GetOptionAttribute(const std::string& feature, const std::string& option, const std::string& keyword,
                             std::vector<std::string>* values) override;
  HRESULT GetOptionAttributeRaw(const char* feature, const char* option, const char* keyword, DWORD* type,
                                const BYTE** data, DWORD* size) override {
    return manager_->GetOptionAttributeRaw(feature, option, keyword, type, data, size);
  }
  DWORD GetFeatureType(const std::string& feature) override { return manager_->GetFeatureType(feature); }
  DWORD GetFeatureTypeRaw(const char* feature) override { return manager_->GetFeatureTypeRaw(feature); }
  DWORD GetInputType(const std::string& feature) override { return manager_->GetInputType(feature); }
  DWORD GetInputTypeRaw(const char* feature) override { return manager_->GetInputTypeRaw(feature); }
  DWORD GetOptionIndex(const std::string& feature, const std::string& option) override {
    return manager_->GetOptionIndex(feature, option);
  }
  DWORD GetOptionIndexRaw(const char* feature, const char* option) override {
    return manager_->GetOptionIndexRaw(feature, option);
  }
  bool GetFeatureDisplayName(const std::string& feature, std::u16string* out) override {
    return manager_->GetFeatureDisplayName(feature, out);
  }
  HRESULT GetFeatureDisplayNameRaw(const char* feature, LPCWSTR* out) override {
    return manager_->GetFeatureDisplayNameRaw(feature, out);
  }
  bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* out) override {
    return manager_->GetOptionDisplayName(feature, option, out);
  }
  HRESULT GetOptionDisplayNameRaw(const char* feature, const char* option, LPCWSTR* out) override {
    return manager_->GetOptionDisplayNameRaw(feature, option, out);
  }
  std::unique_ptr<OptionSnapshot> TakeSnapshot() override { return manager_->TakeSnapshot(); }
  void RestoreSnapshot(const OptionSnapshot& snapshot) override { manager_->RestoreSnapshot(snapshot); }
  HRESULT SaveSettings(HANDLE target, DWORD kind) override { return manager_->SaveSettings(target, kind); }
  void LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) override {
    manager_->LoadSettings(source, kind, markChanged, paperReset);
  }
  void SetPrinter(HANDLE printer) override { manager_->SetPrinter(printer); }
  HANDLE GetPrinter() override { return manager_->GetPrinter(); }
  BYTE IsChanged() override { return manager_->IsChanged(); }
  HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) override {
    return manager_->GetFontSubstitution(trueTypeName, deviceName);
  }
  HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) override {
    return manager_->SetFontSubstitution(trueTypeName, deviceName);
  }
  DEVMODEW* GetPublicDevmode() override { return manager_->GetPublicDevmode(); }
  HRESULT EnumDeviceFonts(std::vector<std::string>* out) override { return manager_->EnumDeviceFonts(out); }
  HRESULT GetDeviceFontNameId(const std::string& font, DWORD* id) override {
    return manager_->GetDeviceFontNameId(font, id);
  }
  HRESULT GetDeviceFontAttribute(const std::string& font, const std::string& keyword,
                                 std::vector<std::string>* values) override {
    return manager_->GetDeviceFontAttribute(font, keyword, values);
  }
  HRESULT GetDeviceFontAttributeRaw(const char* font, const char* keyword, DWORD* type, const BYTE** data,
                                    DWORD* size) override {
    return manager_->GetDeviceFontAttributeRaw(font, keyword, type, data, size);
  }
  bool GetResourceModules(std::vector<std::string>* out) override { return layout_->GetResourceModules(out); }
  bool GetDefaultResourceDlls(const std::string& kind, std::u16string* out) override {
    return layout_->GetDefaultResourceDlls(kind, out);
  }
  bool EnumTopLevels(const std::string& which, std::vector<std::string>* out) override {
    return layout_->EnumTopLevels(which, out);
  }
  bool EnumTabs(const std::string& which, std::vector<std::string>* out) override {
    return layout_->EnumTabs(which, out);
  }
  bool EnumHierarchy(const std::string& parent, std::vector<std::string>* out, bool sort) override {
    return layout_->EnumHierarchy(parent, out, sort);
  }
  bool EnumLayout(const std::string& name, std::vector<std::string>* out, bool descriptionOrder) override {
    return layout_->EnumLayout(name, out, descriptionOrder);
  }
  bool GetResource(const std::string& name, const std::string& attribute, std::u16string* module,
                   UINT* id) override {
    return layout_->GetResource(name, attribute, module, id);
  }
  bool GetFeature(const std::string& name, std::string* out) override { return layout_->GetFeature(name, out); }
  bool GetFeatures(const std::string& name, std::vector<std::string>* out) override {
    return layout_->GetFeatures(name, out);
  }
  DWORD GetLayoutTypeID(const std::string& name) override { return layout_->GetLayoutTypeID(name); }
  void GetLayoutAttrID(std::string* out, const std::string& keyword, const std::string& name) override {
    layout_->GetLayoutAttrID(out, keyword, name);
  }
  DWORD GetLayoutLevel(const std::string& name) override { return layout_->GetLayoutLevel(name); }
  bool GetFeaturesInfo(int r1, int r2, CCstFeaturesInfo* info) override { return cst_->GetFeaturesInfo(r1, r2, info); }
  bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) override {
    return cst_->GetOptionsInfo(r1, r2, feature, info);
  }
  bool ExplainAndReset(int r1, int r2, const std::string& feature, const std::string& option,
                       CWhyCstInfo* why) override {
    return cst_->ExplainAndReset(r1, r2, feature, option, why);
  }
  bool ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                           CWhyCstInfo* why) override {
    return cst_->ExplainWithSwitches(r1, r2, feature, option, why);
  }
  bool ChangeOptionWithLockRules(int r1, int r2, const std::string& feature, const std::string& option,
                                 CFinalSolutionsInfo* final) override;
  bool RefreshFeaturesInfo() override { return cst_->RefreshFeaturesInfo(); }
  int GetFeatureAction(const std::string& feature) override { return cst_->GetFeatureAction(feature); }
  bool ExpandMacro(const std::string& macro, const std::string& feature, std::vector<std::string>* out) override {
    return cst_ != nullptr && cst_->ExpandMacro(macro, feature, out);
  }
  HMODULE FindModule(std::u16string_view libraries, WORD id, LPCWSTR type, DWORD reserved) override {
    return resources_->FindModule(libraries, id, type, reserved);
  }
  void SetModuleFolder(std::u16string_view folder) override { resources_->SetModuleFolder(folder); }
  bool GetDescriptionResourceString(UINT id, std::u16string* out) override {
    return resources_->GetString(manager_->GetDescription(), id, out);
  }
  bool GetString(CDeviceDescription_PlugIn* description, UINT id, std::u16string* out) override {
    return resources_->GetString(description, id, out);
  }
  bool LoadString(std::u16string_view libraries, UINT id, std::u16string* out) override {
    return resources_ != nullptr && resources_->LoadString(libraries, id, out);
  }
  IDeviceModelMgr* GetDeviceModelMgr() override { return manager_; }
  ICstHandler* GetCstHandler() override { return cst_; }
  ILayoutHandler* GetLayoutHandler() override { return layout_; }
  IResourceHandler* GetResourceHandler() override { return resources_; }

  virtual HRESULT GetFeatureBitmap(const std::string& feature, const std::string& keyword,
                                   std::vector<std::string>* values);
  virtual HRESULT GetOptionBitmap(const std::string& feature, const std::string& option, const std::string& keyword,
                                  std::vector<std::string>* values);
  // Writes the printer memory through the core's "%PSMemory"; needs the core
  // UI helper of a property sheet.
  virtual HRESULT SetPsMemory(const std::string& value, DWORD* result);

 private:
  // Appends the image name and text, a text beginning with "@" replaced by
  // the first result of its macro.
  void AppendBitmapParts(std::string name, std::string text, std::vector<std::string>* values);
  // The default string libraries the messages load from: the layout
  // handler's when one is bound, else the description's.
  std::u16string StringLibraries();

  IDeviceModelMgr* manager_ = nullptr;     // not owned
  ICstHandler* cst_ = nullptr;             // not owned
  ILayoutHandler* layout_ = nullptr;       // not owned
  IResourceHandler* resources_ = nullptr;  // not owned
  IPrintCoreUI2* coreUi_ = nullptr;        // not owned
  POEMUIOBJ uiObject_ = nullptr;
};

}  // namespace Qvpf
