// Turns the code streams back into symbols: order symbols, run lengths,
// literal residuals, markers and raw bytes.
#pragma once

#include <cstdint>

#include "alla/common/info.h"
#include "alla/common/tables.h"
#include "alla/decoder/in_code_buffer.h"

namespace alla {

// One token head as read: the order symbol, then the run length or marker,
// or the residual bytes of a literal unit.
struct Symbol {
  int32_t order = kOrderMarker;
  int32_t value = 0;
  uint8_t residual[8] = {};
};

class HuffmanDec : public Huffman {
 public:
  explicit HuffmanDec(const Info& info);
  ~HuffmanDec();
  HuffmanDec(const HuffmanDec&) = delete;
  HuffmanDec& operator=(const HuffmanDec&) = delete;

  bool ok() const { return complete_; }
  void switch_order_table();
  void read_symbol(Symbol& symbol);
  // The parts of a symbol, in the order read_symbol reads them.
  int32_t read_order() { return decode(tables_[kOrder], *readers_[0]); }
  int32_t read_run() { return decode(tables_[kRun], *readers_[0]); }
  int32_t read_marker() { return decode(tables_[kMarker], *readers_[0]); }
  void read_residuals(uint8_t* residual) {
    const bool tag = info_.tag_bit != 0;
    if (!tag && colour_bytes_ == 1) {  // grey
      residual[0] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[0]]));
      return;
    }
    if (!tag && colour_bytes_ == 4) {  // CMYK
      residual[0] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[0]]));
      residual[1] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[1]]));
      residual[2] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[2]]));
      residual[3] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[3]]));
      return;
    }
    int32_t at = 0;
    if (tag && info_.tag_first) residual[at++] = static_cast<uint8_t>(decode(tables_[kTag], *readers_[0]));
    const int32_t c = colour_bytes_;
    for (int32_t j = 0; j < c; ++j)
      residual[at++] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[j]]));
    if (tag && !info_.tag_first) residual[at++] = static_cast<uint8_t>(decode(tables_[kTag], *readers_[0]));
  }
  void read_bytes(uint8_t* out, int32_t n);
  uint8_t read_byte() { return static_cast<uint8_t>(readers_[0]->read_bits(8)); }
  void align();
  void reset();
  void set_callback_in(Callback callback, void* const data[5]);

  bool one_stream() const { return streams_ == 1; }

  // The one stream's reader state held in locals for a loop of token reads
  // (one-stream layout only), so that the loop's stores through byte
  // pointers do not make each code wait for it to load again. Written back
  // before every read that goes through the reader itself and when the
  // loop ends.
  class Local;

  int32_t read_ahead_bytes_of(int32_t stream) const;
  int32_t consumed_bytes_of(int32_t stream) const;
  int32_t copy_read_ahead(uint8_t* out);

 private:
  // A whole code (prefix, sign and extra bits) read at once: its value and
  // its length in bits; whole is 0 where the pattern's code is longer than
  // the look-up's bits.
  struct WholeCode {
    int16_t value;
    uint8_t length;
    uint8_t whole;
  };
  struct DecodeTable {
    int32_t groups = 0;
    int32_t lookup_size = 0;
    int32_t first = 0;
    const Group* rows = nullptr;
    uint8_t lookup[256][2] = {};  // (group slot, prefix length) per 6-bit pattern
    int32_t whole_bits = 0;       // 6..12: bits of the whole-code look-up
    WholeCode* whole = nullptr;   // 1 << whole_bits entries
  };
  enum { kOrder, kRun, kError, kTag, kMarker };

  bool build_lookup(DecodeTable& table);
  void build_whole(DecodeTable& table);
  // Most codes in one look-up of a buffered bit pattern; the rest, and codes
  // at the end of a buffered block, prefix first as the format reads them.
  int32_t decode(const DecodeTable& table, InCodeBuffer& reader) {
    uint32_t bits;
    if (reader.peek(table.whole_bits, bits)) {
      const WholeCode c = table.whole[bits];
      if (c.whole) {
        reader.skip_bits(c.length);
        return c.value;
      }
    }
    return decode_by_prefix(table, reader);
  }
  int32_t decode_by_prefix(const DecodeTable& table, InCodeBuffer& reader);

  Info info_;
  int32_t streams_ = 1;
  InCodeBuffer* readers_[5] = {};
  InCodeBuffer* buffers_[5] = {};
  DecodeTable tables_[5];
  uint8_t reader_of_byte_[8] = {};  // reader of each colour byte's residual
  int32_t colour_bytes_ = 0;
  // Storage of the whole-code look-ups: the longest codes that fit 12 bits
  // (runs up to 161, every residual), the order and tag codes in 6 bits,
  // the markers in 7.
  WholeCode order_whole_[1 << 6] = {};
  WholeCode run_whole_[1 << 12] = {};
  WholeCode error_whole_[1 << 12] = {};
  WholeCode tag_whole_[1 << 6] = {};
  WholeCode marker_whole_[1 << 7] = {};
  bool complete_ = false;
};

class HuffmanDec::Local {
 public:
  explicit Local(HuffmanDec& h)
      : h_(h),
        state_(h.readers_[0]->state()),
        plain_bytes_(h.info_.tag_bit == 0 && (h.colour_bytes_ == 1 || h.colour_bytes_ == 4) ? h.colour_bytes_ : 0) {}
  ~Local() { reader().set_state(state_); }
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;

  int32_t read_order() { return decode(h_.tables_[kOrder]); }
  int32_t read_run() { return decode(h_.tables_[kRun]); }
  int32_t read_marker() {
    reader().set_state(state_);
    const int32_t v = h_.read_marker();
    state_ = reader().state();
    return v;
  }
  void read_residuals(uint8_t* residual) {
    if (plain_bytes_ == 1) {  // grey
      residual[0] = static_cast<uint8_t>(decode(h_.tables_[kError]));
      return;
    }
    if (plain_bytes_ == 4) {  // CMYK
      for (int32_t j = 0; j < 4; ++j) residual[j] = static_cast<uint8_t>(decode(h_.tables_[kError]));
      return;
    }
    reader().set_state(state_);
    h_.read_residuals(residual);
    state_ = reader().state();
  }

 private:
  int32_t decode(const DecodeTable& table) {
    uint32_t bits;
    if (InCodeBuffer::peek(state_, table.whole_bits, bits)) {
      const WholeCode c = table.whole[bits];
      if (c.whole) {
        state_.held -= c.length;
        return c.value;
      }
    }
    reader().set_state(state_);
    const int32_t v = h_.decode_by_prefix(table, reader());
    state_ = reader().state();
    return v;
  }

  // Loaded again where needed rather than held: registers are scarce in
  // the token loop.
  InCodeBuffer& reader() const { return *h_.readers_[0]; }

  HuffmanDec& h_;
  InCodeBuffer::State state_;
  const int32_t plain_bytes_;  // colour bytes of a literal without a tag, else 0
};

}  // namespace alla
