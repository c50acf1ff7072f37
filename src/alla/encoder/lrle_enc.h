// The encoder's reference model: for each position of a coded line, the
// longest run one of the five references predicts, or a literal unit with
// its residual against the predicting reference.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "alla/common/referer.h"
#include "alla/common/unaligned.h"
#include "alla/encoder/in_image_buffer.h"
#include "alla/encoder/run_index.h"

namespace alla {

// The units of type U that a word of eight bytes holds, and the word made
// of one unit repeated.
template <class U>
constexpr int32_t kUnitsPerWord = static_cast<int32_t>(sizeof(uint64_t) / sizeof(U));

template <class U>
inline uint64_t replicate(U v) {
  uint64_t w = v;
  for (size_t bits = sizeof(U) * 8; bits < 64; bits *= 2) w |= w << bits;
  return w;
}

// The equal units the first differing byte of a nonzero difference word
// leaves before it.
template <class U>
inline int32_t equal_units(uint64_t difference) {
  return static_cast<int32_t>(std::countr_zero(difference) / 8 / sizeof(U));
}

class Predictor : public Referer {
 public:
  explicit Predictor(const Info& info) : Referer(info) {}

  // Whole words of eight bytes from unit p to the line end, where runs are
  // compared a word at a time; the rest goes unit by unit (all of it on a
  // big-endian host).
  template <class U>
  int32_t words_from(int32_t p) const {
    return std::endian::native == std::endian::little ? (info_.units_per_line - p) / kUnitsPerWord<U> : 0;
  }

  // Whole storage units of type U compared at once, eight bytes at a time
  // inside the line; the sentinel after the line end stops every run.
  template <class U>
  int32_t run_length(int32_t p) const {
    const uint8_t* cur = current_ + p * sizeof(U);
    const uint8_t* ref = source_ + p * sizeof(U);
    const int32_t words = words_from<U>(p);
    switch (mode_) {
      case kModeCopy:
        return copy_run_length<U>(p);
      case kModeRepeat:
        return repeated<U>(cur, load_unit<U>(ref), words);
      case kModeRuc: {
        const U first = load_unit<U>(recent_[0]);
        return repeated<U>(cur, load_unit<U>(ref) == first ? load_unit<U>(recent_[1]) : first, words);
      }
      default:
        return 0;
    }
  }

  // The run of a copy, or of a repeat: a repeat's source is the unit to
  // its left, so comparing unit by unit with the source is the same test.
  // Short runs, the usual ones, end within the first word.
  template <class U>
  int32_t copy_run_length(int32_t p) const {
    const uint8_t* cur = current_ + p * sizeof(U);
    const uint8_t* ref = source_ + p * sizeof(U);
    const int32_t words = words_from<U>(p);
    int32_t r = 0;
    if (words > 0) {
      const uint64_t d = load_unit<uint64_t>(cur) ^ load_unit<uint64_t>(ref);
      if (d) return equal_units<U>(d);
      r = kUnitsPerWord<U>;
      for (int32_t k = 1; k + 4 <= words; k += 4, r += 4 * kUnitsPerWord<U>) {
        const uint8_t* c = cur + r * sizeof(U);
        const uint8_t* f = ref + r * sizeof(U);
        if ((load_unit<uint64_t>(c) ^ load_unit<uint64_t>(f)) | (load_unit<uint64_t>(c + 8) ^ load_unit<uint64_t>(f + 8)) |
            (load_unit<uint64_t>(c + 16) ^ load_unit<uint64_t>(f + 16)) |
            (load_unit<uint64_t>(c + 24) ^ load_unit<uint64_t>(f + 24)))
          break;
      }
      for (int32_t k = r / kUnitsPerWord<U>; k < words; ++k, r += kUnitsPerWord<U>) {
        const uint64_t d2 = load_unit<uint64_t>(cur + r * sizeof(U)) ^ load_unit<uint64_t>(ref + r * sizeof(U));
        if (d2) return r + equal_units<U>(d2);
      }
    }
    while (load_unit<U>(cur + r * sizeof(U)) == load_unit<U>(ref + r * sizeof(U))) ++r;
    return r;
  }

  // Whether the reference predicts unit c at p at all (a run of at least
  // one): run_length is 0 exactly when this is false.
  template <class U>
  bool predicts(int32_t p, U c) const {
    const U ref = load_unit<U>(source_ + p * sizeof(U));
    switch (mode_) {
      case kModeCopy:
      case kModeRepeat:
        return ref == c;
      case kModeRuc: {
        const U first = load_unit<U>(recent_[0]);
        return c == (ref == first ? load_unit<U>(recent_[1]) : first);
      }
      default:
        return false;
    }
  }

