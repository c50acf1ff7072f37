#include "api/dev_comm_option.h"

#include <cstring>

#include "api/psw_log.h"
#include "log/log_manager.h"
#include "log/logger.h"

namespace {

#define E "1.3.6.1.4.1.297.1.111.1"

void LogText(const char* oid, const char* value) { PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] VALUE:[%s]", oid, value); }
void LogNumber(const char* oid, int32_t value) { PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] VALUE:[%d]", oid, value); }
void LogLabel(const char* oid, const char* label, int32_t value) {
  PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] %s:[%d]", oid, label, value);
}

// An integer of a walked row; 0 when the row has no value there.
int32_t IntegerAt(const std::vector<const IPmsValue*>& values, size_t i) {
  int32_t n = 0;
  if (i < values.size() && values[i]) PmcValueInteger(values[i], &n);
  return n;
}

void TextAt(const std::vector<const IPmsValue*>& values, size_t i, char* field, size_t size) {
  if (i >= values.size() || !values[i] || PmcValueText(values[i], field, size) != 0) field[0] = '\0';
}

uint16_t PortOf(int32_t protocol) { return protocol == IPmcNetworkAddress::kIpx ? 36879 : 161; }

}  // namespace

CPSWDevCommOption::CPSWDevCommOption() { initialize_data(); }

