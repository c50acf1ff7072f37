#pragma once
// The ALLA2 coder's bit writer and run codes, shared by the coder and by a
// caller that codes a whole line with the streams' state in locals.
#include <cstdint>
#include <cstring>

#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"

// Codes one after another in one stream, as one write (at most 56 bits).
struct ES_ALLA2Bits {
  uint64_t value = 0;
  uint32_t length = 0;
  void Add(uint64_t v, uint32_t n) {
    value = (value << n) | v;
    length += n;
  }
  void Add(const ES_Huffman2Code& c) { Add(c.value, c.length); }
};

// The low n bits of value, most significant first (n <= 56, so that
// several codes go out as one). The waiting bits sit at the top of a
// 64-bit word; every call stores the word's whole bytes with one 8-byte
// store (the buffer has room for it past its block) and keeps fewer than
// eight bits waiting, so that no branch depends on how codes fall on bytes.
// True when the buffer has passed its block (the caller hands it over).
inline bool ES_ALLA2_PutBits(ES_ALLA2Stream& s, uint64_t value, uint32_t n) {
  const int32_t k = s.waiting + int32_t(n);  // at most 63
  const uint64_t bits = s.bits | ((value << 1) << (63 - k));
  const uint64_t bytes = __builtin_bswap64(bits);
  std::memcpy(s.buffer + s.count, &bytes, 8);
  s.count += k >> 3;
  s.bits = bits << (k & ~7);
  s.waiting = k & 7;
  return s.count >= ES_ALLA2_STREAM_BUFFER;
}

// A buffer has passed its block size: the block goes to the page stream
// and the bytes written past it (fewer than eight) start the next one.
void ES_ALLA2Huffman_HandOverBlock(ES_ALLA2Huffman* coder, int32_t i);

// What a run's codes are looked up in.
struct ES_ALLA2RunTables {
  const ES_Huffman2Code* symbols;  // of the current table mode
  const uint32_t* classBase;  // table 3
  const uint32_t* extraBits;  // table 4
  const ES_Huffman2Code* shortLengths;  // table 5
  const ES_Huffman2Code* lengths;  // the codes of lengths below ES_ALLA2_TABLED_LENGTHS
};

inline ES_ALLA2RunTables ES_ALLA2_RunTables(const ES_ALLA2Huffman* h) {
  return {h->tableMode ? h->table2 : h->table1, h->table3, h->table4, h->table5, h->lengthCodes};
}

// A run's symbol, length class and extra bits: at most 5 + 6 + 14 bits.
inline ES_ALLA2Bits ES_ALLA2_RunBits(const ES_ALLA2RunTables& t, int32_t code, int32_t length) {
  ES_ALLA2Bits bits;
  bits.Add(t.symbols[code]);
  if (length < ES_ALLA2_TABLED_LENGTHS) [[likely]]
    bits.Add(t.lengths[length]);
  else
    bits.Add(ES_ALLA2_LengthCode(t.shortLengths, t.classBase, t.extraBits, uint32_t(length)));
  return bits;
}
