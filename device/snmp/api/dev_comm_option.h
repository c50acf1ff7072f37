#pragma once
// The option reader: everything the library knows of the bound printer,
// filled by one refresh (a fixed sequence of SNMP requests against the
// standard MIBs and the maker's enterprise MIB) and answered by option name.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/default_usm.h"
#include "api/psw_types.h"
#include "message/network_address.h"
#include "requests/get_data.h"
#include "velwin/export.h"

// The text fields of the reader, terminator included.
inline constexpr size_t kPSWRomVersionSize = 64;
inline constexpr size_t kPSWTextSize = 256;
inline constexpr size_t kPSWAddressSize = 64;
inline constexpr size_t kPSWMaxDevices = 100;
inline constexpr size_t kPSWMaxTrays = 20;

// The finisher units of the Finisher MIB walk, "1" to "20".
inline constexpr int kPSWFinisherUnits = 20;

class VEL_EXPORT CPSWDevCommOption {
 public:
  struct InputTray {
    int32_t ordinal = 0;
    int32_t type = 0;
    int32_t medium_size = 0;
    int32_t medium_direction = 0;
    int32_t max_capacity = 0;
    int32_t level = 0;
    int32_t feed = 0;
    int32_t cross_feed = 0;
    char name[64] = {};
    char description[256] = {};
    char media_type[256] = {};
  };
  struct OutputTray {
    int32_t ordinal = 0;
    int32_t type = 0;
    int32_t offset_stacking = 0;
  };
  struct Device {
    int32_t index = 0;
    int32_t status = 0;
  };
  // The stored integer options (named as the vocabulary names them).
  struct Settings {
    int32_t MemorySizeInKByte = 0;
    int32_t PrinterRomVersionMajor = 0;
    int32_t PrinterRomVersionMinor = 0;
    int32_t PrinterRomVersionRevision = 0;
    int32_t PaperSizeGroupSetting = 0;
    int32_t PaperSize8KSetting = 0;
    int32_t PrintLimitedColorSetting = 0;
    int32_t PrintLimitedOffCoating1 = 0;
    int32_t PrintLimitedOffTabPaper = 0;
    int32_t EnvelopeTraySetting = 0;
    int32_t FinisherBookletImpression = 0;
    int32_t UserPromptSetting = 0;
    int32_t MinPasswordLength = 0;
    int32_t SpeedModeSetting = 0;
    int32_t MonochromeFreemodeSetting = 2;
    int32_t UseEnvelopeAsPaperType = 0;
    int32_t LongSizePrintDetection = 0;
    int32_t SvcMonSIPFAXMaxAddressNum = 0;
    int32_t SvcMonFAXMaxAddressNum = 0;
    int32_t EmbeddedFAXServiceStatus = 0;
    int32_t CardifExtPDIInfo[5] = {};
    int32_t MonopolyMailboxBin = 0;
    int32_t AddressDataMaxVolume = 0;
    int32_t SmallTraySetting = 0;
    int32_t TrimmingShiftValueStationaryPaper = 0;
    int32_t TrimmingShiftValueThickPaper = 0;
    int32_t SoftwareKeyStatus_Tembari = 0;
  };
  // The stored unit flags, one per boolean option that a refresh step
  // stores (the others follow at lookup from the device table or from
  // these), set by the steps that read them.
  struct Units {
    bool DuplexModule = false;          // step 12
    bool OffsetCatch = false;           // step 10
    bool InTrayMSI = false;             // step 9
    bool OutTrayMailBox = false;        // step 6
    bool FAXLineSwitchKit = false;      // step 13
    // Step 14: presence of finisher units 1 to 20, and availability.
    bool FinisherStacker = false;
    bool FinisherStaple = false;
    bool FinisherPunchHole2 = false;
    bool FinisherPunchHole2_3 = false;
    bool FinisherPunchHole2_4 = false;
    bool FinisherPunchHole4 = false;
    bool FinisherBookletStapler = false;
    bool FinisherBooklet = false;
    bool FinisherFolder = false;
    bool FinisherInterposer = false;
    bool OutTrayHCS = false;
    bool FinisherPunchHole3 = false;
    bool Trimmer = false;
    bool SquareFold = false;
    bool GBCPuncher = false;
    bool OutTrayHCS2 = false;
    bool GBCSpartaPunch = false;
    bool FinSheetTrimmer = false;
    bool FinCreaser = false;
    bool FinisherPinlessStapler = false;
    bool AvailableStaple = false;
    bool AvailablePunch = false;
    bool AvailablePunchHole2 = false;
    bool AvailablePunchHole3 = false;
    bool AvailablePunchHole4 = false;
    bool AvailableFolder = false;
    bool BookletStaplerAvailable = false;
    bool BookletMakerAvailable = false;
    // Step 18: input-tray units of the maker's device table.
    bool InTrayExistHCF = false;
    bool InTrayExistHCF2 = false;
    bool InTrayExistTTM = false;
    bool InTrayExistHCFA3 = false;
    bool InTrayExistHCFPF32 = false;
    bool InTrayExistHCFPF35 = false;
    bool InTrayExistHCFPF31 = false;
    bool InTrayExistHCFPF35Tandem = false;
    bool InTrayExistSTM = false;
    bool InTrayExistHCF21 = false;
    bool InTrayExistHTMA4GPF = false;
    bool InTrayExistHCFPF36 = false;
    bool InTrayExistHCFPF36Long = false;
    bool InTrayExistHCFPF36Tandem = false;
    bool InTrayExistHCFPF36TandemLong = false;
  };
  // A table of the reader: a count and room for N entries; appends past
  // the room are refused.
  template <typename T, size_t N>
  struct Table {
    int32_t count = 0;
    T entries[N] = {};

