// The ALLA2 symbol-separated arrangement: stream 0 holds symbols, lengths,
// tags and the switch and end codes; each component's differences have a
// stream of their own (stream 1 for a one-byte format, 1 to 4 for CMYK).
//
// Byte k's difference goes to stream k + 1. The library's alla stream coder
// (the page re-coder's) reads its residual streams rotated by one against
// this, so it hands back each pixel's bytes rotated. That is harmless as
// long as every component is coded alike, and pages already stored rely on
// both sides as they are: change neither alone.
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink/src/es_internal.h"

namespace {

constexpr ES_ALLA2HuffmanLines kSymSepLines{ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2EncodeHuffmanSymbolSeparation"),
                                            {110, 106, 107, 108, 109},
                                            {168, 164, 165, 166, 167}};

int32_t SymSepSelectVariant(ES_ALLA2Huffman* h, int32_t flag) {
  ES_ALLA2Huffman_TakeVariant(h, flag);
  const int32_t model = h->format->colorMode;
  const int32_t tagBits = h->tagBits;
  if (tagBits != 0 && (h->tagFlags != 0 || (tagBits != 2 && tagBits != 3))) return -1;
  const uint8_t tagPart = tagBits == 2 ? ES_ALLA2_PART_TAG7 : ES_ALLA2_PART_TAG8;
  ES_ALLA2LiteralStep* s = h->literal;
  int32_t n = 0;
  int32_t streams = 0;
  if (model == 0 || model == 1) {
    s[n++] = {ES_ALLA2_PART_DIFF, 0, 1u << 1};
    streams = 2;
  } else if (model == 4) {
    for (uint8_t k = 0; k < 4; ++k) s[n++] = {ES_ALLA2_PART_DIFF, k, uint8_t(1u << (k + 1))};
    streams = 5;
  } else {
    return -1;
  }
  if (tagBits) s[n++] = {tagPart, 0, 1};
  h->literalSteps = n;
  h->controlStreams = 1;
  return ES_ALLA2Huffman_BeginPage(h, streams);
}

}  // namespace

ES_ALLA2Huffman* ES_ALLA2HuffmanSymSep_Create(int32_t tagWordA, const ES_PlaneFormat* formatA, int32_t tagWordB,
                                              const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                              const uint8_t* table16, ES_Heap* memory) {
  ES_ALLA2Huffman* h =
      ES_ALLA2Huffman_Allocate(5, &kSymSepLines, tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
  if (h) h->ops.SelectVariant = SymSepSelectVariant;
  return h;
}
