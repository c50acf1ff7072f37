#include "job/page_flow.h"

#include <cstdio>

#include "encoder/xl_encoder.h"
#include "encoder/xl_operators.h"
#include "encoder/xl_tags.h"
#include "forms/form_overlay.h"
#include "job/held_pages.h"
#include "job/job_start.h"
#include "job/page_placement.h"
#include "job/page_transform.h"
#include "job/print_job_info.h"
#include "job/xl_document.h"
#include "pagestore/page_store.h"
#include "placement/paper_feed.h"

namespace {

constexpr int32_t kNormalPages = 2;  // the job information's page kind: a printed page

bool Has(const XlDevData* dev, uint32_t bits) { return (dev->jobPage.jobFlags & bits) == bits; }

// The page store records this page with records of the given kind.
bool Recording(const XlDevData* dev, uint32_t marking) {
  const uint32_t state = dev->jobPage.pageStoreState;
  return (state & kStoreRecording) && (state & marking);
}

int Command(XlDevData* dev, const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return SendPclXlComment(dev, text);
}

int Log(XlDevData* dev, const char16_t* text) { return SendLogComment(dev, text, kXlLogElapsed); }

// The dual-colour comment's colour bits, by the job's colour code.
BYTE DualColourBits(const XlJobExtras& xl) {
  static constexpr BYTE kBits[] = {0x00, 0x01, 0x04, 0x02, 0x08, 0x10, 0x20};  // -, red, blue, green, cyan, ...
  const BYTE bits = xl.dualColourCode >= 0 && xl.dualColourCode < 7 ? kBits[xl.dualColourCode] : 0;
  return static_cast<BYTE>(bits | (xl.dualColourSaturation ? 0x40 : 0));
}

}  // namespace

int PageColourKind(const XlDevData* dev) {
  switch (dev->jobSettings.colorMode) {
    case kJobColorMono: return kXlPageMonochrome;
    case kJobColorColor: return kXlPageColour;
    case kJobColorAuto: return dev->jobPage.pageColourKind == kXlPageColour ? kXlPageColour : kXlPageMonochrome;
    default: return kXlPageOther;
  }
}

int FprsValue(const XlDevData* dev) {
  if (dev->xlJob.fprsA < 0 || dev->xlJob.fprsB < 0) return -1;
  return 4 * dev->xlJob.fprsB + dev->xlJob.fprsA;
}

int BeginSheet(XlDevData* dev) {
  if (dev == nullptr || Has(dev, kJobSideOpen) || Has(dev, kJobLogicalPageOpen)) return -1;
  dev->jobPage.jobFlags |= kJobSideOpen;
  dev->jobPage.logicalIndex = 0;
  dev->jobPage.pageSetupMode = kNormalPages;
  // BeginPage starts the printer's graphics state and page transform
  // afresh: nothing cached from the previous sheet may stand for them.
  if (StartComposerPage(dev, 0) != 0) return -1;
  return BeginPageSetup(dev);
}

int BeginPageSetup(XlDevData* dev) {
  if (dev == nullptr || !Has(dev, kJobOutputBegun)) return -1;
  int result = 0;
  if (dev->xlJob.orientationComment) result |= SendLogComment(dev, u"InformOrientation", 0);
  const int kind = PageColourKind(dev);
  const uint16_t tray = dev->pageLayout.paperSource;
  const int source = QueryDeviceDataByte(dev, tray);
  int size = 0;
  float widthMm = 0.0f, heightMm = 0.0f;
  if (GetXlPaperDimensionsMm(dev, dev->pageLayout.outputPaper, &size, &widthMm, &heightMm) != 0) return -1;
  result |= BeginPageOrRecord(dev, kind, source < 0 ? 0 : source, size, widthMm, heightMm);
  return result != 0 ? -1 : 0;
}

int BeginPageOrRecord(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm,
                      float heightMm) {
  if (dev == nullptr || FormOverlayBeforePage(dev) != 0) return -1;
  int result = 0;
  if (Recording(dev, kStoreSetupRecords))
    result = RecordPageBegin(dev, colourKind, mediaSource, mediaSize, widthMm, heightMm);
  else if (!dev->xlJob.formJob)
    result = WriteBeginPage(dev, colourKind, mediaSource, mediaSize, widthMm, heightMm);
  return result != 0 ? -1 : FormOverlayOnPage(dev);
}

