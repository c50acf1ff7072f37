#pragma once
// How a tray feeds the paper of the page, from the tray's entry in the
// device data, and what that means for turning pages: the rotation of
// back sides and the page-start orientation.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"
#include "module/placement/page_matrix.h"

inline constexpr uint16_t kBypassTray = 4;
inline constexpr uint16_t kInterposerTray = 7;

// The tray's one-byte attribute; -1 when the device data has no entry or
// no attribute for it.
int QueryDeviceDataByte(DEVDATA* devdata, uint16_t paperSource);

// The tray's feed answer for a paper: the attribute listed for the paper's
// code; else 1 when the paper lies within the tray's sizes unturned, plus
// 2 when it does turned by 90 degrees. 0 without a tray entry.
int PaperFeedFits(DEVDATA* devdata, uint16_t paperSource, const LayoutPaperRecord& paper);

// 1 when back sides must be turned for this tray and paper (the duplex-
// rotation answer of the page matrix); `copyNumber` is the held job's
// copy being output (0: none).
int BackSideRotationNeeded(DEVDATA* devdata, const PageLayout& layout, uint16_t paperSource, int copyNumber);

// The orientation flag and rotation code of a page start.
void SelectPageRotation(DEVDATA* devdata, const PageLayout& layout, uint16_t paperSource, int* orientationFlag,
                        int* rotationCode);

// The page-matrix options of the coming side: the duplex-rotation answer
// for the layout's paper source, and the bypass variant of manual duplex
// when that source is the bypass tray and its type is "SSF".
NupMatrixOptions SideMatrixOptions(DEVDATA* devdata, const PageLayout& layout, int copyNumber);

// The paper's kind byte (0xFF: custom) and, for a custom size, its size in
// millimetres, from the paper's device-data entry. A variable-size entry
// with a fixed kind fails, except A4 portrait, which reads as kind 2. 0,
// or -1 without an entry.
int GetPaperDimensionsMm(DEVDATA* devdata, const LayoutPaperRecord& paper, uint8_t* kind, uint16_t* widthMm,
                         uint16_t* heightMm);
