#pragma once
// Strongly enlarged 8-bit grey and colour images: the source is walked into
// device order at its own size by the orientation transform, then doubled
// in each direction by the raster smoothing (analysis, block-noise filter
// when the analysis asks for it, edge-directed doubling). The page manager
// stretches the doubled block to the device rectangle.
#include <cstdint>
#include <cstdio>

#include "Imager/RopReduction/smoothing/raster_smoothing.h"
#include "image_transform.h"

struct IMG_ImageEnlarger {
  IMG_MemoryContext* memory;
  uint8_t* deviceOrder;  // the source in device order; the block-noise filter works in it
  uint8_t* doubled;      // our own output block, when the page manager answers with a file
  uint32_t doubledBytes;
  IMG_RasterSmoothing job;
  int32_t buffers;       // 1 once the smoothing buffers are taken
};

// Whether the image is enlarged enough to be smoothed: its matrix (source
// to device pixels) scales by at least 4 in both directions, upright or
// turned a quarter.
bool IMG_ImageEnlarger_Applies(const IMG_Matrix* matrix);

// walk describes the source and its orientation; its output size is the
// source size in device order, its row bytes outWidth x components, and its
// data either an address or (sourceFile) a file whose rows start at data.
// Takes every buffer before the image band is started; -1 with nothing
// left taken when the heap is exhausted or the sizes cannot be doubled.
int32_t IMG_ImageEnlarger_Prepare(IMG_ImageEnlarger* e, IMG_ImageTransform* walk, int32_t components);

// Doubles into block (2 x outHeight rows of 2 x outWidth x components
// bytes), or, without a block, into its own and then appends that to file.
int32_t IMG_ImageEnlarger_Run(IMG_ImageEnlarger* e, uint8_t* block, FILE* file);

void IMG_ImageEnlarger_Free(IMG_ImageEnlarger* e);
