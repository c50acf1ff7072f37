#include "alla/decoder/lrle_dec.h"

#include <algorithm>
#include <cstring>

#include "alla/common/unaligned.h"

namespace alla {

namespace {

uint8_t combine(int32_t type, uint8_t predicted, uint8_t residual) {
  switch (type) {
    case 1: return static_cast<uint8_t>(predicted + residual);
    case 2: return static_cast<uint8_t>(predicted ^ residual);
    default: return residual;
  }
}

// n bytes from src to dst as memmove would; short runs, the usual ones,
// without a library call: both loads come before both stores.
inline void move_bytes(uint8_t* dst, const uint8_t* src, int32_t n) {
  if (n > 16) {
    std::memmove(dst, src, static_cast<size_t>(n));
  } else if (n >= 8) {
    const uint64_t a = load_unit<uint64_t>(src), b = load_unit<uint64_t>(src + n - 8);
    store_unit(dst, a);
    store_unit(dst + n - 8, b);
  } else if (n >= 4) {
    const uint32_t a = load_unit<uint32_t>(src), b = load_unit<uint32_t>(src + n - 4);
    store_unit(dst, a);
    store_unit(dst + n - 4, b);
  } else if (n >= 2) {
    const uint16_t a = load_unit<uint16_t>(src), b = load_unit<uint16_t>(src + n - 2);
    store_unit(dst, a);
    store_unit(dst + n - 2, b);
  } else if (n == 1) {
    *dst = *src;
  }
}

// n bytes of dst take the d-byte pattern at pattern, repeated (the last
// repetition cut short): the first d bytes are copied, then the bytes
// written so far are copied on, doubling each time. pattern must not
// overlap the first d bytes of dst.
void repeat_pattern(uint8_t* dst, const uint8_t* pattern, int32_t d, int32_t n) {
  if (n <= 0) return;
  if (n <= 64 && (d == 1 || d == 2 || d == 4 || d == 8)) {
    // A word of the pattern, stored whole; the tail starts on a pattern
    // boundary and takes the word's first bytes.
    uint8_t first[8] = {};
    copy_unit(first, pattern, d);
    uint64_t word = load_unit<uint64_t>(first);
    for (int32_t bits = d * 8; bits < 64; bits *= 2) word |= word << bits;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) store_unit(dst + i, word);
    uint8_t bytes[8];
    store_unit(bytes, word);
    for (int32_t k = 0; i < n; ++i, ++k) dst[i] = bytes[k];
    return;
  }
  if (d == 1) {
    std::memset(dst, pattern[0], static_cast<size_t>(n));
    return;
  }
  int32_t have = std::min(d, n);
  std::memcpy(dst, pattern, static_cast<size_t>(have));
  while (have < n) {
    const int32_t k = std::min(have, n - have);
    std::memcpy(dst + have, dst, static_cast<size_t>(k));
    have += k;
  }
}

// The huffman decoder's own reads (layouts of several streams).
class DirectReader {
 public:
  explicit DirectReader(HuffmanDec& h) : h_(h) {}
  int32_t read_order() { return h_.read_order(); }
  int32_t read_run() { return h_.read_run(); }
  int32_t read_marker() { return h_.read_marker(); }
  void read_residuals(uint8_t* residual) { h_.read_residuals(residual); }

 private:
  HuffmanDec& h_;
};

}  // namespace

void Distributor::distribute_run(int32_t p, int32_t n) {
  const int32_t u = info_.bytes_per_unit;
  uint8_t* dst = current_ + p;
  const uint8_t* src = source_ + p;
  switch (mode_) {
    case kModeCopy:
      if (src < dst && dst - src < n) {
        // A nearby source to the left replicates its pattern.
        repeat_pattern(dst, src, static_cast<int32_t>(dst - src), n);
      } else {
        move_bytes(dst, src, n);
      }
      break;
    case kModeRepeat: {
      // Most runs of a busy picture are one unit long.
      if (n == u) {
        copy_unit(dst, src, u);
        break;
      }
      uint8_t unit[8];
      copy_unit(unit, src, u);
      repeat_pattern(dst, unit, u, n);
      break;
    }
    case kModeRuc: {
      const uint8_t* colour = std::memcmp(src, recent_[0], static_cast<size_t>(u)) == 0 ? recent_[1] : recent_[0];
      uint8_t unit[8];
      copy_unit(unit, colour, u);
      repeat_pattern(dst, unit, u, n);
      break;
    }
    default:
      report(info_.error, kRefererNotInUse);
      break;
  }
}

