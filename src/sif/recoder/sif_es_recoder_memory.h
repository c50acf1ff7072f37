#pragma once
// What the re-coder's parts share: the owner's allocator (without one, the C
// heap) and a saturating conversion.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "sif/recoder/sif_es_recoder.h"

namespace sif_recoder {

struct Memory {
  SIF_ES_RecoderAlloc alloc;
  void* allocCtx;
  SIF_ES_RecoderRelease release;
  void* releaseCtx;

  void* allocate(size_t size) const {
    if (!alloc) return std::malloc(size);
    if (size > std::numeric_limits<uint32_t>::max()) return nullptr;
    return alloc(static_cast<uint32_t>(size), allocCtx);
  }
  void free(void* block) const {
    if (!block) return;
    if (!alloc) {
      std::free(block);
    } else if (release) {
      release(block, releaseCtx);
    }
  }
};

// A double to int as a cast gives it, saturated where the cast would be
// undefined (a ratio over a zero count).
inline int32_t to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace sif_recoder
