// Sequential JBIG (ITU-T T.82) encoder of one bi-level plane, in the limits
// of the facsimile profile (T.85): DL = D = 0, P = 1, MY = 0, MX <= 127.
//
// The record is embedded in its user and allocates nothing. Lines go in one
// at a time (or are pulled through an input callback); every byte produced
// leaves through the output callback. All operations answer the error code
// in force (0 = none); the first error sticks until a valid SIF_JBIG_Init.
#pragma once

#include <cstddef>
#include <cstdint>

struct SIF_JBIG_Encoder;

// Byte callback. For output it gets a byte 0..255 and its answer is ignored;
// SIF_JBIG_ReadHeader calls the same slot with byte = -1 and takes the low
// eight bits of the answer as the next header byte.
using SIF_JBIG_ByteFn = int (*)(SIF_JBIG_Encoder* enc, int byte, void* user);
// Input callback of the pull mode: answers the next packed line, or null.
using SIF_JBIG_LineFn = const uint8_t* (*)(SIF_JBIG_Encoder* enc, void* user);
// Parameter hook: *value holds a proposal for the parameter `code` on entry
// and the value to use on return.
using SIF_JBIG_ParamFn = void (*)(SIF_JBIG_Encoder* enc, int code, uint32_t current, uint32_t* value,
                                  void* user);

// Arguments SIF_JBIG_Init checks, so that a caller built against another
// layout of the record is refused instead of writing past it.
inline constexpr int32_t SIF_JBIG_VERSION = 1;
inline constexpr int32_t SIF_JBIG_INTERFACE = 4;

inline constexpr uint32_t SIF_JBIG_MAX_WIDTH = 32768;  // pixels per line
inline constexpr uint32_t SIF_JBIG_LINE_BYTES = SIF_JBIG_MAX_WIDTH / 8;
inline constexpr uint32_t SIF_JBIG_MARGIN = 20;  // white bytes around every line buffer
inline constexpr uint32_t SIF_JBIG_HEADER_SIZE = 20;

// States.
inline constexpr int32_t SIF_JBIG_STATE_INIT = 0x8001;       // parameters may be set
inline constexpr int32_t SIF_JBIG_STATE_VALIDATED = 0x8002;  // header written or not
inline constexpr int32_t SIF_JBIG_STATE_CLOSED = 0x8004;     // a stripe has been closed
inline constexpr int32_t SIF_JBIG_STATE_READY = 0x8008;      // started, no stripe open
inline constexpr int32_t SIF_JBIG_STATE_STRIPE = 0x8010;     // a stripe is open
inline constexpr int32_t SIF_JBIG_STATE_FINISHED = 0x8020;

// Option bits of the header; the coder acts on these three.
inline constexpr uint8_t SIF_JBIG_LRLTWO = 0x40;   // two-line template
inline constexpr uint8_t SIF_JBIG_VLENGTH = 0x20;  // NEWLEN allowed
inline constexpr uint8_t SIF_JBIG_TPBON = 0x08;    // typical prediction
// Order bit.
inline constexpr uint8_t SIF_JBIG_SMID = 0x01;

// Error codes.
inline constexpr int32_t SIF_JBIG_ERR_INIT = 1;     // wrong version, interface or record size
inline constexpr int32_t SIF_JBIG_ERR_MODE = 2;
inline constexpr int32_t SIF_JBIG_ERR_STATE = 3;    // not allowed now; AT move off a stripe boundary
inline constexpr int32_t SIF_JBIG_ERR_INPUT = 4;    // the input callback gave no line
inline constexpr int32_t SIF_JBIG_ERR_AT_QUEUE = 8;
inline constexpr int32_t SIF_JBIG_ERR_NEWLEN = 9;   // new length without VLENGTH
inline constexpr int32_t SIF_JBIG_ERR_DL = 10;
inline constexpr int32_t SIF_JBIG_ERR_D = 11;
inline constexpr int32_t SIF_JBIG_ERR_P = 12;
inline constexpr int32_t SIF_JBIG_ERR_XD = 13;
inline constexpr int32_t SIF_JBIG_ERR_YD = 14;
inline constexpr int32_t SIF_JBIG_ERR_L0 = 15;
inline constexpr int32_t SIF_JBIG_ERR_MX = 16;
inline constexpr int32_t SIF_JBIG_ERR_MY = 17;
inline constexpr int32_t SIF_JBIG_ERR_AT_X = 18;
inline constexpr int32_t SIF_JBIG_ERR_AT_Y = 19;

// Codes the parameter hook is asked with, in this order.
inline constexpr int SIF_JBIG_PARAM_DL = 0;
inline constexpr int SIF_JBIG_PARAM_D = 1;
inline constexpr int SIF_JBIG_PARAM_P = 2;
inline constexpr int SIF_JBIG_PARAM_XD = 3;
inline constexpr int SIF_JBIG_PARAM_YD = 4;
inline constexpr int SIF_JBIG_PARAM_L0 = 5;
inline constexpr int SIF_JBIG_PARAM_MX = 6;
inline constexpr int SIF_JBIG_PARAM_MY = 7;
inline constexpr int SIF_JBIG_PARAM_VLENGTH = 8;

struct SIF_JBIG_AtMove {
  uint32_t yat = 0;  // line within the stripe
  int8_t tx = 0;
  uint8_t ty = 0;
};

// Kept in descending YAT order and consumed from the end.
struct SIF_JBIG_AtQueue {
  uint8_t count = 0;
  SIF_JBIG_AtMove entry[4];
};