    bool push_back(const T& entry) {
      if (static_cast<size_t>(count) >= N) return false;
      entries[count++] = entry;
      return true;
    }
    void clear() { count = 0; }
    size_t size() const { return static_cast<size_t>(count); }
    const T& operator[](size_t i) const { return entries[i]; }
    const T* begin() const { return entries; }
    const T* end() const { return entries + count; }
  };

  CPSWDevCommOption();
  CPSWDevCommOption(const CPSWDevCommOption&) = default;
  CPSWDevCommOption& operator=(const CPSWDevCommOption&) = default;

  virtual void destroy() { delete this; }
  void Destroy() { destroy(); }
  // Copies the community (-2 for one over 255 characters) and uses it from
  // then on.
  virtual long SetCommunityStr(const char* community);
  // Shares the bound device's SNMPv3 cache (before Init).
  void UseV3Binding(std::shared_ptr<PmcV3Binding> binding) { user_.Bind(std::move(binding)); }
  // Shares the bound device's kept SNMPv1/v2c socket (before Init).
  void UseBoundSocket(std::shared_ptr<PmcBoundSocket> socket) { user_.BindSocket(std::move(socket)); }
  // kPmcWalkCutOff when a table was longer than a walk reads: the values
  // read are stored, the table's later rows are missing.
  virtual long refresh_options();
  virtual long Init(IPmcNetworkAddress::EProtocol protocol, const char* address, IPSWPluginUSM* usm,
                    unsigned long timeout, unsigned long retries, unsigned long max_size);
  virtual bool is_supported_OID(const char* oid) = 0;
  virtual long get_option(const char* name, const char** out, int index);
  virtual long get_option(const char* name, unsigned long* out, int index);
  virtual long get_option(const char* name, long* out, int index);
  virtual long get_option(const char* name, bool* out, int index);
  virtual PSWAccessDeviceType getAccessDeviceType() = 0;
  virtual ~CPSWDevCommOption() = default;

  // The refresh steps, in their order.
  void initialize_data();
  long refresh_system_attributes();
  long get_sysLocation();
  long get_sysDescr();
  long get_sysObjectid();
  long refresh_hrdevice_table();
  long get_printerROMVersion();
  long refresh_storage_info();
  long refresh_input_tray_table();
  long refresh_output_tray_table();
  long refresh_memory_size();
  long refresh_prt_media_table();
  long refresh_fax_attributes();
  long refresh_fin_device_status();
  long refresh_xcm_hrdev_detail_setting();
  long refresh_monopolyt_mailboxBin();
  long refresh_finisher_booklet_info();
  long refresh_propHrDevice_table();
  long refresh_xcm_hrdev_detail_setting2();
  long refresh_xcm_hrdev_detail_setting3();
  long refresh_xcm_hrdev_detail_setting4();
  long refresh_xcm_hrdev_detail_setting5();
  long refresh_embedded_fax_service_status();
  long refresh_xcm_svc_mon_service_detail_setting();
  long refresh_xcm_svc_mon_service_detail_setting2();
  long refresh_qv_prop_cardifExtPDI();
  long get_prop_mib_version();
  long refresh_SoftwareKeyStatus();

  // One request per OID (sent as given); values of 0 or more are stored.
  long getValuesInteger(const char** oids, long* values, int count);
  bool has_device_index(int index, int* status) const;
  static void MediaDimensionToMediumSize(long unit, long feed, long cross_feed, long* size, long* direction);
  static void ConvertMediumLevel(long unit, long maximum, long current, long* maximum_out, long* level);
  long parse_version_value();

