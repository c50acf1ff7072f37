#pragma once
// Reading the job's settings into JobSettings, and the job-wide values
// derived from settings: PDL version, pattern resolution, capabilities.
#include <cstdint>

#include "module/context/devdata.h"

inline constexpr uint32_t kPdlVersionLowest = 0x03000000;
inline constexpr uint32_t kPdlVersionHighest = 0x03010000;

// Fills devdata->jobSettings from the settings, the job information and
// the description; 0, or -1 for a version outside the PDL range or any
// invalid value. The printer handle and document name are the caller's.
int ReadJobSettings(DEVDATA* devdata, uint32_t version);

// Setting 8205 clamped into the PDL range.
uint32_t GetPdlVersion(DEVDATA* devdata);

// Setting 14 when setting 386 is 1, else setting 348; 0 gives 200.
int GetPatternResolution(DEVDATA* devdata);

// Code 16 is always 1; other codes are the description's capabilities.
int GetCapabilityFlag(DEVDATA* devdata, uint32_t code);
