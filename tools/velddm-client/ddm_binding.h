#pragma once
// velddm loaded by name and its exports looked up by name, as a management
// program binds the library.
#include <string>

#include "ddm_api.h"
#include "velwin/module.h"

class DdmBinding {
 public:
  DdmBinding() = default;
  ~DdmBinding();
  DdmBinding(const DdmBinding&) = delete;
  DdmBinding& operator=(const DdmBinding&) = delete;

  // False with a reason when the library or one of its exports is missing.
  bool Load(const std::u16string& name, std::string* why);

  decltype(&DdmDLL_InitializeEx) InitializeEx = nullptr;
  decltype(&DdmDLL_InitializeExSpecialOne) InitializeExSpecialOne = nullptr;
  decltype(&DdmDLL_Termination) Termination = nullptr;
  decltype(&DdmDLL_SaveData) SaveData = nullptr;
  decltype(&DdmDLL_SaveDataForUser) SaveDataForUser = nullptr;
  decltype(&DdmDLL_GetValue) GetValue = nullptr;
  decltype(&DdmDLL_SetValue) SetValue = nullptr;
  decltype(&DdmDLL_GetStringData) GetStringData = nullptr;
  decltype(&DdmDLL_SetStringData) SetStringData = nullptr;
  decltype(&DdmDLL_GetLogFontData) GetLogFontData = nullptr;
  decltype(&DdmDLL_QueryAttributes) QueryAttributes = nullptr;
  decltype(&DdmDLL_GetDDMSetting) GetDDMSetting = nullptr;
  decltype(&DdmDLL_SetDDMSetting) SetDDMSetting = nullptr;
  decltype(&DdmDLL_SetCustomizeFile) SetCustomizeFile = nullptr;

 private:
  HMODULE module_ = nullptr;
};
