// The literal coders of the run-line encoders: the literal code of the
// current row, then the differences of the listed bytes to the left
// neighbour and, where the variant carries one, the tag value.
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

namespace {

// The tag value: below 0 the flags byte difference, else the tag-code
// difference under the mask.
uint8_t TagValue(const ES_SQ21_MatchScratch* s, int32_t depth, const uint8_t* table, int32_t mask) {
  // A negative depth takes the whole flags byte, so neither table nor mask is read and both may be
  // unset.
  if (depth < 0) return uint8_t(s->currentFlags - s->referenceFlags[0]);
  // Without a table the tag still fills its byte, as 0, so the literal keeps its length.
  if (!table) return 0;
  // The table must have an entry for every index up to ES_RUN_TAG_MASK.
  const int32_t code = table[s->currentFlags & ES_RUN_TAG_MASK] - table[s->referenceFlags[0] & ES_RUN_TAG_MASK];
  // The mask folds a negative difference into range: codes 1 and 3 give -2, which under a mask of
  // 3 becomes 2.
  return uint8_t(mask & code);
}

// Needs a scratch whose current and reference[0] are set, as the matchers leave them for a literal
// at a column within the line's runs. No other reference is read, since a screened literal fills
// in entry 0 alone.
template <int First, int Count, int Tag>  // Tag: 0 none, 1 after, -1 before
void Literal(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t depth, const uint8_t* table, int32_t mask) {
  // One byte more than the pixel bytes, for the tag; n counts those really filled.
  uint8_t d[Count + 1];
  int32_t n = 0;
  if (Tag < 0) d[n++] = TagValue(s, depth, table, mask);
  // Differences wrap modulo 256: a current byte of 3 beside a left byte of 250 gives 9, and 250 +
  // 9 wraps back to 3.
  for (int32_t b = First; b < First + Count; ++b) d[n++] = uint8_t(s->current[b] - s->reference[0][b]);
  if (Tag > 0) d[n++] = TagValue(s, depth, table, mask);
  ES_LineCode_PutLiteral(c, d, n);
}

}  // namespace

void ES_SQ21_LiteralCoderGray(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                              int32_t m) {
  // With Tag 0, depth, table and mask go unused.
  Literal<0, 1, 0>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderGrayTag(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                 int32_t m) {
  Literal<0, 1, 1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderTagGray(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                 int32_t m) {
  Literal<0, 1, -1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderLow3(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                              int32_t m) {
  Literal<0, 3, 0>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderHigh3(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                               int32_t m) {
  // Covers bytes 1 to 3, so byte 0 of the pixel is not coded.
  Literal<1, 3, 0>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderLow3Tag(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                 int32_t m) {
  Literal<0, 3, 1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderTagLow3(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                 int32_t m) {
  Literal<0, 3, -1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderHigh3Tag(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                  int32_t m) {
  Literal<1, 3, 1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoderTagHigh3(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                                  int32_t m) {
  Literal<1, 3, -1>(c, s, d, t, m);
}
void ES_SQ21_LiteralCoder4(ES_LineCoder* c, const ES_SQ21_MatchScratch* s, int32_t d, const uint8_t* t,
                           int32_t m) {
  Literal<0, 4, 0>(c, s, d, t, m);
}
