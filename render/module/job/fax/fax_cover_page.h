#pragma once
// The cover page of a PC-fax destination: a page of the device's fax paper
// holding the cover form (or the form's name) and the destination's texts,
// drawn by the module itself.
#include <cstdint>
#include <string>

#include "module/context/devdata.h"
#include "module/job/fax/fax_destination.h"
#include "module/placement/page_layout_record.h"

// A paper as a page set-up sends it: the record, its kind byte and, for a
// custom size, its size in millimetres.
struct FaxPaper {
  LayoutPaperRecord paper;
  uint8_t kind = 0;
  uint16_t widthMm = 0;
  uint16_t heightMm = 0;
};

// The device's fax paper: the paper-size entry the device data names for
// faxes, with its printable area centred on the sheet. 0, or -1.
int GetFaxPaperRecord(DEVDATA* devdata, FaxPaper* paper);

// The cover's page: the fax paper upright, one page a sheet, nothing moved,
// turned or zoomed, at 600 dpi.
PageLayout FaxCoverLayout(const PageLayout& live, const LayoutPaperRecord& faxPaper);

// The sheet the cover is printed on: the fax paper for a cover-only fax or
// one that names its cover form, else the request's own cover paper, else
// the document's output paper. 0, or -1.
int FaxCoverOutputPaper(DEVDATA* devdata, const FaxPaper& fax, FaxPaper* out);

// The cover form file: the driver's folder and the name the device data
// gives. Empty when there is none or the name is not a bare file name.
std::u16string GetFaxCoverFormPath(DEVDATA* devdata);

// One destination's cover page, from its set-up to its end: 0, or -1 when
// any step failed. The page's flags and the live layout are restored on
// every path; the caller decides what a failure aborts.
int OutputFaxCoverPage(DEVDATA* devdata, const FaxDestinationRecord& destination);
