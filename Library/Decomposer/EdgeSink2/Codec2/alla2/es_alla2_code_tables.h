#pragma once
// The eight constant code tables of the ALLA2 bitstream. A code is the
// `length` low bits of `value`, written most significant bit first.
#include <cstdint>

struct ES_Huffman2Code {
  uint32_t value;
  uint32_t length;
};

const ES_Huffman2Code* ES_Huffman2_GetCodeTable1();  // symbols, table mode 0 (7)
const ES_Huffman2Code* ES_Huffman2_GetCodeTable2();  // symbols, table mode 1 (7)
const uint32_t* ES_Huffman2_GetCodeTable3();  // run-length class bases (16)
const uint32_t* ES_Huffman2_GetCodeTable4();  // extra bits per class (16)
const ES_Huffman2Code* ES_Huffman2_GetCodeTable5();  // run lengths 0..25
const ES_Huffman2Code* ES_Huffman2_GetCodeTable6();  // pixel differences mod 256
const ES_Huffman2Code* ES_Huffman2_GetCodeTable7();  // 2-bit tag differences
const ES_Huffman2Code* ES_Huffman2_GetCodeTable8();  // 3-bit tag differences

// A run length's code after its symbol: table 5 up to 25, else a 6-bit
// class (table 3's bases from class 7) and the class's extra bits.
constexpr ES_Huffman2Code ES_ALLA2_LengthCode(const ES_Huffman2Code* shortLengths, const uint32_t* classBase,
                                              const uint32_t* extraBits, uint32_t length) {
  if (length <= 25) return shortLengths[length];
  int32_t i = 7;
  while (i < 14 && length >= classBase[i + 1]) ++i;
  const uint32_t extra = extraBits[i];
  return {((uint32_t(i) + 49) << extra) | ((length - classBase[i]) & ((1u << extra) - 1)), 6 + extra};
}
// The lengths below this have their code in one table.
inline constexpr int32_t ES_ALLA2_TABLED_LENGTHS = 162;
const ES_Huffman2Code* ES_Huffman2_GetLengthCodes();  // ES_ALLA2_LengthCode of 0..161

// Symbols of tables 1 and 2.
enum ES_ALLA2Symbol : int32_t { ES_ALLA2_LITERAL = 5, ES_ALLA2_ESCAPE = 6 };
