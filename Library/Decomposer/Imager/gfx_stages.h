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
