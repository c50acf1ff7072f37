// Decodes an ALLA stream line by line.
#pragma once

#include <cstdint>

#include "alla/common/core.h"
#include "alla/decoder/huffman_dec.h"
#include "alla/decoder/lrle_dec.h"

namespace alla {

using UserDataReceiver = void (*)(unsigned char* bytes, int length);

class CoreDec : public Core {
 public:
  explicit CoreDec(const Info& info);
  ~CoreDec() override;

  void set_table_sizes() override;

  // False when construction failed: the caller must not use the object.
  bool usable() const { return info_ && lrle_ && huffman_; }

  void reset();
  void set_callback_in(Callback callback, void* const data[5]);
  // The consumed bytes so far, 0 after an early EOI, -1 on any other error.
  int32_t decode_line();
  int32_t feed_marker(int32_t marker, int32_t position);
  void proc_terminating_marker(int32_t position);
  // read_ahead_bytes, or -1 when the stream does not end with EOI.
  int32_t terminate();

  int32_t read_ahead_bytes() const;
  int32_t read_ahead_bytes_of(int32_t stream) const;
  int32_t consumed_bytes() const;
  int32_t consumed_bytes_of(int32_t stream) const;
  int32_t copy_read_ahead(uint8_t* buffer);
  void set_user_data_receiver(UserDataReceiver receiver) { receiver_ = receiver; }

 private:
  void read_symbol();

  // Ended in the reverse of this order: the Huffman coder first.
  Allocated<LrleDec> lrle_;
  Allocated<HuffmanDec> huffman_;
  UserDataReceiver receiver_;
  Symbol symbol_;
};

}  // namespace alla
