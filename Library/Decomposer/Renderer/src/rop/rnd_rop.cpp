// Raster operations on spans. Each code has its own loop, instantiated from
// the code's truth table, so a call picks its loop once and the loop body is
// a fixed bitwise expression.
#include <array>
#include <cstring>
#include <utility>

#include "Renderer/rnd_renderer.h"

namespace {

// A code's truth table split on its operands (pattern, then source), down
// to a leaf of the destination; with the code a constant every split folds
// into a short expression (a copy, a complement, an exclusive-or ...).
// Leaf: bit 0 is the result for d = 0, bit 1 for d = 1.
template <unsigned G, typename T>
inline T Leaf(T d) {
  if constexpr (G == 0) {
    return 0;
  } else if constexpr (G == 1) {
    return T(~d);
  } else if constexpr (G == 2) {
    return d;
  } else {
    return T(~T(0));
  }
}

// Binary code: bit (s * 2 + d).
template <unsigned F, typename T>
inline T Binary(T d, T s) {
  constexpr unsigned g0 = F & 3, g1 = (F >> 2) & 3;
  if constexpr (g0 == g1) {
    return Leaf<g0>(d);
  } else if constexpr (g1 == (g0 ^ 3u)) {
    return T(s ^ Leaf<g0>(d));
  } else {
    return T((s & Leaf<g1>(d)) | (~s & Leaf<g0>(d)));
  }
}

// Ternary code: bit (p * 4 + s * 2 + d).
template <unsigned Code, typename T>
inline T Ternary(T d, T s, T p) {
  constexpr unsigned f0 = Code & 15, f1 = Code >> 4;
  if constexpr (f0 == f1) {
    return Binary<f0>(d, s);
  } else if constexpr (f1 == (f0 ^ 15u)) {
    return T(p ^ Binary<f0>(d, s));
  } else {
    return T((p & Binary<f1>(d, s)) | (~p & Binary<f0>(d, s)));
  }
}

template <typename T>
void Fill(uint32_t count, T* destination, T value) {
  for (uint32_t i = 0; i < count; ++i) destination[i] = value;
}

template <typename T>
using Rop3Loop = void (*)(uint32_t, T*, const T*, const T*);
template <typename T>
using Rop2Loop = void (*)(uint32_t, T*, const T*);
using Rop2SolidLoop = void (*)(uint32_t, uint32_t*, uint32_t);

template <unsigned Code, typename T>
void Rop3(uint32_t count, T* d, const T* s, const T* p) {
  if constexpr (Code == 0x00) {
    std::memset(d, 0, size_t{count} * sizeof(T));
  } else if constexpr (Code == 0xFF) {
    std::memset(d, 0xFF, size_t{count} * sizeof(T));
  } else if constexpr (Code == 0xAA) {
    // Leaves the destination; reads nothing.
  } else {
    for (uint32_t i = 0; i < count; ++i) d[i] = Ternary<Code>(d[i], s[i], p[i]);
  }
}

template <unsigned Code, typename T>
void Rop2(uint32_t count, T* d, const T* s) {
  if constexpr (Code == 0) {
    std::memset(d, 0, size_t{count} * sizeof(T));
  } else if constexpr (Code == 15) {
    std::memset(d, 0xFF, size_t{count} * sizeof(T));
  } else if constexpr (Code == 10) {
  } else if constexpr (Code == 12) {
    if (count != 0) std::memcpy(d, s, size_t{count} * sizeof(T));
  } else {
    for (uint32_t i = 0; i < count; ++i) d[i] = Binary<Code>(d[i], s[i]);
  }
}

template <unsigned Code>
void Rop2Solid(uint32_t count, uint32_t* d, uint32_t s) {
  if constexpr (Code == 0) {
    std::memset(d, 0, size_t{count} * 4);
  } else if constexpr (Code == 15) {
    std::memset(d, 0xFF, size_t{count} * 4);
  } else if constexpr (Code == 10) {
  } else if constexpr (Code == 12) {
    Fill(count, d, s);
  } else if constexpr (Code == 3) {
    Fill(count, d, ~s);
  } else {
    for (uint32_t i = 0; i < count; ++i) d[i] = Binary<Code>(d[i], s);
  }
}

template <typename T, size_t... I>
constexpr std::array<Rop3Loop<T>, 256> MakeRop3(std::index_sequence<I...>) {
  return {&Rop3<I, T>...};
}
template <typename T, size_t... I>
constexpr std::array<Rop2Loop<T>, 16> MakeRop2(std::index_sequence<I...>) {
  return {&Rop2<I, T>...};
}
template <size_t... I>
constexpr std::array<Rop2SolidLoop, 16> MakeRop2Solid(std::index_sequence<I...>) {
  return {&Rop2Solid<I>...};
}

constexpr auto kRop3Span32 = MakeRop3<uint32_t>(std::make_index_sequence<256>{});
constexpr auto kRop3Span8 = MakeRop3<uint8_t>(std::make_index_sequence<256>{});
constexpr auto kRop2Span32 = MakeRop2<uint32_t>(std::make_index_sequence<16>{});
constexpr auto kRop2Span8 = MakeRop2<uint8_t>(std::make_index_sequence<16>{});
constexpr auto kRop2Solid32 = MakeRop2Solid(std::make_index_sequence<16>{});

}  // namespace

int32_t RND_Rop3_Span32(RND_DLRenderer*, uint32_t count, uint32_t* destination, const uint32_t* source,
                        const uint32_t* pattern, uint8_t code) {
  if (count != 0) kRop3Span32[code](count, destination, source, pattern);
  return 0;
}

int32_t RND_Rop3_Span8(RND_DLRenderer*, uint32_t count, uint8_t* destination, const uint8_t* source,
                       const uint8_t* pattern, uint8_t code) {
  if (count != 0) kRop3Span8[code](count, destination, source, pattern);
  return 0;
}

int32_t RND_Rop2_Span32(RND_DLRenderer*, uint32_t count, uint32_t* destination, const uint32_t* source,
                        uint8_t code) {
  if (count != 0 && code < 16) kRop2Span32[code](count, destination, source);
  return 0;
}

int32_t RND_Rop2_Solid32(RND_DLRenderer*, uint32_t count, uint32_t* destination, uint32_t value, uint8_t code) {
  if (count != 0 && code < 16) kRop2Solid32[code](count, destination, value);
  return 0;
}

int32_t RND_Rop2_Span8(RND_DLRenderer*, uint32_t count, uint8_t* destination, const uint8_t* source,
                       uint8_t code) {
  if (count != 0 && code < 16) kRop2Span8[code](count, destination, source);
  return 0;
}
