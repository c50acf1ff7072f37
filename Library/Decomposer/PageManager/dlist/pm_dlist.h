#pragma once
// The display list: what the display-list generator writes for one page and
// the renderer reads. Objects are appended to 16 KiB chunks and filed under
// the line on which each starts (newest first); each object starts at an
// 8-byte-aligned offset of its chunk, so that its pointers are aligned.
#include <cstdint>
#include <cstdio>

struct PM_DLRaster;

// Object kinds (flag-word bits 4..6) and flag bits.
enum : uint32_t {
  PM_DL_KIND_BOX = 0x00,
  PM_DL_KIND_HAIRLINE = 0x10,
  PM_DL_KIND_TRAPEZOID = 0x20,
  PM_DL_KIND_CENTRED_TRAPEZOID = 0x30,
  PM_DL_KIND_SPAN_LIST = 0x40,
  PM_DL_KIND_MASK = 0x70,
  PM_DL_TAG_MASK = 0x03,
  PM_DL_RASTER_PAINT = 0x80,  // paint refers to a PM_DLRaster
  PM_DL_SERIAL_MASK = 0xFFFFFF00,
};

// Line flag bytes (the OR of the flags bytes of the objects on a line).
enum : uint8_t {
  PM_DL_LINE_ROP = 0x10,      // an object uses a raster operation other than copy
  PM_DL_LINE_PATTERN = 0x20,  // an object's pattern is not two-colour
};

// Span codes of a span-list payload, each relative to the span before:
// dx = x0 step, w = x1 - x0 + 1, a = line advance (0 same line, 1 next).
//   short  (1 byte)  0 www a ddd            dx + 4 in ddd, dx -4..3, w 1..7
//   medium (2 bytes) 10 wwwwww | a ddddddd  dx + 64, dx -64..63, w 1..63
//   long   (4 bytes) 11 w>>8 | w & 0xFF | a ((dx+16384)>>8)&0x7F | (dx+16384)&0xFF
//                                             dx -16384..16383, w 1..16383
// Every code byte is 16 or more. After a code, a repeat count: one byte n
// (1..15) or the pair 0, n (n up to 255): the code applies n times in all.
// Before a code, a skip marker 0x80, n (n 1..254): n empty lines follow and
// the next code has a = 1.
enum : uint8_t {
  PM_DL_CODE_MEDIUM = 0x80,
  PM_DL_CODE_LONG = 0xC0,
  PM_DL_CODE_FORM_MASK = 0xC0,
  PM_DL_SKIP_MARKER = 0x80,
  PM_DL_REPEAT_PAIR = 0x00,
};

// Paint of an object: a raster entry when the flag word's bit 7 is set, else
// a solid colour in bytes 0..3 (colour kind 0: colour >> 24, >> 16, >> 8,
// raster-operation code; colour kind 2: the four colour bytes, top first);
// bytes 4..7 are 0.
union PM_DLPaint {
  PM_DLRaster* raster;
  uint8_t solid[8];
};

struct PM_DLObject {
  PM_DLObject* next;  // next object of the same line
  PM_DLPaint paint;
  uint32_t flags;     // bits 0..1 tag, 4..6 kind, 7 raster paint, 8..31 serial
  uint16_t counter;   // rows rendered; span lists: payload bytes (from 4)
  uint16_t rows;      // rows; span lists: the renderer's read position
};
static_assert(sizeof(PM_DLObject) == 24);

struct PM_DLBox {
  PM_DLObject header;
  uint16_t x0;
  uint16_t x1;
};

// 16.16 fixed point: x where the line enters its first row, change per row.
struct PM_DLHairline {
  PM_DLObject header;
  int32_t x;
  int32_t step;
};

// 16.16 fixed point; also the centred trapezoid.
struct PM_DLTrapezoid {
  PM_DLObject header;
  int32_t left;
  int32_t right;
  int32_t leftStep;
  int32_t rightStep;
};

