#pragma once
// The DEVMODE of a job, made as the print system makes it: the printer's
// stored settings (the printing preferences) with the user's changes applied
// as choices through the data manager, then handed to the core driver as an
// application hands its DEVMODE over and merged with the rendering side's
// devmode handler.
#include <vector>

#include "printer_session.h"
#include "user_changes.h"
#include "velwin/win_types.h"

namespace velprint {

// Prints what each change did and the messages a user would see; throws
// velctl::Failure when a change is refused or no DEVMODE can be made.
std::vector<BYTE> BuildJobDevmode(velctl::PrinterSession& session, const velctl::Changes& changes);

// A job sent to fax numbers: it must be a fax job the printer can send.
// Without the device's fax unit the driver prints a fax job as a plain one,
// so the numbers would be dropped silently: throws velctl::Failure saying
// why, before anything is printed.
void RequireFaxJob(velctl::PrinterSession& session);

}  // namespace velprint
