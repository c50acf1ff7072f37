/*
 * Builds a prefix look-up for each of five code tables, derives a whole-code look-up from it, and
 * reads symbols through both. The header's inline decode tries the whole-code entry first and
 * falls back to decode_by_prefix, so the two must agree on value and on bits used. buffers_ owns
 * the streams, while readers_ only points into them. A changed order table needs its look-ups
 * rebuilt before the next read.
 */
#include "alla/decoder/huffman_dec.h"

namespace alla {

// Each early return leaves complete_ false, so ok() holds only after every buffer and look-up has
// been built.
HuffmanDec::HuffmanDec(const Info& info) : info_(info) {
  streams_ = info_.five_streams ? 5 : 1;
  for (int32_t k = streams_ - 1; k >= 0; --k) {
    if (failed(info_.error)) return;
    buffers_[k] = create<InCodeBuffer>(info_.allocator, info_, info_.code_buffer_bytes, k);
    if (!buffers_[k] || !buffers_[k]->ok()) return;
  }
  // With one stream all five readers share buffer 0, so work due once per buffer loops over
  // buffers_ up to streams_ instead.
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
  WholeCode* whole[5] = {order_whole_, run_whole_, error_whole_, tag_whole_, marker_whole_};
  // Must match the storage arrays in the header, since build_whole writes 1 << whole_bits entries:
  // 12 bits fill 4096.
  const int32_t whole_bits[5] = {6, 12, 12, 6, 7};
  for (int t = 0; t < 5; ++t) {
    tables_[t].groups = sizes[t];
    tables_[t].lookup_size = info_.table_sizes[t] > 0 && info_.table_sizes[t] <= 64 ? info_.table_sizes[t] : 64;
    tables_[t].first = firsts[t];
    tables_[t].rows = rows[t];
    tables_[t].whole = whole[t];
    tables_[t].whole_bits = whole_bits[t];
    if (!build_lookup(tables_[t])) return;
  }
  const int32_t c = info_.colour_bytes();
  for (int32_t j = 0; j < c && j < 8; ++j) reader_of_byte_[j] = stream_of_byte(j, c);
  colour_bytes_ = c;
  complete_ = true;
}

HuffmanDec::~HuffmanDec() {
  for (int k = 4; k >= 0; --k) destroy(info_.allocator, buffers_[k]);
}

// The first matching row wins, and a row of prefix length 0 matches every pattern, so rows after
// it are never reached. For a 2-bit prefix 10, pattern 100110 (38) gives 38 >> 4 = 2, a match.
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
  build_whole(table);
  return true;
}

// Each pattern decoded as decode_by_prefix would decode it: the 6-bit prefix
// look-up (masked to the look-up size), then sign and extra bits.
void HuffmanDec::build_whole(DecodeTable& table) {
  const int32_t k = table.whole_bits;
  for (uint32_t p = 0; p < (1u << k); ++p) {
    const uint32_t i = (p >> (k - 6)) & static_cast<uint32_t>(table.lookup_size - 1);
    const Group& g = table.rows[table.lookup[i][0]];
    const int32_t prefix = table.lookup[i][1];
    const int32_t length = prefix + g.sign + g.extra;
    WholeCode& c = table.whole[p];
    // The code does not fit in k bits; whole = 0 sends decode to the prefix path.
    if (length > k) {
      c = WholeCode{0, 0, 0};
      continue;
    }
    const uint32_t rest = p & ((1u << (k - prefix)) - 1);  // the bits after the prefix
    const int32_t after = k - prefix - g.sign;             // bits after the sign
    const uint32_t sign = g.sign ? (rest >> after) & 1 : 0;
    // With k = 12, a 3-bit prefix, a sign and 2 extra bits, after is 8 and the shift is 6, so all
    // 64 patterns sharing those first 6 bits get the same entry.
    const int32_t v = g.base + static_cast<int32_t>((rest >> (after - g.extra)) & ((1u << g.extra) - 1));
    // A row without a sign bit whose lowest is negative holds magnitudes, so its value is negated.
    const int32_t value = g.sign ? (sign ? -v : v) : (g.lowest < 0 ? -v : v);
    c = WholeCode{static_cast<int16_t>(value), static_cast<uint8_t>(length), 1};
  }
}

int32_t HuffmanDec::decode_by_prefix(const DecodeTable& table, InCodeBuffer& reader) {
  const uint32_t i = reader.read_bits(6) & static_cast<uint32_t>(table.lookup_size - 1);
  const Group& g = table.rows[table.lookup[i][0]];
  // Six bits were read whatever the prefix length; a 2-bit prefix gives 4 back for the sign and
  // extra bits.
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

// Fills either residual or value; the other keeps what the previous symbol left there.
void HuffmanDec::read_symbol(Symbol& symbol) {
  symbol.order = read_order();
  if (symbol.order == kOrderLiteral) {
    read_residuals(symbol.residual);
  } else if (symbol.order == kOrderMarker) {
    symbol.value = read_marker();
  } else {
    symbol.value = read_run();
  }
}

void HuffmanDec::read_bytes(uint8_t* out, int32_t n) {
  for (int32_t i = 0; i < n && !failed(info_.error); ++i) out[i] = read_byte();
}

void HuffmanDec::align() {
  for (int k = 0; k < streams_; ++k) buffers_[k]->align();
}

// Returns to order table 1, as after construction, because switch_order_table may have left table
// 2 active.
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

// Joins the streams' unused bytes in stream order; out needs room for their sum. The buffers count
// copied bytes as taken.
int32_t HuffmanDec::copy_read_ahead(uint8_t* out) {
  int32_t n = 0;
  for (int k = 0; k < streams_; ++k) n += buffers_[k]->copy_read_ahead(out + n);
  return n;
}

}  // namespace alla