// The first span, then span codes (header.counter - 4 bytes of them).
struct PM_DLSpanList {
  PM_DLObject header;
  uint16_t x0;
  uint16_t x1;
  // uint8_t codes[] follow
};

inline uint8_t* PM_DLSpanList_Codes(PM_DLSpanList* list) {
  return reinterpret_cast<uint8_t*>(list) + sizeof(PM_DLObject) + 4;
}

enum : int32_t {
  PM_DL_CHUNK_BYTES = 16384,
  PM_DL_CHUNK_DATA_BYTES = 16352,
};

struct PM_DLChunk {
  PM_DLChunk* next;
  PM_DLChunk* previous;
  int32_t used;  // written when the chunk is left or the page ends
  int32_t reserved[3];
  alignas(8) uint8_t data[PM_DL_CHUNK_DATA_BYTES];
};
static_assert(sizeof(PM_DLChunk) == PM_DL_CHUNK_BYTES);

struct PM_DLLineIndex {
  uint8_t* lineFlags;        // one byte a line
  PM_DLObject** lineHeads;   // objects starting on each line, newest first
  FILE* imageFile;           // the raster manager's image file, set at page end
};

struct PM_DLPage {
  int32_t width;
  int32_t height;
  int32_t ropFlag;                // an object since the last fallback used a raster operation
  int32_t backgroundRopFlag;      // ropFlag at the last fallback
  int32_t patternFlag;            // a pattern that is not two-colour was used
  int32_t backgroundPatternFlag;
  int32_t colourKind;             // 0: three colour bytes and a rop byte; 2: four colour bytes
  int32_t fallbackRender;         // 1 while a fallback renders the page into files
  FILE* background[2];            // raster and tag files of the last fallback, or null
  FILE* output[2];                // files of a fallback render in progress
  PM_DLLineIndex* lineIndex;
};

// A pattern given with a paint. Colours are colour words as SetPaint takes
// them (first colour byte in the top byte).
struct PM_DLPatternDesc {
  int32_t originX;
  int32_t originY;
  int32_t width;
  int32_t height;
  int32_t kind;  // 0 mask, 1 two-colour, 2 colour (four bytes a pixel)
  uint32_t firstColour;
  uint32_t secondColour;
  const uint8_t* data;
  int32_t cacheId;  // -1: none
};

enum : uint8_t {
  PM_DL_RASTER_PATTERN = 0,
  PM_DL_RASTER_IMAGE = 1,
};

// Pattern kinds: 0 mask (0xFF paints the first colour, other values leave
// the pixel), 1 two-colour (0xFF first colour, others the second), 2 colour.
struct PM_DLPatternRaster {
  int16_t originX;  // reduced modulo width
  int16_t originY;  // reduced modulo height
  uint16_t width;
  uint16_t height;
  uint8_t firstColour[4];   // top colour byte first
  uint8_t secondColour[4];
  uint8_t* data;
  int32_t cacheId;
};

// Image kinds: 0 three bytes a pixel, 1 one bit a pixel with a palette,
// 2 one byte a pixel with a palette, 16 four bytes a pixel.
struct PM_DLImageRaster {
  int16_t x;
  int16_t y;
  uint16_t width;   // destination
  uint16_t height;
  uint16_t sourceWidth;
  uint16_t sourceHeight;
  PM_DLRaster* pattern;  // or null
  uint8_t* data;         // in memory, or null
  int32_t fileOffset;    // in the image file, -1 when in memory
  uint8_t* palette;      // 768 bytes, or null
  void* cacheEntry;      // the renderer's raster cache entry; null when made
};

struct PM_DLRaster {
  uint8_t rasterClass;  // PM_DL_RASTER_PATTERN or PM_DL_RASTER_IMAGE
  uint8_t kind;
  uint8_t repeat;       // images: set by the image painter, cleared by the renderer
  uint8_t rop;
  union {
    PM_DLPatternRaster pattern;
    PM_DLImageRaster image;
  };
  PM_DLRaster* next;  // the manager's list, newest first
};
