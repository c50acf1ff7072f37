#pragma once
// What the tests of the iterator, the checks and the clip converter read of
// a command sequence besides its own calls.
#include <cstdint>

#include "Imager/RopReduction/reduction/command_sequence.h"

namespace velgfx::testing {
// What the sequence counted through IMG_CommandSequence_AddSize.
int32_t SequenceAddedBytes(const IMG_CommandSequence* sequence);
}  // namespace velgfx::testing
