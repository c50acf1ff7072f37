#pragma once
// The job's settings as every page step consults them, read at document
// start and again at the first page. Kept inside the device context.
#include <array>
#include <cstdint>
#include <vector>

#include "velwin/win_types.h"

// Job types from the job information.
inline constexpr int32_t kJobTypeNormal = 0;
inline constexpr int32_t kJobTypeSecurePrint = 1;
inline constexpr int32_t kJobTypeSamplePrint = 2;
inline constexpr int32_t kJobTypeMailbox = 3;
inline constexpr int32_t kJobTypeFax = 6;
inline constexpr int32_t kJobTypeDelayedPrint = 7;

// Colour modes.
inline constexpr int32_t kJobColorAuto = 0;
inline constexpr int32_t kJobColorMono = 1;
inline constexpr int32_t kJobColorColor = 2;

inline constexpr std::size_t kHeaderFooterItems = 6;
inline constexpr std::size_t kInsertedSheetSlots = 20;
inline constexpr std::size_t kJobDocumentNameChars = 261;

struct JobSettings {
  uint32_t pdlVersion = 0;
  uint16_t systemMajor = 0;
  uint16_t systemMinor = 0;
  int32_t colorMode = 0;
  int32_t greyTolerance = 0;
  int32_t duplex = 0;             // 1 simplex, 2 duplex
  uint16_t pagesPerSheet = 0;
  int32_t jobOutputAtEnd = 0;
  int32_t skipBlankPages = 0;
  int32_t poster = 0;
  uint16_t posterTilesX = 0;
  uint16_t posterTilesY = 0;
  int32_t posterCutMarks = 0;
  int32_t booklet = 0;
  int32_t signatureMode = 0;
  uint16_t sheetsPerSignature = 0;
  int32_t bookletCoverFlag = 0;
  int32_t bookletFaceDown = 0;
  int32_t bookletFinishingByJcl = 0;
  int32_t stampKindA = 0;
  int32_t stampKindB = 0;
  int32_t stampValue = 0;
  int32_t stampPattern = 0;
  int32_t customPaper = 0;
  int32_t paperSourcePerPage = 0;
  int32_t graphicsModeA = 0;      // flag 1293
  int32_t graphicsModeB = 0;      // flag 1294
  int32_t logicalPageHook = 0;
  int32_t coverMode = 0;          // 1 first sheet from the cover tray, 2 interposer sheet
  uint16_t coverTray = 0;
  int32_t headerFooterItemsOn = 0;
  std::array<uint16_t, kHeaderFooterItems> headerFooterItems{};
  int32_t bookletHeaderFooterSwitch = 0;
  int32_t borderless = 0;
  int32_t customMargins = 0;
  uint16_t nupValue326 = 0;
  uint16_t nupValue344 = 0;
  uint16_t copies = 0;
  int32_t driverCollation = 0;
  int32_t reverseOrder = 0;
  int32_t manualDuplex = 0;
  int32_t tmbMode = 0;
  int32_t holdPages = 0;
  int32_t collate = 0;
  int32_t setting1320On = 0;
  int32_t jobType = 0;
  int32_t delayedPrintKind = 0;
  HANDLE printer = nullptr;
  std::array<WCHAR, kJobDocumentNameChars> documentName{};
  int32_t tmbFilled = 0;
  int32_t tmbExtra = 0;
  int32_t closingInsertOn = 0;
  uint16_t closingInsertTray = 0;
  int32_t insertListOn = 0;
  uint16_t insertListTray = 0;
  std::array<uint16_t, kInsertedSheetSlots> insertSheets{};  // 0 = unused
  int32_t pclNewSection = 0;
  int32_t emphasis = 0;
  int32_t transparencyMethod = 0;
  uint32_t formFileSwitch = 0;    // set by the form-file escape
  void* jobFile = nullptr;        // the job's file handle field, owned by the job flow
};

// The job-management (TMB) blocks handed over by the plug-in at the first
// page; empty when their sizes are 0.
struct JobManagementData {
  std::vector<BYTE> first;
  std::vector<BYTE> second;
};
