#pragma once
// The module name the option and discovery calls log under, and how they
// report a failed step.
#include "log/log_manager.h"

inline constexpr char kPSWLogModule[] = "PSW";

inline void PSWLogFailure(const char* step) { PSWLog(kPSWLogModule, kPmcLogError, "%s", step); }
