/*
 * Turns a tray's device-data entry, the job settings and the device capabilities into the
 * rotation, page-start and matrix options of a page. Tray questions share one lookup, whose record
 * is owned by the asking function and freed on return. PaperFeedFits boils that record down to a
 * feed number, which BackSideRotationNeeded and SelectPageRotation weigh against the settings;
 * SideMatrixOptions passes on the back-side answer for the layout's own tray. The millimetre query
 * stands apart and reads a paper entry instead. Nothing is remembered between calls.
 */
#include "module/placement/paper_feed.h"

#include <memory>
#include <string_view>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/placement/setting_or_zero.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint32_t kCapSefLandscape = 0x80000000;
constexpr uint32_t kCapLandRotate180Always = 0xFFFF003D;
// Read as a flag: with any nonzero value the copy number, not the feed edge, settles the back side
// when the feed is 0 or 3.
constexpr uint16_t kHeldCopiesSetting = 29308;

// The free function takes the address of a pointer, so the deleter hands it its own copy.
// unique_ptr skips the deleter for null.
struct RecordFree {
  void operator()(DeviceDataRecord* record) const { FreeDeviceDataRecord(&record, -1); }
};
using OwnedRecord = std::unique_ptr<DeviceDataRecord, RecordFree>;

// Null stands for both missing device data and a failed query, so callers need one test. The
// callers' casts to PaperSourceRecord rely on the kDdQuerySource query made here.
OwnedRecord LoadSource(DEVDATA* devdata, uint16_t paperSource) {
  if (devdata == nullptr || devdata->deviceData == nullptr) return nullptr;
  DeviceDataRecord* record = nullptr;
  if (QueryDeviceDataValue(false, &devdata->deviceData->main, &devdata->deviceData->companion, kDdQuerySource,
                           &paperSource, nullptr, &record) != kDdOk)
    return nullptr;
  return OwnedRecord(record);
}

// Both ends count as inside; `a` bounds the width and `b` the height.
bool Within(int w, int h, const SizePair& low, const SizePair& high) {
  return w >= low.a && w <= high.a && h >= low.b && h <= high.b;
}

// The paper the tray feeds: the page's own for a custom size; codes above
// 9999 count as the user size.
LayoutPaperRecord FedPaper(const PageLayout& layout) {
  // Works on a copy, so the code change below does not reach the layout.
  LayoutPaperRecord paper = layout.outputPaper.paperCode == kCustomPaperCode ? layout.pagePaper : layout.outputPaper;
  if (paper.paperCode > 9999) paper.paperCode = 256;
  return paper;
}

}  // namespace

int QueryDeviceDataByte(DEVDATA* devdata, uint16_t paperSource) {
  const OwnedRecord record = LoadSource(devdata, paperSource);
  if (!record) return -1;
  const auto& source = static_cast<const PaperSourceRecord&>(*record);
  return source.attribute ? *source.attribute : -1;
}

int PaperFeedFits(DEVDATA* devdata, uint16_t paperSource, const LayoutPaperRecord& paper) {
  const OwnedRecord record = LoadSource(devdata, paperSource);
  if (!record) return 0;
  const auto& source = static_cast<const PaperSourceRecord&>(*record);
  // A listed code wins over the size check, even when its value is 0. The double bound keeps the
  // index inside the shorter list.
  for (std::size_t i = 0; i < source.keys.size() && i < source.values.size(); ++i)
    if (source.keys[i] == paper.paperCode) return source.values[i];
  int answer = 0;
  // A4 (2100 by 2970) in a tray from 1000 by 1000 to 2200 by 3000 fits upright only, as 2970
  // exceeds 2200: answer 1. With a largest size of 3500 by 3500 both tests pass: 1 + 2 = 3.
  if (Within(paper.width, paper.height, source.smallest, source.largest)) answer += 1;
  if (Within(paper.height, paper.width, source.smallest, source.largest)) answer += 2;
  return answer;
}

int BackSideRotationNeeded(DEVDATA* devdata, const PageLayout& layout, uint16_t paperSource, int copyNumber) {
  if (devdata == nullptr || devdata->jobSettings.jobType == kJobTypeFax) return 0;
  const LayoutPaperRecord paper = FedPaper(layout);
  const bool heldCopies = SettingOrZero(devdata, kHeldCopiesSetting) != 0;
  int feed = PaperFeedFits(devdata, paperSource, paper);
  // The bypass tray's answer replaces the interposer's and is narrowed to 0 or 3, so both early
  // returns below are passed and the copy number decides.
  if (paperSource == kInterposerTray && heldCopies) feed = PaperFeedFits(devdata, kBypassTray, paper) == 0 ? 0 : 3;
  if (feed == 2) return 1;
  // Only 0 (no fit) and 3 (fits both ways) leave the direction open; feed 1 ends here without
  // rotation.
  if (feed != 0 && feed != 3) return 0;
  // Copies 0, 1, 3 and so on turn; 2, 4 and so on do not.
  if (heldCopies) return copyNumber == 0 || copyNumber % 2 == 1 ? 1 : 0;
  const bool sefLandscape = IsCapabilitySupported(devdata, kCapSefLandscape) != 0;
  // x and y are opposites, so the capability swaps the meaning of the edge settings: without it, a
  // feed edge of 0 gives 0 and any other value gives 1.
  const int x = sefLandscape ? 1 : 0;
  const int y = sefLandscape ? 0 : 1;
  if (paperSource == kBypassTray) {
    int64_t byte438 = 0;
    ReadSettingNumberAs(devdata, SettingId::kBypassFeedEdge, 8, 1, &byte438);
    return byte438 == 1 ? x : y;
  }
  return SettingOrZero(devdata, SettingId::kFeedEdge) == 0 ? x : y;
}

