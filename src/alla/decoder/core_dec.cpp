/*
 * Decodes an image line by line: the Huffman side turns code bytes into symbols, the run-length
 * side turns symbols into units, and markers are handled here between the two. decode_line() is
 * called once a line, and terminate() afterwards looks for the end marker. Errors are kept in the
 * shared record, which is checked between steps to stop the work.
 */
#include "alla/decoder/core_dec.h"

#include <algorithm>
#include <cstring>

namespace alla {

namespace {

// The receiver until another is set, so that a user marker can be fed without a null check.
void ignore_user_data(unsigned char*, int) {}

}  // namespace

CoreDec::CoreDec(const Info& info) : Core(info), receiver_(ignore_user_data) {
  if (!info_ || failed(info_->error)) return;
  Info& i = *info_;
  // The layout goes into the record before the two parts are built, because they are constructed
  // from it.
  i.margin_left_bytes = kMarginUnitsLeft * i.storage_per_unit;
  i.margin_bytes = kMarginUnits * i.storage_per_unit;
  i.pixel_bytes = i.compute_pixel_bytes();
  i.pixel_bytes_per_line = i.compute_pixel_bytes_per_line();
  i.code_buffer_bytes = kCodeBufferBytes;
  set_table_sizes();
  huffman_ = make_allocated<HuffmanDec>(i.allocator, i);
  if (huffman_ && huffman_->ok() && !failed(i.error)) {
    lrle_ = make_allocated<LrleDec>(i.allocator, i);
    if (lrle_ && lrle_->ok() && !failed(i.error)) {
      lrle_->apply_initial_order();
      // Skipped when the order was refused, for instance because the RUC is listed twice.
      if (!failed(i.error)) lrle_->fill_background();
    }
  }
  // A failure in either part drops both, so a half-built core is never usable.
  if (!huffman_ || !huffman_->ok() || !lrle_ || !lrle_->ok() || failed(i.error)) {
    lrle_.reset();
    huffman_.reset();
    report(i.error, kDecBadAlloc);
  }
}

CoreDec::~CoreDec() = default;

void CoreDec::set_table_sizes() {
  for (auto& size : info_->table_sizes) size = 64;
}

void CoreDec::reset() {
  if (!usable()) return;
  lrle_->reset();
  lrle_->forget_uniform_lines();
  huffman_->reset();
}

void CoreDec::set_callback_in(Callback callback, void* const data[5]) {
  if (!usable()) return;
  huffman_->set_callback_in(callback, data);
}

void CoreDec::read_symbol() { huffman_->read_symbol(symbol_); }

int32_t CoreDec::decode_line() {
  if (!usable()) return -1;
  ErrorRecord* error = info_->error;
  const int32_t upl = info_->units_per_line;
  const int32_t v = info_->v_sampling;
  if (!failed(error) && lrle_->point_references() && (v == 1 || line_ % v == 0)) {
    // A run may reach past the end of a line; its rest is taken up first and capped at the line
    // width.
    int32_t position = std::min(lrle_->continue_run(), upl);
    while (position < upl && !failed(error)) {
      // Comes back at the line end, on an error or at a marker, which is then left in symbol_.
      position = lrle_->decode_tokens(*huffman_, symbol_, position);
      if (failed(error) || position >= upl) break;
      position = feed_marker(symbol_.value, position);
      if (position < 0) break;
    }
  }
  // Runs after an error as well, so a broken line is still written out.
  lrle_->write_line(v == 1 ? 0 : (line_ + 1) % v);
  if (!failed(error)) {
    ++line_;
    return consumed_bytes();
  }
  // The error stays recorded: the caller sees why the image broke off.
  return error->code == kDecEarlyEoi ? 0 : -1;
}

// Such markers are allowed at the start of a line only. Elsewhere the error is recorded, and the
// caller's next check of the record stops decoding.
void CoreDec::proc_terminating_marker(int32_t position) {
  if (position == 0) {
    lrle_->clear_offset();
  } else {
    report(info_->error, kDecBadMarkerPosition);
  }
}

// Returns where decoding goes on: the same position, the line width when the marker supplied the
// whole line, or -1 to stop.
int32_t CoreDec::feed_marker(int32_t marker, int32_t position) {
  const int32_t upl = info_->units_per_line;
  // A marker can change the lines directly, so what was remembered about uniform ones no longer
  // holds.
  lrle_->forget_uniform_lines();
  switch (marker) {
    case kMarkerSwitch:
      huffman_->switch_order_table();
      return position;
    case kMarkerBreak:
      proc_terminating_marker(position);
      return position;
    case kMarkerEoi:
      proc_terminating_marker(position);
      huffman_->align();
      report(info_->error, kDecEarlyEoi);
      return -1;
    case kMarkerRaw:
      proc_terminating_marker(position);
      huffman_->align();
      huffman_->read_bytes(lrle_->current_line(), info_->bytes_per_line);
      return upl;
    case kMarkerCpy:
      proc_terminating_marker(position);
      lrle_->copy_previous_line();
      return upl;
    case kMarkerFil: {
      proc_terminating_marker(position);
      const uint8_t fill = huffman_->read_byte();
      std::memset(lrle_->current_line(), fill, static_cast<size_t>(info_->bytes_per_line));
      return upl;
    }
    case kMarkerUser: {
      huffman_->align();
      const int32_t length = huffman_->read_byte();
      // Asks for at least one byte, so that a null answer means failure even when the length is 0.
      auto* block = static_cast<uint8_t*>(allocate(info_->allocator, static_cast<size_t>(std::max(length, 1))));
      if (!block) {
        report(info_->error, kDecMarkerBadAlloc);
        return -1;
      }
      huffman_->read_bytes(block, length);
      // The block is released right after the call, so a receiver that wants the data later has to
      // copy it.
      if (!failed(info_->error)) receiver_(block, length);
      release(info_->allocator, block);
      return position;
    }
    case kMarkerEob:
      proc_terminating_marker(position);
      lrle_->apply_initial_order();
      lrle_->fill_background();
      // Setting the kinds does not move the pointers, so they are worked out again for the rest of
      // this line.
      lrle_->point_references();
      huffman_->align();
      return position;
    default:
      report(info_->error, kDecUnknownMarker);
      return -1;
  }
}

// Passes over switch, break, copy and end-of-block markers until another symbol comes. Returns the
// number of bytes read ahead beyond the end marker, or -1 if that marker is not found.
int32_t CoreDec::terminate() {
  if (!usable()) return -1;
  ErrorRecord* error = info_->error;
  if (!failed(error)) {
    read_symbol();
    while (!failed(error) && symbol_.order == kOrderMarker &&
           (symbol_.value == kMarkerSwitch || symbol_.value == kMarkerBreak || symbol_.value == kMarkerCpy ||
            symbol_.value == kMarkerEob)) {
      if (symbol_.value == kMarkerCpy || symbol_.value == kMarkerEob) huffman_->align();
      feed_marker(symbol_.value, 0);
      if (failed(error)) break;
      read_symbol();
    }
  }
  // If decode_line() already met the end marker, nothing new is read: symbol_ still holds it, and
  // the early-end error counts as success here.
  if (symbol_.order == kOrderMarker && symbol_.value == kMarkerEoi && (!failed(error) || error->code == kDecEarlyEoi)) {
    huffman_->align();
    return read_ahead_bytes();
  }
  report(error, kDecNoEoi);
  return -1;
}

int32_t CoreDec::read_ahead_bytes() const {
  int32_t n = 0;
  for (int k = 0; k < 5; ++k) n += read_ahead_bytes_of(k);
  return n;
}

int32_t CoreDec::read_ahead_bytes_of(int32_t stream) const {
  return usable() ? huffman_->read_ahead_bytes_of(stream) : 0;
}

int32_t CoreDec::consumed_bytes() const {
  int32_t n = 0;
  for (int k = 0; k < 5; ++k) n += consumed_bytes_of(k);
  return n;
}

int32_t CoreDec::consumed_bytes_of(int32_t stream) const {
  return usable() ? huffman_->consumed_bytes_of(stream) : 0;
}

int32_t CoreDec::copy_read_ahead(uint8_t* buffer) { return usable() ? huffman_->copy_read_ahead(buffer) : 0; }

}  // namespace alla
