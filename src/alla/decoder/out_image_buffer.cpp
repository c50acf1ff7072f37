/*
 * Turns the decoded units of the current work line into output pixels and hands them to
 * callback_out. write_line picks the layout by pattern code: a plain copy, a doubling, or
 * luma_chroma, which joins luma bytes with the chroma they share; convert then changes the colours
 * in place. A vertical pair takes two calls over the same units, flag 1 before flag 0, and only
 * the second swaps the work lines.
 */
#include "alla/decoder/out_image_buffer.h"

#include <algorithm>
#include <cstring>

namespace alla {

namespace {

bool needs_separate_line(const Info& info) {
  // The work line is the source for the next one, so stretched or converted pixels need a line of
  // their own.
  return info.colour_conversion != 0 || info.h_sampling > 1 || info.v_sampling > 1;
}

uint8_t clamp_byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

OutImageBuffer::OutImageBuffer(const Info& info)
    : ImageBuffer(info, needs_separate_line(info), info.callback_out_data[0]) {}

bool OutImageBuffer::write_line(int32_t flag) {
  uint8_t* out = io_line();
  const int32_t pb = info_.pixel_bytes;
  const int32_t code = pattern_code();
  switch (code) {
    case 0x011:
    case 0x111:
    case 0x211:
      if (separate_) std::memcpy(out, current_, static_cast<size_t>(info_.bytes_per_line));
      break;
    case 0x012:
      // With flag 0 nothing is written, relying on out to still hold the upper line's pixels;
      // 0x022 below does the same.
      if (flag) std::memcpy(out, current_, static_cast<size_t>(info_.pixel_bytes_per_line));
      break;
    case 0x021:
    case 0x022:
      if (code == 0x022 && !flag) break;
      for (int32_t k = 0; k < info_.units_per_line; ++k) {
        std::memcpy(out + 2 * k * pb, current_ + k * pb, static_cast<size_t>(pb));
        std::memcpy(out + (2 * k + 1) * pb, current_ + k * pb, static_cast<size_t>(pb));
      }
      break;
    case 0x112:
    case 0x121:
    case 0x122:
    case 0x212:
    case 0x221:
    case 0x222:
      luma_chroma(code, flag);
      break;
    default:
      report(info_.error, kOutBadPattern);
      return false;
  }
  if (info_.colour_conversion) convert();
  // No callback counts as -1 and so ends in the same error as a wrong byte count.
  const int32_t n = info_.callback_out ? info_.callback_out(out, info_.pixel_bytes_per_line, data_) : -1;
  if (n != info_.pixel_bytes_per_line) {
    report(info_.error, kOutBadBytes);
    return false;
  }
  // After flag 1 the units stay current, since the lower line is drawn from them too.
  // LrleDec::write_line swaps its records of the lines under the same condition, so the two must
  // change together.
  if (flag == 0) swap_lines();
  return true;
}

void OutImageBuffer::luma_chroma(int32_t code, int32_t flag) {
  const int32_t u = info_.bytes_per_unit;
  const bool tag = info_.tag_bit != 0;
  const int32_t c0 = tag && info_.tag_first ? 1 : 0;  // colour byte 0 of a unit
  const int32_t t0 = info_.tag_first ? 0 : u - 1;     // tag byte of a unit
  const int32_t pb = info_.pixel_bytes;
  const int32_t pc0 = tag && info_.tag_first ? 1 : 0;  // Y of an output pixel
  const int32_t pt0 = info_.tag_first ? 0 : 3;
  uint8_t* out = io_line();
  int32_t px = 0;
  auto put = [&](uint8_t y, uint8_t cb, uint8_t cr, uint8_t t) {
    uint8_t* p = out + px * pb;
    p[pc0] = y;
    p[pc0 + 1] = cb;
    p[pc0 + 2] = cr;
    if (tag) p[pt0] = t;
    ++px;
  };
  const int32_t upl = info_.units_per_line;
  if (info_.sample_pattern == 1) {
    for (int32_t k = 0; k < upl; ++k) {
      const uint8_t* unit = current_ + k * u;
      const uint8_t* c = unit + c0;
      const uint8_t t = tag ? unit[t0] : 0;
      switch (code) {
        case 0x121:  // Y0 Y1 Cb Cr
          put(c[0], c[2], c[3], t);
          put(c[1], c[2], c[3], t);
          break;
        case 0x112:  // Yu Yl Cb Cr
          put(flag ? c[0] : c[1], c[2], c[3], t);
          break;
        default:  // 0x122: Y00 Y01 Y10 Y11 Cb Cr
          put(flag ? c[0] : c[2], c[4], c[5], t);
          put(flag ? c[1] : c[3], c[4], c[5], t);
          break;
      }
    }
    return;
  }
  // Cb sits in the first unit of a pair and Cr in the second, so a unit without a partner gives no
  // pixel: of 5 units, the pairs start at 0 and 2.
  for (int32_t k = 0; k + 1 < upl; k += 2) {
    const uint8_t* a = current_ + k * u;
    const uint8_t* b = a + u;
    const uint8_t* ca = a + c0;
    const uint8_t* cb = b + c0;
    const uint8_t ta = tag ? a[t0] : 0;
    const uint8_t tb = tag ? b[t0] : 0;
    switch (code) {
      case 0x221:  // A: Y0 Cb, B: Y1 Cr
        put(ca[0], ca[1], cb[1], ta);
        put(cb[0], ca[1], cb[1], tb);
        break;
      case 0x212:  // A: Yu Cb, B: Yl Cr
        if (flag) put(ca[0], ca[1], cb[1], ta);
        else put(cb[0], ca[1], cb[1], tb);
        break;
      default:  // 0x222: A: Y00 Y01 Cb, B: Y10 Y11 Cr
        if (flag) {
          put(ca[0], ca[2], cb[2], ta);
          put(ca[1], ca[2], cb[2], ta);
        } else {
          put(cb[0], ca[2], cb[2], tb);
          put(cb[1], ca[2], cb[2], tb);
        }
        break;
    }
  }
}

void OutImageBuffer::convert() {
  const bool tag = info_.tag_bit != 0;
  const int32_t step = tag ? 4 : 3;
  uint8_t* out = io_line();
  // With the tag first and 8 bytes in the line, i takes 1 and 5, and the tags at 0 and 4 stay
  // untouched.
  for (int32_t i = tag && info_.tag_first ? 1 : 0; i + 3 <= info_.pixel_bytes_per_line; i += step) {
    const int32_t y = out[i];
    const int32_t cb = static_cast<int8_t>(out[i + 1]);
    const int32_t cr = static_cast<int8_t>(out[i + 2]);
    // The factors are scaled by 4096, and 2047 rounds to nearest: Y 200 with Cr 50 gives 289197 >>
    // 12 = 70, and the sum 270 is clamped to 255.
    const uint8_t r = clamp_byte(y + ((5743 * cr + 2047) >> 12));
    const uint8_t g = clamp_byte(y + ((-1410 * cb - 2925 * cr + 2047) >> 12));
    const uint8_t b = clamp_byte(y + ((7258 * cb + 2047) >> 12));
    out[i] = info_.colour_conversion == 1 ? r : b;
    out[i + 1] = g;
    out[i + 2] = info_.colour_conversion == 1 ? b : r;
  }
}

}  // namespace alla
