#pragma once
// A path's line attributes as PCL XL pen state: width, joins, caps, miter
// limit and dashes.
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;

// 1 done, 0 failed.
int ApplyLineAttributes(XlDevData* dev, const LINEATTRS* line);
// The same with a geometric line's width and dashes (world units) times
// `worldScale`, the length a world unit has on the device.
int ApplyScaledLineAttributes(XlDevData* dev, const LINEATTRS* line, double worldScale);

// One style element (a geometric line's float or a cosmetic line's units).
struct XlStyleElement {
  double length;
};

// The dash pattern: each element times `scale`. `stateIndex` is the
// element the line starts in and `stateUnits` how far into it (a cosmetic
// line's style state unpacked; a geometric line passes 0 and its
// offset). 1 done, 0 failed.
int SetDashFromLineAttrs(XlDevData* dev, ULONG count, const XlStyleElement* elements, uint32_t stateIndex,
                         double stateUnits, FLONG flags, double scale);

// The scale of a cosmetic line's style units: u x resolution / 600 with u
// from setting 467 (1..24, else 24).
int32_t CosmeticStyleScale(XlDevData* dev);
