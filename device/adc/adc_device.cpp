/*
 * Keeps the settings of one device, answers questions about its printer and cleans up after it.
 * Settings arrive as a name and an untyped pointer and are stored in members. Once query_ holds a
 * connection, questions go to velsnmp through query_lib_, and Mapped turns its last result into an
 * API result. A few values are answered from the members and need no connection. Workers that are
 * still running are chained at kept_ until the destructor has joined them.
 */
#include "adc_device.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/adc_texts.h"
#include "adc_worker.h"
#include "velwin/locale.h"
#include "velwin/msgbox.h"

namespace adc {

namespace {

// Copies at most size - 1 characters and terminates.
void CopyCut(char* field, size_t size, const char* text) {
  // The size must be at least 1, or size - 1 would wrap. A null text gives an empty field, and 46
  // characters for a 42-byte field leave 41.
  const size_t length = text ? strnlen(text, size - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = 0;
}

// Copies the bytes because the caller's pointer is untyped and may not be aligned. Two bytes must
// be readable there.
int16_t Read16(const void* value) {
  int16_t v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

uint32_t Read32(const void* value) {
  uint32_t v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

}  // namespace

int CFoundList::FindPrefix(const std::string& text) const {
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i].text;
    // Also keeps std::equal from reading past the end of a shorter entry. An empty text matches
    // the first entry, if there is one.
    if (entry.size() < text.size()) continue;
    if (std::equal(text.begin(), text.end(), entry.begin(), [](char a, char b) {
          // std::tolower is undefined for negative values, which a plain char above 127 can be,
          // hence the casts.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

CAdcDevice::CAdcDevice(const char* resolver_name, const char* query_name)
    : tools_(LibraryModule(), GetUserDefaultLangID()), resolver_(resolver_name), query_lib_(query_name) {}

CAdcDevice::~CAdcDevice() {
  // Each kept worker's thread ends first: a search still in a request
  // finishes, into its worker's own members, before any worker or velsnmp
  // goes.
  for (CWorkerThread* worker = kept_; worker; worker = worker->Next()) worker->Join();
  delete kept_;
  // Has to happen in this body: query_lib_ is a member and is destroyed only after it.
  if (query_) query_lib_.UnInit(query_);
  for (uint32_t i = 0; i < exclude_count_; ++i) HeapDelete(exclude_filters_[i]);
  std::memset(&usm_, 0, sizeof usm_);
}

// The name decides how value is read: as 16 bits, as 32 bits or as terminated text. The caller's
// variable must have that width. An unknown name changes nothing.
uint32_t CAdcDevice::SetAttribute(const char* name, const void* value) {
  const std::string_view n = name;
  if (n == "_QVZADC_LangId") {
    tools_.SetLanguage(static_cast<LANGID>(Read16(value)));
  } else if (n == "_QVZADC_UiTimeout") {
    ui_timeout_ = Read32(value) * 1000;
  } else if (n == "_QVZADC_FindTimeout") {
    find_timeout_ = Read32(value) * 1000;
  } else if (n == "_QVZADC_FindRetries") {
    find_retries_ = Read32(value);
  } else if (n == "_QVZADC_RetrTimeout") {
    retr_timeout_ = Read32(value) * 1000;
  } else if (n == "_QVZADC_RetrRetries") {
    retr_retries_ = Read32(value);
  } else if (n == "_QVZADC_Mode") {
    mode_ = Read16(value);
  } else if (n == "_QVZADC_EWSTryAddress") {
    CopyCut(try_address_, sizeof try_address_, static_cast<const char*>(value));
  } else if (n == "_QVZADC_CommunityName") {
    // A longer name would reach the printer as another community: refused.
    const char* text = static_cast<const char*>(value);
    // Counting stops at 34, which is enough to tell 33 characters from the permitted 32.
    if (strnlen(text, kCommunitySize) > kCommunityChars) return kAdcArgument;
    CopyCut(community_, sizeof community_, text);
    community_given_ = true;
  } else if (n == "_QVZADC_SNMPVersion") {
    const uint32_t version = Read32(value);
    if (version != 0) {
      // The API's 1 and 2 become the selectors 0 and 2. A version of 0 changes nothing, and any
      // other number counts as SNMPv1.
      snmp_version_ = version == 2 ? 2 : 0;
      version_fixed_ = true;
    }
  } else if (n == "_QVZADC_ExcludeFilter") {
    // A filter cut short would exclude other printers: refused, as is one
    // past the list's room.
    const char* text = static_cast<const char*>(value);
    if (strnlen(text, kTextSize) >= kTextSize || exclude_count_ >= kMaxExcludeFilters) return kAdcArgument;
    char* copy = static_cast<char*>(HeapNew(kTextSize));
    if (!copy) return kAdcNoMemory;
    CopyCut(copy, kTextSize, text);
    // Counted only once the copy is complete, so the destructor frees exactly the filters that
    // were stored.
    exclude_filters_[exclude_count_++] = copy;
  } else if (n == "_QVZADC_ADCConnectType") {
    connect_type_ = static_cast<int32_t>(Read32(value));
  } else if (n == "_QVZADC_TargetMIB") {
    target_mib_ = Read16(value);
  } else if (n == "_QVZADC_SecurityMode") {
    security_mode_ = Read16(value);
  } else if (n == "_QVZADC_MediaInfoType") {
    media_info_type_ = Read16(value);
  } else {
    return kAdcUnsupported;
  }
  return kAdcOk;
}

// The result is that of the latest query_lib_ call, so this must run before another call replaces
// it.
uint32_t CAdcDevice::Mapped() {
  switch (query_lib_.LastResult()) {
    case 0: return kAdcOk;
    case -5: return kAdcUnsupported;
    case -2: return kAdcArgument;
    case 3: return kAdcNoMemory;
    default: return kAdcFailed;
  }
}

uint32_t CAdcDevice::GetValueBoolean(const char* name, uint16_t index, int16_t* out) {
  if (!query_) return kAdcNoPrinter;
  query_lib_.GetOptionValueBoolean(query_, name, index, out);
  return Mapped();
}

uint32_t CAdcDevice::GetValueInteger(const char* name, uint16_t index, int32_t* out) {
  const std::string_view n = name;
  if (n == "_QVZADC_SNMPVersion") {
    *out = snmp_version_ == 2 ? 2 : 1;
    return kAdcOk;
  }
  if (n == "FAXType") {
    *out = 2;
    return kAdcOk;
  }
  if (!query_) return kAdcNoPrinter;
  query_lib_.GetOptionValueInteger(query_, name, index, out);
  return Mapped();
}

uint32_t CAdcDevice::GetValueUInteger(const char* name, uint16_t index, uint32_t* out) {
  if (!query_) return kAdcNoPrinter;
  query_lib_.GetOptionValueUInteger(query_, name, index, out);
  return Mapped();
}

// The buffer needs room for kTextSize bytes, since answers from the device's own fields are cut
// only at that size.
uint32_t CAdcDevice::GetValueString(const char* name, uint16_t index, char* out) {
  const std::string_view n = name;
  if (n == "_QVZADC_NetworkAddress") {
    const std::string_view address = network_address_;
    // More than one colon marks an IPv6 literal; a name with a port has just one. In mode 2 it is
    // put in brackets without its zone: "fe80::1%4" becomes "[fe80::1]".
    if (mode_ == 2 && std::count(address.begin(), address.end(), ':') > 1) {
      const std::string bracketed = "[" + std::string(address.substr(0, address.find('%'))) + "]";
      CopyCut(out, kTextSize, bracketed.c_str());
    } else {
      CopyCut(out, kTextSize, network_address_);
    }
    return kAdcOk;
  }
  if (n == "_QVZADC_CommunityName") {
    CopyCut(out, kTextSize, community_);
    return kAdcOk;
  }
  if (n == "_QVZADC_HostName") {
    if (!query_) return kAdcNoPrinter;
    // The address kind of the connection picks the option: the system name for IP, the NetWare
    // unit name otherwise.
    const char* option = address_kind_ == kProtoIPv4 || address_kind_ == kProtoIPv6 ? "SysName" : "NetWareSAPUnitName";
    query_lib_.GetOptionValueString(query_, option, 0, out);
    return Mapped();
  }
  if (n == "_QVZADC_MediaColor") {
    if (!query_) return kAdcNoPrinter;
    // The tray count is requested before the first tray is read, and the flag spares later calls
    // the request. After a failure the flag stays false, so the next call asks again.
    if (!tray_count_read_) {
      int count = 0;
      if (query_lib_.GetNumberOfInputTrayInfo(query_, &count) != 0) return Mapped();
      tray_count_read_ = true;
    }
    PSWInputTrayInfo info{};
    if (query_lib_.GetInputTrayInfo(query_, index, &info) != 0) return Mapped();
    CopyCut(out, kTextSize, info.prtInputMediaColor);
    return kAdcOk;
  }
  if (!query_) return kAdcNoPrinter;
  query_lib_.GetOptionValueString(query_, name, index, out);
  return Mapped();
}

// There is no check for a printer here: the handle goes to velsnmp as it is, even null, and its
// refusal is mapped like any other result.
uint32_t CAdcDevice::GetNumberOfInputTrayInfo(int* count) {
  query_lib_.GetNumberOfInputTrayInfo(query_, count);
  return Mapped();
}

uint32_t CAdcDevice::GetInputTrayInfo(uint16_t index, PSWInputTrayInfo* out) {
  query_lib_.GetInputTrayInfo(query_, index, out);
  return Mapped();
}

uint32_t CAdcDevice::GetNumberOfInputTrayInfoEx(int* count) {
  if (media_info_type_ == 0) return kAdcUnsupported;
  query_lib_.GetNumberOfInputTrayInfoEx(query_, count);
  return Mapped();
}

uint32_t CAdcDevice::GetInputTrayInfoEx(uint16_t index, PSWInputTrayInfoEx* out) {
  if (media_info_type_ == 0) return kAdcUnsupported;
  query_lib_.GetInputTrayInfoEx(query_, index, out);
  return Mapped();
}

uint32_t CAdcDevice::GetCharSet(uint32_t which, int* out) {
  query_lib_.GetCharSet(query_, which, out);
  return Mapped();
}

// Besides showing the text, records the matching status and returns it, so a caller can pass it on
// as its own result.
uint32_t CAdcDevice::ShowError(HWND parent, int text) {
  tools_.MessageBox(parent, UINT(text), kTextError, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  switch (text) {
    case kTextNoMemory: status_ = kAdcNoMemory; break;
    case kTextNoNetwork:
    case kTextNoStatusNetwork: status_ = kAdcNoNetwork; break;
    default: status_ = kAdcFailed; break;
  }
  return status_;
}

// Unlike ShowError, leaves the status alone.
void CAdcDevice::ShowWarning(HWND parent, int text) {
  tools_.MessageBox(parent, UINT(text), kTextWarning, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

void CAdcDevice::ShowNotFound(HWND parent) {
  tools_.MessageBox(parent, kTextNotFound, display_name_, kTextWarning, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

// Takes over the worker, which may be deleted before this returns, so the caller must not use the
// pointer afterwards.
void CAdcDevice::KeepWorker(CWorkerThread* worker) {
  if (!worker) return;
  if (!worker->IsRunning()) {
    delete worker;
    return;
  }
  worker->SetNext(kept_);
  kept_ = worker;
}

// Unlike the attribute, this refuses silently and leaves community_given_ as it was.
void CAdcDevice::SetCommunity(const char* name) {
  if (!name || strnlen(name, kCommunitySize) > kCommunityChars) return;
  CopyCut(community_, sizeof community_, name);
}

// Changes only the address and the status, so an existing connection stays as it is.
void CAdcDevice::KeepTypedAddress(const char* address) {
  CopyCut(network_address_, sizeof network_address_, address);
  status_ = kAdcAddressKept;
}

}  // namespace adc
