#include "pclxl/job/start/xl_job_settings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "module/entry/common_exports.h"
#include "module/entry/module_services.h"
#include "pclxl/job/start/job_info_extension.h"
#include "pclxl/job/start/option_keyword.h"
#include "module/placement/setting_or_zero.h"
#include "module/settings/setting_helpers.h"
#include "velwin/sysinfo.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr std::string_view kTrue{"True", 5};  // compared with its zero

bool Is(XlDevData* dev, uint16_t id, int64_t expected) { return SettingOrZero(dev, id) == expected; }
int32_t Flag(XlDevData* dev, uint16_t id) { return SettingOrZero(dev, id) != 0 ? 1 : 0; }

// Whether the description attribute reads "True"; absent reads as false.
bool AttributeTrue(XlDevData* dev, const char* keyword, bool* present = nullptr) {
  auto get = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  char buffer[64] = {};
  const bool found = get != nullptr && get(dev->pdev, keyword, sizeof buffer - 1, buffer) != 0;
  if (present != nullptr) *present = found;
  return found && std::memcmp(buffer, kTrue.data(), kTrue.size()) == 0;
}

// A keyword to number table: the first row that matches, else `other`.
struct Word {
  std::string_view text;
  int32_t value;
};
template <std::size_t N>
int32_t Lookup(const std::string& text, const Word (&table)[N], int32_t other) {
  for (const Word& row : table)
    if (row.text == text) return row.value;
  return other;
}

int32_t ReadJobType(XlDevData* dev) {
  static constexpr Word kTypes[] = {{"SecurePrint", 1},    {"SamplePrint", 2}, {"SaveToMailBox", 3},
                                    {"PrivateMailBox", 4}, {"PublicMailBox", 5}, {"Fax", 6},
                                    {"DelayedPrint", 7}};
  auto get = CommonExport<PFN_CwrapperGetJobTypeFromJobInfo>(kGetJobTypeFromJobInfo);
  char buffer[64] = {};
  if (get == nullptr || !get(dev->pdev, sizeof buffer - 1, buffer)) return 0;
  return Lookup(buffer, kTypes, 0);
}

bool ReadLayout(XlDevData* dev, JobSettings* job) {
  job->greyTolerance = Flag(dev, SettingId::kGreyTolerance);
  switch (SettingOrZero(dev, SettingId::kOutputColor)) {
    case 0: case 4: case 5: case 6: case 7: case 8: case 9: job->colorMode = kJobColorAuto; break;
    case 1: job->colorMode = kJobColorMono; break;
    case 2: job->colorMode = kJobColorColor; break;
    case 3: job->colorMode = job->greyTolerance ? kJobColorAuto : kJobColorColor; break;
    default: return false;
  }
  switch (SettingOrZero(dev, SettingId::kDuplex)) {
    case 1: job->duplex = 1; break;
    case 2: case 3: job->duplex = 2; break;
    default: return false;
  }
  const int64_t pages = SettingOrZero(dev, SettingId::kNupPages);
  if (pages != 1 && pages != 2 && pages != 4 && pages != 8 && pages != 9 && pages != 16 && pages != 32) return false;
  job->pagesPerSheet = static_cast<uint16_t>(pages);
  const int64_t kind = SettingOrZero(dev, SettingId::kPageComposeType);
  if (kind < 0 || kind > 2) return false;
  job->poster = kind == 1;
  job->booklet = kind == 2;
  if (job->poster) {
    switch (SettingOrZero(dev, SettingId::kPosterTiles)) {
      case 258: job->posterTilesX = 2; job->posterTilesY = 1; break;
      case 514: job->posterTilesX = job->posterTilesY = 2; break;
      case 771: job->posterTilesX = job->posterTilesY = 3; break;
      case 1028: job->posterTilesX = job->posterTilesY = 4; break;
      default: return false;
    }
    job->posterCutMarks = Flag(dev, SettingId::kPosterCutMarks);
  }
  if (job->booklet) {
    int64_t mode = 0;
    if (!ReadSettingNumberAs(dev, SettingId::kBookletDivide, Qvpf::kSettingByte, 1, &mode) || mode < 0 || mode > 2) return false;
    job->signatureMode = static_cast<int32_t>(mode);
    if (mode == 1) job->sheetsPerSignature = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kAutoDivideThreshold));
    if (mode == 2) job->sheetsPerSignature = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kBookletThreshold));
  }
  job->customPaper = Is(dev, SettingId::kOutputPaperSize, 267) && job->pagesPerSheet == 1 && !job->booklet;
  job->skipBlankPages = Flag(dev, SettingId::kSkipBlankPages);
  return true;
}

