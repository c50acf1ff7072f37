#pragma once
// What the job flow asks of poster tiles, booklet sides and page marks.
// Until those are built each answers as a job without them: no poster
// tiles or booklet sides (such jobs fail), no marks.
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
