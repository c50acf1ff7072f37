// The reference model both coder sides keep: five references pointed afresh
// at every line, their move-to-front order list, the order offset, the
// pending run and the two-colour memory.
#pragma once

#include <cstdint>

#include "alla/common/buffer.h"
#include "alla/common/info.h"
#include "alla/common/tables.h"

namespace alla {

enum RefererMode : int32_t { kModeNone = 0, kModeCopy = 1, kModeRepeat = 2, kModeRuc = 3 };

class Referer {
 public:
  explicit Referer(const Info& info);
  virtual ~Referer() = default;
  Referer(const Referer&) = delete;
  Referer& operator=(const Referer&) = delete;

  // Points the reference at its source for the current line; u is the unit
  // stride. A kind without a source reports error 120.
  bool init_pref(const ImageBuffer& image, int32_t u);
  void set_kind(int32_t kind) { kind_ = kind; }
  void set_mode(int32_t mode) { mode_ = mode; }
  void clear_pointers() { source_ = current_ = nullptr; }

  int32_t kind() const { return kind_; }
  int32_t mode() const { return mode_; }
  uint8_t* source() const { return source_; }
  uint8_t* current_line() const { return current_; }

 protected:
  uint8_t* source_ = nullptr;   // unit 0 of what the reference looks at
  uint8_t* current_ = nullptr;  // unit 0 of the line being coded
  Info info_;
  int32_t kind_ = kKindUnused;
  int32_t tag_mask_ = 0;
  int32_t mode_ = kModeNone;
  uint8_t recent_[2][8] = {};  // the two recent colours of the RUC
};

class Lrle {
 public:
  virtual ~Lrle();
  Lrle(const Lrle&) = delete;
  Lrle& operator=(const Lrle&) = delete;

  bool ok() const;
  void reset();
  void apply_initial_order();
  void fill_background();
  bool point_references();
  // Moves the reference at order position index (0 to 4) to the front.
  // The order list is packed, three bits a position, so that the move is a
  // few shifts and masks: no branch on which reference ran (up to the
  // data) and no stores of five pointers.
  void move_to_front(int32_t index) {
    const uint32_t w = order_;
    const uint32_t at = 3 * static_cast<uint32_t>(index);
    const uint32_t front = (w >> at) & 7;
    const uint32_t before = w & ((1u << at) - 1);  // the positions ahead of it, moved back one
    const uint32_t after = w & ~((8u << at) - 1);  // the positions behind it and the predictor
    order_ = after | before << 3 | front;
  }
  // The reference at order position 0 to 4, or the predictor of literals at 5.
  Referer* at_position(int32_t position) const { return refs_[(order_ >> (3 * position)) & 7]; }
  void clear_offset() { offset_ = 0; }
  ImageBuffer* image() const { return image_; }
  int32_t last_order() const { return last_order_; }

 protected:
  explicit Lrle(const Info& info) : info_(info) {}

  template <class R>
  void create_references() {
    for (int i = 0; i < 5; ++i) {
      if (failed(info_.error)) return;
      refs_[i] = create<R>(info_.allocator, info_);
      if (!refs_[i]) return;
    }
  }

  ImageBuffer* image_ = nullptr;
  Info info_;
  // Indices into refs_ of the five order positions, then of the predictor
  // of literals, three bits each from the lowest.
  uint32_t order_ = 0;
  Referer* refs_[5] = {};   // in referers order
  int32_t last_order_ = kOrderMarker;
  int32_t last_value_ = 0;  // run: the length still to be written
  uint8_t residual_[8] = {};
  int32_t offset_ = 0;
  int32_t ruc_position_ = 0;
  // What the margins hold: the background unit, or its first byte after reset.
  uint8_t margin_unit_[8] = {};
};

}  // namespace alla
