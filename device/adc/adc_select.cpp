// Device selection by mode, connection, and the discovery plans.
#include <cstring>

#include "adc_device.h"
#include "dialogs/adc_texts.h"
#include "dialogs/adc_wizard.h"
#include "adc_worker.h"

namespace adc {

namespace {

constexpr size_t kPortAddressSize = 48;
constexpr size_t kNameCut = 254;

constexpr AdcFindPlanEntry kPlanA[] = {{5, 0, -1}, {5, 2, 1}, {1, 0, -1}, {1, 2, 1}, {0, 0, 0}};
constexpr AdcFindPlanEntry kPlanB[] = {{5, 0, -1}, {5, 2, 0}, {1, 0, -1}, {1, 2, 0}, {0, 0, 0}};
constexpr AdcFindPlanEntry kPlanC[] = {{5, 0, -1}, {5, 2, 1}, {5, 2, 0}, {1, 0, -1}, {1, 2, 1}, {1, 2, 0}, {0, 0, 0}};
constexpr AdcFindPlanEntry kPlanIpx[] = {{2, 0, -1}, {2, 2, -1}, {0, 0, 0}};

// Copies at most chars characters and terminates: the field holds chars + 1.
void CopyCutChars(char* field, size_t chars, const char* text) {
  const size_t length = text ? strnlen(text, chars) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = 0;
}

}  // namespace

bool IsAddressLiteral(const char* text) {
  if (!text) return true;
  if (!*text) return false;
  if (std::strchr(text, ':')) return true;
  int dots = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '.')
      ++dots;
    else if (*p < '0' || *p > '9')
      return false;
  }
  return dots == 3;
}

int CAdcDevice::ClassifyAddress(const char* text) {
  if (!text) return kProtoNone;
  int colons = 0;
  for (const char* p = text; *p; ++p) colons += *p == ':';
  return colons == 0 ? kProtoIPv4 : colons == 1 ? kProtoIPX : kProtoIPv6;
}

uint32_t CAdcDevice::Select(HWND parent, const char* port, const char* display_name, const char* prefix) {
  CopyCutChars(port_name_, kNameCut, port);
  CopyCutChars(display_name_, kNameCut, display_name);
  CopyCutChars(prefix_, kNameCut, prefix);
  if ((mode_ != 1 && mode_ != 2 && mode_ != 3) || !query_lib_.Load()) return ShowError(parent, kTextInternal);

  uint32_t result = kAdcFailed;
  if (mode_ == 1) {
    if (connect_type_ != 2) result = SelectByPortAddress();
  } else if (mode_ == 2) {
    result = SelectByPortIPAddress();
  } else {
    result = SelectDirect();
  }
  if (result != kAdcFailed) return result;
  if (connect_type_ == 1 || mode_ == 3) return kAdcFailed;
  CAdcWizardUI wizard(this);
  wizard.Run(parent);
  return status_;
}

uint32_t CAdcDevice::SelectByPortAddress() {
  if (query_lib_.TransportAvailable(kProtoIPv4) || query_lib_.TransportAvailable(kProtoIPv6))
    address_kind_ = kProtoIPv4;
  else if (query_lib_.TransportAvailable(kProtoIPX))
    address_kind_ = kProtoIPX;
  else
    address_kind_ = kProtoNone;
  if (address_kind_ == kProtoNone) return ShowError(nullptr, kTextNoNetwork);
  char address[kPortAddressSize] = {};
  const int protocol = resolver_.GetAddressFromPort(port_name_, address);
  address[kPortAddressSize - 1] = 0;
  if (protocol == 0) return kAdcFailed;
  return ConnectByAddress(nullptr, address, protocol, -1) ? kAdcOk : kAdcFailed;
}

uint32_t CAdcDevice::SelectByPortIPAddress() {
  address_kind_ = query_lib_.TransportAvailable(kProtoIPv4) || query_lib_.TransportAvailable(kProtoIPv6)
                      ? kProtoIPv4
                      : kProtoNone;
  if (address_kind_ == kProtoNone) return ShowError(nullptr, kTextNoStatusNetwork);
  char address[kPortAddressSize] = {};
  if (resolver_.GetIPAddressFromPort(port_name_, address) != 0) {
    address[kPortAddressSize - 1] = 0;
    if (ConnectByAddress(nullptr, address, kProtoIPv4, -1)) return kAdcOk;
  }
  if (try_address_[0] && IsAddressLiteral(try_address_) && ConnectByAddress(nullptr, try_address_, kProtoIPv4, -1))
    return kAdcOk;
  return kAdcFailed;
}

uint32_t CAdcDevice::SelectDirect() {
  if (try_address_[0] && IsAddressLiteral(try_address_))
    return ConnectByAddress(nullptr, try_address_, ClassifyAddress(try_address_), -1) ? kAdcOk : kAdcFailed;
  char address[kPortAddressSize] = {};
  const int protocol = resolver_.GetAddressFromPort(port_name_, address);
  address[kPortAddressSize - 1] = 0;
  if (protocol == 0) return kAdcFailed;
  return ConnectByAddress(nullptr, address, protocol, -1) ? kAdcOk : kAdcFailed;
}

