// The bound printer's options by name, from what the last refresh stored.
// Names are matched byte for byte; each type has its own vocabulary.
#include <cstring>
#include <functional>
#include <string_view>

#include "api/dev_comm_option.h"

namespace {

constexpr long kIndexOutOfRange = -11;

bool AnyDevice(const CPSWDevCommOption& o, std::initializer_list<int> indexes) {
  for (int i : indexes)
    if (o.has_device_index(i, nullptr)) return true;
  return false;
}

bool HasUnit(const CPSWDevCommOption& o, std::initializer_list<int32_t> values) {
  for (int32_t unit : o.units().proprietary)
    for (int32_t v : values)
      if (unit == v) return true;
  return false;
}

}  // namespace

long CPSWDevCommOption::get_option(const char* name, const char** out, int index) {
  if (!name || !out) return kPmcBadArgument;
  const std::string_view n = name;
  struct Plain {
    std::string_view name;
    const char* text;
  };
  const Plain plain[] = {{"PrinterRomVersion", rom_version_}, {"SysName", sys_name_},
                         {"SysLocation", sys_location_},      {"SysDescr", sys_descr_},
                         {"SysObjectID", sys_object_id_},     {"QVPropMibVersion", prop_mib_version_}};
  for (const Plain& p : plain)
    if (n == p.name) {
      *out = p.text;
      return 0;
    }
  const bool per_tray = n == "InputTrayName" || n == "InputTrayDescription" || n == "InputTrayMediaType";
  if (!per_tray) return kPmcNotSupported;
  if (index < 0 || static_cast<size_t>(index) >= input_trays_.size()) return kIndexOutOfRange;
  const InputTray& tray = input_trays_[static_cast<size_t>(index)];
  *out = n == "InputTrayName" ? tray.name : n == "InputTrayDescription" ? tray.description : tray.media_type;
  return 0;
}

long CPSWDevCommOption::get_option(const char* name, unsigned long* out, int) {
  if (!name || !out) return kPmcBadArgument;
  return kPmcNotSupported;
}

