#pragma once
// The paper of a BeginPage: its media-size code for the paper of its
// device-data record, or the custom size 'Q' with the paper's width and
// height.
#include "pclxl/context/xl_devdata.h"
#include "module/placement/page_layout_record.h"

// The media-size code of a custom paper.
inline constexpr int kXlCustomMediaSize = 'Q';

// A paper of its record's size goes out as PCL XL's MediaSize of its paper
// ID ('Q' with its size for the custom record and for papers PCL XL does
// not name); a paper of another size as A4 when it is A4, else as 'Q' with
// its own size. Sizes in millimetres, 0 for a sized code.
// 0, or -1 without a record.
int GetXlPaperDimensionsMm(XlDevData* dev, const LayoutPaperRecord& paper, int* sizeCode, float* widthMm,
                           float* heightMm);
