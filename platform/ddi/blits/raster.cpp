// Pixels per format, the 256 raster operations on byte spans, and the
// rectangle blit.
#include "ddi/blits/raster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace velwin::ddi {
namespace {

// ---- Fetching and packing, one plain function per format ----

void Fetch1(const BYTE* row, LONG x, LONG n, ULONG* out) {
  // The leftmost pixel is the highest bit: x = 10 reads row[1] shifted right by 5.
  for (LONG i = 0; i < n; ++i, ++x) out[i] = (row[x >> 3] >> (7 - (x & 7))) & 1;
}
void Fetch4(const BYTE* row, LONG x, LONG n, ULONG* out) {
  // An even x sits in the high half of its byte, an odd x in the low half.
  for (LONG i = 0; i < n; ++i, ++x) out[i] = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
}
void Fetch8(const BYTE* row, LONG x, LONG n, ULONG* out) {
  for (LONG i = 0; i < n; ++i) out[i] = row[x + i];
}
void Fetch16(const BYTE* row, LONG x, LONG n, ULONG* out) {
  const BYTE* p = row + static_cast<size_t>(x) * 2;
  for (LONG i = 0; i < n; ++i, p += 2) out[i] = ULONG{p[0]} | (ULONG{p[1]} << 8);
}
void Fetch24(const BYTE* row, LONG x, LONG n, ULONG* out) {
  const BYTE* p = row + static_cast<size_t>(x) * 3;
  for (LONG i = 0; i < n; ++i, p += 3) out[i] = ULONG{p[0]} | (ULONG{p[1]} << 8) | (ULONG{p[2]} << 16);
}
void Fetch32(const BYTE* row, LONG x, LONG n, ULONG* out) {
  std::memcpy(out, row + static_cast<size_t>(x) * 4, static_cast<size_t>(n) * 4);
}

// Bits are only ORed in, so the bytes must be zero beforehand. With off 3, pixel 6 is bit 9 and
// sets 0x40 in buf[1].
void Pack1(BYTE* buf, unsigned off, const ULONG* in, LONG n) {
  for (LONG i = 0; i < n; ++i) {
    const unsigned bit = off + static_cast<unsigned>(i);
    if (in[i] & 1) buf[bit >> 3] |= static_cast<BYTE>(0x80 >> (bit & 7));
  }
}
void Pack4(BYTE* buf, unsigned off, const ULONG* in, LONG n) {
  for (LONG i = 0; i < n; ++i) {
    // off counts bits and is 0 or 4 here, so off 4 starts at the low half of buf[0]. As in Pack1,
    // the halves are ORed into zeroed bytes.
    const unsigned nib = off / 4 + static_cast<unsigned>(i);
    buf[nib >> 1] |= static_cast<BYTE>((nib & 1) ? (in[i] & 0x0F) : ((in[i] & 0x0F) << 4));
  }
}
void Pack8(BYTE* buf, unsigned, const ULONG* in, LONG n) {
  for (LONG i = 0; i < n; ++i) buf[i] = static_cast<BYTE>(in[i]);
}
void Pack16(BYTE* buf, unsigned, const ULONG* in, LONG n) {
  for (LONG i = 0; i < n; ++i, buf += 2) {
    buf[0] = static_cast<BYTE>(in[i]);
    buf[1] = static_cast<BYTE>(in[i] >> 8);
  }
}
void Pack24(BYTE* buf, unsigned, const ULONG* in, LONG n) {
  for (LONG i = 0; i < n; ++i, buf += 3) {
    buf[0] = static_cast<BYTE>(in[i]);
    buf[1] = static_cast<BYTE>(in[i] >> 8);
    buf[2] = static_cast<BYTE>(in[i] >> 16);
  }
}
void Pack32(BYTE* buf, unsigned, const ULONG* in, LONG n) { std::memcpy(buf, in, static_cast<size_t>(n) * 4); }

// ---- The raster operations ----

// Minterm I of the truth table (I = p * 4 + s * 2 + d) as a bit mask.
template <unsigned I, typename T>
constexpr T Minterm(T d, T s, T p) {
  // The complements are cast back to T because a BYTE is promoted to int before ~ is applied.
  return static_cast<T>(((I & 4) ? p : static_cast<T>(~p)) & ((I & 2) ? s : static_cast<T>(~s)) &
                        ((I & 1) ? d : static_cast<T>(~d)));
}

template <unsigned kCode, typename T>
constexpr T Rop3(T d, T s, T p) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    T r = 0;
    ((r = static_cast<T>(r | (((kCode >> I) & 1) ? Minterm<I>(d, s, p) : T{0}))), ...);
    return r;
  }(std::make_index_sequence<8>{});
}

