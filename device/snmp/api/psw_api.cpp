#include "api/psw_api.h"

#include <openssl/crypto.h>

#include <cstring>
#include <new>

#include "api/default_usm.h"
#include "api/dev_comm_option.h"
#include "api/find_session.h"
#include "api/input_tray_reader.h"
#include "session/bound_socket.h"
#include "transport/net_services.h"
#include "v3/v3_binding.h"

struct PSWLibrary {
  PmcOwned<CPSWDevCommOption> option_reader;
  PmcOwned<PSWFindSession> find_session;
  char find_community[kPmcCommunityMax + 1] = {};
  char read_community[kPmcCommunityMax + 1] = {};
  char write_community[kPmcCommunityMax + 1] = {};
  PmcOwned<PSWInputTrayReader> tray_reader;
  PmcOwned<IPSWPluginUSM> usm;
};

namespace {

// The exports' protocol numbers to the framework's; false for an unknown one.
bool MapProtocol(int protocol, int32_t* out) {
  switch (protocol) {
    case 1: *out = IPmcNetworkAddress::kIpv4; return true;
    case 2: *out = IPmcNetworkAddress::kIpx; return true;
    case 3: *out = IPmcNetworkAddress::kNeverUsable; return true;
    case 5: *out = IPmcNetworkAddress::kIpv6; return true;
    default: return false;
  }
}

// A copy of the caller's record, or all zeros; wiped when it goes.
struct UsmRecord {
  PSWUsmParam record;
  explicit UsmRecord(const PSWUsmParam* from) {
    if (from)
      std::memcpy(&record, from, sizeof record);
    else
      std::memset(&record, 0, sizeof record);
  }
  ~UsmRecord() { OPENSSL_cleanse(&record, sizeof record); }
};

int FindDevices(PSWLibrary* library, const char* address, int32_t protocol, int version, const PSWUsmParam* usm,
                uint32_t timeout, uint32_t retries, int* count) {
  if (protocol == IPmcNetworkAddress::kNeverUsable) return kPmcNotSupported;
  if (!address) address = protocol == IPmcNetworkAddress::kIpv6 ? "ff02::1" : "255.255.255.255";
  UsmRecord copy(usm);
  library->usm->Load(version, &copy.record, -1);
  if (library->find_community[0]) library->find_session->SetCommunity(library->find_community);
  if (int r = library->find_session->Create(protocol, address, library->usm.get(), timeout, retries, 0)) return r;
  return library->find_session->Discover(kPSWAcceptedPrefixes, count);
}

int InitDevice(PSWLibrary* library, const char* address, int32_t protocol, int version, const PSWUsmParam* usm,
               uint32_t timeout, uint32_t retries) {
  auto* reader = new (std::nothrow) CPSWUniversalOption();
  if (!reader) return kPmcNoMemory;
  // The readers of the device just bound share one SNMPv3 session and its
  // keys, and one SNMPv1 socket; the former device's go (the keys wiped)
  // with both its readers before the new binding's first request.
  std::shared_ptr<PmcV3Binding> binding = PmcCreateV3Binding();
  std::shared_ptr<PmcBoundSocket> socket = PmcCreateBoundSocket();
  if (!binding || !socket) {
    delete reader;
    return kPmcNoMemory;
  }
  reader->UseV3Binding(binding);
  reader->UseBoundSocket(socket);
  library->tray_reader.reset();
  library->option_reader.reset(reader);
  UsmRecord copy(usm);
  library->usm->Load(version, &copy.record, -1);
  if (library->read_community[0]) reader->SetCommunityStr(library->read_community);
  if (long r = reader->Init(static_cast<IPmcNetworkAddress::EProtocol>(protocol), address, library->usm.get(), timeout,
                            retries, 0)) {
    // The trays of an earlier printer must not be read as this one's.
    library->tray_reader.reset();
    return static_cast<int>(r);
  }
  auto* trays = new (std::nothrow) PSWInputTrayReader();
  if (!trays) return kPmcNoMemory;
  trays->UseV3Binding(binding);
  trays->UseBoundSocket(socket);
  library->tray_reader.reset(trays);
  if (library->read_community[0]) trays->SetReadCommunity(library->read_community);
  if (library->write_community[0]) trays->SetWriteCommunity(library->write_community);
  return trays->Init(protocol, address, library->usm.get(), timeout, retries, 0);
}

}  // namespace

