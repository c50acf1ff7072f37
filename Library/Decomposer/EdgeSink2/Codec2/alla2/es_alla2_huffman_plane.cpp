// The ALLA2 plane-interleaved arrangement: a one-byte format uses one
// stream; CMYK gives every plane a complete stream of its own, with the
// same symbols, lengths and tags in each and its own differences.
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink/src/es_internal.h"

namespace {

// Four streams at most, so the fifth entry of each list stays zero.
constexpr ES_ALLA2HuffmanLines kPlaneLines{ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2EncodeHuffmanPlaneInterleave"),
                                           {105, 106, 107, 108, 0},
                                           {161, 162, 163, 164, 0}};

// Turns the format into literal steps and stream masks. Tags must be 2 or 3 bits with no flags,
// and this is checked before the format because both accepted kinds share the rule. A refusal
// returns -1 before BeginPage touches the page streams.
int32_t PlaneSelectVariant(ES_ALLA2Huffman* h, int32_t flag) {
  ES_ALLA2Huffman_TakeVariant(h, flag);
  const int32_t model = h->format->colorMode;
  const int32_t tagBits = h->tagBits;
  if (tagBits != 0 && (h->tagFlags != 0 || (tagBits != 2 && tagBits != 3))) return -1;
  // With no tag bits this picks TAG8, but the value goes unused: both branches test tagBits first.
  const uint8_t tagPart = tagBits == 2 ? ES_ALLA2_PART_TAG7 : ES_ALLA2_PART_TAG8;
  ES_ALLA2LiteralStep* s = h->literal;
  int32_t n = 0;
  int32_t streams = 0;
  if (model == 0 || model == 1) {
    s[n++] = {ES_ALLA2_PART_DIFF, 0, 1};
    if (tagBits) s[n++] = {tagPart, 0, 1};
    h->controlStreams = 1;
    streams = 1;
  } else if (model == 4) {
    // Mask 1 << k sends byte k to stream k alone, so byte 2 has mask 4. The tag's mask 0x0F
    // repeats it in all four.
    for (uint8_t k = 0; k < 4; ++k) s[n++] = {ES_ALLA2_PART_DIFF, k, uint8_t(1u << k)};
    if (tagBits) s[n++] = {tagPart, 0, 0x0F};
    h->controlStreams = 0x0F;
    streams = 4;
  } else {
    return -1;
  }
  h->literalSteps = n;
  return ES_ALLA2Huffman_BeginPage(h, streams);
}

}  // namespace

// Reserves four buffers even for a one-byte format, since the streams in use are known only at
// SelectVariant.
ES_ALLA2Huffman* ES_ALLA2HuffmanPlane_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                             const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                             const uint8_t* table16, ES_Heap* memory) {
  ES_ALLA2Huffman* h =
      ES_ALLA2Huffman_Allocate(4, &kPlaneLines, tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
  if (h) h->ops.SelectVariant = PlaneSelectVariant;
  return h;
}
