#pragma once
// velctl devicedata: the printer's device data as the render module reads
// it, as JSON (records by kind, with the reader's result for each).
#include <span>

#include "cli/command_line.h"

namespace velctl {

int DeviceData(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kDeviceDataOptions;

}  // namespace velctl
