#pragma once
// PC-fax transmissions as PCL XL jobs: a destination's cover page drawn as
// a page of this module, and the held document sent once per destination,
// each destination after the first in a raw job of its own. 0, or -1 on
// failure.
#include "pclxl/context/xl_devdata.h"
#include "module/job/fax/fax_destination.h"

// A fax with its own cover paper: its pages are held and sent per
// destination at the document's end.
bool SendsStoredDocument(const XlDevData* dev);

// A fax that asks for cover pages without its own cover paper: the first
// destination's cover follows the job start. 0 when no cover is asked.
int WriteFirstCoverPage(XlDevData* dev);
// Whether such a cover cannot be sent, which refuses the job's first page
// (last error ERROR_NOT_SUPPORTED): the job's start waits for the
// document's end, so the cover would precede its header; or the fax is
// cover-only, whose document pages would follow the cover.
bool FirstCoverRefused(const XlDevData* dev);

// One destination's cover page as a whole sheet: BeginPage on the cover's
// paper, monochrome, the cover form (a PCL XL form file) and the cover's
// texts in the printer's default resident font, EndPage. The layout is
// restored and the sheet closed on every path.
int WriteStoredDocumentPage(XlDevData* dev, const FaxDestinationRecord& destination);

// Every destination in turn, whatever became of the ones before: its job
// start, cover page, held pages and job end.
int OutputStoredDocumentJobs(XlDevData* dev);
