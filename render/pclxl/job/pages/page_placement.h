#pragma once
// Where a logical page lands on the sheet: the page matrix of its N-up
// cell and side from the core's placement, sent as the page transform.
// 0, or -1 on failure.
#include "pclxl/context/xl_devdata.h"
#include "pclxl/job/pages/page_transform.h"

// The device matrix of the sheet's current logical page.
int ComputePageMatrix(XlDevData* dev, XlMatrix* matrix);
// ComputePageMatrix, or the identity for a page that is drawn on the sheet
// as it stands; then XlSetPageTransform.
int SetLogicalPageTransform(XlDevData* dev);

// The binding direction the FPDD job command tells the printer (1 to 4, 0
// none), from the layout as the job's output begins: a booklet by its
// binding and its sheet's orientation, single pages by their orientation
// (a poster folded across by the other rule); sheets of several pages tell
// none.
int BindingDirection(const XlDevData* dev);