long CPSWDevCommOption::SetCommunityStr(const char* community) {
  if (!community || std::strlen(community) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(community_, sizeof community_, community);
  community_set_ = true;
  return 0;
}

long CPSWDevCommOption::Init(IPmcNetworkAddress::EProtocol protocol, const char* address, IPSWPluginUSM* usm,
                             unsigned long timeout, unsigned long retries, unsigned long max_size) {
  if (!address || !usm) return kPmcBadArgument;
  if (std::strlen(address) >= sizeof address_) return kPmcBadArgument;
  PmcCopyField(address_, sizeof address_, address);
  protocol_ = protocol;
  if (protocol != IPmcNetworkAddress::kIpv4 && protocol != IPmcNetworkAddress::kIpv6 &&
      protocol != IPmcNetworkAddress::kIpx)
    return kPmcBadArgument;
  port_ = PortOf(protocol);
  timeout_ = static_cast<uint32_t>(timeout);
  retries_ = static_cast<uint32_t>(retries);
  max_size_ = static_cast<uint32_t>(max_size);
  user_.Take(usm);
  return 0;
}

long CPSWDevCommOption::MakeRequest(PmcOwned<PmcGetData>* request) {
  int result = 0;
  request->reset(pmc_create_get_data(&result));
  if (!*request) {
    PSWLogFailure("pmc_create_get_data()");
    return result;
  }
  if (community_set_) (*request)->set_community(community_);
  if (int r = user_.CheckSecrets()) return r;
  if (int r = (*request)->init(address_, protocol_, port_, user_.version(), user_.Fields(), timeout_, retries_,
                               max_size_)) {
    PSWLogFailure("pGetData->init()");
    return r;
  }
  return 0;
}

long CPSWDevCommOption::GetText(const char* oid, bool zero, char* field, size_t size) {
  PmcOwned<PmcGetData> request;
  if (long r = MakeRequest(&request)) return r;
  if (int r = request->add_oid_string(oid, zero ? 1 : 0)) {
    PSWLogFailure("pGetData->add_oid_string()");
    return r;
  }
  char buffer[kPmcDataBufferSize] = {};
  if (int r = request->get_data(buffer, sizeof buffer)) {
    PSWLogFailure("pGetData->get_data()");
    return r;
  }
  PmcCopyField(field, size, buffer);
  LogText(oid, field);
  return 0;
}

long CPSWDevCommOption::GetInteger(const char* oid, bool zero, int32_t* value) {
  PmcOwned<PmcGetData> request;
  if (long r = MakeRequest(&request)) return r;
  if (int r = request->add_oid_string(oid, zero ? 1 : 0)) {
    PSWLogFailure("pGetData->add_oid_string()");
    return r;
  }
  if (int r = request->get_integer(value)) {
    PSWLogFailure("pGetData->get_data()");
    return r;
  }
  LogNumber(oid, *value);
  return 0;
}

long CPSWDevCommOption::Walk(std::initializer_list<const char*> columns, PmcOwned<PmcPduList>* pdus,
                             std::vector<Row>* rows) {
  PmcOwned<PmcGetData> request;
  if (long r = MakeRequest(&request)) return r;
  for (const char* column : columns) {
    if (int r = request->add_oid_string(column, 0)) {
      PSWLogFailure("pGetData->add_oid_string()");
      return r;
    }
  }
  int result = 0;
  pdus->reset(PmcCreatePduList(&result));
  if (!*pdus) return result;
  const int r = request->walk(pdus->get(), *columns.begin());
  if (r != 0 && r != kPmcWalkCutOff) {
    PSWLogFailure("pGetData->get_data()");
    return r;
  }
  // A cut-off table keeps its rows; the refresh answers the cut at its end.
  if (r == kPmcWalkCutOff) walk_cut_off_ = true;
  RowsOf(columns, pdus->get(), rows);
  return 0;
}

void CPSWDevCommOption::RowsOf(std::initializer_list<const char*> columns, PmcPduList* pdus, std::vector<Row>* rows) {
  // A column that ended before the first answers with the next column's
  // objects: such a value is no value of this row.
  std::vector<PmcOwned<IPmsOid>> roots;
  for (const char* column : columns) roots.emplace_back(PmcCreateOid(column, nullptr));
  int result = 0;
  PmcPduList::Iterator* it = pdus->CreateIterator(&result);
  if (!it) return;
  for (PmcPdu* pdu = pdus->ElementAt(it); pdu; pdus->Advance(it), pdu = pdus->ElementAt(it)) {
    Row row;
    const PmcVarBindList* list = pdu->GetVarBindList();
    for (size_t i = 0; i < roots.size(); ++i) {
      const PmcVarBind* vb = list ? list->At(static_cast<uint32_t>(i)) : nullptr;
      const IPmsOid* oid = vb ? vb->GetOid() : nullptr;
      bool under = oid && roots[i] && oid->ArcCount() > roots[i]->ArcCount();
      for (uint32_t a = 0; under && a < roots[i]->ArcCount(); ++a)
        under = oid->Arc(a, nullptr) == roots[i]->Arc(a, nullptr);
      row.values.push_back(under && PmcIsDataValue(vb->GetValue()) ? vb->GetValue() : nullptr);
      row.oids.push_back(oid ? oid->Text() : std::string());
    }
    rows->push_back(std::move(row));
  }
  PmcPduList::ReleaseIterator(it);
}

void CPSWDevCommOption::initialize_data() {
  rom_version_[0] = sys_name_[0] = sys_location_[0] = sys_descr_[0] = sys_object_id_[0] = prop_mib_version_[0] = 0;
  units_ = Units{};
  settings_ = Settings{};
  devices_.clear();
  input_trays_.clear();
  output_trays_.clear();
}

bool CPSWDevCommOption::has_device_index(int index, int* status) const {
  for (const Device& d : devices_)
    if (d.index == index) {
      if (status) *status = d.status;
      return true;
    }
  return false;
}

long CPSWDevCommOption::getValuesInteger(const char** oids, long* values, int count) {
  if (count < 1) return 0;
  if (!oids || !values) return kPmcBadArgument;
  for (int i = 0; i < count; ++i) {
    int32_t value = 0;
    if (long r = GetInteger(oids[i], false, &value)) {
      PSWLogFailure("getValuesInteger()");
      return r;
    }
    if (value >= 0) values[i] = value;
  }
  return 0;
}

long CPSWDevCommOption::parse_version_value() {
  if (!PSWParseVersion(rom_version_, &settings_.PrinterRomVersionMajor, &settings_.PrinterRomVersionMinor,
                       &settings_.PrinterRomVersionRevision)) {
    PSWLog(kPSWLogModule, kPmcLogError, "invalid PrinterROMVersion format");
    return -1;
  }
  return 0;
}

// ---- the refresh ----

long CPSWDevCommOption::refresh_options() {
  using Step = long (CPSWDevCommOption::*)();
  initialize_data();
  walk_cut_off_ = false;
  static constexpr Step kStopping[] = {
      &CPSWDevCommOption::refresh_system_attributes, &CPSWDevCommOption::get_sysLocation,
      &CPSWDevCommOption::get_sysDescr,              &CPSWDevCommOption::get_sysObjectid,
      &CPSWDevCommOption::refresh_hrdevice_table,    nullptr,  // step 7, whose result does not count
      &CPSWDevCommOption::refresh_storage_info,      &CPSWDevCommOption::refresh_input_tray_table,
      &CPSWDevCommOption::refresh_output_tray_table, &CPSWDevCommOption::refresh_memory_size,
      &CPSWDevCommOption::refresh_prt_media_table,   &CPSWDevCommOption::refresh_fax_attributes,
      &CPSWDevCommOption::refresh_fin_device_status, &CPSWDevCommOption::refresh_xcm_hrdev_detail_setting,
      &CPSWDevCommOption::refresh_monopolyt_mailboxBin, &CPSWDevCommOption::refresh_finisher_booklet_info,
      &CPSWDevCommOption::refresh_propHrDevice_table,
  };
  for (Step step : kStopping) {
    if (!step) {
      get_printerROMVersion();
      continue;
    }
    if (long r = (this->*step)()) return r;
  }
  static constexpr Step kOptional[] = {
      &CPSWDevCommOption::refresh_xcm_hrdev_detail_setting2,
      &CPSWDevCommOption::refresh_xcm_hrdev_detail_setting3,
      &CPSWDevCommOption::refresh_xcm_hrdev_detail_setting4,
      &CPSWDevCommOption::refresh_xcm_hrdev_detail_setting5,
      &CPSWDevCommOption::refresh_embedded_fax_service_status,
      &CPSWDevCommOption::refresh_xcm_svc_mon_service_detail_setting,
      &CPSWDevCommOption::refresh_xcm_svc_mon_service_detail_setting2,
      &CPSWDevCommOption::refresh_qv_prop_cardifExtPDI,
      &CPSWDevCommOption::get_prop_mib_version,
  };
  for (Step step : kOptional) (this->*step)();
  if (long r = refresh_SoftwareKeyStatus()) return r;
  return walk_cut_off_ ? kPmcWalkCutOff : 0;
}

long CPSWDevCommOption::refresh_system_attributes() {
  return GetText("1.3.6.1.2.1.1.5", true, sys_name_, sizeof sys_name_);
}
long CPSWDevCommOption::get_sysLocation() {
  return GetText("1.3.6.1.2.1.1.6", true, sys_location_, sizeof sys_location_);
}
long CPSWDevCommOption::get_sysDescr() { return GetText("1.3.6.1.2.1.1.1", true, sys_descr_, sizeof sys_descr_); }
long CPSWDevCommOption::get_sysObjectid() {
  return GetText("1.3.6.1.2.1.1.2", true, sys_object_id_, sizeof sys_object_id_);
}

long CPSWDevCommOption::refresh_hrdevice_table() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.25.3.2.1.1", "1.3.6.1.2.1.25.3.2.1.5"}, &pdus, &rows)) return r;
  StoreDevices(rows);
  return 0;
}

