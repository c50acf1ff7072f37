#pragma once
// What clip the library holds for the device context, so that an unchanged
// clip is never sent twice, and the flattened copy of a GDI path that
// clips and queued images keep.
#include <cstdint>

#include "velwin/winddi.h"

inline constexpr int32_t kClipNone = 0;
inline constexpr int32_t kClipRectangle = 1;
inline constexpr int32_t kClipPath = 2;
inline constexpr int32_t kClipResetPending = 3;  // each page start: the library clip is unknown

// A GDI path flattened into one block: `count` PATHDATA records (flags,
// point count, pointer to the record's points inside the block), then all
// points. size = (count * 2 + total points) * 8 bytes.
struct PathCopy {
  PATHDATA* records = nullptr;
  uint32_t size = 0;
  uint32_t count = 0;
};

struct ClipState {
  int32_t kind = kClipResetPending;
  RECTL rectangle{};  // the rectangle last set, normalised
  PathCopy cached;    // the path clip last set, on the device context's private heap
};
