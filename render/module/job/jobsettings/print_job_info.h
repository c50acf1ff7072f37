#pragma once
// The job-information record: what the job was (language, kind, copies,
// duplex, colour, layout, page counts and one entry per output page),
// collected while the job runs and written into the trailer as
// "@PJL COMMENT PRINTJOBINFO " lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/context/devdata.h"

// The generator's items, in output order (1-based: 0 is "not started").
enum class JobInfoItem : int {
  kNone = 0,
  kVersion,
  kBegin,
  kPdlType,
  kPassThrough,  // set by the PCL XL module's filler only
  kJobType,
  kStoredJobType,
  kJobCopies,
  kPageCopies,
  kDuplexType,
  kColorMode,
  kNup,
  kPoster,
  kBookletType,
  kPageOrder,
  kStaple,
  kPunch,
  kSlipSheet,
  kTonerSave,
  kPhysicalPages,
  kLogicalPages,
  kEstimatedSheets,
  kPageInfoBegin,
  kPageInfo,
  kPageInfoEnd,
  kEnd,
  // The page fields' own flags.
  kPageSize,
  kPageMode,
  kPageColors,
  kPageInTray,
  kPageDuplex,
  kCount
};

// Indexes into the value tables.
enum JobInfoPageMode : int32_t { kPageModeUnknown = 0, kPageModeColor, kPageModeMonochrome, kPageModeEmpty };
enum JobInfoDuplex : int32_t { kInfoSimplex = 0, kInfoDuplex, kInfoTumble };
enum JobInfoOnOff : int32_t { kInfoOn = 0, kInfoOff };

struct PrintJobInfoPageEntry {
  int32_t mode = kPageModeUnknown;
  int32_t colours = 0;
  uint32_t inputTray = 0;
  int32_t duplex = kInfoSimplex;
  std::array<char, 16> size{};  // at most 15 characters and a terminator
};

struct PrintJobInfoRecord {
  std::vector<PrintJobInfoPageEntry> pages;
  int32_t pdl = 0;
  std::array<char, 64> pdlVersion{};
  int32_t jobType = 0;
  int32_t storedJobType = 0;
  int32_t jobCopies = 0;
  int32_t pageCopies = 0;
  int32_t duplexType = 0;
  int32_t colorMode = 0;
  int32_t pagesPerSheet = 0;
  int32_t posterTiles = 0;
  int32_t bookletType = 0;
  int32_t bookletThreshold = 0;
  int32_t pageOrder = 0;
  int32_t passThrough = kInfoOff;  // whether the job may pass data through
  int32_t staple = 0;
  int32_t punch = 0;
  int32_t slipSheet = 0;
  int32_t tonerSave = 0;
  uint32_t logicalPages = 0;
  uint32_t physicalPages = 0;
  uint32_t estimatedSheets = 0;
  std::array<char, 4> lineEnd{};
  int32_t lineEndLength = 0;
  std::array<int32_t, static_cast<size_t>(JobInfoItem::kCount)> flags{};
  int nextItem = 0;     // 0 before the first read
  size_t pageIndex = 1;  // from 1
  size_t pageCount = 0;
  int32_t missing = 0;

  bool Has(JobInfoItem item) const { return flags[static_cast<size_t>(item)] != 0; }
  void Flag(JobInfoItem item) { flags[static_cast<size_t>(item)] = 1; }
};

// Makes the record at document start (or sets its line end again when the
// context has one); 0, or -1 without a context or memory.
int CreatePrintJobInfoRecord(DEVDATA* devdata);
// Frees the record with the job's resources.
void FreePrintJobInfoRecord(DEVDATA* devdata);
// One entry for a page that starts in the composer; 0, or -1 without a
// record or room.
int AddJobInfoPage(DEVDATA* devdata, bool customSize);
// What the estimate of sheets counts: the sheets of paper and the sides
// the job printed.
struct JobSheetTally {
  int32_t sheets = 0;
  uint32_t sides = 0;
  bool coverCounted = false;  // the sheets hold a fax cover sheet already
};
// The job-level values, at the job's end; the sheets counted by `tally`,
// else by the job's sheet count and side number.
void FillPrintJobInfoRecord(DEVDATA* devdata, const JobSheetTally* tally = nullptr);
// Writes whole lines into the buffer from where the last call stopped;
// *more is 1 when lines are left for another call, *missing tells that a
// required item or a page size was missing. Gives the bytes written.
size_t ReadJobInfoComment(PrintJobInfoRecord* record, char* buffer, size_t capacity, int* more, int* missing);
// The record as it was before a job's pages, read afresh: a further job
// sent from the same document (a fax destination) lists and counts only
// its own pages. Nothing without a record.
void RestartJobInfoRecord(PrintJobInfoRecord* record, const std::vector<PrintJobInfoPageEntry>& pages);
// Appends every comment line of the record, read in trailer-sized pieces;
// nothing without a record.
void AppendJobInfoComment(PrintJobInfoRecord* record, std::vector<uint8_t>* text);

// The paper-size text of a page: "*" for a custom size, then the shorter
// and the longer side in mm with one decimal ("210.0X297.0").
std::array<char, 16> JobInfoPaperSizeText(int32_t width, int32_t length, bool customSize);
// The tray number of a paper source code (32768 for one not in the table).
uint32_t JobInfoTrayNumber(uint32_t paperSource);
