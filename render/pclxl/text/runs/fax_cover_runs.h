#pragma once
// The texts of a fax cover page in the printer's default resident font
// (setting 384): each item one Text run at its place, advanced by the
// font's own widths, in black.
#include <span>

#include "pclxl/context/xl_devdata.h"
#include "module/job/fax/fax_cover_items.h"

// Positions are in pixels at the given resolution. 0, or -1 when there is
// no such font, a code has no width (nor the font a default character) or
// a write failed.
int DrawFaxCoverTexts(XlDevData* dev, std::span<const FaxCoverTextItem> items, int resolutionX, int resolutionY);
