#pragma once
// The ALLA2 Huffman coder: turns runs, literals, table switches and the end
// of an image into bits, in one of three stream arrangements (one stream;
// one stream per CMYK plane; symbols apart from each component's
// differences). Every arrangement shares the object and the bit writer;
// they differ in the streams each code goes to and in their report lines.
#include <cstdint>

#include "EdgeSink2/Codec2/alla2/es_alla2_code_tables.h"
#include "EdgeSink2/Codec2/es_run_match.h"
#include "EdgeSink2/es_stage2.h"

struct SIF_StreamSet;

// A pixel to code as a literal, with the pixel on its left and the flags
// of both runs (bits 0-1: tag).
using ES_ALLA2PixelRef = ES_RunMatchPixels;

struct ES_ALLA2Huffman;

struct ES_ALLA2HuffmanOps {
  int32_t (*SelectVariant)(ES_ALLA2Huffman* coder, int32_t flag);
  int32_t (*End)(ES_ALLA2Huffman* coder);
  int32_t (*SwitchTable)(ES_ALLA2Huffman* coder);
  int32_t (*PutRun)(ES_ALLA2Huffman* coder, int32_t code, int32_t length);
  int32_t (*PutLiteral)(ES_ALLA2Huffman* coder, const ES_ALLA2PixelRef* pixel);
  // A run and the literal after it, the bits of each stream in one write
  // where they fit (the same bits as PutRun then PutLiteral).
  int32_t (*PutRunLiteral)(ES_ALLA2Huffman* coder, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel);
  int32_t (*Destroy)(ES_ALLA2Huffman* coder);
};

struct ES_ALLA2TagVariant {
  int32_t tagBits;
  int32_t tagFlags;
  int32_t tagMask;
  const ES_PlaneFormat* format;
};

inline constexpr int32_t ES_ALLA2_STREAM_BUFFER = 1048576;
// Room past the block for the bit writer's 8-byte stores.
inline constexpr int32_t ES_ALLA2_STREAM_SLACK = 8;

struct ES_ALLA2Stream {
  uint8_t* buffer;
  int32_t count;
  uint64_t bits;  // the waiting bits, from bit 63 down
  int32_t waiting;  // 0..7: whole bytes leave at once
};

// One code that a literal writes after its symbol.
enum ES_ALLA2LiteralPart : uint8_t {
  ES_ALLA2_PART_DIFF = 0,  // component difference of byte `byte`
  ES_ALLA2_PART_TAG7 = 1,
  ES_ALLA2_PART_TAG8 = 2,
  ES_ALLA2_PART_TAG6 = 3,
};
struct ES_ALLA2LiteralStep {
  uint8_t part;
  uint8_t byte;
  uint8_t streams;  // bit i: written to stream i
};

// Report lines of an arrangement: a full buffer's write and the final
// write, per stream.
struct ES_ALLA2HuffmanLines {
  const char* path;
  int32_t full[5];
  int32_t end[5];
};

using ES_ALLA2LiteralCoder = int32_t (*)(ES_ALLA2Huffman* coder, const ES_ALLA2PixelRef* pixel);

struct ES_ALLA2Huffman {
  ES_ALLA2HuffmanOps ops;
  ES_ALLA2TagVariant a;
  ES_ALLA2TagVariant b;
  SIF_StreamSet* pageStreams;
  const uint8_t* tagValues;  // the 16-entry table
  ES_Heap* memory;
  int32_t flag;
  int32_t tagBits;
  int32_t tagFlags;
  int32_t tagMask;
  const ES_PlaneFormat* format;
  int32_t streamsInUse;
  const ES_Huffman2Code* table1;
  const ES_Huffman2Code* table2;
  const uint32_t* table3;
  const uint32_t* table4;
  const ES_Huffman2Code* table5;
  const ES_Huffman2Code* table6;
  const ES_Huffman2Code* table7;
  const ES_Huffman2Code* table8;
  const ES_Huffman2Code* lengthCodes;  // run lengths 0..161, from tables 3 to 5
  int32_t tableMode;
  // The arrangement: its streams, report lines and current literal coder.
  int32_t arrangement;  // 1, 4 or 5
  int32_t bufferCount;
  const ES_ALLA2HuffmanLines* lines;
  uint8_t controlStreams;  // streams that get symbols, lengths, switch and end codes
  int32_t literalSteps;
  ES_ALLA2LiteralStep literal[6];
  ES_ALLA2LiteralCoder putLiteral;  // the steps above, or a fixed sequence of them
  // A run and a literal: one write a stream for the fixed sequences, else
  // the run and putLiteral.
  int32_t (*putRunLiteral)(ES_ALLA2Huffman* coder, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel);
  // Bytes a pixel (1 or 4) when literals are the symbol-separated fixed
  // sequence (es_alla2_separated_line.h codes it inside a caller's loop), else 0.
  int32_t separatedBytes;
  // A write of the page streams failed since SelectVariant: End fails.
  bool failed;
  ES_ALLA2Stream stream[5];
};

ES_ALLA2Huffman* ES_ALLA2Huffman_Create(int32_t bitsA, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                        const ES_OutputLayout* layoutA, int32_t bitsB, int32_t tagWordB,
                                        const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                        SIF_StreamSet* streams, const uint8_t* table16, ES_Heap* memory);
ES_ALLA2Huffman* ES_ALLA2HuffmanPixel_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                             const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                             const uint8_t* table16, ES_Heap* memory);
ES_ALLA2Huffman* ES_ALLA2HuffmanPlane_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                             const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                             const uint8_t* table16, ES_Heap* memory);
ES_ALLA2Huffman* ES_ALLA2HuffmanSymSep_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                              const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                              const uint8_t* table16, ES_Heap* memory);

// Shared by the arrangements (es_alla2_huffman.cpp).
// Allocates the object with `buffers` stream buffers and the common table
// of operations; the arrangement installs its SelectVariant.
ES_ALLA2Huffman* ES_ALLA2Huffman_Allocate(int32_t buffers, const ES_ALLA2HuffmanLines* lines, int32_t tagWordA,
                                          const ES_PlaneFormat* formatA, int32_t tagWordB,
                                          const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                          const uint8_t* table16, ES_Heap* memory);
// The common tail of SelectVariant once the arrangement has chosen the
// streams in use and the literal coder: table mode 0, empty streams, the
// page streams set up and opened.
int32_t ES_ALLA2Huffman_BeginPage(ES_ALLA2Huffman* coder, int32_t streamsInUse);
// Chooses the current variant's fields (flag != 0: A).
void ES_ALLA2Huffman_TakeVariant(ES_ALLA2Huffman* coder, int32_t flag);