bool ReadCover(XlDevData* dev, JobSettings* job) {
  const bool interposer = AttributeTrue(dev, "*CapSupport_INTERPOSER_BY_PDL:");
  if (IsSelvorPlatform() && IsTunmoPlatform()) {
    job->coverTray = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kInterposerCoverTray));
    if (!interposer || !Is(dev, SettingId::kInterposerCover, 1)) return true;
    switch (SettingOrZero(dev, SettingId::kInterposerCoverKind)) {
      case 0: job->coverMode = 2; return true;
      case 1: job->coverMode = 1; return true;
      case 3: job->coverMode = 3; return true;
      default: return false;
    }
  }
  if (interposer && Is(dev, SettingId::kInterposerCover, 1)) {
    job->coverMode = Flag(dev, SettingId::kInterposerCoverKind) ? 1 : 2;
    job->coverTray = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kInterposerCoverTray));
    return true;
  }
  const int64_t mode = SettingOrZero(dev, SettingId::kCoverMode);
  if (mode < 0 || mode > 2) return false;
  job->coverMode = static_cast<int32_t>(mode);
  job->coverTray = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kCoverTray));
  return true;
}

bool StringSet(XlDevData* dev, uint16_t id) {
  const WCHAR* text = nullptr;
  return ReadSettingString(dev, id, &text) && text != nullptr && text[0] != 0;
}

// End sheet, inserted sheets, stamps, the six page items and the layout
// flags: values the core and the encoder read from the block.
void ReadSheetsAndMarks(XlDevData* dev, JobSettings* job) {
  const bool interposer = AttributeTrue(dev, "*CapSupport_INTERPOSER_BY_PDL:");
  if (interposer && Is(dev, SettingId::kInterposerClosing, 1)) {
    job->closingInsertOn = 1;
    job->closingInsertTray = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kClosingInsertTray));
  }
  if (interposer && Is(dev, SettingId::kInterposerInsertList, 1)) {
    job->insertListOn = 1;
    job->insertListTray = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kInsertListTray));
    for (std::size_t i = 0; i < kInsertedSheetSlots; ++i)
      job->insertSheets[i] = static_cast<uint16_t>(SettingOrZero(dev, static_cast<uint16_t>(1834 + i)));
  }
  if (StringSet(dev, SettingId::kStampName) && (StringSet(dev, SettingId::kStampText) || StringSet(dev, SettingId::kStampFont))) {
    (Flag(dev, SettingId::kStampKind) ? job->stampKindA : job->stampKindB) = 1;
    job->stampValue = static_cast<int32_t>(SettingOrZero(dev, SettingId::kStampValue));
    job->stampPattern = static_cast<int32_t>(SettingOrZero(dev, SettingId::kWatermarkTransparency));
  }
  for (std::size_t i = 0; i < kHeaderFooterItems; ++i) {
    // An item that is off has no place (0 would repeat it over the page).
    job->headerFooterItems[i] = 0xFFFF;
    if (Flag(dev, static_cast<uint16_t>(1296 + i))) {
      job->headerFooterItemsOn = 1;
      // A position code holds its column in the high byte: read whole.
      int64_t position = 0;
      ReadSettingNumberAs(dev, static_cast<uint16_t>(351 + i), Qvpf::kSettingUShort, 2, &position);
      job->headerFooterItems[i] = static_cast<uint16_t>(position);
    }
  }
  job->bookletHeaderFooterSwitch = job->headerFooterItemsOn && job->booklet && job->pagesPerSheet == 1 &&
                                   AttributeTrue(dev, "*CapSupport_SWITCH_BOOKLET_HEADERFOOTER:");
  job->borderless = Is(dev, SettingId::kMargins, 1);
  job->customMargins = Is(dev, SettingId::kUserMargins, 1);
}

// Booklet finishing by the job header: booklet kind 1 on a device that
// takes it, with the combined-finishing attribute deciding the setting.
void ReadBookletFinishing(XlDevData* dev, JobSettings* job) {
  if (!job->booklet || job->signatureMode != 1 || !AttributeTrue(dev, "*CapSupport_VJCL_BKTP:")) return;
  bool present = false;
  const bool combo = AttributeTrue(dev, "*CapSupport_COMBO_BKLT_FINISHING:", &present);
  int64_t finishing = 0;
  if (combo) {
    ReadSettingNumberAs(dev, SettingId::kFoldStapleMultiple, Qvpf::kSettingByte, 1, &finishing);
    job->bookletFinishingByJcl = finishing == 2;
  } else {
    job->bookletFinishingByJcl = Flag(dev, SettingId::kBookletFinishingByJcl);
  }
}

