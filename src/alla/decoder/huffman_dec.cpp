#include "alla/decoder/huffman_dec.h"

namespace alla {

HuffmanDec::HuffmanDec(const Info& info) : info_(info) {
  streams_ = info_.five_streams ? 5 : 1;
  for (int32_t k = streams_ - 1; k >= 0; --k) {
    if (failed(info_.error)) return;
    buffers_[k] = create<InCodeBuffer>(info_.allocator, info_, info_.code_buffer_bytes, k);
    if (!buffers_[k] || !buffers_[k]->ok()) return;
  }
  for (int k = 0; k < 5; ++k) readers_[k] = info_.five_streams ? buffers_[k] : buffers_[0];

  set_order(1, info_.error);
  set_run(info_, info_.error);
  set_error(info_, info_.error);
  set_tag(info_, info_.error);
  set_marker(info_, info_.error);
  if (failed(info_.error)) return;

  const int32_t sizes[5] = {kOrderGroups, kRunGroups, kErrorGroups, kTagGroups, kMarkerGroups};
  const int32_t firsts[5] = {0, 1, -128, 0, 0};
  const Group* rows[5] = {order_rows_, run_rows_, error_rows_, tag_rows_, marker_rows_};
  for (int t = 0; t < 5; ++t) {
    tables_[t].groups = sizes[t];
    tables_[t].lookup_size = info_.table_sizes[t] > 0 && info_.table_sizes[t] <= 64 ? info_.table_sizes[t] : 64;
    tables_[t].first = firsts[t];
    tables_[t].rows = rows[t];
    if (!build_lookup(tables_[t])) return;
  }
  const int32_t c = info_.colour_bytes();
  for (int32_t j = 0; j < c && j < 8; ++j) reader_of_byte_[j] = stream_of_byte(j, c);
  complete_ = true;
}

HuffmanDec::~HuffmanDec() {
  for (int k = 4; k >= 0; --k) destroy(info_.allocator, buffers_[k]);
}

bool HuffmanDec::build_lookup(DecodeTable& table) {
  for (int32_t i = 0; i < table.lookup_size; ++i) {
    int32_t slot = -1;
    for (int32_t g = 0; g < table.groups; ++g) {
      const int32_t len = table.rows[g].prefix_length;
      if (len == 0 || ((i >> (6 - len)) & ((1 << len) - 1)) == table.rows[g].prefix) {
        slot = g;
        break;
      }
    }
    if (slot < 0) {
      report(info_.error, kHuffUndefinedCode);
      return false;
    }
    table.lookup[i][0] = static_cast<uint8_t>(slot);
    table.lookup[i][1] = static_cast<uint8_t>(table.rows[slot].prefix_length);
  }
  return true;
}

int32_t HuffmanDec::decode(const DecodeTable& table, InCodeBuffer& reader) {
  const uint32_t i = reader.read_bits(6) & static_cast<uint32_t>(table.lookup_size - 1);
  const Group& g = table.rows[table.lookup[i][0]];
  reader.unread_bits(6 - table.lookup[i][1]);
  if (g.sign) {
    const uint32_t s = reader.read_sign();
    const int32_t v = g.base + static_cast<int32_t>(reader.read_bits(g.extra));
    return s ? -v : v;
  }
  const int32_t v = g.base + static_cast<int32_t>(reader.read_bits(g.extra));
  return g.lowest < 0 ? -v : v;
}

void HuffmanDec::switch_order_table() {
  set_order(order_table_ == 1 ? 2 : 1, info_.error);
  tables_[kOrder].rows = order_rows_;
  build_lookup(tables_[kOrder]);
}

void HuffmanDec::read_symbol(Symbol& symbol) {
  symbol.order = decode(tables_[kOrder], *readers_[0]);
  if (symbol.order == kOrderLiteral) {
    int32_t at = 0;
    const bool tag = info_.tag_bit != 0;
    if (tag && info_.tag_first) symbol.residual[at++] = static_cast<uint8_t>(decode(tables_[kTag], *readers_[0]));
    const int32_t c = info_.colour_bytes();
    for (int32_t j = 0; j < c; ++j)
      symbol.residual[at++] = static_cast<uint8_t>(decode(tables_[kError], *readers_[reader_of_byte_[j]]));
    if (tag && !info_.tag_first) symbol.residual[at++] = static_cast<uint8_t>(decode(tables_[kTag], *readers_[0]));
  } else if (symbol.order == kOrderMarker) {
    symbol.value = decode(tables_[kMarker], *readers_[0]);
  } else {
    symbol.value = decode(tables_[kRun], *readers_[0]);
  }
}

void HuffmanDec::read_bytes(uint8_t* out, int32_t n) {
  for (int32_t i = 0; i < n && !failed(info_.error); ++i) out[i] = read_byte();
}

void HuffmanDec::align() {
  for (int k = 0; k < streams_; ++k) buffers_[k]->align();
}

void HuffmanDec::reset() {
  set_order(1, info_.error);
  tables_[kOrder].rows = order_rows_;
  build_lookup(tables_[kOrder]);
  for (int k = 0; k < streams_; ++k) buffers_[k]->reset();
}

void HuffmanDec::set_callback_in(Callback callback, void* const data[5]) {
  info_.callback_in = callback;
  for (int k = 0; k < streams_; ++k) buffers_[k]->set_callback_in(callback, data ? data[k] : nullptr);
}

int32_t HuffmanDec::read_ahead_bytes_of(int32_t stream) const {
  if (stream < 0 || stream >= streams_) return 0;
  return buffers_[stream]->read_ahead();
}

int32_t HuffmanDec::consumed_bytes_of(int32_t stream) const {
  if (stream < 0 || stream >= streams_) return 0;
  return buffers_[stream]->used_bytes();
}

int32_t HuffmanDec::copy_read_ahead(uint8_t* out) {
  int32_t n = 0;
  for (int k = 0; k < streams_; ++k) n += buffers_[k]->copy_read_ahead(out + n);
  return n;
}

}  // namespace alla