// Takes eight bytes at a time and the rest singly: 13 bytes are one word and five bytes. memcpy is
// used because the spans can start at any address. d is both operand and result.
template <unsigned kCode>
void RopSpan(BYTE* d, const BYTE* s, const BYTE* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t dv, sv, pv;
    std::memcpy(&dv, d + i, 8);
    std::memcpy(&sv, s + i, 8);
    std::memcpy(&pv, p + i, 8);
    dv = Rop3<kCode>(dv, sv, pv);
    std::memcpy(d + i, &dv, 8);
  }
  for (; i < n; ++i) d[i] = Rop3<kCode, BYTE>(d[i], s[i], p[i]);
}

// One instantiated span function per code, with the ROP3 code as the index.
constexpr auto kRopSpans = []<size_t... C>(std::index_sequence<C...>) {
  return std::array<RopSpanFn, 256>{&RopSpan<C>...};
}(std::make_index_sequence<256>{});

// The standard 16 colours of a 4-bit bitmap without a device palette.
constexpr ULONG kVga16[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                              0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// ---- Row buffers of one blit ----

struct RowGeometry {
  ULONG bpp;
  unsigned bit_offset;  // of the first pixel inside the first byte
  size_t byte0;         // first byte of the row touched
  size_t bytes;         // bytes touched
  BYTE keep_first;      // bits of the first byte outside the rectangle (1 and 4 bits a pixel)
  BYTE keep_last;       // bits of the last byte outside the rectangle
};

// Example at 1 bit a pixel with x = 3 and n = 31: bits 3 to 33 are covered, so bit_offset is 3,
// byte0 is 0 and bytes is 5. keep_first is 0xE0 for the three pixels on the left and keep_last is
// 0x3F for the six on the right. A row that begins or ends on a byte boundary has 0 for that side.
RowGeometry GeometryOf(ULONG bpp, LONG x, LONG n) {
  RowGeometry g{};
  g.bpp = bpp;
  const uint64_t bit0 = static_cast<uint64_t>(x) * bpp, bit1 = static_cast<uint64_t>(x + n) * bpp;
  g.bit_offset = static_cast<unsigned>(bit0 % 8);
  g.byte0 = static_cast<size_t>(bit0 / 8);
  g.bytes = static_cast<size_t>((bit1 + 7) / 8 - bit0 / 8);
  g.keep_first = g.bit_offset ? static_cast<BYTE>(0xFF << (8 - g.bit_offset)) : BYTE{0};
  const unsigned end = static_cast<unsigned>(bit1 % 8);
  g.keep_last = end ? static_cast<BYTE>(0xFF >> end) : BYTE{0};
  return g;
}

// An upper limit for all packed rows of a pattern together; a larger pattern is packed again for
// each target row.
constexpr uint64_t kPatternCacheBytes = 4u << 20;

// The remainder takes the sign of v in C++, so a negative one is lifted into [0, m): Wrap(-3, 8)
// is 5. m must be positive.
LONG Wrap(LONG v, LONG m) {
  const LONG r = v % m;
  return r < 0 ? r + m : r;
}

// Performs one blit and is then discarded. Each operand row passes through pixels_ as whole pixel
// values and is packed at the target's bit position, so that the span functions can combine the
// bytes without knowing the depth.
class Blitter {
 public:
  Blitter(const BltJob& job, BltPath path)
      : job_(job),
        width_(job.rect.right - job.rect.left),
        bpp_(FormatBits(job.target->iBitmapFormat)),
        geo_(GeometryOf(bpp_, job.rect.left, width_)),
        pack_(PackRowFor(job.target->iBitmapFormat)),
        fg_(ForegroundRop3(job.rop4)),
        bg_(BackgroundRop3(job.rop4)),
        generic_(path == BltPath::kGeneric) {}

  void Run() {
    if (width_ <= 0 || job_.rect.bottom <= job_.rect.top) return;
    // Has to come before TryFastPath, which already packs a solid colour through this buffer.
    pixels_.resize(static_cast<size_t>(width_));
    if (TryFastPath()) return;
    // With equal codes the mask cannot matter, so neither job_.mask nor the background buffers are
    // touched.
    const bool use_mask = Rop4UsesMask(job_.rop4);
    const bool use_source = Rop3UsesSource(fg_) || (use_mask && Rop3UsesSource(bg_));
    const bool use_pattern = Rop3UsesPattern(fg_) || (use_mask && Rop3UsesPattern(bg_));
    // The span functions read all three operands whatever the code, so unused rows still need
    // geo_.bytes readable bytes. Their contents do not affect the result.
    src_.assign(geo_.bytes, 0);
    pat_.assign(geo_.bytes, 0);
    fg_row_.resize(geo_.bytes);
    if (use_mask) {
      mask_.resize(geo_.bytes);
      bg_row_.resize(geo_.bytes);
    }
    const RopSpanFn fg_span = RopSpanFor(fg_), bg_span = RopSpanFor(bg_);
    const bool solid_pattern = use_pattern && job_.pattern->solid;
    if (solid_pattern) PackSolid(pat_, job_.pattern->color);
    // A pattern's rows repeat: packed once each when they fit in a few megabytes.
    const bool cached_pattern = use_pattern && !solid_pattern &&
                                static_cast<uint64_t>(job_.pattern->cy) * geo_.bytes <= kPatternCacheBytes;
    if (cached_pattern) {
      pattern_rows_.resize(static_cast<size_t>(job_.pattern->cy) * geo_.bytes);
      for (LONG py = 0; py < job_.pattern->cy; ++py) {
        // Adding the brush origin cancels the subtraction in FillPattern, so cache row py holds
        // pattern row py.
        FillPattern(job_.brush_origin.y + py);
        std::copy(pat_.begin(), pat_.end(), pattern_rows_.begin() + static_cast<ptrdiff_t>(py * geo_.bytes));
      }
    }
    // Stays valid when FillPattern rewrites pat_ for each row, as that vector is not resized
    // again.
    const BYTE* pattern = pat_.data();

    // Rows run upwards when the source lies below the target on one surface,
    // so that no row is read after it was written.
    const bool same = job_.source && job_.source->pvScan0 == job_.target->pvScan0;
    // When source rows 4 to 7 go to rows 6 to 9, the last row is copied first (7 to 9, then 6 to
    // 8). Starting at the top would overwrite row 6 before it was read. Equal pvScan0 is what
    // identifies one surface.
    const bool upwards = same && job_.source_at.y < job_.rect.top;
    const LONG h = job_.rect.bottom - job_.rect.top;
    for (LONG k = 0; k < h; ++k) {
      const LONG row = upwards ? h - 1 - k : k;
      const LONG y = job_.rect.top + row;
      BYTE* dst = ScanLine(job_.target, y) + geo_.byte0;
      if (use_source) FillSource(job_.source_at.y + row);
      if (cached_pattern)
        pattern = pattern_rows_.data() + static_cast<size_t>(Wrap(y - job_.brush_origin.y, job_.pattern->cy)) * geo_.bytes;
      else if (use_pattern && !solid_pattern)
        FillPattern(y);
      // The span function overwrites its first operand, so it works on a copy. The target row
      // stays unchanged until Store and can supply the background pass as well.
      std::memcpy(fg_row_.data(), dst, geo_.bytes);
      fg_span(fg_row_.data(), src_.data(), pattern, geo_.bytes);
      if (use_mask) {
        // The mask row holds all ones or all zeros for each pixel, which lets the two results be
        // merged bytewise at every depth.
        FillMask(job_.mask_at.y + row);
        std::memcpy(bg_row_.data(), dst, geo_.bytes);
        bg_span(bg_row_.data(), src_.data(), pattern, geo_.bytes);
        for (size_t i = 0; i < geo_.bytes; ++i)
          fg_row_[i] = static_cast<BYTE>((fg_row_[i] & mask_[i]) | (bg_row_[i] & ~mask_[i]));
      }
      Store(dst, fg_row_.data());
    }
  }

 private:
  // Solid PATCOPY fills and plain same-format copies, on whole bytes.
  bool TryFastPath() {
    // Below 8 bits a pixel the edge bytes may hold neighbouring pixels, which the whole-byte
    // copies here would overwrite.
    if (generic_ || bpp_ < 8) return false;
    const LONG h = job_.rect.bottom - job_.rect.top;
    // 0xF0 is the truth table of the pattern operand alone, in both halves of the code, so neither
    // source, mask nor old target matters.
    if (job_.rop4 == 0xF0F0 && job_.pattern && job_.pattern->solid) {
      fg_row_.assign(geo_.bytes, 0);
      PackSolid(fg_row_, job_.pattern->color);
      for (LONG y = job_.rect.top; y < job_.rect.bottom; ++y)
        std::memcpy(ScanLine(job_.target, y) + geo_.byte0, fg_row_.data(), geo_.bytes);
      return true;
    }
    // Equal formats are not enough for a plain copy: a real translation would still change the
    // pixel values.
    const bool identity = !job_.xlate || (job_.xlate->flXlate & XO_TRIVIAL);
    if (job_.rop4 == 0xCCCC && identity && job_.source->iBitmapFormat == job_.target->iBitmapFormat) {
      const size_t sx = static_cast<size_t>(job_.source_at.x) * (bpp_ / 8);
      // The same row order as in Run, for the same overlap.
      const bool upwards = job_.source->pvScan0 == job_.target->pvScan0 && job_.source_at.y < job_.rect.top;
      for (LONG k = 0; k < h; ++k) {
        const LONG row = upwards ? h - 1 - k : k;
        // memmove because source and target can overlap within one row when source_at.y equals
        // rect.top.
        std::memmove(ScanLine(job_.target, job_.rect.top + row) + geo_.byte0,
                     ScanLine(job_.source, job_.source_at.y + row) + sx, geo_.bytes);
      }
      return true;
    }
    return false;
  }

  // Expects buf to be zeroed by the caller, since Pack1 and Pack4 only add bits.
  void PackSolid(std::vector<BYTE>& buf, ULONG color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    pack_(buf.data(), geo_.bit_offset, pixels_.data(), width_);
  }

  void FillSource(LONG sy) {
    // Fetched in the source's format but packed in the target's, with the colour translation in
    // between. The whole row is in pixels_ before anything is stored, so a horizontal overlap does
    // no harm.
    FetchRowFor(job_.source->iBitmapFormat)(ScanLine(job_.source, sy), job_.source_at.x, width_, pixels_.data());
    XLATEOBJ* x = job_.xlate;
    if (x && !(x->flXlate & XO_TRIVIAL))
      for (ULONG& v : pixels_) v = TranslateColor(x, v);
    std::fill(src_.begin(), src_.end(), BYTE{0});
    pack_(src_.data(), geo_.bit_offset, pixels_.data(), width_);
  }

  // With rect.left 3, brush origin -3 and cx 8, the first pixel is pattern column 6, followed by 7
  // and then 0. y is a target row, and the wrapping also covers rows above the origin.
  void FillPattern(LONG y) {
    const DevicePattern& p = *job_.pattern;
    const ULONG* row = p.pixels.data() + static_cast<size_t>(Wrap(y - job_.brush_origin.y, p.cy)) * p.cx;
    LONG px = Wrap(job_.rect.left - job_.brush_origin.x, p.cx);
    for (LONG i = 0; i < width_; ++i) {
      pixels_[static_cast<size_t>(i)] = row[px];
      if (++px == p.cx) px = 0;
    }
    std::fill(pat_.begin(), pat_.end(), BYTE{0});
    pack_(pat_.data(), geo_.bit_offset, pixels_.data(), width_);
  }

  void FillMask(LONG my) {
    Fetch1(ScanLine(job_.mask, my), job_.mask_at.x, width_, pixels_.data());
    // A mask bit is widened to a full pixel: 0xF at 4 bits. 32 is handled apart because shifting a
    // 32-bit value by 32 is undefined.
    const ULONG ones = bpp_ == 32 ? 0xFFFFFFFFu : (ULONG{1} << bpp_) - 1;
    for (ULONG& v : pixels_) v = v ? ones : 0;
    std::fill(mask_.begin(), mask_.end(), BYTE{0});
    pack_(mask_.data(), geo_.bit_offset, pixels_.data(), width_);
  }

  // The row's bytes into the target, keeping the bits of neighbours that share its edge bytes.
  void Store(BYTE* dst, const BYTE* row) const {
    // The edge bytes are read before the copy replaces them. If the row fits in one byte, first
    // and last are the same byte and both repairs apply in turn: pixels 2 to 4 at 1 bit keep 0xC0
    // and then 0x07.
    const size_t n = geo_.bytes;
    const BYTE first = dst[0], last = dst[n - 1];
    std::memcpy(dst, row, n);
    if (geo_.keep_first) dst[0] = static_cast<BYTE>((first & geo_.keep_first) | (dst[0] & ~geo_.keep_first));
    if (geo_.keep_last)
      dst[n - 1] = static_cast<BYTE>((last & geo_.keep_last) | (dst[n - 1] & ~geo_.keep_last));
  }

  // Held by reference, so the job must outlive the blitter. Members are initialised in the order
  // declared here, and geo_ needs width_ and bpp_ to come before it.
  const BltJob& job_;
  const LONG width_;
  const ULONG bpp_;
  const RowGeometry geo_;
  const PackRowFn pack_;
  const BYTE fg_, bg_;
  const bool generic_;
  // Scratch row shared by the solid, source, pattern and mask steps; each packs it before the next
  // one overwrites it.
  std::vector<ULONG> pixels_;
  std::vector<BYTE> src_, pat_, mask_, fg_row_, bg_row_, pattern_rows_;
};

}  // namespace