bool CAdcDevice::ConnectByAddress(HWND parent, const char* text, int protocol, int failure_text) {
  char resolved[kTextSize] = {};
  const char* address = text;
  if (IsAddressLiteral(text)) {
    if (protocol == kProtoIPv4 || protocol == kProtoIPv6) protocol = ClassifyAddress(text);
  } else {
    const int answer = *text ? resolver_.GetAddressFromPort(text, resolved) : 0;
    resolved[kTextSize - 1] = 0;
    if (answer == 0) {
      address = "0.0.0.0";
      protocol = kProtoIPv4;
    } else {
      address = resolved;
      protocol = answer == kProtoIPv4 || answer == kProtoIPv6 ? ClassifyAddress(resolved) : answer;
    }
  }
  if (mode_ == 3) return Connect(nullptr, address, protocol) == kWorkOk;
  auto* worker = new CInfoRetriever(this, address, protocol);
  if (!worker) {
    ShowError(parent, kTextNoMemory);
    return false;
  }
  const bool connected = worker->RunWithMessage(parent, failure_text);
  KeepWorker(worker);
  return connected;
}

void CAdcDevice::SetUsmPreset1(PSWUsmParam* usm) {
  std::memset(usm, 0, sizeof *usm);
  usm->securityLevel = 2;
  usm->authProtocol = 1;
  usm->privProtocol = 1;
}

void CAdcDevice::SetUsmPreset2(PSWUsmParam* usm) {
  std::memset(usm, 0, sizeof *usm);
  usm->securityLevel = 2;
  usm->authProtocol = 2;
  usm->privProtocol = 2;
}

void CAdcDevice::CancelWork(CWorker* worker) {
  std::lock_guard hold(work_lock_);
  worker->cancelled.store(true);
}

bool CAdcDevice::SendCommunity(PSWLibrary* handle, const char* command) {
  char buffer[kCommunitySize - 1] = {};
  CopyCutChars(buffer, sizeof buffer - 1, community_[0] ? community_ : "public");
  return query_lib_.CommandString(handle, command, buffer) == 0;
}

bool CAdcDevice::ReadHostName(PSWLibrary* handle, int protocol, char* buffer) {
  const char* option = protocol == kProtoIPv4 || protocol == kProtoIPv6 ? "SysName" : "NetWareSAPUnitName";
  return query_lib_.GetOptionValueString(handle, option, 0, buffer) == 0;
}

int CAdcDevice::Connect(CWorker* worker, const char* address, int protocol) {
  {
    std::lock_guard hold(work_lock_);
    if (query_) {
      query_lib_.UnInit(query_);
      query_ = nullptr;
    }
  }
  PSWLibrary* handle = nullptr;
  if (query_lib_.Init(&handle) != 0) return kWorkInternal;
  if (protocol == kProtoIPv4 || protocol == kProtoIPv6) protocol = ClassifyAddress(address);

  // The work's own settings: a worker that outlives its dialog must not
  // change the device's while the caller goes on.
  PSWUsmParam usm{};
  bool bound = false;
  bool by_v1 = false;
  const bool fixed_v3 = version_fixed_ && snmp_version_ != 0;
  if (!fixed_v3) {
    if (community_given_ && !SendCommunity(handle, "CmdSetCommunityGetOption")) {
      query_lib_.UnInit(handle);
      return kWorkUnreachable;
    }
    bound = query_lib_.InitDeviceGeneric(handle, address, protocol, 0, &usm, 0, retr_timeout_, retr_retries_) == 0;
    by_v1 = bound;
  }
  if ((!version_fixed_ && !bound) || fixed_v3) {
    SetUsmPreset1(&usm);
    bound = query_lib_.InitDeviceGeneric(handle, address, protocol, 2, &usm, 1, retr_timeout_, retr_retries_) == 0;
    if (!bound && security_mode_ == 1) {
      SetUsmPreset2(&usm);
      bound = query_lib_.InitDeviceGeneric(handle, address, protocol, 2, &usm, 1, retr_timeout_, retr_retries_) == 0;
    }
  }
  bool failed = !bound;
  if (!failed && (mode_ == 1 || mode_ == 3)) {
    if (query_lib_.RefreshOptions(handle) != 0) {
      failed = true;
    } else if (prefix_[0]) {
      // An unreadable sysObjectID cannot show the printer to be of the
      // family: it is refused like a foreign one.
      char id[kTextSize] = {};
      if (query_lib_.GetOptionValueString(handle, "SysObjectID", 0, id) != 0) {
        failed = true;
      } else {
        id[kTextSize - 1] = 0;
        const size_t length = std::strlen(prefix_);
        if (std::strlen(id) >= length && std::strncmp(id, prefix_, length) != 0) failed = true;
      }
    }
  }
  // Checked and taken under the lock Cancel takes: once the dialog ended by
  // Cancel or the time-out, a connection that comes later changes nothing.
  std::unique_lock hold(work_lock_);
  const bool cancelled = worker && worker->cancelled.load();
  if (failed || cancelled) {
    hold.unlock();
    query_lib_.UnInit(handle);
    return failed ? kWorkUnreachable : kWorkCancelled;
  }
  if (query_) query_lib_.UnInit(query_);
  address_kind_ = protocol;
  query_ = handle;
  usm_ = usm;
  CopyCutChars(network_address_, kNameCut, address);
  snmp_version_ = by_v1 ? 0 : 2;
  return kWorkOk;
}

