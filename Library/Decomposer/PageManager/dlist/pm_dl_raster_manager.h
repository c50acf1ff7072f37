#pragma once
// The rasters display-list objects paint with: patterns (registered with a
// paint) and images (registered when they begin). Small images and all
// patterns live in the upper region of the display-list heap, larger images
// in one image temp file. Per band of 16 lines it counts the image-row bytes
// the renderer will need, so that no band asks for more than its budget.
#include <cstdint>
#include <cstdio>

#include "PageManager/dlist/pm_dlist.h"
#include "PageManager/pm_types.h"

struct PM_DLBand {
  int32_t inUse;
  int32_t needed;
  int32_t images;
};

// What a fallback keeps of the active raster across emptying the list.
struct PM_DLSavedRaster {
  PM_DLRaster entry;
  FILE* file;
};

struct PM_DLRasterManager {
  IMG_MemoryContext* memory;
  int32_t maxWidth;
  int32_t maxHeight;
  int32_t pageWidth;
  int32_t pageHeight;
  int32_t bandHeight;  // 16
  int32_t bandBudget;  // maxWidth * 192 bytes
  int32_t bandCount;
  PM_DLBand* bands;
  int32_t imageThreshold;   // 16384 bytes
  int32_t maxImageFile;     // 0x10000000 bytes
  PM_DLRaster* images;      // newest first
  PM_DLRaster* patterns;    // newest first
  FILE* imageFile;
  PM_DLSavedRaster savedImage;
  PM_DLSavedRaster savedPattern;
  int32_t hasSavedPattern;  // the saved image had a pattern
  int32_t imageFileSize;    // next write position
  PM_DLRaster** cache;      // 10 slots by id, one for patterns without id
  uint8_t* copyBuffer;      // maxWidth bytes
};

PM_DLRasterManager* PM_DLRasterManager_Create(IMG_MemoryContext* memory, int32_t width, int32_t height);
int32_t PM_DLRasterManager_StartPage(PM_DLRasterManager* m, int32_t width, int32_t height);
int32_t PM_DLRasterManager_GetImageFile(PM_DLRasterManager* m, FILE** file);
// 1: refused or failed. 0 without an entry: memory, file space or band
// budget is short now (the caller may fall back and try once more).
int32_t PM_DLRasterManager_AddPattern(PM_DLRasterManager* m, const PM_DLPatternDesc* pattern, PM_DLRaster** entry,
                                      uint8_t rop);
int32_t PM_DLRasterManager_AddImage(PM_DLRasterManager* m, PM_Image* image, PM_DLRaster** entry, uint8_t rop,
                                    PM_DLRaster* pattern);
int32_t PM_DLRasterManager_SavePattern(PM_DLRasterManager* m, const PM_DLRaster* entry);
int32_t PM_DLRasterManager_RestorePattern(PM_DLRasterManager* m, PM_DLRaster** entry);
int32_t PM_DLRasterManager_SaveImage(PM_DLRasterManager* m, const PM_DLRaster* entry);
int32_t PM_DLRasterManager_RestoreImage(PM_DLRasterManager* m, PM_DLRaster** entry);
int32_t PM_DLRasterManager_Reset(PM_DLRasterManager* m);
int32_t PM_DLRasterManager_Release(PM_DLRasterManager* m);
int32_t PM_DLRasterManager_Destroy(PM_DLRasterManager* m);