int PSWInit(PSWLibrary** handle) {
  if (!handle) return kPmcBadArgument;
  auto* library = new (std::nothrow) PSWLibrary();
  if (!library) return 3;
  library->find_session.reset(new (std::nothrow) PSWFindSession());
  library->usm.reset(PSWCreateDefaultUsm());
  if (!library->find_session || !library->usm) {
    delete library;
    return kPmcNoMemory;
  }
  *handle = library;
  return 0;
}

void PSWUnInit(PSWLibrary* handle) { delete handle; }

int PSWCommandString(PSWLibrary* handle, const char* command, const char* value) {
  if (!handle || !command || !value) return kPmcBadArgument;
  char* field = nullptr;
  if (std::strcmp(command, "CmdSetCommunityGetOption") == 0)
    field = handle->read_community;
  else if (std::strcmp(command, "CmdSetCommunityFind") == 0)
    field = handle->find_community;
  else if (std::strcmp(command, "CmdSetCommunityWrite") == 0)
    field = handle->write_community;
  else
    return kPmcNotSupported;
  if (std::strlen(value) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(field, kPmcCommunityMax + 1, value);
  return 0;
}

int PSWCommandInteger(PSWLibrary* handle, const char*, int value) {
  return handle && value ? kPmcNotSupported : kPmcBadArgument;
}

int PSWFindAddFilter(PSWLibrary* handle, const char* prefix) {
  if (!handle || !prefix) return kPmcBadArgument;
  return handle->find_session->AddFilter(prefix);
}

void PSWFindClearFilter(PSWLibrary* handle) {
  if (handle) handle->find_session->ClearFilter();
}

int PSWFindExcludeFilter(PSWLibrary* handle, const char* text) {
  return handle && text ? kPmcNotSupported : kPmcBadArgument;
}

void PSWFindClearExcludeFilter(PSWLibrary*) {}

int PSWFindDeviceSNMP(PSWLibrary* handle, const char* address, int protocol, uint32_t timeout, uint32_t retries,
                      int* count) {
  if (!handle || !count) return kPmcBadArgument;
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped)) return kPmcBadArgument;
  return FindDevices(handle, address, mapped, 0, nullptr, timeout, retries, count);
}

int PSWFindDeviceSNMPEx(PSWLibrary* handle, const char* address, int protocol, int version, const PSWUsmParam* usm,
                        uint32_t timeout, uint32_t retries, int* count) {
  if (!handle || !count || !usm) return kPmcBadArgument;
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped)) return kPmcBadArgument;
  return FindDevices(handle, address, mapped, version, usm, timeout, retries, count);
}

int PSWFindDeviceSNMPGeneric(PSWLibrary* handle, const char* address, int protocol, int version,
                             const PSWUsmParam* usm, uint32_t timeout, uint32_t retries, int* count, int) {
  return PSWFindDeviceSNMPEx(handle, address, protocol, version, usm, timeout, retries, count);
}

void PSWFindResetPosition(PSWLibrary* handle) {
  if (handle) handle->find_session->ResetPosition();
}

int16_t PSWGetDeviceNext(PSWLibrary* handle, char* address, char* sys_name, uint8_t* flag, char* sys_object_id) {
  if (!handle || !address || !sys_name || !flag || !sys_object_id) return 0;
  return handle->find_session->GetNext(address, sys_name, flag, sys_object_id) ? 1 : 0;
}

int PSWInitDevice(PSWLibrary* handle, const char* address, int protocol, uint32_t timeout, uint32_t retries) {
  if (!handle || !address) return kPmcBadArgument;
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped)) return kPmcBadArgument;
  return InitDevice(handle, address, mapped, 0, nullptr, timeout, retries);
}

int PSWInitDeviceEx(PSWLibrary* handle, const char* address, int protocol, int version, const PSWUsmParam* usm,
                    uint32_t timeout, uint32_t retries) {
  if (!handle || !address || !usm) return kPmcBadArgument;
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped)) return kPmcBadArgument;
  return InitDevice(handle, address, mapped, version, usm, timeout, retries);
}

int PSWInitDeviceGeneric(PSWLibrary* handle, const char* address, int protocol, int version,
                         const PSWUsmParam* records, uint32_t count, uint32_t timeout, uint32_t retries) {
  if (!handle || !address) return kPmcBadArgument;
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped)) return kPmcBadArgument;
  if (!records || count == 0) return InitDevice(handle, address, mapped, version, nullptr, timeout, retries);
  int result = 0;
  for (uint32_t i = 0; i < count; ++i) {
    result = InitDevice(handle, address, mapped, version, &records[i], timeout, retries);
    if (result == 0) break;
  }
  return result;
}

