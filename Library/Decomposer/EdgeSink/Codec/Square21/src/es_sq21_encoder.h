#pragma once
// The SQ21 encoder: run lines coded as an ALLA page stream to a line budget
// and a page budget, in four modes from lossless to most lossy, each with up
// to eight quality levels; a page over its budget is read back through the
// ALLA decoder and coded again at the next level or mode.
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_window.h"
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

struct SIF_DeviceContext;

// One quality level of a mode (six int32).
struct ES_SQ21Level {
  int32_t quality;
  int32_t leftDistance;
  int32_t predictorMask;
  int32_t imagePredictorMask;
  int32_t groupMethod;
  int32_t groupHeight;
};
static_assert(sizeof(ES_SQ21Level) == 24);

// The device layer's parameter block of a mode (204 bytes).
struct ES_SQ21Params {
  float lineRatio;  // raw line bytes per allowed line byte
  float pageRatio;
  int32_t levelCount;
  ES_SQ21Level levels[8];
};
static_assert(sizeof(ES_SQ21Params) == 204);

struct ES_SQ21Encoder;

// A mode's line function: 1 the line went over its target, 0 not, -1 failed.
using ES_SQ21LineFunction = int32_t (*)(ES_SQ21Encoder* encoder, ES_RunLine* line);

inline constexpr int32_t ES_SQ21_NO_SET = -999;
inline constexpr int32_t ES_SQ21_MODES = 4;

struct ES_SQ21Encoder {
  ES_StageOps ops;
  ES_LinePool* pool;
  ES_Buffer* output;  // kind 2
  ES_Stage* extra;
  ES_Heap* heap;
  int32_t configBit0;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  int32_t pageNumber;
  int32_t resolutionX;
  int32_t resolutionY;
  // Chosen plane set.
  int32_t set;  // ES_SQ21_NO_SET when none
  int32_t tagWidth;
  int32_t tagFirst;
  const ES_PlaneFormat* format;
  SIF_DeviceContext* source;  // where the parameter blocks come from
  // Page.
  int32_t width;
  int32_t height;
  ES_PlaneFormat pageFormat;
  // Line functions by mode and the pixel modes' worker.
  ES_SQ21LineFunction lineFunctions[ES_SQ21_MODES];
  ES_LineCoderWorker worker;
  // What the run-line encoders share with the encoder: output, pool, the
  // previous and current run line, the line coder, the line pieces, the run
  // state, budgets and the page's accounting (one copy for every mode).
  ES_SQ21LineState line;
  ES_LineCoder saved;  // the coder's state before the line
  // Mode range.
  int32_t firstMode;
  int32_t lastMode;
  int32_t firstLevel;
  int32_t levelLimit;
  uint8_t tagMask;
  const uint8_t* tagCodes;  // 16 entries
  uint8_t backgroundTag;
  int32_t lineFailed;
  ES_LineWindow group;  // Round21 groups
  int32_t* groupBytes;  // line bytes of each line of a Round21 group
  uint8_t* groupLine;  // a tag-last line turned back for the worker
  int32_t pixelClass;  // 0, 3 or 257
  int32_t pixelType;  // 0, 3, 4, 5, 31, 55
  // The current level's values.
  int32_t leftDistance;
  int32_t predictorMask;
  int32_t imagePredictorMask;
  int32_t quality;
  int32_t groupMethod;
  int32_t groupHeight;
  // Current mode and level.
  const ES_SQ21Params* params;
  int32_t mode;
  float lineRatio;
  float pageRatio;
  int32_t levelCount;
  int32_t level;
  int32_t outStart;  // coder's bytes written when the line began
  int32_t pageOpen;  // StartPage succeeded and EndPage has not run
};

// Creation and set-up outside the operation table.
ES_Stage* ES_SQ21Encoder_Create(int32_t config, int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA,
                                int32_t depthB, int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool,
                                ES_Buffer* output, ES_Stage* extra, ES_Heap* heap);
void ES_SQ21Encoder_SetResolution(ES_Stage* encoder, int32_t resolutionX, int32_t resolutionY);
void ES_SQ21Encoder_Rebind(ES_Stage* encoder);
// The device context the parameter blocks are read from (the stage table's
// SelectPlaneSet carries the set alone).
void ES_SQ21Encoder_SetParameterSource(ES_Stage* encoder, SIF_DeviceContext* source);
// SelectPlaneSet with its parameter source.
int32_t ES_SQ21Encoder_SelectPlaneSet(ES_Stage* encoder, int32_t set, SIF_DeviceContext* source);

// The configuration word decoded; 0 or the failure number (252, 259, 266).
struct ES_SQ21Config {
  int32_t firstMode;
  int32_t lastMode;
  int32_t firstLevel;
  int32_t levelLimit;
  int32_t bit0;
};
int32_t ES_SQ21Encoder_DecodeConfig(int32_t word, ES_SQ21Config* config);

// Loads a mode's parameter block and derives the targets; 0 or -1 (refused).
int32_t ES_SQ21Encoder_LoadMode(ES_SQ21Encoder* encoder, int32_t mode);
int32_t ES_SQ21Encoder_BeginPage(ES_SQ21Encoder* encoder);
// The pending run, the end code and the last byte into the coder's output.
void ES_SQ21Encoder_Terminate(ES_LineCoder* coder);
// A run of length at the kind at list place (0 for the front): extends the
// pending run or writes it and becomes the pending run; answers the
// balance it adds.
int32_t ES_SQ21Encode_PutRun(ES_LineCoder* coder, int32_t place, int32_t length);
// The pending run (its token, then its length).
void ES_SQ21Encode_WritePendingRun(ES_LineCoder* coder);

// Modes.
int32_t ES_SQ21Encoder_BindRoutines(ES_SQ21Encoder* encoder, int32_t pixelType);
int32_t ES_SQ21Encode_ExpandLine(ES_SQ21Encoder* encoder, ES_RunLine* line);
int32_t ES_SQ21Encode_FullRasterLine(ES_SQ21Encoder* encoder, ES_RunLine* line);
int32_t ES_SQ21Encode_Round21Setup(ES_SQ21Encoder* encoder, int32_t width, int32_t height, int32_t groupHeight,
                                   int32_t pixelClass, int32_t groupMethod);
int32_t ES_SQ21Encode_Round21Line(ES_SQ21Encoder* encoder, ES_RunLine* line);
int32_t ES_SQ21Encode_Round21CodeLine(uint8_t* pixels, void* encoder);
void ES_SQ21Encode_Round21Free(ES_SQ21Encoder* encoder);
// Accounting around a coded line: before (room and coder output), after
// (counts; answers the line bytes).
int32_t ES_SQ21Encoder_BeforeLine(ES_SQ21Encoder* encoder);
int32_t ES_SQ21Encoder_AfterLine(ES_SQ21Encoder* encoder);

// Line workers: one line of width pixels in the page's pixel layout.
ES_LineCoderWorker ES_SQ21Encode_SelectWorker(int32_t pixelType);
void ES_SQ21Encode_LineWorker0(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_LineWorker245(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_LineWorker3(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_LineWorker31(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_LineWorker55(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_LoadLine(ES_LineCoder* coder, const uint8_t* pixels);
void ES_SQ21Encode_EndLine(ES_LineCoder* coder, int32_t balance);

// Modes 0 and 1 over the run-line encoders.
int32_t ES_SQ21Encode_ALLALine(ES_SQ21Encoder* encoder, ES_RunLine* line);
int32_t ES_SQ21Encode_ImageReductionLine(ES_SQ21Encoder* encoder, ES_RunLine* line);
