#pragma once
// The stages behind the device context and the library handle that other
// parts of velgfx provide: the second-generation edge-sink set and the
// imager job. They are reached through these tables so that the device
// context and the handle stand on their own; a stage whose table is empty
// is missing, and whatever needs it fails (RQ_Initialize gives null).
#include <cstdint>

#include "rq_types.h"

struct SIF_DeviceContext;
struct SIF_MemoryContext;
struct SIF_OutputWriter;
struct SIF_StreamSet;
struct SIF_SinkConfig;
struct SIF_FormatterConfig;
struct IMG_MemoryContext;

struct ES_EdgeSink2Args {
  uint16_t maxPageWidth;
  uint16_t maxPageHeight;
  int32_t constant;  // 4
  uint16_t resolutionX;
  uint16_t resolutionY;
  const SIF_SinkConfig* sink;
  const SIF_FormatterConfig* formatter;
  const int32_t* encoderTable;  // or null
  SIF_StreamSet* writeA;
  SIF_StreamSet* readA;
  SIF_StreamSet* writeB;
  SIF_StreamSet* readB;
  void* reserved;  // null
  SIF_OutputWriter* writer;
  SIF_MemoryContext* memory;
  SIF_DeviceContext* device;
};

struct ES_EdgeSink2Stage {
  void* (*create)(const ES_EdgeSink2Args* args);
  int32_t (*destroy)(void* set);
  int32_t (*startJob)(void* set, SIF_Location* location, int32_t zero);
  int32_t (*endJob)(void* set, int32_t zero);
  int32_t (*startPage)(void* set, int32_t useSetA, SIF_PageRecord* record);
  int32_t (*endPage)(void* set, int32_t argument);
  // The distributor object that the imager job takes as its edge-sink set.
  void* (*distributor)(void* set);
};

struct IMG_JobArgs {
  void* displayList;
  uint32_t displayListSize;
  void* renderBuffer;
  uint32_t renderBufferSize;
  uint16_t outputResolutionX, outputResolutionY;
  uint16_t inputResolutionX, inputResolutionY;
  uint16_t imageResolutionX, imageResolutionY;
  uint16_t maxPageWidth, maxPageHeight;
  const char* tempLocation;
  void* edgeSinkSet;
  void* colorParameter;
};

