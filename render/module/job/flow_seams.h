#pragma once
// What the job flow asks of the page store, poster tiles and page marks.
// Until those are built each answers as a job without them: no store
// (pages go out as they are drawn), 1-up (no poster tiles), no marks.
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

// Poster cut marks and N-up frames: none.
int DrawSideMarks(DEVDATA* devdata);
// Whether the paper of the current source may be printed on both sides.
bool PaperSourceAllowsDuplex(DEVDATA* devdata);

