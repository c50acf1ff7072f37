#pragma once
// The ROP reducer: records a run of raster operations step by step and,
// when the recorded steps match one of the known patterns, has the pattern
// emit an equivalent simpler drawing instead; when no pattern can match it
// replays what it recorded unchanged. The page looks the same either way.
#include <cstdint>

#include "command_sequence.h"
#include "rop_sequence.h"

inline constexpr int32_t IMG_ROP_STEPS = 4;

// What a step or command call reports to the filter.
inline constexpr int32_t IMG_ROP_REDUCED = 0;    // run finished, reduced drawing sent
inline constexpr int32_t IMG_ROP_CANCELLED = 1;  // run finished, everything sent unchanged
inline constexpr int32_t IMG_ROP_RECORDING = 2;

struct IMG_RopReducer {
  IMG_Context* job;
  int32_t step;  // index of the current step, 0 to 3
  int32_t page;  // printed at the head of every trace line
  IMG_DrawingAttribute* base;     // the state downstream when the run began
  IMG_DrawingAttribute* running;  // every recorded command applied
  IMG_CommandSequence* steps[IMG_ROP_STEPS];
  IMG_RopSequence* candidates[IMG_ROP_STEPS];
};

bool IMG_RopReducer_IsCandidateRop(int32_t mode, int32_t code);
// The state passes to the reducer, also when creation fails.
IMG_RopReducer* IMG_RopReducer_Create(IMG_Context* job, IMG_DrawingAttribute* state, int32_t page, int32_t mode,
                                      int32_t code);
int32_t IMG_RopReducer_AddRopStep(IMG_RopReducer* reducer, int32_t mode, int32_t code, IMG_CommandFilter* filter,
                                  int32_t* verdict);
// The command's reference passes to the reducer.
int32_t IMG_RopReducer_AddCommand(IMG_RopReducer* reducer, IMG_Command* command, IMG_CommandFilter* filter,
                                  int32_t* verdict);
int32_t IMG_RopReducer_End(IMG_RopReducer* reducer, IMG_CommandFilter* filter);
int32_t IMG_RopReducer_Flush(IMG_RopReducer* reducer, IMG_CommandFilter* filter);
int32_t IMG_RopReducer_Destroy(IMG_RopReducer* reducer);
int32_t IMG_RopReducer_RemoveSequence(IMG_RopReducer* reducer, IMG_CommandSequence* sequence);
int32_t IMG_RopReducer_FindSharedCheck(IMG_RopReducer* reducer, IMG_CommandCheck* check, IMG_CommandCheck** other);
