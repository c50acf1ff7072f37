#pragma once
// The system's standard icons (IDI_*), drawn by the layer itself.
#include "icon/icon_format.h"

namespace velwin::icon {

// The picture of standard icon `id` (32512 to 32518) at a size; false for
// another number or a size outside 1 to kMaxSide.
bool StandardIcon(int id, int width, int height, Picture* out);

}  // namespace velwin::icon
