#pragma once
// The stage protocol of the second-generation edge sink: the encoder table
// (encoders and device filters), the formatter table (page formatters and
// device sinks), the variant and output layout every encoder is made with,
// the encoder factory, the encoder descriptors, the filter chain and the
// reinstallation of a chain's default tables.
//
// Every stage is a plain record that begins with its table of nine
// operations, followed by its own fields. Operations answer 0 (or a
// non-negative count) for success and a negative value for failure.
#include <cstdint>

#include "EdgeSink/es_types.h"

struct SIF_StreamSet;

// No variant selected (outside a page).
inline constexpr int32_t ES_NO_VARIANT = -999;

// Second-generation encoder types (ES_EncoderType values of 0x2000 and up).
enum ES_Encoder2Type : int32_t {
  ES_ENCODER2_NULL = 0x2000,
  ES_ENCODER2_ALLA2 = 0x2001,
  ES_ENCODER2_LRLE2 = 0x2002,
  ES_ENCODER2_DEVICE_FIRST = 0x2100,  // device layer (0x2101 JBIG)
};

// Second-generation formatter types.
enum ES_Formatter2Type : int32_t {
  ES_FORMATTER2_ALLA2 = 0x6100,
  ES_FORMATTER2_LRLE2 = 0x6101,
  ES_FORMATTER2_SINK = 0x6200,  // device sinks: 0x6200, 0x6201
};

// First device filter code; lower non-zero codes are first-generation.
inline constexpr int32_t ES_FILTER2_DEVICE_FIRST = 0x3000;

// Seven values per variant. The fixed record of the ALLA2 and LRLE2
// encoders is A = {1, 8, 31, 31, 3, 31, INT32_MIN}, B = {1, 1, ...}.
struct ES_OutputLayout {
  int32_t streams;  // number of output streams
  int32_t distance;  // same-line distance N/D of the far predictor; 1 = above, two to the right
  int32_t classMask[4];  // per run tag: bit k allows reference candidate k (1..4)
  int32_t wholeRun;  // negative: a run marked "same as above" is copied whole
};
static_assert(sizeof(ES_OutputLayout) == 28);

// One of the two variants an encoder is created with. The format's four
// values are colour model, components per pixel, layout code and
// component order (ES_PlaneFormat's fields in that order).
struct ES_Variant2 {
  int32_t bits;
  int32_t tagWord;  // low byte: tag bits (0, 8, 255 = no tag plane); high byte: tag flags
  ES_PlaneFormat format;
  ES_OutputLayout* layout;
};

inline int32_t ES_TagBits(int32_t tagWord) { return tagWord & 0xFF; }
inline int32_t ES_TagFlags(int32_t tagWord) { return (tagWord >> 8) & 0xFF; }

// ------------------------------------------------------------ encoder table

struct ES_Encoder2;

struct ES_Encoder2Ops {
  int32_t (*SelectVariant)(ES_Encoder2* stage, int32_t flag);  // flag != 0: variant A
  int32_t (*Reset)(ES_Encoder2* stage);
  int32_t (*Start)(ES_Encoder2* stage, int32_t width, int32_t height, const ES_PlaneFormat* format);
  int32_t (*End)(ES_Encoder2* stage);
  ES_RunLine* (*GetLine)(ES_Encoder2* stage);
  int32_t (*GetBand)(ES_Encoder2* stage);  // called by no stage; may be empty
  int32_t (*PutRunLine)(ES_Encoder2* stage, ES_RunLine* line);
  int32_t (*PutBuffer)(ES_Encoder2* stage, ES_BandBuffer* buffer);
  int32_t (*Destroy)(ES_Encoder2* stage);
};

// Every encoder and filter begins with this.
struct ES_Encoder2 {
  ES_Encoder2Ops ops;
};

// A filter keeps the next stage (nearer the encoder) right after its table.
struct ES_Filter2Head {
  ES_Encoder2Ops ops;
  ES_Encoder2* next;
};

// The shared PutBuffer of the second-generation encoders: always -1.
int32_t ES_StubFail(ES_Encoder2* stage, ES_BandBuffer* buffer);

// ---------------------------------------------------------- formatter table

// The formatter table has the slot layout and signatures of the first
// generation's (ES_FormatterOps), so that the distributor drives both
// generations alike; the second generation names its slots by what they
// do for it. A formatter of either generation begins with ES_Formatter.
using ES_Formatter2 = ES_Formatter;

