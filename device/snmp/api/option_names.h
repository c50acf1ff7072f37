#pragma once
// The option vocabulary's names by type, in the order the vocabulary
// answers them; per-tray names take an input-tray index.
#include <string_view>

inline constexpr std::string_view kPSWTextOptions[] = {"PrinterRomVersion", "SysName", "SysLocation", "SysDescr",
                                                       "SysObjectID", "QVPropMibVersion"};
inline constexpr std::string_view kPSWTextTrayOptions[] = {"InputTrayName", "InputTrayDescription",
                                                           "InputTrayMediaType"};
inline constexpr std::string_view kPSWIntegerOptions[] = {
    "MemorySizeInKByte", "MemorySizeInMByte", "NumberOfInputTray", "PrinterRomVersionMajor",
    "PrinterRomVersionMinor", "PrinterRomVersionRevision", "FAXSIPStatus", "PaperSizeGroupSetting",
    "PaperSize8KSetting", "PrintLimitedColorSetting", "PrintLimitedOffCoating1", "PrintLimitedOffTabPaper",
    "EnvelopeTraySetting", "FinisherBookletImpression", "UserPromptSetting", "MinPasswordLength", "SpeedModeSetting",
    "MonochromeFreemodeSetting", "UseEnvelopeAsPaperType", "LongSizePrintDetection", "SvcMonSIPFAXMaxAddressNum",
    "SvcMonFAXMaxAddressNum", "EmbeddedFAXServiceStatus", "CardifExtPDIInfo1", "CardifExtPDIInfo2",
    "CardifExtPDIInfo3", "CardifExtPDIInfo4", "CardifExtPDIInfo5", "FinisherType", "MonopolyMailboxBin",
    "AddressDataMaxVolume", "SmallTraySetting", "TrimmingShiftValueStationaryPaper", "TrimmingShiftValueThickPaper",
    "SoftwareKeyStatus_Tembari"};
inline constexpr std::string_view kPSWIntegerTrayOptions[] = {
    "InputTrayIndex", "InputTrayType", "InputTrayMaxCapacityInSheets", "InputTrayCurrentLevelInPercent",
    "InputTrayMediaSize", "InputTrayMediaDirection", "InputTrayMediaDimFeedDirChosen",
    "InputTrayMediaDimXFeedDirChosen"};
inline constexpr std::string_view kPSWBooleanOptions[] = {
    "Scanner", "Copier", "FAXUnit", "HardDisk", "RamDisk", "DuplexModule", "OffsetCatch", "InTrayMSI",
    "InTrayExistTTM", "InTrayExistHCF", "InTrayExistHCF2", "InTrayExistHCFA3", "InTrayExistHCFPF35",
    "InTrayExistHCFPF32", "InTrayExistHCFPF31", "InTrayExistSTM", "InTrayExistHCF21", "InTrayExistHTMA4GPF",
    "InTrayExistHCFPF36", "InTrayExistHCFPF36Long", "OutTrayMailBox", "InTrayExistHCFPF35Tandem",
    "InTrayExistHCFPF36Tandem", "InTrayExistHCFPF36TandemLong", "OutTrayOffsetCatch", "OutTrayCenter2",
    "FAXLineSwitchKit", "OutTraySide", "GBCPuncher", "Finisher", "AvailableStaple", "AvailablePunch",
    "AvailablePunchHole2", "AvailablePunchHole3", "AvailablePunchHole4", "AvailableFolder", "AvailableBooklet",
    "FinisherStaple", "FinisherPunch", "FinisherPunchHole2", "FinisherPunchHole3", "FinisherPunchHole4",
    "FinisherBooklet", "FinisherFolder", "FinisherStacker", "FinisherPunchHole2_3", "FinisherPunchHole2_4",
    "FinisherBookletStapler", "FinisherInterposer", "OutTrayHCS", "OutTrayHCS2", "OutTrayICP", "TrimmerSquareFold",
    "FinisherPinlessStapler", "GBCSpartaPunch", "FinSheetTrimmer", "FinCreaser"};
