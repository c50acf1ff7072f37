// Sequential JBIG encoder: QM arithmetic coder, three- and two-line
// templates of the lowest resolution layer, typical prediction, stripes
// closed by SDNORM, NEWLEN and ATMOVE marker segments.
#include "jbig/sif_jbig.h"
#include "jbig/sif_jbig_white_bytes.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <utility>
#include <cstring>


namespace {

// Probability estimation of the QM coder, 113 states: LSZ, the next state
// after an MPS, and the next state after an LPS with bit 7 set where the MPS
// is kept (clear where it swaps), so that an LPS updates a context byte
// with one XOR.
constexpr uint16_t kLsz[113] = {
    0x5a1d, 0x2586, 0x1114, 0x080b, 0x03d8, 0x01da, 0x00e5, 0x006f, 0x0036, 0x001a, 0x000d, 0x0006,
    0x0003, 0x0001, 0x5a7f, 0x3f25, 0x2cf2, 0x207c, 0x17b9, 0x1182, 0x0cef, 0x09a1, 0x072f, 0x055c,
    0x0406, 0x0303, 0x0240, 0x01b1, 0x0144, 0x00f5, 0x00b7, 0x008a, 0x0068, 0x004e, 0x003b, 0x002c,
    0x5ae1, 0x484c, 0x3a0d, 0x2ef1, 0x261f, 0x1f33, 0x19a8, 0x1518, 0x1177, 0x0e74, 0x0bfb, 0x09f8,
    0x0861, 0x0706, 0x05cd, 0x04de, 0x040f, 0x0363, 0x02d4, 0x025c, 0x01f8, 0x01a4, 0x0160, 0x0125,
    0x00f6, 0x00cb, 0x00ab, 0x008f, 0x5b12, 0x4d04, 0x412c, 0x37d8, 0x2fe8, 0x293c, 0x2379, 0x1edf,
    0x1aa9, 0x174e, 0x1424, 0x119c, 0x0f6b, 0x0d51, 0x0bb6, 0x0a40, 0x5832, 0x4d1c, 0x438e, 0x3bdd,
    0x34ee, 0x2eae, 0x299a, 0x2516, 0x5570, 0x4ca9, 0x44d9, 0x3e22, 0x3824, 0x32b4, 0x2e17, 0x56a8,
    0x4f46, 0x47e5, 0x41cf, 0x3c3d, 0x375e, 0x5231, 0x4c0f, 0x4639, 0x415e, 0x5627, 0x50e7, 0x4b85,
    0x5597, 0x504f, 0x5a10, 0x5522, 0x59eb};

constexpr uint8_t kNmps[113] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  13,  15,  16,  17,  18,  19,
    20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  9,   37,  38,
    39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,
    58,  59,  60,  61,  62,  63,  32,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,
    77,  78,  79,  48,  81,  82,  83,  84,  85,  86,  87,  71,  89,  90,  91,  92,  93,  94,  86,
    96,  97,  98,  99,  100, 93,  102, 103, 104, 99,  106, 107, 103, 109, 107, 111, 109, 111};

constexpr uint8_t K(uint8_t next, bool swap) { return static_cast<uint8_t>(next | (swap ? 0 : 0x80)); }

constexpr uint8_t kNlps[113] = {
    K(1, true),    K(14, false),  K(16, false),  K(18, false),  K(20, false),  K(23, false),
    K(25, false),  K(28, false),  K(30, false),  K(33, false),  K(35, false),  K(9, false),
    K(10, false),  K(12, false),  K(15, true),   K(36, false),  K(38, false),  K(39, false),
    K(40, false),  K(42, false),  K(43, false),  K(45, false),  K(46, false),  K(48, false),
    K(49, false),  K(51, false),  K(52, false),  K(54, false),  K(56, false),  K(57, false),
    K(59, false),  K(60, false),  K(62, false),  K(63, false),  K(32, false),  K(33, false),
    K(37, true),   K(64, false),  K(65, false),  K(67, false),  K(68, false),  K(69, false),
    K(70, false),  K(72, false),  K(73, false),  K(74, false),  K(75, false),  K(77, false),
    K(78, false),  K(79, false),  K(48, false),  K(50, false),  K(50, false),  K(51, false),
    K(52, false),  K(53, false),  K(54, false),  K(55, false),  K(56, false),  K(57, false),
    K(58, false),  K(59, false),  K(61, false),  K(61, false),  K(65, true),   K(80, false),
    K(81, false),  K(82, false),  K(83, false),  K(84, false),  K(86, false),  K(87, false),
    K(87, false),  K(72, false),  K(72, false),  K(74, false),  K(74, false),  K(75, false),
    K(77, false),  K(77, false),  K(80, true),   K(88, false),  K(89, false),  K(90, false),
    K(91, false),  K(92, false),  K(93, false),  K(86, false),  K(88, true),   K(95, false),
    K(96, false),  K(97, false),  K(99, false),  K(99, false),  K(93, false),  K(95, true),
    K(101, false), K(102, false), K(103, false), K(104, false), K(99, false),  K(105, false),
    K(106, false), K(107, false), K(103, false), K(105, true),  K(108, false), K(109, false),
    K(110, false), K(111, false), K(110, true),  K(112, false), K(112, true)};

