// The decoder's reference engine: applies run, literal and marker symbols to
// the current work line.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "alla/common/referer.h"
#include "alla/common/unaligned.h"
#include "alla/decoder/huffman_dec.h"
#include "alla/decoder/out_image_buffer.h"

namespace alla {

class Distributor : public Referer {
 public:
  explicit Distributor(const Info& info) : Referer(info) {}

  // Writes n bytes at byte offset p of the current line by the mode.
  void distribute_run(int32_t p, int32_t n);
  // How distribute_chunks writes this reference's runs on the current line:
  // 16, a copy from the line above or a source at least 64 bytes to the
  // left, chunk by chunk; 0, a repeat of a 1-, 2- or 4-byte unit; -1, not at
  // all (distribute_run).
  void choose_chunks();
  int32_t chunk_step() const { return chunk_step_; }
  // Writes n bytes at byte offset p as distribute_run does, by whole
  // 16-byte chunks, at least four: up to 63 bytes past the run, which only
  // the units still to be decoded on this line take, so p + n + 64 must stay
  // inside the line. No branch on the run's length class or on copy against repeat.
  void distribute_chunks(int32_t p, int32_t n) const {
    uint8_t* dst = current_ + p;
    const int32_t u = info_.bytes_per_unit;
    uint64_t unit = 0;
    switch (u) {
      case 1: unit = dst[-1] * 0x0101010101010101u; break;
      case 2: unit = load_unit<uint16_t>(dst - 2) * 0x0001000100010001u; break;
      default: unit = load_unit<uint32_t>(dst - 4) * 0x0000000100000001u; break;
    }
    // The repeated unit as one 16-byte store, which the loads below take
    // from the store buffer whole.
    alignas(16) uint8_t pattern[16];
    const Bytes16 pair = {unit, unit};
    std::memcpy(pattern, &pair, sizeof pattern);
    const uint8_t* from = chunk_step_ ? source_ + p : pattern;
    // Four chunks whatever the length: most runs take no more, and the
    // loop below, whose end would depend on the length, is then not entered.
    // All four loaded before any is stored: a source to the left in this
    // line lies 64 bytes or more away (choose_chunks).
    Bytes16 v0, v1, v2, v3;
    std::memcpy(&v0, from, sizeof v0);
    std::memcpy(&v1, from + chunk_step_, sizeof v1);
    std::memcpy(&v2, from + 2 * chunk_step_, sizeof v2);
    std::memcpy(&v3, from + 3 * chunk_step_, sizeof v3);
    std::memcpy(dst, &v0, sizeof v0);
    std::memcpy(dst + 16, &v1, sizeof v1);
    std::memcpy(dst + 32, &v2, sizeof v2);
    std::memcpy(dst + 48, &v3, sizeof v3);
    from += 4 * chunk_step_;
    // Each further chunk is stored before the next is loaded.
    for (int32_t i = 64; i < n; i += 16, from += chunk_step_) {
      Bytes16 v;
      std::memcpy(&v, from, sizeof v);
      std::memcpy(dst + i, &v, sizeof v);
    }
  }

 private:
  using Bytes16 = uint64_t __attribute__((vector_size(16)));
  int32_t chunk_step_ = -1;

 public:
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
  bool write_line(int32_t flag) {
    if (!out_->write_line(flag)) return false;
    if (flag == 0) std::swap(current_, previous_);  // the lines were swapped
    return true;
  }
  // Something other than a run wrote the work lines (a marker, a reset).
  void forget_uniform_lines() { current_ = previous_ = Uniform{}; }

 private:
  // The token loop over either reader: the huffman decoder itself or its
  // one stream's state in locals.
  template <class Reader>
  int32_t decode_tokens_with(HuffmanDec& decoder, Symbol& symbol, int32_t position);
  Distributor* ref(int32_t position) const { return static_cast<Distributor*>(at_position(position)); }
  // What a work line is known to hold: one unit value throughout (the lines
  // of blank paper) or nothing known. Without sampling only.
  struct Uniform {
    bool known = false;
    uint64_t unit = 0;  // the unit's bytes, the rest zero
  };
  // Whether the run of r over n units at position writes only the value
  // the current line holds throughout already, so that it can be left out.
  // Runs that write one value over the whole line make it known.
  bool run_changes_nothing(const Distributor& r, int32_t position, int32_t n);

  OutImageBuffer* out_ = nullptr;
  bool uniform_lines_ = false;  // the lines are tracked
  Uniform current_;
  Uniform previous_;
};

}  // namespace alla
