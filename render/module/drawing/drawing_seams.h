#pragma once
// What the bit-block and image code asks of the clip and brush set-up and
// of the colour conversion. Until those are built each answers as a job
// without them: clips of no clip or one rectangle, solid brushes only,
// colours passed unchanged, no automatic colour test, no held-back images.
// A request they cannot serve fails (last error ERROR_NOT_SUPPORTED).
#include <cstdint>

#include "context/devdata.h"
#include "drawing/image_queue.h"
#include "velwin/winddi.h"

struct PathCopy;

// The clip of the next drawing from a clip object (null: none), with the
// drawn object's bounds, or from a queued clip's path copy.
BOOL SetClipFromClipObject(DEVDATA* devdata, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* queued);

// The brush as pen (1) or fill (2) state; with a ROP4 the two-operand
// raster mode follows from its low byte.
inline constexpr int kBrushTargetPen = 1;
inline constexpr int kBrushTargetFill = 2;
BOOL SelectBrush(DEVDATA* devdata, int target, POINTL* origin, BRUSHOBJ* brush, const ROP4* rop4);

// One drawing colour (device value 0x00RRGGBB) into the three bytes the
// composer takes (blue, green, red): 1 the bytes are colour, 2 grey,
// negative on failure.
int TranslateDrawingColour(DEVDATA* devdata, uint32_t colour, uint8_t out[3]);

// Automatic colour: the test of a drawing's pixels (24-bit, or indexed
// with a palette). 0, or -1.
int CheckImageForColor(DEVDATA* devdata, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                       int paletteEntries, int colourFormat, int bits);

// An image blit announced to the colour conversion, which may output or
// start holding back images. 0, or -1.
int PrepareImageColorSteps(DEVDATA* devdata, int width, int height, int bitsPerPixel, int ropKind, int ropCode);
// Whether images are held back now.
bool ImagesHeldBack(const DEVDATA* devdata);
// Pixels (24-bit) or the palette (indexed) converted: 1 colour, 2 grey
// (one byte a pixel or entry), negative on failure.
int ConvertImageColors(DEVDATA* devdata, const uint8_t* pixelsIn, uint8_t* pixelsOut, int width, int height,
                       const uint8_t* paletteIn, uint8_t* paletteOut, int entries, int colourFormat, int bits,
                       bool blackAndWhite);
// The queued images handed to the colour library before they go out. 0,
// or negative.
int ConvertQueuedImageColors(DEVDATA* devdata, ImageQueue* queue, bool keepHolding);
