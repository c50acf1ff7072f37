#include "module/job/jobsettings/job_settings.h"

#include <string>
#include <string_view>

#include "module/entry/common_exports.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "velwin/sysinfo.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint32_t kCapBookletByJcl = 0x4000000;
constexpr uint32_t kCapInterposerByPdl = 0xFFFF0026;
constexpr uint32_t kCapComboBookletFinishing = 0xFFFF002D;
constexpr uint32_t kCapSwitchBookletHeaderFooter = 0xFFFF0035;
constexpr uint32_t kCapPclNewSection = 0xFFFF003C;

// Reads settings for one record; an unreadable number reads as 0, so that
// the value checks decide.
class Settings {
 public:
  explicit Settings(DEVDATA* devdata) : devdata_(devdata) {}
  int64_t Value(uint16_t id) const {
    int64_t value = 0;
    return ReadSettingNumber(devdata_, id, &value) ? value : 0;
  }
  int64_t Byte(uint16_t id) const { return Sized(id, Qvpf::kSettingByte, 1); }
  int64_t Word(uint16_t id) const { return Sized(id, Qvpf::kSettingUShort, 2); }
  int64_t Long(uint16_t id) const { return Sized(id, Qvpf::kSettingLong, 4); }
  int32_t Flag(uint16_t id) const { return Value(id) != 0 ? 1 : 0; }
  bool Is(uint16_t id, int64_t value) const { return Value(id) == value; }
  bool StringSet(uint16_t id) const {
    const WCHAR* text = nullptr;
    return ReadSettingString(devdata_, id, &text) && text[0] != 0;
  }
  bool Capability(uint32_t code) const { return IsCapabilitySupported(devdata_, code) != 0; }
  std::string Option(const char* feature) const {
    char buffer[128];
    return ReadOptionString(devdata_, feature, buffer, sizeof buffer) ? buffer : "";
  }

 private:
  int64_t Sized(uint16_t id, uint16_t type, uint32_t size) const {
    int64_t value = 0;
    return ReadSettingNumberAs(devdata_, id, type, size, &value) ? value : 0;
  }
  DEVDATA* devdata_;
};

int32_t JobTypeFromText(std::string_view text) {
  static constexpr struct {
    std::string_view text;
    int32_t type;
  } kTypes[] = {{"SecurePrint", kJobTypeSecurePrint},
                {"SamplePrint", kJobTypeSamplePrint},
                {"SaveToMailBox", kJobTypeMailbox},
                {"Fax", kJobTypeFax},
                {"DelayedPrint", kJobTypeDelayedPrint}};
  for (const auto& row : kTypes)
    if (row.text == text) return row.type;
  return kJobTypeNormal;
}

int32_t ReadJobType(DEVDATA* devdata) {
  auto getJobType = CommonExport<PFN_CwrapperGetJobTypeFromJobInfo>(kGetJobTypeFromJobInfo);
  char buffer[64] = {};
  if (getJobType == nullptr || !getJobType(devdata->pdev, sizeof buffer, buffer)) return kJobTypeNormal;
  buffer[sizeof buffer - 1] = 0;
  return JobTypeFromText(buffer);
}

bool IsPagesPerSheet(int64_t n) {
  return n == 1 || n == 2 || n == 4 || n == 8 || n == 9 || n == 16 || n == 32;
}

