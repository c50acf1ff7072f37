#include "alla/encoder/in_image_buffer.h"

#include <cstring>

namespace alla {

namespace {

bool needs_input_area(const Info& info) { return info.h_sampling > 1 || info.v_sampling > 1; }

int8_t s8(uint8_t b) { return static_cast<int8_t>(b); }
uint8_t u8(int32_t v) { return static_cast<uint8_t>(v); }

}  // namespace

InImageBuffer::InImageBuffer(const Info& info)
    : ImageBuffer(info, needs_input_area(info), info.callback_in_data[0]), former_(FormerOf(pattern_code())) {}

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
  if (!form(slot != 0)) {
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

// One coded line being formed: the input line read, the units in their
// storage places, and where colour and tag bytes sit.
struct FormLine {
  const uint8_t* in;
  uint8_t* current;
  bool second;  // the second input line of a vertical pair
  int32_t upl;  // units per line
  int32_t s;    // storage per unit
  int32_t ub;   // bytes per unit
  int32_t pb;   // bytes per pixel
  bool tag;
  int32_t c0;  // colour byte 0 in a unit or pixel
  int32_t ut;  // tag byte in a unit
  int32_t pt;  // tag byte in a pixel

  const uint8_t* pixel(int32_t i) const { return in + i * pb; }
  uint8_t* unit(int32_t k) const { return current + k * s; }
  void pad(int32_t k) const { std::memset(unit(k) + ub, 0, static_cast<size_t>(s - ub)); }
  // Luma/chroma pixels are Y Cb Cr, chroma signed.
  uint8_t Y(const uint8_t* p) const { return p[c0]; }
  int32_t Cb(const uint8_t* p) const { return static_cast<int32_t>(s8(p[c0 + 1])); }
  int32_t Cr(const uint8_t* p) const { return static_cast<int32_t>(s8(p[c0 + 2])); }
  uint8_t T(const uint8_t* p) const { return tag ? p[pt] : uint8_t{0}; }
  void set_tag(uint8_t* u, uint8_t t) const {
    if (tag) u[ut] = t;
  }
  static void add(uint8_t& byte, int32_t v) { byte = u8(s8(byte) + v); }
};

namespace {

// No sampling: units packed at the line start move to their storage
// places, last first, so the move works in place; padding is zero.
void FormUnsampled(const FormLine& f) {
  if (f.in == f.current && f.ub == f.s) return;
  for (int32_t k = f.upl - 1; k >= 0; --k) {
    std::memmove(f.current + k * f.s, f.in + k * f.ub, static_cast<size_t>(f.ub));
    std::memset(f.current + k * f.s + f.ub, 0, static_cast<size_t>(f.s - f.ub));
  }
}

// Horizontal pairs averaged (0x021).
void FormHorizontalPairs(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(2 * k);
    const uint8_t* b = f.pixel(2 * k + 1);
    for (int32_t j = 0; j < f.pb; ++j) f.unit(k)[j] = f.tag && j == f.pt ? a[j] : u8((a[j] + b[j]) >> 1);
    f.pad(k);
  }
}

// Vertical pairs averaged over the two input lines (0x012).
void FormVerticalPairs(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(k);
    for (int32_t j = 0; j < f.pb; ++j) {
      if (f.tag && j == f.pt) {
        if (!f.second) f.unit(k)[j] = a[j];
      } else {
        f.unit(k)[j] = f.second ? u8(f.unit(k)[j] + (a[j] >> 1)) : u8(a[j] >> 1);
      }
    }
    f.pad(k);
  }
}

// Two by two pixels averaged (0x022).
void FormSquares(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(2 * k);
    const uint8_t* b = f.pixel(2 * k + 1);
    for (int32_t j = 0; j < f.pb; ++j) {
      if (f.tag && j == f.pt) {
        if (!f.second) f.unit(k)[j] = a[j];
      } else {
        const int32_t q = (a[j] + b[j]) >> 2;
        f.unit(k)[j] = f.second ? u8(f.unit(k)[j] + q) : u8(q);
      }
    }
    f.pad(k);
  }
}

// Luma/chroma units of a horizontal pair: Y0 Y1 Cb Cr (0x121).
void FormLumaChromaPairs(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(2 * k);
    const uint8_t* b = f.pixel(2 * k + 1);
    uint8_t* c = f.unit(k) + f.c0;
    c[0] = f.Y(a);
    c[1] = f.Y(b);
    c[2] = u8((f.Cb(a) + f.Cb(b)) / 2);
    c[3] = u8((f.Cr(a) + f.Cr(b)) / 2);
    f.set_tag(f.unit(k), f.T(a));
    f.pad(k);
  }
}

// Luma/chroma units of a vertical pair: Yu Yl Cb Cr (0x112).
void FormLumaChromaColumns(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(k);
    uint8_t* c = f.unit(k) + f.c0;
    if (!f.second) {
      c[0] = f.Y(a);
      c[2] = u8(f.Cb(a) / 2);
      c[3] = u8(f.Cr(a) / 2);
      f.set_tag(f.unit(k), f.T(a));
    } else {
      c[1] = f.Y(a);
      FormLine::add(c[2], f.Cb(a) / 2);
      FormLine::add(c[3], f.Cr(a) / 2);
    }
    f.pad(k);
  }
}

