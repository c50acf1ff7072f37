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
  void read_bytes(uint8_t* out, int32_t n);
  uint8_t read_byte() { return static_cast<uint8_t>(readers_[0]->read_bits(8)); }
  void align();
  void reset();
  void set_callback_in(Callback callback, void* const data[5]);

  int32_t read_ahead_bytes_of(int32_t stream) const;
  int32_t consumed_bytes_of(int32_t stream) const;
  int32_t copy_read_ahead(uint8_t* out);

 private:
  struct DecodeTable {
    int32_t groups = 0;
    int32_t lookup_size = 0;
    int32_t first = 0;
    const Group* rows = nullptr;
    uint8_t lookup[256][2] = {};  // (group slot, prefix length) per 6-bit pattern
  };
  enum { kOrder, kRun, kError, kTag, kMarker };

  bool build_lookup(DecodeTable& table);
  int32_t decode(const DecodeTable& table, InCodeBuffer& reader);

  Info info_;
  int32_t streams_ = 1;
  InCodeBuffer* readers_[5] = {};
  InCodeBuffer* buffers_[5] = {};
  DecodeTable tables_[5];
  uint8_t reader_of_byte_[8] = {};  // reader of each colour byte's residual
  bool complete_ = false;
};

}  // namespace alla