void CPSWDevCommOption::StoreDevices(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.values.size() < 2) continue;
    if (devices_.size() == kPSWMaxDevices) break;
    const Device d{IntegerAt(row.values, 0), IntegerAt(row.values, 1)};
    devices_.push_back(d);
    LogLabel(row.oids[1].c_str(), "Status", d.status);
    if (d.index == 105 && d.status == 2) units_.OutTrayMailBox = true;
  }
}

long CPSWDevCommOption::get_printerROMVersion() {
  if (long r = GetText(E ".31.11", true, rom_version_, sizeof rom_version_)) return r;
  if (rom_version_[0]) return parse_version_value();
  return 0;
}

long CPSWDevCommOption::refresh_storage_info() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.25.2.3.1.1"}, &pdus, &rows)) return r;
  bool found = false;
  for (const Row& row : rows) found = found || IntegerAt(row.values, 0) == 12;
  PSWLog(kPSWLogModule, kPmcLogInfo, "hrStorageIndex 12 %s", found ? "exists" : "does not exist");
  return 0;
}

long CPSWDevCommOption::refresh_input_tray_table() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3", "1.3.6.1.2.1.43.8.2.1.6",
                     "1.3.6.1.2.1.43.8.2.1.7", "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9",
                     "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.13", "1.3.6.1.2.1.43.8.2.1.18",
                     "1.3.6.1.2.1.43.8.2.1.21"},
                    &pdus, &rows))
    return r;
  StoreInputTrays(rows);
  return 0;
}

