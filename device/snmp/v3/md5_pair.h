#pragma once
// Two MD5 digests made side by side in one pass. One digest is a single
// chain of dependent steps that leaves most of a core's units waiting; a
// second, independent chain interleaved with it runs in that idle time, so
// the pair costs about what one digest costs.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kPmcMd5Length = 16;

// A pattern of at least one byte, laid out as 64 copies: every 64-byte
// block of the pattern repeated starts inside them and runs on without
// wrapping. Wiped when it goes.
class PmcMd5Repeats {
 public:
  PmcMd5Repeats(const uint8_t* pattern, size_t length);
  ~PmcMd5Repeats();
  PmcMd5Repeats(const PmcMd5Repeats&) = delete;
  PmcMd5Repeats& operator=(const PmcMd5Repeats&) = delete;
  // Block k of the repeated stream.
  const uint8_t* Block(size_t k) const { return piece_.data() + 64 * (k % pattern_length_); }
  // The 64 copies, which run on into one another as the stream does.
  const uint8_t* data() const { return piece_.data(); }
  size_t size() const { return piece_.size(); }

 private:
  std::vector<uint8_t> piece_;
  size_t pattern_length_;
};

// The digests of the two patterns, each repeated to `length` bytes (the
// last repetition cut short).
void PmcMd5OfRepeatedPair(const PmcMd5Repeats& a, const PmcMd5Repeats& b, size_t length,
                          uint8_t digest_a[kPmcMd5Length], uint8_t digest_b[kPmcMd5Length]) noexcept;
