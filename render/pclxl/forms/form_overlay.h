#pragma once
// Form overlays: the overlay form copied into the stream once as the
// user-defined stream "MACRO" and executed under the drawing of every page;
// and the comments a form job writes before each page of its form file.
// 0, or -1 on failure, unless said otherwise.
#include <cstdint>

#include "pclxl/context/xl_devdata.h"

inline constexpr char kFormStreamName[] = "MACRO";

// Reads the form at `path` and adapts it to the job's resolution (turned
// by 180 degrees when `rotate`). With a device context the adapted bytes
// go into the output state; without one the form is only measured. Either
// way `*bytes` gets the adapted size and `*colourMode` the form's colour
// mode. 1 when the form was read to its end (or to a byte that ends it), 0
// when it cannot be read, is malformed or does not fit the job; on 0
// nothing was written.
int CopyFormFile(XlDevData* dev, const WCHAR* path, uint32_t* bytes, int32_t* colourMode, int32_t resolutionX,
                 int32_t resolutionY, bool rotate);

// When the overlay is on: measures the overlay form and, when `mayDefine`
// and the form has data, defines the stream "MACRO" with it. `*formSize`
// gets the size (0 when there is no usable form), `*colourMode` its colour
// mode. -1 when the overlay is on and its path cannot be built (a name
// that is not a plain file name among them) or a write failed; a form that
// is missing or malformed makes the overlay empty.
int DefineFormOverlay(XlDevData* dev, bool mayDefine, uint32_t* formSize, int32_t* colourMode);

// A form file drawn on the open page: checked and adapted to the job's
// resolution, defined as the stream `streamName` and executed at once
// (PushGS, ExecStream, PopGS). -1 when it cannot be read, is malformed or
// empty (nothing written then) or a write failed.
int DrawFormFile(XlDevData* dev, const WCHAR* path, const char* streamName);

// PushGS, ExecStream "MACRO", PopGS. -1 when a write failed. Back sides
// of manual duplex execute "MACRO" too: it is the one stream defined.
int ExecuteFormOverlay(XlDevData* dev);

// The page flow's two steps: before a page begins, the overlay is measured
// into the job's record and, on the first sheet of a job that is not a
// booklet, defined; after BeginPage (or its record) it is executed when
// the page is not a blank sheet, the job not a booklet and the form has data.
int FormOverlayBeforePage(XlDevData* dev);
int FormOverlayOnPage(XlDevData* dev);

// The comments "FormResoX=", "FormResoY=" and "ColorMode=" with the job's
// resolution and the page's colour kind (1, 2, else 0).
int WriteFormComments(XlDevData* dev, int colourKind);
