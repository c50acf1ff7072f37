#pragma once
// Windows error codes of the platform layer as the tools show them.
#include <string>

#include "velwin/win_types.h"

namespace velcli {

// "The printer name is invalid (error 1801)"; when the machine database
// failed on this thread, its file and cause instead ("/root/machine.db:
// file is not a database"), since the code alone (1003) says nothing.
std::string DescribeError(DWORD error);

}  // namespace velcli
