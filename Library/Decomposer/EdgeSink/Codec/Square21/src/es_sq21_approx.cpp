// The lossy pieces of the image-reduction mode: the approximate matcher,
// which gives a pixel of an image run the value of its nearest image
// reference within the tolerance, and the error step, which spreads the
// errors of such replacements into a pixel that stays a literal.
#include <cstdlib>

#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

namespace {

// First and count: the bytes compared and replaced; Bytes: of a pixel and
// of an error entry; Whole: every byte replaced (byte 3 of type 3).
template <int First, int Count, int Bytes, bool Whole>
int32_t Approx(ES_SQ21_MatchScratch* s, uint8_t* error, ES_LineCoderReference* const* order, int32_t* position,
               int32_t tolerance) {
  if (!s->current) return 0;
  int32_t best = tolerance + 1;
  int32_t chosen = -1;
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t id = order[i]->id;
    if (id < 0 || id > 4 || !s->reference[id] || (s->referenceFlags[id] & ES_RUN_TAG_MASK) != 2) continue;
    int32_t d = 0;
    for (int32_t b = First; b < First + Count; ++b) {
      const int32_t diff = std::abs(int32_t(s->current[b]) - int32_t(s->reference[id][b]));
      if (diff > d) d = diff;
    }
    if (d < best) {
      best = d;
      chosen = id;
      *position = i;
    }
  }
  if (chosen < 0) return 0;
  const uint8_t* ref = s->reference[chosen];
  const int32_t first = Whole ? 0 : First;
  const int32_t last = Whole ? Bytes : First + Count;
  for (int32_t b = 0; b < Bytes; ++b) error[b] = 0;
  for (int32_t b = first; b < last; ++b) {
    error[b] = uint8_t(s->current[b] - ref[b]);
    s->current[b] = ref[b];
  }
  for (int32_t b = 0; b < Bytes; ++b)
    if (s->current[b] != ref[b]) return 0;
  return 1;
}

inline uint8_t Clamp(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
inline int32_t Half(int32_t p, int32_t q) { return (p + q) >> 1; }  // floor

template <int Count>
void Halving(uint8_t* pixel, const uint8_t* error, const int32_t o[4]) {
  for (int32_t b = 0; b < Count; ++b) {
    auto e = [&](int32_t offset) { return int32_t(int8_t(error[offset * 4 + b])); };
    const int32_t v = Half(e(o[0]), Half(e(o[1]), Half(e(o[2]), e(o[3]))));
    pixel[b] = Clamp(pixel[b] + v);
  }
}

}  // namespace

int32_t ES_SQ21_ApproxMatcherGray(int32_t, ES_SQ21_MatchScratch* s, uint8_t* e, ES_LineCoderReference* const* o,
                                  int32_t* p, int32_t t) {
  return Approx<0, 1, 1, false>(s, e, o, p, t);
}
int32_t ES_SQ21_ApproxMatcher4(int32_t, ES_SQ21_MatchScratch* s, uint8_t* e, ES_LineCoderReference* const* o,
                               int32_t* p, int32_t t) {
  return Approx<0, 4, 4, true>(s, e, o, p, t);
}
int32_t ES_SQ21_ApproxMatcherLow3(int32_t, ES_SQ21_MatchScratch* s, uint8_t* e, ES_LineCoderReference* const* o,
                                  int32_t* p, int32_t t) {
  return Approx<0, 3, 4, false>(s, e, o, p, t);
}
int32_t ES_SQ21_ApproxMatcherHigh3(int32_t, ES_SQ21_MatchScratch* s, uint8_t* e, ES_LineCoderReference* const* o,
                                   int32_t* p, int32_t t) {
  return Approx<1, 3, 4, false>(s, e, o, p, t);
}

void ES_SQ21_ErrorStep1(uint8_t* pixel, const uint8_t* error, const int32_t o[4]) {
  auto e = [&](int32_t offset) { return int32_t(int8_t(error[offset])); };
  const int32_t v = (4 * e(o[0]) + 2 * e(o[1]) + e(o[2]) + e(o[3])) / 8;
  pixel[0] = Clamp(pixel[0] + v);
}

void ES_SQ21_ErrorStep4(uint8_t* pixel, const uint8_t* error, const int32_t o[4]) { Halving<4>(pixel, error, o); }

void ES_SQ21_ErrorStep3(uint8_t* pixel, const uint8_t* error, const int32_t o[4]) { Halving<3>(pixel, error, o); }
