#pragma once
// Plane formats the formatter tests render: RGB with the extra byte last,
// and gray of one byte a pixel. In a namespace of their own so that tests
// with other formats under these names can include the shared fixture.
#include "EdgeSink/es_types.h"

namespace es_testing::formats {

inline constexpr ES_PlaneFormat kRGBX{2, 4, 2, 0};
inline constexpr ES_PlaneFormat kGray{0, 1, 0, 0};

}  // namespace es_testing::formats
