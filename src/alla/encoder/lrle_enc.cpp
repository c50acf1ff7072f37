/*
 * Prepares each coded line for the token search and computes the residuals of literal units.
 * take_line reads the units, points the five references, caches their sources by order position
 * and plants a sentinel past the line end. index_runs depends on those cached sources, so it must
 * follow take_line and precede any run moving a reference to the front. restore_sentinel later
 * puts the margin unit back.
 */
#include "alla/encoder/lrle_enc.h"

namespace alla {

namespace {

uint8_t difference(int32_t type, uint8_t cur, uint8_t ref) {
  switch (type) {
    case 1: return static_cast<uint8_t>(cur - ref);
    case 2: return static_cast<uint8_t>(cur ^ ref);
    default: return cur;
  }
}

}  // namespace

void Predictor::residual_by_type(const uint8_t* cur, const uint8_t* ref, uint8_t* out) const {
  const int32_t u = info_.bytes_per_unit;
  switch (info_.differ_type) {
    case 1:
      for (int32_t i = 0; i < u; ++i) out[i] = static_cast<uint8_t>(cur[i] - ref[i]);
      break;
    case 2:
      for (int32_t i = 0; i < u; ++i) out[i] = static_cast<uint8_t>(cur[i] ^ ref[i]);
      break;
    default:
      copy_unit(out, cur, u);
      break;
  }
  // The tag byte went through the colour rule above; it is computed again here by its own type and
  // cut to tag_bit bits.
  if (info_.tag_bit) {
    const int32_t t = info_.tag_first ? 0 : u - 1;
    out[t] = static_cast<uint8_t>(difference(info_.tag_differ_type, cur[t], ref[t]) & tag_mask_);
  }
}

void Predictor::note_literal(int32_t p) {
  if (mode_ != kModeRuc) return;
  const int32_t s = info_.storage_per_unit;
  // Slot 0 keeps the older of the last two literals, so the shift must come before slot 1 is
  // overwritten.
  std::memcpy(recent_[0], recent_[1], sizeof recent_[0]);
  copy_unit(recent_[1], current_ + p * s, s);
}

LrleEnc::LrleEnc(const Info& info) : Lrle(info) {
  if (failed(info_.error)) return;
  in_ = create<InImageBuffer>(info_.allocator, info_);
  image_ = in_;
  if (!in_ || !in_->ok()) return;
  create_references<Predictor>();
  if (!Lrle::ok()) return;
  index_ = static_cast<uint64_t*>(allocate(info_.allocator, run_index_bytes(info_.units_per_line)));
  if (!index_) return;
  reset();
  apply_initial_order();
  if (!failed(info_.error)) fill_background();
}

LrleEnc::~LrleEnc() {
  if (index_) release(info_.allocator, index_);
}

void LrleEnc::index_runs() {
  const int32_t upl = info_.units_per_line;
  const int32_t words = run_index_words(upl);
  const uint8_t* line = in_->current_line();
  for (int32_t k = 0; k < 5; ++k) {
    uint64_t* bits = index_ + k * words;
    index_equal_bytes(line, sources_[k], upl, bits);
    index_of_[k] = bits;
  }
  const bool plain = info_.tag_bit == 0 && info_.differ_type == 1 && info_.bytes_per_unit == 1;
  literal_source_ = plain ? pred(5)->source() : nullptr;
}

bool LrleEnc::take_line(int32_t slot) {
  if (!in_->read_line(slot)) return false;
  if (!point_references()) return false;
  for (int32_t k = 0; k < 5; ++k) sources_[k] = pred(k)->source();
  copies_only_ = true;
  // One reference of another mode clears this for the whole line, and the search then goes through
  // each reference's mode.
  for (auto* r : refs_) copies_only_ = copies_only_ && (r->mode() == kModeCopy || r->mode() == kModeRepeat);
  set_sentinel();
  return true;
}

void LrleEnc::set_sentinel() {
  const int32_t upl = info_.units_per_line;
  uint8_t s = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const uint8_t b = static_cast<Predictor*>(refs_[i])->unit_at(upl)[0];
    // Bit i is the inverse of bit i in reference i's byte, so the sentinel differs from all five:
    // if reference 2 holds 0x04, bit 2 is clear; if it holds 0x00, bit 2 is set.
    s |= static_cast<uint8_t>((~b) & (1u << i));
  }
  in_->current_line()[upl * info_.storage_per_unit] = s;
}

void LrleEnc::restore_sentinel() {
  // The margin gets back what the decoder's margin holds there.
  std::memcpy(in_->current_line() + info_.units_per_line * info_.storage_per_unit, margin_unit_,
              static_cast<size_t>(info_.storage_per_unit));
}

void LrleEnc::fill_current_line(uint8_t byte) {
  const int32_t s = info_.storage_per_unit;
  uint8_t* line = in_->current_line();
  for (int32_t k = 0; k < info_.units_per_line; ++k) {
    std::memset(line + k * s, byte, static_cast<size_t>(info_.bytes_per_unit));
    std::memset(line + k * s + info_.bytes_per_unit, 0, static_cast<size_t>(s - info_.bytes_per_unit));
  }
}

}  // namespace alla
