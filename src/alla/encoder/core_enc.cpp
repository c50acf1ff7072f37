#include "alla/encoder/core_enc.h"

#include <cstring>

namespace alla {

namespace {

int32_t storage_for(int32_t bytes_per_unit) {
  if (bytes_per_unit == 3) return 4;
  if (bytes_per_unit >= 5) return 8;
  return bytes_per_unit;
}

}  // namespace

CoreEnc::CoreEnc(const Info& info) : Core(info) {
  if (!info_ || failed(info_->error)) return;
  Info& i = *info_;
  i.storage_per_unit = storage_for(i.bytes_per_unit);
  i.normalize_alla_info();
  i.margin_left_bytes = kMarginUnitsLeft * i.storage_per_unit;
  i.margin_bytes = kMarginUnits * i.storage_per_unit;
  i.pixel_bytes = i.compute_pixel_bytes();
  i.pixel_bytes_per_line = i.compute_pixel_bytes_per_line();
  i.code_buffer_bytes = kCodeBufferBytes;
  set_table_sizes();
  if (!failed(i.error)) {
    huffman_ = make_allocated<HuffmanEnc>(i.allocator, i);
    if (huffman_ && huffman_->ok() && !failed(i.error)) lrle_ = make_allocated<LrleEnc>(i.allocator, i);
  }
  if (!huffman_ || !huffman_->ok() || !lrle_ || !lrle_->ok() || failed(i.error)) {
    huffman_.reset();
    lrle_.reset();
    report(i.error, kEncBadAlloc);
  }
}

CoreEnc::~CoreEnc() = default;

void CoreEnc::set_table_sizes() {
  Info& i = *info_;
  i.table_sizes[0] = 7;
  i.table_sizes[1] = 256;
  i.table_sizes[2] = 256;
  i.table_sizes[3] = i.marker_table == 5 ? 3 : 8;
  i.table_sizes[4] = 1 << (i.tag_bit >= 0 && i.tag_bit <= 3 ? i.tag_bit : 0);
}

int32_t CoreEnc::total_bytes() const {
  int32_t n = 0;
  for (int j = 0; j < 5; ++j) n += huffman_->coded_bytes(j);
  return n;
}

int32_t CoreEnc::coded_bytes(int32_t stream) const { return usable() ? huffman_->coded_bytes(stream) : 0; }

void CoreEnc::put_marker(int32_t marker) {
  const Token pending = lrle_->state();
  if (pending.order <= 4) {
    huffman_->put_run_token(pending.order, pending.value);
    lrle_->clear_offset();
  }
  lrle_->end_pending();
  huffman_->put_marker(marker);
}

template <class U, bool Copies, bool Indexed>
void CoreEnc::code_tokens(int32_t position) {
  const int32_t upl = info_->units_per_line;
  // The coder parts by reference: code bytes stored through a byte pointer
  // would make the compiler load the owning pointers again.
  LrleEnc& lrle = *lrle_;
  HuffmanEnc& huffman = *huffman_;
  int32_t tokens = 0;
  while (position < upl) {
    ++tokens;
    const Token t = lrle.next_token<U, Copies, Indexed>(position);
    if (t.order <= 4) {
      position += t.value;
      if (position >= upl) break;  // pending: the next line or a marker ends it
      huffman.put_run_token(t.order, t.value);
      lrle.set_offset_after_run_of<Copies>(t.value);
    } else {
      ++position;
      huffman.put_literal(lrle.residual());
    }
  }
  tokens_ = tokens;
}

template <class U>
void CoreEnc::code_line(bool raw) {
  const Info& i = *info_;
  const int32_t upl = i.units_per_line;
  const int32_t v = i.v_sampling;
  // Without vertical sampling every line is coded: no division.
  if (!lrle_->take_line(v == 1 ? 0 : line_ % v)) return;
  if (v == 1 || (line_ + 1) % v == 0) {
    if (raw) {
      put_marker(kMarkerRaw);
      huffman_->align();
      const uint8_t* line = lrle_->image()->current_line();
      for (int32_t k = 0; k < upl; ++k) huffman_->put_unit_raw(line + k * sizeof(U));
    } else {
      int32_t position = 0;
      bool covered = false;
      const Token pending = lrle_->state();
      if (pending.order <= 4) {
        const Token extended = lrle_->extend_run<U>();
        if (int64_t{extended.value} == int64_t{pending.value} + upl) {
          covered = true;  // the run goes on over the whole line
        } else {
          lrle_->set_offset_after_run(extended.value);
          position = extended.value - pending.value;
          huffman_->put_run_token(extended.order, extended.value);
          lrle_->end_pending();
        }
      }
      // Lines whose references all copy or repeat take a search without
      // the checks for the others.
      const int32_t before = tokens_;
      tokens_ = 0;  // a covered line has none
      if (!covered) {
        // A line of many tokens, judged by the line before, is searched
        // through run indexes: building them costs about as much as
        // measuring the runs of a few dozen tokens.
        if (!lrle_->copies_only()) {
          code_tokens<U, false>(position);
        } else if (sizeof(U) == 1 && before >= kIndexedTokens) {
          if constexpr (sizeof(U) == 1) {
            lrle_->index_runs();
            code_tokens<U, true, true>(position);
          }
        } else {
          code_tokens<U, true>(position);
        }
      }
    }
  }
  lrle_->restore_sentinel();
  huffman_->judge_order_table();
}

int32_t CoreEnc::encode_line(int32_t marker, const unsigned char* data) {
  if (!usable()) return -1;
  ErrorRecord* error = info_->error;
  if (failed(error)) return -1;
  const Info& i = *info_;
  const bool known = marker == -1 || marker == kMarkerBreak || marker == kMarkerRaw || marker == kMarkerCpy ||
                     marker == kMarkerFil || marker == kMarkerEob;
  // Marker table 5 has no codes for markers 3 to 7.
  if (!known || (i.marker_table == 5 && marker >= kMarkerRaw) || (marker == kMarkerFil && !data)) {
    report(error, kEncBadMarker);
    return -1;
  }
  const bool midline = (line_ + 1) % i.v_sampling != 0;
  if (midline && marker == kMarkerCpy) {
    report(error, kEncCpyMidline);
    return -1;
  }
  if (midline && marker == kMarkerFil) {
    report(error, kEncFilMidline);
    return -1;
  }
  const bool raw = marker == kMarkerRaw;
  switch (i.bytes_per_unit) {
    case 1: code_line<uint8_t>(raw); break;
    case 2: code_line<uint16_t>(raw); break;
    case 3:
    case 4: code_line<uint32_t>(raw); break;
    case 5:
    case 6:
    case 7: code_line<uint64_t>(raw); break;
    default:
      report(error, kEncUnknownComponent);
      return -1;
  }
  if (failed(error)) return -1;
  if (marker == -1 || raw) {
    ++line_;
    return total_bytes();
  }
  put_marker(marker);
  switch (marker) {
    case kMarkerBreak:
      lrle_->clear_offset();
      break;
    case kMarkerCpy:
      line_ += i.v_sampling;
      break;
    case kMarkerFil:
      huffman_->put_bytes(data, 1);
      lrle_->fill_current_line(data[0]);
      line_ += i.v_sampling;
      break;
    default:  // EOB
      lrle_->apply_initial_order();
      lrle_->fill_background();
      huffman_->align();
      break;
  }
  ++line_;
  return failed(error) ? -1 : total_bytes();
}

void CoreEnc::insert_marker(int32_t marker, const char* text) {
  if (!usable() || marker == -1) return;
  if (marker != kMarkerUser || info_->marker_table == 5) {
    report(info_->error, kEncBadInsertMarker);
    return;
  }
  huffman_->put_marker(kMarkerUser);
  huffman_->align();
  const size_t length = text ? std::strlen(text) % 256 : 0;
  const uint8_t l = static_cast<uint8_t>(length);
  huffman_->put_bytes(&l, 1);
  huffman_->put_bytes(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(length));
}

int32_t CoreEnc::terminate(int32_t marker, bool raw_padding) {
  if (!usable()) return -1;
  ErrorRecord* error = info_->error;
  if (failed(error)) return -1;
  // Even an image that coded to no bit so far ends with its pending run and
  // EOI: the run may stand for lines that differ from the background, and a
  // decoder needs EOI to know the image is whole.
  const int32_t v = info_->v_sampling;
  line_ = -line_;
  while (line_ % v != 0 && !failed(error)) encode_line(raw_padding ? kMarkerRaw : -1, nullptr);
  line_ = -line_;
  if (failed(error)) return -1;
  if ((marker != kMarkerEoi && marker != kMarkerEob) || (marker == kMarkerEob && info_->marker_table == 5)) {
    report(error, kEncBadTerminator);
    return -1;
  }
  put_marker(marker);
  const int32_t n = huffman_->flush_all();
  return failed(error) ? -1 : n;
}

void CoreEnc::reset() {
  if (!usable()) return;
  lrle_->reset();
  huffman_->reset();
}

void CoreEnc::set_callback_out(Callback callback, void* const data[5]) {
  if (!usable()) return;
  huffman_->set_callback_out(callback, data);
}

}  // namespace alla
