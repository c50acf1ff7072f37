#pragma once
// The model of one printer: its three device models and one feature object
// for every feature that can be named, answered by feature keyword in a raw
// layer (NUL-terminated keywords, answers owned by the answering object)
// and a string layer that copies.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "interface/device_model_interface.h"
#include "model/devicemodel/device_model.h"
#include "model/tmb/tmb_info.h"
#include "storage/devmode/private_devmode.h"
#include "storage/dme/dme_config.h"

namespace Qvpf {

class CFeature;
class CDeviceModel_PlugIn;
class CCstHandler;
class CFinalSolutionsInfo;

// The DEVMODE-emulation table of the printer's pre-configuration file; the
// table may be null (no file) while the holder exists.
struct DmeTableHolder {
  DmeTable* table = nullptr;
  DmeTableHolder() = default;
  explicit DmeTableHolder(DmeTable* t) : table(t) {}
  ~DmeTableHolder() { DmeFreeConfig(table); }
  DmeTableHolder(const DmeTableHolder&) = delete;
  DmeTableHolder& operator=(const DmeTableHolder&) = delete;
};

class CDeviceModelMgr : public IDeviceModelMgr {
 public:
  CDeviceModelMgr();
  ~CDeviceModelMgr() override;

  void SetPsHelper(IPrintCoreHelperPS* helper) override { psHelper_ = helper; }
  void SetUniHelper(IPrintCoreHelperUni* helper) override { uniHelper_ = helper; }
  void SetDescription(CDeviceDescription_PlugIn* description) override { description_ = description; }
  void SetPublicDevmode(DEVMODEW* devmode) override { publicDevmode_ = devmode; }
  void SetPrivateDevmode(void* privateDevmode, DWORD bytes) override {
    privateDevmode_ = privateDevmode;
    privateBytes_ = privateDevmode ? bytes : 0;
  }
  HRESULT Initialize(BYTE mode) override;
  HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) override;
  HRESULT GetOptionW(const std::string& feature, std::u16string* out) override;
  HRESULT GetOptionInt(const std::string& feature, int* out) override;
  HRESULT GetOption(const std::string& feature, std::string* out) override;
  HRESULT GetOptionRaw(const char* feature, const char** option) override;
  HRESULT GetDevmodeOptionRaw(const DEVMODEW* devmode, DWORD size, const char* feature,
                              const char** option) override;
  HRESULT SetOptionsRaw(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                        DWORD count, DWORD* written, DWORD* result) override;
  HRESULT SetBinaryValue(const std::string& feature, const BYTE* data, DWORD size) override;
  HRESULT SetOptionW(const std::string& feature, const std::u16string& option) override;
  HRESULT SetOptionInt(const std::string& feature, int value) override;
  HRESULT SetOption(const std::string& feature, const std::string& option) override;
  HRESULT SetOptionPair(const FeatureOptionPair* pair, DWORD* result) override;
  HRESULT SetOptionRaw(const char* feature, const char* option, DWORD* result) override;
  HRESULT SetOneOption(DEVMODEW* devmode, DWORD size, const char* feature, const char* option) override;
  HRESULT EnumFeatures(std::vector<std::string>* out) override;
  HRESULT EnumFeatureList(std::list<std::string>* out) override;
  HRESULT EnumFeaturesRaw(OptionList* list, DWORD* count) override;
  HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) override;
  HRESULT EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) override;
  HRESULT EnumOptionsRaw(const char* feature, OptionList* list, DWORD* count, DWORD flags) override;
  HRESULT GetDescriptionString(const char* keyword, std::string* out) override;
  HRESULT GetGlobalAttributeRaw(const char* keyword, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) override;
  HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                              std::vector<std::string>* values) override;
  HRESULT GetFeatureAttributeRaw(const char* feature, const char* keyword, DWORD* type, const BYTE** data,
                                 DWORD* size) override;
  HRESULT GetOptionAttribute(const std::string& feature, const std::string& option, const std::string& keyword,
                             std::vector<std::string>* values) override;
  HRESULT GetOptionAttributeRaw(const char* feature, const char* option, const char* keyword, DWORD* type,
                                const BYTE** data, DWORD* size) override;
  DWORD GetFeatureType(const std::string& feature) override;
  DWORD GetFeatureTypeRaw(const char* feature) override;
  DWORD GetInputType(const std::string& feature) override;
  DWORD GetInputTypeRaw(const char* feature) override;
  DWORD GetOptionIndex(const std::string& feature, const std::string& option) override;
  DWORD GetOptionIndexRaw(const char* feature, const char* option) override;
  bool GetFeatureDisplayName(const std::string& feature, std::u16string* out) override;
  HRESULT GetFeatureDisplayNameRaw(const char* feature, LPCWSTR* out) override;
  bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* out) override;
  HRESULT GetOptionDisplayNameRaw(const char* feature, const char* option, LPCWSTR* out) override;
  std::unique_ptr<OptionSnapshot> TakeSnapshot() override;
  void RestoreSnapshot(const OptionSnapshot& snapshot) override;
  HRESULT SaveSettings(HANDLE target, DWORD kind) override;
  void LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) override;
  void SetPrinter(HANDLE printer) override { printer_ = printer; }
  HANDLE GetPrinter() const override { return printer_; }
  // The core driver of the models made last (kCoreUnidrv, kCorePostScript),
  // which the plug-in's stores are made for.
  DWORD CoreKind() const { return coreKind_; }
  CDeviceDescription_PlugIn* GetDescription() const override { return description_; }
  BYTE IsChanged() const override { return changed_; }
  HRESULT GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) override;
  HRESULT SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) override;
  DEVMODEW* GetPublicDevmode() const override { return publicDevmode_; }
  HRESULT EnumDeviceFonts(std::vector<std::string>* out) override;
  HRESULT GetDeviceFontNameId(const std::string& font, DWORD* id) override;
  HRESULT GetDeviceFontAttribute(const std::string& font, const std::string& keyword,
                                 std::vector<std::string>* values) override;
  HRESULT GetDeviceFontAttributeRaw(const char* font, const char* keyword, DWORD* type, const BYTE** data,
                                    DWORD* size) override;
  int GetStorageIndex() const override { return storageIndex_; }
  BYTE GetMode() const override { return mode_; }
  bool IsDevmodeEmulationOn() override;
  // Made by the first successful build; owned by the manager.
  CTmbInfo* GetTmbInfo() override { return tmb_.get(); }
  BYTE IsDriverCustomized() const override { return customized_; }

  // Brings the settings into line with the device before a job: output bin,
  // perfect-binding sizes and the rules of "Printing:START" (whose changes
  // the caller finds in the solutions).
  virtual bool PrepareForPrinting(CFinalSolutionsInfo* solutions);
  virtual HRESULT Rebind(BYTE mode);
  // Made by the first successful build; owned by the manager.
  virtual DmeTableHolder* GetDevmodeEmulation() const { return dme_.get(); }
  virtual IPrintCoreHelperPS* GetPsHelper() const { return psHelper_; }
  virtual IPrintCoreHelperUni* GetUniHelper() const { return uniHelper_; }
  virtual void* GetPrivateDevmode() const { return privateDevmode_; }
  DWORD GetPrivateDevmodeBytes() const { return privateBytes_; }
  // Slots the settings-management escape's manager fills; here they refuse
  // or do nothing.
  virtual HRESULT Reserved1() { return E_FAIL; }
  virtual HRESULT Reserved2() { return E_FAIL; }
  virtual HRESULT Reserved3() { return E_FAIL; }
  virtual HRESULT Reserved4() { return E_FAIL; }
  virtual HRESULT Reserved5() { return E_FAIL; }
  virtual HRESULT Reserved6() { return E_FAIL; }
  virtual HRESULT Reserved7() { return E_FAIL; }
  virtual HRESULT Reserved8() { return E_FAIL; }
  virtual HRESULT Reserved9() { return E_FAIL; }
  virtual void Reserved10() {}
  virtual int Reserved11() { return 0; }
  virtual bool Reserved12() { return false; }
  // Loads the stored settings, prepares them for printing and applies the
  // changes that brings.
  virtual bool ValidateForPrinting();
  // Refreshes the constraint states of every feature (the manager's own
  // handler, made on first need).
  virtual bool CheckAllConstraints();
  // False for a feature the rules dim or hide.
  virtual bool IsFeatureShown(const std::string& feature);
  virtual void SetRememberedField(WORD value, DWORD flag) {
    rememberedValue_ = value;
    rememberedFlag_ = flag;
  }
  virtual void GetRememberedField(WORD* value, DWORD* flag) const {
    if (value) *value = rememberedValue_;
    if (flag) *flag = rememberedFlag_;
  }
  virtual int Reserved13() { return 0; }
  // Sets every solution in order; always true.
  virtual bool ApplySolutions(const CFinalSolutionsInfo& solutions);
  virtual void SetStorageIndex(int index) { storageIndex_ = index; }
  virtual bool ResolveMacro(std::string* value);
  virtual void AddPublicFeatures();
  virtual void ResetFeaturesOfKind(DWORD kind, bool paperReset);
  virtual void ResetSettings(DWORD kind, bool paperReset);
  virtual void ResetCustomizedFeatures();
  virtual void ResetTemporaryCustomizedFeatures();
  virtual void ResetIfCustomized(const std::string& feature);
  virtual void ResetToDefault(const std::string& feature);

  // The feature object of a keyword, or null.
  CFeature* FindFeature(const char* feature) const;
  // Hands this manager's constraint handler, with the states it has
  // worked out, to `target`, which it serves from then on (a device context
  // that replaces another keeps the old one's constraints). False, and
  // nothing moves, when this manager has none or `target` is null or itself.
  bool MoveConstraintHandlerTo(CDeviceModelMgr* target);
  bool HasConstraintHandler() const { return cst_ != nullptr; }
  CDeviceModelContainer& Container() { return container_; }

 private:
  DWORD coreKind_ = kCoreUnidrv;
  bool BuildFeatures();
  bool MapPlugInFeatures(CDeviceModel* plugIn, std::vector<DxdNodeRef>* nodes, std::vector<std::string>* mapped,
                         OptionList coreNames, DWORD coreCount);
  bool CollectCoreFeatures(const std::vector<std::string>& mapped, OptionList coreNames, DWORD coreCount);
  bool CreatePlugInFeatures(const std::vector<DxdNodeRef>& nodes);
  bool CreateCoreFeatures();
  void File(const std::string& keyword, std::unique_ptr<CFeature> feature);
  bool PpdFallback() const;
  // Appends the values of a code-range keyword under an attribute object.
  static bool IsCodeRangeKeyword(const std::string& keyword);

  int storageIndex_ = 10;
  HANDLE printer_ = nullptr;
  BYTE changed_ = 0;
  DEVMODEW* publicDevmode_ = nullptr;
  IPrintCoreHelperPS* psHelper_ = nullptr;
  IPrintCoreHelperUni* uniHelper_ = nullptr;
  CDeviceDescription_PlugIn* description_ = nullptr;
  void* privateDevmode_ = nullptr;
  DWORD privateBytes_ = 0;
  CDeviceModelContainer container_;
  std::unordered_map<std::string, std::unique_ptr<CFeature>> features_;
  std::vector<const char*> featureList_;
  std::vector<std::unique_ptr<std::string>> coreNames_;
  DWORD coreStart_ = 0;
  WORD rememberedValue_ = 0;
  DWORD rememberedFlag_ = 0;
  BYTE mode_ = 0;
  BYTE initialized_ = 0;
  BYTE customized_ = 0;
  bool customizedChecked_ = false;
  std::unique_ptr<CTmbInfo> tmb_;
  std::unique_ptr<DmeTableHolder> dme_;
  // The manager's own constraint handler, made on first need.
  std::unique_ptr<CCstHandler> cst_;
  bool EnsureCstHandler();
};

}  // namespace Qvpf
