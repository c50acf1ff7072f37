// The tag line: 2 bits a pixel, 16 pixels a word, pixel 0 in bits 31..30.
#include "Renderer/src/rnd_state.h"

namespace {

template <bool Xor>
int32_t Apply(RND_DLRenderer* r, int32_t x0, int32_t x1, int32_t tag) {
  if (x1 < x0) return 0;
  uint32_t* t = r->tagLine;
  // For 5..37 this gives words 0 and 2: word 0 takes the start mask, word 1 is written whole, and
  // word 2 takes the end mask for pixel 5.
  const int32_t a = x0 >> 4, b = x1 >> 4;
  const uint32_t s = r->startMask[x0 & 15], e = r->endMask[x1 & 15], v = r->tagWord[tag & 3];
  auto put = [&](uint32_t& word, uint32_t mask) {
    if constexpr (Xor) {
      word ^= v & mask;
    } else {
      word = (word & ~mask) | (v & mask);
    }
  };
  // Both ends lie in one word, so the masks are intersected; applying them in turn would reach
  // pixels outside the span.
  if (a == b) {
    put(t[a], s & e);
    return 0;
  }
  put(t[a], s);
  for (int32_t w = a + 1; w < b; ++w) put(t[w], 0xFFFFFFFFu);
  put(t[b], e);
  return 0;
}

}  // namespace

int32_t RND_TagLine_Fill(RND_DLRenderer* renderer, int32_t x0, int32_t x1, int32_t tag) {
  return Apply<false>(renderer, x0, x1, tag);
}

int32_t RND_TagLine_Xor(RND_DLRenderer* renderer, int32_t x0, int32_t x1, int32_t tag) {
  return Apply<true>(renderer, x0, x1, tag);
}
