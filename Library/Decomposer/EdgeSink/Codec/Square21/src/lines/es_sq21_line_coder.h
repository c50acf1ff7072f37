#pragma once
// The SQ21 line coder: one page of pixels coded line by line in the ALLA
// line code (references, runs with a tolerance, literal differences), with
// its 16-byte stream header, tolerance table, per-type worker and end mark.
// The SQ21 encoder embeds one and drives it itself; the bit writer
// (ES_LineCode_*) is shared by the workers and the run-line encoders.
#include <cstdint>

#include "EdgeSink/Codec/ALLA/src/es_alla_codes.h"

struct ES_LineCoder;

// Codes one line of width x inBytes bytes; appends to out and counts the
// line; never calls the output callback.
using ES_LineCoderWorker = void (*)(ES_LineCoder* coder, const uint8_t* line);
using ES_LineCoderWrite = void (*)(const uint8_t* bytes, int32_t count, void* writeData);
using ES_LineCoderTolerance = uint8_t (*)(int32_t q, int32_t k, void* data);

// A reference: its id (0 left, 1 above, 2 above left, 3 above right, 4 the
// fifth) and its offset in pixels from the current pixel.
struct ES_LineCoderReference {
  int32_t id;
  int32_t offset;
};

enum ES_LineCoderLine : int32_t {
  ES_LINECODER_CURRENT = 0,
  ES_LINECODER_PREVIOUS = 1,
  ES_LINECODER_CURRENT_ERROR = 2,
  ES_LINECODER_PREVIOUS_ERROR = 3,
};

inline constexpr int32_t ES_LINECODER_OUT_SIZE = 32768;
inline constexpr int32_t ES_LINECODER_MARGIN = 128;  // pixels before a work line
inline constexpr int32_t ES_LINECODER_LINE_EXTRA = 140;  // margin pixels a work line
inline constexpr int32_t ES_LINECODER_MAX_RUN = 17057;
// The code row changes when a line's balance passes this either way.
inline constexpr int32_t ES_LINECODER_ROW_BALANCE = 8;

struct ES_LineCoder {
  int32_t width;
  int32_t height;
  int32_t quality;
  int32_t type;
  int32_t direction;  // -1 type 4, +1 type 5, else 0
  int32_t inBytes;
  int32_t workBytes;
  int32_t fill;  // 0 or 255
  int32_t repeatDistance;  // 1: the fifth reference is two to the upper right
  uint8_t* workA;  // 2 x (width + 140) x workBytes, filled with fill
  uint8_t* workB;  // the same, zeros (error lines)
  uint8_t* out;  // where codes go; the coder's own block or a window it is lent
  int32_t outCount;
  int32_t pendingBits;  // bits of the byte being filled, from bit 7 down
  int32_t bitCount;  // 0 to 7
  uint8_t* linePointers[4];  // ES_LineCoderLine
  ES_LineCoderReference references[5];
  ES_LineCoderReference* order[5];  // most recently used first
  int32_t errorOffsets[4];
  int32_t linesCoded;
  int32_t runLength;
  int32_t runReference;
  int32_t afterRun;
  int32_t codeRow;
  uint8_t tolerance[64];
  ES_LineCoderTolerance toleranceFunction;
  void* toleranceData;
  ES_LineCoderWrite write;
  void* writeData;
  // Room in out: every byte is checked against it. When out is the coder's
  // own block and a callback is set, a full block is handed to the callback;
  // otherwise the byte is dropped and overflow set (the code is incomplete).
  int32_t outCapacity;
  int32_t overflow;
  uint8_t* ownOut;  // the coder's own 32768-byte block (null when lent)
  int32_t positions[5];  // by reference id, its place in order (0 = front)
  const ES_ALLACodes* codes;  // the code tables, set by Prepare (null: looked up on every code)
};

// ------------------------------------------------------------ the object

