#pragma once
// What a PC-fax document asks of the output: cover pages, the number of
// destinations and the cover page's own paper. Fixed for the document once
// the fax data block came (see SetFaxJobData).
#include <cstdint>

#include "module/placement/page_layout_record.h"

inline constexpr int32_t kFaxCoverFromForm = 1;      // the cover form file is copied into the page
inline constexpr int32_t kFaxCoverDocumentName = 2;  // the cover form's file name is written on the page

struct FaxRequest {
  int32_t coverOnly = 0;  // only cover pages; the document's own pages are not drawn
  int32_t coverPage = 0;  // a cover page for each destination
  int32_t coverTextKind = 0;
  uint16_t destinationCount = 0;
  int32_t coverPaperGiven = 0;  // the request carries the cover page's paper
  LayoutPaperRecord coverPaper{};
  uint8_t coverPaperKind = 0;
  float coverPaperWidthMm = 0;
  float coverPaperHeightMm = 0;
  int32_t delayedSend = 0;  // the transmission waits for a time the job names
  uint32_t faxKind = 0;     // 1: a kind that is no transmission of its own; this driver sends 0
};