void CPSWDevCommOption::StoreInputTrays(const std::vector<Row>& rows) {
  int32_t ordinal = 0;
  for (const Row& row : rows) {
    if (row.values.size() < 10) continue;
    ++ordinal;
    InputTray tray;
    tray.ordinal = ordinal;
    tray.type = IntegerAt(row.values, 0);
    const int32_t unit = IntegerAt(row.values, 1);
    tray.feed = IntegerAt(row.values, 2);
    tray.cross_feed = IntegerAt(row.values, 3);
    const int32_t capacity_unit = IntegerAt(row.values, 4);
    const int32_t maximum = IntegerAt(row.values, 5);
    const int32_t current = IntegerAt(row.values, 6);
    long size = 10000, direction = 1;
    MediaDimensionToMediumSize(unit, tray.feed, tray.cross_feed, &size, &direction);
    tray.medium_size = static_cast<int32_t>(size);
    tray.medium_direction = static_cast<int32_t>(direction);
    if (capacity_unit == 8) {
      tray.max_capacity = maximum;
      tray.level = current < 0 || maximum < 1
                       ? -1
                       : static_cast<int32_t>((static_cast<int64_t>(current) * 100 + 50) / maximum);
    } else {
      tray.max_capacity = tray.level = -1;
    }
    if (tray.type == 5) units_.InTrayMSI = true;
    if (input_trays_.size() == kPSWMaxTrays) continue;
    TextAt(row.values, 7, tray.name, sizeof tray.name);
    TextAt(row.values, 8, tray.description, sizeof tray.description);
    TextAt(row.values, 9, tray.media_type, sizeof tray.media_type);
    const char* oid = row.oids[0].c_str();
    LogLabel(oid, "Type", tray.type);
    LogLabel(oid, "MediumSize", tray.medium_size);
    LogLabel(oid, "MediumDirection", tray.medium_direction);
    LogLabel(oid, "MaxCapacityInSheets", tray.max_capacity);
    LogLabel(oid, "CurrentLevelInPercent", tray.level);
    LogLabel(oid, "MediaDimFeedDirChosen", tray.feed);
    LogLabel(oid, "MediaDimXFeedDirChosen", tray.cross_feed);
    LogText(row.oids[7].c_str(), tray.name);
    LogText(row.oids[8].c_str(), tray.description);
    LogText(row.oids[9].c_str(), tray.media_type);
    input_trays_.push_back(tray);
  }
}

long CPSWDevCommOption::refresh_output_tray_table() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.43.9.2.1.2", "1.3.6.1.2.1.43.9.2.1.24"}, &pdus, &rows)) return r;
  int32_t ordinal = 0;
  for (const Row& row : rows) {
    if (output_trays_.size() == kPSWMaxTrays) break;
    const OutputTray tray{++ordinal, IntegerAt(row.values, 0), IntegerAt(row.values, 1)};
    LogLabel(row.oids[0].c_str(), "Type", tray.type);
    LogLabel(row.oids[1].c_str(), "OffsetStacking", tray.offset_stacking);
    if (tray.offset_stacking == 3) units_.OffsetCatch = true;
    output_trays_.push_back(tray);
  }
  return 0;
}

long CPSWDevCommOption::refresh_memory_size() {
  return GetInteger("1.3.6.1.2.1.25.2.2", true, &settings_.MemorySizeInKByte);
}

long CPSWDevCommOption::refresh_prt_media_table() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.43.13.4.1.9"}, &pdus, &rows)) return r;
  for (const Row& row : rows) {
    const int32_t value = IntegerAt(row.values, 0);
    LogNumber(row.oids[0].c_str(), value);
    if (value == 3 || value == 4) units_.DuplexModule = true;
  }
  return 0;
}

long CPSWDevCommOption::refresh_fax_attributes() {
  if (!has_device_index(104, nullptr)) return 0;
  const char* oids[] = {E ".61.1.1.7.700.64"};
  long value = 0;
  if (long r = getValuesInteger(oids, &value, 1)) return r;
  if (value == 1) units_.FAXLineSwitchKit = true;
  return 0;
}