ES_LineCoder* ES_LineCoder_Create(int32_t width, int32_t height, int32_t quality, int32_t type);
// What creation sets without allocating, for a coder embedded in another
// record (the SQ21 encoder lends it work buffers and an output window):
// clears the record, sets width, height, quality, type and the type's
// columns, the default tolerance and the reference order. -1 for no type
// or a negative size; the buffers and the callback are the caller's.
int32_t ES_LineCoder_Prepare(ES_LineCoder* coder, int32_t width, int32_t height, int32_t quality, int32_t type);
// Lends the coder an output window: codes go to out[outCount..capacity).
void ES_LineCoder_LendOutput(ES_LineCoder* coder, uint8_t* out, int32_t outCount, int32_t capacity);
void ES_LineCoder_Destroy(ES_LineCoder* coder);
void ES_LineCoder_SetOutput(ES_LineCoder* coder, ES_LineCoderWrite write, void* data);
// C2 C0 CF BA, width, height, ((0x40 | mode) << 8) | bits, each 4 bytes
// big-endian; nothing without a callback.
void ES_LineCoder_WriteHeader(ES_LineCoder* coder);
// 0, or -1 when the coder or its callback is missing.
int32_t ES_LineCoder_WriteWord(ES_LineCoder* coder, int32_t value);
// Clamped to 0..32, 0 meaning the type's default; answers the value stored
// (-1 for a null coder).
int32_t ES_LineCoder_SetRepeatDistance(ES_LineCoder* coder, int32_t value);
void ES_LineCoder_SetToleranceFunction(ES_LineCoder* coder, ES_LineCoderTolerance function, void* data);
void ES_LineCoder_SetToleranceTable(ES_LineCoder* coder, const uint8_t table[64]);
void ES_LineCoder_FillToleranceTable(ES_LineCoder* coder);
// Ids 0 to 4, list 0, 1, 2, 3, 4; needed before a page's first line.
void ES_LineCoder_ResetReferences(ES_LineCoder* coder);
void ES_LineCoder_EncodeLine(ES_LineCoder* coder, const uint8_t* line);
void ES_LineCoder_FlushOutput(ES_LineCoder* coder);
// Pending run, escape, 111, 1 bits to the byte; hands out to the callback.
void ES_LineCoder_Finish(ES_LineCoder* coder);

// The workers by family, where the workers are built (null: not built);
// ES_LineCoder_GetWorker reads them.
enum ES_LineCoderWorkerFamily : int32_t {
  ES_LINECODER_WORKER_0,
  ES_LINECODER_WORKER_1,
  ES_LINECODER_WORKER_245,
  ES_LINECODER_WORKER_3,
  ES_LINECODER_WORKER_9,
  ES_LINECODER_WORKER_10,
  ES_LINECODER_WORKER_31,
  ES_LINECODER_WORKER_55,
  ES_LINECODER_WORKER_130,
  ES_LINECODER_WORKER_FAMILIES,
};
extern ES_LineCoderWorker ES_LineCoder_Workers[ES_LINECODER_WORKER_FAMILIES];

// The worker of a coder type, or null: none for a type not in the table,
// none for types 1 to 5, 31, 55 and 130 when caps holds bit 0, 1 or 3.
ES_LineCoderWorker ES_LineCoder_GetWorker(int32_t type, int32_t caps);

// The column values of a coder type (false for no type).
struct ES_LineCoderType {
  int32_t family;  // ES_LineCoderWorkerFamily
  int32_t inBytes;
  int32_t workBytes;
  int32_t fill;
  int32_t repeatDistance;
  int32_t direction;
  int32_t headerBits;
  int32_t headerMode;
};
bool ES_LineCoder_GetType(int32_t type, ES_LineCoderType* out);

uint8_t ES_LineCoder_DefaultTolerance(int32_t q, int32_t k, void* data);
uint8_t ES_LineCoder_LinearTolerance(int32_t q, int32_t k, void* data);
// Entry k of the tolerance table of the coder passed as data (0 for null).
uint8_t ES_LineCoder_TableTolerance(int32_t q, int32_t k, void* data);

// Process-wide codec capability mask: detected AND NOT disabled.
void ES_CodecCaps_Init();
int32_t ES_CodecCaps_Get();
void ES_CodecCaps_Enable(int32_t bits);
void ES_CodecCaps_Disable(int32_t bits);

// ----------------------------------------------------------- the line code
// Codes are appended first bit first, bytes filled from bit 7 down.

// Reference code entries of a row: 0 to 4 a place in the order list, 5 the
// literal, 6 the escape.
enum ES_LineCodeEntry : int32_t { ES_LINECODE_LITERAL = 5, ES_LINECODE_ESCAPE = 6 };

