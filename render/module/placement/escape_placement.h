#pragma once
// Placement for the page escapes: whether the sheet is placed landscape,
// the origin matrix the plug-in's drawing uses in stamp and header mode
// (the whole sheet, one cell, the origin moved by the escape's offset),
// and how far the current N-up cell lies from the sheet's printable edge.
#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

bool IsPlacementLandscape(const PageLayout& layout, bool booklet);

// The device matrix of a page placed 1-up on the sheet with its printable
// origin moved by (dx, dy) device units; 0, or -1 when the matrix fails.
int EscapeOriginMatrix(DEVDATA* devdata, float dx, float dy, PageMatrix* matrix);

// The distance in pixels (x, y) of logical page `page` (from 1)'s N-up
// cell from the sheet's printable edge; 0, 0 for 1-up.
void CellOffsetOnSheet(DEVDATA* devdata, uint32_t page, float move[2]);