long CPSWDevCommOption::refresh_fin_device_status() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({"1.3.6.1.2.1.43.30.1.1.9"}, &pdus, &rows)) return r;
  StoreFinisherUnits(rows);
  return 0;
}

void CPSWDevCommOption::StoreFinisherUnits(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.values.empty()) continue;
    const int unit = PSWFinisherUnitOf(row.oids[0].c_str());
    const int32_t status = IntegerAt(row.values, 0);
    PSWLog(kPSWLogModule, kPmcLogInfo, "OID:[%s] %s:[%d]", row.oids[0].c_str(), "Finisher", unit ? 1 : 0);
    if (!unit) continue;
    // Presence, then what the unit makes available when its status is 0
    // (idle) or 8 (a non-critical alert).
    struct Flags {
      bool Units::*present;
      bool Units::*available[2];
    };
    static constexpr Flags kUnits[kPSWFinisherUnits + 1] = {
        {},
        {&Units::FinisherStacker, {}},
        {&Units::FinisherStaple, {&Units::AvailableStaple}},
        {&Units::FinisherPunchHole2, {&Units::AvailablePunch, &Units::AvailablePunchHole2}},
        {&Units::FinisherPunchHole2_3, {}},
        {&Units::FinisherPunchHole2_4, {}},
        {&Units::FinisherPunchHole4, {&Units::AvailablePunch, &Units::AvailablePunchHole4}},
        {&Units::FinisherBookletStapler, {&Units::BookletStaplerAvailable}},
        {&Units::FinisherBooklet, {&Units::BookletMakerAvailable}},
        {&Units::FinisherFolder, {&Units::AvailableFolder}},
        {&Units::FinisherInterposer, {}},
        {&Units::OutTrayHCS, {}},
        {&Units::FinisherPunchHole3, {&Units::AvailablePunch, &Units::AvailablePunchHole3}},
        {&Units::Trimmer, {}},
        {&Units::SquareFold, {}},
        {&Units::GBCPuncher, {}},
        {&Units::OutTrayHCS2, {}},
        {&Units::GBCSpartaPunch, {}},
        {&Units::FinSheetTrimmer, {}},
        {&Units::FinCreaser, {}},
        {&Units::FinisherPinlessStapler, {}},
    };
    const Flags& flags = kUnits[unit];
    units_.*flags.present = true;
    if (status == 0 || status == 8)
      for (bool Units::*available : flags.available)
        if (available) units_.*available = true;
  }
}

long CPSWDevCommOption::refresh_xcm_hrdev_detail_setting() {
  const char* oids[] = {E ".61.1.1.7.700.401", E ".31.2.0",          E ".61.1.1.7.780.194", E ".31.3.0",
                        E ".61.1.1.7.702.442", E ".61.1.1.7.702.443", E ".61.1.1.7.700.595", E ".61.1.1.7.780.58",
                        E ".61.1.1.7.780.59",  E ".61.1.1.7.780.221", E ".61.1.1.7.780.305"};
  long values[11];
  for (long& v : values) v = -1;
  if (long r = getValuesInteger(oids, values, 11)) return r;
  int32_t* targets[] = {&settings_.PaperSizeGroupSetting,   &settings_.PaperSize8KSetting,
                        &settings_.SpeedModeSetting,        &settings_.PrintLimitedColorSetting,
                        &settings_.UserPromptSetting,       nullptr,
                        &settings_.MinPasswordLength,       &settings_.PrintLimitedOffCoating1,
                        &settings_.PrintLimitedOffTabPaper, &settings_.EnvelopeTraySetting,
                        &settings_.SmallTraySetting};
  for (int i = 0; i < 11; ++i)
    if (targets[i] && values[i] >= 0) *targets[i] = static_cast<int32_t>(values[i]);
  if (values[5] == 1) settings_.UserPromptSetting += 2;
  return 0;
}

long CPSWDevCommOption::refresh_monopolyt_mailboxBin() {
  if (!has_device_index(105, nullptr)) return 0;
  char text[kPmcDataBufferSize] = {};
  if (long r = GetText(E ".31.7", true, text, sizeof text)) return r;
  settings_.MonopolyMailboxBin = PSWMailboxBits(text);
  return 0;
}

