#pragma once
// The first-generation edge sink's shared records: run lines, band buffers
// and the line pool; plane formats and the stage protocol; sink
// configurations and descriptors; byte buffers; the distributor's
// operations. Renderer, decoders and sink set meet here.
//
// Every stage (formatter, filter, encoder, decoder) and every byte buffer
// begins with its own table of operations, filled at creation and again by
// its type's rebind at each render pass; an unsupported entry answers -1.
#include <cstdint>

#include "Imager/rq_types.h"

struct SIF_MemoryContext;
struct SIF_DeviceContext;

// The device heap every edge-sink object comes from.
using ES_Heap = SIF_MemoryContext;

// ---------------------------------------------------------------- run lines

enum ES_RunFlags : int32_t {
  ES_RUN_TAG_MASK = 0x03,  // object tag 0..3
  ES_RUN_SAME_ABOVE = 0x40,  // data run whose pixels repeat the line above
  ES_RUN_DATA = 0x80,  // pixels in the line's data area
};

struct ES_Run {
  int32_t flags;
  int16_t start;  // first pixel x
  int16_t end;  // last pixel x, inclusive
  union {
    uint8_t color[8];  // fill run: component bytes in pixel order
    uint8_t* pixels;  // data run: data + bytes per pixel * start
  } value;
};
static_assert(sizeof(ES_Run) == 16);

struct ES_RunLine {
  ES_Run* runs;
  uint8_t* data;  // pixel x at data + bytes per pixel * x
  int32_t count;
  int32_t hasData;  // 0, or 1 / 2 when the data area travels with the line
  // Private to the pool.
  ES_Run* runsBase;
  uint8_t* dataBase;
  ES_RunLine* nextAll;
  ES_RunLine* nextFree;
};

enum ES_BandKind : int32_t { ES_BAND_INTERLEAVED = 0, ES_BAND_PLANAR = 1 };

struct ES_BandBuffer {
  uint8_t* rows[4];
  int32_t kind;  // ES_BandKind
  uint8_t* dataBase;
  ES_BandBuffer* nextAll;
  ES_BandBuffer* nextFree;
};

// ------------------------------------------------------------- descriptors

// Input kinds, as bits.
enum ES_InputKind : int32_t { ES_INPUT_RUNLINES = 1, ES_INPUT_INTERLEAVED = 2, ES_INPUT_PLANAR = 4 };

struct ES_Descriptor {
  int32_t accepted;  // ES_InputKind bits
  int32_t output;
  int32_t runLines;
  int32_t bandBuffers;
  int32_t before;  // pixels read left of the first pixel
  int32_t after;  // pixels read right of the last pixel
  int32_t marginAlign;
  int32_t widthAlign;
};
static_assert(sizeof(ES_Descriptor) == 32);

struct ES_LinePool {
  ES_RunLine* allLines;
  ES_RunLine* freeLines;
  ES_BandBuffer* allBuffers;
  ES_BandBuffer* freeBuffers;
  ES_Heap* heap;
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;
  int32_t mainWidth;
  int32_t leadingMargin;
  int32_t trailingMargin;
  int32_t capacity;
  int32_t lineCount;
  int32_t bufferCount;
  int32_t freeLineCount;
  int32_t freeBufferCount;
  int32_t references;
};

// ----------------------------------------------------------- plane formats

struct ES_PlaneFormat {
  int32_t colorMode;  // 0, 1 one component; 2, 3 three and an extra byte; 4 four
  int32_t bytesPerPixel;  // 1, 3 or 4
  int32_t extraPosition;  // 0 none, 1 first, 2 last
  int32_t order;  // 0 as is, 1 three reversed, 2 all four reversed
};
static_assert(sizeof(ES_PlaneFormat) == 16);

// Bit depth (8, or 1 for packed bits), extra value, format.
struct ES_PlaneSet {
  int32_t depth;
  int32_t extra;
  ES_PlaneFormat format;
};
static_assert(sizeof(ES_PlaneSet) == 24);

// ------------------------------------------------------ sink configuration