int CAdcDevice::FindDevices(CWorker* worker, const char* broadcast, int protocol_kind, CFoundList* list) {
  const AdcFindPlanEntry* plan = protocol_kind == kProtoIPX ? kPlanIpx
                                 : target_mib_ == 2         ? kPlanC
                                 : target_mib_ == 1         ? kPlanB
                                                            : kPlanA;
  PSWLibrary* search = nullptr;
  if (query_lib_.Init(&search) != 0) return kWorkInternal;
  query_lib_.FindClearFilter(search);
  query_lib_.FindAddFilter(search, prefix_);
  if (exclude_count_) {
    query_lib_.FindClearExcludeFilter(search);
    for (uint32_t i = 0; i < exclude_count_; ++i) query_lib_.FindExcludeFilter(search, exclude_filters_[i]);
  }
  if (community_given_ && !SendCommunity(search, "CmdSetCommunityFind")) {
    query_lib_.UnInit(search);
    return kWorkUnreachable;
  }
  // The search's own settings, as for a connection.
  SearchSettings settings{{}, find_timeout_};
  SetUsmPreset1(&settings.usm);
  int count = 0;
  bool cancelled = false;
  for (const AdcFindPlanEntry* row = plan; row->protocol != 0 && !cancelled; ++row) {
    count = FindOnce(search, broadcast, *row, &settings, list, count);
    cancelled = worker && worker->cancelled.load();
    if (cancelled) break;
    if (security_mode_ == 1 && row->version == 2) {
      SetUsmPreset2(&settings.usm);
      count = FindOnce(search, broadcast, *row, &settings, list, count);
      cancelled = worker && worker->cancelled.load();
      SetUsmPreset1(&settings.usm);
    }
  }
  query_lib_.UnInit(search);
  if (!cancelled && count > 0) return kWorkOk;
  return cancelled ? kWorkCancelled : kWorkNothingFound;
}

int CAdcDevice::FindOnce(PSWLibrary* search, const char* address, const AdcFindPlanEntry& row,
                         SearchSettings* settings, CFoundList* list, int count) {
  if (row.protocol == kProtoIPv6) {
    if (!query_lib_.TransportAvailable(kProtoIPv6) || std::strcmp(address, "255.255.255.255") != 0) return count;
    if (query_lib_.TransportAvailable(kProtoIPv4)) settings->find_timeout = 1000;
    address = "ff02::1";
  } else if (!query_lib_.TransportAvailable(kProtoIPv4)) {
    return count;
  }
  int found = 0;
  query_lib_.FindDeviceSNMPGeneric(search, address, row.protocol, row.version, settings->usm, settings->find_timeout,
                                   find_retries_, &found, row.target);
  if (query_lib_.LastResult() != 0 || found == 0) return count;
  return FillDeviceList(search, row.protocol, row.version, *settings, list, count);
}

int CAdcDevice::FillDeviceList(PSWLibrary* search, int protocol, int version, const SearchSettings& settings,
                               CFoundList* list, int count) {
  char address[kPortAddressSize];
  char sys_name[kTextSize];
  uint8_t flag[kTextSize];
  char sys_object_id[kTextSize];
  while (query_lib_.GetDeviceNext(search, address, sys_name, flag, sys_object_id)) {
    address[kPortAddressSize - 1] = 0;
    char name[kTextSize] = {};
    if (!ConnectAndReadName(address, protocol, version, settings.usm, name) || query_lib_.LastResult() != 0) continue;
    name[kTextSize - 1] = 0;
    const std::string entry = std::string(address) + "\t" + name;
    if (list->FindPrefix(entry) >= 0) continue;
    list->entries.push_back({entry, version});
    ++count;
  }
  return count;
}

bool CAdcDevice::ConnectAndReadName(const char* address, int protocol, int version, PSWUsmParam usm, char* name) {
  PSWLibrary* handle = nullptr;
  if (query_lib_.Init(&handle) != 0) return false;
  if (community_given_ && !SendCommunity(handle, "CmdSetCommunityGetOption")) {
    query_lib_.UnInit(handle);
    return false;
  }
  query_lib_.InitDeviceGeneric(handle, address, protocol, version, &usm, 1, retr_timeout_, retr_retries_);
  query_lib_.RefreshOptions(handle);
  const bool read = ReadHostName(handle, protocol, name);
  query_lib_.UnInit(handle);
  return read;
}

}  // namespace adc