long CPSWDevCommOption::refresh_finisher_booklet_info() {
  if (!units_.FinisherBooklet) return 0;
  int32_t value = 0;
  if (long r = GetInteger(E ".61.1.1.7.780.151", false, &value)) return r;
  if (value >= 0) settings_.FinisherBookletImpression = value;
  return 0;
}

long CPSWDevCommOption::refresh_propHrDevice_table() {
  PmcOwned<PmcPduList> pdus;
  std::vector<Row> rows;
  if (long r = Walk({E ".121.25.3.2.1.1"}, &pdus, &rows)) return r;
  for (const Row& row : rows) {
    const int32_t value = IntegerAt(row.values, 0);
    LogNumber(row.oids[0].c_str(), value);
    struct Unit {
      int32_t value;
      bool Units::*flags[2];
    };
    static constexpr Unit kUnits[] = {
        {107, {&Units::InTrayExistHCF}},
        {133, {&Units::InTrayExistHCF2}},
        {135, {&Units::InTrayExistTTM}},
        {136, {&Units::InTrayExistHCFA3}},
        {163, {&Units::InTrayExistHCFPF32}},
        {167, {&Units::InTrayExistHCFPF35}},
        {169, {&Units::InTrayExistHCFPF31}},
        {176, {&Units::InTrayExistHCFPF35Tandem}},
        {179, {&Units::InTrayExistSTM}},
        {186, {&Units::InTrayExistHCF21}},
        {187, {&Units::InTrayExistHTMA4GPF}},
        {189, {&Units::InTrayExistHCFPF36}},
        {190, {&Units::InTrayExistHCFPF36, &Units::InTrayExistHCFPF36Long}},
        {191, {&Units::InTrayExistHCFPF36Tandem}},
        {192, {&Units::InTrayExistHCFPF36Tandem, &Units::InTrayExistHCFPF36TandemLong}},
    };
    for (const Unit& unit : kUnits)
      if (unit.value == value)
        for (bool Units::*flag : unit.flags)
          if (flag) units_.*flag = true;
  }
  return 0;
}

long CPSWDevCommOption::refresh_xcm_hrdev_detail_setting2() {
  int32_t value = 0;
  if (long r = GetInteger(E ".61.1.1.7.780.286", false, &value)) return r;
  if (value >= 0) settings_.UseEnvelopeAsPaperType = value;
  return 0;
}

long CPSWDevCommOption::refresh_xcm_hrdev_detail_setting3() {
  int32_t value = 0;
  if (long r = GetInteger(E ".61.1.1.7.780.314", false, &value)) return r;
  if (value >= 0) settings_.LongSizePrintDetection = value;
  return 0;
}

long CPSWDevCommOption::refresh_xcm_hrdev_detail_setting4() {
  settings_.AddressDataMaxVolume = 0;
  int32_t value = 0;
  if (long r = GetInteger(E ".31.4", true, &value)) return r;
  if (value >= 0) settings_.AddressDataMaxVolume = value;
  return 0;
}

long CPSWDevCommOption::refresh_xcm_hrdev_detail_setting5() {
  if (!units_.Trimmer) return 0;
  const char* oids[] = {E ".61.1.1.7.780.255", E ".61.1.1.7.780.256"};
  long values[2] = {-1, -1};
  const long r = getValuesInteger(oids, values, 2);
  if (values[0] >= 0) settings_.TrimmingShiftValueStationaryPaper = static_cast<int32_t>(values[0]);
  if (values[1] >= 0) settings_.TrimmingShiftValueThickPaper = static_cast<int32_t>(values[1]);
  return r;
}

long CPSWDevCommOption::refresh_embedded_fax_service_status() {
  int32_t value = 0;
  if (long r = GetInteger(E ".61.1.1.7.703.188", false, &value)) return r;
  if (value >= 0) settings_.EmbeddedFAXServiceStatus = value;
  return 0;
}

long CPSWDevCommOption::refresh_xcm_svc_mon_service_detail_setting() {
  int32_t value = 0;
  if (long r = GetInteger(E ".31.8", true, &value)) return r;
  settings_.MonochromeFreemodeSetting = value == 2 ? 1 : 2;
  return 0;
}