long CPSWDevCommOption::get_option(const char* name, long* out, int index) {
  if (!name || !out) return kPmcBadArgument;
  const std::string_view n = name;
  const Settings& s = settings_;
  struct Tray {
    std::string_view name;
    int32_t InputTray::*field;
  };
  static constexpr Tray kTray[] = {
      {"InputTrayIndex", &InputTray::ordinal},
      {"InputTrayType", &InputTray::type},
      {"InputTrayMaxCapacityInSheets", &InputTray::max_capacity},
      {"InputTrayCurrentLevelInPercent", &InputTray::level},
      {"InputTrayMediaSize", &InputTray::medium_size},
      {"InputTrayMediaDirection", &InputTray::medium_direction},
      {"InputTrayMediaDimFeedDirChosen", &InputTray::feed},
      {"InputTrayMediaDimXFeedDirChosen", &InputTray::cross_feed},
  };
  if (n == "MemorySizeInKByte") return *out = s.MemorySizeInKByte, 0;
  if (n == "MemorySizeInMByte") return *out = s.MemorySizeInKByte / 1024, 0;
  if (n == "NumberOfInputTray") return *out = static_cast<long>(input_trays_.size()), 0;
  for (const Tray& t : kTray) {
    if (n != t.name) continue;
    if (index < 0 || static_cast<size_t>(index) >= input_trays_.size()) return kIndexOutOfRange;
    *out = input_trays_[static_cast<size_t>(index)].*t.field;
    return 0;
  }
  if (n == "FAXSIPStatus") {
    int status = 0;
    *out = has_device_index(141, &status) ? status : 0;
    return 0;
  }
  if (n == "FinisherType") {
    static constexpr std::pair<int, long> kTypes[] = {{175, 9}, {181, 11}, {184, 10}, {185, 12}, {188, 13}, {193, 14}};
    *out = 0;
    for (const auto& [device, type] : kTypes)
      if (has_device_index(device, nullptr)) {
        *out = type;
        break;
      }
    return 0;
  }
  struct Stored {
    std::string_view name;
    int32_t value;
  };
  const Stored stored[] = {
      {"PrinterRomVersionMajor", s.PrinterRomVersionMajor},
      {"PrinterRomVersionMinor", s.PrinterRomVersionMinor},
      {"PrinterRomVersionRevision", s.PrinterRomVersionRevision},
      {"PaperSizeGroupSetting", s.PaperSizeGroupSetting},
      {"PaperSize8KSetting", s.PaperSize8KSetting},
      {"PrintLimitedColorSetting", s.PrintLimitedColorSetting},
      {"PrintLimitedOffCoating1", s.PrintLimitedOffCoating1},
      {"PrintLimitedOffTabPaper", s.PrintLimitedOffTabPaper},
      {"EnvelopeTraySetting", s.EnvelopeTraySetting},
      {"FinisherBookletImpression", s.FinisherBookletImpression},
      {"UserPromptSetting", s.UserPromptSetting},
      {"MinPasswordLength", s.MinPasswordLength},
      {"SpeedModeSetting", s.SpeedModeSetting},
      {"MonochromeFreemodeSetting", s.MonochromeFreemodeSetting},
      {"UseEnvelopeAsPaperType", s.UseEnvelopeAsPaperType},
      {"LongSizePrintDetection", s.LongSizePrintDetection},
      {"SvcMonSIPFAXMaxAddressNum", s.SvcMonSIPFAXMaxAddressNum},
      {"SvcMonFAXMaxAddressNum", s.SvcMonFAXMaxAddressNum},
      {"EmbeddedFAXServiceStatus", s.EmbeddedFAXServiceStatus},
      {"CardifExtPDIInfo1", s.CardifExtPDIInfo[0]},
      {"CardifExtPDIInfo2", s.CardifExtPDIInfo[1]},
      {"CardifExtPDIInfo3", s.CardifExtPDIInfo[2]},
      {"CardifExtPDIInfo4", s.CardifExtPDIInfo[3]},
      {"CardifExtPDIInfo5", s.CardifExtPDIInfo[4]},
      {"MonopolyMailboxBin", s.MonopolyMailboxBin},
      {"AddressDataMaxVolume", s.AddressDataMaxVolume},
      {"SmallTraySetting", s.SmallTraySetting},
      {"TrimmingShiftValueStationaryPaper", s.TrimmingShiftValueStationaryPaper},
      {"TrimmingShiftValueThickPaper", s.TrimmingShiftValueThickPaper},
      {"SoftwareKeyStatus_Tembari", s.SoftwareKeyStatus_Tembari},
  };
  for (const Stored& item : stored)
    if (n == item.name) return *out = item.value, 0;
  return kPmcNotSupported;
}

