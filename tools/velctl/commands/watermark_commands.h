#pragma once
// velctl watermark: the watermarks a printer's user can choose (the model's
// and the user's own), their values, and new user watermarks made from
// given values, and a picture of one as the preview draws it.
#include "cli/command_line.h"

namespace velctl {

extern const velcli::Option kWatermarkOptions[1];
int Watermark(const velcli::Invocation& in);

}  // namespace velctl
