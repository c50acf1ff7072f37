#pragma once
// What the messages ask of the data manager: texts by ID, display names,
// current options, attributes and macro results. The data manager
// implements it; tests give their own.
#include <string>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

class IMessageDataMgr {
 public:
  virtual ~IMessageDataMgr() = default;
  // The text of id from the first module of the list that has it.
  virtual bool LoadString(std::u16string_view modules, UINT id, std::u16string* text) = 0;
  virtual bool GetFeatureDisplayName(const std::string& feature, std::u16string* text) = 0;
  virtual bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* text) = 0;
  virtual HRESULT GetOptionW(const std::string& feature, std::u16string* text) = 0;
  virtual HRESULT GetOption(const std::string& feature, std::string* option) = 0;
  // Appends the values of keyword in the feature's block.
  virtual HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                      std::vector<std::string>* values) = 0;
  // The results of a macro ("@name") evaluated for the feature.
  virtual bool ExpandMacro(const std::string& macro, const std::string& feature, std::vector<std::string>* names) = 0;
  virtual HRESULT GetDescriptionString(const char* keyword, std::string* text) = 0;
  virtual HANDLE GetPrinter() = 0;
  virtual IDeviceModelMgr* GetDeviceModelMgr() = 0;
};

}  // namespace Qvpf