// Contexts of the typical-prediction decision.
constexpr uint32_t kTpContextThreeLine = 0x0e5;
constexpr uint32_t kTpContextTwoLine = 0x195;

constexpr uint32_t kBufferNone = 256;

uint32_t BufferOffset(int i) {
  return SIF_JBIG_MARGIN + static_cast<uint32_t>(i) * (SIF_JBIG_LINE_BYTES + SIF_JBIG_MARGIN);
}

uint32_t BytesPerLine(const SIF_JBIG_Encoder* e) { return (e->xd + 7) / 8; }

int32_t SetError(SIF_JBIG_Encoder* e, int32_t code) {
  if (e->error == 0) e->error = code;
  return e->error;
}

bool InState(const SIF_JBIG_Encoder* e, std::initializer_list<int32_t> states) {
  return std::find(states.begin(), states.end(), e->state) != states.end();
}

// The common guard of the setters: acts only in the initial state.
int32_t CheckSettable(SIF_JBIG_Encoder* e) {
  if (e->error) return e->error;
  if (e->state != SIF_JBIG_STATE_INIT) return SetError(e, SIF_JBIG_ERR_STATE);
  return 0;
}

uint8_t Saturate8(uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(v, 255)); }

int DropByte(SIF_JBIG_Encoder*, int, void*) { return 0; }

const uint8_t* NoLine(SIF_JBIG_Encoder* e, void*) {
  SetError(e, SIF_JBIG_ERR_INPUT);
  return nullptr;
}

void Put(SIF_JBIG_Encoder* e, uint32_t byte) { e->output(e, static_cast<int>(byte & 0xff), e->outputUser); }

void Put32(SIF_JBIG_Encoder* e, uint32_t v) {
  Put(e, v >> 24);
  Put(e, v >> 16);
  Put(e, v >> 8);
  Put(e, v);
}

// A byte of coded data: zeros are held back until a non-zero byte follows,
// so that the zeros a stripe's data ends with are never written; a 0xFF is
// followed by a stuffed 0x00.
void Emit(SIF_JBIG_Encoder* e, uint32_t byte) {
  byte &= 0xff;
  if (byte == 0) {
    ++e->pl.zeros;
    return;
  }
  for (; e->pl.zeros; --e->pl.zeros) Put(e, 0);
  Put(e, byte);
  if (byte == 0xff) Put(e, 0);
}

// BYTEOUT of the standard, with C passed in and out of the caller's register.
uint32_t ByteOut(SIF_JBIG_Encoder* e, uint32_t c) {
  SIF_JBIG_Plane& pl = e->pl;
  const uint32_t temp = c >> 19;
  if (temp > 0xff) {
    // Carry: the waiting byte goes up by one, stacked 0xFF bytes become 0x00.
    if (pl.buffer != static_cast<int32_t>(kBufferNone)) Emit(e, static_cast<uint32_t>(pl.buffer) + 1);
    pl.zeros += pl.sc;
    pl.sc = 0;
    pl.buffer = static_cast<int32_t>(temp & 0xff);
  } else if (temp == 0xff) {
    ++pl.sc;
  } else {
    if (pl.buffer != static_cast<int32_t>(kBufferNone)) Emit(e, static_cast<uint32_t>(pl.buffer));
    for (; pl.sc; --pl.sc) Emit(e, 0xff);
    pl.buffer = static_cast<int32_t>(temp);
  }
  return c & 0x7ffff;
}

// The hot registers of the arithmetic coder, held in locals for one line.
struct Coder {
  SIF_JBIG_Encoder* e;
  uint8_t* st;
  uint32_t a;
  uint32_t c;
  int32_t ct;

  explicit Coder(SIF_JBIG_Encoder* enc) : e(enc), st(enc->pl.st), a(enc->pl.a), c(enc->pl.c), ct(enc->pl.ct) {}
  ~Coder() {
    e->pl.a = a;
    e->pl.c = c;
    e->pl.ct = ct;
  }
  Coder(const Coder&) = delete;
  Coder& operator=(const Coder&) = delete;