void SelectPageRotation(DEVDATA* devdata, const PageLayout& layout, uint16_t paperSource, int* orientationFlag,
                        int* rotationCode) {
  int r = 0;
  if (paperSource == kBypassTray) {
    const int feed = PaperFeedFits(devdata, paperSource, FedPaper(layout));
    int64_t byte438 = 0;
    ReadSettingNumberAs(devdata, SettingId::kBypassFeedEdge, 8, 1, &byte438);
    // A feed of 2 gives 1 and a feed of 1 gives 0 whatever the setting says; the setting counts
    // only for 0 and 3.
    r = feed == 0 || feed == 3 ? (byte438 != 1 ? 1 : 0) : feed == 2 ? 1 : 0;
  } else {
    r = SettingOrZero(devdata, SettingId::kFeedEdge) != 0 ? 1 : 0;
  }
  int code = 1;
  if (IsCapabilitySupported(devdata, kCapLandRotate180Always)) {
    const JobSettings& job = devdata->jobSettings;
    const int64_t orientation = SettingOrZero(devdata, SettingId::kOrientation);
    const bool onePage = layout.pagesPerSheet <= 1;
    // Orientation counts from 1 and r from 0, hence r + 1. One page with r = 0 and orientation 2
    // gives code 3, with orientation 1 code 1. A booklet tests the reverse, and several pages per
    // sheet compare r with the cell direction.
    if ((onePage && !job.booklet && orientation != r + 1) || (!onePage && r != layout.cellsLandscape) ||
        (job.booklet && orientation == r + 1))
      code = 3;
  }
  if (orientationFlag != nullptr) *orientationFlag = r;
  if (rotationCode != nullptr) *rotationCode = code;
}

NupMatrixOptions SideMatrixOptions(DEVDATA* devdata, const PageLayout& layout, int copyNumber) {
  NupMatrixOptions options;
  options.backSideRotation = BackSideRotationNeeded(devdata, layout, layout.paperSource, copyNumber);
  if (devdata != nullptr && devdata->jobSettings.manualDuplex && layout.paperSource == kBypassTray) {
    char type[32];
    // `type` starts uninitialised, so the && matters: it is compared only after a successful read.
    options.bypassSsf = ReadOptionString(devdata, "pfsst_BypassTrayType", type, sizeof type) &&
                        std::string_view(type) == "SSF";
  }
  return options;
}

int GetPaperDimensionsMm(DEVDATA* devdata, const LayoutPaperRecord& paper, uint8_t* kind, uint16_t* widthMm,
                         uint16_t* heightMm) {
  if (devdata == nullptr || devdata->deviceData == nullptr || kind == nullptr || widthMm == nullptr ||
      heightMm == nullptr)
    return -1;
  // The custom size and "the input paper" are the user-size entry.
  constexpr uint16_t kUserSizeEntry = 262;
  uint16_t id = paper.paperCode;
  if (id == kCustomPaperCode || id == 256) id = kUserSizeEntry;
  DeviceDataRecord* found = nullptr;
  if (QueryDeviceDataValue(false, &devdata->deviceData->main, &devdata->deviceData->companion, kDdQueryPaper, &id,
                           nullptr, &found) != kDdOk)
    return -1;
  // Takes ownership at once, so each return below frees the record.
  const OwnedRecord record(found);
  const auto& entry = static_cast<const PaperSizeRecord&>(*record);
  constexpr uint8_t kCustomKind = 0xFF;
  const SizePair& low = entry.pairs[0][0];
  const SizePair& high = entry.pairs[0][1];
  const bool variable = low.a != high.a || low.b != high.b;
  *widthMm = *heightMm = 0;
  // A size range with a fixed kind names no single size, so only exactly 2100 by 2970 is accepted.
  // On failure `kind` stays untouched, while both dimensions are already 0.
  if (variable && entry.keptByte != kCustomKind) {
    if (paper.width != 2100 || paper.height != 2970) return -1;
    *kind = 2;  // A4
    return 0;
  }
  *kind = entry.keptByte;
  // Paper sizes are in tenths of a millimetre and the division drops the rest: 2345 becomes 234.
  // Other kinds keep 0 by 0.
  if (entry.keptByte == kCustomKind) {
    *widthMm = static_cast<uint16_t>(paper.width / 10);
    *heightMm = static_cast<uint16_t>(paper.height / 10);
  }
  return 0;
}
