#pragma once
// velctl jobticket: the XML job ticket of special pages the driver would
// put in front of the job header for the printer's current settings.
#include "cli/command_line.h"

namespace velctl {

int JobTicket(const velcli::Invocation& in);

}  // namespace velctl
