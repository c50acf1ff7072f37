#pragma once
// The sheet's link with the printer's status program: whether the sheet may
// talk with the printer at all, and the program's start once its settings
// are stored. The sheet start, the paper menus and the basic tabs ask it.
#include "interface/data_mgr_interface.h"

namespace Qvpf {

// Whether the sheet may talk with the printer: never in a protected
// browser process; else when the feature set's device-information feature
// is "On".
bool IsBidiCommunicationOn(IDataMgr* data);

// Stores the status program's settings under the printer's "Printer Bidi"
// key and starts it with the printer's name; nothing starts without a
// program.
void LaunchPrinterStatusProgram(IDataMgr* data);
// Starts the status program, with the update switch (" -u") when asked.
void RunPrinterStatusProgram(IDataMgr* data, bool update);

}  // namespace Qvpf
