#include "ddm_binding.h"

#include <type_traits>

#include "velwin/last_error.h"
#include "velwin/utf.h"

DdmBinding::~DdmBinding() {
  if (module_) FreeLibrary(module_);
}

bool DdmBinding::Load(const std::u16string& name, std::string* why) {
  module_ = LoadLibraryW(name.c_str());
  if (!module_) {
    *why = "cannot load " + velwin::ToUtf8(name) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  bool complete = true;
  const auto bind = [&](auto& function, const char* export_name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, export_name)));
    if (!function) {
      *why += std::string(why->empty() ? "" : ", ") + export_name;
      complete = false;
    }
  };
  bind(InitializeEx, "DdmDLL_InitializeEx");
  bind(InitializeExSpecialOne, "DdmDLL_InitializeExSpecialOne");
  bind(Termination, "DdmDLL_Termination");
  bind(SaveData, "DdmDLL_SaveData");
  bind(SaveDataForUser, "DdmDLL_SaveDataForUser");
  bind(GetValue, "DdmDLL_GetValue");
  bind(SetValue, "DdmDLL_SetValue");
  bind(GetStringData, "DdmDLL_GetStringData");
  bind(SetStringData, "DdmDLL_SetStringData");
  bind(GetLogFontData, "DdmDLL_GetLogFontData");
  bind(QueryAttributes, "DdmDLL_QueryAttributes");
  bind(GetDDMSetting, "DdmDLL_GetDDMSetting");
  bind(SetDDMSetting, "DdmDLL_SetDDMSetting");
  bind(SetCustomizeFile, "DdmDLL_SetCustomizeFile");
  if (!complete) *why = velwin::ToUtf8(name) + " lacks " + *why;
  return complete;
}
