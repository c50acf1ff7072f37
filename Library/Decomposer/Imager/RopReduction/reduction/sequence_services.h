#pragma once
// What the command iterator, the checks and the clip converter use of the
// command sequence. The sequence itself (its record, counters, replay) is
// defined with the sequence; these are the calls it answers.
#include <cstdint>

#include "Imager/RopReduction/recorded/recorded_command.h"

struct IMG_CommandSequence;
struct IMG_CommandList;
struct IMG_DrawingAttribute;

bool IMG_CommandSequence_IsValid(const IMG_CommandSequence* sequence);
IMG_Context* IMG_CommandSequence_GetJob(IMG_CommandSequence* sequence);
IMG_CommandList* IMG_CommandSequence_GetList(IMG_CommandSequence* sequence);
// The embedded copy of the state in force when the step began.
IMG_DrawingAttribute* IMG_CommandSequence_GetStartState(IMG_CommandSequence* sequence);
// 0 ROP2, 1 ROP3; -1 for an invalid sequence.
int32_t IMG_CommandSequence_GetRopMode(const IMG_CommandSequence* sequence);
// addedBytes += the command's size.
int32_t IMG_CommandSequence_AddSize(IMG_CommandSequence* sequence, IMG_Command* command);
// Replays the mask sequence as a clip; *kinds (optional) the kinds it
// changed downstream. consume: non-zero takes the replayed commands out of
// the sequence (keep mask 203), 0 leaves them in it (keep mask 255).
int32_t IMG_CommandSequence_ExecuteAsClip(IMG_CommandSequence* sequence, IMG_CommandFilter* filter,
                                          int32_t polarity, uint8_t consume, uint8_t* kinds);
