#pragma once
// The job's objects made at document start: the page composer and the
// output state's attachment to the printer.
#include "module/context/devdata.h"

// The system's generation: 3 for Windows 5.1 and later, 2 for 5.0, 1
// before; 0 when the version cannot be read.
int32_t SystemGeneration();

// A new page composer in devdata->output.composer, bound to the output
// state, with the font-stream number given (0 fails), the system
// generation (3 for 5.1 and later, 2 for 5.0, 1 before; fails when the
// version cannot be read) and setting 8205. 0, or -1 with no composer.
int CreatePageComposer(DEVDATA* devdata, int fontStream);

// The output state made ready for a job: stored pages, page-store state
// and spool file reset (files earlier jobs left are removed first), the
// printer attached and direct output selected. -1 without a printer
// handle or an output state.
int InitOutputForJob(DEVDATA* devdata, HANDLE printer);
