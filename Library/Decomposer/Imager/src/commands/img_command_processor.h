#pragma once
// One command processor per open page: turns the caller's arrays into the
// imager's forms (float points, private copies), applies two shortcuts, and
// hands each call to the page's filter chain (ROP reduction, terminator).
#include <cstdint>

#include "img_command_filter.h"

struct IMG_Page;

struct IMG_CommandProcessor {
  IMG_Context* context;
  int32_t ropKind;
  int32_t ropCode;
  int32_t drawMode;
  IMG_CommandFilter* first;
  IMG_Page* page;
};

IMG_CommandProcessor* IMG_CommandProcessor_Create(IMG_Context* context, IMG_Job* job, uint16_t width, uint16_t height,
                                                  int32_t mono);
int32_t IMG_CommandProcessor_Destroy(IMG_CommandProcessor* processor);

// Operations with work of their own; count is the number of points.
int32_t IMG_CommandProcessor_DrawLine(IMG_CommandProcessor* p, int32_t count, const int16_t* points);
int32_t IMG_CommandProcessor_DrawScanline(IMG_CommandProcessor* p, int32_t count, const int16_t* points,
                                          const int16_t* widths);
int32_t IMG_CommandProcessor_DrawBezier(IMG_CommandProcessor* p, const IMG_Point* start, const IMG_Point* points,
                                        int32_t count);
int32_t IMG_CommandProcessor_AddBezierPath(IMG_CommandProcessor* p, const IMG_Point* points, int32_t count);
int32_t IMG_CommandProcessor_AddLinePath(IMG_CommandProcessor* p, int32_t count, const IMG_Point* points);
int32_t IMG_CommandProcessor_SetLineType(IMG_CommandProcessor* p, int32_t type, float offset, int32_t count,
                                         const float* data);
int32_t IMG_CommandProcessor_SetDrawMode(IMG_CommandProcessor* p, int32_t mode);
int32_t IMG_CommandProcessor_SetRopMode(IMG_CommandProcessor* p, int32_t kind, int32_t code);
int32_t IMG_CommandProcessor_DrawImageMask(IMG_CommandProcessor* p, IMG_ImageMaskRecord* record,
                                           const uint8_t* data);
int32_t IMG_CommandProcessor_DrawImage(IMG_CommandProcessor* p, IMG_ImageRecord* record, const uint8_t* maskData,
                                       const uint8_t* palette, const uint8_t* imageData, const char* dataFileName);

// Every other command goes to the first filter as it is:
// IMG_CommandProcessor_Forward(p, &IMG_CommandFilter::InitPath).
template <typename... P, typename... A>
int32_t IMG_CommandProcessor_Forward(IMG_CommandProcessor* p, int32_t (*IMG_CommandFilter::*op)(IMG_CommandFilter*, P...),
                                     A... args) {
  if (!p || !p->context || !p->first) return -1;
  return (p->first->*op)(p->first, args...);
}
