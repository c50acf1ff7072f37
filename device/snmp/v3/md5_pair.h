#pragma once
// Two MD5 digests made side by side in one pass. One digest is a single
// chain of dependent steps that leaves most of a core's units waiting; a
// second, independent chain interleaved with it runs in that idle time, so
// the pair costs about what one digest costs.
#include <cstddef>
#include <cstdint>

constexpr size_t kPmcMd5Length = 16;

// The digests of pattern_a and pattern_b, each repeated to `length` bytes
// (the last repetition cut short). Both patterns are at least one byte.
void PmcMd5OfRepeatedPair(const uint8_t* pattern_a, size_t a_length, const uint8_t* pattern_b, size_t b_length,
                          size_t length, uint8_t digest_a[kPmcMd5Length], uint8_t digest_b[kPmcMd5Length]);