long CPSWDevCommOption::get_option(const char* name, bool* out, int) {
  if (!name || !out) return kPmcBadArgument;
  const std::string_view n = name;
  const Units& u = units_;
  const auto fin = [&](int unit) { return u.finisher[unit]; };
  const auto ok = [&](int unit) { return u.available[unit]; };
  const bool finisher_device = AnyDevice(*this, {175, 184, 181, 185, 188, 193});
  struct Answer {
    std::string_view name;
    std::function<bool()> value;
  };
  const Answer answers[] = {
      {"Scanner", [&] { return has_device_index(102, nullptr); }},
      {"Copier", [&] { return has_device_index(103, nullptr); }},
      {"FAXUnit", [&] { return has_device_index(104, nullptr); }},
      {"HardDisk", [&] { return has_device_index(11, nullptr); }},
      {"RamDisk", [&] { return has_device_index(3, nullptr); }},
      {"DuplexModule", [&] { return u.DuplexModule; }},
      {"OffsetCatch", [&] { return u.OffsetCatch; }},
      {"InTrayMSI", [&] { return u.InTrayMSI; }},
      {"InTrayExistTTM", [&] { return HasUnit(*this, {135}); }},
      {"InTrayExistHCF", [&] { return HasUnit(*this, {107}); }},
      {"InTrayExistHCF2", [&] { return HasUnit(*this, {133}); }},
      {"InTrayExistHCFA3", [&] { return HasUnit(*this, {136}); }},
      {"InTrayExistHCFPF35", [&] { return HasUnit(*this, {167}); }},
      {"InTrayExistHCFPF32", [&] { return HasUnit(*this, {163}); }},
      {"InTrayExistHCFPF31", [&] { return HasUnit(*this, {169}); }},
      {"InTrayExistSTM", [&] { return HasUnit(*this, {179}); }},
      {"InTrayExistHCF21", [&] { return HasUnit(*this, {186}); }},
      {"InTrayExistHTMA4GPF", [&] { return HasUnit(*this, {187}); }},
      {"InTrayExistHCFPF36", [&] { return HasUnit(*this, {189, 190}); }},
      {"InTrayExistHCFPF36Long", [&] { return HasUnit(*this, {190}); }},
      {"OutTrayMailBox", [&] { return u.OutTrayMailBox; }},
      {"InTrayExistHCFPF35Tandem", [&] { return HasUnit(*this, {176}); }},
      {"InTrayExistHCFPF36Tandem", [&] { return HasUnit(*this, {191, 192}); }},
      {"InTrayExistHCFPF36TandemLong", [&] { return HasUnit(*this, {192}); }},
      {"OutTrayOffsetCatch", [&] { return AnyDevice(*this, {171, 132}); }},
      {"OutTrayCenter2", [&] { return !finisher_device && AnyDevice(*this, {168, 132}); }},
      {"FAXLineSwitchKit", [&] { return u.FAXLineSwitchKit; }},
      {"OutTraySide", [&] { return has_device_index(113, nullptr); }},
      {"GBCPuncher", [&] { return fin(15); }},
      {"Finisher", [&] { return finisher_device; }},
      {"AvailableStaple", [&] { return ok(2); }},
      {"AvailablePunch", [&] { return ok(3) || ok(6) || ok(12); }},
      {"AvailablePunchHole2", [&] { return ok(3); }},
      {"AvailablePunchHole3", [&] { return ok(12); }},
      {"AvailablePunchHole4", [&] { return ok(6); }},
      {"AvailableFolder", [&] { return ok(9); }},
      {"AvailableBooklet", [&] { return ok(7) && ok(8); }},
      {"FinisherStaple", [&] { return fin(2); }},
      {"FinisherPunch", [&] { return fin(3) || fin(4) || fin(5) || fin(12) || fin(6); }},
      {"FinisherPunchHole2", [&] { return fin(3); }},
      {"FinisherPunchHole3", [&] { return fin(12); }},
      {"FinisherPunchHole4", [&] { return fin(6); }},
      {"FinisherBooklet", [&] { return fin(8); }},
      {"FinisherFolder", [&] { return fin(9); }},
      {"FinisherStacker", [&] { return fin(1); }},
      {"FinisherPunchHole2_3", [&] { return fin(4); }},
      {"FinisherPunchHole2_4", [&] { return fin(5); }},
      {"FinisherBookletStapler", [&] { return fin(7); }},
      {"FinisherInterposer", [&] { return fin(10); }},
      {"OutTrayHCS", [&] { return fin(11); }},
      {"OutTrayHCS2", [&] { return fin(16); }},
      {"OutTrayICP", [&] { return fin(15); }},
      {"TrimmerSquareFold", [&] { return fin(13) || fin(14); }},
      {"FinisherPinlessStapler", [&] { return fin(20); }},
      {"GBCSpartaPunch", [&] { return fin(17); }},
      {"FinSheetTrimmer", [&] { return fin(18); }},
      {"FinCreaser", [&] { return fin(19); }},
  };
  for (const Answer& a : answers)
    if (n == a.name) {
      *out = a.value();
      return 0;
    }
  return kPmcNotSupported;
}
