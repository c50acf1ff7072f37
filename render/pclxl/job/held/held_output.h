#pragma once
// Jobs whose pages are held or placed later: each sheet recorded into the
// core's page store, a poster sheet played as its tiles when it ends, a
// held job's pages played once per copy at the document's end, all through
// the core's page orders with this module's replay. 0, or -1 on failure.
#include "pclxl/context/xl_devdata.h"
#include "module/output/document_output.h"

// The replay and page start the core's page orders call for this module.
extern const StoredPagePlayer kXlStoredPagePlayer;

// Whether this job's sheets are recorded: a poster, pages held for the
// document's end, or sheets whose colour is found as they are drawn.
bool SheetsRecorded(const XlDevData* dev);
// The recording of the sheet about to begin (poster, held page, or a sheet
// of automatic colour, played when it ends).
int BeginSheetRecording(XlDevData* dev);
// A blank sheet kept among the held pages (a back face, an inserted
// sheet): its recording begins and ends around it (nothing when pages are
// not held).
int BeginHeldRecording(XlDevData* dev);
// The end of the sheet's recording: a held page stays in the store, a
// poster sheet is played as its tiles and dropped, a sheet of automatic
// colour is played with the colour its drawing showed and dropped.
int EndSheetRecording(XlDevData* dev);
// Every copy the driver makes of the held pages (one when the printer
// makes them), with what goes between copies.
int OutputHeldCopies(XlDevData* dev);
