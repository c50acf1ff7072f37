#pragma once
// The PCL XL job's settings: read into the core's job settings block and
// the module's own items at StartDoc and again when the job's output
// begins. Every later job and page decision reads the block.
#include <cstdint>

#include "pclxl/context/xl_devdata.h"

inline constexpr uint32_t kXlPdlVersionLowest = 0x02000000;
inline constexpr uint32_t kXlPdlVersionHighest = 0x02010000;

// Setting 8205 clamped to the PCL XL range; the lowest without a context.
uint32_t XlGetPdlVersion(XlDevData* dev);

// Fills the job settings; 0, or -1 at the first rejected value (the block
// is cleared by the caller before).
int XlReadJobSettings(XlDevData* dev, uint32_t pdlVersion);
