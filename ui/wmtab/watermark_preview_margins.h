#pragma once
// The user's print margins as the watermark preview shows them: the margin
// rectangle of the preview paper (its entry, or that of any other paper)
// in page pixels from the printable area's edges, and the guide that shows
// in the edit dialog where the watermark is anchored.
#include <string>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// The margins {left, top, right, bottom} in page pixels: all 0 unless
// "SpecifyMargins" is "On"; the preview paper's entry (one whose paper is
// "NotDefined" is no entry), else that of any other paper. A margin inside
// the unprintable border is 0.
RECT PreviewMargins(IDataMgr* data, const std::string& paper, const RECT& areaMicrons, int pixelsX, int pixelsY);

// The page anchor and the watermark's point of a position ("LeftTop" ...
// "RightBottom"), for the page of W x H pixels with its printable area's
// offsets (il, it), the margins and the watermark's box.
struct WatermarkGuide {
  POINT anchor{};
  POINT point{};
};
WatermarkGuide GuideOf(const std::string& position, SIZE page, POINT offsets, const RECT& margins, const RECT& box);

// The margins painted white and, in the dialog, the watermark's box in
// dashed magenta with, off the centre, the anchor and the point as filled
// circles of radius `radius` joined by a line.
void DrawMarginsAndGuide(HDC page, SIZE size, const RECT& area, const RECT& margins, const RECT* box,
                         const std::string& position, int radius);

}  // namespace Qvpf
