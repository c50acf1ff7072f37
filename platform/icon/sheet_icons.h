#pragma once
// The common property sheet's own icons, which its callers name by number
// (a heading's picture) without carrying them: our own drawings.
#include "icon/icon_format.h"
#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin::icon {

// The picture of sheet icon `id` at a size; false for a number the sheet
// has no picture for, or a size outside 1 to kMaxSide.
VELWIN_EXPORT bool SheetIcon(int id, int width, int height, Picture* out);
// A shared handle of that picture (the process keeps it); null with
// ERROR_RESOURCE_NAME_NOT_FOUND when there is none.
VELWIN_EXPORT HICON SheetIconHandle(int id, int width, int height);

}  // namespace velwin::icon