  inline void Encode(uint32_t cx, uint32_t pix) {
    const uint32_t s = st[cx];
    const uint32_t index = s & 0x7f;
    const uint32_t lsz = kLsz[index];
    a -= lsz;
    if (pix == (s >> 7)) {
      if (a >= 0x8000) return;
      // Conditional exchange: the MPS takes the larger part.
      if (a < lsz) {
        c += a;
        a = lsz;
      }
      st[cx] = static_cast<uint8_t>((s & 0x80) | kNmps[index]);
    } else {
      if (a >= lsz) {
        c += a;
        a = lsz;
      }
      st[cx] = static_cast<uint8_t>(((s & 0x80) ^ 0x80) ^ kNlps[index]);
    }
    Renormalize();
  }

  // n white pixels in context 0 while its MPS is white: each MPS that leaves
  // A at 0x8000 or above only takes LSZ off A, so such stretches are one
  // subtraction; the pixel that needs a renormalisation takes the usual
  // path. The registers end exactly as n calls of Encode (0, 0) leave them.
  inline void EncodeWhiteRun(uint32_t n) {
    while (n) {
      const uint32_t s = st[0];
      if (s < 0x80) {
        const uint32_t lsz = kLsz[s];
        if (a >= 0x8000 + lsz) {
          const uint32_t m = std::min(n, (a - 0x8000) / lsz);
          a -= m * lsz;
          n -= m;
          if (!n) return;
        }
      }
      Encode(0, 0);
      --n;
    }
  }

  inline void Renormalize() {
    // Shift A back to at least 0x8000 in as few steps as CT allows.
    int32_t shift = std::countl_zero(a) - 16;
    while (shift >= ct) {
      a <<= ct;
      c <<= ct;
      shift -= ct;
      c = ByteOut(e, c);
      ct = 8;
    }
    a <<= shift;
    c <<= shift;
    ct -= shift;
  }
};

// FLUSH: CLEARBITS, then FINALWRITES.
void Flush(SIF_JBIG_Encoder* e) {
  SIF_JBIG_Plane& pl = e->pl;
  uint32_t temp = (pl.a - 1 + pl.c) & 0xffff0000u;
  pl.c = temp < pl.c ? temp + 0x8000 : temp;
  pl.c <<= pl.ct;
  if (pl.c > 0x7ffffff) {
    if (pl.buffer != static_cast<int32_t>(kBufferNone)) Emit(e, static_cast<uint32_t>(pl.buffer) + 1);
    pl.zeros += pl.sc;
  } else {
    if (pl.buffer != static_cast<int32_t>(kBufferNone)) Emit(e, static_cast<uint32_t>(pl.buffer));
    for (; pl.sc; --pl.sc) Emit(e, 0xff);
  }
  pl.sc = 0;
  Emit(e, pl.c >> 19);
  Emit(e, pl.c >> 11);
}

// p[0] << 16 | p[1] << 8 | p[2], from one four-byte load.
uint32_t Load24(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v >> 8;
}


