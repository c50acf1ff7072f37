#pragma once
// The PCL XL module's private escape functions: which function IDs it
// offers behind the gate, on which escape code, from which interface
// version, with which capability words, and when each is refused.
#include <cstdint>

#include "module/entry/escapes/escape_state.h"

struct XlDevData;

// The interface versions this module answers.
inline constexpr uint32_t kXlEscapeVersionLowest = 0x02000000;
inline constexpr uint32_t kXlEscapeVersionHighest = 0x02010000;

// 0 when the function is available (its row copied into `row` when given),
// -1 when not.
int XlLookupPrivateEscapeEntry(XlDevData* dev, uint16_t function, PrivateEscapeFunction* row);
// 1 when the feature set is "QV" and the PDL kind is not "PS".
int IsQvFeatureSetNotPs(XlDevData* dev);
