#pragma once
// The graphics library of a document: loaded by the name the description
// gives, its RQ_* functions bound, its parameter blocks built from the
// job's settings, one library handle from the start of the document to its
// end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Imager/rq_types.h"
#include "velwin/win_types.h"
#include "module/graphics/rq_function_table.h"

struct DEVDATA;
struct OutputState;

// The fifth RQ_Initialize argument; the library does not read it.
struct RQ_DebugParam {
  int32_t size;  // 268
  char path[RQ_PATH_CAPACITY];
  int32_t flag;
};
static_assert(sizeof(RQ_DebugParam) == 268);

// Background of the hatch and mask pattern records.
struct PatternBackground {
  uint8_t target = 0;
  uint8_t colourSpace = 0;
  uint8_t transparency = 0;
  int32_t colour = 0;
};

// One per document, owned by the output state.
struct GraphicsSessionBlock {
  std::unique_ptr<RQ_SinkSetup> sink;
  std::unique_ptr<RQ_OutputParam> output;
  std::unique_ptr<RQ_ColorParam> colour;
  std::unique_ptr<RQ_InitParam> init;
  std::vector<uint8_t> jobHeader;   // RQ_DataBlob with its bytes, set by the job flow
  std::vector<uint8_t> jobTrailer;  // RQ_DataBlob with its bytes
  RQ_PageSetup pageParam{};         // 48 bytes, filled by the page set-up
  RQ_PageInfo pageSize{};           // 20 bytes, filled by the page set-up
  std::unique_ptr<RQ_DebugParam> debug;
  int16_t printableOffsetX = 0;
  int16_t printableOffsetY = 0;
  RQ_Handle* handle = nullptr;
  // The unique name the library names its temporary files after, claimed
  // from the document's start until the library has ended.
  std::u16string tempName;
  HANDLE tempClaim = INVALID_HANDLE_VALUE;
  PatternBackground patternBackground;
  std::unique_ptr<RQFunctionTable> functions;
};

// All give 0 or -1.
// At DrvStartDoc, once the output state has its printer handle: builds the
// blocks, binds the library and initialises it; what was built before a
// failure stays for EndGraphicsSession.
// The device context's output state; null without a context.
OutputState* SessionOutputState(DEVDATA* devdata);
int StartGraphicsSession(DEVDATA* devdata);
int BindGraphicsLibrary(DEVDATA* devdata);
int BuildSinkSetup(DEVDATA* devdata, GraphicsSessionBlock* session);
int BuildOutputParam(DEVDATA* devdata, GraphicsSessionBlock* session);
int BuildInitParam(DEVDATA* devdata, GraphicsSessionBlock* session);
int BuildColorParam(DEVDATA* devdata, GraphicsSessionBlock* session);
int BuildDebugParam(DEVDATA* devdata, GraphicsSessionBlock* session);
int InitializeGraphicsLibrary(DEVDATA* devdata);
// RQ_Finalize's result (0 without a handle); frees the blocks, unloads the
// library and clears the output state's session. Safe to call again.
int EndGraphicsSession(OutputState* state);

// The first value of the last device-data mapping pair whose second value
// equals `value` (as 16-bit values); 0 when none does.
int32_t LookupDeviceMappedValue(DEVDATA* devdata, int32_t value);
// A screen setting's code (253, 254, 255, 1, 2, 3 or 0).
void ReadScreenSetting(DEVDATA* devdata, uint16_t settingId, uint8_t* out);
// a * dpi / 254 rounded half up.
int32_t PixelsFromTenthMm(int32_t tenthMm, int32_t dpi);
void PixelsFromTenthMmBoth(int32_t tenthMm, int32_t dpi, int16_t* rounded, float* exact);

// The library name derivations of "*RQOUTDLL:": "?S"/"?s" -> "zd" for the
// graphics library, the last '?' -> 'I' for the output library.
std::u16string GraphicsLibraryName(std::u16string_view attribute);
std::u16string OutputLibraryName(std::u16string_view attribute);