// Pixels of one line. y0 is the line being coded, y1 and y2 the lines above;
// all three may be read a margin left and right of the line. Pixel k of byte
// j sits at bit 15 - k of a register (byte j-1 << 16 | byte j << 8 | byte
// j+1), so that x-2 .. x+2 are shifts of it.
template <bool kTwoLine, bool kAt>
void CodeLine(Coder& coder, const uint8_t* y0, const uint8_t* y1, const uint8_t* y2, uint32_t xd, uint32_t tx) {
  const uint32_t full = xd / 8;
  const uint32_t rest = xd % 8;
  // The pixels of a full byte are unrolled so that every shift is a
  // constant; the line's last, partial byte loops.
  auto code_byte = [&]<bool kFull>(uint32_t j, uint32_t count) {
    // Bytes j-1, j and j+1 from one load each (the fourth byte read lies
    // in the line or its margin); r0's byte j+1 is never looked at.
    const uint32_t r0 = Load24(y0 + int(j) - 1);
    const uint32_t r1 = Load24(y1 + int(j) - 1);
    uint32_t r2 = 0;
    if constexpr (!kTwoLine) r2 = Load24(y2 + int(j) - 1);
    // The AT pixel of pixel k is pixel s + k of this line, s = 8j - tx; it
    // lies in the two bytes from floor(s / 8) on, here shifted so that it
    // sits at bit 15 - k.
    uint32_t ra = 0;
    if constexpr (kAt) {
      const int s = int(8 * j) - int(tx);
      const int b = s >> 3;
      ra = ((uint32_t{y0[b]} << 8) | y0[b + 1]) << uint32_t(s - 8 * b);
    }
    auto pixel = [&](uint32_t k) __attribute__((always_inline)) {
      uint32_t cx;
      if constexpr (kTwoLine) {
        // y-1 at x-3 .. x+2 (bits 9..4), y at x-4 .. x-1 (bits 3..0).
        if constexpr (kAt)
          cx = (((r1 >> (14 - k)) & 0x1f) << 5) | (((ra >> (15 - k)) & 1) << 4) | ((r0 >> (16 - k)) & 0xf);
        else
          cx = (((r1 >> (13 - k)) & 0x3f) << 4) | ((r0 >> (16 - k)) & 0xf);
      } else {
        // y-2 at x-1 .. x+1 (bits 9..7), y-1 at x-2 .. x+2 (bits 6..2), y at
        // x-2 .. x-1 (bits 1..0).
        if constexpr (kAt)
          cx = (((r2 >> (14 - k)) & 7) << 7) | (((r1 >> (14 - k)) & 0xf) << 3) | (((ra >> (15 - k)) & 1) << 2) |
               ((r0 >> (16 - k)) & 3);
        else
          cx = (((r2 >> (14 - k)) & 7) << 7) | (((r1 >> (13 - k)) & 0x1f) << 2) | ((r0 >> (16 - k)) & 3);
      }
      coder.Encode(cx, (r0 >> (15 - k)) & 1);
    };
    if constexpr (kFull) {
      [&]<uint32_t... K>(std::integer_sequence<uint32_t, K...>) {
        (pixel(K), ...);
      }(std::make_integer_sequence<uint32_t, 8>{});
    } else {
      for (uint32_t k = 0; k < count; ++k) pixel(k);
    }
  };
  // A byte whose pixels and whose template neighbourhood (and AT pixels) are
  // all white codes eight white pixels in context 0.
  auto white = [&](uint32_t j) {
    if (y0[j] | y1[j]) return false;  // most inked bytes end here
    uint32_t ink = y0[int(j) - 1] | y1[int(j) - 1] | y1[j + 1];
    if constexpr (!kTwoLine) ink |= y2[int(j) - 1] | y2[j] | y2[j + 1];
    if constexpr (kAt) {
      const int b = (int(8 * j) - int(tx)) >> 3;
      ink |= y0[b] | y0[b + 1];
    }
    return ink == 0;
  };
  if constexpr (!kAt) {
    // Which full bytes are white, found many at a time into a bit per
    // byte; the line is then walked run by run, so that a change between
    // white and inked bytes costs one decision instead of several.
    uint64_t whiteBits[SIF_JBIG_LINE_BYTES / 64];
    static_assert(SIF_JBIG_MARGIN >= 16 && SIF_JBIG_LINE_BYTES % 64 == 0);
    SIF_JBIG_MarkWhiteBytes(y0, y1, kTwoLine ? nullptr : y2, full, whiteBits);
    // The first byte from j on that is white (or inked), else full.
    auto find = [&](uint32_t j, bool inked) {
      while (j < full) {
        uint64_t word = whiteBits[j / 64];
        if (inked) word = ~word;
        word >>= j % 64;
        if (word) return std::min(full, j + static_cast<uint32_t>(std::countr_zero(word)));
        j = (j / 64 + 1) * 64;
      }
      return full;
    };
    for (uint32_t j = 0; j < full;) {
      for (const uint32_t w = find(j, false); j < w; ++j) code_byte.template operator()<true>(j, 8);
      if (j >= full) break;
      const uint32_t k = find(j, true);
      coder.EncodeWhiteRun(8 * (k - j));
      j = k;
    }
  } else {
    for (uint32_t j = 0; j < full;) {
      if (white(j)) {
        uint32_t k = j + 1;
        while (k < full && white(k)) ++k;
        coder.EncodeWhiteRun(8 * (k - j));
        j = k;
      } else {
        code_byte.template operator()<true>(j, 8);
        ++j;
      }
    }
  }
  if (rest) code_byte.template operator()<false>(full, rest);
}

void CloseStripe(SIF_JBIG_Encoder* e, bool newlen) {
  if (e->state != SIF_JBIG_STATE_STRIPE) return;
  Flush(e);
  // The marker is written directly: zeros still withheld are dropped.
  e->pl.zeros = 0;
  Put(e, 0xff);
  Put(e, 0x02);
  if (newlen) {
    Put(e, 0xff);
    Put(e, 0x05);
    Put32(e, e->yd);
  }
  e->state = SIF_JBIG_STATE_CLOSED;
}

// Asks the parameter hook for one value.
uint32_t AskHook(SIF_JBIG_Encoder* e, int code, uint32_t current, uint32_t proposal) {
  if (!e->hookEnabled) return current;
  uint32_t value = proposal;
  if (e->hook) e->hook(e, code, current, &value, e->hookUser);
  return value;
}

