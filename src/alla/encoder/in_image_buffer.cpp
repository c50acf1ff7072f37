#include "alla/encoder/in_image_buffer.h"

#include <cstring>

namespace alla {

namespace {

bool needs_input_area(const Info& info) { return info.h_sampling > 1 || info.v_sampling > 1; }

int8_t s8(uint8_t b) { return static_cast<int8_t>(b); }
uint8_t u8(int32_t v) { return static_cast<uint8_t>(v); }

}  // namespace

InImageBuffer::InImageBuffer(const Info& info)
    : ImageBuffer(info, needs_input_area(info), info.callback_in_data[0]) {}

bool InImageBuffer::read_line(int32_t slot) {
  const int32_t ppl = info_.pixel_bytes_per_line;
  const int32_t pb = info_.pixel_bytes;
  if (slot >= 0) {
    if (slot == 0) swap_lines();
    uint8_t* in = io_line();
    const int n = info_.callback_in ? info_.callback_in(in, ppl, data_) : -1;
    if (n != ppl) {
      report(info_.error, kInBadBytes);
      return false;
    }
    // An odd last pixel of a horizontal pair pairs with its own copy.
    if (ppl >= pb) std::memcpy(in + ppl, in + ppl - pb, static_cast<size_t>(pb));
    if (info_.colour_conversion) convert(in, ppl + pb);
  }
  if (!form(pattern_code(), slot != 0)) {
    report(info_.error, kInBadPattern);
    return false;
  }
  // Tags carry tag_bit bits; the decoder masks what it rebuilds the same way.
  if (info_.tag_bit) {
    const int32_t t = info_.tag_offset();
    const uint8_t mask = static_cast<uint8_t>((1 << info_.tag_bit) - 1);
    for (int32_t k = 0; k < info_.units_per_line; ++k) current_[k * info_.storage_per_unit + t] &= mask;
  }
  return true;
}

void InImageBuffer::convert(uint8_t* pixels, int32_t bytes) {
  const bool tag = info_.tag_bit != 0;
  const int32_t step = tag ? 4 : 3;
  for (int32_t i = tag && info_.tag_first ? 1 : 0; i + 3 <= bytes; i += step) {
    uint8_t* p = pixels + i;
    const int32_t r = info_.colour_conversion == 1 ? p[0] : p[2];
    const int32_t g = p[1];
    const int32_t b = info_.colour_conversion == 1 ? p[2] : p[0];
    p[0] = u8((1225 * r + 2404 * g + 467 * b + 2047) >> 12);
    p[1] = u8((2048 * b - 691 * r - 1357 * g + 2047) >> 12);
    p[2] = u8((2048 * r - 1715 * g - 333 * b + 2047) >> 12);
  }
}

// Units packed at the line start move to their storage places, last first,
// so the move works in place; padding is zero.
void InImageBuffer::expand() {
  const int32_t b = info_.bytes_per_unit;
  const int32_t s = info_.storage_per_unit;
  const uint8_t* in = io_line();
  if (in == current_ && b == s) return;
  for (int32_t k = info_.units_per_line - 1; k >= 0; --k) {
    std::memmove(current_ + k * s, in + k * b, static_cast<size_t>(b));
    std::memset(current_ + k * s + b, 0, static_cast<size_t>(s - b));
  }
}

bool InImageBuffer::form(int32_t code, bool second) {
  const int32_t upl = info_.units_per_line;
  const int32_t s = info_.storage_per_unit;
  const int32_t ub = info_.bytes_per_unit;
  const int32_t pb = info_.pixel_bytes;
  const bool tag = info_.tag_bit != 0;
  const int32_t c0 = tag && info_.tag_first ? 1 : 0;  // colour byte 0 in a unit or pixel
  const int32_t ut = info_.tag_first ? 0 : ub - 1;    // tag byte in a unit
  const int32_t pt = info_.tag_first ? 0 : pb - 1;    // tag byte in a pixel
  const uint8_t* in = io_line();
  auto pixel = [&](int32_t i) { return in + i * pb; };
  auto unit = [&](int32_t k) { return current_ + k * s; };
  auto pad = [&](int32_t k) { std::memset(unit(k) + ub, 0, static_cast<size_t>(s - ub)); };

  switch (code) {
    case 0x011:
    case 0x111:
    case 0x211:
      expand();
      return true;
    case 0x021:
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(2 * k);
        const uint8_t* b = pixel(2 * k + 1);
        for (int32_t j = 0; j < pb; ++j) unit(k)[j] = tag && j == pt ? a[j] : u8((a[j] + b[j]) >> 1);
        pad(k);
      }
      return true;
    case 0x012:
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(k);
        for (int32_t j = 0; j < pb; ++j) {
          if (tag && j == pt) {
            if (!second) unit(k)[j] = a[j];
          } else {
            unit(k)[j] = second ? u8(unit(k)[j] + (a[j] >> 1)) : u8(a[j] >> 1);
          }
        }
        pad(k);
      }
      return true;
    case 0x022:
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(2 * k);
        const uint8_t* b = pixel(2 * k + 1);
        for (int32_t j = 0; j < pb; ++j) {
          if (tag && j == pt) {
            if (!second) unit(k)[j] = a[j];
          } else {
            const int32_t q = (a[j] + b[j]) >> 2;
            unit(k)[j] = second ? u8(unit(k)[j] + q) : u8(q);
          }
        }
        pad(k);
      }
      return true;
    default:
      break;
  }

  // Luma/chroma units: pixels are Y Cb Cr, chroma signed.
  auto Y = [&](const uint8_t* p) { return p[c0]; };
  auto Cb = [&](const uint8_t* p) { return static_cast<int32_t>(s8(p[c0 + 1])); };
  auto Cr = [&](const uint8_t* p) { return static_cast<int32_t>(s8(p[c0 + 2])); };
  auto T = [&](const uint8_t* p) { return tag ? p[pt] : uint8_t{0}; };
  auto set_tag = [&](uint8_t* u, uint8_t t) {
    if (tag) u[ut] = t;
  };
  auto add = [](uint8_t& byte, int32_t v) { byte = u8(s8(byte) + v); };

  switch (code) {
    case 0x121:  // Y0 Y1 Cb Cr
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(2 * k);
        const uint8_t* b = pixel(2 * k + 1);
        uint8_t* c = unit(k) + c0;
        c[0] = Y(a);
        c[1] = Y(b);
        c[2] = u8((Cb(a) + Cb(b)) / 2);
        c[3] = u8((Cr(a) + Cr(b)) / 2);
        set_tag(unit(k), T(a));
        pad(k);
      }
      return true;
    case 0x112:  // Yu Yl Cb Cr
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(k);
        uint8_t* c = unit(k) + c0;
        if (!second) {
          c[0] = Y(a);
          c[2] = u8(Cb(a) / 2);
          c[3] = u8(Cr(a) / 2);
          set_tag(unit(k), T(a));
        } else {
          c[1] = Y(a);
          add(c[2], Cb(a) / 2);
          add(c[3], Cr(a) / 2);
        }
        pad(k);
      }
      return true;
    case 0x122:  // Y00 Y01 Y10 Y11 Cb Cr
      for (int32_t k = 0; k < upl; ++k) {
        const uint8_t* a = pixel(2 * k);
        const uint8_t* b = pixel(2 * k + 1);
        uint8_t* c = unit(k) + c0;
        const int32_t cb = (Cb(a) + Cb(b)) / 4;
        const int32_t cr = (Cr(a) + Cr(b)) / 4;
        if (!second) {
          c[0] = Y(a);
          c[1] = Y(b);
          c[4] = u8(cb);
          c[5] = u8(cr);
          set_tag(unit(k), T(a));
        } else {
          c[2] = Y(a);
          c[3] = Y(b);
          add(c[4], cb);
          add(c[5], cr);
        }
        pad(k);
      }
      return true;
    case 0x221:  // A: Y0 Cb, B: Y1 Cr
      for (int32_t k = 0; k + 1 < upl; k += 2) {
        const uint8_t* a = pixel(k);
        const uint8_t* b = pixel(k + 1);
        uint8_t* ua = unit(k);
        uint8_t* ub2 = unit(k + 1);
        ua[c0] = Y(a);
        ua[c0 + 1] = u8((Cb(a) + Cb(b)) / 2);
        ub2[c0] = Y(b);
        ub2[c0 + 1] = u8((Cr(a) + Cr(b)) / 2);
        set_tag(ua, T(a));
        set_tag(ub2, T(b));
        pad(k);
        pad(k + 1);
      }
      return true;
    case 0x212:  // A: Yu Cb, B: Yl Cr
      for (int32_t k = 0; k + 1 < upl; k += 2) {
        const uint8_t* a = pixel(k / 2);
        uint8_t* ua = unit(k);
        uint8_t* ub2 = unit(k + 1);
        if (!second) {
          ua[c0] = Y(a);
          ua[c0 + 1] = u8(Cb(a) / 2);
          ub2[c0 + 1] = u8(Cr(a) / 2);
          set_tag(ua, T(a));
        } else {
          ub2[c0] = Y(a);
          add(ua[c0 + 1], Cb(a) / 2);
          add(ub2[c0 + 1], Cr(a) / 2);
          set_tag(ub2, T(a));
        }
        pad(k);
        pad(k + 1);
      }
      return true;
    case 0x222:  // A: Y00 Y01 Cb, B: Y10 Y11 Cr
      for (int32_t k = 0; k + 1 < upl; k += 2) {
        const uint8_t* a = pixel(k);
        const uint8_t* b = pixel(k + 1);
        uint8_t* ua = unit(k);
        uint8_t* ub2 = unit(k + 1);
        const int32_t cb = (Cb(a) + Cb(b)) / 4;
        const int32_t cr = (Cr(a) + Cr(b)) / 4;
        if (!second) {
          ua[c0] = Y(a);
          ua[c0 + 1] = Y(b);
          ua[c0 + 2] = u8(cb);
          ub2[c0 + 2] = u8(cr);
          set_tag(ua, T(a));
        } else {
          ub2[c0] = Y(a);
          ub2[c0 + 1] = Y(b);
          add(ua[c0 + 2], cb);
          add(ub2[c0 + 2], cr);
          set_tag(ub2, T(a));
        }
        pad(k);
        pad(k + 1);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace alla
