#pragma once
// The page placement's answers the page flow needs to start a side: the
// tray's attribute byte, the paper kind and size in millimetres, the
// page-start orientation and whether the paper changed. Kept here until the
// page placement gives them itself; then these go.
#include <cstdint>

#include "context/devdata.h"

// The tray's one-byte attribute (device data item 0x8002); -1 without one.
int QueryDeviceDataByte(DEVDATA* devdata, uint16_t paperSource);
// Paper kind byte (0xFF custom) and, for the custom size, its size in mm.
int GetPaperDimensionsMm(DEVDATA* devdata, const LayoutPaperRecord& paper, uint8_t* kind, uint16_t* widthMm,
                         uint16_t* heightMm);
// Orientation flag and rotation code of the page start: upright, code 1.
void SelectPageRotation(DEVDATA* devdata, const PageLayout& layout, uint16_t paperSource, int* orientationFlag,
                        int* rotationCode);
// 1 when the paper or its source changed before a side; the layout is read
// once a job, so it never changes here.
int DetectPaperChange(DEVDATA* devdata);