// Coder state of one plane (P is always 1, so there is one).
struct SIF_JBIG_Plane {
  uint8_t reset = 1;         // first stripe: fresh states, white lines above
  uint8_t prevNotTypical = 0x80;
  SIF_JBIG_AtQueue at;       // moves of the current stripe
  int8_t tx = 0;             // current AT position, 0 = default
  uint8_t ty = 0;
  uint32_t line1 = 0;        // offsets of its lines y-1 and y-2 in the buffers
  uint32_t line2 = 0;
  // QM coder registers.
  uint32_t a = 0;
  uint32_t c = 0;
  int32_t ct = 0;
  uint32_t zeros = 0;        // 0x00 bytes withheld
  uint32_t sc = 0;           // stacked 0xFF bytes
  int32_t buffer = 256;      // byte waiting for a carry; 256 = none yet
  uint8_t st[1024] = {};     // per context: bit 7 MPS, bits 0..6 state index
};

struct SIF_JBIG_Encoder {
  int32_t error = 0;
  int32_t state = 0;
  int32_t mode = 0;

  uint8_t hookEnabled = 0;
  SIF_JBIG_ParamFn hook = nullptr;
  void* hookUser = nullptr;

  // Header parameters.
  uint8_t dl = 0;
  uint8_t d = 0;
  uint8_t p = 1;
  uint32_t xd = 1;
  uint32_t yd = 1;
  uint32_t l0 = 128;
  uint8_t mx = 0;
  uint8_t my = 0;
  uint8_t order = 0;
  uint8_t options = 0;

  // Three line buffers, each behind SIF_JBIG_MARGIN white bytes, and white
  // bytes after the last, so that template and AT pixels left and right of
  // the line read white without a bounds test. Lines are named by offsets so
  // that the record stays valid when its user moves it.
  uint8_t lines[SIF_JBIG_MARGIN + 3 * (SIF_JBIG_LINE_BYTES + SIF_JBIG_MARGIN)] = {};
  uint32_t current = 0;  // offset of the line being coded
  uint32_t line1 = 0;    // the coder's lines y-1 and y-2
  uint32_t line2 = 0;

  uint32_t plane = 0;
  uint32_t stripe = 0;
  uint32_t line = 0;     // next line to code, 0-based
  int32_t templateCase = 3;

  SIF_JBIG_AtQueue pending;  // moves for the next stripe
  SIF_JBIG_Plane pl;

  SIF_JBIG_ByteFn output = nullptr;
  void* outputUser = nullptr;
  SIF_JBIG_LineFn input = nullptr;
  void* inputUser = nullptr;
  uint8_t pushed[8] = {};
  uint8_t pushedCount = 0;
};

int32_t SIF_JBIG_Init(SIF_JBIG_Encoder* enc, int32_t mode, int32_t version, int32_t interfaceConstant,
                      size_t recordSize);
int32_t SIF_JBIG_SetSize(SIF_JBIG_Encoder* enc, uint32_t xd, uint32_t yd);
int32_t SIF_JBIG_SetStripeLines(SIF_JBIG_Encoder* enc, uint32_t l0);
int32_t SIF_JBIG_SetOptions(SIF_JBIG_Encoder* enc, uint8_t options);
int32_t SIF_JBIG_SetPlanes(SIF_JBIG_Encoder* enc, uint32_t planes);
int32_t SIF_JBIG_SetMX(SIF_JBIG_Encoder* enc, uint32_t mx);
int32_t SIF_JBIG_SetOrder(SIF_JBIG_Encoder* enc, uint8_t order);
int32_t SIF_JBIG_EnableParamHook(SIF_JBIG_Encoder* enc, int flag);
int32_t SIF_JBIG_SetParamHook(SIF_JBIG_Encoder* enc, SIF_JBIG_ParamFn fn, void* user);
int32_t SIF_JBIG_SetOutput(SIF_JBIG_Encoder* enc, SIF_JBIG_ByteFn fn, void* user);
int32_t SIF_JBIG_SetInput(SIF_JBIG_Encoder* enc, SIF_JBIG_LineFn fn, void* user);
int32_t SIF_JBIG_WriteHeader(SIF_JBIG_Encoder* enc);
int32_t SIF_JBIG_Start(SIF_JBIG_Encoder* enc);
// `line`: (XD + 7) / 8 bytes, bit 7 of each byte leftmost.
int32_t SIF_JBIG_EncodeLine(SIF_JBIG_Encoder* enc, const uint8_t* line);
int32_t SIF_JBIG_Finish(SIF_JBIG_Encoder* enc);
int32_t SIF_JBIG_EncodeImage(SIF_JBIG_Encoder* enc);
int32_t SIF_JBIG_MoveAt(SIF_JBIG_Encoder* enc, uint32_t yat, int tx);
int32_t SIF_JBIG_NewLength(SIF_JBIG_Encoder* enc, uint32_t yd);
int32_t SIF_JBIG_ReadHeader(SIF_JBIG_Encoder* enc);
int32_t SIF_JBIG_PushBack(SIF_JBIG_Encoder* enc, uint8_t byte);

// Accessors: each answers 0 while an error is set.
uint32_t SIF_JBIG_GetXD(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetYD(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetBytesPerLine(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetStripeLines(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetPlanes(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetMX(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetPlaneIndex(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetStripeIndex(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetOrder(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetOptions(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetStripeLinesCoded(const SIF_JBIG_Encoder* enc);
uint32_t SIF_JBIG_GetLinesCoded(const SIF_JBIG_Encoder* enc);
int32_t SIF_JBIG_GetError(const SIF_JBIG_Encoder* enc);
