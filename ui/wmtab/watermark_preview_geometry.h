#pragma once
// The arithmetic of the watermark preview: the page's size in the control,
// the printable area of a paper, micrometres to screen pixels, and the
// offsets a drag stores. Sizes that may be 0 are refused, never divided by.
#include <string>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// The page in a control of the client size: 5 pixels of room on each side,
// the paper's proportions kept; false when the paper or the control leaves
// no page.
bool PreviewPageSize(long shortSide, long longSide, bool landscape, int clientWidth, int clientHeight, int* width,
                     int* height);

// The printable area {left, top, right, bottom} of the paper option in
// micrometres, and its size.
bool PreviewPrintableArea(IDataMgr* data, const std::string& paper, RECT* area);
bool PreviewPaperSize(IDataMgr* data, const std::string& paper, long* width, long* height);

// Micrometres to screen pixels at that resolution.
int MicronsToPixels(long microns, int pixelsPerInch);

// A page offset in pixels to the stored tenths of a millimetre: whole
// millimetres, halves away from zero.
int PixelsToTenths(int pixels, int pixelsPerInch);

// The offset text of the dialog: millimetres as "%.0f", inches as "%.1f".
std::u16string OffsetText(float millimetres, bool inches);

}  // namespace Qvpf