// Luma/chroma units of two by two pixels: Y00 Y01 Y10 Y11 Cb Cr (0x122).
void FormLumaChromaSquares(const FormLine& f) {
  for (int32_t k = 0; k < f.upl; ++k) {
    const uint8_t* a = f.pixel(2 * k);
    const uint8_t* b = f.pixel(2 * k + 1);
    uint8_t* c = f.unit(k) + f.c0;
    const int32_t cb = (f.Cb(a) + f.Cb(b)) / 4;
    const int32_t cr = (f.Cr(a) + f.Cr(b)) / 4;
    if (!f.second) {
      c[0] = f.Y(a);
      c[1] = f.Y(b);
      c[4] = u8(cb);
      c[5] = u8(cr);
      f.set_tag(f.unit(k), f.T(a));
    } else {
      c[2] = f.Y(a);
      c[3] = f.Y(b);
      FormLine::add(c[4], cb);
      FormLine::add(c[5], cr);
    }
    f.pad(k);
  }
}

// Split units of a horizontal pair: A: Y0 Cb, B: Y1 Cr (0x221).
void FormSplitPairs(const FormLine& f) {
  for (int32_t k = 0; k + 1 < f.upl; k += 2) {
    const uint8_t* a = f.pixel(k);
    const uint8_t* b = f.pixel(k + 1);
    uint8_t* ua = f.unit(k);
    uint8_t* ub2 = f.unit(k + 1);
    ua[f.c0] = f.Y(a);
    ua[f.c0 + 1] = u8((f.Cb(a) + f.Cb(b)) / 2);
    ub2[f.c0] = f.Y(b);
    ub2[f.c0 + 1] = u8((f.Cr(a) + f.Cr(b)) / 2);
    f.set_tag(ua, f.T(a));
    f.set_tag(ub2, f.T(b));
    f.pad(k);
    f.pad(k + 1);
  }
}

// Split units of a vertical pair: A: Yu Cb, B: Yl Cr (0x212).
void FormSplitColumns(const FormLine& f) {
  for (int32_t k = 0; k + 1 < f.upl; k += 2) {
    const uint8_t* a = f.pixel(k / 2);
    uint8_t* ua = f.unit(k);
    uint8_t* ub2 = f.unit(k + 1);
    if (!f.second) {
      ua[f.c0] = f.Y(a);
      ua[f.c0 + 1] = u8(f.Cb(a) / 2);
      ub2[f.c0 + 1] = u8(f.Cr(a) / 2);
      f.set_tag(ua, f.T(a));
    } else {
      ub2[f.c0] = f.Y(a);
      FormLine::add(ua[f.c0 + 1], f.Cb(a) / 2);
      FormLine::add(ub2[f.c0 + 1], f.Cr(a) / 2);
      f.set_tag(ub2, f.T(a));
    }
    f.pad(k);
    f.pad(k + 1);
  }
}

// Split units of two by two pixels: A: Y00 Y01 Cb, B: Y10 Y11 Cr (0x222).
void FormSplitSquares(const FormLine& f) {
  for (int32_t k = 0; k + 1 < f.upl; k += 2) {
    const uint8_t* a = f.pixel(k);
    const uint8_t* b = f.pixel(k + 1);
    uint8_t* ua = f.unit(k);
    uint8_t* ub2 = f.unit(k + 1);
    const int32_t cb = (f.Cb(a) + f.Cb(b)) / 4;
    const int32_t cr = (f.Cr(a) + f.Cr(b)) / 4;
    if (!f.second) {
      ua[f.c0] = f.Y(a);
      ua[f.c0 + 1] = f.Y(b);
      ua[f.c0 + 2] = u8(cb);
      ub2[f.c0 + 2] = u8(cr);
      f.set_tag(ua, f.T(a));
    } else {
      ub2[f.c0] = f.Y(a);
      ub2[f.c0 + 1] = f.Y(b);
      FormLine::add(ua[f.c0 + 2], cb);
      FormLine::add(ub2[f.c0 + 2], cr);
      f.set_tag(ub2, f.T(a));
    }
    f.pad(k);
    f.pad(k + 1);
  }
}

}  // namespace

InImageBuffer::Former InImageBuffer::FormerOf(int32_t code) {
  // The sample pattern (0 as read, 1 luma/chroma units, 2 split units) and
  // the horizontal and vertical sampling, as pattern_code() puts them.
  switch (code) {
    case 0x011:
    case 0x111:
    case 0x211: return FormUnsampled;
    case 0x021: return FormHorizontalPairs;
    case 0x012: return FormVerticalPairs;
    case 0x022: return FormSquares;
    case 0x121: return FormLumaChromaPairs;
    case 0x112: return FormLumaChromaColumns;
    case 0x122: return FormLumaChromaSquares;
    case 0x221: return FormSplitPairs;
    case 0x212: return FormSplitColumns;
    case 0x222: return FormSplitSquares;
    default: return nullptr;
  }
}

bool InImageBuffer::form(bool second) {
  if (!former_) return false;
  const bool tag = info_.tag_bit != 0;
  const FormLine line{
      .in = io_line(),
      .current = current_,
      .second = second,
      .upl = info_.units_per_line,
      .s = info_.storage_per_unit,
      .ub = info_.bytes_per_unit,
      .pb = info_.pixel_bytes,
      .tag = tag,
      .c0 = tag && info_.tag_first ? 1 : 0,
      .ut = info_.tag_first ? 0 : info_.bytes_per_unit - 1,
      .pt = info_.tag_first ? 0 : info_.pixel_bytes - 1,
  };
  former_(line);
  return true;
}

}  // namespace alla
