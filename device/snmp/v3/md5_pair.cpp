#include "v3/md5_pair.h"

#include <string.h>

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kBlock = 64;

// The additive constants of the 64 steps (RFC 1321, 3.4).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kStart[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

uint32_t Rotate(uint32_t x, int s) { return x << s | x >> (32 - s); }

// One digest's chaining value.
struct Lane {
  uint32_t h[4] = {kStart[0], kStart[1], kStart[2], kStart[3]};

  Lane() = default;
  ~Lane() { explicit_bzero(h, sizeof h); }
  Lane(const Lane&) = delete;
  Lane& operator=(const Lane&) = delete;
  void Digest(uint8_t* out) const {
    for (size_t i = 0; i < kPmcMd5Length; ++i) out[i] = static_cast<uint8_t>(h[i / 4] >> (8 * (i % 4)));
  }
};

// The working state of one digest over one block.
struct Work {
  uint32_t a, b, c, d;
  uint32_t w[16];
};

void Load(const Lane& lane, const uint8_t* block, Work* work) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(work->w, block, sizeof work->w);
  } else {
    for (size_t i = 0; i < 16; ++i, block += 4)
      work->w[i] = uint32_t{block[0]} | uint32_t{block[1]} << 8 | uint32_t{block[2]} << 16 | uint32_t{block[3]} << 24;
  }
  work->a = lane.h[0];
  work->b = lane.h[1];
  work->c = lane.h[2];
  work->d = lane.h[3];
}

void Finish(const Work& work, Lane* lane) {
  lane->h[0] += work.a;
  lane->h[1] += work.b;
  lane->h[2] += work.c;
  lane->h[3] += work.d;
}

// Step n on the four words in the roles this step gives them: each step
// replaces the word that the next step's "a" reads.
template <size_t n>
[[gnu::always_inline]] inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t* w) {
  constexpr size_t round = n / 16;
  constexpr size_t word = round == 0 ? n : round == 1 ? (5 * n + 1) % 16 : round == 2 ? (3 * n + 5) % 16 : (7 * n) % 16;
  constexpr int shift = kShift[round][n % 4];
  // Each step waits for b, the step before's result: what does not need b
  // is summed first, and each function is written so that as few
  // operations as possible follow b's arrival.
  uint32_t early = a + w[word] + kSine[n];
  uint32_t f;
  if constexpr (round == 0) {
    f = d ^ (b & (c ^ d));
  } else if constexpr (round == 1) {
    // (b & d) | (c & ~d): the two halves share no bit, so the sum is the
    // same, and c & ~d is ready before b.
    early += c & ~d;
    f = b & d;
  } else if constexpr (round == 2) {
    f = b ^ (c ^ d);
  } else {
    f = c ^ (b | ~d);
  }
  a = b + Rotate(early + f, shift);
}

template <size_t n>
[[gnu::always_inline]] inline void Step(Work& s) {
  if constexpr (n % 4 == 0)
    Step<n>(s.a, s.b, s.c, s.d, s.w);
  else if constexpr (n % 4 == 1)
    Step<n>(s.d, s.a, s.b, s.c, s.w);
  else if constexpr (n % 4 == 2)
    Step<n>(s.c, s.d, s.a, s.b, s.w);
  else
    Step<n>(s.b, s.c, s.d, s.a, s.w);
}

template <size_t n>
[[gnu::always_inline]] inline void StepBoth(Work& x, Work& y) {
  Step<n>(x);
  Step<n>(y);
}

// The steps of both digests, alternating, fully unrolled.
template <size_t... n>
[[gnu::always_inline]] inline void Steps(Work& x, Work& y, std::index_sequence<n...>) {
  ((void)StepBoth<n>(x, y), ...);
}

void Compress(Lane* x, const uint8_t* x_block, Lane* y, const uint8_t* y_block) {
  Work wx, wy;
  Load(*x, x_block, &wx);
  Load(*y, y_block, &wy);
  Steps(wx, wy, std::make_index_sequence<64>{});
  Finish(wx, x);
  Finish(wy, y);
}

// The stream's last partial block, the padding and the bit length.
size_t Tail(const PmcMd5Repeats& r, size_t length, uint8_t out[2 * kBlock]) {
  const size_t rest = length % kBlock;
  std::memset(out, 0, 2 * kBlock);
  std::memcpy(out, r.Block(length / kBlock), rest);
  out[rest] = 0x80;
  const size_t blocks = rest < kBlock - 8 ? 1 : 2;
  const uint64_t bits = uint64_t{length} * 8;
  for (size_t i = 0; i < 8; ++i) out[blocks * kBlock - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  return blocks;
}

}  // namespace

PmcMd5Repeats::PmcMd5Repeats(const uint8_t* pattern, size_t length)
    : piece_(kBlock * length), pattern_length_(length) {
  for (size_t i = 0; i < piece_.size(); ++i) piece_[i] = pattern[i % length];
}

PmcMd5Repeats::~PmcMd5Repeats() { explicit_bzero(piece_.data(), piece_.size()); }

void PmcMd5OfRepeatedPair(const PmcMd5Repeats& ra, const PmcMd5Repeats& rb, size_t length,
                          uint8_t digest_a[kPmcMd5Length], uint8_t digest_b[kPmcMd5Length]) noexcept {
  Lane x, y;
  const size_t full = length / kBlock;
  for (size_t k = 0; k < full; ++k) Compress(&x, ra.Block(k), &y, rb.Block(k));
  uint8_t tail_a[2 * kBlock], tail_b[2 * kBlock];
  const size_t blocks = Tail(ra, length, tail_a);
  Tail(rb, length, tail_b);
  for (size_t k = 0; k < blocks; ++k) Compress(&x, tail_a + kBlock * k, &y, tail_b + kBlock * k);
  explicit_bzero(tail_a, sizeof tail_a);
  explicit_bzero(tail_b, sizeof tail_b);
  x.Digest(digest_a);
  y.Digest(digest_b);
}
