// Callbacks for settings, description attributes and display names.
#include <cstdlib>
#include <vector>

#include "common_exports.h"
#include "constraint/macro/target_macro.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/preconfig/pre_config_info.h"
#include "description/text/string_convert.h"
#include "export_support.h"
#include "velwin/export.h"

using namespace Qvpf;

namespace {

// The first value of an attribute list, or nothing.
bool FirstValue(HRESULT hr, const std::vector<std::string>& values, std::string* out) {
  if (hr != S_OK || values.empty()) return false;
  *out = values.front();
  return true;
}

bool ParseDecimal(const std::string& text, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

VEL_EXPORT_C int CwrapperGetOptionValue(void* object, const char* feature, int* value) {
  SettingsModel* model = ModelOf(object);
  if (!model || !feature || !value) return 0;
  int read = 0;
  if (model->GetOptionInt(feature, &read) != S_OK) return 0;
  *value = read;
  return 1;
}

VEL_EXPORT_C int CwrapperGetOptionString(void* object, const char* feature, unsigned capacity, char* buffer) {
  SettingsModel* model = ModelOf(object);
  std::string option;
  if (!model || !feature || model->GetOption(feature, &option) != S_OK) return 0;
  return CopyTextOut(option, capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetOptionAttributeString(void* object, const char* feature, const char* option,
                                                  const char* attribute, unsigned capacity, char* buffer) {
  SettingsModel* model = ModelOf(object);
  if (!model || !feature || !option || !attribute) return 0;
  std::vector<std::string> values;
  std::string text;
  if (!FirstValue(model->GetOptionAttribute(feature, option, attribute, &values), values, &text)) return 0;
  return CopyTextOut(text, capacity, buffer);
}

VEL_EXPORT_C int CwrapperIsExistTargetInMacro(void* object, const char* macro, const char* feature,
                                              const char* option) {
  SettingsModel* model = ModelOf(object);
  if (!model || !macro || !feature || !option) return 0;
  std::vector<std::string> targets;
  if (!RunConstraintMacro(model->GetDescription(), model, macro, feature, &targets)) return 0;
  for (const auto& target : targets)
    if (target == option) return 1;
  return 0;
}

VEL_EXPORT_C int CwrapperGetGlobalAttribute(void* object, const char* keyword, unsigned capacity, char* buffer) {
  SettingsModel* model = ModelOf(object);
  std::string value;
  if (!model || !keyword || model->GetDescriptionString(keyword, &value) != S_OK) return 0;
  return CopyTextOut(value, capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetFeatureAttribute(void* object, const char* feature, const char* attribute,
                                             unsigned capacity, char* buffer) {
  SettingsModel* model = ModelOf(object);
  if (!model || !feature || !attribute) return 0;
  std::vector<std::string> values;
  std::string text;
  if (!FirstValue(model->GetFeatureAttribute(feature, attribute, &values), values, &text)) return 0;
  return CopyTextOut(text, capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetFormatFeatureDisplayName(void* object, const char* feature, unsigned capacity,
                                                     WCHAR* buffer) {
  SettingsModel* model = ModelOf(object);
  std::u16string name;
  if (!model || !feature || !model->GetFeatureDisplayName(feature, &name)) return 0;
  return CopyTextOut(RemoveMnemonics(name), capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetOptionDisplayName(void* object, const char* feature, unsigned capacity, WCHAR* buffer) {
  SettingsModel* model = ModelOf(object);
  std::string option;
  std::u16string name;
  if (!model || !feature || model->GetOption(feature, &option) != S_OK ||
      !model->GetOptionDisplayName(feature, option, &name))
    return 0;
  return CopyTextOut(name, capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetCurUserRegSubKey(HANDLE printer, unsigned capacity, WCHAR* buffer) {
  const std::u16string key = CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer) + u"\\";
  return CopyTextOut(key, capacity, buffer);
}

VEL_EXPORT_C int CwrapperGetOptionMaxLength(void* object, const char* feature, const char* option, int* value) {
  SettingsModel* model = ModelOf(object);
  if (!model || !feature || !option || !value) return 0;
  std::vector<std::string> values;
  std::string text;
  int number = 0;
  if (!FirstValue(model->GetOptionAttribute(feature, option, "*MaxLength:", &values), values, &text) ||
      !ParseDecimal(text, &number))
    return 0;
  *value = number;
  return 1;
}

VEL_EXPORT_C int CwrapperGetDefaultFormFolder(void* object, WCHAR* buffer) {
  SettingsModel* model = ModelOf(object);
  if (!model || !buffer) return 0;
  std::vector<std::string> values;
  std::string text;
  if (!FirstValue(model->GetFeatureAttribute("FormFolder", "DefaultOption", &values), values, &text)) return 0;
  return CopyTextOut(Utf8ToWString(text), 260, buffer);
}

VEL_EXPORT_C int CwrapperIsPreConfigColorMode(HANDLE printer) {
  CPreConfigInfo config(printer, nullptr);
  std::string value;
  return config.GetEnforcedValue("OutputColor", &value) ? 1 : 0;
}

// Settings by 16-bit setting ID, through the adapter registered for the ID;
// an ID no adapter maps fails with the output untouched.
VEL_EXPORT_C int CwrapperGetValue(void* object, WORD id, int* value) {
  SettingsModel* model = ModelOf(object);
  int read = 0;
  if (!model || !value || model->GetValueById(nullptr, 0, id, &read) != S_OK) return 0;
  *value = read;
  return 1;
}

VEL_EXPORT_C int CwrapperGetString(void* object, WORD id, LPCWSTR* text) {
  SettingsModel* model = ModelOf(object);
  LPCWSTR read = nullptr;
  if (!model || !text || model->GetStringPtrById(nullptr, 0, id, &read) != S_OK || !read) return 0;
  *text = read;
  return 1;
}

VEL_EXPORT_C int CwrapperSetValue(void* object, WORD id, const int* value) {
  SettingsModel* model = ModelOf(object);
  if (!model || !value) return 0;
  return model->SetValueById(nullptr, 0, id, *value) == S_OK ? 1 : 0;
}
