#pragma once
// velctl printticket: the driver's PrintTicket provider run on a Print
// Schema document as the print system runs it.
#include "cli/command_line.h"

namespace velctl {

int PrintTicket(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kPrintTicketOptions;

}  // namespace velctl
