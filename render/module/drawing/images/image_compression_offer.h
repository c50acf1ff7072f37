#pragma once
// Before an image's header goes out, its pixel data are offered to the
// job's compression choice.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/graphics/page_composer.h"

// With the job's method "none" the data and header stay as they are; a
// compressor replaces the data in place and marks the header. 0, or -1
// when a compressor damaged the data (the image then fails).
int OfferImageCompression(DEVDATA* devdata, ComposerImageHeader* header, uint8_t* data);