  void residual(int32_t p, uint8_t* out) const {
    const int32_t s = info_.storage_per_unit;
    const uint8_t* cur = current_ + p * s;
    const uint8_t* ref = source_ + p * s;
    const int32_t u = info_.bytes_per_unit;
    if (info_.tag_bit == 0 && info_.differ_type == 1) {
      if (u == 4) {
        // CMYK: four differences modulo 256 without a borrow between bytes.
        constexpr uint32_t kHigh = 0x80808080u;
        const uint32_t a = load_unit<uint32_t>(cur), b = load_unit<uint32_t>(ref);
        const uint32_t d = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
        store_unit(out, d);
        return;
      }
      if (u == 1) {
        out[0] = static_cast<uint8_t>(cur[0] - ref[0]);
        return;
      }
      // The usual case: colour bytes only, differences modulo 256.
      for (int32_t i = 0; i < u; ++i) out[i] = static_cast<uint8_t>(cur[i] - ref[i]);
      return;
    }
    residual_by_type(cur, ref, out);
  }

 private:
  // Units from cur on that equal v.
  template <class U>
  static int32_t repeated(const uint8_t* cur, U v, int32_t words) {
    if (load_unit<U>(cur) != v) return 0;
    const uint64_t pattern = replicate<U>(v);
    int32_t r = 0;
    for (int32_t k = 0; k + 4 <= words; k += 4, r += 4 * kUnitsPerWord<U>) {
      const uint8_t* c = cur + r * sizeof(U);
      if ((load_unit<uint64_t>(c) ^ pattern) | (load_unit<uint64_t>(c + 8) ^ pattern) |
          (load_unit<uint64_t>(c + 16) ^ pattern) | (load_unit<uint64_t>(c + 24) ^ pattern))
        break;
    }
    for (int32_t k = r / kUnitsPerWord<U>; k < words; ++k, r += kUnitsPerWord<U>) {
      const uint64_t d = load_unit<uint64_t>(cur + r * sizeof(U)) ^ pattern;
      if (d) return r + equal_units<U>(d);
    }
    while (load_unit<U>(cur + r * sizeof(U)) == v) ++r;
    return r;
  }

 public:
  void note_literal(int32_t p);
  void residual_by_type(const uint8_t* cur, const uint8_t* ref, uint8_t* out) const;
  const uint8_t* unit_at(int32_t p) const { return source_ + p * info_.storage_per_unit; }
};

// The pending state: a run (order 0..4, value its length), a literal
// (order 5, the residual bytes) or nothing (order 6).
struct Token {
  int32_t order;
  int32_t value;
};

class LrleEnc : public Lrle {
 public:
  explicit LrleEnc(const Info& info);
  ~LrleEnc() override;

  bool ok() const { return Lrle::ok() && index_; }
  bool take_line(int32_t slot);
  // Builds every reference's run index of the current line, for a search
  // of one-byte units whose references all copy or repeat.
  void index_runs();
  void set_sentinel();
  void restore_sentinel();

  // Copies: every reference copies or repeats (copies_only()), which the
  // caller decides once a line. Indexed: so do they, the units are bytes
  // and index_runs() has built the line's run indexes.
  template <class U, bool Copies = false, bool Indexed = false>
  Token next_token(int32_t p) {
    static_assert(!Indexed || (Copies && sizeof(U) == 1));
    const bool copies_only = Copies || copies_only_;
    const int32_t limit = info_.max_run;
    int32_t best = 0;
    int32_t best_k = -1;
    int32_t chosen = -1;
    // Most units of a busy picture are predicted by none of the references:
    // one comparison each finds out, and only those that predict the unit
    // count their runs (a run of 0 never wins).
    const U c = load_unit<U>(in_->current_line() + p * sizeof(U));  // the unit to code
    unsigned hits = 0;
    if constexpr (Indexed) {
      for (int32_t k = 0; k < 5; ++k) hits |= static_cast<unsigned>(run_index_has(index_of_[k], p)) << k;
    } else if (copies_only) {
      // Copy and repeat both compare with the unit at the source: no branch.
      for (int32_t k = 0; k < 5; ++k)
        hits |= static_cast<unsigned>(load_unit<U>(sources_[k] + p * sizeof(U)) == c) << k;
    } else {
      for (int32_t k = 0; k < 5; ++k) hits |= static_cast<unsigned>(pred(k)->predicts<U>(p, c)) << k;
    }
    const uint8_t* line = in_->current_line();
    while (hits) {
      const int32_t k = std::countr_zero(hits);
      hits &= hits - 1;
      // A copy or repeat run beats the best only if it predicts the unit
      // where the best one stopped (the sentinel at the line end stops all).
      int32_t r;
      if constexpr (Indexed) {
        // The index holds no unit from the line end on.
        if (best > 0 && !run_index_has(index_of_[k], p + best)) continue;
        r = run_index_length(index_of_[k], p);
      } else {
        const size_t stop = static_cast<size_t>(p + best) * sizeof(U);
        if (best > 0 && copies_only && load_unit<U>(sources_[k] + stop) != load_unit<U>(line + stop)) continue;
        r = copies_only ? pred(k)->copy_run_length<U>(p) : pred(k)->run_length<U>(p);
      }
      if (r >= limit) {
        best = limit;
        chosen = k;
        break;
      }
      if (r > best) {
        best = r;
        best_k = k;
      }
    }
    if (chosen < 0) chosen = best_k;
    if (chosen < 0) {
      last_order_ = kOrderLiteral;
      if (Indexed && literal_source_) {
        residual_[0] = static_cast<uint8_t>(line[p] - literal_source_[p]);
      } else {
        pred(5)->residual(p, residual_);
      }
      if (!copies_only) static_cast<Predictor*>(refs_[ruc_position_])->note_literal(p);
      offset_ = 0;
      return {last_order_, 0};
    }
    if constexpr (Indexed) {
      move_indexes_to_front(chosen);
    } else {
      move_sources_to_front(chosen);
    }
    last_order_ = chosen - offset_;
    last_value_ = best;
    return {last_order_, last_value_};
  }

