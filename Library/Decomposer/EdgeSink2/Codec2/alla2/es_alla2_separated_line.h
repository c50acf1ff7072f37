#pragma once
// The symbol-separated arrangement's fixed literal sequence (symbols and
// runs in stream 0, byte k's difference in stream k + 1) for a caller that
// codes a whole line: the streams' state and the tables sit in locals for
// the line instead of in the coder behind a call a code. The bits are the
// coder's PutRun, PutLiteral and PutRunLiteral; Finish hands the streams
// back before the coder is called again.
#include "EdgeSink2/Codec2/alla2/es_alla2_bit_writer.h"

template <int32_t Components>
class ES_ALLA2SeparatedLine {
 public:
  explicit ES_ALLA2SeparatedLine(ES_ALLA2Huffman* h)
      : h_(h), run_(ES_ALLA2_RunTables(h)), differences_(h->table6), literal_(run_.symbols[ES_ALLA2_LITERAL]) {
    for (int32_t i = 0; i <= Components; ++i) s_[i] = h->stream[i];
  }

  void Run(int32_t code, int32_t length) {
    const ES_ALLA2Bits bits = ES_ALLA2_RunBits(run_, code, length);
    Put(0, bits.value, bits.length);
  }
  void Literal(const ES_ALLA2PixelRef& pixel) {
    Put(0, literal_.value, literal_.length);
    Differences(pixel);
  }
  void RunLiteral(int32_t code, int32_t length, const ES_ALLA2PixelRef& pixel) {
    ES_ALLA2Bits bits = ES_ALLA2_RunBits(run_, code, length);
    bits.Add(literal_);
    Put(0, bits.value, bits.length);
    Differences(pixel);
  }
  void Finish() {
    for (int32_t i = 0; i <= Components; ++i) h_->stream[i] = s_[i];
  }

 private:
  void Differences(const ES_ALLA2PixelRef& pixel) {
    for (int32_t k = 0; k < Components; ++k) {
      const ES_Huffman2Code& d = differences_[uint8_t(pixel.current[k] - pixel.reference[k])];
      Put(k + 1, d.value, d.length);
    }
  }
  void Put(int32_t i, uint64_t value, uint32_t n) {
    if (ES_ALLA2_PutBits(s_[i], value, n)) [[unlikely]] {
      h_->stream[i] = s_[i];
      ES_ALLA2Huffman_HandOverBlock(h_, i);
      s_[i] = h_->stream[i];
    }
  }

  ES_ALLA2Huffman* h_;
  ES_ALLA2RunTables run_;
  const ES_Huffman2Code* differences_;
  ES_Huffman2Code literal_;
  ES_ALLA2Stream s_[Components + 1];
};
