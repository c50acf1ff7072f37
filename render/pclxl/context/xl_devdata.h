#pragma once
// The PCL XL module's device context: the core's record, then the fields
// of this module, then a closing magic of its own. The core's functions
// see the core's record with both of its magics; the module's entry points
// also check the closing one, which catches a record whose tail was
// overwritten.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/context/devdata.h"
#include "pclxl/image/direct/direct_image_state.h"
#include "pclxl/job/start/job_info_extension.h"
#include "module/job/jobsettings/print_job_info.h"
#include "pclxl/state/graphics_state.h"

struct OutputState;
struct XlDevData;
struct XlDeviceFonts;

// Head of the list of fonts downloaded into the stream. The records
// themselves belong to the font download.
struct XlDownloadedFonts {
  uint16_t count = 0;
  int32_t totalBytes = 0;
  void* mostRecent = nullptr;
  uint32_t budget = 0;  // bytes; set when a job's first page begins
};

inline constexpr uint32_t kXlFontBudget = 8000000;

// The transform last sent in the stream. Valid from creation on; cleared
// only while stored pages are played back, so that every transform of the
// replay is written.
struct XlPageMatrix {
  int32_t valid = 1;
  std::array<float, 6> m{};  // m11, m12, m21, m22, dx, dy
};

// The module's page composer, one per job, made at StartDoc.
struct XlPageComposer {
  XlDevData* owner = nullptr;
  int32_t pageOpen = 1;
  int32_t pagesHeld = 1;
  XlPageMatrix matrix;
  OutputState* output = nullptr;
};

// Items of the job settings that the core's block has no field for.
struct XlJobExtras {
  int32_t passThrough = 0;  // setting 1358
  int32_t formJob = 0;      // setting 336 equals 1
  int32_t fprsA = -1;       // setting 485 equals 1; -1 unset
  int32_t fprsB = -1;       // setting 1294 equals 1; -1 unset
  int32_t bindingDirection = 0;
  int32_t dualColour = 0;
  int32_t dualColourCode = 0;
  int32_t dualColourSaturation = 0;
  int32_t orientationComment = 0;
  int32_t errorReport = 0;     // setting 1336
  int32_t layoutChanged = 0;   // a reset asked for another page layout
  uint16_t resolutionX = 0;    // setting 20
  uint16_t resolutionY = 0;    // setting 21
  XlJobInfoExtension infoExtension;
  uint32_t formSize = 0;       // bytes of the overlay form, 0 without one
  int32_t formColourMode = 0;  // the overlay form's colour mode
  int32_t paperSheets = 0;     // sheets of paper the job's sides began
};

// What the held pages had left in the job information and the page counts
// when a fax's per-destination jobs began: each destination's trailer
// counts its own pages.
struct XlStoredDocumentStart {
  std::vector<PrintJobInfoPageEntry> pages;
  uint16_t logicalPageCount = 0;
  int32_t sheetCount = 0;
  int32_t paperSheets = 0;
};

struct XlDevData : DEVDATA {
  XlGraphicsState gs;
  XlDownloadedFonts fonts;
  // The plug-in's object is the core's `pdev`.
  const BYTE* coverSheet = nullptr;  // block of the plug-in, written once
  XlJobExtras xlJob;
  std::unique_ptr<XlPageComposer> composer;
  uint32_t logClock = 0;  // tick count the log comments measure from
  XlDirectImage directImage;  // the direct image whose data are still arriving
  std::shared_ptr<XlDeviceFonts> deviceFonts;  // the printer's resident fonts
  XlStoredDocumentStart storedDocument;
  // Large images go out a quarter turn on a page turned back for them. No
  // setting or device data sets it.
  int32_t rotateImages = 0;
  uint32_t magicClose = kDevDataMagic;
};

// All three magics in place.
inline bool IsValidXlDevData(const XlDevData* dev) {
  return IsValidDevData(dev) && dev->magicClose == kDevDataMagic;
}

// The output state of the open document, or null.
inline OutputState* XlOutputState(XlDevData* dev) { return dev == nullptr ? nullptr : dev->output.state.get(); }
