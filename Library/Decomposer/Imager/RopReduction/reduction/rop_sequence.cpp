// The candidate engine shared by the five pattern families: matching steps
// to rows, the conditions of each step, completion and reduction.
#include "rop_sequence.h"

#include "rop_reducer.h"
#include "Imager/src/memory/img_memory.h"

namespace {

const uint32_t* NoPatternInfo(IMG_RopSequence*) { return nullptr; }

int32_t ReleaseChecks(IMG_RopSequence* c) {
  int32_t result = 0;
  for (auto*& check : c->checks) {
    if (check && IMG_CommandCheck_Assign(&check, nullptr) != 0) result = -1;
    check = nullptr;
  }
  return result;
}

int32_t RowIndex(const IMG_RopSequence* c, const IMG_RopStepRow* row) { return static_cast<int32_t>(row - c->firstRow); }

bool Matches(const IMG_RopStepRow* row, int32_t mode, int32_t code) {
  return row->ropMode == mode && row->ropCode == code;
}

// The check of one condition of a row, for the step at index at.
IMG_CommandCheck* CreateCheck(IMG_RopSequence* c, int32_t type, int32_t reference, const IMG_RopStepRow* row,
                              IMG_CommandSequence* sequence, int32_t at) {
  IMG_CommandSequence* ref = reference >= 0 && reference <= at ? c->steps[reference].sequence : nullptr;
  const bool ternary = row->ropMode == 1;
  switch (type) {
    case 1:
      return ternary ? IMG_CommandCheckImageColor_Create(c->job, sequence, 0)
                     : IMG_CommandCheckGraphicsColor_Create(c->job, sequence, 0);
    case 2:
      return IMG_CommandCheckGraphicsColor_Create(c->job, sequence, 1);
    case 3:
      return ref ? IMG_CommandCheckEquality_Create(c->job, sequence, ref) : nullptr;
    case 4:
      if (!ref) return nullptr;
      return ternary ? IMG_CommandCheckImageShapeEquality_Create(c->job, sequence, ref, c->patternInfo(c))
                     : IMG_CommandCheckGraphicsShapeEquality_Create(c->job, sequence, ref);
    case 5:
      return IMG_CommandCheckClipUsage_Create(c->job, sequence);
    default:
      return nullptr;
  }
}

int32_t SetupChecks(IMG_RopSequence* c, const IMG_RopStepRow* row, IMG_CommandSequence* sequence, int32_t at) {
  const int32_t types[2] = {row->check0Type, row->check1Type};
  const int32_t refs[2] = {row->check0Ref, row->check1Ref};
  for (int i = 0; i < 2; ++i) {
    if (types[i] == 0) continue;
    IMG_CommandCheck* made = CreateCheck(c, types[i], refs[i], row, sequence, at);
    if (!made) return -1;
    // A live candidate may already watch the same thing: share its check.
    IMG_CommandCheck* shared = nullptr;
    if (IMG_RopReducer_FindSharedCheck(c->reducer, made, &shared) != 0) {
      IMG_RefObject_Release(made);
      return -1;
    }
    if (shared) {
      const int32_t r = IMG_CommandCheck_Assign(&c->checks[i], shared);
      IMG_RefObject_Release(made);
      if (r != 0) return -1;
    } else {
      c->checks[i] = made;
    }
  }
  return 0;
}

// The row that the offered ROP continues the pattern with: the first
// following row that matches, skipping optional rows only.
const IMG_RopStepRow* FindNextRow(IMG_RopSequence* c, int32_t mode, int32_t code) {
  for (int32_t r = RowIndex(c, c->steps[c->step].row) + 1; r < c->rowCount; ++r) {
    const IMG_RopStepRow* row = c->firstRow + r;
    if (Matches(row, mode, code)) return row;
    if (row->required & 0xFF) return nullptr;
  }
  return nullptr;
}

void Set(IMG_RopSequenceVerdict* v, int32_t verdict, const char* message, IMG_Command* command = nullptr) {
  *v = {verdict, message, command};
}

}  // namespace

bool IMG_RopSequence_IsValid(const IMG_RopSequence* c) {
  return c && c->job && c->reducer && c->destroy && c->reduce && c->isComplete && c->patternInfo && c->firstRow &&
         c->step >= 0 && c->step < c->rowCount && c->rowCount <= 4;
}