bool HasBits(const SURFOBJ* so) { return so && so->pvScan0 && FormatBits(so->iBitmapFormat) != 0; }

FetchRowFn FetchRowFor(ULONG format) {
  switch (format) {
    case BMF_1BPP: return Fetch1;
    case BMF_4BPP: return Fetch4;
    case BMF_8BPP: return Fetch8;
    case BMF_16BPP: return Fetch16;
    case BMF_24BPP: return Fetch24;
    // Any format not listed is read as 32 bits a pixel, so callers have to reject unsupported
    // formats first, as HasBits does.
    default: return Fetch32;
  }
}

PackRowFn PackRowFor(ULONG format) {
  switch (format) {
    case BMF_1BPP: return Pack1;
    case BMF_4BPP: return Pack4;
    case BMF_8BPP: return Pack8;
    case BMF_16BPP: return Pack16;
    case BMF_24BPP: return Pack24;
    default: return Pack32;
  }
}

// Coordinates are not checked; x and y must lie inside the surface.
ULONG GetPixel(const SURFOBJ* so, LONG x, LONG y) {
  ULONG v = 0;
  FetchRowFor(so->iBitmapFormat)(ScanLine(so, y), x, 1, &v);
  return v;
}

void PutPixel(const SURFOBJ* so, LONG x, LONG y, ULONG value) {
  const ULONG bpp = FormatBits(so->iBitmapFormat);
  // The division rounds down to the byte that holds the pixel: x = 10 at 1 bit a pixel is byte 1.
  BYTE* p = ScanLine(so, y) + static_cast<size_t>(x) * bpp / 8;
  switch (bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      *p = (value & 1) ? static_cast<BYTE>(*p | bit) : static_cast<BYTE>(*p & ~bit);
      break;
    }
    case 4:
      *p = (x & 1) ? static_cast<BYTE>((*p & 0xF0) | (value & 0x0F))
                   : static_cast<BYTE>((*p & 0x0F) | ((value & 0x0F) << 4));
      break;
    default:
      // Lowest byte first, matching the order in which Fetch16 and Fetch24 put values together.
      for (ULONG i = 0; i < bpp / 8; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
      break;
  }
}

