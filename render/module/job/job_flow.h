#pragma once
// The job and page flow between document start and end: sides and
// logical pages, blank sides, the job's start and end in the page composer
// with the job header and trailer, held jobs and the release of the job's
// resources. Results: 0, or -1 on failure (results of steps are OR-ed).
#include <cstdint>

#include "module/context/devdata.h"

int BeginPhysicalSheet(DEVDATA* devdata);
// Resets the composer's page state; with `flag` (or the logical-page hook
// on) it first tells the composer whether pages are placed by a layout.
int StartComposerPage(DEVDATA* devdata, int flag);
int BeginLogicalPage(DEVDATA* devdata);
// The line and fill graphics modes of the settings, sent when they changed.
int SetPageGraphicsMode(DEVDATA* devdata);
int EndLogicalPage(DEVDATA* devdata);
int EndPhysicalPage(DEVDATA* devdata);
int CompleteDuplexSheet(DEVDATA* devdata, int flag);

// Kinds of NeedsBlankBackSide.
inline constexpr int kBlankBackPage = 0;
inline constexpr int kBlankBackJobEnd = 1;
inline constexpr int kBlankBackInsertedSheet = 2;
int NeedsBlankBackSide(DEVDATA* devdata, int kind);
int OutputBlankPage(DEVDATA* devdata, uint16_t paperSource);
int OutputBlankBackIfNeeded(DEVDATA* devdata, uint16_t paperSource, int kind);

int BeginJobOutput(DEVDATA* devdata, int jobIndex);
int EndJobOutput(DEVDATA* devdata);
inline constexpr int kJobHeader = 1;
inline constexpr int kJobTrailer = 2;
// A fax destination's job (faxDestination from 0) keeps only that
// destination's recipient line of the header: the device sends a job to
// every recipient its header names.
int SendJobHeaderOrTrailer(DEVDATA* devdata, int kind, int faxDestination = -1);
// The job header's booklet side count (booklet finishing by job control)
// and manual-duplex sheet value (sheets + 1, counted without output), from
// the stored pages; each stays as given where it does not apply.
void HeaderPageCounts(DEVDATA* devdata, int32_t* bookletSides, int16_t* manualDuplexSheet);
int OutputHeldJob(DEVDATA* devdata);
int ReleaseJobResources(DEVDATA* devdata);
int FlushImageQueue(DEVDATA* devdata, bool keepHolding);

// The graphics session of the document's output state: started at
// StartDoc, ended at EndDoc and DisablePDEV. 0, or -1.
int StartJobGraphicsSession(DEVDATA* devdata);
int EndJobGraphicsSession(DEVDATA* devdata);