// Up to 56 bits; bytes go out whole into the room the coder has, and the
// byte-by-byte writer with its checks only runs near the end of the room.
inline void ES_LineCode_PutBits(ES_LineCoder* coder, uint64_t code, int32_t length);
// Entry 0 to 6 of the coder's current row.
inline void ES_LineCode_PutReference(ES_LineCoder* coder, int32_t entry);
// A run length of 1 to 17057.
inline void ES_LineCode_PutRunLength(ES_LineCoder* coder, int32_t length);
// A run's entry (0 to 4) and its length (1 to 17057), gathered into one
// write where both fit.
inline void ES_LineCode_PutReferenceRun(ES_LineCoder* coder, int32_t entry, int32_t length);
// The same as one code, first bit highest, and its length in *bits; 0 bits
// for an entry or length outside those ranges, or codes longer than one
// write takes (never with the line code's tables).
inline uint64_t ES_LineCode_RunCode(const ES_LineCoder* coder, int32_t entry, int32_t length, int32_t* bits);
// A run (as ES_LineCode_PutReferenceRun) and after it a literal of one
// difference byte, gathered into one write where both fit.
inline void ES_LineCode_PutRunAndLiteral(ES_LineCoder* coder, int32_t entry, int32_t length, uint8_t difference);
// Reference code and run length; a run over 17057 goes out in pieces of
// 17057, the pieces after the first with reference code 0.
void ES_LineCode_PutRun(ES_LineCoder* coder, int32_t reference, int32_t length);
// One literal difference byte (128 goes out as -128).
void ES_LineCode_PutDifference(ES_LineCoder* coder, uint8_t difference);
// The escape and one 0 bit; the row becomes the other row.
void ES_LineCode_SwitchRow(ES_LineCoder* coder);
// The pixel-line modes: balance above 8: row 0; below -8: row 1; switches
// when it differs.
void ES_LineCode_SwitchRowByBalance(ES_LineCoder* coder, int32_t balance);
// The run-line modes: balance of 8 or more: row 0; -8 or less: row 1.
void ES_LineCode_SwitchRowAtBalance(ES_LineCoder* coder, int32_t balance);
// The escape, 111, and 1 bits up to the byte boundary.
void ES_LineCode_PutEnd(ES_LineCoder* coder);

// The bit writer's byte-by-byte path: stores bytes one at a time, each
// checked against the room (the block handed on, or the byte dropped).
void ES_LineCode_PutBitsChecked(ES_LineCoder* coder, uint64_t acc, int32_t bits);

// Always inlined: left to the compiler, the joined run and literal writer
// calls it out of line, a call for every token it writes.
// A code of 1 to 56 bits that holds no bit at or above its length, as the
// code tables' entries and the codes joined from them do: without the mask
// and the test of the length.
__attribute__((always_inline)) inline void ES_LineCode_PutExactBits(ES_LineCoder* c, uint64_t code, int32_t length) {
  // The waiting bits (none when bitCount is 0: the shift empties the byte).
  uint64_t acc = uint64_t(uint32_t(c->pendingBits) & 0xFF) >> (8 - c->bitCount);
  acc = (acc << length) | code;
  const int32_t bits = c->bitCount + length;
  if (c->outCount + 8 > c->outCapacity) {
    ES_LineCode_PutBitsChecked(c, acc, bits);
    return;
  }
  // One store of eight bytes, first bit highest; only the whole bytes count.
  const uint64_t word = __builtin_bswap64(acc << (64 - bits));
  __builtin_memcpy(c->out + c->outCount, &word, 8);
  c->outCount += bits >> 3;
  c->bitCount = bits & 7;
  c->pendingBits = uint8_t(acc << (8 - (bits & 7)));
}

__attribute__((always_inline)) inline void ES_LineCode_PutBits(ES_LineCoder* c, uint64_t code, int32_t length) {
  if (length <= 0) return;
  ES_LineCode_PutExactBits(c, code & ((uint64_t{1} << length) - 1), length);
}

inline const ES_ALLACodes& ES_LineCode_Codes(const ES_LineCoder* c) { return c->codes ? *c->codes : ES_ALLA_Codes(); }

inline void ES_LineCode_PutReference(ES_LineCoder* c, int32_t entry) {
  if (entry < 0 || entry > ES_LINECODE_ESCAPE) return;
  // Entries 0 to 4 are run tokens 1 to 5 of the ALLA line code.
  const int32_t token = entry == ES_LINECODE_LITERAL ? ES_ALLA_LITERAL
                        : entry == ES_LINECODE_ESCAPE ? ES_ALLA_ESCAPE
                                                      : entry + 1;
  const ES_ALLACode& code = ES_LineCode_Codes(c).mode[c->codeRow & 1][token];
  ES_LineCode_PutBits(c, code.bits, code.length);
}

