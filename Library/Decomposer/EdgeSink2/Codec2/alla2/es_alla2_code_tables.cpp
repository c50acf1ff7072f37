// The ALLA2 code tables. Table 6 follows one rule (a class prefix, a sign
// bit and the distance from the class base) and is built from it at
// compile time; the others are small enough to list.
#include "EdgeSink2/Codec2/alla2/es_alla2_code_tables.h"

#include <array>
#include <cstddef>

namespace {

// Each entry is a code's value and its length in bits. Tables 1 and 2 differ only in symbols 0 and
// 5, which swap the 1-bit and the 2-bit code.
constexpr ES_Huffman2Code kTable1[7] = {{0, 1}, {6, 3}, {28, 5}, {29, 5}, {30, 5}, {2, 2}, {31, 5}};
constexpr ES_Huffman2Code kTable2[7] = {{2, 2}, {6, 3}, {28, 5}, {29, 5}, {30, 5}, {0, 1}, {31, 5}};
// Table 3 holds the first run length of each class, table 4 its extra bits, and they must change
// together: base plus 2^bits is the next base. Class 12 starts at 98 with 6 bits, so it ends at
// 161. The last entry, 17058, only closes class 14.
constexpr uint32_t kTable3[16] = {0, 1, 2, 3, 4, 6, 10, 26, 34, 42, 50, 66, 98, 162, 674, 17058};
constexpr uint32_t kTable4[16] = {0, 0, 0, 0, 1, 2, 4, 3, 3, 3, 4, 5, 6, 9, 14, 0};

// Lengths 1 to 25 get codes of 2 to 7 bits, none starting with 111. Entry 0 stays empty with
// length 0.
constexpr std::array<ES_Huffman2Code, 26> MakeTable5() {
  std::array<ES_Huffman2Code, 26> t{};
  t[1] = {0, 2};
  for (uint32_t n = 2; n <= 3; ++n) t[n] = {0b010 | (n - 2), 3};
  for (uint32_t n = 4; n <= 5; ++n) t[n] = {0b1000 | (n - 4), 4};
  for (uint32_t n = 6; n <= 9; ++n) t[n] = {(0b101u << 2) | (n - 6), 5};
  for (uint32_t n = 10; n <= 25; ++n) t[n] = {(0b110u << 4) | (n - 10), 7};
  return t;
}

struct DiffClass {
  int32_t base;
  int32_t top;  // largest magnitude of the class
  uint32_t prefix;
  uint32_t prefixBits;
  uint32_t offsetBits;
};

// The index is a difference taken as a signed byte. Index 251 is -5: class 4-7, prefix 100, sign
// 1, offset 1 in two bits, giving 100101 (37) in 6 bits. The last class reaches 128 because index
// 128 means -128; with a top of 127 that entry would have no code.
constexpr std::array<ES_Huffman2Code, 256> MakeTable6() {
  constexpr DiffClass classes[6] = {{2, 3, 0b011, 3, 1},   {4, 7, 0b100, 3, 2},    {8, 15, 0b101, 3, 3},
                                    {16, 47, 0b110, 3, 5}, {48, 79, 0b1110, 4, 5}, {80, 128, 0b1111, 4, 6}};
  std::array<ES_Huffman2Code, 256> t{};
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t d = i < 128 ? i : i - 256;
    if (d == 0) t[size_t(i)] = {0b000, 3};
    else if (d == 1) t[size_t(i)] = {0b001, 3};
    else if (d == -1) t[size_t(i)] = {0b010, 3};
    else {
      const int32_t magnitude = d < 0 ? -d : d;
      for (const DiffClass& c : classes) {
        if (magnitude < c.base || magnitude > c.top) continue;
        const uint32_t sign = d < 0 ? 1 : 0;
        const uint32_t value = (((c.prefix << 1) | sign) << c.offsetBits) | uint32_t(magnitude - c.base);
        t[size_t(i)] = {value, c.prefixBits + 1 + c.offsetBits};
        break;
      }
    }
  }
  return t;
}

constexpr std::array<ES_Huffman2Code, 26> kTable5 = MakeTable5();
constexpr std::array<ES_Huffman2Code, 256> kTable6 = MakeTable6();
// One lookup instead of a branch and a walk of the classes on most runs.
constexpr std::array<ES_Huffman2Code, ES_ALLA2_TABLED_LENGTHS> MakeLengthCodes() {
  std::array<ES_Huffman2Code, ES_ALLA2_TABLED_LENGTHS> t{};
  // Built with the function that ES_ALLA2_RunBits calls for longer runs, so both paths follow one
  // rule.
  for (uint32_t n = 0; n < t.size(); ++n) t[n] = ES_ALLA2_LengthCode(kTable5.data(), kTable3, kTable4, n);
  return t;
}
constexpr std::array<ES_Huffman2Code, ES_ALLA2_TABLED_LENGTHS> kLengthCodes = MakeLengthCodes();
// Tables 7 and 8 are complete prefix codes: no bit pattern is free, so one entry cannot be
// shortened without changing others.
constexpr ES_Huffman2Code kTable7[4] = {{0, 1}, {2, 2}, {6, 3}, {7, 3}};
constexpr ES_Huffman2Code kTable8[8] = {{0, 1}, {4, 3}, {10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 4}};

}  // namespace

// The getters return static arrays without their sizes, so callers must keep indexes in range.
const ES_Huffman2Code* ES_Huffman2_GetCodeTable1() { return kTable1; }
const ES_Huffman2Code* ES_Huffman2_GetCodeTable2() { return kTable2; }
const uint32_t* ES_Huffman2_GetCodeTable3() { return kTable3; }
const uint32_t* ES_Huffman2_GetCodeTable4() { return kTable4; }
const ES_Huffman2Code* ES_Huffman2_GetCodeTable5() { return kTable5.data(); }
const ES_Huffman2Code* ES_Huffman2_GetLengthCodes() { return kLengthCodes.data(); }
const ES_Huffman2Code* ES_Huffman2_GetCodeTable6() { return kTable6.data(); }
const ES_Huffman2Code* ES_Huffman2_GetCodeTable7() { return kTable7; }
const ES_Huffman2Code* ES_Huffman2_GetCodeTable8() { return kTable8; }
