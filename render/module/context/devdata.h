#pragma once
// The render module's record of one device context. Its first and last
// 32-bit fields hold the magic "DLPX"; every entry point checks both before
// it trusts a pointer the plug-in hands back. The record is constructed on a
// private heap of its own and destroyed by FreePdevResources before the
// heap goes.
#include <array>
#include <cstdint>
#include <vector>

#include "module/context/colour_records.h"
#include "module/context/paper_record.h"
#include "module/entry/escapes/escape_state.h"
#include "module/graphics/paths/clip_state.h"
#include "module/job/fax/fax_request.h"
#include "module/job/job_page_state.h"
#include "module/job/jobsettings/job_settings_record.h"
#include "module/output/document_output.h"
#include "module/placement/page_layout_record.h"
#include "settingids/setting_ids.h"
#include "velwin/win_types.h"

inline constexpr uint32_t kDevDataMagic = 0x58504C44;  // "DLPX" in memory order

// Device-context flags.
inline constexpr uint32_t kDevDataDocumentOpen = 0x4;
inline constexpr uint32_t kDevDataDocumentFailed = 0x8;
inline constexpr uint32_t kDevDataCacheValid = 0x1000;
inline constexpr uint32_t kDevDataPageStarted = 0x4000;
inline constexpr uint32_t kDevDataInsidePage = 0x8000;
inline constexpr uint32_t kDevDataJobCarriedIn = 0x100000;
inline constexpr uint32_t kDevDataJobMovedAway = 0x80000000;

// ColorDeviceKind from "*RMColorDevice:".
inline constexpr uint32_t kColorDeviceBW = 1;
inline constexpr uint32_t kColorDeviceColor = 2;
inline constexpr uint32_t kColorDeviceColorOnly = 18;

inline constexpr std::size_t kPageSetupBlockSize = 5960;
// Where the page set-up source keeps the dmFields of the DEVMODE the
// context was enabled with (the trace log dumps it).
inline constexpr std::size_t kPageSetupFieldMaskOffset = 64;
inline constexpr std::size_t kJobScratchSize = 6564;
inline constexpr std::size_t kDocumentEndTextChars = 1056;

struct DeviceDataSet;
struct PrintJobInfoRecord;
struct HeaderFooterData;

// Margins the user set, from CWGetInputMarginInfo: 4 leading bytes, then
// left, right, top, bottom in 0.1 mm.
struct InputMarginInfo {
  int16_t paperCode;
  int16_t paperId;
  uint16_t left, right, top, bottom;
};
static_assert(sizeof(InputMarginInfo) == 12);

// Values of the page text state, reset at every StartPage.
struct PageTextState {
  int32_t first;  // 3 after a reset
  int32_t values[4];
  void* heapBlock;  // from the private heap
  int32_t last[2];
  int32_t reserved[2];
};
static_assert(sizeof(PageTextState) == 48);

struct DEVDATA {
  uint32_t magicStart = kDevDataMagic;
  uint32_t jobId = 0;
  // Only its DEVMODE field mask is filled by this module.
  std::array<uint8_t, kPageSetupBlockSize> pageSetupSource{};
  uint8_t* scratch = nullptr;  // kJobScratchSize bytes from the private heap
  HANDLE heap = nullptr;
  HANDLE printer = nullptr;    // the core's printer handle
  int32_t effectiveResolution = 0;
  int32_t copies = 0;
  void* hdev = nullptr;     // the core's HDEV
  void* palette = nullptr;  // HPALETTE of DEVINFO
  uint32_t flags = 0;
  PaperRecord documentPaper{};
  PaperRecord outputPaper{};
  DeviceDataSet* deviceData = nullptr;
  void* deviceFonts = nullptr;  // never filled: the module offers no device fonts
  uint32_t deviceFontCount = 0;
  WCHAR* fontSubstitution = nullptr;  // pairs ended by an empty string, private heap
  DocumentOutput output;  // output state and page composer of the open document
  JobSettings jobSettings;
  PageLayout pageLayout;
  JobPageState jobPage{};
  uint32_t jobFieldFlags = 0;
  std::array<uint8_t, 32> jobFieldBlock{};
  WCHAR* documentEndFile = nullptr;  // name of the document-end text file
  InputMarginInfo marginInfo{};
  int32_t preConfigColorMode = 0;
  PrintJobInfoRecord* jobInformation = nullptr;  // owned: freed with the job's resources
  HeaderFooterData* headerFooter = nullptr;  // owned: freed with the job's resources
  void* faxData = nullptr;
  int32_t faxMode = 0;  // 1 when the device-mode kind is fax
  FaxRequest faxRequest;
  void* imageQueue = nullptr;
  void* colourObjects = nullptr;
  int32_t* jobScratchInt = nullptr;
  void* imageScratchFile = nullptr;
  uint32_t jobIdCopy = 0;
  void* jobManagementHandle = nullptr;  // only ever cleared here
  std::array<void*, 4> imageWork{};
  std::array<uint8_t, kPageSetupBlockSize> pageCopy{};
  std::array<WCHAR, kDocumentEndTextChars> documentEndText{};
  JobManagementData jobManagement;
  std::array<uint8_t, 224> savedPageValues{};
  std::array<int32_t, 6> stampRectangle{};
  PageTextState pageText{};
  std::array<uint32_t, 2> pageCounters{};
  void* pdev = nullptr;  // the plug-in's per-device-context object
  std::array<Qvpf::SettingCacheEntry, Qvpf::kSettingCacheEntries> settingCache{};
  uint32_t colorDeviceKind = 0;
  EscapeState escape;
  std::vector<BYTE> escapeInteraction;  // the job-management interaction data an escape hands over
  const PrivateEscapeTable* privateEscapes = nullptr;  // the module's own; null: the core's
  ClipState clip;  // the library clip of the open page
  DistinctColorCounter colourCounter;
  RotationBuffer rotation;
  uint32_t magicEnd = kDevDataMagic;
};

// Both magics in place.
inline bool IsValidDevData(const DEVDATA* devdata) {
  return devdata != nullptr && devdata->magicStart == kDevDataMagic && devdata->magicEnd == kDevDataMagic;
}

// The guard of every export that has a device handle: the module's record
// through the plug-in's Get_DEVDATA, or null with the last error 87.
DEVDATA* ValidateDevData(void* deviceHandle);
// The same for a pointer the caller holds directly.
DEVDATA* ValidateDevDataPointer(void* devdata);
