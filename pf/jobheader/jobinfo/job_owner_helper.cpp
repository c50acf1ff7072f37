#include "job_owner_helper.h"

#include <vector>

#include "description/text/string_convert.h"
#include "velwin/module.h"

namespace Qvpf {
namespace {

constexpr uint16_t kStringKind = 5;
constexpr uint16_t kStringVersion = 1;

}  // namespace

JobOwnerHelperBinding::~JobOwnerHelperBinding() { UnbindJobOwnerHelperDll(); }

void JobOwnerHelperBinding::UnbindJobOwnerHelperDll() {
  if (!module_) return;
  FreeLibrary(module_);
  module_ = nullptr;
  // The entry points went with the module.
  isValid_ = nullptr;
  fromInput_ = nullptr;
  fromUserHost_ = nullptr;
  hostAddress_ = nullptr;
  nup_ = nullptr;
}

bool JobOwnerHelperBinding::BindJobOwnerHelperDll() {
  if (module_) return true;
  if (!manager_) return false;
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(plugin_, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  std::string name;
  if (manager_->GetDescriptionString("*DHDLL:", &name) != S_OK || name.empty()) return false;
  std::u16string folder(path, length);
  folder.erase(folder.find_last_of(u'\\') + 1);
  const std::u16string file = Utf8ToWString(name);
  if (folder.size() + file.size() >= MAX_PATH) return false;
  // A bare file name of the plug-in's folder, never a path: the name comes
  // from the description, and loading runs the library's constructors.
  module_ = velwin::LoadLibraryFromFolder(folder, file, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module_) return false;
  isValid_ = velwin::ProcAs<IsValidFn>(GetProcAddress(module_, "DHIsValidJobOwnerStringCodeAndLengthW"));
  fromInput_ = velwin::ProcAs<FromInputFn>(GetProcAddress(module_, "DHGetVJCLStringOfJobOwnerFromInputW"));
  fromUserHost_ =
      velwin::ProcAs<FromUserHostFn>(GetProcAddress(module_, "DHGetVJCLStringOfJobOwnerStringFromUserHostName"));
  hostAddress_ = velwin::ProcAs<HostAddressFn>(GetProcAddress(module_, "DHGetVJCLStringOfHostAddress"));
  nup_ = velwin::ProcAs<NupFn>(GetProcAddress(module_, "DHGetVJCLStringOfNup"));
  return true;
}

bool JobOwnerHelperBinding::GetJobOwnerVjclString(char* buffer, uint16_t size) {
  if (!manager_ || !buffer || size == 0) return false;
  std::string mode;
  if (manager_->GetOption("SpecifyJobOwnerName_Admin", &mode) != S_OK)
    manager_->GetOption("SpecifyJobOwnerName_User", &mode);
  uint16_t room = size, aux = 0;
  if (mode == "LoginName") {
    if (!BindJobOwnerHelperDll() || !fromUserHost_) return false;
    return fromUserHost_(kStringKind, kStringVersion, nullptr, buffer, &room, &aux) != 0;
  }
  if (mode == "EnterName") {
    std::u16string owner;
    if (manager_->GetOptionW("JobOwnerName_User", &owner) != S_OK) return false;
    if (!BindJobOwnerHelperDll() || !fromInput_) return false;
    return fromInput_(kStringKind, owner.c_str(), kStringVersion, nullptr, buffer, &room, &aux) != 0;
  }
  buffer[0] = '\0';
  return false;
}

bool JobOwnerHelperBinding::GetHostAddressString(char* buffer, uint16_t size) {
  if (!buffer || size == 0 || !BindJobOwnerHelperDll() || !hostAddress_) return false;
  uint16_t room = size, aux = 0;
  return hostAddress_(buffer, &room, &aux) != 0;
}

void FillHostFields(JobInfoRecord& record, HMODULE pluginModule) {
  JobOwnerHelperBinding binding(record.GetModel(), pluginModule);
  // One buffer for either field, a byte more than their capacity so that a
  // library that fills it whole still leaves it terminated.
  constexpr uint16_t kCapacity = 257;
  std::vector<char> buffer(kCapacity + 1, '\0');
  if (binding.GetJobOwnerVjclString(buffer.data(), kCapacity)) {
    buffer.back() = '\0';
    record.SetStringA(kJobOwnerCode, buffer.data());
  }
  if (binding.GetHostAddressString(buffer.data(), kCapacity)) {
    buffer.back() = '\0';
    record.SetStringA(kHostAddressCode, buffer.data());
  }
  binding.UnbindJobOwnerHelperDll();
}

}  // namespace Qvpf
