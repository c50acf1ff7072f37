#pragma once
// English texts of the system's error codes, as FORMAT_MESSAGE_FROM_SYSTEM
// gives them (line break included); null for a code without a text.
#include "velwin/win_types.h"

namespace velwin::msgbox {

const char16_t* SystemMessage(DWORD code);

}  // namespace velwin::msgbox
