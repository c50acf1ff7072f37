#pragma once
// What the job flow asks of the page store, poster tiles, the
// job-information comment and the escape switches. Until those are built
// each answers as a job without them: no booklet sides (such jobs fail),
// an empty comment, no escape overrides.
#include <cstdint>
#include <string>

#include "context/devdata.h"
#include "placement/page_layout_record.h"

// Booklet half-sides (declared in pagestore/): not built, they fail.
// Booklet binding 0 and no creep.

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
