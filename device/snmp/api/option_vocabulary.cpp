// The bound printer's options by name, from what the last refresh stored.
// Names are matched byte for byte; each type has its own vocabulary.
#include <cstring>
#include <string_view>

#include "api/dev_comm_option.h"

namespace {

constexpr long kIndexOutOfRange = -11;

bool AnyDevice(const CPSWDevCommOption& o, std::initializer_list<int> indexes) {
  for (int i : indexes)
    if (o.has_device_index(i, nullptr)) return true;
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
  if (n == "MemorySizeInKByte") {
    *out = s.MemorySizeInKByte;
    return 0;
  }
  if (n == "MemorySizeInMByte") {
    *out = s.MemorySizeInKByte / 1024;
    return 0;
  }
  if (n == "NumberOfInputTray") {
    *out = static_cast<long>(input_trays_.size());
    return 0;
  }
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
    if (n == item.name) {
      *out = item.value;
      return 0;
    }
  return kPmcNotSupported;
}

long CPSWDevCommOption::get_option(const char* name, bool* out, int) {
  if (!name || !out) return kPmcBadArgument;
  const std::string_view n = name;
  const Units& u = units_;
  const auto device = [&](int index) { return has_device_index(index, nullptr); };
  const bool finisher_device = AnyDevice(*this, {175, 184, 181, 185, 188, 193});
  struct Answer {
    std::string_view name;
    bool value;
  };
  const Answer answers[] = {
      {"Scanner", device(102)},
      {"Copier", device(103)},
      {"FAXUnit", device(104)},
      {"HardDisk", device(11)},
      {"RamDisk", device(3)},
      {"DuplexModule", u.DuplexModule},
      {"OffsetCatch", u.OffsetCatch},
      {"InTrayMSI", u.InTrayMSI},
      {"InTrayExistTTM", u.InTrayExistTTM},
      {"InTrayExistHCF", u.InTrayExistHCF},
      {"InTrayExistHCF2", u.InTrayExistHCF2},
      {"InTrayExistHCFA3", u.InTrayExistHCFA3},
      {"InTrayExistHCFPF35", u.InTrayExistHCFPF35},
      {"InTrayExistHCFPF32", u.InTrayExistHCFPF32},
      {"InTrayExistHCFPF31", u.InTrayExistHCFPF31},
      {"InTrayExistSTM", u.InTrayExistSTM},
      {"InTrayExistHCF21", u.InTrayExistHCF21},
      {"InTrayExistHTMA4GPF", u.InTrayExistHTMA4GPF},
      {"InTrayExistHCFPF36", u.InTrayExistHCFPF36},
      {"InTrayExistHCFPF36Long", u.InTrayExistHCFPF36Long},
      {"OutTrayMailBox", u.OutTrayMailBox},
      {"InTrayExistHCFPF35Tandem", u.InTrayExistHCFPF35Tandem},
      {"InTrayExistHCFPF36Tandem", u.InTrayExistHCFPF36Tandem},
      {"InTrayExistHCFPF36TandemLong", u.InTrayExistHCFPF36TandemLong},
      {"OutTrayOffsetCatch", AnyDevice(*this, {171, 132})},
      {"OutTrayCenter2", !finisher_device && AnyDevice(*this, {168, 132})},
      {"FAXLineSwitchKit", u.FAXLineSwitchKit},
      {"OutTraySide", device(113)},
      {"GBCPuncher", u.GBCPuncher},
      {"Finisher", finisher_device},
      {"AvailableStaple", u.AvailableStaple},
      {"AvailablePunch", u.AvailablePunch},
      {"AvailablePunchHole2", u.AvailablePunchHole2},
      {"AvailablePunchHole3", u.AvailablePunchHole3},
      {"AvailablePunchHole4", u.AvailablePunchHole4},
      {"AvailableFolder", u.AvailableFolder},
      {"AvailableBooklet", u.BookletStaplerAvailable && u.BookletMakerAvailable},
      {"FinisherStaple", u.FinisherStaple},
      {"FinisherPunch", u.FinisherPunchHole2 || u.FinisherPunchHole2_3 || u.FinisherPunchHole2_4 ||
                            u.FinisherPunchHole3 || u.FinisherPunchHole4},
      {"FinisherPunchHole2", u.FinisherPunchHole2},
      {"FinisherPunchHole3", u.FinisherPunchHole3},
      {"FinisherPunchHole4", u.FinisherPunchHole4},
      {"FinisherBooklet", u.FinisherBooklet},
      {"FinisherFolder", u.FinisherFolder},
      {"FinisherStacker", u.FinisherStacker},
      {"FinisherPunchHole2_3", u.FinisherPunchHole2_3},
      {"FinisherPunchHole2_4", u.FinisherPunchHole2_4},
      {"FinisherBookletStapler", u.FinisherBookletStapler},
      {"FinisherInterposer", u.FinisherInterposer},
      {"OutTrayHCS", u.OutTrayHCS},
      {"OutTrayHCS2", u.OutTrayHCS2},
      {"OutTrayICP", u.GBCPuncher},
      {"TrimmerSquareFold", u.Trimmer || u.SquareFold},
      {"FinisherPinlessStapler", u.FinisherPinlessStapler},
      {"GBCSpartaPunch", u.GBCSpartaPunch},
      {"FinSheetTrimmer", u.FinSheetTrimmer},
      {"FinCreaser", u.FinCreaser},
  };
  for (const Answer& a : answers)
    if (n == a.name) {
      *out = a.value;
      return 0;
    }
  return kPmcNotSupported;
}