bool IMG_RopSequence_IsFirstRop(const IMG_RopStepRow* table, int32_t rows, int32_t count, int32_t mode, int32_t code) {
  for (int32_t p = 0; p < count; ++p)
    if (Matches(table + p * rows, mode, code)) return true;
  return false;
}

int32_t IMG_RopSequence_Init(IMG_RopSequence* c, IMG_Context* job, int32_t family, IMG_RopReducer* reducer,
                             const IMG_RopStepRow* firstRow, int32_t rowCount, int32_t pattern,
                             IMG_CommandSequence* sequence) {
  if (!c || !job || !reducer || !firstRow || !IMG_CommandSequence_IsValid(sequence) || rowCount < 1 || rowCount > 4)
    return -1;
  *c = IMG_RopSequence{};
  c->job = job;
  c->family = family;
  c->reducer = reducer;
  c->patternInfo = NoPatternInfo;
  if (!Matches(firstRow, sequence->ropMode, sequence->ropCode)) return -1;
  c->firstRow = firstRow;
  c->steps[0] = {firstRow, sequence};
  c->rowCount = rowCount;
  c->pattern = pattern;
  if (SetupChecks(c, firstRow, sequence, 0) != 0) {
    ReleaseChecks(c);
    return -1;
  }
  if (IMG_CommandSequence_Register(sequence, c) != 0) {
    ReleaseChecks(c);
    return -1;
  }
  return 0;
}

int32_t IMG_RopSequence_Term(IMG_RopSequence* c) {
  if (!c) return -1;
  int32_t result = 0;
  // A released candidate left its sequences already; one released by its
  // own reduction may still be registered with the steps it kept.
  for (auto& step : c->steps) {
    if (step.sequence) IMG_CommandSequence_Unregister(step.sequence, c);
  }
  if (ReleaseChecks(c) != 0) result = -1;
  if (c->attribute && IMG_DrawingAttribute_Destroy(c->attribute) != 0) result = -1;
  c->attribute = nullptr;
  return result;
}

int32_t IMG_RopSequence_Destroy(IMG_RopSequence* c) {
  if (!IMG_RopSequence_IsValid(c)) return -1;
  return c->destroy(c);
}

int32_t IMG_RopSequence_TestComplete(IMG_RopSequence* c, uint8_t* complete) {
  if (!IMG_RopSequence_IsValid(c) || !complete) return -1;
  if (c->complete) {
    *complete = 1;
    return 0;
  }
  uint8_t yes = 0;
  if (c->isComplete(c, &yes) != 0) return -1;
  *complete = 0;
  if (!yes) return 0;
  c->attribute = IMG_DrawingAttribute_Clone(IMG_RopSequence_GetReducerAttribute(c));
  if (!c->attribute) return -1;
  if (IMG_CommandSequence_GetLastCommand(c->steps[c->step].sequence, &c->stop) != 0) return -1;
  c->complete = 1;
  *complete = 1;
  return 0;
}

int32_t IMG_RopSequence_AddSequence(IMG_RopSequence* c, IMG_CommandSequence* sequence, IMG_RopSequenceVerdict* v) {
  if (!IMG_RopSequence_IsValid(c) || !IMG_CommandSequence_IsValid(sequence) || !v) return -1;
  if (ReleaseChecks(c) != 0) return -1;
  uint8_t complete = 0;
  if (IMG_RopSequence_TestComplete(c, &complete) != 0) return -1;
  if (complete) {
    Set(v, 2, nullptr);
    return 0;
  }
  if (c->steps[c->step].sequence->drawCount == 0) {
    Set(v, 1, "No Drawing Command");
    return 0;
  }
  const IMG_RopStepRow* row = FindNextRow(c, sequence->ropMode, sequence->ropCode);
  if (!row) {
    Set(v, 1, "Unsupported");
    return 0;
  }
  ++c->step;
  c->steps[c->step] = {row, sequence};
  if (IMG_CommandSequence_Register(sequence, c) != 0) return -1;
  if (SetupChecks(c, row, sequence, c->step) != 0) return -1;
  Set(v, 0, nullptr);
  return 0;
}

