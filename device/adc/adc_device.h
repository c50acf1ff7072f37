#pragma once
// The automatic-configuration device: one printer found behind a print port
// or chosen by address, connected through velsnmp.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "adc_library.h"
#include "dialogs/adc_ui.h"
#include "api/psw_types.h"
#include "dll_loader.h"
#include "velwin/win_types.h"

namespace adc {

// Results at the API.
enum AdcResult : uint32_t {
  kAdcOk = 0,
  kAdcFailed = 1,
  kAdcArgument = 2,
  kAdcUnsupported = 3,
  kAdcCancelled = 4,
  kAdcNoNetwork = 5,
  kAdcNoMemory = 6,
  kAdcNoPrinter = 7,
  kAdcAddressKept = 8,
};

// Answers of the work done behind a progress dialog.
enum WorkResult : int {
  kWorkOk = 0,
  kWorkInternal = -1,
  kWorkCancelled = -2,
  kWorkNothingFound = -5,
  kWorkUnreachable = -6,
};

// Protocol numbers of the PSW* interface.
enum : int { kProtoNone = 0, kProtoIPv4 = 1, kProtoIPX = 2, kProtoIPv6 = 5 };

// One row of a discovery plan.
struct AdcFindPlanEntry {
  int32_t protocol;  // 0 ends the plan
  int32_t version;   // 0 SNMPv1, 2 SNMPv3
  int32_t target;
};

// The cancel flag a search or connection looks at between its steps.
struct CWorker {
  std::atomic<bool> cancelled{false};
};

class CWorkerThread;

// What the search lists for the user: "address<TAB>name" entries, each with
// the version selector that found it. The wizard shows it in its list box.
struct CFoundList {
  struct Entry {
    std::string text;
    int version;
  };
  std::vector<Entry> entries;
  // The first entry beginning with text, not case-sensitive; -1 when none.
  int FindPrefix(const std::string& text) const;
};

// Field sizes of the device (terminator included).
inline constexpr size_t kTryAddressSize = 42;
inline constexpr size_t kTextSize = 256;
inline constexpr size_t kCommunitySize = 34;
inline constexpr size_t kCommunityChars = 32;
inline constexpr size_t kMaxExcludeFilters = 256;

bool IsAddressLiteral(const char* text);

class CAdcDevice : public HeapObject {
 public:
  CAdcDevice(const char* resolver_name, const char* query_name);
  virtual ~CAdcDevice();
  CAdcDevice(const CAdcDevice&) = delete;
  CAdcDevice& operator=(const CAdcDevice&) = delete;

  uint32_t SetAttribute(const char* name, const void* value);

  uint32_t GetValueBoolean(const char* name, uint16_t index, int16_t* out);
  uint32_t GetValueInteger(const char* name, uint16_t index, int32_t* out);
  uint32_t GetValueUInteger(const char* name, uint16_t index, uint32_t* out);
  uint32_t GetValueString(const char* name, uint16_t index, char* out);
  uint32_t GetNumberOfInputTrayInfo(int* count);
  uint32_t GetInputTrayInfo(uint16_t index, PSWInputTrayInfo* out);
  uint32_t GetNumberOfInputTrayInfoEx(int* count);
  uint32_t GetInputTrayInfoEx(uint16_t index, PSWInputTrayInfoEx* out);
  uint32_t GetCharSet(uint32_t which, int* out);

  // Selection and connection.
  uint32_t Select(HWND parent, const char* port, const char* display_name, const char* prefix);
  uint32_t SelectByPortAddress();
  uint32_t SelectByPortIPAddress();
  uint32_t SelectDirect();
  bool ConnectByAddress(HWND parent, const char* text, int protocol, int failure_text);
  int Connect(CWorker* worker, const char* address, int protocol);
  // The search of the wizard; the broadcast address "255.255.255.255" also
  // searches IPv6 by multicast.
  int FindDevices(CWorker* worker, const char* broadcast, int protocol_kind, CFoundList* list);