enum ES_FormatterType : int32_t {
  ES_FORMATTER_ALLA = 0,
  ES_FORMATTER_DEVICE_8 = 8,
  ES_FORMATTER_DEVICE_9 = 9,
  ES_FORMATTER_IMAGE = 0x2000,
  ES_FORMATTER_ALLA_SEP = 0x6000,
  ES_FORMATTER_PDF = 0x6001,
  ES_FORMATTER_DQZ = 0x6002,
  ES_FORMATTER_RAW = 0x6004,
  ES_FORMATTER_BMP = 0x6005,
  ES_FORMATTER_RUNDUMP = 0x6006,
  ES_FORMATTER_FIRST_GEN_LAST = 0x60FF,
};

enum ES_EncoderType : int32_t {
  ES_ENCODER_NULL = 0,
  ES_ENCODER_ALLA = 1,
  ES_ENCODER_SQ21 = 2,
  ES_ENCODER_NONE = 3,
  ES_ENCODER_DELTARUN = 4,
  ES_ENCODER_DEVICE = 4096,
};

enum ES_FilterType : int32_t {
  ES_FILTER_END = 0,
  ES_FILTER_SEP2CONTONE = 5,
  ES_FILTER_SCREEN = 6,
  ES_FILTER_TRAPPING = 9,
  ES_FILTER_DEVICE = 4096,
};

inline constexpr int ES_FILTER_SLOTS = 16;

// Copied by value into the distributor and every formatter. The plane
// sets' extra value is the set-up's word 11 / 17 (tag word).
struct ES_SinkConfig {
  int32_t formatterType;  // ES_FormatterType
  int32_t formatterParam;
  int32_t filterTypes[ES_FILTER_SLOTS];  // ended by the first 0
  int32_t filterValues[ES_FILTER_SLOTS];
  int32_t encoderType;  // ES_EncoderType
  int32_t encoderParam;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  SIF_DeviceContext* device;
  int32_t deviceValue;  // stripe lines of the device sinks
};
static_assert(sizeof(ES_SinkConfig) == 208);

// ----------------------------------------------------------- file pairs

// Two 64-bit values; the first is a descriptor or handle (-1: none).
struct ES_FilePair {
  int64_t first;
  int64_t second;
};

// What the renderer hands each pass: four words, then by object tag the
// left, top, right and bottom of what the tag painted (-1: nothing).
struct ES_PageGeometry {
  int32_t header[4];
  int32_t left[16];
  int32_t top[16];
  int32_t right[16];
  int32_t bottom[16];
};
static_assert(sizeof(ES_PageGeometry) == 272);

// ----------------------------------------------------------- stage tables

struct ES_Stage;

// Encoders, filters and decoders.
struct ES_StageOps {
  int32_t (*SelectPlaneSet)(ES_Stage* stage, int32_t set);  // non-zero: A
  int32_t (*ReleasePlaneSet)(ES_Stage* stage);
  int32_t (*StartPage)(ES_Stage* stage, int32_t width, int32_t height, const ES_PlaneFormat* format);
  int32_t (*EndPage)(ES_Stage* stage);
  ES_RunLine* (*GetLine)(ES_Stage* stage);
  ES_BandBuffer* (*GetBand)(ES_Stage* stage);
  int32_t (*PutLine)(ES_Stage* stage, ES_RunLine* line);
  int32_t (*PutBand)(ES_Stage* stage, ES_BandBuffer* buffer);
  int32_t (*Destroy)(ES_Stage* stage);
};

// Every pipeline stage begins with this.
struct ES_Stage {
  ES_StageOps ops;
};

struct ES_Formatter;

struct ES_FormatterOps {
  int32_t (*StartJob)(ES_Formatter* formatter, intptr_t a, intptr_t b, intptr_t c);
  int32_t (*EndJob)(ES_Formatter* formatter, intptr_t a, intptr_t b, intptr_t c);
  int32_t (*SelectPlaneSet)(ES_Formatter* formatter, int32_t set, intptr_t value);
  int32_t (*ReleasePlaneSet)(ES_Formatter* formatter, int32_t value);
  int32_t (*StartPage)(ES_Formatter* formatter, void* workArea, int32_t workSize, int32_t width, int32_t height,
                       const ES_PlaneFormat* format, ES_FilePair input, ES_FilePair output,
                       const ES_PageGeometry* geometry);
  int32_t (*EndPage)(ES_Formatter* formatter);
  ES_RunLine* (*GetLine)(ES_Formatter* formatter);
  int32_t (*PutLine)(ES_Formatter* formatter, ES_RunLine* line);
  int32_t (*Destroy)(ES_Formatter* formatter);
};

