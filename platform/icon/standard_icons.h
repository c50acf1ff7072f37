#pragma once
// The system's standard icons (IDI_*), drawn by the layer itself.
#include <functional>

#include "icon/icon_format.h"

typedef struct _cairo cairo_t;

namespace velwin::icon {

// The picture of standard icon `id` (32512 to 32518) at a size; false for
// another number or a size outside 1 to kMaxSide.
bool StandardIcon(int id, int width, int height, Picture* out);

// A picture drawn on a 32-unit grid scaled to the size, without
// antialiasing; false for a size outside 1 to kMaxSide.
bool DrawnIcon(int width, int height, const std::function<void(cairo_t*)>& draw, Picture* out);

}  // namespace velwin::icon