  static int ClassifyAddress(const char* text);

  bool Connected() const { return query_ != nullptr; }
  uint32_t Status() const { return status_; }
  const char* NetworkAddress() const { return network_address_; }
  int AddressKind() const { return address_kind_; }
  int SnmpVersion() const { return snmp_version_; }
  uint32_t FindTimeout() const { return find_timeout_; }
  uint32_t UiTimeout() const { return ui_timeout_; }

  // For the progress dialogs and the wizard.
  CUiTools& Tools() { return tools_; }
  void SetStatus(uint32_t status) { status_ = status; }
  uint32_t ShowError(HWND parent, int text);
  void ShowWarning(HWND parent, int text);
  // Text 4103 with the printer's display name.
  void ShowNotFound(HWND parent);
  // Keeps a worker whose thread still runs until the device dies; deletes
  // a finished one.
  void KeepWorker(CWorkerThread* worker);
  bool TransportAvailable(int protocol) { return query_lib_.TransportAvailable(protocol); }
  int16_t Mode() const { return mode_; }
  bool CommunityGiven() const { return community_given_; }
  const char* Community() const { return community_; }
  // At most 32 characters; a longer name leaves the name as it was.
  void SetCommunity(const char* name);
  // A typed address kept without asking the printer (at most 255 characters).
  void KeepTypedAddress(const char* address);
  // Sets the worker's cancelled flag under the lock its connection takes to
  // keep what it found: after this no late connection changes the device.
  void CancelWork(CWorker* worker);
  // The found entry's version is used from now on.
  void FixVersion(int version) {
    snmp_version_ = version;
    version_fixed_ = true;
  }

 private:
  // What one search works with, its own copy: the device's stay as they are.
  struct SearchSettings {
    PSWUsmParam usm;
    uint32_t find_timeout;
  };
  int FindOnce(PSWLibrary* search, const char* address, const AdcFindPlanEntry& row, SearchSettings* settings,
               CFoundList* list, int count);
  int FillDeviceList(PSWLibrary* search, int protocol, int version, const SearchSettings& settings, CFoundList* list,
                     int count);
  bool ConnectAndReadName(const char* address, int protocol, int version, PSWUsmParam usm, char* name);
  bool ReadHostName(PSWLibrary* handle, int protocol, char* buffer);
  bool SendCommunity(PSWLibrary* handle, const char* command);
  static void SetUsmPreset1(PSWUsmParam* usm);
  static void SetUsmPreset2(PSWUsmParam* usm);
  uint32_t Mapped();

  CUiTools tools_;
  CAddResoDll resolver_;
  CTarvelDll query_lib_;
  CWorkerThread* kept_ = nullptr;
  // Taken by a worker keeping its connection and by Cancel.
  std::mutex work_lock_;
  PSWLibrary* query_ = nullptr;
  uint32_t status_ = 0;
  int16_t mode_ = 1;
  char try_address_[kTryAddressSize] = {};
  char port_name_[kTextSize] = {};
  char display_name_[kTextSize] = {};
  char prefix_[kTextSize] = {};
  int32_t address_kind_ = 1;
  char network_address_[kTextSize] = {};
  uint32_t ui_timeout_ = 60000;
  uint32_t find_timeout_ = 2000;
  uint32_t find_retries_ = 0;
  uint32_t retr_timeout_ = 3000;
  uint32_t retr_retries_ = 0;
  bool community_given_ = false;
  char community_[kCommunitySize] = {};
  PSWUsmParam usm_{};
  int32_t snmp_version_ = 0;
  bool version_fixed_ = false;
  bool tray_count_read_ = false;
  char* exclude_filters_[kMaxExcludeFilters] = {};
  uint32_t exclude_count_ = 0;
  int32_t connect_type_ = 0;
  int16_t target_mib_ = 0;
  int16_t security_mode_ = 0;
  int16_t media_info_type_ = 1;
};

}  // namespace adc