// Every formatter begins with this.
struct ES_Formatter {
  ES_FormatterOps ops;
};

// ------------------------------------------------------------ byte buffers

enum ES_BufferKind : int32_t {
  ES_BUFFER_DIRECT = 0,
  ES_BUFFER_MEMORY_TEMP = 1,
  ES_BUFFER_TEMP_READER = 2,
  ES_BUFFER_FILE = 3,
  ES_BUFFER_FILE_READER = 4,
  ES_BUFFER_PLANE_SET = 5,
};

enum ES_WindowMode : int32_t { ES_WINDOW_READ = 0, ES_WINDOW_WRITE = 1 };

struct ES_Window {
  uint8_t* own;
  int32_t ownSize;
  uint8_t* external;
  int32_t externalSize;
  uint8_t* start;
  uint8_t* current;
  uint8_t* end;
  int32_t mode;  // ES_WindowMode
};

struct ES_Buffer;

struct ES_BufferOps {
  // target: a file descriptor (kinds 3, 4) or the write function's handle.
  int32_t (*Open)(ES_Buffer* buffer, void* area, int32_t size, int32_t mode, intptr_t target);
  int32_t (*FinishData)(ES_Buffer* buffer);
  int32_t (*FinishPage)(ES_Buffer* buffer);
  int32_t (*Read)(ES_Buffer* buffer, void* bytes, int32_t count);
  int32_t (*Write)(ES_Buffer* buffer, const void* bytes, int32_t count);
  int32_t (*WriteDirect)(ES_Buffer* buffer, const void* bytes, int32_t count);
  int32_t (*Flush)(ES_Buffer* buffer);
  int32_t (*Query)(ES_Buffer* buffer, int32_t what);
  int32_t (*Reserve)(ES_Buffer* buffer, int32_t count);
  int32_t (*Destroy)(ES_Buffer* buffer);
};

// Every byte buffer begins with this; the kind's fields follow
// (es_buffer.h).
struct ES_Buffer {
  ES_BufferOps ops;
  RQ_WriteCallback write;
};

enum ES_BufferQuery : int32_t { ES_QUERY_COUNTER = 1, ES_QUERY_WAITING = 2, ES_QUERY_POSITION = 3 };

// ------------------------------------------------------------- distributor

struct ES_ALLADecoder;  // a pipeline stage (ES_Stage first)

struct ES_Distributor {
  ES_SinkConfig mainConfig;
  ES_SinkConfig storeConfig;
  ES_Heap* heap;
  ES_LinePool* pool;
  ES_Formatter* mainFormatter;
  ES_Formatter* storeFormatter;
  ES_Buffer* input;  // kind 4
  ES_Stage* decoder;
  int32_t state;  // 0 no job, 1 job, 2 main pass, 3 store pass
  int32_t fromDecoder;
  ES_Formatter* current;
  ES_RunLine* line;
};

ES_Distributor* ES_Distributor_Create(const ES_SinkConfig* mainConfig, ES_Formatter* mainFormatter,
                                      const ES_SinkConfig* storeConfig, ES_Formatter* storeFormatter,
                                      ES_Buffer* input, ES_Stage* decoder, ES_LinePool* pool, ES_Heap* heap);
int32_t ES_Distributor_Destroy(ES_Distributor* distributor);
int32_t ES_Distributor_StartJob(ES_Distributor* distributor, intptr_t a, intptr_t b, intptr_t c);
int32_t ES_Distributor_EndJob(ES_Distributor* distributor, intptr_t a, intptr_t b, intptr_t c);
int32_t ES_Distributor_StartPage(ES_Distributor* distributor, int32_t set, intptr_t value);
int32_t ES_Distributor_EndPage(ES_Distributor* distributor, int32_t value);
// mode 0: the main formatter; 1: the store formatter.
int32_t ES_Distributor_BeginPass(ES_Distributor* distributor, int32_t mode, void* workArea, int32_t workSize,
                                 int32_t width, int32_t height, const ES_PlaneFormat* format, ES_FilePair input,
                                 ES_FilePair output, const ES_PageGeometry* geometry);
