// The decoder's reference engine: applies run, literal and marker symbols to
// the current work line.
#pragma once

#include <cstdint>

#include "alla/common/referer.h"
#include "alla/decoder/huffman_dec.h"
#include "alla/decoder/out_image_buffer.h"

namespace alla {

class Distributor : public Referer {
 public:
  explicit Distributor(const Info& info) : Referer(info) {}

  // Writes n bytes at byte offset p of the current line by the mode.
  void distribute_run(int32_t p, int32_t n);
  void record_literal(int32_t position);
  void reconstruct_literal(int32_t position, const uint8_t* residual);
};

class LrleDec : public Lrle {
 public:
  explicit LrleDec(const Info& info);

  int32_t continue_run();
  int32_t apply_symbol(const Symbol& symbol, int32_t position);
  // Reads and applies symbols from position on, as read_symbol and
  // apply_symbol one by one would, until the line is full, a marker is read
  // (left in symbol for the core to carry out) or an error is recorded.
  // Answers the position reached.
  int32_t decode_tokens(HuffmanDec& huffman, Symbol& symbol, int32_t position);
  uint8_t* current_line() const { return image_->current_line(); }
  void copy_previous_line() { image_->copy_previous_line(); }
  bool write_line(int32_t flag) { return out_->write_line(flag); }

 private:
  Distributor* ref(int32_t position) const { return static_cast<Distributor*>(order_[position]); }
  OutImageBuffer* out_ = nullptr;
};

}  // namespace alla
