#pragma once
// Stamp and header mode: while the plug-in draws a stamp or a header the
// drawing opens no page of its own and lands on the whole sheet.
#include "module/context/devdata.h"

// Stamp mode with a stamp kind of the job, or header mode.
bool IsStampOrHeaderDrawing(const DEVDATA* devdata);
// Such drawing goes out without the application's clip: a header outside
// booklet switching (unless stamp mode is on with no stamp), or a stamp of
// kind A outside header mode.
bool ClipExemptForStampOrHeader(const DEVDATA* devdata);
// The stamp mode alone (a stamp's text may be drawn in the stamp pattern).
bool StampModeOn(const DEVDATA* devdata);
// -1 unless the job is at page level, or when stamp mode is asked for a
// job without stamps or headers; else 0.
int SetStampMode(DEVDATA* devdata, bool on, bool header);
