#pragma once
// Feature objects: one per feature of the printer model. A feature does not
// keep its current option; it asks the device models in turn and adds the
// default rule, the fixed option of a customized driver and the filtering
// of option lists through "@CM_" macros.
#include <map>
#include <string>
#include <vector>

#include "description/customize/customize.h"
#include "model/devicemodel/device_model.h"

namespace Qvpf {

class IDeviceModelMgr;

struct CFeatureCustomizeInfo {
  CCustomizeState state;
  std::string flagText;
  std::string customDefault;
  DWORD defaultType = 0;
  DWORD defaultSize = 0;
};

class CFeature {
 public:
  CFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword, int ownModel,
           BYTE needOptionUpdate);
  CFeature(const CFeature&) = delete;
  CFeature& operator=(const CFeature&) = delete;
  virtual ~CFeature();

  // `flags` are the option-list flags of the paper-size features.
  virtual HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0);
  virtual HRESULT GetBinaryValue(BYTE* buffer, DWORD* size);
  virtual HRESULT GetCurrentOption(const char** option);
  virtual HRESULT GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option);
  virtual HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                             DWORD count, DWORD* written, DWORD* result);
  virtual HRESULT SetBinaryValue(const BYTE* data, DWORD size);
  virtual HRESULT SetCurrentOption(const char* option, DWORD* result);
  virtual HRESULT QueryAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetFeatureAttributeObject(const char* keyword, CDDAttribute* out);
  virtual HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                                     DWORD* size);
  virtual HRESULT GetOptionAttributeObject(const char* option, const char* keyword, CDDAttribute* out);
  virtual DWORD GetFeatureType();
  virtual DWORD GetInputType();
  virtual const char* GetName() const { return keyword_; }
  virtual HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT ReadBinaryValue(BYTE* buffer, DWORD* size);
  virtual HRESULT ReadCurrentOption(const char** option);
  virtual HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option);
  virtual HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                               DWORD count, DWORD* written, DWORD* result);
  virtual HRESULT WriteBinaryValue(const BYTE* data, DWORD size);
  virtual HRESULT WriteCurrentOption(const char* option, DWORD* result);
  virtual HRESULT GetNeedOptionUpdate(DWORD* type, const BYTE** data, DWORD* size);
  virtual HRESULT GetFeatureAttributeValue(const char* attribute, const BYTE** data);
  virtual HRESULT EnumOptions(OptionList* list, DWORD* count);
  virtual HRESULT FilterListByMacro(const char* name, std::vector<std::string>* list);
  virtual HRESULT FilterOptionsByMacro(OptionList list, DWORD count, std::vector<const char*>* out);
  virtual bool IsDevmodeFieldSet(const DEVMODEW* devmode, DWORD size, DWORD mask);

  uint16_t CustomizeFlags() const { return customize_.state.flags; }

 protected:
  bool IsFixed() const { return (customize_.state.flags & CCustomizeState::kFixed) != 0; }
  // Models 0, 1, 2 in turn: the first S_OK, else the last answer (E_FAIL
  // when there is no model).
  template <typename Call>
  HRESULT AskModels(Call call) const;
  CDeviceModel* OwnModel() const { return container_->GetModel(static_cast<DWORD>(ownModel_)); }
  HRESULT BaseReadCurrentOption(const char** option);
  HRESULT BaseReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option);
  HRESULT BaseWriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                           DWORD count, DWORD* written, DWORD* result);
  HRESULT BaseWriteCurrentOption(const char* option, DWORD* result);
  HRESULT BaseGetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size);
  // Reads "*CustomizeFlag:" and the customized default; run once by the
  // constructor of the class that answers the feature's attributes.
  void ReadCustomization();

  CDeviceModelContainer* container_;  // not owned
  const char* keyword_;               // not owned
  int ownModel_;
  IDeviceModelMgr* manager_;  // not owned
  std::vector<const char*> optionList_;
  BYTE needOptionUpdate_;
  CFeatureCustomizeInfo customize_;
  std::string none_ = "None";
};

class CFeature_PlugIn : public CFeature {
 public:
  CFeature_PlugIn(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                  const DxdNodeRef& node, BYTE needOptionUpdate);

  HRESULT GetFeatureAttributeObject(const char* keyword, CDDAttribute* out) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
  HRESULT GetOptionAttributeObject(const char* option, const char* keyword, CDDAttribute* out) override;
  DWORD GetFeatureType() override;
  DWORD GetInputType() override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT ReadBinaryValue(BYTE* buffer, DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteBinaryValue(const BYTE* data, DWORD size) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;
  HRESULT EnumOptions(OptionList* list, DWORD* count) override;

  virtual bool MapOptionToCore(const char* option, std::string* out);
  virtual const std::string& GetCoreKeyword() const { return coreKeyword_; }
  virtual HRESULT BuildOptionMap(CDeviceModelContainer* container);
  virtual HRESULT EnumMappedOptions(OptionList* list, DWORD* count);
  virtual HRESULT EnumDescriptionOptions(OptionList* list, DWORD* count);

  const DxdNodeRef& Node() const { return node_; }

 protected:
  bool IsMirrored() const { return !coreKeyword_.empty(); }
  const char* MapKeyword() const;
  void ReverseMap(const char** option) const;

  std::map<std::string, std::string> optionMap_;
  std::string coreKeyword_;
  std::vector<const char*> enumCache_;
  DxdNodeRef node_;
};

class CFeature_GpdPpd : public CFeature {
 public:
  using CFeature::CFeature;
  DWORD GetFeatureType() override;
  DWORD GetInputType() override;
};

class CFeature_System : public CFeature {
 public:
  using CFeature::CFeature;
  HRESULT GetFeatureAttributeObject(const char* keyword, CDDAttribute* out) override;
  HRESULT GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                             DWORD* size) override;
  HRESULT GetOptionAttributeObject(const char* option, const char* keyword, CDDAttribute* out) override;
  HRESULT GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) override;
  HRESULT ReadBinaryValue(BYTE* buffer, DWORD* size) override;
  HRESULT ReadCurrentOption(const char** option) override;
  // Each system feature answers its own; the class itself has none.
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                       DWORD count, DWORD* written, DWORD* result) override;
  HRESULT WriteBinaryValue(const BYTE* data, DWORD size) override;
  HRESULT WriteCurrentOption(const char* option, DWORD* result) override;
};

class CFeature_OSType : public CFeature_System {
 public:
  using CFeature_System::CFeature_System;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT EnumOptions(OptionList* list, DWORD* count) override;
};

class CFeature_CPUType : public CFeature_System {
 public:
  using CFeature_System::CFeature_System;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT EnumOptions(OptionList* list, DWORD* count) override;
};

class CFeature_PluginType : public CFeature_System {
 public:
  using CFeature_System::CFeature_System;
  HRESULT GetOptionList(OptionList* list, DWORD* count, DWORD flags = 0) override;
  HRESULT ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) override;
  HRESULT EnumOptions(OptionList* list, DWORD* count) override;
};

}  // namespace Qvpf