  template <class U>
  Token extend_run() {
    if (last_order_ <= 4) {
      const int64_t sum = int64_t{last_value_} + pred(0)->run_length<U>(0);
      last_value_ = static_cast<int32_t>(sum < info_.max_run ? sum : info_.max_run);
    }
    return {last_order_, last_value_};
  }

  // After a run token: the reference that just ran cannot continue at the
  // next position unless its run hit max_run or it is the RUC.
  // Copies: no reference of the line is the RUC.
  template <bool Copies>
  void set_offset_after_run_of(int32_t run) {
    offset_ = run == info_.max_run || (!Copies && at_position(0)->kind() == kKindRuc) ? 0 : 1;
  }
  void set_offset_after_run(int32_t run) {
    offset_ = run == info_.max_run || at_position(0)->kind() == kKindRuc ? 0 : 1;
  }
  void end_pending() { last_order_ = kOrderMarker; }
  bool copies_only() const { return copies_only_; }
  Token state() const { return {last_order_, last_value_}; }
  const uint8_t* residual() const { return residual_; }
  InImageBuffer* input() const { return in_; }
  // Real bytes of every unit of the current line take the byte; padding stays zero.
  void fill_current_line(uint8_t byte);

 private:
  Predictor* pred(int32_t position) const { return static_cast<Predictor*>(at_position(position)); }

  // The entry at index of a list kept in order moves to the front, by
  // masks, not a branch: which reference ran is up to the data.
  template <class T>
  static void move_entry_to_front(const T* (&list)[5], int32_t index) {
    uintptr_t o[5];
    for (int32_t i = 0; i < 5; ++i) o[i] = reinterpret_cast<uintptr_t>(list[i]);
    const uintptr_t front = o[index];
    for (int32_t i = 4; i > 0; --i) {
      const uintptr_t shift = uintptr_t{0} - static_cast<uintptr_t>(i <= index);
      list[i] = reinterpret_cast<const T*>((o[i - 1] & shift) | (o[i] & ~shift));
    }
    list[0] = reinterpret_cast<const T*>(front);
  }

  // move_to_front, and the same move of the sources in order.
  void move_sources_to_front(int32_t index) {
    move_to_front(index);
    move_entry_to_front(sources_, index);
  }

  // move_to_front, and the same move of the run indexes in order (the
  // sources are not read on an indexed line).
  void move_indexes_to_front(int32_t index) {
    move_to_front(index);
    move_entry_to_front(index_of_, index);
  }

  InImageBuffer* in_ = nullptr;
  // Five run indexes of run_index_words(units_per_line) words each, from
  // the record's allocator.
  uint64_t* index_ = nullptr;
  // The run index of the reference at each order position; built with an
  // indexed line.
  const uint64_t* index_of_[5] = {};
  // On an indexed line whose residuals are plain differences of one byte,
  // the source of the literal predictor (which no run moves), else null.
  const uint8_t* literal_source_ = nullptr;
  // The source of the reference at each order position, one load from
  // the unit it predicts; taken with each line.
  const uint8_t* sources_[5] = {};
  // Every reference copies or repeats (none is the RUC or unused); set with
  // each line.
  bool copies_only_ = false;
};

}  // namespace alla
