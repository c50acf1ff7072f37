#pragma once
// What the job flow asks of the page store, poster tiles, page marks, the
// job-information comment and the escape switches. Until those are built
// each answers as a job without them: no poster tiles or booklet sides
// (such jobs fail), no marks, an empty comment, no escape
// overrides.
#include <cstdint>
#include <string>

#include "context/devdata.h"
#include "placement/page_layout_record.h"

// Poster tiles and booklet half-sides (declared in pagestore/): not built,
// each fails. Booklet binding 0 and no creep.
// Poster cut marks and N-up frames: none.
int DrawSideMarks(DEVDATA* devdata);
// Whether the paper of the current source may be printed on both sides.
bool PaperSourceAllowsDuplex(DEVDATA* devdata);

// Job-information comment lines of the trailer (pieces of at most 513
// bytes; empty: no comment) and the per-page and job-end notes.
std::string NextJobInfoCommentPiece(DEVDATA* devdata);
void NoteJobInfoPage(DEVDATA* devdata, bool customPaper);
void CompleteJobInfo(DEVDATA* devdata);

// Colour mode forced by an escape: 0 none, else its code.
int EscapeColourMode(const DEVDATA* devdata);
// The escape state's 850-byte job-owner block: empty while no escape
// fills it.
const BYTE* JobOwnerInfoBlock(const DEVDATA* devdata);

// A header or stamp escape waiting for its drawing.
bool HeaderOrStampPending(const DEVDATA* devdata);
// Stamp or header mode: the drawing is the stamp or the page header, not
// the page's own. ClipExemptForStampOrHeader: such drawing goes out
// unclipped. Without the escapes neither mode is ever on.
bool IsStampOrHeaderDrawing(const DEVDATA* devdata);
bool ClipExemptForStampOrHeader(const DEVDATA* devdata);
// The stamp mode alone (a stamp's text may be drawn in the stamp pattern).
bool StampModeOn(const DEVDATA* devdata);
