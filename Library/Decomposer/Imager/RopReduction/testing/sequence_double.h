#pragma once
// The command sequence as the tests of the iterator, the checks and the
// clip converter use it: the three calls that build one, under the
// sequence's own names, and the bytes it counted as shared. Until the
// sequence is part of the library a stand-in answers them
// (sequence_double.cpp); with it, sequence_bytes.cpp reads the real one.
#include <cstdint>

#include "RopReduction/drawing_attribute.h"
#include "RopReduction/sequence_services.h"

// A copy of state becomes the start state.
IMG_CommandSequence* IMG_CommandSequence_Create(IMG_Context* job, int32_t ropMode, int32_t ropCode,
                                                IMG_DrawingAttribute* state);
// Appends command (its reference passes to the sequence) and applies it to
// the current state.
int32_t IMG_CommandSequence_AddCommand(IMG_CommandSequence* sequence, IMG_Command* command,
                                       IMG_DrawingAttribute* current);
int32_t IMG_CommandSequence_Destroy(IMG_CommandSequence* sequence);

namespace velgfx::testing {
// What the sequence counted through IMG_CommandSequence_AddSize.
int32_t SequenceAddedBytes(const IMG_CommandSequence* sequence);
}  // namespace velgfx::testing