int WriteBeginPage(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm) {
  if (dev == nullptr) return -1;
  int result = 0;
  if (colourKind == kXlPageMonochrome || colourKind == kXlPageColour)
    result |= Command(dev, "FPPC=%02d", colourKind == kXlPageMonochrome ? 1 : 3);
  const int binding = dev->xlJob.bindingDirection;
  result |= Command(dev, "FPDD=%02d", binding >= 1 && binding <= 4 ? binding : 0);
  const bool custom = mediaSize == kXlCustomMediaSize;
  result |= XlBeginPage(dev, static_cast<int16_t>(mediaSource), static_cast<int16_t>(custom ? -1 : mediaSize),
                        widthMm, heightMm);
  AddJobInfoPage(dev, custom);
  if (dev->xlJob.dualColour) {
    const BYTE data[4] = {'E', 'J', 0x02, DualColourBits(dev->xlJob)};
    result |= XlWriteAttr(dev, kXlAttrCommentData, [&] { return XlWriteUByteArray(dev, 4, data); });
    result |= XlWriteOperator(dev, kXlOpComment);
  }
  return result != 0 ? -1 : 0;
}

int BeginLogicalPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  dev->jobPage.jobFlags |= kJobLogicalPageOpen;
  int result = Log(dev, u"StartPage");
  result |= SetLogicalPageTransform(dev);
  if (const int fprs = FprsValue(dev); fprs >= 0) result |= Command(dev, "FPSR=%02d", fprs);
  return result != 0 ? -1 : 0;
}

int EndLogicalPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  JobPageState& job = dev->jobPage;
  if (!Has(dev, kJobLogicalPageOpen)) {
    if (dev->jobSettings.skipBlankPages) return 0;
    if (PrepareDrawing(dev) != 0) return -1;
    job.jobFlags &= ~kJobDrawingSeen;
  }
  int result = Log(dev, u"EndPage of Logical");
  job.jobFlags &= ~(kJobLogicalPageOpen | kJobPageSettingsChanged);
  if (!job.noCounting) {
    ++job.logicalPageCount;
    ++job.logicalIndex;
  }
  const uint16_t perSheet = dev->pageLayout.pagesPerSheet == 0 ? 1 : dev->pageLayout.pagesPerSheet;
  if (job.logicalIndex >= perSheet) result |= EndSheet(dev);
  return result != 0 ? -1 : 0;
}

int WritePageEnd(XlDevData* dev) {
  if (dev != nullptr && Recording(dev, kStoreShowRecords)) return RecordPageEnd(dev);
  return XlWriteOperator(dev, kXlOpEndPage) < 0 ? -1 : 0;
}

int WritePageEndRecord(XlDevData* dev) {
  return dev != nullptr && Recording(dev, kStoreEndRecords) ? RecordEndMark(dev) : 0;
}

int EndSheet(XlDevData* dev) {
  if (dev == nullptr || Has(dev, kJobLogicalPageOpen)) return -1;
  int result = 0;
  if (!dev->xlJob.formJob) result |= WritePageEnd(dev);
  result |= WritePageEndRecord(dev);
  result |= Log(dev, u"EndPage of Physical");
  JobPageState& job = dev->jobPage;
  ++job.sideIndex;
  if (dev->jobSettings.duplex == 2) job.sideNumber = static_cast<uint16_t>(job.sideNumber ^ 1);
  ++job.sheetCount;
  job.logicalIndex = 0;
  job.jobFlags &= ~(kJobSideOpen | kJobDrawingSeen);
  return result != 0 ? -1 : 0;
}

int FinishDocument(XlDevData* dev) {
  if (dev == nullptr) return -1;
  JobPageState& job = dev->jobPage;
  if ((job.jobFlags & kJobAborted) || !(job.jobFlags & kJobDocumentOpen)) return -1;
  int result = 0;
  if (Has(dev, kJobLogicalPageOpen)) {
    result |= Log(dev, u"EndJob without EndPage");
    result |= EndLogicalPage(dev);
  }
  if (Has(dev, kJobSideOpen)) {
    result |= Log(dev, u"EndJob with left Nup");
    result |= EndSheet(dev);
    if (Has(dev, kJobSideOpen)) return -1;
  }
  // Held pages are not kept by this module yet; what was written goes on.
  if (Has(dev, kJobOutputBegun)) result |= EndJobOutput(dev);
  return result != 0 ? -1 : 0;
}
