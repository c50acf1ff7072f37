#pragma once
// velctl query: asks the printer for its installed equipment and trays, as
// the driver's user interface does, and writes the answers into its
// features.
#include <span>

#include "cli/command_line.h"

namespace velctl {

int Query(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kQueryOptions;

}  // namespace velctl