ES_RunLine* ES_Distributor_GetLine(ES_Distributor* distributor);
int32_t ES_Distributor_PutLine(ES_Distributor* distributor);
int32_t ES_Distributor_EndPass(ES_Distributor* distributor);
int32_t ES_Distributor_OpenStoredPage(ES_Stage* decoder, ES_FilePair input, ES_Buffer* buffer);

// "EdgeSink : %s" to the device layer's message hook; cut at 1023 bytes.
void ES_FormatMessage(ES_Heap* heap, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ----------------------------------------------------- line pool and lines

ES_LinePool* ES_LinePool_Create(ES_Heap* heap, int32_t width, int32_t height, int32_t bytesPerPixel,
                                const ES_Descriptor* summed);
ES_LinePool* ES_LinePool_AddRef(ES_LinePool* pool);
int32_t ES_LinePool_Release(ES_LinePool* pool);
ES_RunLine* ES_LinePool_GetRunLine(ES_LinePool* pool);
void ES_LinePool_PutRunLine(ES_LinePool* pool, ES_RunLine* line);
ES_BandBuffer* ES_LinePool_GetBandBuffer(ES_LinePool* pool, int32_t kind);
void ES_LinePool_PutBandBuffer(ES_LinePool* pool, ES_BandBuffer* buffer);

int32_t ES_RunLine_Copy(const ES_RunLine* source, ES_RunLine* target, int32_t bytesPerPixel);
int32_t ES_RunLine_Expand(ES_RunLine* line, int32_t kind);
int32_t ES_RunLine_ExpandWithTag(ES_RunLine* line, const ES_PlaneFormat* format, const int32_t values[4]);
int32_t ES_RunLine_ToPlanes(const ES_RunLine* line, ES_BandBuffer* buffer, int32_t kind);
int32_t ES_RunLine_ConvertPixels(ES_RunLine* line, int32_t sourceBytes, int32_t targetKind, const int32_t map[4],
                                 int32_t invert);
int32_t ES_PlaneFormat_Map(const ES_PlaneFormat* source, const ES_PlaneFormat* target, int32_t map[4]);
int32_t ES_BandBuffer_Split(const ES_BandBuffer* buffer, uint8_t* planes[4], int32_t width, int32_t components);
int32_t ES_BandBuffer_Interleave(uint8_t* const planes[4], ES_BandBuffer* buffer, int32_t bits, int32_t width,
                                 int32_t components);

// --------------------------------------------------------------- factories

ES_Formatter* ES_Formatter_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                  RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap);
int32_t ES_Formatter_Rebind(ES_Formatter* formatter, int32_t type);
int32_t ES_Formatter_AddRequirements(const ES_SinkConfig* config, ES_Descriptor* sum);

ES_Stage* ES_Encoder_Create(int32_t type, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                            const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                            const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                            ES_Heap* heap);
void ES_Encoder_Rebind(ES_Stage* encoder, const ES_SinkConfig* config);
const ES_Descriptor* ES_Encoder_GetDescriptor(int32_t type);
const ES_Descriptor* ES_Encoder_GetPairDescriptor(int32_t type);
int32_t ES_Encoder_GetInputKind(int32_t type);
int32_t ES_Config_GetEncoderParam(const ES_SinkConfig* config);

ES_Stage* ES_Filter_Create(int32_t type, int32_t value1, int32_t value2, int32_t depthA, int32_t extraA,
                           const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                           const ES_PlaneFormat* formatB, ES_Stage* downstream, ES_LinePool* pool, ES_Heap* heap);
const ES_Descriptor* ES_Filter_GetDescriptor(int32_t type);
void ES_Filter_RebindChain(ES_Stage* head, const ES_SinkConfig* config);
int32_t ES_Chain_Check(const int32_t filterTypes[], int32_t encoderType);
ES_Stage* ES_Encoder_CreateChain(const int32_t filterTypes[], const int32_t values1[], const int32_t values2[],
                                 int32_t encoderType, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                                 const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                                 const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output,
                                 ES_Stage* extra, ES_Heap* heap);

// ------------------------------------------------------------ byte buffers

ES_Buffer* ES_Buffer_Create(int32_t kind, int32_t windowSize, int32_t members, RQ_WriteCallback write,
                            ES_Heap* heap);
int32_t ES_Buffer_Rebind(ES_Buffer* buffer, int32_t kind);
int32_t ES_WriteToTarget(RQ_WriteCallback write, intptr_t handle, const void* bytes, int32_t count);