struct ES_Formatter2Ops {
  int32_t (*StartJob)(ES_Formatter2* formatter, intptr_t a, intptr_t b, intptr_t c);
  int32_t (*EndJob)(ES_Formatter2* formatter, intptr_t a, intptr_t b, intptr_t c);
  int32_t (*StartPage)(ES_Formatter2* formatter, int32_t flag, intptr_t page);
  int32_t (*EndPage)(ES_Formatter2* formatter, int32_t value);
  int32_t (*StartImage)(ES_Formatter2* formatter, void* unused1, int32_t unused2, int32_t width, int32_t height,
                        const ES_PlaneFormat* format, ES_FilePair input, ES_FilePair output,
                        const ES_PageGeometry* geometry);
  int32_t (*EndImage)(ES_Formatter2* formatter);
  ES_RunLine* (*GetLine)(ES_Formatter2* formatter);
  int32_t (*PutLine)(ES_Formatter2* formatter, ES_RunLine* line);
  int32_t (*Destroy)(ES_Formatter2* formatter);
};
static_assert(sizeof(ES_Formatter2Ops) == sizeof(ES_FormatterOps));

// Writes a second-generation table into a formatter's head, slot by slot.
inline void ES_Formatter2_Install(ES_Formatter2* formatter, const ES_Formatter2Ops& t) {
  ES_FormatterOps& o = formatter->ops;
  o.StartJob = t.StartJob;
  o.EndJob = t.EndJob;
  o.SelectPlaneSet = t.StartPage;
  o.ReleasePlaneSet = t.EndPage;
  o.StartPage = t.StartImage;
  o.EndPage = t.EndImage;
  o.GetLine = t.GetLine;
  o.PutLine = t.PutLine;
  o.Destroy = t.Destroy;
}

// ----------------------------------------------------------------- factory

// The arguments every encoder creator receives, in the factory's order.
struct ES_Encoder2Args {
  int32_t parameter;  // ALLA2/LRLE2: number of output streams, 0 = the layout's
  int32_t lineUnit;  // 1 from every creator
  ES_Variant2 a;
  ES_Variant2 b;
  ES_LinePool* pool;  // its reference passes to the encoder
  SIF_StreamSet* streams;  // page write streams
  ES_Encoder2* spare;  // null
  const uint8_t* table16;  // value of each 2-bit tag
  const uint8_t* table256;  // tag of each pixel value
  ES_Heap* memory;
};

ES_Encoder2* ES_EdgeSink2Mgr_CreateEncoder(int32_t type, int32_t parameter, int32_t lineUnit, int32_t bitsA,
                                           int32_t tagWordA, const ES_PlaneFormat* formatA,
                                           ES_OutputLayout* layoutA, int32_t bitsB, int32_t tagWordB,
                                           const ES_PlaneFormat* formatB, ES_OutputLayout* layoutB,
                                           ES_LinePool* pool, SIF_StreamSet* streams, ES_Encoder2* spare,
                                           const uint8_t* table16, const uint8_t* table256, ES_Heap* memory);

// 0x2000..0x2002 from the table of encoder types, 0x2100 and up from the
// device layer; null for the rest.
const ES_Descriptor* ES_Encoder2_GetDescriptor(int32_t type);
// Types below 0x2000 from the first generation, the rest as above.
const ES_Descriptor* ES_EdgeSink2Mgr_GetEncoderDescriptor(int32_t type);
// Writes the default table of the configuration's encoder type.
void ES_Encoder2_ResetSlots(ES_Encoder2* stage, const ES_SinkConfig* config);

ES_Encoder2* ES_EdgeSink2Mgr_CreateFilterChain(ES_Encoder2* encoder, const int32_t codes[], const int32_t values[],
                                               const int32_t parameters[], int32_t bitsA, int32_t tagWordA,
                                               const ES_PlaneFormat* formatA, int32_t bitsB, int32_t tagWordB,
                                               const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Heap* memory);
const ES_Descriptor* ES_EdgeSink2Mgr_GetFilterDescriptor(int32_t code);
void ES_EdgeSink2Mgr_ResetChainSlots(ES_Encoder2* outermost, const ES_SinkConfig* config);

// --------------------------------------------------------------- encoders

// Each creator takes the factory's arguments without the type, plus its
// descriptor.
ES_Encoder2* ES_Null2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor);
ES_Encoder2* ES_ALLA2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor);
ES_Encoder2* ES_LRLE2Encoder_Create(const ES_Encoder2Args* args, const ES_Descriptor* descriptor);
void ES_Null2Encoder_SetSlots(ES_Encoder2* stage);
void ES_ALLA2Encoder_SetSlots(ES_Encoder2* stage);
void ES_LRLE2Encoder_SetSlots(ES_Encoder2* stage);
