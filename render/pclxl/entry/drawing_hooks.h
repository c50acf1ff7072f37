#pragma once
// The drawing bodies of the PCL XL module, one slot per hooked DDI call,
// behind the exports both modules share (module/entry/export_bodies.h); an
// empty slot refuses the call (ERROR_NOT_SUPPORTED, FALSE), so a drawing
// that this module cannot make yet fails instead of vanishing.
// A drawing body adds itself in drawing_hooks.cpp, one line per slot.
#include "module/entry/export_bodies.h"

inline constexpr int kXlPaintStroke = 1;
inline constexpr int kXlPaintFill = 2;
inline constexpr int kXlPaintStrokeAndFill = 3;

extern const RenderDrawingBodies kXlDrawingHooks;