// The RQ_* calls that the imager job answers with their values, in the
// order of the interface. An empty entry falls back to the stage's `call`.
struct IMG_JobCalls {
  int32_t (*setPatternResolution)(void* job, int32_t value);
  int32_t (*setRasterSmoothingMode)(void* job, int16_t mode, uint8_t value);
  int32_t (*setLineWidth)(void* job, float width);
  int32_t (*setLineCap)(void* job, int16_t cap);
  int32_t (*setLineJoin)(void* job, int16_t join);
  int32_t (*setMiterLimit)(void* job, float limit);
  int32_t (*setLineType)(void* job, int16_t line, float offset, int32_t count, const float* data);
  int32_t (*adjustStroke)(void* job, int32_t strokeMode);
  int32_t (*setFillMode)(void* job, int16_t fillMode);
  int32_t (*setHatchPattern)(void* job, const int32_t* startPoint, int16_t drawMethod, int16_t foregroundColorSpace,
                             int16_t backgroundColorSpace, int32_t polarity, const uint8_t* foregroundColor,
                             const uint8_t* backgroundColor, int16_t transparency, uint8_t hatch);
  int32_t (*setMaskPattern)(void* job, const int32_t* startPoint, int16_t drawMethod, int16_t foregroundColorSpace,
                            int16_t backgroundColorSpace, int32_t polarity, const uint8_t* foregroundColor,
                            const uint8_t* backgroundColor, int16_t transparency, uint16_t width, uint16_t height,
                            const uint8_t* pattern);
  int32_t (*setRasterPattern)(void* job, const int32_t* startPoint, int16_t drawMethod, int16_t colorSpace,
                              int16_t depth, int16_t width, int16_t height, int16_t order, int32_t size,
                              const uint8_t* pattern);
  int32_t (*setGraphicsMode)(void* job, int16_t fill, int16_t line);
  int32_t (*setRectangleClip)(void* job, int16_t clipMode, const int32_t* point1, const int32_t* point2);
  int32_t (*clipPath)(void* job, int16_t clipMode);
  int32_t (*initPath)(void* job);
  int32_t (*closePath)(void* job);
  int32_t (*drawPath)(void* job);
  int32_t (*movePoint)(void* job, float x, float y);
  int32_t (*addLinePath)(void* job, uint16_t count, const void* points);
  int32_t (*addBezierPath)(void* job, uint16_t count, const void* points);
  int32_t (*addRectanglePath)(void* job, float x, float y);
  int32_t (*addRoundRectanglePath)(void* job, float x1, float y1, float x2, float y2, float rx, float ry);
  // kind 0 arc, 1 chord, 2 pie.
  int32_t (*addEllipsePath)(void* job, float x, float y, float rx, float ry, float sangle, float eangle, int32_t kind);
  int32_t (*drawLine)(void* job, uint16_t count, const int16_t* points);
  int32_t (*drawScanline)(void* job, uint16_t count, const int16_t* points, const int16_t* spans);
  int32_t (*drawRoundRectangle)(void* job, float x1, float y1, float x2, float y2, float rx, float ry);
  // kind 0 arc, 2 pie.
  int32_t (*drawCircle)(void* job, float x, float y, float r, float sangle, float eangle, int32_t kind);
  int32_t (*drawEllipse)(void* job, float x, float y, float rx, float ry, float sangle, float eangle, int32_t kind);
  int32_t (*drawBezier)(void* job, uint16_t count, float x, float y, const void* points);
  int32_t (*drawImageMask)(void* job, const float* eight, int16_t width, int16_t height, int32_t polarity,
                           int32_t dataSize, const uint8_t* maskData);
  // The 26 values of RQ_DrawImage, in order (IMG_DrawImageArgs).
  int32_t (*drawImage)(void* job, const void* args);
  int32_t (*drawFont)(void* job, const int32_t* origin, const void* glyphRecord);
  // The RQ_SetLogFont values (IMG_SetLogFontArgs).
  int32_t (*setLogFont)(void* job, const void* args);
  // The RQ_DrawCodeFont values (IMG_DrawCodeFontArgs).
  int32_t (*drawCodeFont)(void* job, const void* args);
  int32_t (*drawDataFont)(void* job, float x, float y, int32_t value, const void* dataPtr);
  int32_t (*startFontRegister)(void* job);
  int32_t (*endFontRegister)(void* job);
  int32_t (*getFontRegister)(void* job, void** dataAddress, int32_t* numOfChar);
};

struct IMG_JobStage {
  void* (*create)(const IMG_JobArgs* args);
  int32_t (*startJob)(void* job, int32_t patternMode);
  int32_t (*endJob)(void* job);
  int32_t (*startPage)(void* job, RQ_PageInfo* info, const int32_t* pmParameter);
  int32_t (*endPage)(void* job, int32_t argument);
  int32_t (*render)(void* job, SIF_Location* location, const int32_t* rndParameter);
  int32_t (*setMatrix)(void* job, const float* matrix);
  int32_t (*setColorParameter)(void* job, void* colorObject);
  int32_t (*setDrawMode)(void* job, int16_t drawMethod);
  int32_t (*setRopMode)(void* job, int32_t ropModeValue, int32_t code);
  int32_t (*setSolidColor)(void* job, int16_t drawMethod, int16_t colorSpace, const uint8_t* data);
  int32_t (*initClip)(void* job);
  int32_t (*drawRectangle)(void* job, float x1, float y1, float x2, float y2, int16_t flag);
  // Every other RQ_* call that the imager job answers, by its exported name.
  int32_t (*call)(void* job, const char* name);
  const IMG_JobCalls* calls;  // or null
  void (*destroy)(void* job);  // or null: releases what the job holds outside its blocks
};

struct GfxStages {
  ES_EdgeSink2Stage edgeSink;
  IMG_JobStage imager;
};

namespace velgfx {

const GfxStages& Stages();
// Installs the stages (the library's own parts as they arrive; recording
// doubles in tests).
void SetStages(const GfxStages& stages);

}  // namespace velgfx
