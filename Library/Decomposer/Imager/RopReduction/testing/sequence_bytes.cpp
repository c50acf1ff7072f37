/*
 * Reads the byte count from a sequence; null gives -1.
 */
#include "Imager/RopReduction/reduction/command_sequence.h"
#include "sequence_probe.h"

namespace velgfx::testing {
int32_t SequenceAddedBytes(const IMG_CommandSequence* s) { return s ? s->addedBytes : -1; }
}  // namespace velgfx::testing