long CPSWDevCommOption::refresh_xcm_svc_mon_service_detail_setting2() {
  const char* oids[] = {E ".31.6.0", E ".31.5.0"};
  long values[2] = {-1, -1};
  const long r = getValuesInteger(oids, values, 2);
  if (values[0] >= 0) settings_.SvcMonSIPFAXMaxAddressNum = static_cast<int32_t>(values[0]);
  if (values[1] >= 0) settings_.SvcMonFAXMaxAddressNum = static_cast<int32_t>(values[1]);
  return r;
}

long CPSWDevCommOption::refresh_qv_prop_cardifExtPDI() {
  const char* oids[] = {E ".121.960.101.1.0", E ".121.960.101.2.0", E ".121.960.101.3.0", E ".121.960.101.4.0",
                        E ".121.960.101.5.0"};
  long values[5] = {-1, -1, -1, -1, -1};
  const long r = getValuesInteger(oids, values, 5);
  for (int i = 0; i < 5; ++i)
    if (values[i] >= 0) settings_.CardifExtPDIInfo[i] = static_cast<int32_t>(values[i]);
  return r;
}

long CPSWDevCommOption::get_prop_mib_version() {
  return GetText(E ".121.940", true, prop_mib_version_, sizeof prop_mib_version_);
}

long CPSWDevCommOption::refresh_SoftwareKeyStatus() {
  const char* oids[] = {E ".71.1.1.2.1"};
  long value = -1;
  if (long r = getValuesInteger(oids, &value, 1)) return r;
  if (value >= 0) settings_.SoftwareKeyStatus_Tembari = static_cast<int32_t>(value);
  return 0;
}

// ---- the concrete reader ----

long CPSWUniversalOption::Init(IPmcNetworkAddress::EProtocol protocol, const char* address, IPSWPluginUSM* usm,
                               unsigned long timeout, unsigned long retries, unsigned long max_size) {
  if (long r = CPSWDevCommOption::Init(protocol, address, usm, timeout, retries, max_size)) return r;
  return is_supported_device();
}

long CPSWUniversalOption::is_supported_device() {
  int result = 0;
  PmcOwned<PmcGetData> request(pmc_create_get_data(&result));
  if (!request) {
    PSWLog(kPSWLogModule, kPmcLogError, "pmc_create_get_data()");
    return result;
  }
  int32_t found = 0;
  if (int r = request->resolve_protocol(address_, &found)) return r;
  if (found != protocol_) return kPmcBadArgument;
  char text[kPmcDataBufferSize] = {};
  if (long r = GetText("1.3.6.1.2.1.1.2", true, text, sizeof text)) return r;
  if (JudgeDeviceType(text) != kPSWSupported) return kPmcBadArgument;
  PmcCopyField(bound_oid_, sizeof bound_oid_, text);
  return 0;
}

PSWAccessDeviceType CPSWUniversalOption::JudgeDeviceType(const char* sys_object_id) {
  static constexpr char kFamily[] = "1.3.6.1.4.1.18334.1.1.";
  if (!sys_object_id) return kPSWNotSupported;
  if (std::strncmp(sys_object_id, kFamily, sizeof kFamily - 1) == 0) return kPSWSupported;
  return PSWPassesEnterpriseRule(sys_object_id) ? kPSWSupported : kPSWNotSupported;
}

bool CPSWUniversalOption::is_supported_OID(const char* oid) {
  if (!oid) return true;
  return std::strncmp(bound_oid_, oid, std::strlen(oid)) == 0;
}

long CPSWUniversalOption::get_option(const char* name, const char** out, int index) {
  if (!name || !out) return kPmcBadArgument;
  return CPSWDevCommOption::get_option(name, out, index);
}
long CPSWUniversalOption::get_option(const char* name, long* out, int index) {
  if (!name || !out) return kPmcBadArgument;
  return CPSWDevCommOption::get_option(name, out, index);
}
long CPSWUniversalOption::get_option(const char* name, bool* out, int index) {
  if (!name || !out) return kPmcBadArgument;
  return CPSWDevCommOption::get_option(name, out, index);
}

#undef E
