#pragma once
// What the tests of the bi-level path share: grey pictures and an ordered
// dither of them written here (independent of the device filters), stream
// sets in memory that can be told to fail, the "R" records of a stream cut
// back to their data, and jbigkit as the decoder of JBIG image data.
#include <gtest/gtest.h>

extern "C" {
#include <jbig.h>
}

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Imager/sif_streams.h"

namespace sif_testing {

using Bytes = std::vector<uint8_t>;

// A grey picture, one byte a pixel, 0 black .. 255 white.
struct Grey {
  int32_t width = 0;
  int32_t height = 0;
  Bytes pixels;
  uint8_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A left-to-right ramp with a dark disc and a white bar, so that edges,
// flat areas and every grey level occur.
inline Grey Figure(int32_t w, int32_t h) {
  Grey g{w, h, Bytes(size_t(w) * size_t(h))};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int32_t v = w > 1 ? 255 * x / (w - 1) : 255;
      const int64_t dx = x - w / 2, dy = y - h / 2, r = (w < h ? w : h) / 4;
      if (dx * dx + dy * dy < r * r) v = 30;
      if (y > h * 3 / 4 && y < h * 3 / 4 + h / 16 + 1) v = 255;
      g.pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(v);
    }
  return g;
}

// Packed 1-bit rows, bit 7 leftmost, 1 = black (JBIG's and PBM's sense).
struct Bits {
  int32_t width = 0;
  int32_t height = 0;
  Bytes rows;
  int32_t Stride() const { return (width + 7) / 8; }
  const uint8_t* Row(int32_t y) const { return rows.data() + size_t(y) * size_t(Stride()); }
  uint8_t* Row(int32_t y) { return rows.data() + size_t(y) * size_t(Stride()); }
  bool At(int32_t x, int32_t y) const { return (Row(y)[x / 8] >> (7 - x % 8)) & 1; }
  void Set(int32_t x, int32_t y) { Row(y)[x / 8] |= uint8_t(0x80 >> (x % 8)); }
};

inline Bits BlankBits(int32_t w, int32_t h) { return Bits{w, h, Bytes(size_t((w + 7) / 8) * size_t(h))}; }

// 8 x 8 Bayer dither: black where the grey lies below the threshold.
inline Bits OrderedDither(const Grey& g) {
  static const uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                       {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                       {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                       {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  Bits b = BlankBits(g.width, g.height);
  for (int32_t y = 0; y < g.height; ++y)
    for (int32_t x = 0; x < g.width; ++x)
      if (g.At(x, y) * 64 / 256 <= kBayer[y % 8][x % 8] && g.At(x, y) < 255) b.Set(x, y);
  return b;
}

// Pseudo-random bits, about one in `per` black.
inline Bits Noise(int32_t w, int32_t h, uint32_t seed, uint32_t per) {
  Bits b = BlankBits(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % per == 0) b.Set(x, y);
    }
  return b;
}

// Five streams in memory; writes fail once `budget` bytes have gone in
// (negative: never), and every write after that.
struct MemoryStreams : SIF_StreamSet {
  Bytes bytes[5];
  int64_t budget = -1;
  int32_t opens = 0;
  int32_t closes = 0;
  bool failOpen = false;
  bool failClose = false;

  MemoryStreams() : SIF_StreamSet{&kOps, nullptr, 5, 0, nullptr, false} {}
  MemoryStreams(const MemoryStreams&) = delete;
  MemoryStreams& operator=(const MemoryStreams&) = delete;

 private:
  static MemoryStreams* M(SIF_StreamSet* s) { return static_cast<MemoryStreams*>(s); }
  static int32_t Count(SIF_StreamSet* s) { return s->count; }
  static int32_t SetInUse(SIF_StreamSet* s, int32_t n) {
    if (n < 0 || n > s->count) return -1;
    s->inUse = n;
    return 0;
  }
  static int32_t InUse(SIF_StreamSet* s) { return s->inUse; }
  static SIF_FileStream* Stream(SIF_StreamSet*, int32_t) { return nullptr; }
  static int32_t OpenAll(SIF_StreamSet* s) {
    ++M(s)->opens;
    if (M(s)->failOpen) return -1;
    for (int32_t i = 0; i < s->inUse; ++i) M(s)->bytes[i].clear();
    return 0;
  }
  static int32_t TransferOne(SIF_StreamSet* s, int32_t i, void* data, int32_t length) {
    MemoryStreams* m = M(s);
    if (i < 0 || i >= s->inUse || length < 0) return -1;
    const auto* p = static_cast<const uint8_t*>(data);
    int64_t take = length;
    if (m->budget >= 0 && take > m->budget) take = m->budget;
    m->bytes[i].insert(m->bytes[i].end(), p, p + take);
    if (m->budget >= 0) m->budget -= take;
    return take == length ? 0 : -1;
  }
  static int32_t TransferAll(SIF_StreamSet* s, void* data, int32_t length) {
    for (int32_t i = 0; i < s->inUse; ++i)
      if (TransferOne(s, i, data, length) != 0) return -1;
    return 0;
  }
  static int32_t Sizes(SIF_StreamSet* s, int32_t* out) {
    for (int32_t i = 0; i < s->inUse; ++i) out[i] = int32_t(M(s)->bytes[i].size());
    return 0;
  }
  static int32_t CloseAll(SIF_StreamSet* s) {
    ++M(s)->closes;
    return M(s)->failClose ? -1 : 0;
  }
  static int32_t Destroy(SIF_StreamSet*) { return 0; }
  static constexpr SIF_StreamSetOps kOps{
      .count = Count,
      .setInUse = SetInUse,
      .inUse = InUse,
      .stream = Stream,
      .openAll = OpenAll,
      .transferAll = TransferAll,
      .transferOne = TransferOne,
      .sizes = Sizes,
      .closeAll = CloseAll,
      .destroy = Destroy,
  };
};

// The data of each "R" record (52 A4 B1, typed length, data) of a stream
// that holds nothing else; a malformed stream fails the test.
inline std::vector<Bytes> Records(const Bytes& s) {
  std::vector<Bytes> out;
  size_t i = 0;
  while (i < s.size()) {
    if (s.size() - i < 5 || s[i] != 0x52 || s[i + 1] != 0xA4 || s[i + 2] != 0xB1) {
      ADD_FAILURE() << "no record head at " << i;
      return out;
    }
    const uint8_t type = s[i + 3];
    size_t size = type == 0xA1 ? 1 : type == 0xA2 ? 2 : type == 0xA4 ? 4 : 0;
    if (size == 0 || s.size() - i < 4 + size) {
      ADD_FAILURE() << "bad length type at " << i;
      return out;
    }
    size_t n = 0;
    for (size_t k = 0; k < size; ++k) n |= size_t(s[i + 4 + k]) << (8 * k);
    i += 4 + size;
    if (s.size() - i < n) {
      ADD_FAILURE() << "record of " << n << " bytes cut short";
      return out;
    }
    out.emplace_back(s.begin() + long(i), s.begin() + long(i + n));
    i += n;
  }
  return out;
}

inline Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// jbigkit's reading of a bi-level image entity; width 0 when it refuses it.
inline Bits DecodeJbig(const Bytes& bie, std::string* error = nullptr) {
  jbg_dec_state d;
  jbg_dec_init(&d);
  size_t used = 0;
  const int r = jbg_dec_in(&d, const_cast<unsigned char*>(bie.data()), bie.size(), &used);
  Bits b;
  if (r == JBG_EOK) {
    b = BlankBits(int32_t(jbg_dec_getwidth(&d)), int32_t(jbg_dec_getheight(&d)));
    std::memcpy(b.rows.data(), jbg_dec_getimage(&d, 0), b.rows.size());
  } else if (error) {
    *error = jbg_strerror(r);
  }
  jbg_dec_free(&d);
  return b;
}

// First differing pixel as text, or empty when both are the same.
inline std::string Compare(const Bits& want, const Bits& got) {
  if (want.width != got.width || want.height != got.height)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", want " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  for (int32_t y = 0; y < want.height; ++y)
    for (int32_t x = 0; x < want.width; ++x)
      if (want.At(x, y) != got.At(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

}  // namespace sif_testing