void Distributor::choose_chunks() {
  const int32_t u = info_.bytes_per_unit;
  chunk_step_ = -1;
  if (mode_ == kModeRepeat && (u == 1 || u == 2 || u == 4)) chunk_step_ = 0;
  // A nearby source to the left repeats its pattern, or would be loaded
  // before this run's chunks are stored (distribute_run).
  const ptrdiff_t distance = current_ - source_;
  if (mode_ == kModeCopy && !(distance > 0 && distance < 64)) chunk_step_ = 16;
}

void Distributor::record_literal(int32_t position) {
  if (mode_ != kModeRuc) return;
  const int32_t u = info_.bytes_per_unit;
  std::memcpy(recent_[0], recent_[1], sizeof recent_[0]);
  copy_unit(recent_[1], current_ + position * u, u);
}

void Distributor::reconstruct_literal(int32_t position, const uint8_t* residual) {
  const int32_t u = info_.bytes_per_unit;
  uint8_t* dst = current_ + position * u;
  const uint8_t* pred = source_ + position * u;
  uint8_t unit[8];
  for (int32_t i = 0; i < u; ++i) unit[i] = combine(info_.differ_type, pred[i], residual[i]);
  if (info_.tag_bit) {
    const int32_t t = info_.tag_first ? 0 : u - 1;
    unit[t] = static_cast<uint8_t>(combine(info_.tag_differ_type, pred[t], residual[t]) & tag_mask_);
  }
  copy_unit(dst, unit, u);
}

LrleDec::LrleDec(const Info& info) : Lrle(info) {
  if (failed(info_.error)) return;
  out_ = create<OutImageBuffer>(info_.allocator, info_);
  image_ = out_;
  if (!out_ || !out_->ok()) return;
  create_references<Distributor>();
  if (!ok()) return;
  reset();
  uniform_lines_ = info_.h_sampling == 1 && info_.v_sampling == 1;
}

int32_t LrleDec::continue_run() {
  if (last_order_ > 4 || last_value_ <= 0) {
    current_.known = false;  // tokens write this line
    return 0;
  }
  const int32_t n = std::min(info_.units_per_line, last_value_);
  const int32_t u = info_.bytes_per_unit;
  if (!run_changes_nothing(*ref(0), 0, n)) ref(0)->distribute_run(0, n * u);
  last_value_ -= n;
  return n;
}

bool LrleDec::run_changes_nothing(const Distributor& r, int32_t position, int32_t n) {
  if (!uniform_lines_) return false;
  const int32_t u = info_.bytes_per_unit;
  uint64_t value = 0;
  bool uniform = false;
  if (r.mode() == kModeRepeat) {
    // The unit to the left: the margin at the line start, else a unit of
    // this line (its value throughout when that is known).
    std::memcpy(&value, r.current_line() + position * u - u, static_cast<size_t>(u));
    uniform = true;
  } else if (r.mode() == kModeCopy && r.source() == image_->previous_line()) {
    uniform = previous_.known;
    value = previous_.unit;
  }
  if (current_.known && uniform && value == current_.unit) return true;
  current_ = Uniform{uniform && position == 0 && n == info_.units_per_line, value};
  return false;
}

int32_t LrleDec::decode_tokens(HuffmanDec& huffman, Symbol& symbol, int32_t position) {
  if (huffman.one_stream()) return decode_tokens_with<HuffmanDec::Local>(huffman, symbol, position);
  return decode_tokens_with<DirectReader>(huffman, symbol, position);
}

