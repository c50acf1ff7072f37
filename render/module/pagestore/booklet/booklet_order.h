#pragma once
// The order of a booklet's stored pages: sides per range, the pages of each
// half-side, signatures, and their output. Results: 0, or -1.
#include <cstdint>
#include <utility>
#include <vector>

#include "module/context/devdata.h"

inline constexpr int32_t kNoBookletPage = -100;

// Sides of the booklet of pages first..last.
int32_t GetBookletSideCount(bool selvorTunmo, uint32_t first, uint32_t last, bool coverFlag);
// The page on half `half` of side `side`, or kNoBookletPage.
int32_t BookletPageForSide(bool selvorTunmo, uint32_t first, uint32_t last, uint32_t side, int binding, int half,
                           bool faceDown, bool coverFlag);
// Balanced signatures of at most `sheets` sheets for pages 0..n-1, as
// (first, last) page ranges; the list from its end in reverse order.
std::vector<std::pair<uint32_t, uint32_t>> SplitBookletSignatures(uint32_t n, uint32_t sheets, bool reverse);

int OutputBookletRange(DEVDATA* devdata, uint32_t first, uint32_t last, uint32_t creepReference);
int OutputBookletSignatures(DEVDATA* devdata);
// The end of a booklet side's recording; a full signature of a job that is
// not held goes out at once.
int EndBookletPage(DEVDATA* devdata);
// The same for the recording of stored page `page`.
int EndBookletPage(DEVDATA* devdata, uint32_t page);
int FlushBookletPages(DEVDATA* devdata);

// Provided by the booklet placement: the layout's booklet binding (1 or 2)
// and whether creep is on.
int BookletBinding(DEVDATA* devdata);
bool BookletCreepOn(DEVDATA* devdata);