Palette SurfacePalette(const SURFOBJ* so) {
  // If the device, its palette handle or the palette lookup is missing, the format's standard
  // colours below are used.
  if (so && so->hdev) {
    if (auto device = FindDevice(so->hdev); device && device->palette)
      if (auto pal = FindPalette(device->palette)) return *pal;
  }
  Palette p;
  // A null surface ends in the default branch and gets PAL_BGR.
  switch (so ? so->iBitmapFormat : 0) {
    case BMF_1BPP:
      p.mode = PAL_INDEXED;
      p.colors = {0x000000, 0xFFFFFF};
      break;
    case BMF_4BPP:
      p.mode = PAL_INDEXED;
      p.colors.assign(std::begin(kVga16), std::end(kVga16));
      break;
    case BMF_8BPP:
      p.mode = PAL_INDEXED;
      // A grey ramp with equal components: entry 128 is 0x808080.
      for (ULONG i = 0; i < 256; ++i) p.colors.push_back(i | (i << 8) | (i << 16));
      break;
    case BMF_16BPP:
      p.mode = PAL_BITFIELDS;
      p.red = 0x7C00;
      p.green = 0x03E0;
      p.blue = 0x001F;
      break;
    default:
      p.mode = PAL_BGR;
      break;
  }
  return p;
}

// A BYTE cannot exceed 255, so the index needs no check.
RopSpanFn RopSpanFor(BYTE rop3) { return kRopSpans[rop3]; }

ULONG TranslateColor(XLATEOBJ* pxlo, ULONG v) { return XLATEOBJ_iXlate(pxlo, v); }

void BltRect(const BltJob& job, BltPath path) { Blitter(job, path).Run(); }

}  // namespace velwin::ddi