int32_t Validate(SIF_JBIG_Encoder* e) {
  if (e->hookEnabled) {
    e->dl = Saturate8(AskHook(e, SIF_JBIG_PARAM_DL, e->dl, 0));
    e->d = Saturate8(AskHook(e, SIF_JBIG_PARAM_D, e->d, 0));
    e->p = Saturate8(AskHook(e, SIF_JBIG_PARAM_P, e->p, 1));
    e->xd = AskHook(e, SIF_JBIG_PARAM_XD, e->xd, e->xd);
    e->yd = AskHook(e, SIF_JBIG_PARAM_YD, e->yd, e->yd ? e->yd : 0xffffffffu);
    e->l0 = AskHook(e, SIF_JBIG_PARAM_L0, e->l0, e->mode == 1 ? 128 : (e->l0 ? e->l0 : 0xffffffffu));
    e->mx = Saturate8(AskHook(e, SIF_JBIG_PARAM_MX, e->mx, 127));
    e->my = Saturate8(AskHook(e, SIF_JBIG_PARAM_MY, e->my, 0));
    const bool vlength = AskHook(e, SIF_JBIG_PARAM_VLENGTH, (e->options & SIF_JBIG_VLENGTH) ? 1 : 0, 1) != 0;
    e->options = static_cast<uint8_t>(vlength ? e->options | SIF_JBIG_VLENGTH : e->options & ~SIF_JBIG_VLENGTH);
  }
  if (e->dl != 0) SetError(e, SIF_JBIG_ERR_DL);
  if (e->d != 0) SetError(e, SIF_JBIG_ERR_D);
  if (e->p != 1) SetError(e, SIF_JBIG_ERR_P);
  if (e->xd == 0 || e->xd > SIF_JBIG_MAX_WIDTH) SetError(e, SIF_JBIG_ERR_XD);
  if (e->yd == 0) SetError(e, SIF_JBIG_ERR_YD);
  if (e->l0 == 0) SetError(e, SIF_JBIG_ERR_L0);
  if (e->mx > 127) SetError(e, SIF_JBIG_ERR_MX);
  if (e->my != 0) SetError(e, SIF_JBIG_ERR_MY);
  return e->error;
}

bool ImageComplete(const SIF_JBIG_Encoder* e) { return e->line >= e->yd || e->plane >= e->p; }

int TemplateCase(const SIF_JBIG_Encoder* e) {
  const uint32_t tx = static_cast<uint8_t>(e->pl.tx);
  const int base = (e->options & SIF_JBIG_LRLTWO) ? 0 : 3;
  return base + (tx == 0 ? 0 : tx <= 24 ? 1 : 2);
}

// Moves on to the next line, and at a stripe's end to the next stripe.
void Advance(SIF_JBIG_Encoder* e) {
  SIF_JBIG_Plane& pl = e->pl;
  const uint32_t coded = e->current;
  e->current = pl.line2;
  pl.line2 = pl.line1;
  pl.line1 = coded;
  ++e->line;
  if (e->line % e->l0 != 0 && e->line < e->yd) return;
  pl.reset = 0;
  if (e->order & SIF_JBIG_SMID) {
    if (++e->plane >= e->p) {
      e->plane = 0;
      ++e->stripe;
    }
  } else if (uint64_t{e->stripe + 1} * e->l0 >= e->yd) {
    ++e->plane;
    e->stripe = 0;
  } else {
    ++e->stripe;
  }
  const uint64_t next = uint64_t{e->l0} * e->stripe;
  if (next >= e->yd || e->plane >= e->p) {
    e->line = e->yd;
    e->stripe = (e->yd - 1) / e->l0 + 1;
    e->plane = e->p;
  } else {
    e->line = static_cast<uint32_t>(next);
  }
}

}  // namespace

int32_t SIF_JBIG_Init(SIF_JBIG_Encoder* e, int32_t mode, int32_t version, int32_t interfaceConstant,
                      size_t recordSize) {
  if (version != SIF_JBIG_VERSION || interfaceConstant != SIF_JBIG_INTERFACE) return SetError(e, SIF_JBIG_ERR_INIT);
  if (recordSize != sizeof(SIF_JBIG_Encoder)) {
    // Only the error field is known to exist in a record of another size.
    if (recordSize >= sizeof(int32_t)) return SetError(e, SIF_JBIG_ERR_INIT);
    return SIF_JBIG_ERR_INIT;
  }
  if (mode < 0 || mode > 2) return SetError(e, SIF_JBIG_ERR_MODE);

  e->error = 0;
  e->state = SIF_JBIG_STATE_INIT;
  e->mode = mode;
  e->pushedCount = 0;
  e->hookEnabled = 0;
  e->hook = nullptr;
  e->hookUser = nullptr;
  e->dl = 0;
  e->d = 0;
  e->mx = 0;
  e->my = 0;
  e->p = 1;
  e->xd = 1;
  e->yd = 1;
  e->l0 = 128;
  e->order = 0;
  e->options = 0;
  std::memset(e->lines, 0, sizeof e->lines);
  e->current = BufferOffset(0);
  e->pl.line1 = BufferOffset(1);
  e->pl.line2 = BufferOffset(2);
  e->line1 = 0;
  e->line2 = 0;
  e->plane = 0;
  e->stripe = 0;
  e->line = 0;
  e->templateCase = 3;
  e->pending = {};
  e->pl.at = {};
  e->pl.tx = 0;
  e->pl.ty = 0;
  e->pl.reset = 1;
  e->pl.prevNotTypical = 0x80;
  e->output = DropByte;
  e->outputUser = nullptr;
  e->input = NoLine;
  e->inputUser = nullptr;
  return 0;
}

