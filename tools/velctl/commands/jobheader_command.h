#pragma once
// velctl jobheader: the PJL job header (or footer) the driver would send
// for the printer's current settings and a job of the given kind.
#include "cli/command_line.h"

namespace velctl {

int JobHeader(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kJobHeaderOptions;

}  // namespace velctl
