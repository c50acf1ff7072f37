#pragma once
// Playing stored pages back: one page with the changes its caller asks for
// (page set-up, ShowPage, EndPage, a placement matrix), the colour of the
// page decided at playback, and the job's pages in their output order.
// Results: 0, or -1.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

// Which control records playback acts on.
inline constexpr uint32_t kPlaySetup = 0x01;
inline constexpr uint32_t kPlayShowPage = 0x02;
inline constexpr uint32_t kPlayEndPage = 0x04;
inline constexpr uint32_t kPlayTransform = 0x08;
inline constexpr int32_t kNoSecondPage = -1;
inline constexpr uint16_t kNoPaperSourceByte = 0xFFFF;

// Plays stored page `page`; `matrix` (may be null) follows each recorded
// transform; `secondPage` shares the side for the colour decision.
int PlayStoredPages(DEVDATA* devdata, uint32_t page, uint32_t flags, const PageMatrix* matrix, int32_t secondPage,
                    int32_t colourMode, uint16_t paperSourceByte);
// The page set-up's colour code for a page (and a second page on its side):
// 3 for a fixed colour mode, else 1 or 2 by the pages' colour kinds.
int DecidePageColour(DEVDATA* devdata, int32_t page, int32_t secondPage, int32_t colourMode, int* code);
// Every stored page in the job's order.
int OutputStoredPages(DEVDATA* devdata);
// The order index i of n stored pages in the manual-duplex passes.
uint32_t ManualDuplexOrder(DEVDATA* devdata, uint32_t i, uint32_t n, uint32_t last);
// The manual-duplex pass flags of the job's pages (jobPage.passFlags).
inline constexpr int32_t kPassFront = 0x1;
inline constexpr int32_t kPassBack = 0x2;
inline constexpr int32_t kPassCounting = 0x4;

// Provided by the poster and booklet placement: one stored page played as
// its poster tiles, and one stored page on one half of a booklet side.
int OutputPosterTiles(DEVDATA* devdata, uint32_t page);
int OutputBookletSide(DEVDATA* devdata, uint32_t page, int half, int rotate, uint32_t flags, int32_t secondPage,
                      uint16_t largestCreepIndex, uint16_t creepIndex, uint16_t paperSourceByte);