int32_t SIF_JBIG_SetSize(SIF_JBIG_Encoder* e, uint32_t xd, uint32_t yd) {
  if (int32_t err = CheckSettable(e)) return err;
  e->xd = xd;
  e->yd = yd;
  return 0;
}

int32_t SIF_JBIG_SetStripeLines(SIF_JBIG_Encoder* e, uint32_t l0) {
  if (int32_t err = CheckSettable(e)) return err;
  e->l0 = l0;
  return 0;
}

int32_t SIF_JBIG_SetOptions(SIF_JBIG_Encoder* e, uint8_t options) {
  if (int32_t err = CheckSettable(e)) return err;
  e->options = options;
  return 0;
}

int32_t SIF_JBIG_SetPlanes(SIF_JBIG_Encoder* e, uint32_t planes) {
  if (int32_t err = CheckSettable(e)) return err;
  e->p = Saturate8(planes);
  return 0;
}

int32_t SIF_JBIG_SetMX(SIF_JBIG_Encoder* e, uint32_t mx) {
  if (int32_t err = CheckSettable(e)) return err;
  e->mx = Saturate8(mx);
  return 0;
}

int32_t SIF_JBIG_SetOrder(SIF_JBIG_Encoder* e, uint8_t order) {
  if (int32_t err = CheckSettable(e)) return err;
  e->order = order;
  return 0;
}

int32_t SIF_JBIG_EnableParamHook(SIF_JBIG_Encoder* e, int flag) {
  if (int32_t err = CheckSettable(e)) return err;
  e->hookEnabled = flag != 0;
  return 0;
}

int32_t SIF_JBIG_SetParamHook(SIF_JBIG_Encoder* e, SIF_JBIG_ParamFn fn, void* user) {
  if (e->error) return e->error;
  e->hook = fn;
  e->hookUser = user;
  return 0;
}

int32_t SIF_JBIG_SetOutput(SIF_JBIG_Encoder* e, SIF_JBIG_ByteFn fn, void* user) {
  if (int32_t err = CheckSettable(e)) return err;
  e->output = fn ? fn : DropByte;
  e->outputUser = user;
  return 0;
}

int32_t SIF_JBIG_SetInput(SIF_JBIG_Encoder* e, SIF_JBIG_LineFn fn, void* user) {
  if (int32_t err = CheckSettable(e)) return err;
  e->input = fn ? fn : NoLine;
  e->inputUser = user;
  return 0;
}

int32_t SIF_JBIG_WriteHeader(SIF_JBIG_Encoder* e) {
  if (int32_t err = CheckSettable(e)) return err;
  if (Validate(e)) return e->error;
  Put(e, e->dl);
  Put(e, e->d);
  Put(e, e->p);
  Put(e, 0);
  Put32(e, e->xd);
  Put32(e, e->yd);
  Put32(e, e->l0);
  Put(e, e->mx);
  Put(e, e->my);
  Put(e, e->order);
  Put(e, e->options);
  e->state = SIF_JBIG_STATE_VALIDATED;
  return 0;
}

int32_t SIF_JBIG_Start(SIF_JBIG_Encoder* e) {
  if (e->error) return e->error;
  if (!InState(e, {SIF_JBIG_STATE_INIT, SIF_JBIG_STATE_VALIDATED})) return SetError(e, SIF_JBIG_ERR_STATE);
  if (e->state == SIF_JBIG_STATE_INIT) {
    if (Validate(e)) return e->error;
    e->state = SIF_JBIG_STATE_VALIDATED;
  }
  e->state = SIF_JBIG_STATE_READY;
  return 0;
}