// The reader is made here, not passed in, so that its state can stay in
// registers: the loop's calls never see its address.
template <class Reader>
int32_t LrleDec::decode_tokens_with(HuffmanDec& decoder, Symbol& symbol, int32_t position) {
  Reader huffman(decoder);
  const int32_t upl = info_.units_per_line;
  const int32_t u = info_.bytes_per_unit;
  const ErrorRecord* error = info_.error;
  // The predictor and the RUC stay the same reference for the whole line:
  // only a marker (carried out by the core) moves them.
  Distributor* predictor = ref(5);
  Distributor* ruc = static_cast<Distributor*>(refs_[ruc_position_]);
  const bool ruc_records = ruc->mode() == kModeRuc;
  // Without a tag the literal is its residual combined byte by byte.
  const bool plain = info_.tag_bit == 0;
  const int32_t type = info_.differ_type;
  const int32_t line_bytes = info_.bytes_per_line;
  for (int32_t k = 0; k < 5; ++k) static_cast<Distributor*>(refs_[k])->choose_chunks();
  while (position < upl) {
    const int32_t order = huffman.read_order();
    if (order == kOrderLiteral) {
      uint8_t residual[8] = {};
      huffman.read_residuals(residual);
      if (failed(error)) {
        symbol.order = order;
        return position;
      }
      last_order_ = kOrderLiteral;
      current_.known = false;
      std::memcpy(residual_, residual, sizeof residual_);
      if (plain) {
        uint8_t* dst = predictor->current_line() + position * u;
        const uint8_t* pred = predictor->source() + position * u;
        if (type == 1 && u == 4) {
          // CMYK: four sums modulo 256 without a carry between the bytes.
          const uint32_t p4 = load_unit<uint32_t>(pred), r4 = load_unit<uint32_t>(residual);
          store_unit(dst, ((p4 & 0x7F7F7F7Fu) + (r4 & 0x7F7F7F7Fu)) ^ ((p4 ^ r4) & 0x80808080u));
          offset_ = 0;
          if (ruc_records) ruc->record_literal(position);
          ++position;
          continue;
        }
        switch (type) {
          case 1:
            for (int32_t i = 0; i < u; ++i) dst[i] = static_cast<uint8_t>(pred[i] + residual[i]);
            break;
          case 2:
            for (int32_t i = 0; i < u; ++i) dst[i] = static_cast<uint8_t>(pred[i] ^ residual[i]);
            break;
          default:
            for (int32_t i = 0; i < u; ++i) dst[i] = residual[i];
            break;
        }
      } else {
        predictor->reconstruct_literal(position, residual);
      }
      offset_ = 0;
      if (ruc_records) ruc->record_literal(position);
      ++position;
      continue;
    }
    if (order == kOrderMarker) {
      symbol.order = order;
      symbol.value = huffman.read_marker();
      if (!failed(error)) last_order_ = kOrderMarker;
      return position;
    }
    const int32_t length = huffman.read_run();
    if (failed(error)) {
      symbol.order = order;
      return position;
    }
    const int32_t index = order + offset_;
    if (index > 4) {
      report(info_.error, kRefererNotInUse);
      last_order_ = kOrderMarker;
      return position;
    }
    Distributor* r = ref(index);
    last_order_ = index;
    offset_ = length == info_.max_run || r->kind() == kKindRuc ? 0 : 1;
    const int32_t n = std::min(upl - position, length);
    if (current_.known && run_changes_nothing(*r, position, n)) {
      // blank paper: the line holds the run's value already
    } else if (r->chunk_step() >= 0 && (position + n) * u + 64 <= line_bytes) {
      current_.known = false;
      r->distribute_chunks(position * u, n * u);
    } else {
      current_.known = false;
      r->distribute_run(position * u, n * u);
      if (failed(error)) {
        last_value_ = length - n;
        move_to_front(index);
        return position + n;
      }
    }
    last_value_ = length - n;
    move_to_front(index);
    position += n;
  }
  return position;
}

int32_t LrleDec::apply_symbol(const Symbol& symbol, int32_t position) {
  const int32_t u = info_.bytes_per_unit;
  last_order_ = symbol.order;
  current_.known = false;
  if (symbol.order == kOrderLiteral) {
    std::memcpy(residual_, symbol.residual, sizeof residual_);
    ref(5)->reconstruct_literal(position, symbol.residual);
    offset_ = 0;
    static_cast<Distributor*>(refs_[ruc_position_])->record_literal(position);
    return 1;
  }
  if (symbol.order == kOrderMarker) return 0;
  const int32_t index = symbol.order + offset_;
  const int32_t length = symbol.value;
  if (index > 4) {
    // Order 4 after a run names the predictor's slot, which holds no run
    // reference; a valid stream never does this.
    report(info_.error, kRefererNotInUse);
    last_order_ = kOrderMarker;
    return 0;
  }
  last_order_ = index;
  offset_ = length == info_.max_run || ref(index)->kind() == kKindRuc ? 0 : 1;
  const int32_t n = std::min(info_.units_per_line - position, length);
  ref(index)->distribute_run(position * u, n * u);
  last_value_ = length - n;
  move_to_front(index);
  return n;
}

}  // namespace alla