// Colour, duplex, pages per sheet, poster and booklet: the checked values.
bool ReadLayoutModes(const Settings& s, JobSettings* job) {
  job->greyTolerance = s.Flag(SettingId::kGreyTolerance);
  switch (s.Value(SettingId::kOutputColor)) {
    case 0: job->colorMode = kJobColorAuto; break;
    case 1: job->colorMode = kJobColorMono; break;
    case 2: job->colorMode = kJobColorColor; break;
    case 3: job->colorMode = job->greyTolerance ? kJobColorAuto : kJobColorColor; break;
    default: return false;
  }
  switch (s.Value(SettingId::kDuplex)) {
    case 1: job->duplex = 1; break;
    case 2:
    case 3: job->duplex = 2; break;
    default: return false;
  }
  const int64_t pages = s.Value(SettingId::kNupPages);
  if (!IsPagesPerSheet(pages)) return false;
  job->pagesPerSheet = static_cast<uint16_t>(pages);
  job->skipBlankPages = s.Flag(SettingId::kSkipBlankPages);

  const int64_t kind = s.Value(SettingId::kPageComposeType);
  if (kind < 0 || kind > 2) return false;
  job->poster = kind == 1;
  job->booklet = kind == 2;
  if (job->poster) {
    switch (s.Value(SettingId::kPosterTiles)) {
      case 514: job->posterTilesX = job->posterTilesY = 2; break;
      case 771: job->posterTilesX = job->posterTilesY = 3; break;
      case 1028: job->posterTilesX = job->posterTilesY = 4; break;
      default: return false;
    }
    job->posterCutMarks = s.Flag(SettingId::kPosterCutMarks);
  }
  if (job->booklet) {
    const int64_t mode = s.Byte(SettingId::kBookletDivide);
    if (mode > 2) return false;
    job->signatureMode = static_cast<int32_t>(mode);
    if (mode == 1) job->sheetsPerSignature = static_cast<uint16_t>(s.Value(SettingId::kAutoDivideThreshold));
    if (mode == 2) job->sheetsPerSignature = static_cast<uint16_t>(s.Value(SettingId::kBookletThreshold));
    const bool finishing =
        s.Capability(kCapComboBookletFinishing) ? s.Byte(SettingId::kFoldStapleMultiple) == 2 : s.Flag(SettingId::kBookletFinishingByJcl) != 0;
    job->bookletFinishingByJcl = s.Capability(kCapBookletByJcl) && mode == 1 && finishing;
  }
  return true;
}

bool ReadCovers(const Settings& s, JobSettings* job) {
  const bool interposer = s.Capability(kCapInterposerByPdl);
  if (interposer && s.Is(SettingId::kInterposerCover, 1)) {
    job->coverMode = s.Flag(SettingId::kInterposerCoverKind) ? 1 : 2;
    job->coverTray = static_cast<uint16_t>(s.Value(SettingId::kInterposerCoverTray));
  } else {
    const int64_t mode = s.Value(SettingId::kCoverMode);
    if (mode < 0 || mode > 2) return false;
    job->coverMode = static_cast<int32_t>(mode);
    job->coverTray = static_cast<uint16_t>(s.Value(SettingId::kCoverTray));
  }
  if (interposer && s.Is(SettingId::kInterposerClosing, 1)) {
    job->closingInsertOn = 1;
    job->closingInsertTray = static_cast<uint16_t>(s.Value(SettingId::kClosingInsertTray));
  }
  if (interposer && s.Is(SettingId::kInterposerInsertList, 1)) {
    job->insertListOn = 1;
    job->insertListTray = static_cast<uint16_t>(s.Value(SettingId::kInsertListTray));
    for (std::size_t i = 0; i < kInsertedSheetSlots; ++i)
      job->insertSheets[i] = static_cast<uint16_t>(s.Value(static_cast<uint16_t>(1834 + i)));
  }
  return true;
}

void ReadMarksAndHeaders(const Settings& s, JobSettings* job) {
  // A named watermark with something to draw: its text, or the bitmap file
  // a bitmap watermark names instead (it may carry no text).
  if (s.StringSet(SettingId::kStampName) && (s.StringSet(SettingId::kStampText) || s.StringSet(SettingId::kStampFont))) {
    (s.Flag(SettingId::kStampKind) ? job->stampKindA : job->stampKindB) = 1;
    job->stampValue = s.Flag(SettingId::kStampValue);
    job->stampPattern = s.Flag(SettingId::kWatermarkTransparency);
  }
  for (std::size_t i = 0; i < kHeaderFooterItems; ++i) {
    job->headerFooterItems[i] = 0xFFFF;
    if (s.Flag(static_cast<uint16_t>(1296 + i))) {
      job->headerFooterItemsOn = 1;
      // A position code holds its column in the high byte: read whole.
      job->headerFooterItems[i] = static_cast<uint16_t>(s.Word(static_cast<uint16_t>(351 + i)));
    }
  }
  job->bookletHeaderFooterSwitch = job->headerFooterItemsOn && job->booklet && job->pagesPerSheet == 1 &&
                                   s.Capability(kCapSwitchBookletHeaderFooter);
}

void ReadOutputOrder(DEVDATA* devdata, const Settings& s, JobSettings* job) {
  job->copies = static_cast<uint16_t>(s.Value(SettingId::kCopies));
  job->collate = s.Is(SettingId::kCollate, 1);
  job->driverCollation = job->copies != 1 && job->collate && IsSettingFlagPairOn(devdata) == 2;
  job->reverseOrder = static_cast<int32_t>(s.Long(SettingId::kReverseOrder));
  job->manualDuplex = job->duplex == 2 && s.Option("pfsst_ManualDuplex") == "True" && s.Flag(SettingId::kManualDuplex);
  job->tmbMode = s.Word(SettingId::kTmbMode) != 0 && job->tmbFilled;
  job->holdPages = job->driverCollation || job->reverseOrder || job->tmbMode || job->manualDuplex;
  job->jobOutputAtEnd = job->bookletFinishingByJcl || job->tmbMode;
}

