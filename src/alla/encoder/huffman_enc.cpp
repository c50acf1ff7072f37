/*
 * Turns orders, runs, residuals, tags and markers into prefix codes and packs them into one output
 * buffer or five. The constructor makes the buffers, takes the group rows of the chosen tables and
 * works out the codes ahead, so that writing a symbol is a lookup. The order table alone changes
 * while lines are coded: it is judged after a line, and a switch is announced in the stream.
 * Failures gather in the error record of info_, and complete_ is set only when construction
 * reaches its end.
 */
#include "alla/encoder/huffman_enc.h"

#include <cstdlib>

namespace alla {

HuffmanEnc::HuffmanEnc(const Info& info) : info_(info) {
  const int32_t n = info_.five_streams ? 5 : 1;
  for (int32_t j = n - 1; j >= 0; --j) {
    if (failed(info_.error)) return;
    buffers_[j] = create<OutCodeBuffer>(info_.allocator, info_, info_.code_buffer_bytes, j);
    if (!buffers_[j] || !buffers_[j]->ok()) return;
  }
  // With one stream all five slots lead to buffer 0, so writers need not ask. buffers_ holds each
  // buffer once, for aligning, flushing and destroying.
  for (int j = 0; j < 5; ++j) streams_[j] = info_.five_streams ? buffers_[j] : buffers_[0];

  set_order(1, info_.error);
  set_run(info_, info_.error);
  set_error(info_, info_.error);
  set_tag(info_, info_.error);
  set_marker(info_, info_.error);
  if (failed(info_.error)) return;

  order_ = CodeTable{kOrderGroups, info_.table_sizes[0], 0, order_rows_, {}};
  run_ = CodeTable{kRunGroups, info_.table_sizes[1], 1, run_rows_, {}};
  residual_ = CodeTable{kErrorGroups, info_.table_sizes[2], -128, error_rows_, {}};
  marker_ = CodeTable{kMarkerGroups, info_.table_sizes[3], 0, marker_rows_, {}};
  tag_ = CodeTable{kTagGroups, info_.table_sizes[4], 0, tag_rows_, {}};
  build_codes(order_);
  build_codes(run_);
  build_codes(residual_);
  build_codes(tag_);
  build_codes(marker_);
  const int32_t c = info_.colour_bytes();
  for (int32_t j = 0; j < c && j < 8; ++j) stream_of_byte_[j] = info_.five_streams ? stream_of_byte(j, c) : 0;
  grey_one_stream_ = !info_.five_streams && !info_.tag_bit && c == 1;
  complete_ = !failed(info_.error);
}

HuffmanEnc::~HuffmanEnc() {
  for (int j = 4; j >= 0; --j) destroy(info_.allocator, buffers_[j]);
}

int32_t HuffmanEnc::get_group(const Group* rows, int32_t v, int32_t groups, ErrorRecord* error) {
  for (int32_t g = 0; g < groups; ++g)
    if (rows[g].lowest <= v && v <= rows[g].highest) return g;
  report(error, kHuffUndefinedSymbol);
  return -1;
}

// The code is prefix, sign bit if the row has one, then the distance from the base in magnitude.
// For -3 in a row with prefix 011, a sign, one extra bit and base 2: 01100, with the sign 01110,
// plus 1 gives 01111.
HuffmanEnc::Code HuffmanEnc::code_of(const Group& row, int32_t v) {
  Code c;
  c.length = static_cast<uint8_t>(row.prefix_length + row.sign + row.extra);
  c.bits = static_cast<uint32_t>(row.prefix) << (row.extra + row.sign);
  if (row.sign && v < 0) c.bits |= 1u << row.extra;
  c.bits += static_cast<uint32_t>(std::abs(v) - std::abs(row.base));
  return c;
}

void HuffmanEnc::build_codes(CodeTable& table) {
  for (int32_t v = table.first; v < table.first + table.symbols; ++v) {
    const int32_t g = get_group(table.rows, v, table.groups, info_.error);
    if (g < 0) return;
    // The low 8 bits index the table: residual -1 lands in slot 255, and run 256 in slot 0, which
    // is free because runs start at 1.
    table.codes[v & 255] = code_of(table.rows[g], v);
  }
}

void HuffmanEnc::select_order(int32_t table) {
  set_order(table, info_.error);
  order_.rows = order_rows_;
  build_codes(order_);
}

void HuffmanEnc::put_marker(int32_t marker) {
  const Code& o = order_.codes[kOrderMarker];
  const Code& m = marker_.codes[marker & 255];
  streams_[0]->put(o.length + m.length, (o.bits << m.length) | m.bits);
}

// Writes at the current bit position; a caller that needs whole bytes aligns first. With n of 0
// the pointer is not read.
void HuffmanEnc::put_bytes(const uint8_t* bytes, int32_t n) {
  for (int32_t i = 0; i < n; ++i) streams_[0]->put(8, bytes[i]);
}

void HuffmanEnc::align() {
  for (auto* b : buffers_)
    if (b) b->align();
}

void HuffmanEnc::judge_order_table() {
  int32_t next = order_table_;
  if (order_table_ == 2 && order_balance_ > 8) next = 1;
  else if (order_table_ == 1 && order_balance_ < -8) next = 2;
  if (next != order_table_) {
    // The marker goes out while the old table is in force. A run still pending in CoreEnc is not
    // written here, so it follows the marker and is coded in the new table.
    put_marker(kMarkerSwitch);
    select_order(next);
  }
  // Cleared after each judged line, so two lines of -8 do not add up to a switch.
  order_balance_ = 0;
}

bool HuffmanEnc::any_bits() const {
  for (auto* b : buffers_)
    if (b && b->bit_count() > 0) return true;
  return false;
}

int32_t HuffmanEnc::coded_bytes(int32_t slot) const {
  // With one stream, slots 1 to 4 count as 0, so a sum over five slots does not count buffer 0
  // again.
  if (slot < 0 || slot > 4 || (slot > 0 && !info_.five_streams)) return 0;
  return buffers_[slot]->coded_bytes();
}

int32_t HuffmanEnc::flush_all() {
  int32_t total = 0;
  bool ok = true;
  for (int j = 4; j >= 0; --j) {
    if (!buffers_[j]) continue;
    const int32_t n = buffers_[j]->flush_buffer();
    // The other buffers are still flushed after a failure; the spoiled total is then dropped for
    // -1.
    if (n < 0) ok = false;
    total += n;
  }
  return ok ? total : -1;
}

void HuffmanEnc::reset() {
  select_order(1);
  for (auto* b : buffers_)
    if (b) b->reset();
  order_balance_ = 0;
}

void HuffmanEnc::set_callback_out(Callback callback, void* const data[5]) {
  info_.callback_out = callback;
  for (int j = 0; j < 5; ++j)
    if (buffers_[j]) buffers_[j]->set_callback_out(callback, data ? data[j] : nullptr);
}

}  // namespace alla
