#pragma once
// A stand-in for the command sequence in the tests of the iterator, the
// checks and the clip converter, until the sequence is part of the library:
// the calls those parts make of a sequence (sequence_services.h) and the
// three the tests use to build one, under the sequence's own names.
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
// What the stand-in counted through IMG_CommandSequence_AddSize.
int32_t SequenceDouble_AddedBytes(const IMG_CommandSequence* sequence);
}  // namespace velgfx::testing
