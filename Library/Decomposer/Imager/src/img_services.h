#pragma once
// What the imager job and its page interface call of the page manager, the
// renderer and the font manager. They are reached through this table, so
// that the imager stands on its own until those parts are joined: an empty
// entry means the part is missing, and whatever needs it fails.
#include <cstdint>

#include "Imager/img_protocol.h"

// The page manager's records: rows as 32-bit integers, positions, slopes
// and column-span rows as 64-bit floats.
struct IMG_PMSpan {
  int32_t row;
  double x0;
  double x1;
};
struct IMG_PMColumnSpan {
  int32_t column;
  double y0;
  double y1;
};
struct IMG_PMBox {
  int32_t y0;
  int32_t y1;
  double x0;
  double x1;
};
struct IMG_PMTrapezoid {
  int32_t y0;
  int32_t y1;
  double leftX;
  double rightX;
  double leftSlope;
  double rightSlope;
};
// The page manager's bitmap record, as the page interface re-packs it.
struct IMG_PMBitmap {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t deviceWidth;
  int32_t deviceHeight;
  const uint8_t* data;
  int32_t size;
  int32_t polarity;
  uint8_t flag;  // 1
};

struct IMG_PageServices {
  // Page manager.
  void* (*pmCreate)(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet, uint16_t resolutionX,
                    uint16_t resolutionY, uint16_t maxWidth, uint16_t maxHeight, int32_t constant);
  int32_t (*pmStartJob)(void* pm);
  int32_t (*pmEndJob)(void* pm);
  int32_t (*pmStartPage)(void* pm, int32_t width, int32_t height, int32_t mono, const int32_t* pmParameter);
  int32_t (*pmGetDisplayList)(void* pm, void** displayList);
  int32_t (*pmEndPage)(void* pm);
  int32_t (*pmSetPaint)(void* pm, int32_t kind, uint32_t color, const IMG_PatternRecord* pattern, int32_t mode);
  int32_t (*pmEndObject)(void* pm);
  int32_t (*pmResetClip)(void* pm);
  int32_t (*pmOffsetClip)(void* pm, int32_t dx, int32_t dy);
  int32_t (*pmStartClip)(void* pm, int32_t clipMode);
  int32_t (*pmEndClip)(void* pm);
  int32_t (*pmSaveClip)(void* pm);
  int32_t (*pmRestoreClip)(void* pm);
  int32_t (*pmDrawSpan)(void* pm, const IMG_PMSpan* span);
  int32_t (*pmPaintSpan)(void* pm, const IMG_PMSpan* span, int32_t pageHeight);
  int32_t (*pmClipColumnSpan)(void* pm, const IMG_PMColumnSpan* span, int32_t pageHeight);
  int32_t (*pmPaintColumnSpan)(void* pm, const IMG_PMColumnSpan* span, int32_t pageHeight);
  int32_t (*pmPaintBox)(void* pm, const IMG_PMBox* box, int32_t pageHeight);
  int32_t (*pmClipTrapezoid)(void* pm, const IMG_PMTrapezoid* trapezoid, int32_t pageHeight);
  int32_t (*pmPaintTrapezoid)(void* pm, const IMG_PMTrapezoid* trapezoid, int32_t pageHeight);
  int32_t (*pmDrawRectangle)(void* pm, const double* rectangle);  // x0, y0, x1, y1; smaller y first
  int32_t (*pmPutBitmap)(void* pm, const IMG_PMBitmap* bitmap);
  int32_t (*pmDrawBitmap)(void* pm, const IMG_OneBitBitmap* bitmap);
  int32_t (*pmStartImage)(void* pm, IMG_ImageDescriptor* image);
  int32_t (*pmEndImage)(void* pm);
  int32_t (*pmStartImageMask)(void* pm, IMG_ImageDescriptor* image);
  int32_t (*pmEndImageMask)(void* pm);
  // Renderer.
  void* (*rndCreate)(IMG_MemoryContext* memory, uint16_t resolutionX, uint16_t resolutionY, uint16_t maxWidth,
                     uint16_t maxHeight, void* colorParameter);
  int32_t (*rndStartJob)(void* renderer);
  int32_t (*rndEndJob)(void* renderer);
  int32_t (*rndRender)(void* renderer, void* edgeSinkSet, void* displayList, const int32_t* rndParameter,
                       int32_t pageValue, SIF_Location* location);
  // Font manager and font register.
  void* (*fmBind)(IMG_MemoryContext* memory, void* pm, uint16_t resolutionX, uint16_t resolutionY);
  int32_t (*fmStartPage)(void* fm, int32_t width, int32_t height);
  int32_t (*fmEndPage)(void* fm);
  int32_t (*fmSetPaint)(void* fm, int32_t kind, uint32_t color, const IMG_PatternRecord* pattern, int32_t mode);
  int32_t (*fmEndObject)(void* fm);
  int32_t (*fmSetLogFont)(void* fm, void* logFont, const IMG_Matrix* ctm);
  int32_t (*fmDrawCodeFont)(void* fm, const IMG_Point* position, void* textRecord, const void* values,
                            IMG_Point* next);
  int32_t (*fmDrawDataFont)(void* fm, void* dataRecord, int32_t value, const IMG_Matrix* ctm);
  int32_t (*frStart)(void* fm);
  int32_t (*frEnd)(void* fm);
  int32_t (*frGet)(void* fm, void** dataAddress, int32_t* numOfChar);
};

namespace velgfx::imager {

const IMG_PageServices& PageServices();
void SetPageServices(const IMG_PageServices& services);

}  // namespace velgfx::imager

IMG_PageInterface* IMG_PageInterface_Create(IMG_Context* context);
