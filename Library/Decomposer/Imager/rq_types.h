#pragma once
// The parameter blocks of the RQ_* interface: little-endian records at fixed
// byte offsets, filled by the caller (a separately built library) and copied
// by velgfx.
#include <cstddef>
#include <cstdint>

#include "velwin/export.h"

#define RQ_API VEL_EXPORT_C

inline constexpr int RQ_PATH_CAPACITY = 260;

struct RQ_InitParam {
  int32_t size;  // 296, not checked
  uint32_t displayListSize;
  uint32_t deviceHeapSize;
  uint32_t renderBufferSize;
  uint16_t outputResolutionX;
  uint16_t outputResolutionY;
  uint16_t inputResolutionX;
  uint16_t inputResolutionY;
  uint16_t imageResolutionX;
  uint16_t imageResolutionY;
  uint16_t maxPageWidth;
  uint16_t maxPageHeight;
  char tempLocation[RQ_PATH_CAPACITY];  // need not be terminated
  uint16_t colorMode;
  uint8_t unused[2];
};
static_assert(sizeof(RQ_InitParam) == 296);
static_assert(offsetof(RQ_InitParam, tempLocation) == 32);
static_assert(offsetof(RQ_InitParam, colorMode) == 292);

struct RQ_OutputParam {
  int32_t size;  // 552, not checked
  uint8_t unused1[4];
  uint64_t outputHandle;
  char libraryPath[RQ_PATH_CAPACITY];
  char filePath[RQ_PATH_CAPACITY];
  uint16_t appendFlag;
  uint8_t unused2[2];
  int32_t startOffset;
  uint16_t startOrigin;
  uint8_t unused3[6];
};
static_assert(sizeof(RQ_OutputParam) == 552);
static_assert(offsetof(RQ_OutputParam, libraryPath) == 16);
static_assert(offsetof(RQ_OutputParam, filePath) == 276);
static_assert(offsetof(RQ_OutputParam, appendFlag) == 536);
static_assert(offsetof(RQ_OutputParam, startOffset) == 540);
static_assert(offsetof(RQ_OutputParam, startOrigin) == 544);

// Fifty-nine 32-bit words; the word numbers below are the indexes.
struct RQ_SinkSetup {
  int32_t word[59];
};
static_assert(sizeof(RQ_SinkSetup) == 236);

enum RQ_SinkWord : int {
  RQ_SINK_SIZE = 0,
  RQ_SINK_SELECTOR = 1,
  RQ_SINK_FORMAT_A = 2,  // 2..5
  RQ_SINK_FORMAT_B = 6,  // 6..9
  RQ_SINK_DEPTH_A = 10,
  RQ_SINK_DIRECT_A = 11,
  RQ_SINK_FURTHER_A = 12,  // 12..15
  RQ_SINK_DEPTH_B = 16,
  RQ_SINK_DIRECT_B = 17,
  RQ_SINK_FURTHER_B = 18,  // 18..21
  RQ_SINK_FORMATTER = 22,
  RQ_SINK_FORMATTER_PARAM = 23,
  RQ_SINK_FILTER_CODES = 24,   // 24..39
  RQ_SINK_FILTER_VALUES = 40,  // 40..55
  RQ_SINK_ENCODER = 56,
  RQ_SINK_PLANES = 57,
  RQ_SINK_STRIPE_LINES = 58,
};

inline constexpr size_t RQ_COLOR_PARAM_SIZE = 14392;
struct alignas(8) RQ_ColorParam {
  uint8_t bytes[RQ_COLOR_PARAM_SIZE];
};
static_assert(sizeof(RQ_ColorParam) == RQ_COLOR_PARAM_SIZE);

struct RQ_ResourceDllName {
  int32_t size;  // 264, not checked
  char path[RQ_PATH_CAPACITY];
};
static_assert(sizeof(RQ_ResourceDllName) == 264);

// Followed by length bytes.
struct RQ_DataBlob {
  int32_t reserved;
  int32_t length;
};
static_assert(sizeof(RQ_DataBlob) == 8);

struct RQ_PageInfo {
  uint8_t passOn[4];
  uint16_t colorFlag;
  uint16_t width;
  uint16_t height;
  uint16_t orientation;
  float extentX;
  float extentY;
};
static_assert(sizeof(RQ_PageInfo) == 20);

struct RQ_PageSetup {
  int32_t size;
  uint16_t turn;
  uint16_t faxPaperIndex;
  float left;
  float top;
  uint8_t passOn1[18];  // 16..33
  uint16_t halfTurn;    // 34
  float width;          // 36
  float height;         // 40
  uint8_t passOn2[4];   // 44..47
};
static_assert(sizeof(RQ_PageSetup) == 48);
static_assert(offsetof(RQ_PageSetup, halfTurn) == 34);
static_assert(offsetof(RQ_PageSetup, width) == 36);

// The page record handed to the edge-sink set: the 48 bytes of RQ_PageSetup
// (first word 52) and the four plane codes the page set-up fills at 46..49.
struct SIF_PageRecord {
  RQ_PageSetup setup;
  uint8_t tail[4];
  uint8_t* PlaneCodes() { return reinterpret_cast<uint8_t*>(this) + 46; }
};
static_assert(sizeof(SIF_PageRecord) == 52);

using RQ_WriteCallback = int (*)(void* handle, const char* data, unsigned length, int* written);

// What the device context hands the imager and the edge-sink set as the
// output location: the 64-bit output handle and the second handle word.
struct SIF_Location {
  uint64_t handle;
  int32_t second;
};

// Bounded copy of a fixed character field: the caller's field need not be
// terminated; the copy always is.
inline void RQ_CopyField(char (&out)[RQ_PATH_CAPACITY + 1], const char* field) {
  size_t n = 0;
  while (n < RQ_PATH_CAPACITY && field[n]) {
    out[n] = field[n];
    ++n;
  }
  out[n] = '\0';
}