void ReadOptions(const Settings& s, JobSettings* job) {
  const std::string emphasis = s.Option("Salientprint");
  job->emphasis = emphasis == "ShadeRedTextLight" ? 1 : emphasis == "ShadeRedTextDark" ? 2
                  : emphasis == "UnderlineRedText" ? 3 : 0;
  const std::string method = s.Option("TransparentProcessMethod");
  job->transparencyMethod = method == "Type1" ? 1 : method == "Type2" ? 3 : method == "Type3" ? 2 : 0;
}

}  // namespace

uint32_t GetPdlVersion(DEVDATA* devdata) {
  int64_t value = 0;
  ReadSettingNumberAs(devdata, SettingId::kFontOptions, Qvpf::kSettingLong, 4, &value);
  const uint32_t version = static_cast<uint32_t>(value);
  if (version > kPdlVersionHighest) return kPdlVersionHighest;
  if (version < kPdlVersionLowest) return kPdlVersionLowest;
  return version;
}

int GetPatternResolution(DEVDATA* devdata) {
  const Settings s(devdata);
  const int64_t resolution = s.Is(SettingId::kPatternResolutionFromPrintQuality, 1) ? s.Value(SettingId::kPrintQuality) : s.Value(SettingId::kPatternResolution);
  return resolution == 0 ? 200 : static_cast<int>(resolution);
}

int GetCapabilityFlag(DEVDATA* devdata, uint32_t code) {
  return code == 16 ? 1 : IsCapabilitySupported(devdata, code);
}

int ReadJobSettings(DEVDATA* devdata, uint32_t version) {
  if (devdata == nullptr || version < kPdlVersionLowest || version > kPdlVersionHighest) return -1;
  JobSettings* job = &devdata->jobSettings;
  // What the document start, the job-management data and the page steps
  // set stays; everything read from the settings is read afresh.
  const JobSettings kept = *job;
  *job = JobSettings();
  job->printer = kept.printer;
  job->documentName = kept.documentName;
  job->tmbFilled = kept.tmbFilled;
  job->tmbExtra = kept.tmbExtra;
  job->bookletCoverFlag = kept.bookletCoverFlag;
  job->bookletFaceDown = kept.bookletFaceDown;
  job->formFileSwitch = kept.formFileSwitch;
  job->jobFile = kept.jobFile;
  job->pdlVersion = version;
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (GetVersionExW(&os)) {
    job->systemMajor = static_cast<uint16_t>(os.dwMajorVersion);
    job->systemMinor = static_cast<uint16_t>(os.dwMinorVersion);
  }
  const Settings s(devdata);
  if (!ReadLayoutModes(s, job) || !ReadCovers(s, job)) return -1;
  ReadMarksAndHeaders(s, job);

  job->customPaper = s.Is(SettingId::kOutputPaperSize, 267);
  job->paperSourcePerPage = 1;
  if (job->pagesPerSheet > 1 || job->booklet) job->customPaper = job->paperSourcePerPage = 0;
  job->graphicsModeA = s.Is(SettingId::kLineGraphicsMode, 1);
  job->graphicsModeB = s.Is(SettingId::kFillGraphicsMode, 1);
  job->logicalPageHook = s.Is(SettingId::kFormOverlay, 1);
  job->borderless = s.Is(SettingId::kMargins, 1);
  job->customMargins = s.Is(SettingId::kUserMargins, 1);
  job->nupValue326 = static_cast<uint16_t>(s.Value(SettingId::kStapleEdge));
  job->nupValue344 = static_cast<uint16_t>(s.Value(SettingId::kPunchEdge));
  ReadOutputOrder(devdata, s, job);
  job->setting1320On = s.Is(SettingId::kTonerSave, 1);
  job->jobType = ReadJobType(devdata);
  job->delayedPrintKind = s.Flag(SettingId::kSeparatorSheets) ? (s.Byte(SettingId::kSeparatorPrinted) != 0 ? 2 : 1) : 0;
  job->pclNewSection = s.Capability(kCapPclNewSection);
  ReadOptions(s, job);
  return 0;
}
