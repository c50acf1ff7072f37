#pragma once
// What the job flow asks of the page store, poster tiles, the
// job-information comment and the escape switches. Until those are built
// each answers as a job without them: no store (pages go out as they are
// drawn), 1-up (no poster tiles), an empty comment, no escape overrides.
#include <cstdint>
#include <string>

#include "context/devdata.h"
#include "placement/page_layout_record.h"

// Page store: recording of held, booklet, poster and colour-probe pages.
// Without a store nothing is recorded and the store is never active.
int BeginSideRecording(DEVDATA* devdata);
int EndSideRecording(DEVDATA* devdata);
bool PageStoreActive(const DEVDATA* devdata);

// The page set-up of a side: written straight to the composer (the store
// would keep it as a record).
int WritePageSetup(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, uint16_t widthMm,
                   uint16_t heightMm, int pageSetupMode);

// The transform of a logical page, straight to the composer while a side
// is open (the store would record it); the SetPageTransformFn of the page
// placement, taking the device context.
int SetPageTransform(void* devdata, const PageMatrix& matrix);

// Job-information comment lines of the trailer (pieces of at most 513
// bytes; empty: no comment) and the per-page and job-end notes.
std::string NextJobInfoCommentPiece(DEVDATA* devdata);
void NoteJobInfoPage(DEVDATA* devdata, bool customPaper);
void CompleteJobInfo(DEVDATA* devdata);

// The job's colour-conversion objects: none until colour conversion is
// built; drawing converts nothing yet.
int CreateColorObjects(DEVDATA* devdata);

// Colour mode forced by an escape: 0 none, else its code.
int EscapeColourMode(const DEVDATA* devdata);
// The escape state's 850-byte job-owner block: empty while no escape
// fills it.
const BYTE* JobOwnerInfoBlock(const DEVDATA* devdata);

// A header or stamp escape waiting for its drawing.
bool HeaderOrStampPending(const DEVDATA* devdata);
