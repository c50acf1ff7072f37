// Encodes image lines into an ALLA stream.
#pragma once

#include <cstdint>

#include "alla/common/core.h"
#include "alla/encoder/huffman_enc.h"
#include "alla/encoder/lrle_enc.h"

namespace alla {

class CoreEnc : public Core {
 public:
  explicit CoreEnc(const Info& info);
  ~CoreEnc() override;

  void set_table_sizes() override;

  // False when construction failed: the caller must not use the object.
  bool usable() const { return info_ && lrle_ && huffman_; }

  // Codes the next input line, then emits marker (-1 none; 1, 3, 4, 5, 7).
  // Answers the code bytes so far over all streams, or -1.
  int32_t encode_line(int32_t marker, const unsigned char* data);
  void insert_marker(int32_t marker, const char* text);
  // Ends the stream with the pending run and EOI (2) or EOB (7) and flushes
  // every stream; the answer is never 0, as every image writes at least EOI.
  int32_t terminate(int32_t marker, bool raw_padding);
  void reset();
  void set_callback_out(Callback callback, void* const data[5]);
  int32_t coded_bytes(int32_t stream) const;

 private:
  template <class U>
  void code_line(bool raw);
  // The tokens of the coded line from position on, up to a run that reaches
  // the line end (left pending).
  template <class U, bool Copies, bool Indexed = false>
  void code_tokens(int32_t position);
  void put_marker(int32_t marker);
  int32_t total_bytes() const;

  // Ended in the reverse of this order: the Huffman coder first.
  Allocated<LrleEnc> lrle_;
  Allocated<HuffmanEnc> huffman_;
  // Tokens of the last line searched, and from how many on a line is
  // searched through run indexes.
  static constexpr int32_t kIndexedTokens = 48;
  int32_t tokens_ = 0;
};

}  // namespace alla
