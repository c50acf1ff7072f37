#pragma once
// What the bit-block and image code needs beyond the clip set-up, the
// brushes and the colour conversion: the translation of one drawing
// colour, the test of automatic colour, whether images are held back now.
#include <cstdint>

#include "module/context/devdata.h"
#include "velwin/winddi.h"

// One drawing colour (device value 0x00RRGGBB) through the job's colour
// conversion into the three bytes the composer takes (red, green, blue; a
// grey result in the first): 1 colour, 2 grey, negative on failure.
int TranslateDrawingColour(DEVDATA* devdata, uint32_t colour, uint8_t out[3]);

// Automatic colour: the test of a drawing's pixels (24-bit, or indexed
// with a palette). 0, or -1 (colour/colour_detection.h).
int CheckImageForColor(DEVDATA* devdata, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                       int paletteEntries, int colourFormat, int bits);

// Whether the colour library holds images back now.
bool ImagesHeldBack(DEVDATA* devdata);