int32_t SIF_JBIG_EncodeLine(SIF_JBIG_Encoder* e, const uint8_t* input) {
  if (e->error) return e->error;
  if (!InState(e, {SIF_JBIG_STATE_CLOSED, SIF_JBIG_STATE_READY, SIF_JBIG_STATE_STRIPE}))
    return SetError(e, SIF_JBIG_ERR_STATE);
  // Lines past YD (also past a YD shortened by a new length) are ignored.
  if (e->line >= e->yd) return 0;
  if (e->line == 0) e->state = SIF_JBIG_STATE_READY;

  SIF_JBIG_Plane& pl = e->pl;
  const uint32_t bytes = BytesPerLine(e);
  const uint32_t inStripe = e->line % e->l0;
  const bool stripeStart = inStripe == 0;
  if (stripeStart) {
    if (pl.reset) {
      pl.prevNotTypical = 0x80;
      pl.tx = 0;
      pl.ty = 0;
      std::memset(pl.st, 0, sizeof pl.st);
    }
    pl.a = 0x10000;
    pl.c = 0;
    pl.ct = 11;
    pl.sc = 0;
    pl.zeros = 0;
    pl.buffer = static_cast<int32_t>(kBufferNone);
    e->state = SIF_JBIG_STATE_STRIPE;
  }

  e->line1 = pl.line1;
  e->line2 = pl.line2;
  if (stripeStart) {
    if (pl.reset) {
      std::memset(e->lines + e->line1, 0, bytes);
      std::memset(e->lines + e->line2, 0, bytes);
    }
    pl.at = e->pending;
    e->pending.count = 0;
  }
  while (pl.at.count && pl.at.entry[pl.at.count - 1].yat == inStripe) {
    --pl.at.count;
    pl.tx = pl.at.entry[pl.at.count].tx;
    pl.ty = pl.at.entry[pl.at.count].ty;
  }
  e->templateCase = TemplateCase(e);

  uint8_t* y0 = e->lines + e->current;
  const uint8_t* y1 = e->lines + e->line1;
  const uint8_t* y2 = e->lines + e->line2;
  std::memcpy(y0, input, bytes);
  if (e->xd % 8) y0[bytes - 1] &= static_cast<uint8_t>(0xff00u >> (e->xd % 8));

  {
    Coder coder(e);
    bool skip = false;
    if (e->options & SIF_JBIG_TPBON) {
      const uint8_t notTypical = std::memcmp(y0, y1, bytes) == 0 ? 0 : 0x80;
      coder.Encode((e->options & SIF_JBIG_LRLTWO) ? kTpContextTwoLine : kTpContextThreeLine,
                   notTypical == pl.prevNotTypical ? 1 : 0);
      pl.prevNotTypical = notTypical;
      skip = notTypical == 0;
    }
    if (!skip) {
      const uint32_t tx = static_cast<uint8_t>(pl.tx);
      switch (e->templateCase) {
        case 0: CodeLine<true, false>(coder, y0, y1, y2, e->xd, 0); break;
        case 1:
        case 2: CodeLine<true, true>(coder, y0, y1, y2, e->xd, tx); break;
        case 3: CodeLine<false, false>(coder, y0, y1, y2, e->xd, 0); break;
        default: CodeLine<false, true>(coder, y0, y1, y2, e->xd, tx); break;
      }
    }
  }

  const uint32_t line = e->line;
  if ((e->options & SIF_JBIG_VLENGTH) && inStripe == e->l0 - 1 && line / e->l0 == e->yd / e->l0 - 1)
    CloseStripe(e, true);
  else if (inStripe == e->l0 - 1 || line == e->yd - 1)
    CloseStripe(e, false);

  Advance(e);
  return e->error;
}

int32_t SIF_JBIG_Finish(SIF_JBIG_Encoder* e) {
  if (e->error) return e->error;
  if (!InState(e, {SIF_JBIG_STATE_CLOSED, SIF_JBIG_STATE_READY, SIF_JBIG_STATE_STRIPE}))
    return SetError(e, SIF_JBIG_ERR_STATE);
  e->state = SIF_JBIG_STATE_FINISHED;
  return 0;
}

int32_t SIF_JBIG_EncodeImage(SIF_JBIG_Encoder* e) {
  if (e->error) return e->error;
  if (!InState(e, {SIF_JBIG_STATE_INIT, SIF_JBIG_STATE_VALIDATED})) return SetError(e, SIF_JBIG_ERR_STATE);
  if (e->state == SIF_JBIG_STATE_INIT && Validate(e)) return e->error;
  e->state = SIF_JBIG_STATE_READY;
  for (;;) {
    if (ImageComplete(e)) {
      e->state = SIF_JBIG_STATE_FINISHED;
      return 0;
    }
    const uint8_t* line = e->input(e, e->inputUser);
    if (e->error) return e->error;
    // A callback that has no line ends the image as an input error.
    if (!line) return SetError(e, SIF_JBIG_ERR_INPUT);
    if (SIF_JBIG_EncodeLine(e, line)) return e->error;
  }
}