inline void ES_LineCode_PutRunLength(ES_LineCoder* c, int32_t length) {
  if (length < 1 || length > ES_LINECODER_MAX_RUN) return;
  if (length < 674) {
    const ES_ALLACode& code = ES_LineCode_Codes(c).shortRun[length];
    ES_LineCode_PutBits(c, code.bits, code.length);
    return;
  }
  int32_t bits = 0;
  const uint32_t code = ES_ALLA_LongRunCode(length, &bits);
  ES_LineCode_PutBits(c, code, bits);
}

inline uint64_t ES_LineCode_RunCode(const ES_LineCoder* c, int32_t entry, int32_t length, int32_t* bits) {
  *bits = 0;
  if (entry < 0 || entry > 4 || length < 1 || length > ES_LINECODER_MAX_RUN) return 0;
  const ES_ALLACodes& codes = ES_LineCode_Codes(c);
  const ES_ALLACode& reference = codes.mode[c->codeRow & 1][entry + 1];
  uint32_t run;
  int32_t runBits;
  if (length < 674) {
    run = codes.shortRun[length].bits;
    runBits = codes.shortRun[length].length;
  } else {
    run = ES_ALLA_LongRunCode(length, &runBits);
  }
  if (reference.length + runBits > 56) return 0;
  const uint64_t head = uint64_t(reference.bits) & ((uint64_t{1} << reference.length) - 1);
  *bits = reference.length + runBits;
  return head << runBits | (uint64_t(run) & ((uint64_t{1} << runBits) - 1));
}

inline void ES_LineCode_PutReferenceRun(ES_LineCoder* c, int32_t entry, int32_t length) {
  int32_t bits;
  const uint64_t code = ES_LineCode_RunCode(c, entry, length, &bits);
  if (bits > 0) {
    ES_LineCode_PutBits(c, code, bits);
    return;
  }
  ES_LineCode_PutReference(c, entry);
  ES_LineCode_PutRunLength(c, length);
}

// A literal: the literal entry of the current row and count (1 to 5)
// difference bytes, gathered into as few writes as their lengths allow.
inline void ES_LineCode_PutLiteral(ES_LineCoder* c, const uint8_t* differences, int32_t count) {
  const ES_ALLACodes& codes = ES_LineCode_Codes(c);
  const ES_ALLACode& literal = codes.mode[c->codeRow & 1][ES_ALLA_LITERAL];
  uint64_t code = literal.bits;
  int32_t length = literal.length;
  for (int32_t i = 0; i < count; ++i) {
    if (length > 40) {
      ES_LineCode_PutBits(c, code, length);
      code = 0;
      length = 0;
    }
    const uint8_t d = differences[i];
    const ES_ALLACode& k = codes.difference[d];
    // -128 rather than +128: the sign bit stands above the six extra bits.
    const uint32_t bits = d == 128 ? k.bits | (1u << 6) : k.bits;
    code = (code << k.length) | (bits & ((1u << k.length) - 1));
    length += k.length;
  }
  ES_LineCode_PutBits(c, code, length);
}

// A short run's entry (0 to 4) and length (1 to 673) of the row as one code,
// read straight from the tables (at most 32 bits); its length in *bits. The
// tables hold no bit above a code's length, so codes join without masks.
inline uint64_t ES_LineCode_ShortRunCode(const ES_ALLACodes& codes, const ES_ALLACode* row, int32_t entry,
                                         int32_t length, int32_t* bits) {
  const ES_ALLACode& reference = row[entry + 1];
  const ES_ALLACode& run = codes.shortRun[length];
  *bits = reference.length + run.length;
  return uint64_t(reference.bits) << run.length | run.bits;
}

// A literal of one difference byte of the row as one code (at most 32
// bits); its length in *bits.
inline uint64_t ES_LineCode_LiteralCode(const ES_ALLACodes& codes, const ES_ALLACode* row, uint8_t difference,
                                        int32_t* bits) {
  const ES_ALLACode& literal = row[ES_ALLA_LITERAL];
  const ES_ALLACode& k = codes.difference[difference];
  // -128 rather than +128, as in ES_LineCode_PutLiteral.
  const uint32_t d = difference == 128 ? k.bits | (1u << 6) : k.bits;
  *bits = literal.length + k.length;
  return uint64_t(literal.bits) << k.length | d;
}

