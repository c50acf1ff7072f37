/*
 * Holds commands in a list beside a clone of the start state and can replay both into a filter to
 * form a clip. Create builds the record, AddCommand fills it, and Destroy releases the commands
 * before the list and the record. The readers accept null, and the calls that work on the contents
 * check validity first.
 */
#include "sequence_double.h"

#include "RopReduction/command_list.h"
#include "src/img_memory.h"

struct IMG_CommandSequence {
  IMG_Context* job;
  int32_t ropMode;
  int32_t ropCode;
  int32_t addedBytes;
  IMG_CommandList* commands;
  IMG_DrawingAttribute startState;
};

bool IMG_CommandSequence_IsValid(const IMG_CommandSequence* s) {
  return s && s->job && (s->ropMode == 0 || s->ropMode == 1) && s->commands;
}
IMG_Context* IMG_CommandSequence_GetJob(IMG_CommandSequence* s) { return s ? s->job : nullptr; }
IMG_CommandList* IMG_CommandSequence_GetList(IMG_CommandSequence* s) { return s ? s->commands : nullptr; }
IMG_DrawingAttribute* IMG_CommandSequence_GetStartState(IMG_CommandSequence* s) {
  return s ? &s->startState : nullptr;
}
int32_t IMG_CommandSequence_GetRopMode(const IMG_CommandSequence* s) {
  return IMG_CommandSequence_IsValid(s) ? s->ropMode : -1;
}
// Only adds to the counter; the command is neither stored nor referenced.
int32_t IMG_CommandSequence_AddSize(IMG_CommandSequence* s, IMG_Command* command) {
  if (!IMG_CommandSequence_IsValid(s) || !command) return -1;
  s->addedBytes += command->size;
  return 0;
}

// The shape of the mask's drawing between StartClip and EndClip; the
// attributes it sets are what the caller restores.
int32_t IMG_CommandSequence_ExecuteAsClip(IMG_CommandSequence* s, IMG_CommandFilter* filter, int32_t, uint8_t,
                                          uint8_t* kinds) {
  if (!IMG_CommandSequence_IsValid(s) || !filter) return -1;
  // The start state goes out first, so the drawing meets the attributes it was recorded under.
  if (IMG_DrawingAttribute_Replay(&s->startState, IMG_KIND_ATTRIBUTE, filter) != 0) return -1;
  if (filter->StartClip(filter) != 0) return -1;
  for (IMG_CommandListItem* item = s->commands->first; item; item = item->next) {
    IMG_Command* c = item->command;
    // Kinds are bits, so one mask picks attribute, draw and image commands; others are passed
    // over.
    if ((c->kind & (IMG_KIND_ATTRIBUTE | IMG_KIND_DRAW | IMG_KIND_IMAGE)) && c->execute(c, filter, 0) != 0) return -1;
  }
  if (filter->EndClip(filter) != 0) return -1;
  if (kinds) *kinds = IMG_KIND_ATTRIBUTE;
  return 0;
}

IMG_CommandSequence* IMG_CommandSequence_Create(IMG_Context* job, int32_t ropMode, int32_t ropCode,
                                                IMG_DrawingAttribute* state) {
  auto* s = static_cast<IMG_CommandSequence*>(IMG_Memory_Alloc(job->memory, sizeof(IMG_CommandSequence)));
  if (!s) return nullptr;
  *s = IMG_CommandSequence{job, ropMode, ropCode, 0, IMG_CommandList_Create(job), {}};
  // Destroy copes with the half-built record: a null list is skipped, and the empty start state
  // has no job, so it is not terminated.
  if (!s->commands || IMG_DrawingAttribute_InitClone(&s->startState, state) != 0) {
    IMG_CommandSequence_Destroy(s);
    return nullptr;
  }
  return s;
}

int32_t IMG_CommandSequence_AddCommand(IMG_CommandSequence* s, IMG_Command* command, IMG_DrawingAttribute* current) {
  if (!IMG_CommandSequence_IsValid(s) || IMG_CommandList_Append(s->commands, command) != 0) return -1;
  // Runs only after a successful append, so a failed call leaves current untouched. A null current
  // just appends.
  return current ? IMG_DrawingAttribute_Apply(current, command) : 0;
}

int32_t IMG_CommandSequence_Destroy(IMG_CommandSequence* s) {
  if (!s) return -1;
  int32_t result = 0;
  if (s->commands) {
    for (IMG_CommandListItem* item = s->commands->first; item; item = item->next) {
      // A failed release is remembered but does not stop the loop, so the remaining commands are
      // still released.
      if (IMG_Command_Release(item->command) != 0) result = -1;
    }
    IMG_CommandList_Destroy(s->commands);
  }
  if (s->startState.job && IMG_DrawingAttribute_Term(&s->startState) != 0) result = -1;
  IMG_Memory_Free(s->job->memory, s);
  return result;
}

namespace velgfx::testing {
int32_t SequenceAddedBytes(const IMG_CommandSequence* s) { return s ? s->addedBytes : -1; }
}  // namespace velgfx::testing
