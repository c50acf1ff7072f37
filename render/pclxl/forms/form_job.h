#pragma once
// A form job: its pages are held, and at the end of the document the first
// one is written into the form file instead of going to the printer: the
// stream header, the form comments with the page's drawing, "EndJob".
// 0, or -1 on failure.
#include "pclxl/context/xl_devdata.h"

inline constexpr UINT kFormWriteFailureString = 4122;

// Builds the path of the form to create (settings 1829 and 338), makes its
// folder, and turns a direct output state into one that writes the form
// file as its dump file.
int OpenFormFileForOutput(XlDevData* dev);

// The end of a form job whose pages are held (recording ended): unless the
// form file was switched off by its escape, stored page 0 goes into the
// form file with only its page-begin records acted on, and the output state
// returns to direct output. Nothing reaches the printer either way.
int FinishFormJob(XlDevData* dev);