  // A walk's answers as rows of one value per column (null where the
  // answer's OID is not under that column, or carries no data).
  struct Row {
    std::vector<const IPmsValue*> values;
    std::vector<std::string> oids;
  };
  static void RowsOf(std::initializer_list<const char*> columns, PmcPduList* pdus, std::vector<Row>* rows);
  // What the table steps make of their rows.
  void StoreDevices(const std::vector<Row>& rows);
  void StoreInputTrays(const std::vector<Row>& rows);
  void StoreFinisherUnits(const std::vector<Row>& rows);

  // What the last refresh stored (for the tool and the tests).
  const Settings& settings() const { return settings_; }
  const Units& units() const { return units_; }
  const Table<InputTray, kPSWMaxTrays>& input_trays() const { return input_trays_; }
  const Table<OutputTray, kPSWMaxTrays>& output_trays() const { return output_trays_; }
  const Table<Device, kPSWMaxDevices>& devices() const { return devices_; }

 protected:
  // A fresh request to the stored target, community and user: 0 or the
  // failing step's code (logged).
  long MakeRequest(PmcOwned<PmcGetData>* request);
  long GetText(const char* oid, bool zero, char* field, size_t size);
  long GetInteger(const char* oid, bool zero, int32_t* value);
  // A walk of columns rooted at the first, as rows.
  long Walk(std::initializer_list<const char*> columns, PmcOwned<PmcPduList>* pdus, std::vector<Row>* rows);

  IPmcNetworkAddress::EProtocol protocol_ = IPmcNetworkAddress::kUnknown;
  char address_[kPSWAddressSize] = {};
  uint16_t port_ = 0;
  uint32_t timeout_ = 0;
  uint32_t retries_ = 0;
  uint32_t max_size_ = 0;
  PSWUserCopy user_;
  char community_[kPmcCommunityMax + 1] = {};
  bool community_set_ = false;
  bool walk_cut_off_ = false;  // a walk of the last refresh stopped at the row limit

  char rom_version_[kPSWRomVersionSize] = {};
  char sys_name_[kPSWTextSize] = {};
  char sys_location_[kPSWTextSize] = {};
  char sys_descr_[kPSWTextSize] = {};
  char sys_object_id_[kPSWTextSize] = {};
  char prop_mib_version_[kPSWTextSize] = {};
  Units units_;
  Settings settings_;
  Table<Device, kPSWMaxDevices> devices_;
  Table<InputTray, kPSWMaxTrays> input_trays_;
  Table<OutputTray, kPSWMaxTrays> output_trays_;
};

class VEL_EXPORT CPSWUniversalOption final : public CPSWDevCommOption {
 public:
  CPSWUniversalOption() = default;
  CPSWUniversalOption(const CPSWUniversalOption&) = default;
  CPSWUniversalOption& operator=(const CPSWUniversalOption&) = default;

  long Init(IPmcNetworkAddress::EProtocol protocol, const char* address, IPSWPluginUSM* usm, unsigned long timeout,
            unsigned long retries, unsigned long max_size) override;
  bool is_supported_OID(const char* oid) override;
  long get_option(const char* name, const char** out, int index) override;
  long get_option(const char* name, unsigned long* out, int index) override {
    return CPSWDevCommOption::get_option(name, out, index);
  }
  long get_option(const char* name, long* out, int index) override;
  long get_option(const char* name, bool* out, int index) override;
  PSWAccessDeviceType getAccessDeviceType() override { return kPSWSupported; }
  ~CPSWUniversalOption() override = default;

  static PSWAccessDeviceType JudgeDeviceType(const char* sys_object_id);
  const char* bound_sys_object_id() const { return bound_oid_; }

 private:
  long is_supported_device();

  char bound_oid_[kPSWTextSize] = {};
};

// The family rule of the maker's enterprise arc 297 (discovery and binding
// share it): ".297.101" after dropping five arcs, or ".297.93.2" after four.
bool PSWPassesEnterpriseRule(const char* sys_object_id);
// Cuts a text at its last "." n times; false when a cut finds none.
bool PSWCutArcs(std::string* text, int n);
// The lowest ten bits of the first four characters read as hexadecimal
// digits ("0" and anything else count as 0000).
int32_t PSWMailboxBits(const char* text);
// Three decimal numbers "a.b.c", each within 0..2^31-1: true with them.
bool PSWParseVersion(const char* text, int32_t* major, int32_t* minor, int32_t* revision);
// The finisher unit of a row OID under the column: the arc after the
// column and the first hrDevice index arc; 0 when the OID has another form.
int PSWFinisherUnitOf(const char* row_oid);