int16_t PSWIsSupportedOID(PSWLibrary* handle, const char* oid) {
  if (!handle) return kPmcBadArgument;
  if (!handle->option_reader) return 0;
  if (!oid || !*oid) return 1;
  return handle->option_reader->is_supported_OID(oid) ? 1 : 0;
}

int PSWRefreshOptions(PSWLibrary* handle) {
  if (!handle) return kPmcBadArgument;
  if (!handle->option_reader) return kPmcNothing;
  return static_cast<int>(handle->option_reader->refresh_options());
}

int PSWGetOptionValueBoolean(PSWLibrary* handle, const char* name, uint16_t index, int16_t* out) {
  if (!handle || !name || !out) return kPmcBadArgument;
  if (!handle->option_reader) return kPmcNothing;
  bool value = false;
  const long r = handle->option_reader->get_option(name, &value, index);
  if (r == 0) *out = value ? 1 : 0;
  return static_cast<int>(r);
}

int PSWGetOptionValueInteger(PSWLibrary* handle, const char* name, uint16_t index, int32_t* out) {
  if (!handle || !name || !out) return kPmcBadArgument;
  if (!handle->option_reader) return kPmcNothing;
  long value = 0;
  const long r = handle->option_reader->get_option(name, &value, index);
  if (r == 0) *out = static_cast<int32_t>(value);
  return static_cast<int>(r);
}

int PSWGetOptionValueUInteger(PSWLibrary* handle, const char* name, uint16_t index, uint32_t* out) {
  if (!handle || !name || !out) return kPmcBadArgument;
  if (!handle->option_reader) return kPmcNothing;
  unsigned long value = 0;
  const long r = handle->option_reader->get_option(name, &value, index);
  if (r == 0) *out = static_cast<uint32_t>(value);
  return static_cast<int>(r);
}

int PSWGetOptionValueString(PSWLibrary* handle, const char* name, uint16_t index, char* buffer) {
  if (!handle || !name || !buffer) return kPmcBadArgument;
  if (!handle->option_reader) return kPmcNothing;
  const char* text = nullptr;
  const long r = handle->option_reader->get_option(name, &text, index);
  if (r == 0) PmcCopyField(buffer, kPmcDataBufferSize, text);
  return static_cast<int>(r);
}

int16_t PSWTransportAvailable(int protocol) {
  int32_t mapped = 0;
  if (!MapProtocol(protocol, &mapped) || mapped == IPmcNetworkAddress::kNeverUsable) return 0;
  PmcNetServices* services = nullptr;
  if (PmcSelectTransport(&services) != 0 || !services) return 0;
  bool has = false;
  if (services->HasInterface(mapped, &has) != 0) return 0;
  return has ? 1 : 0;
}

int PSWGetNumberOfInputTrayInfo(PSWLibrary* handle, int* count) {
  if (!handle || !count) return kPmcBadArgument;
  if (!handle->tray_reader) return kPmcNothing;
  return handle->tray_reader->GetNumberOfInputTrayInfo(count);
}

int PSWGetNumberOfInputTrayInfoEx(PSWLibrary* handle, int* count) {
  if (!handle || !count) return kPmcBadArgument;
  if (!handle->tray_reader) return kPmcNothing;
  return handle->tray_reader->GetNumberOfInputTrayInfoEx(count);
}

int PSWGetInputTrayInfo(PSWLibrary* handle, uint32_t index, PSWInputTrayInfo* out) {
  if (!handle || !out) return kPmcBadArgument;
  if (!handle->tray_reader) return kPmcNothing;
  return handle->tray_reader->GetInputTrayInfo(out, index);
}

int PSWGetInputTrayInfoEx(PSWLibrary* handle, uint32_t index, PSWInputTrayInfoEx* out) {
  if (!handle || !out) return kPmcBadArgument;
  if (!handle->tray_reader) return kPmcNothing;
  return handle->tray_reader->GetInputTrayInfoEx(out, index);
}

int PSWGetCharSet(PSWLibrary* handle, uint32_t which, int* out) {
  if (!handle || !out || which > 1) return kPmcBadArgument;
  if (!handle->tray_reader) return kPmcNothing;
  return handle->tray_reader->GetCharSet(static_cast<int>(which), out);
}
