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

// Symbols of tables 1 and 2.
enum ES_ALLA2Symbol : int32_t { ES_ALLA2_LITERAL = 5, ES_ALLA2_ESCAPE = 6 };
