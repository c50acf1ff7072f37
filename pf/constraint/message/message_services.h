#pragma once
// What the messages ask of the data manager: texts by ID, display names,
// current options, attributes and macro results. The data manager
// implements it; tests give their own.
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

class IMessageDataMgr {
 public:
  virtual ~IMessageDataMgr() = default;
  // The text of id from the first module of the list that has it.
  virtual bool LoadString(const std::u16string& modules, UINT id, std::u16string* text) = 0;
  virtual bool GetFeatureDisplayName(const char* feature, std::u16string* text) = 0;
  virtual bool GetOptionDisplayName(const char* feature, const char* option, std::u16string* text) = 0;
  virtual HRESULT GetOptionW(const char* feature, std::u16string* text) = 0;
  virtual HRESULT GetOption(const char* feature, std::string* option) = 0;
  // Appends the values of keyword in the feature's block.
  virtual HRESULT GetFeatureAttribute(const char* feature, const char* keyword, std::vector<std::string>* values) = 0;
  virtual bool EvaluateMacroList(const char* macro, const char* feature, std::vector<std::string>* names) = 0;
  virtual HRESULT GetDescriptionString(const char* keyword, std::string* text) = 0;
  virtual HANDLE GetPrinter() = 0;
  virtual IDeviceModelMgr* GetDeviceModelMgr() = 0;
};

}  // namespace Qvpf
