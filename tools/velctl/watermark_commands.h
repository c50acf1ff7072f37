#pragma once
// velctl watermark: the watermarks a printer's user can choose (the model's
// and the user's own), their values, and new user watermarks made from
// given values.
#include "cli/command_line.h"

namespace velctl {

int Watermark(const velcli::Invocation& in);

}  // namespace velctl