inline void ES_LineCode_PutRunAndLiteral(ES_LineCoder* c, int32_t entry, int32_t length, uint8_t difference) {
  const ES_ALLACodes& codes = ES_LineCode_Codes(c);
  const ES_ALLACode* row = codes.mode[c->codeRow & 1];
  int32_t literalBits;
  const uint64_t tail = ES_LineCode_LiteralCode(codes, row, difference, &literalBits);
  uint64_t head;
  int32_t runBits;
  if (uint32_t(entry) <= 4 && uint32_t(length - 1) < 673) {
    // The usual case, a short run: its codes read straight from the tables.
    head = ES_LineCode_ShortRunCode(codes, row, entry, length, &runBits);
  } else {
    head = ES_LineCode_RunCode(c, entry, length, &runBits);
  }
  if (runBits == 0 || runBits + literalBits > 56) {
    ES_LineCode_PutReferenceRun(c, entry, length);
    ES_LineCode_PutLiteral(c, &difference, 1);
    return;
  }
  ES_LineCode_PutBits(c, head << literalBits | tail, runBits + literalBits);
}

// The usual cases of a run and of a run with a one-byte literal written
// where they are called, without the call and its saved registers: a short
// run (entry 0 to 4, length 1 to 673); anything else through
// ES_LineCode_PutRun and ES_LineCode_PutRunAndLiteral.
__attribute__((always_inline)) inline void ES_LineCode_PutShortRun(ES_LineCoder* c, int32_t entry, int32_t length) {
  if (uint32_t(entry) > 4 || uint32_t(length - 1) >= 673) {
    ES_LineCode_PutRun(c, entry, length);
    return;
  }
  const ES_ALLACodes& codes = ES_LineCode_Codes(c);
  int32_t bits;
  const uint64_t code = ES_LineCode_ShortRunCode(codes, codes.mode[c->codeRow & 1], entry, length, &bits);
  ES_LineCode_PutExactBits(c, code, bits);
}

// With the code tables and the row given: a line loop may take both once a
// line (the row changes only between lines).
__attribute__((always_inline)) inline void ES_LineCode_PutShortRunAndLiteral(ES_LineCoder* c, const ES_ALLACodes& codes,
                                                                            const ES_ALLACode* row, int32_t entry,
                                                                            int32_t length, uint8_t difference) {
  if (uint32_t(entry) > 4 || uint32_t(length - 1) >= 673) {
    ES_LineCode_PutRunAndLiteral(c, entry, length, difference);
    return;
  }
  int32_t runBits, literalBits;
  const uint64_t head = ES_LineCode_ShortRunCode(codes, row, entry, length, &runBits);
  const uint64_t tail = ES_LineCode_LiteralCode(codes, row, difference, &literalBits);
  if (runBits + literalBits > 56) {
    ES_LineCode_PutRunAndLiteral(c, entry, length, difference);
    return;
  }
  ES_LineCode_PutExactBits(c, head << literalBits | tail, runBits + literalBits);
}

// Leading pixels of B bytes that a and b have alike, at most limit: eight
// bytes compared at a time, the last word ending with the limit (it
// overlaps pixels already found alike), so that no pixel is compared on
// its own where a word fits; shorter stretches of one-byte pixels by two
// four-byte words the same way. Always inlined: the run-line matcher uses
// it in several places, where a call is slower.
template <int B>
__attribute__((always_inline)) inline int32_t ES_LineCode_CommonPixels(const uint8_t* a, const uint8_t* b,
                                                                      int32_t limit) {
  constexpr int32_t kPerWord = 8 / B;
  if (limit >= kPerWord) {
    int32_t n = 0;
    for (;;) {
      uint64_t u, v;
      __builtin_memcpy(&u, a + B * n, 8);
      __builtin_memcpy(&v, b + B * n, 8);
      if (const uint64_t x = u ^ v) return n + int32_t(__builtin_ctzll(x)) / (8 * B);
      n += kPerWord;
      if (n >= limit) return limit;
      if (n > limit - kPerWord) n = limit - kPerWord;
    }
  }
  if constexpr (B == 1) {
    if (limit >= 4) {
      uint32_t u, v;
      __builtin_memcpy(&u, a, 4);
      __builtin_memcpy(&v, b, 4);
      if (const uint32_t x = u ^ v) return int32_t(__builtin_ctz(x)) / 8;
      __builtin_memcpy(&u, a + limit - 4, 4);
      __builtin_memcpy(&v, b + limit - 4, 4);
      if (const uint32_t x = u ^ v) return limit - 4 + int32_t(__builtin_ctz(x)) / 8;
      return limit;
    }
  }
  int32_t n = 0;
  while (n < limit && __builtin_memcmp(a + B * n, b + B * n, B) == 0) ++n;
  return n;
}
