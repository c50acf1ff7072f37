// The entropy-coding half of the encoder: precomputed codes of every table,
// the code streams, and the line-end choice of the order table.
#pragma once

#include <cstdint>

#include "alla/common/info.h"
#include "alla/common/tables.h"
#include "alla/encoder/out_code_buffer.h"

namespace alla {

class HuffmanEnc : public Huffman {
 public:
  struct Code {
    uint32_t bits = 0;
    uint8_t length = 0;
  };
  struct CodeTable {
    int32_t groups = 0;
    int32_t symbols = 0;
    int32_t first = 0;
    const Group* rows = nullptr;
    Code codes[256];
  };

  explicit HuffmanEnc(const Info& info);
  ~HuffmanEnc();
  HuffmanEnc(const HuffmanEnc&) = delete;
  HuffmanEnc& operator=(const HuffmanEnc&) = delete;

  bool ok() const { return complete_; }

  static int32_t get_group(const Group* rows, int32_t v, int32_t groups, ErrorRecord* error);
  static Code code_of(const Group& row, int32_t v);
  void build_codes(CodeTable& table);

  void put_run_token(int32_t order, int32_t run);
  void put_literal_order(int32_t order);
  void put_residual(const uint8_t* bytes);
  // Order symbol 5 and the residuals of the unit: put_literal_order (5),
  // then put_residual.
  void put_literal(const uint8_t* bytes);
  void put_marker(int32_t marker);
  void put_bytes(const uint8_t* bytes, int32_t n);
  void put_unit_raw(const uint8_t* unit) { put_bytes(unit, info_.bytes_per_unit); }
  void align();
  void judge_order_table();
  bool any_bits() const;
  int32_t coded_bytes(int32_t slot) const;
  int32_t flush_all();
  void reset();
  void set_callback_out(Callback callback, void* const data[5]);

 private:
  void put(int32_t stream, const Code& code) { streams_[stream]->put(code.length, code.bits); }
  void select_order(int32_t table);

  Info info_;
  OutCodeBuffer* streams_[5] = {};
  OutCodeBuffer* buffers_[5] = {};
  CodeTable order_;
  CodeTable run_;
  CodeTable residual_;
  CodeTable tag_;
  CodeTable marker_;
  int32_t order_balance_ = 0;
  uint8_t stream_of_byte_[8] = {};
  bool grey_one_stream_ = false;  // literals of one colour byte, no tag, one stream
  bool complete_ = false;
};

// The writers of every token, inline in the encoder's line loop.
// Inlined into the line loop even where it grows large: a call costs
// about as much as writing the code.
[[gnu::always_inline]] inline void HuffmanEnc::put_run_token(int32_t order, int32_t run) {
  order_balance_ += order == 0;
  const Code& o = order_.codes[order];
  if (run < run_.symbols) {
    const Code& r = run_.codes[run & 255];
    streams_[0]->put(o.length + r.length, (o.bits << r.length) | r.bits);
    return;
  }
  put(0, o);
  const int32_t g = get_group(run_.rows, run, run_.groups, info_.error);
  if (g < 0) return;
  put(0, code_of(run_.rows[g], run));
}

inline void HuffmanEnc::put_literal_order(int32_t order) {
  if (order == kOrderLiteral) --order_balance_;
  put(0, order_.codes[order]);
}

[[gnu::always_inline]] inline void HuffmanEnc::put_literal(const uint8_t* bytes) {
  if (grey_one_stream_) {
    // A grey unit: at most 5 + 12 bits.
    --order_balance_;
    const Code& o = order_.codes[kOrderLiteral];
    const Code& r = residual_.codes[bytes[0]];
    streams_[0]->put(o.length + r.length, (o.bits << r.length) | r.bits);
    return;
  }
  if (info_.five_streams && !info_.tag_bit && info_.bytes_per_unit == 4) {
    // A CMYK unit: the order code, then colour bytes 1 to 4 on streams 2, 3,
    // 4 and 1.
    --order_balance_;
    put(0, order_.codes[kOrderLiteral]);
    put(2, residual_.codes[bytes[0]]);
    put(3, residual_.codes[bytes[1]]);
    put(4, residual_.codes[bytes[2]]);
    put(1, residual_.codes[bytes[3]]);
    return;
  }
  if (info_.five_streams || info_.tag_bit) {
    put_literal_order(kOrderLiteral);
    put_residual(bytes);
    return;
  }
  // One stream without tag: the order code and the residual codes are
  // gathered into fields of up to 32 bits, the same bits as one write each.
  --order_balance_;
  const Code& o = order_.codes[kOrderLiteral];
  const int32_t c = info_.colour_bytes();
  if (c == 1) {
    // A grey unit: at most 5 + 12 bits.
    const Code& r = residual_.codes[bytes[0]];
    streams_[0]->put(o.length + r.length, (o.bits << r.length) | r.bits);
    return;
  }
  uint32_t field = o.bits;
  int32_t length = o.length;
  for (int32_t j = 0; j < c; ++j) {
    const Code& r = residual_.codes[bytes[j]];
    if (length + r.length > 32) {
      streams_[0]->put(length, field);
      field = 0;
      length = 0;
    }
    field = length ? (field << r.length) | r.bits : r.bits;
    length += r.length;
  }
  streams_[0]->put(length, field);
}

inline void HuffmanEnc::put_residual(const uint8_t* bytes) {
  const bool tag = info_.tag_bit != 0;
  int32_t at = 0;
  if (tag && info_.tag_first) put(0, tag_.codes[bytes[at++]]);
  const int32_t c = info_.colour_bytes();
  if (!info_.five_streams) {
    int32_t j = 0;
    for (; j + 1 < c; j += 2) {
      // Two residuals as one field: the same bits as two writes.
      const Code& a = residual_.codes[bytes[at + j]];
      const Code& b = residual_.codes[bytes[at + j + 1]];
      streams_[0]->put(a.length + b.length, (a.bits << b.length) | b.bits);
    }
    if (j < c) put(0, residual_.codes[bytes[at + j]]);
  } else {
    for (int32_t j = 0; j < c; ++j) put(stream_of_byte_[j], residual_.codes[bytes[at + j]]);
  }
  at += c;
  if (tag && !info_.tag_first) put(0, tag_.codes[bytes[at]]);
}

}  // namespace alla
