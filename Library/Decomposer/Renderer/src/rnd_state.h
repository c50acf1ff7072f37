#pragma once
// The renderer's state, shared by its line composition, the span painters
// and the raster support.
#include <cstdint>

#include "EdgeSink/es_types.h"
#include "PageManager/dlist/pm_dlist.h"
#include "Renderer/rnd_renderer.h"

struct RND_SpanList;
struct RND_DLRasterSupport;

struct RND_WorkLine {
  ES_Run* runs;   // W runs
  uint8_t* data;  // W x 4 bytes
  int32_t count;
};

struct RND_DLRenderer {
  IMG_MemoryContext* heap;
  int32_t kind;  // 0: display-list renderer
  RND_SpanList* spans;
  RND_DLRasterSupport* support;
  ES_PageGeometry geometry;  // the object check's record
  ES_Distributor* distributor;
  RQ_ColorParam* converter;
  RND_WorkLine lineA;  // the objects' runs on a line with background
  RND_WorkLine lineB;  // scratch for the merge
  // Tag line: 2 bits a pixel, 16 pixels a word, pixel 0 in the top bits.
  uint32_t* tagLine;
  uint32_t startMask[16];
  uint32_t endMask[16];
  uint32_t tagWord[4];
  int32_t bitsPerTag;
  int32_t bitsPerWord;
  int32_t pixelsPerWord;
  PM_DLObject** reversal;  // W references
  uint32_t* resultScratch;
  uint32_t* sourceScratch;
  uint32_t* patternScratch;
  int32_t maxWidth;
  int32_t maxHeight;
  int32_t width;
  int32_t height;
  int32_t channelMap[4];
  int32_t identity;
  uint32_t sourceWhiteMask;
  uint32_t outputWhiteMask;
  uint32_t solidMask;
  uint32_t componentMask;  // ANDed into every raster-operation result
  int32_t fileMode;
  ES_FilePair input;
  ES_FilePair output;
  ES_PlaneFormat format;    // the output's
  ES_PlaneFormat internal;  // the page's own pixel layout
  int32_t outputBytes;      // the output's bytes per pixel
  ES_Run internalBackground;
  ES_Run outputBackground;
  int32_t repeatDetection;
  int32_t tagRule;
  // Set by a painter that met an image without its band rows: its spans are
  // left unpainted and the page fails.
  int32_t missingRows;
};

// "ERR:%s,%d\n" on the standard output and to the imager's message hook.
void RND_ReportFailure(IMG_MemoryContext* heap, const char* path, int line);

// The module source paths the reports carry.
inline constexpr char RND_PATH_DL_RENDERER[] = "..\\..\\..\\..\\Library\\Decomposer\\Renderer\\src\\RND_DLRenderer";
inline constexpr char RND_PATH_DL_RASTER_SUPPORT[] =
    "..\\..\\..\\..\\Library\\Decomposer\\Renderer\\src\\RND_DLRasterSupport";

inline PM_DLRaster* RND_Raster(uint64_t paint) {
  return reinterpret_cast<PM_DLRaster*>(static_cast<uintptr_t>(paint));
}