int32_t SIF_JBIG_MoveAt(SIF_JBIG_Encoder* e, uint32_t yat, int tx) {
  if (e->error) return e->error;
  const bool boundary = e->l0 ? e->line % e->l0 == 0 : e->line == 0;
  if (!boundary) return SetError(e, SIF_JBIG_ERR_STATE);

  const int fixed = (e->options & SIF_JBIG_LRLTWO) ? 4 : 2;  // tx inside the fixed template
  SIF_JBIG_AtMove move{yat, 0, 0};
  if (tx < 0 || tx > e->mx || (tx >= 1 && tx <= fixed))
    SetError(e, SIF_JBIG_ERR_AT_X);
  else
    move.tx = static_cast<int8_t>(tx);
  if (move.ty > e->my) {
    SetError(e, SIF_JBIG_ERR_AT_Y);
    move.ty = 0;
  }

  SIF_JBIG_AtQueue& q = e->pending;
  if (q.count >= 4) {
    SetError(e, SIF_JBIG_ERR_AT_QUEUE);
  } else {
    // Descending YAT; a newer move goes before older ones of the same line,
    // so that it is consumed after them and wins.
    uint8_t i = q.count;
    while (i > 0 && q.entry[i - 1].yat <= yat) {
      q.entry[i] = q.entry[i - 1];
      --i;
    }
    q.entry[i] = move;
    ++q.count;
  }

  Put(e, 0xff);
  Put(e, 0x06);
  Put32(e, yat);
  Put(e, static_cast<uint8_t>(move.tx));
  Put(e, move.ty);
  return e->error;
}

int32_t SIF_JBIG_NewLength(SIF_JBIG_Encoder* e, uint32_t yd) {
  if (e->error) return e->error;
  if (!(e->options & SIF_JBIG_VLENGTH)) return SetError(e, SIF_JBIG_ERR_NEWLEN);
  e->yd = yd;
  return 0;
}

int32_t SIF_JBIG_PushBack(SIF_JBIG_Encoder* e, uint8_t byte) {
  if (e->error) return e->error;
  if (e->pushedCount < sizeof e->pushed) e->pushed[e->pushedCount++] = byte;
  return 0;
}

// Reads parameters only while they may be set: a header read into a running
// coder would change the line width under its buffers.
int32_t SIF_JBIG_ReadHeader(SIF_JBIG_Encoder* e) {
  if (int32_t err = CheckSettable(e)) return err;
  auto next = [e]() -> uint32_t {
    if (e->pushedCount) return e->pushed[--e->pushedCount];
    return static_cast<uint32_t>(e->output(e, -1, e->outputUser)) & 0xff;
  };
  auto next32 = [&next]() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | next();
    return v;
  };
  e->dl = static_cast<uint8_t>(next());
  e->d = static_cast<uint8_t>(next());
  e->p = static_cast<uint8_t>(next());
  next();
  e->xd = next32();
  e->yd = next32();
  e->l0 = next32();
  e->mx = static_cast<uint8_t>(next());
  e->my = static_cast<uint8_t>(next());
  e->order = static_cast<uint8_t>(next());
  e->options = static_cast<uint8_t>(next());
  return 0;
}

uint32_t SIF_JBIG_GetXD(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->xd; }
uint32_t SIF_JBIG_GetYD(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->yd; }
uint32_t SIF_JBIG_GetBytesPerLine(const SIF_JBIG_Encoder* e) { return e->error ? 0 : BytesPerLine(e); }
uint32_t SIF_JBIG_GetStripeLines(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->l0; }
uint32_t SIF_JBIG_GetPlanes(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->p; }
uint32_t SIF_JBIG_GetMX(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->mx; }
uint32_t SIF_JBIG_GetPlaneIndex(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->plane; }
uint32_t SIF_JBIG_GetStripeIndex(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->stripe; }
uint32_t SIF_JBIG_GetOrder(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->order; }
uint32_t SIF_JBIG_GetOptions(const SIF_JBIG_Encoder* e) { return e->error ? 0 : e->options; }

uint32_t SIF_JBIG_GetStripeLinesCoded(const SIF_JBIG_Encoder* e) {
  if (e->error || e->l0 == 0) return 0;
  return ImageComplete(e) ? e->l0 : e->line % e->l0;
}

uint32_t SIF_JBIG_GetLinesCoded(const SIF_JBIG_Encoder* e) {
  if (e->error) return 0;
  return ImageComplete(e) ? e->yd : e->line;
}

int32_t SIF_JBIG_GetError(const SIF_JBIG_Encoder* e) { return e->error; }
