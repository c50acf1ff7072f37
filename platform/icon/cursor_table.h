#pragma once
// The system's cursors.
#include "velwin/cursor.h"

namespace velwin::icon {

// The shared handle of a standard cursor (IDC_* number); null with
// ERROR_RESOURCE_NAME_NOT_FOUND for another number.
HCURSOR StandardCursor(int id);

}  // namespace velwin::icon
