#pragma once
// The device layer's rate-control table of the SQ21 encoder: four 204-byte
// parameter blocks, one a coding mode, for a plane set.
#include <cstdint>

struct SIF_DeviceContext;

inline constexpr int32_t SIF_RATE_TABLE_BYTES = 816;

// kind 2 only; n selects the plane set (non-zero: A), index the block
// (0 to 3). Null for no device, another kind, an index outside 0 to 3 or
// a resource library without the table.
void* SIF_Device_GetRateTable(SIF_DeviceContext* device, int32_t kind, int32_t n, int32_t index);
