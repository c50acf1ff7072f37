#pragma once
// What the edge sink's modules share beyond es_types.h: allocation from the
// device heap, failure reports, stage helpers and the constructors of each
// module that the factories call.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "EdgeSink/es_types.h"
#include "Imager/sif_memory.h"

#define ES_PATH(folder, file) "..\\..\\..\\..\\Library\\Decomposer\\" folder "\\" file

// A stage's or formatter's plane-set marker while no plane set is selected.
inline constexpr int32_t ES_NO_SET = -999;

// A zeroed block of the device heap, or null.
template <typename T>
T* ES_New(ES_Heap* heap, size_t bytes = sizeof(T)) {
  void* p = SIF_Memory_Alloc(heap, static_cast<uint32_t>(bytes));
  if (p) std::memset(p, 0, bytes);
  return static_cast<T*>(p);
}

// "Fatal Error at %s, %d\n" with the module's path and the check number.
void ES_Fatal(ES_Heap* heap, const char* path, int check);

// Sees every formatted message (tests); null by default.
using ES_MessageObserver = void (*)(const char* text);
void ES_SetMessageObserver(ES_MessageObserver observer);

// Stage helpers: forwarders and refusals.
#include "es_stage_forward.h"
// Every entry of the table answers -1 (or none).
void ES_Stage_FillUnsupported(ES_StageOps* ops);
void ES_Formatter_FillUnsupported(ES_FormatterOps* ops);

// Filters keep their downstream stage right after their table.
struct ES_FilterHead {
  ES_StageOps ops;
  ES_Stage* downstream;
};

// Big-endian and little-endian stores.
inline void ES_PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void ES_PutLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void ES_PutLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// ----------------------------------------------------------------- modules

ES_Stage* ES_NullEncoder_Create(int32_t param1, int32_t inputKind, int32_t depthA, int32_t extraA,
                                const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                                const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                                ES_Heap* heap);
void ES_NullEncoder_Rebind(ES_Stage* encoder);
ES_Stage* ES_DeltaRunEncoder_Create(ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra, ES_Heap* heap);
void ES_DeltaRunEncoder_Rebind(ES_Stage* encoder);
// Codes a line against the previous one (or none) into out; answers the
// bytes, or -1 when they would pass capacity.
int32_t ES_DeltaRun_CodeLine(const ES_RunLine* previous, const ES_RunLine* line, uint8_t* out, int32_t capacity);
// Widest line the delta run stream can code (14-bit fields).
inline constexpr int32_t ES_DELTARUN_MAX_WIDTH = 16383;

ES_Stage* ES_FilterScreen_Create(int32_t param, int32_t inputKind, const ES_PlaneFormat* formatA,
                                 const ES_PlaneFormat* formatB, ES_Stage* downstream, ES_LinePool* pool,
                                 ES_Heap* heap);
void ES_FilterScreen_Rebind(ES_Stage* filter);
// One row of the diffusion; E and F point at entry 0 of rows of W + 4.
void ES_FilterScreen_DiffuseRow(const uint8_t* values, int32_t width, const int32_t* previous, int32_t* current,
                                uint8_t* bits);
ES_Stage* ES_FilterSep2Contone_Create(int32_t param, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* formatA,
                                      int32_t depthB, const ES_PlaneFormat* formatB, ES_Stage* downstream,
                                      ES_LinePool* pool, ES_Heap* heap);
void ES_FilterSep2Contone_Rebind(ES_Stage* filter);

ES_Formatter* ES_EdgeSinkPDF_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                    RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap);
void ES_EdgeSinkPDF_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkBMP_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                    RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap);
void ES_EdgeSinkBMP_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkDRASTER_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                        RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                        ES_Heap* heap);
void ES_EdgeSinkDRASTER_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkRunDump_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                        RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                        ES_Heap* heap);
void ES_EdgeSinkRunDump_Rebind(ES_Formatter* formatter);

// The 32-byte head of a stored page: -1 when the first four bytes are
// not C2 C0 CF BB, -2 when the last four are not 00 00 00 FF, else 0.
struct ES_StoredHeader {
  int32_t width;
  int32_t height;
  ES_PlaneFormat format;
};
int32_t ES_Distributor_ReadStoredHeader(int fd, ES_StoredHeader* header);

// Summing descriptors: alignments combine as a * b when a / b <= 0, else
// a; a chain adds lines and buffers and takes the larger margins.
int32_t ES_Descriptor_CombineAlign(int32_t a, int32_t b);
void ES_Descriptor_AddChain(ES_Descriptor* sum, const ES_Descriptor* d);

// Re-installs the table of a decoder of the configuration's encoder type
// (the ALLA decoder for type 1).
void ES_Decoder_Rebind(ES_Stage* decoder, const ES_SinkConfig* config);

// The member buffers of a kind-5 set (null for other kinds).
ES_Buffer* ES_Buffer_Member(ES_Buffer* buffer, int32_t index);

// ALLA encoder (form 0 plain, 1 separated) and decoder.
ES_Stage* ES_ALLAEncoder_Create(int32_t form, int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA,
                                int32_t depthB, int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool,
                                ES_Buffer* output, ES_Stage* extra, ES_Heap* heap);
void ES_ALLAEncoder_Rebind(ES_Stage* encoder);
// The bytes each stream of the current page holds (plain form: one).
void ES_ALLAEncoder_GetPlaneCounts(ES_Stage* encoder, int32_t counts[4]);
ES_Stage* ES_ALLADecoder_Create(int32_t depthA, int32_t extraA, const ES_PlaneFormat* formatA, int32_t depthB,
                                int32_t extraB, const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* input,
                                ES_Buffer* second, ES_Heap* heap);
void ES_ALLADecoder_Rebind(ES_Stage* decoder);
int32_t ES_ALLADecoder_AbortPage(ES_Stage* decoder);
// Where the last page ended in the input, as EndPage found it.
int32_t ES_ALLADecoder_EndPosition(ES_Stage* decoder);

// One-byte paper-size code of a page size in pixels at the resolutions.
uint8_t ES_Paper_GetSizeCode(int32_t resolutionX, int32_t resolutionY, int32_t width, int32_t height);

ES_Formatter* ES_EdgeSinkALLA_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                     RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap);
void ES_EdgeSinkALLA_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkVolmaImage_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                           RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                           ES_Heap* heap);
void ES_EdgeSinkVolmaImage_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkALLASep_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                        RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY,
                                        ES_Heap* heap);
void ES_EdgeSinkALLASep_Rebind(ES_Formatter* formatter);
ES_Formatter* ES_EdgeSinkDQZ_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                    RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap);
void ES_EdgeSinkDQZ_Rebind(ES_Formatter* formatter);

ES_Stage* ES_FilterTrapping_Create(int32_t param, int32_t inputKind, const ES_PlaneFormat* formatA,
                                   const ES_PlaneFormat* formatB, ES_Stage* downstream, ES_LinePool* pool,
                                   ES_Heap* heap);
void ES_FilterTrapping_Rebind(ES_Stage* filter);

// The store formatter (an ALLA formatter writing stored pages) and the ALLA
// decoder over input, for a sink's fallback; -1 and neither when the
// configuration is not ALLA's or a part cannot be made.
int32_t ES_Store_Create(const ES_SinkConfig* config, ES_LinePool* pool, ES_Buffer* input, int32_t resolutionX,
                        int32_t resolutionY, ES_Heap* heap, ES_Formatter** formatter, ES_Stage** decoder);
