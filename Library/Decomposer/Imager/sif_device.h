#pragma once
// The device context: the device side of a graphics-library handle. It binds
// the output (an output library with SO_WriteSpool, an output file, or one
// output file per page), owns the per-plane streams, the edge-sink set, the
// colour-conversion object and the resource library, sets each page up and
// writes the job header at once and the trailer at the end of the job.
#include <cstdint>

#include "gfx_stages.h"
#include "rq_types.h"
#include "sif_memory.h"
#include "sif_streams.h"
#include "Imager/src/colour/cst_object.h"

using RES_GetBufferFn = void* (*)(int32_t table, int32_t number, int32_t flag, void* device);
using RES_GetNumberFn = int32_t (*)(int32_t table, int32_t number);

// Sink configuration handed to the edge-sink set (208 bytes); the formatter
// configuration of the first-generation part has the same shape.
struct SIF_SinkConfig {
  int32_t formatterType;
  int32_t formatterParameter;
  int32_t filterCodes[16];
  int32_t filterValues[16];
  int32_t encoderType;
  int32_t planeCount;
  int32_t planeWords[12];  // sink words 10 to 21
  SIF_DeviceContext* device;
  int32_t stripeLines;
  int32_t unused;
};
static_assert(sizeof(SIF_SinkConfig) == 208);
struct SIF_FormatterConfig : SIF_SinkConfig {};
static_assert(sizeof(SIF_FormatterConfig) == 208);

// The render parameter of a plane set: its format words, further format
// words and direct-output word.
struct SIF_RenderParameter {
  int32_t word[9];
};

// One 12-byte entry of the fax paper table (resource 108).
struct SIF_FaxPaper {
  uint16_t code;
  uint8_t unused[2];
  int32_t lineWidth;
  int32_t turn;
};
static_assert(sizeof(SIF_FaxPaper) == 12);

enum SIF_OutputMode : int32_t { SIF_OUTPUT_NONE = 0, SIF_OUTPUT_LIBRARY, SIF_OUTPUT_FILE, SIF_OUTPUT_PER_PAGE };

struct SIF_DeviceContext {
  SIF_MemoryContext* memory;
  void* job;
  void* edgeSinkSet;
  RQ_OutputParam output;
  int32_t libraryOutput, fileOutput, perPageOutput;
  int32_t formatterType;
  SIF_StreamSet* writeA;
  SIF_StreamSet* readA;
  SIF_StreamSet* writeB;
  SIF_StreamSet* readB;
  void* reservedStream;
  SIF_OutputWriter* writer;
  SIF_Location location;
  int32_t selector;
  int32_t pageColor;
  int32_t useSetA;
  SIF_RenderParameter renderA;
  SIF_RenderParameter renderB;
  int32_t pages;
  uint16_t orientation;
  uint16_t colorMode;
  float extentX, extentY;
  uint16_t outputResolutionX, outputResolutionY;
  uint16_t inputResolutionX, inputResolutionY;
  RQ_ColorParam* color;
  int32_t depthA, depthB;
  void* outputLibrary;
  RQ_WriteCallback writeCallback;
  int32_t trailerLength;
  uint8_t* trailer;
  void* resourceLibrary;
  RES_GetBufferFn getBuffer;
  RES_GetNumberFn getNumber;
  int32_t planeCount;
  uint16_t rasterWidth, rasterHeight;
  float printLeft, printTop, printRight, printBottom;
  uint16_t maxPageWidth, maxPageHeight;
  int32_t formatterKind;  // second copy of the formatter type
  int32_t faxMode;
  uint16_t faxPaperIndex;

  // Kept beside the Part's fields: the sink and formatter configurations,
  // the encoder description table and the memory services of the colour
  // object, which must live as long as the context.
  SIF_SinkConfig sinkConfig;
  SIF_FormatterConfig formatterConfig;
  int32_t encoderTable[14];
  CST_MemoryServices colorMemory;
  // The SQ21 rate table of the current plane set (four 204-byte blocks).
  uint8_t rateTable[816];
};

SIF_DeviceContext* SIF_Device_Create(SIF_MemoryContext* memory, const RQ_InitParam* init, const RQ_OutputParam* output,
                                     const RQ_SinkSetup* sink, const RQ_ColorParam* color, void* reserved,
                                     const RQ_ResourceDllName* resource);
int32_t SIF_Device_Finalize(SIF_DeviceContext* device);
int32_t SIF_Device_StartJob(SIF_DeviceContext* device, int32_t patternMode);
int32_t SIF_Device_EndJob(SIF_DeviceContext* device);
int32_t SIF_Device_StartPage(SIF_DeviceContext* device, RQ_PageInfo* info, const RQ_OutputParam* output,
                             const RQ_PageSetup* setup);
int32_t SIF_Device_ShowPage(SIF_DeviceContext* device);
int32_t SIF_Device_EndPage(SIF_DeviceContext* device, int32_t argument);
int32_t SIF_Device_SetAxis(SIF_DeviceContext* device, float a, float b, float c, float d, float tx, float ty);
int32_t SIF_Device_SendJobHeader(SIF_DeviceContext* device, const RQ_DataBlob* blob);
int32_t SIF_Device_SendJobTrailer(SIF_DeviceContext* device, const RQ_DataBlob* blob);
int32_t SIF_Device_SetColorParameter(SIF_DeviceContext* device, const RQ_ColorParam* color);

void* SIF_Device_GetEdgeSinkSet(SIF_DeviceContext* device);
RQ_ColorParam* SIF_Device_GetColorParameter(SIF_DeviceContext* device);
int32_t SIF_Device_SetJob(SIF_DeviceContext* device, void* job);

void* SIF_Device_GetFilterResource(int32_t index, SIF_DeviceContext* device, int32_t code);
SIF_FaxPaper* SIF_Device_GetFaxPaper(SIF_FaxPaper* out, SIF_DeviceContext* device);
// The resource fetches, rate table and colour defaults: the device layer's.
#include "sif/hooks/sif_device_hooks.h"

// Internal steps, each in its own file.
int32_t SIF_Device_ParseSinkSetup(SIF_DeviceContext* device, const RQ_SinkSetup* sink);
SIF_OutputMode SIF_Device_BindOutput(SIF_DeviceContext* device, const RQ_OutputParam* output, void** library,
                                     RQ_WriteCallback* callback, int* descriptor);
void SIF_Device_UnbindOutput(SIF_DeviceContext* device);
int SIF_Device_WriteFile(void* handle, const char* data, unsigned length, int* written);
int32_t SIF_Device_OpenStreams(SIF_DeviceContext* device, RQ_WriteCallback callback, const SIF_SinkConfig* sink,
                               const int32_t* encoderTable);
int32_t SIF_Device_CloseStreams(SIF_DeviceContext* device);
int32_t SIF_Device_BuildColorParameter(SIF_DeviceContext* device, RQ_ColorParam* block, bool atCreation);
int32_t SIF_Device_BindResources(SIF_DeviceContext* device, const RQ_ResourceDllName* resource);
void SIF_Device_UnbindResources(SIF_DeviceContext* device);
