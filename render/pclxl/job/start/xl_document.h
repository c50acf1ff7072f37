#pragma once
// The document's life in the PCL XL module: the job state and objects made
// at StartDoc, the job's output opened at the first drawing call, the page
// opened for drawing, the aborted and the normal end. 0, or -1 on failure.
#include "pclxl/context/xl_devdata.h"
#include "velwin/winddi.h"

int PrepareJobState(XlDevData* dev);
int XlBeginDocument(XlDevData* dev, const WCHAR* documentName);
// Opens the job's output: the page set-up, the composer's page start and,
// unless pages are held, the job start.
int XlBeginPageOutput(XlDevData* dev);
int SetUpJobPage(XlDevData* dev);
int XlEnsurePageStarted(XlDevData* dev);
// After a reset of the device context during the document: the new paper
// from this page on; a new page layout ends a sheet with pages left on it
// and prints the rest of the job one page a sheet, directly.
int ApplyPageGeometry(XlDevData* dev);
// Every drawing path asks first: the document is open and a page is open
// to draw on (a stamp draws without opening one).
int XlPrepareDrawing(XlDevData* dev);
int XlAbortDocument(XlDevData* dev);
int XlResetJobState(XlDevData* dev);
int XlReleaseJobResources(XlDevData* dev);
// Whether the job's start waits for the document's end (booklet finishing
// by the job header, job-management interaction, manual duplex on the
// Selvor platform).
bool JobOutputDeferred(const XlDevData* dev);

// Bodies of the document exports, after the guard (null: refused).
BOOL XlStartDoc(XlDevData* dev, const WCHAR* documentName, DWORD jobId);
BOOL XlStartPage(XlDevData* dev);
BOOL XlSendPage(XlDevData* dev);
BOOL XlEndDoc(XlDevData* dev, FLONG flags);
