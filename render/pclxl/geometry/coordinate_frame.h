#pragma once
// Coordinate frames: the page coordinate system moved (and scaled) around an
// operator so that its coordinates fit PCL XL's 16-bit types, and the page
// transform operators that move it.
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;

struct XlFrame {
  int32_t originX = 0;
  int32_t originY = 0;
  int16_t rotation = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// The frame for the points, and the points mapped into it (in place). The
// identity when every coordinate fits sint16. The scale is a power of two,
// so that leaving the frame undoes it exactly.
int ComputeCoordinateFrame(XlDevData* dev, uint32_t count, POINTL* points, XlFrame* frame);
int EnterCoordinateFrame(XlDevData* dev, const XlFrame& frame);
int LeaveCoordinateFrame(XlDevData* dev, const XlFrame& frame);

int XlSetPageOrigin(XlDevData* dev, int16_t x, int16_t y);
// Angles beyond a full turn are folded into -360..360.
int XlSetPageRotation(XlDevData* dev, int32_t angle);
int XlSetPageScale(XlDevData* dev, float sx, float sy);
// The page transform from the page composer's 2x3 matrix
// (m11, m12, m21, m22, dx, dy).
int SetPageTransformFromMatrix(XlDevData* dev, const float matrix[6]);

// The folded angle that XlSetPageRotation sends.
int32_t XlNormalizePageAngle(int32_t angle);
