#pragma once
// A print job of the host: the target's document (whose start starts the
// spooler job, so that the driver's document start sees its id) played
// and ended. A job that fails at any step is aborted and removed, so
// nothing half-spooled is left looking like a finished job.
#include <functional>
#include <string>

#include "document_player.h"
#include "print_target.h"
#include "velwin/win_types.h"

namespace velprint {

// Plays a document into a new job on the printer: the target's document
// over the job's DEVMODE, `play`, its end. Answers the job's id; on any
// failure (thrown by play or a refused call) the target's document is
// aborted, the job removed through `printer` (the front end's handle), and
// the failure passed on.
DWORD PrintIntoJob(HANDLE printer, DocumentStart start, IPrintTarget& target,
                   const std::function<void(DocumentPlayer&)>& play);

}  // namespace velprint
