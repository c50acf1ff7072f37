#pragma once
// The clip of a drawing call as PCL XL clip operators. The path layer
// remembers what it set (DEVDATA::clip: page, rectangle, path, or unknown
// until the next call resets it) so that a clip is sent once for a run of
// drawings, beside the emitter's own cache of the stream's state.
#include "module/graphics/paths/clip_state.h"
#include "velwin/winddi.h"

struct XlDevData;

// Sets the clip for one drawing. `bounds` (device pixels) are the drawn
// object's, or null; `stored` is a kept copy of a complex clip's outline
// (a queued image's), used instead of the clip object's. 1 done, 0 failed
// (the remembered state is then unknown).
int ApplyClip(XlDevData* dev, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* stored);

// The clip of a path: left alone while a stamp or header is drawn without
// the application's clip, the page for a filled rectangle the drawing cuts
// itself, else ApplyClip with the path's bounds. 1 done, 0 failed.
int ApplyPathClip(XlDevData* dev, PATHOBJ* path, CLIPOBJ* clip, int kind);

// Makes the clip the page (a drawing cut to its clip by itself). 1 or 0.
int ClipToPageForCut(XlDevData* dev);

// The stream's clip was changed behind the path layer's back (the stamp
// escape): the next ApplyClip starts with SetClipToPage.
void MarkPathClipUnknown(XlDevData* dev);

