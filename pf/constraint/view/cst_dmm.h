#pragma once
// The tentative view of the settings: option changes under evaluation are
// kept here, over the device-model manager, and never reach the settings.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "velwin/win_error.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;
class CMacroSwitchMap;

class CCstDMM {
 public:
  using OptionMap = std::map<std::string, std::string>;

  explicit CCstDMM(IDeviceModelMgr* manager) : manager_(manager) {}
  CCstDMM(const CCstDMM&) = delete;
  CCstDMM& operator=(const CCstDMM&) = delete;
  virtual ~CCstDMM() = default;

  virtual bool IsKnownFeature(const std::string& feature);
  virtual HRESULT EnumFeatures(std::vector<std::string>* out);
  virtual HRESULT EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags);
  virtual HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags);
  virtual HRESULT GetDescriptionString(const char* keyword, std::string* out);
  virtual HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                      std::vector<std::string>* values);
  virtual HRESULT GetOptionAttribute(const std::string& feature, const std::string& option,
                                     const std::string& keyword, std::vector<std::string>* values);
  // Tentative option first, then the manager's.
  virtual HRESULT GetOptionW(const std::string& feature, std::u16string* out);
  virtual HRESULT GetOption(const std::string& feature, std::string* out);
  // The manager's option, whatever is tentative.
  virtual HRESULT GetCommittedOption(const std::string& feature, std::string* out);
  virtual HRESULT SetOptionW(const std::string& feature, const std::u16string& option);
  virtual HRESULT SetOptionInt(const std::string& feature, int value);
  virtual HRESULT SetOption(const std::string& feature, const std::string& option);
  virtual void EraseOption(const std::string& feature);
  virtual void ClearOptions();
  virtual const OptionMap& GetOptions() const { return options_; }
  virtual IDeviceModelMgr* GetDeviceModelMgr() const { return manager_; }
  virtual void SetDeviceModelMgr(IDeviceModelMgr* manager);
  virtual void SetSwitchMap(CMacroSwitchMap* map) { switchMap_ = map; }
  virtual CMacroSwitchMap* GetSwitchMap() const { return switchMap_; }

 private:
  IDeviceModelMgr* manager_;  // not owned
  OptionMap options_;
  CMacroSwitchMap* switchMap_ = nullptr;  // not owned
};

}  // namespace Qvpf
