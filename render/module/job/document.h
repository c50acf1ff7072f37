#pragma once
// Document start and end behind the four document exports: the job's
// settings and objects at StartDoc, the page opened at the first drawing
// call, the normal and the aborted end, and the clearing of the job state.
#include "module/context/devdata.h"

// Results: 0, or -1 on failure.
int PrepareJobSettings(DEVDATA* devdata, HANDLE printer);
int BeginDocument(DEVDATA* devdata, const WCHAR* documentName);
// Before every drawing call: 0 to draw, kDrawingIgnored when the call is
// accepted and draws nothing, -1 when it fails.
inline constexpr int kDrawingIgnored = 1;
int PrepareDrawing(DEVDATA* devdata);
int EnsurePageStarted(DEVDATA* devdata);
int BeginPageOutput(DEVDATA* devdata);
int FinishDocument(DEVDATA* devdata);
int AbortDocument(DEVDATA* devdata);
int ResetJobState(DEVDATA* devdata);

// DisablePDEV of a context that still holds its job: the graphics session
// ends, then the job state is cleared.
void EndDeviceContextJob(DEVDATA* devdata);