int32_t IMG_RopSequence_CheckStep(IMG_RopSequence* c, IMG_RopSequenceVerdict* v) {
  if (!IMG_RopSequence_IsValid(c) || !v) return -1;
  if (c->complete) {
    Set(v, 2, nullptr);
    return 0;
  }
  for (auto* check : c->checks) {
    if (!check) continue;
    IMG_CommandCheckResult result{};
    if (IMG_CommandCheck_Evaluate(check, &result) != 0) {
      // A command the condition cannot judge (a rectangle where an image is
      // asked for, an image where a colour is): the pattern cannot apply.
      IMG_Command* last = nullptr;
      IMG_CommandSequence_GetLastCommand(c->steps[c->step].sequence, &last);
      Set(v, 1, "Unsupported", last);
      return 0;
    }
    if (!result.verdict) {
      Set(v, 1, result.message, result.command);
      return 0;
    }
  }
  uint8_t complete = 0;
  if (IMG_RopSequence_TestComplete(c, &complete) != 0) return -1;
  Set(v, 0, nullptr);
  return 0;
}

int32_t IMG_RopSequence_Finish(IMG_RopSequence* c, IMG_RopSequenceVerdict* v) {
  if (!IMG_RopSequence_IsValid(c) || !v) return -1;
  if (ReleaseChecks(c) != 0) return -1;
  uint8_t complete = 0;
  if (IMG_RopSequence_TestComplete(c, &complete) != 0) return -1;
  Set(v, complete ? 2 : 1, complete ? nullptr : "Unsupported");
  return 0;
}

int32_t IMG_RopSequence_ClaimSequences(IMG_RopSequence* c) {
  if (!IMG_RopSequence_IsValid(c) || !c->complete) return -1;
  for (int32_t i = 0; i <= c->step; ++i) {
    if (c->steps[i].sequence && IMG_CommandSequence_ReleaseOthers(c->steps[i].sequence, c) != 0) return -1;
  }
  return 0;
}

int32_t IMG_RopSequence_MarkReleased(IMG_RopSequence* c) {
  if (!c) return -1;
  c->released = 1;
  return 0;
}

int32_t IMG_RopSequence_IsReleased(IMG_RopSequence* c, uint8_t* released) {
  if (!c || !released) return -1;
  *released = c->released;
  return 0;
}

int32_t IMG_RopSequence_Reduce(IMG_RopSequence* c, IMG_CommandFilter* filter) {
  if (!IMG_RopSequence_IsValid(c) || !filter || !c->complete || c->released || !c->attribute) return -1;
  if (ReleaseChecks(c) != 0) return -1;
  if (c->reduce(c, filter) != 0) return -1;
  // Commands recorded after the stop command continue from the state at
  // completion.
  IMG_CommandSequence* last = c->steps[c->step].sequence;
  if (last && IMG_CommandSequence_SetAttribute(last, c->attribute) != 0) return -1;
  const int32_t result = IMG_DrawingAttribute_Destroy(c->attribute);
  c->attribute = nullptr;
  return result;
}

int32_t IMG_RopSequence_GetStep(IMG_RopSequence* c, int32_t roles, int32_t n, IMG_CommandSequence** sequence) {
  if (!c || !sequence) return -1;
  *sequence = nullptr;
  for (int32_t i = 0; i <= c->step; ++i) {
    if (c->steps[i].row && (c->steps[i].row->role & roles) && --n == 0) {
      *sequence = c->steps[i].sequence;
      break;
    }
  }
  return 0;
}

const IMG_RopStepRow* IMG_RopSequence_FindStepRow(IMG_RopSequence* c, IMG_CommandSequence* sequence) {
  if (!c || !sequence) return nullptr;
  for (int32_t i = 0; i <= c->step; ++i)
    if (c->steps[i].sequence == sequence) return c->steps[i].row;
  return nullptr;
}

int32_t IMG_RopSequence_DropSequence(IMG_RopSequence* c, IMG_CommandSequence* sequence) {
  if (!c || !sequence) return -1;
  IMG_CommandSequence_Unregister(sequence, c);
  for (auto& step : c->steps)
    if (step.sequence == sequence) step.sequence = nullptr;
  return IMG_RopReducer_RemoveSequence(c->reducer, sequence);
}

IMG_DrawingAttribute* IMG_RopSequence_GetReducerAttribute(IMG_RopSequence* c) {
  return c && c->reducer ? c->reducer->running : nullptr;
}
