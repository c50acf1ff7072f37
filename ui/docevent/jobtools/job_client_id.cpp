#include "job_client_id.h"

#include <cstdio>
#include <new>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "description/text/string_convert.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/utf.h"
#include "velwin/winsock.h"

namespace JCID {

LSTATUS EnvDependAPI::RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
  return ::RegOpenKeyExW(key, subKey, options, access, result);
}
LSTATUS EnvDependAPI::RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD size) {
  return ::RegQueryValueExW(key, name, reserved, type, data, size);
}
LSTATUS EnvDependAPI::RegCloseKey(HKEY key) { return ::RegCloseKey(key); }
ULONG EnvDependAPI::GetAdaptersAddresses(ULONG family, ULONG flags, void* reserved,
                                         IP_ADAPTER_ADDRESSES* addresses, ULONG* size) {
  return ::GetAdaptersAddresses(family, flags, reserved, addresses, size);
}
ULONG EnvDependAPI::GetAdaptersInfo(IP_ADAPTER_INFO* info, ULONG* size) { return ::GetAdaptersInfo(info, size); }
HRESULT EnvDependAPI::CoCreateGuid(GUID* guid) { return ::CoCreateGuid(guid); }

}  // namespace JCID

namespace {

std::string Hex(const BYTE* bytes, size_t count) {
  std::string text;
  char digits[3];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, "%.2X", bytes[i]);
    text += digits;
  }
  return text;
}

// The GUID's canonical order: each part most significant byte first.
std::string GuidDigits(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "%.8X%.4X%.4X", static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3);
  return text + Hex(guid.Data4, sizeof guid.Data4);
}

// "0" and the first 6-byte hardware address; empty when there is none.
std::string HardwarePart(JCID::IEnvDependAPI& env) {
  ULONG size = 11000;
  std::vector<unsigned char> buffer;
  for (int call = 0;; ++call) {
    if (call == 3) return {};
    buffer.assign(size, 0);
    const ULONG error = env.GetAdaptersAddresses(WS_AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr,
                                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    if (error == NO_ERROR) break;
    if (error != ERROR_BUFFER_OVERFLOW) return {};
  }
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next)
    if (a->PhysicalAddressLength == 6) return "0" + Hex(a->PhysicalAddress, 6);
  return {};
}

// "1" and the first non-zero IPv4 address; empty when there is none, -6 in
// *failure when memory ran out.
std::string AddressPart(JCID::IEnvDependAPI& env, int* failure) {
  ULONG size = 0;
  if (env.GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return {};
  std::vector<unsigned char> buffer;
  try {
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    *failure = -6;
    return {};
  }
  auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (env.GetAdaptersInfo(first, &size) != NO_ERROR) return {};
  for (const IP_ADAPTER_INFO* a = first; a; a = a->Next) {
    const ULONG address = velsys_inet_addr(a->IpAddressList.IpAddress);
    if (address == 0 || address == 0xFFFFFFFFu) continue;  // none, or not an address
    const auto* bytes = reinterpret_cast<const BYTE*>(&address);  // network order
    return "1" + Hex(bytes, 4);
  }
  return {};
}

bool SwitchedOff(HKEY hive, const std::u16string& key, JCID::IEnvDependAPI& env) {
  HKEY handle = nullptr;
  if (env.RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD value = 0;
  DWORD size = sizeof value;
  const bool read =
      env.RegQueryValueExW(handle, u"Disabled", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) ==
      ERROR_SUCCESS;
  env.RegCloseKey(handle);
  return read && value != 0;
}

}  // namespace

int BuildJobClientId(WCHAR* out, JCID::IEnvDependAPI& env) {
  GUID guid{};
  if (FAILED(env.CoCreateGuid(&guid))) return -3;
  const std::string guidPart = GuidDigits(guid);
  std::string machine = HardwarePart(env);
  if (machine.empty()) {
    int failure = 0;
    machine = AddressPart(env, &failure);
    if (failure) return failure;
    if (machine.empty()) return -3;
  }
  if (machine.size() + guidPart.size() + 2 > kJobClientIdChars) return -1;
  const std::u16string text = velwin::ToUtf16(machine + "." + guidPart);
  text.copy(out, text.size());
  out[text.size()] = 0;
  return 0;
}

int GetJobClientId(WCHAR* out, size_t, const WCHAR* userPath, JCID::IEnvDependAPI& env) {
  if (userPath && *userPath) {
    const std::u16string key = std::u16string(velwin::WideView(userPath)) + u"\\JCID";
    if (key.size() < MAX_PATH &&
        (SwitchedOff(HKEY_CURRENT_USER, key, env) || SwitchedOff(HKEY_LOCAL_MACHINE, key, env)))
      return -4;
  }
  if (!out) return -1;
  return BuildJobClientId(out, env);
}

int GetJobClientId(WCHAR* out, size_t size, const WCHAR* userPath) {
  JCID::EnvDependAPI env;
  return GetJobClientId(out, size, userPath, env);
}

bool ReadJobMonitorVersion(Qvpf::CDeviceModelMgr* manager, DWORD* version) {
  std::string text;
  if (!manager || FAILED(manager->GetOption("JobMon_IF_Version", &text))) return false;
  *version = Qvpf::ParseUnsignedAuto(text.c_str());
  return true;
}

void SetJobClientIdField(const std::u16string& userPath, Qvpf::CDeviceModelMgr* manager,
                         Qvpf::JobInfoRecord& record, JCID::IEnvDependAPI& env) {
  DWORD version = 0;
  if (!ReadJobMonitorVersion(manager, &version) || version < 0x100 || version > 0x1FF) return;
  const std::u16string path = userPath.substr(0, MAX_PATH - 1);
  WCHAR id[kJobClientIdChars] = {};
  if (GetJobClientId(id, kJobClientIdChars, path.c_str(), env) == 0)
    record.SetStringW(Qvpf::kJobClientId, velwin::WideView(id));
}

void SetJobClientIdField(HANDLE printer, Qvpf::CDeviceModelMgr* manager, Qvpf::JobInfoRecord& record) {
  DWORD version = 0;
  if (!ReadJobMonitorVersion(manager, &version) || version < 0x100 || version > 0x1FF) return;
  JCID::EnvDependAPI env;
  SetJobClientIdField(Qvpf::CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer), manager, record, env);
}
