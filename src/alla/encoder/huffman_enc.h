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
  bool complete_ = false;
};

}  // namespace alla
