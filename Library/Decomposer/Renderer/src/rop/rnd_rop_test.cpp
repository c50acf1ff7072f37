/*
 * Checks the span functions for two- and three-operand raster operations on 32-bit and 8-bit
 * lines. Some tests use operands for which the result must equal the code itself; another compares
 * random operands with the bit-by-bit reference. The rest cover empty spans, codes that need no
 * source, and solid fills. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Renderer/rnd_renderer.h"
#include "Renderer/src/rop/rnd_rop_reference.h"

namespace {

using rnd_test::BinaryByBits;
using rnd_test::TernaryByBits;

// The fixed seed makes a failure repeatable, and a different seed for each operand keeps them
// unrelated.
template <typename T>
std::vector<T> Random(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::vector<T> v(n);
  for (auto& x : v) x = static_cast<T>(g());
  return v;
}

// Bits 0 to 7 of 0xAA, 0xCC and 0xF0 run through the eight d, s, p combinations in index order, so
// each result byte is the code: 0xC0, s and p, gives 0xCC & 0xF0 = 0xC0.
TEST(RopSpans, EveryTernaryCodeYieldsItselfOnTheCanonicalOperands) {
  for (unsigned code = 0; code < 256; ++code) {
    std::vector<uint32_t> d(5, 0xAAAAAAAAu), s(5, 0xCCCCCCCCu), p(5, 0xF0F0F0F0u);
    RND_Rop3_Span32(nullptr, 5, d.data(), s.data(), p.data(), uint8_t(code));
    for (uint32_t w : d) ASSERT_EQ(w, code * 0x01010101u) << code;
    std::vector<uint8_t> d8(5, 0xAA), s8(5, 0xCC), p8(5, 0xF0);
    RND_Rop3_Span8(nullptr, 5, d8.data(), s8.data(), p8.data(), uint8_t(code));
    for (uint8_t b : d8) ASSERT_EQ(b, code) << code;
  }
}

// Two operands have four combinations, so each nibble repeats the code: 6 gives 0x66, which is 6 *
// 17. Codes above 15 must leave the destination at 0xAA.
TEST(RopSpans, EveryBinaryCodeYieldsItselfInBothNibbles) {
  for (unsigned code = 0; code < 256; ++code) {
    std::vector<uint32_t> d(3, 0xAAAAAAAAu), s(3, 0xCCCCCCCCu);
    RND_Rop2_Span32(nullptr, 3, d.data(), s.data(), uint8_t(code));
    std::vector<uint8_t> d8(3, 0xAA), s8(3, 0xCC);
    RND_Rop2_Span8(nullptr, 3, d8.data(), s8.data(), uint8_t(code));
    std::vector<uint32_t> ds(3, 0xAAAAAAAAu);
    RND_Rop2_Solid32(nullptr, 3, ds.data(), 0xCCCCCCCCu, uint8_t(code));
    uint8_t want = code < 16 ? uint8_t(code * 17) : 0xAA;
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(d[i], want * 0x01010101u) << code;
      ASSERT_EQ(d8[i], want) << code;
      ASSERT_EQ(ds[i], want * 0x01010101u) << code;
    }
  }
}

// Random operands against the bit-by-bit rule, only the first count
// elements written.
TEST(RopSpans, RandomOperandsMatchTheTruthTableAndStayWithinTheCount) {
  // The four elements past the count show any overrun, and 33 leaves a remainder for loops that
  // work in blocks.
  const size_t n = 37, count = 33;
  auto s32 = Random<uint32_t>(n, 1), p32 = Random<uint32_t>(n, 2), d32 = Random<uint32_t>(n, 3);
  auto s8 = Random<uint8_t>(n, 4), p8 = Random<uint8_t>(n, 5), d8 = Random<uint8_t>(n, 6);
  for (unsigned code = 0; code < 256; ++code) {
    // The destination is also an operand, so each call works on a copy and the original stays for
    // the reference.
    auto d = d32;
    RND_Rop3_Span32(nullptr, count, d.data(), s32.data(), p32.data(), uint8_t(code));
    auto e = d8;
    RND_Rop3_Span8(nullptr, count, e.data(), s8.data(), p8.data(), uint8_t(code));
    auto b = d32;
    RND_Rop2_Span32(nullptr, count, b.data(), s32.data(), uint8_t(code));
    auto b8 = d8;
    RND_Rop2_Span8(nullptr, count, b8.data(), s8.data(), uint8_t(code));
    auto so = d32;
    RND_Rop2_Solid32(nullptr, count, so.data(), s32[7], uint8_t(code));
    for (size_t i = 0; i < n; ++i) {
      bool in = i < count;
      ASSERT_EQ(d[i], in ? TernaryByBits<uint32_t>(code, d32[i], s32[i], p32[i]) : d32[i]) << code << " " << i;
      ASSERT_EQ(e[i], in ? TernaryByBits<uint8_t>(code, d8[i], s8[i], p8[i]) : d8[i]) << code << " " << i;
      ASSERT_EQ(b[i], in ? BinaryByBits<uint32_t>(code, d32[i], s32[i]) : d32[i]) << code << " " << i;
      ASSERT_EQ(b8[i], in ? BinaryByBits<uint8_t>(code, d8[i], s8[i]) : d8[i]) << code << " " << i;
      ASSERT_EQ(so[i], in ? BinaryByBits<uint32_t>(code, d32[i], s32[7]) : d32[i]) << code << " " << i;
    }
  }
}

TEST(RopSpans, ZeroCountAndTheNoOperationCodesReadNothing) {
  for (unsigned code = 0; code < 256; ++code) {
    uint32_t w = 0x12345678;
    uint8_t b = 0x9A;
    // No operand may be read: null operands would fault.
    RND_Rop3_Span32(nullptr, 0, &w, nullptr, nullptr, uint8_t(code));
    RND_Rop3_Span8(nullptr, 0, &b, nullptr, nullptr, uint8_t(code));
    RND_Rop2_Span32(nullptr, 0, &w, nullptr, uint8_t(code));
    RND_Rop2_Span8(nullptr, 0, &b, nullptr, uint8_t(code));
    RND_Rop2_Solid32(nullptr, 0, &w, 0, uint8_t(code));
    ASSERT_EQ(w, 0x12345678u);
    ASSERT_EQ(b, 0x9A);
  }
  uint32_t w[2] = {1, 2};
  uint8_t b[2] = {3, 4};
  // Codes 0xAA and 10 yield the destination whatever the other operands hold, so null operands
  // must do even with a count of 2.
  RND_Rop3_Span32(nullptr, 2, w, nullptr, nullptr, 0xAA);
  RND_Rop3_Span8(nullptr, 2, b, nullptr, nullptr, 0xAA);
  RND_Rop2_Span32(nullptr, 2, w, nullptr, 10);
  RND_Rop2_Span8(nullptr, 2, b, nullptr, 10);
  EXPECT_EQ(w[1], 2u);
  EXPECT_EQ(b[1], 4);
}

// Code 3 sets the result where the source bit is 0, code 12 where it is 1; neither depends on the
// destination.
TEST(RopSpans, SolidShortcutsFillWithTheValueOrItsComplement) {
  uint32_t w[3] = {1, 2, 3};
  RND_Rop2_Solid32(nullptr, 3, w, 0x00C0FFEE, 3);
  for (uint32_t x : w) EXPECT_EQ(x, ~0x00C0FFEEu);
  RND_Rop2_Solid32(nullptr, 3, w, 0x00C0FFEE, 12);
  for (uint32_t x : w) EXPECT_EQ(x, 0x00C0FFEEu);
}

}  // namespace
