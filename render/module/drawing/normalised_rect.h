#pragma once
// A rectangle with its corners ordered: left <= right, top <= bottom.
#include <algorithm>

#include "velwin/winddi.h"

inline RECTL NormalisedRect(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}
