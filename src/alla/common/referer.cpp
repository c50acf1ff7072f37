/*
 * Keeps five references into the image and the packed list that ranks them. apply_initial_order()
 * sets kinds and modes from the record, and point_references() then turns the kinds into
 * addresses, which hold for one line only. reset() restores the ranking and drops the pending run
 * and the offset.
 */
#include "alla/common/referer.h"

#include <cstring>

namespace alla {

Referer::Referer(const Info& info) : info_(info), tag_mask_((1 << info.tag_bit) - 1) {}

bool Referer::init_pref(const ImageBuffer& image, int32_t u) {
  current_ = image.current_line();
  if (kind_ >= 1 && kind_ <= 32) {
    // Kinds 1 to 32 look that many units to the left, so at the start of a line they read the
    // margin.
    source_ = current_ - kind_ * u;
  } else if (kind_ >= 128 && kind_ <= 131) {
    // Kind 129 is the unit straight above, 128 one to its left, 131 two to its right.
    source_ = image.previous_line() + (kind_ - 129) * u;
  } else if (kind_ == kKindRuc || kind_ == kKindUnused) {
    source_ = current_ - u;
  } else {
    // 241 names an extra line that no part of the coder fills: refused.
    clear_pointers();
    report(info_.error, kRefererNotConstructed);
    return false;
  }
  return true;
}

Lrle::~Lrle() {
  for (int i = 4; i >= 0; --i) destroy(info_.allocator, refs_[i]);
  destroy(info_.allocator, image_);
}

bool Lrle::ok() const {
  if (!image_ || !image_->ok()) return false;
  for (auto* r : refs_)
    if (!r) return false;
  return true;
}

void Lrle::reset() {
  order_ = 0;
  for (int i = 0; i < 5; ++i) {
    order_ |= static_cast<uint32_t>(i) << (3 * i);
    if (refs_[i]) refs_[i]->clear_pointers();
  }
  // An index out of range falls back to 0, so position 5 always names one of the five. With
  // differer 2 the list is octal 243210.
  const uint32_t predictor = info_.differer >= 0 && info_.differer < 5 ? static_cast<uint32_t>(info_.differer) : 0;
  order_ |= predictor << 15;
  last_order_ = kOrderMarker;
  last_value_ = 0;
  std::memset(residual_, 0, sizeof residual_);
  offset_ = 0;
  if (image_ && image_->ok()) {
    image_->refill_units(info_.bytes_per_unit);
    std::memset(margin_unit_, 0, sizeof margin_unit_);
    std::memset(margin_unit_, image_->fill_value()[0], static_cast<size_t>(info_.bytes_per_unit));
  }
}

void Lrle::apply_initial_order() {
  for (auto* r : refs_) r->set_mode(kModeNone);
  ruc_position_ = 0;
  bool ruc_seen = false;
  for (int i = 0; i < 5; ++i) {
    const int32_t kind = info_.referers[i];
    refs_[i]->set_kind(kind);
    if (kind == 1) {
      refs_[i]->set_mode(kModeRepeat);
    } else if (kind == kKindRuc) {
      // A second RUC is reported and ends the loop, leaving the later references at kModeNone.
      if (ruc_seen) {
        report(info_.error, kRucDefinedDoubly);
        return;
      }
      ruc_seen = true;
      ruc_position_ = i;
      refs_[i]->set_mode(kModeRuc);
    } else if (kind == kKindUnused) {
      refs_[i]->set_mode(kModeNone);
    } else {
      refs_[i]->set_mode(kModeCopy);
    }
  }
}

void Lrle::fill_background() {
  uint8_t unit[8] = {};
  const int32_t u = info_.bytes_per_unit;
  std::memset(unit, info_.init_colour, static_cast<size_t>(u));
  // The tag takes the first or last byte of the unit, replacing the colour value there.
  if (info_.tag_bit) unit[info_.tag_first ? 0 : u - 1] = info_.init_tag;
  image_->fill_work_area(unit, info_.storage_per_unit);
  std::memcpy(margin_unit_, unit, sizeof unit);
}

bool Lrle::point_references() {
  for (auto* r : refs_)
    if (!r->init_pref(*image_, info_.storage_per_unit)) return false;
  return true;
}

}  // namespace alla
