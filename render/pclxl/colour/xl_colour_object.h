#pragma once
// The PCL XL job's colour object: made when the job's output begins from
// the colour settings, bound to its matrices, grey curves, colour table,
// profiles, outside library or dual-colour table, and used for every pen,
// brush, text and image colour the stream carries. Pixels are three bytes
// blue, green, red.
#include <cstdint>

#include "module/job/jobsettings/color_adjust_selection.h"

struct XlDevData;
struct DualColorLut;

// Set-up flag beside the core's adjustment flags: the dual-colour table.
inline constexpr uint32_t kAdjustDualColour = 0x800;

// The core's selection, then dual colour: on in the job and the page not
// monochrome, it takes the outside library's place. Always 0.
int ReadColorSettings(XlDevData* dev, ColorAdjustSelection* selection);
// Replaces the device context's object. 0; -2 no memory; -7 no dual-colour
// table. A profile that cannot be read leaves the job without it.
int CreateColorObject(XlDevData* dev);
// 0, or -1 without a device context.
int DestroyColorObject(XlDevData* dev);

// The dual-colour table when the job prints in dual colour now, else null.
const DualColorLut* ActiveDualColorLut(XlDevData* dev);

// Pen, brush and text colours (kind 0 text, 1 graphics; the core's
// kTranslate*). 1 RGB (3 bytes a pixel), 2 grey (1 byte a pixel, 0
// black), anything else a failure.
int ConvertColors(XlDevData* dev, const uint8_t* bgr, uint8_t* out, uint32_t width, uint32_t height, int kind);

// Image pixels (24-bit) or the palette of an indexed image through the
// image steps. blackAndWhite: a palette of only black and white goes out
// grey. 1 RGB, 2 grey (1 byte a pixel or entry, 0 black), -1 without an
// object or for another kind, -5 too large.
int ConvertXlImageColors(XlDevData* dev, const uint8_t* pixels, uint8_t* pixelsOut, uint32_t width, uint32_t height,
                         const uint8_t* palette, uint8_t* paletteOut, uint32_t entries, bool indexed, uint32_t bits,
                         bool blackAndWhite);
