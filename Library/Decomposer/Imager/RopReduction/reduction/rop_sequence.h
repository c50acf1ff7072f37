#pragma once
// Candidates of the ROP reducer: each tries one pattern of one family
// against consecutive ROP steps and, when its pattern is complete and all
// its conditions held, emits a shorter replacement (a clip and one
// copy-mode drawing, or nothing) in place of the recorded steps.
#include <cstdint>

#include "Imager/RopReduction/commands/command_check.h"
#include "command_sequence.h"

// One row of a pattern table: nine signed 32-bit words.
struct IMG_RopStepRow {
  int32_t ropMode;    // 0 ROP2, 1 ROP3
  int32_t ropCode;
  int32_t required;   // low byte 1: the step must be present
  int32_t check0Type; // IMG_RopStepCheck of the first condition, 0 none
  int32_t check0Ref;  // matched-step index it compares with, -1 none
  int32_t check1Type;
  int32_t check1Ref;
  int32_t role;       // IMG_RopStepRole bits
  int32_t polarity;   // 0 mask where the image is black, 1 where white, 2 not convertible
};

inline constexpr int32_t IMG_ROLE_DRAWN = 1;
inline constexpr int32_t IMG_ROLE_MASK = 2;
inline constexpr int32_t IMG_ROLE_PATTERN_MASK = 4;
inline constexpr int32_t IMG_ROLE_NO_OP = 8;

inline constexpr int32_t IMG_FAMILY_1STEP = 1;
inline constexpr int32_t IMG_FAMILY_1STEP_NO_DRAW = 2;
inline constexpr int32_t IMG_FAMILY_2STEP = 3;
inline constexpr int32_t IMG_FAMILY_3STEP = 4;
inline constexpr int32_t IMG_FAMILY_4STEP = 5;

// 0 go on, 1 rejected (with a message), 2 complete.
struct IMG_RopSequenceVerdict {
  int32_t verdict;
  const char* message;
  IMG_Command* command;  // CheckStep: the offending command
};

struct IMG_RopReducer;
struct IMG_RopSequence;

struct IMG_RopSequenceStep {
  const IMG_RopStepRow* row;
  IMG_CommandSequence* sequence;
};

struct IMG_RopSequence {
  int32_t (*destroy)(IMG_RopSequence* candidate);
  int32_t (*reduce)(IMG_RopSequence* candidate, IMG_CommandFilter* filter);
  int32_t (*isComplete)(IMG_RopSequence* candidate, uint8_t* complete);
  const uint32_t* (*patternInfo)(IMG_RopSequence* candidate);  // the pixel rule, or none
  IMG_Context* job;
  int32_t family;
  const IMG_RopStepRow* firstRow;
  int32_t step;      // current step index, below rowCount
  int32_t rowCount;  // 1, 2 or 4
  int32_t pattern;
  uint8_t released;
  uint8_t complete;
  IMG_RopSequenceStep steps[4];
  IMG_RopReducer* reducer;
  IMG_Command* stop;                 // the last command when the candidate became complete
  IMG_DrawingAttribute* attribute;   // the reducer's state at completion
  IMG_CommandCheck* checks[2];       // the current step's conditions
};

bool IMG_RopSequence_IsValid(const IMG_RopSequence* candidate);
int32_t IMG_RopSequence_Init(IMG_RopSequence* candidate, IMG_Context* job, int32_t family, IMG_RopReducer* reducer,
                             const IMG_RopStepRow* firstRow, int32_t rowCount, int32_t pattern,
                             IMG_CommandSequence* sequence);
int32_t IMG_RopSequence_Term(IMG_RopSequence* candidate);
int32_t IMG_RopSequence_AddSequence(IMG_RopSequence* candidate, IMG_CommandSequence* sequence,
                                    IMG_RopSequenceVerdict* verdict);
int32_t IMG_RopSequence_CheckStep(IMG_RopSequence* candidate, IMG_RopSequenceVerdict* verdict);
int32_t IMG_RopSequence_Finish(IMG_RopSequence* candidate, IMG_RopSequenceVerdict* verdict);
int32_t IMG_RopSequence_TestComplete(IMG_RopSequence* candidate, uint8_t* complete);
int32_t IMG_RopSequence_ClaimSequences(IMG_RopSequence* candidate);
int32_t IMG_RopSequence_MarkReleased(IMG_RopSequence* candidate);
int32_t IMG_RopSequence_IsReleased(IMG_RopSequence* candidate, uint8_t* released);
int32_t IMG_RopSequence_Reduce(IMG_RopSequence* candidate, IMG_CommandFilter* filter);
int32_t IMG_RopSequence_Destroy(IMG_RopSequence* candidate);
// The n-th (from 1) matched step whose row role shares a bit with roles.
int32_t IMG_RopSequence_GetStep(IMG_RopSequence* candidate, int32_t roles, int32_t n, IMG_CommandSequence** sequence);
const IMG_RopStepRow* IMG_RopSequence_FindStepRow(IMG_RopSequence* candidate, IMG_CommandSequence* sequence);
int32_t IMG_RopSequence_DropSequence(IMG_RopSequence* candidate, IMG_CommandSequence* sequence);
IMG_DrawingAttribute* IMG_RopSequence_GetReducerAttribute(IMG_RopSequence* candidate);
// Whether (mode, code) is row 0 of one of count patterns of rows rows.
bool IMG_RopSequence_IsFirstRop(const IMG_RopStepRow* table, int32_t rows, int32_t count, int32_t mode, int32_t code);

// The five families.
#define IMG_ROP_FAMILY_OPERATIONS(Family)                                                                       \
  bool IMG_RopSequence##Family##_IsFirstRop(int32_t mode, int32_t code);                                       \
  IMG_RopSequence* IMG_RopSequence##Family##_Create(IMG_Context* job, int32_t pattern, IMG_RopReducer* reducer, \
                                                    IMG_CommandSequence* sequence);                              \
  int32_t IMG_RopSequence##Family##_CreateAll(IMG_Context* job, IMG_RopReducer* reducer,                       \
                                              IMG_CommandSequence* sequence, IMG_RopSequence** out,             \
                                              int32_t capacity);                                                 \
  int32_t IMG_RopSequence##Family##_IsComplete(IMG_RopSequence* candidate, uint8_t* complete);                  \
  int32_t IMG_RopSequence##Family##_Reduce(IMG_RopSequence* candidate, IMG_CommandFilter* filter);               \
  int32_t IMG_RopSequence##Family##_Destroy(IMG_RopSequence* candidate);
IMG_ROP_FAMILY_OPERATIONS(4Step)
IMG_ROP_FAMILY_OPERATIONS(3Step)
IMG_ROP_FAMILY_OPERATIONS(2Step)
IMG_ROP_FAMILY_OPERATIONS(1Step)
IMG_ROP_FAMILY_OPERATIONS(1StepNoDraw)
#undef IMG_ROP_FAMILY_OPERATIONS
