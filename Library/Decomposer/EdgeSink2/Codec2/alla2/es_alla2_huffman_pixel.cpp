// The ALLA2 pixel-interleaved arrangement: one stream holds everything, a
// literal's differences (and tag) right after its symbol.
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink/src/es_internal.h"

namespace {

// Entries are indexed by stream. This arrangement fills stream 0 alone, so the other four stay
// zero.
constexpr ES_ALLA2HuffmanLines kLines{ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2EncodeHuffmanPixelInterleave"),
                                      {101, 0, 0, 0, 0},
                                      {386, 0, 0, 0, 0}};

// Builds the list of codes that follow a literal's symbol; the order of the steps is the order of
// the bits. Each refusal returns -1 before BeginPage, so the page streams are not set up for a
// variant that cannot be coded. The longest lists have four steps (CMYK, or three components and a
// tag), within the six of the array.
int32_t SelectVariant(ES_ALLA2Huffman* h, int32_t flag) {
  ES_ALLA2Huffman_TakeVariant(h, flag);
  const int32_t model = h->format->colorMode;
  const int32_t tagBits = h->tagBits;
  ES_ALLA2LiteralStep* s = h->literal;
  int32_t n = 0;
  if (model == 0 || model == 1) {
    if (tagBits != 0 && (h->tagFlags != 0 || (tagBits != 2 && tagBits != 3))) return -1;
    s[n++] = {ES_ALLA2_PART_DIFF, 0, 1};
    if (tagBits == 2) s[n++] = {ES_ALLA2_PART_TAG7, 0, 1};
    if (tagBits == 3) s[n++] = {ES_ALLA2_PART_TAG8, 0, 1};
  } else if (model == 4) {
    if (tagBits != 0) return -1;
    for (uint8_t k = 0; k < 4; ++k) s[n++] = {ES_ALLA2_PART_DIFF, k, 1};
  } else if (model == 2 || model == 3 || model == 5 || model == 6) {
    const int32_t layout = h->format->extraPosition;
    if (layout != 1 && layout != 2) return -1;
    // Three of the pixel's four bytes are coded: position 1 skips byte 0 and gives bytes 1, 2, 3;
    // position 2 gives bytes 0, 1, 2.
    const uint8_t first = layout == 1 ? 1 : 0;
    const bool tagFirst = tagBits != 0 && h->tagFlags != 0;
    // Nonzero tag flags move the tag code ahead of the differences; otherwise it follows them.
    if (tagFirst) s[n++] = {ES_ALLA2_PART_TAG6, 0, 1};
    for (uint8_t k = 0; k < 3; ++k) s[n++] = {ES_ALLA2_PART_DIFF, uint8_t(first + k), 1};
    if (tagBits != 0 && !tagFirst) s[n++] = {ES_ALLA2_PART_TAG6, 0, 1};
  } else {
    return -1;
  }
  h->literalSteps = n;
  h->controlStreams = 1;
  return ES_ALLA2Huffman_BeginPage(h, 1);
}

}  // namespace

ES_ALLA2Huffman* ES_ALLA2HuffmanPixel_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                             const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                             const uint8_t* table16, ES_Heap* memory) {
  ES_ALLA2Huffman* h =
      ES_ALLA2Huffman_Allocate(1, &kLines, tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
  if (h) h->ops.SelectVariant = SelectVariant;
  return h;
}
