#pragma once
// The job client id a job carries when the model names the 0x1xx job-monitor
// interface: a machine part (hardware or IPv4 address), ".", and a fresh
// GUID, computed by the driver itself.
#include <string>

#include "velwin/com.h"
#include "velwin/iphlpapi.h"
#include "velwin/registry.h"

namespace Qvpf {
class CDeviceModelMgr;
class JobInfoRecord;
}  // namespace Qvpf

namespace JCID {

// Everything the id takes from the machine, so that tests can stand in.
class IEnvDependAPI {
 public:
  virtual LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) = 0;
  virtual LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                   LPDWORD size) = 0;
  virtual LSTATUS RegCloseKey(HKEY key) = 0;
  virtual ULONG GetAdaptersAddresses(ULONG family, ULONG flags, void* reserved, IP_ADAPTER_ADDRESSES* addresses,
                                     ULONG* size) = 0;
  virtual ULONG GetAdaptersInfo(IP_ADAPTER_INFO* info, ULONG* size) = 0;
  virtual HRESULT CoCreateGuid(GUID* guid) = 0;

 protected:
  ~IEnvDependAPI() = default;
};

// The machine's own functions.
class EnvDependAPI final : public IEnvDependAPI {
 public:
  LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) override;
  LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                           LPDWORD size) override;
  LSTATUS RegCloseKey(HKEY key) override;
  ULONG GetAdaptersAddresses(ULONG family, ULONG flags, void* reserved, IP_ADAPTER_ADDRESSES* addresses,
                             ULONG* size) override;
  ULONG GetAdaptersInfo(IP_ADAPTER_INFO* info, ULONG* size) override;
  HRESULT CoCreateGuid(GUID* guid) override;
};

}  // namespace JCID

// Characters of the id's buffer, the NUL included.
inline constexpr size_t kJobClientIdChars = 49;

// 0 with the id in `out`; -1 no buffer or too long, -3 no GUID or no
// machine part, -4 switched off under the user's path ("Disabled" of its
// "\JCID" key, either hive), -6 out of memory.
int BuildJobClientId(WCHAR* out, JCID::IEnvDependAPI& env);
int GetJobClientId(WCHAR* out, size_t size, const WCHAR* userPath, JCID::IEnvDependAPI& env);
int GetJobClientId(WCHAR* out, size_t size, const WCHAR* userPath);

// Field 10 of the record for a model of the 0x1xx interface; otherwise,
// and when no id can be made, the field stays as it is.
void SetJobClientIdField(HANDLE printer, Qvpf::CDeviceModelMgr* manager, Qvpf::JobInfoRecord& record);
// The same with the user's registry path given (the form registration and
// the tests know it).
void SetJobClientIdField(const std::u16string& userPath, Qvpf::CDeviceModelMgr* manager,
                         Qvpf::JobInfoRecord& record, JCID::IEnvDependAPI& env);

// "JobMon_IF_Version" as a number; false when it cannot be read.
bool ReadJobMonitorVersion(Qvpf::CDeviceModelMgr* manager, DWORD* version);
