#pragma once
// The plane formats the device tests hand to their stages.
#include "EdgeSink/es_types.h"

namespace sif_testing {

inline constexpr ES_PlaneFormat kMono{0, 1, 0, 0};  // bi-level
inline constexpr ES_PlaneFormat kGray{1, 1, 0, 0};
inline constexpr ES_PlaneFormat kCmyk{4, 4, 1, 3};

}  // namespace sif_testing