void ReadDualColour(XlDevData* dev, XlJobExtras* xl) {
  static constexpr Word kColours[] = {{"DualColorRed", 1},  {"DualColorBlue", 2},    {"DualColorGreen", 3},
                                      {"DualColorCyan", 4}, {"DualColorMagenta", 5}, {"DualColorYellow", 6}};
  xl->dualColour = OptionKeyword(dev, "DualColorPrint") == "On";
  if (!xl->dualColour) return;
  xl->dualColourCode = Lookup(OptionKeyword(dev, "OutputColor"), kColours, 0);
  xl->dualColourSaturation = OptionKeyword(dev, "DualColorMode") == "Saturation";
}

}  // namespace

uint32_t XlGetPdlVersion(XlDevData* dev) {
  if (dev == nullptr) return kXlPdlVersionLowest;
  const auto raw = static_cast<uint32_t>(SettingOrZero(dev, SettingId::kFontOptions));
  return std::clamp(raw, kXlPdlVersionLowest, kXlPdlVersionHighest);
}

int XlReadJobSettings(XlDevData* dev, uint32_t pdlVersion) {
  if (dev == nullptr) return -1;
  if (pdlVersion < kXlPdlVersionLowest || pdlVersion > kXlPdlVersionHighest) return -1;
  JobSettings* job = &dev->jobSettings;
  XlJobExtras* xl = &dev->xlJob;
  job->pdlVersion = pdlVersion;
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (GetVersionExW(&os)) {
    job->systemMajor = static_cast<uint16_t>(os.dwMajorVersion);
    job->systemMinor = static_cast<uint16_t>(os.dwMinorVersion);
  }
  if (!ReadLayout(dev, job) || !ReadCover(dev, job)) return -1;
  ReadSheetsAndMarks(dev, job);
  ReadBookletFinishing(dev, job);
  xl->fprsA = Is(dev, SettingId::kFprsA, 1) ? 1 : 0;
  xl->fprsB = Is(dev, SettingId::kFillGraphicsMode, 1) ? 1 : 0;
  xl->formJob = Is(dev, SettingId::kPrintTypeForm, 1) ? 1 : 0;
  job->nupValue326 = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kStapleEdge));
  job->nupValue344 = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kPunchEdge));
  job->copies = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kCopies));
  job->collate = Is(dev, SettingId::kCollate, 1) ? 1 : 0;
  job->setting1320On = Is(dev, SettingId::kTonerSave, 1) ? 1 : 0;
  // The driver makes the copies only where the printer does not.
  bool printerCopies = SettingOrZero(dev, SettingId::kPrinterCopies) != 0;
  if (IsSelvorPlatform()) printerCopies = SettingOrZero(dev, SettingId::kPrinterCopies) != 0 && SettingOrZero(dev, SettingId::kPrinterCopiesPair) != 0;
  job->driverCollation = job->copies != 1 && job->collate && !printerCopies;
  // Setting 1312: the sheets go out last first (the core's order of the
  // held pages); a duplex job's lone front gets a blank back, so that the
  // reversed sheets still pair their pages.
  job->reverseOrder = Flag(dev, SettingId::kReverseOrder) ? 1 : 0;
  if (IsSelvorPlatform())
    job->manualDuplex = job->duplex == 2 && OptionKeyword(dev, "pfsst_ManualDuplex") == "True" && SettingOrZero(dev, SettingId::kManualDuplex) != 0;
  const bool tmbData = !dev->jobManagement.first.empty() || !dev->jobManagement.second.empty();
  job->tmbMode = Flag(dev, SettingId::kTmbMode) && tmbData;
  job->holdPages =
      job->driverCollation || job->reverseOrder || job->tmbMode || (IsSelvorPlatform() && job->manualDuplex);
  job->jobOutputAtEnd = job->bookletFinishingByJcl || job->tmbMode;
  xl->orientationComment = SettingOrZero(dev, SettingId::kOrientationComment) != 0 && !xl->formJob;
  job->jobType = ReadJobType(dev);
  job->pclNewSection = AttributeTrue(dev, "*CapSupport_PCL_NEWSECTION_COMMAND:");
  ReadDualColour(dev, xl);
  static constexpr Word kMethods[] = {{"Type1", 1}, {"Type2", 3}, {"Type3", 2}, {"Type4", 0}};
  job->transparencyMethod = Lookup(OptionKeyword(dev, "TransparentProcessMethod"), kMethods, 0);
  xl->passThrough = Flag(dev, SettingId::kPassThrough);
  xl->errorReport = Flag(dev, SettingId::kErrorReport);
  xl->resolutionX = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kResolutionX));
  xl->resolutionY = static_cast<uint16_t>(SettingOrZero(dev, SettingId::kResolutionY));
  xl->infoExtension = ReadJobInfoExtension(dev);
  return 0;
}
