#pragma once
// Raster support: for every image active in the current band of 16 lines,
// the band's source rows converted to the line's pixel form, in one shared
// cache buffer renewed at every band start; and the one-time conversion of
// pattern colours.
#include <cstdint>
#include <cstdio>

#include "PageManager/dlist/pm_dlist.h"

struct IMG_MemoryContext;
struct RQ_ColorParam;

struct RND_RasterEntry {
  RND_RasterEntry* next;
  PM_DLRaster* image;
  uint8_t* band;      // rows firstRow.. of the band, source width pixels each
  int32_t firstRow;
  int32_t lastRow;
  double xScale;      // source width / destination width
  double yScale;
  // The image painters' last span.
  int32_t lastY;
  int32_t lastX0;
  int32_t lastX1;
  int32_t lastValid;
  int8_t objectClass;  // 0..3, or -1: no colour conversion
  uint8_t orderFlag;   // 1: the source component order is the output order
  uint8_t* palette;
  // 1 while band holds the current band's rows; painters skip the image
  // otherwise.
  int32_t bandReady;
};

// Shared with the colour conversion: one address a component.
struct RND_LineDesc {
  uint16_t components;
  uint16_t stride;
  uint32_t count;
  uint8_t* address[4];
};

struct RND_DLRasterSupport {
  IMG_MemoryContext* heap;
  RQ_ColorParam* converter;
  int32_t lineWidth;
  int32_t pageWidth;
  int32_t pageHeight;
  uint8_t* cache;
  uint32_t cacheSize;
  uint32_t cacheOffset;
  uint8_t* work;
  uint32_t workSize;
  RND_RasterEntry* pool;
  int32_t poolSize;
  int32_t poolUsed;
  RND_RasterEntry* freeEntries;
  uint8_t* palette;
  uint32_t paletteSize;
  int32_t bandHeight;
  int32_t componentMap[4];
  int32_t outputBytes;
  FILE* imageFile;
  RND_RasterEntry* active;
};

// lineWidth pixels: a cache of lineWidth x 192 bytes, a work buffer of
// lineWidth x 144 bytes, lineWidth entries, a 1024-byte palette buffer.
RND_DLRasterSupport* RND_DLRasterSupport_Create(IMG_MemoryContext* heap, RQ_ColorParam* converter, int32_t lineWidth);
void RND_DLRasterSupport_Destroy(RND_DLRasterSupport* support);
int32_t RND_DLRasterSupport_StartPage(RND_DLRasterSupport* support, int32_t width, int32_t height,
                                      const int32_t map[4], int32_t outputBytes, FILE* imageFile);
int32_t RND_DLRasterSupport_EndPage(RND_DLRasterSupport* support);

int32_t RND_DLRasterSupport_Attach(RND_DLRasterSupport* support, PM_DLRaster* image, int32_t y, int32_t objectClass,
                                   int32_t orderFlag);
int32_t RND_DLRasterSupport_StartBand(RND_DLRasterSupport* support, int32_t y);
int32_t RND_DLRasterSupport_ConvertPaint(RND_DLRasterSupport* support, PM_DLRaster* paint, int32_t objectClass,
                                         int32_t orderFlag);
int32_t RND_DLRasterSupport_BandRows(RND_DLRasterSupport* support, const PM_DLRaster* image, int32_t y,
                                     int32_t* first, int32_t* last);
int32_t RND_DLRasterSupport_LoadRows(RND_DLRasterSupport* support, PM_DLRaster* image, RND_RasterEntry* entry,
                                     int32_t first, int32_t last, int32_t outputBytes);
int32_t RND_DLRasterSupport_ClipImage(RND_DLRasterSupport* support, PM_DLRaster* image);
int32_t RND_DLRasterSupport_CopyComponents(const RND_LineDesc* source, const RND_LineDesc* destination);
int32_t RND_DLRasterSupport_ExpandIndexed(int32_t bits, int32_t outputBytes, const uint8_t* packed, uint8_t* output,
                                          int32_t width, int32_t rows, const uint8_t* palette);
// Converts by the class (CST_ConvertLine), or copies for class -1.
int32_t RND_DLRasterSupport_ConvertLine(RND_DLRasterSupport* support, const RND_LineDesc* source,
                                        const RND_LineDesc* destination, int32_t objectClass);
