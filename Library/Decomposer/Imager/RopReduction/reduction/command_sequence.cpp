// A recorded ROP step: its commands, counters and replays.
#include "command_sequence.h"

#include <algorithm>

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "rop_sequence.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace {

constexpr const char* kSequenceFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_CommandSequence.c";

// Both bits count as drawing. Tests use a bitwise and, so either bit is enough, while
// ResolvePathKind hands back the two together so that a path meant for drawing passes a mask
// naming only one of them.
constexpr uint8_t kDrawingKinds = IMG_KIND_DRAW | IMG_KIND_IMAGE;

// Commands without a clip mode give 0, which matches neither intersect (1) nor replace (2). The
// casts rely on the base record being the first member of each command type.
int32_t ClipMode(const IMG_Command* command) {
  if (command->code == IMG_CODE_SET_RECTANGLE_CLIP)
    return reinterpret_cast<const IMG_Command_SetRectangleClip*>(command)->clipMode;
  if (command->code == IMG_CODE_CLIP_PATH) return reinterpret_cast<const IMG_Command_ClipPath*>(command)->clipMode;
  return 0;
}

// The counter a command of this code keeps, or none.
int32_t* CodeCounter(IMG_CommandSequence* s, const IMG_Command* command) {
  // AddCommand and Unlink both choose the counter here, which keeps additions and removals in
  // balance. Clips count only in replace mode: a rectangle clip with mode 2 raises rectClipCount,
  // one with mode 1 touches no counter.
  switch (command->code) {
    case IMG_CODE_SET_RECTANGLE_CLIP:
      return ClipMode(command) == 2 ? &s->rectClipCount : nullptr;
    case IMG_CODE_CLIP_PATH:
      return ClipMode(command) == 2 ? &s->pathClipCount : nullptr;
    case IMG_CODE_INIT_CLIP:
      return &s->initClipCount;
    case IMG_CODE_DRAW_PATH:
      return &s->drawPathCount;
    default:
      return nullptr;
  }
}

// Takes the iterator's current command out of the list and undoes its
// counts (the drawing count stays).
int32_t Unlink(IMG_CommandSequence* s, IMG_CommandListIterator* it, IMG_Command* command) {
  // Removal comes first, so a failure leaves the byte total and the counters as they were. The
  // command is not released here; its size and code are still read below, and the caller releases
  // it afterwards.
  if (IMG_CommandListIterator_Remove(it) != 0) return -1;
  s->totalBytes -= command->size;
  if (int32_t* counter = CodeCounter(s, command)) --*counter;
  return 0;
}

// Finds the first of a set of codes.
struct CodePredicate {
  // Must stay the first member, because TestCode casts the base pointer back to the whole
  // predicate.
  IMG_CommandPredicate base;
  const IMG_CommandCode* codes;
  int32_t count;
};

int32_t TestCode(IMG_CommandPredicate* p, IMG_Command* command, uint8_t* yes) {
  auto* self = reinterpret_cast<CodePredicate*>(p);
  if (!command || !yes) return -1;
  *yes = std::find(self->codes, self->codes + self->count, command->code) != self->codes + self->count;
  return 0;
}

// InitPath is in the set because it starts a new path: what came before it was neither drawn nor
// used as a clip.
constexpr IMG_CommandCode kPathEnds[] = {IMG_CODE_CLIP_PATH, IMG_CODE_DRAW_PATH, IMG_CODE_INIT_PATH};

// The code of the first path end from position on, 0 for none.
int32_t FirstPathEnd(IMG_CommandSequence* s, const IMG_CommandListPosition* from, IMG_CommandCode* code) {
  CodePredicate predicate{{s->job, TestCode}, kPathEnds, 3};
  // A null item stands for the position past the last command, so the search runs to the end of
  // the list.
  const IMG_CommandListPosition end{s->commands, nullptr};
  IMG_CommandListPosition found{};
  if (IMG_CommandList_FindFirst(s->commands, from, &end, &predicate.base, &found) != 0) return -1;
  *code = found.item ? found.item->command->code : 0;
  return 0;
}

}  // namespace

// The list pointer is part of the test, so a sequence that Clear has emptied no longer passes and
// the methods that check it refuse to work on it. The sign checks catch counters that were lowered
// more often than raised.
bool IMG_CommandSequence_IsValid(const IMG_CommandSequence* s) {
  return s && s->job && (s->ropMode == 0 || s->ropMode == 1) && s->commands && s->closed <= 1 &&
         s->drawCount >= 0 && s->drawPathCount >= 0 && s->pathClipCount >= 0 && s->initClipCount >= 0 &&
         s->rectClipCount >= 0 && s->totalBytes >= 0 && s->addedBytes >= 0;
}

IMG_Context* IMG_CommandSequence_GetJob(IMG_CommandSequence* s) { return IMG_CommandSequence_IsValid(s) ? s->job : nullptr; }
IMG_CommandList* IMG_CommandSequence_GetList(IMG_CommandSequence* s) {
  return IMG_CommandSequence_IsValid(s) ? s->commands : nullptr;
}
IMG_DrawingAttribute* IMG_CommandSequence_GetStartState(IMG_CommandSequence* s) {
  return IMG_CommandSequence_IsValid(s) ? &s->startState : nullptr;
}
// An invalid sequence gives -1, distinct from the two real modes 0 and 1.
int32_t IMG_CommandSequence_GetRopMode(const IMG_CommandSequence* s) {
  return IMG_CommandSequence_IsValid(s) ? s->ropMode : -1;
}

IMG_CommandSequence* IMG_CommandSequence_Create(IMG_Context* job, int32_t ropMode, int32_t ropCode,
                                                IMG_DrawingAttribute* state) {
  if (!job || !job->memory || !state || (ropMode != 0 && ropMode != 1)) return nullptr;
  auto* s = static_cast<IMG_CommandSequence*>(IMG_Memory_Alloc(job->memory, sizeof(IMG_CommandSequence)));
  if (!s) {
    velgfx::imager::ReportAllocation(job, "IMG_CommandSequence", kSequenceFile, __LINE__);
    return nullptr;
  }
  *s = IMG_CommandSequence{};
  s->job = job;
  s->ropMode = ropMode;
  s->ropCode = ropCode;
  // The sequence keeps its own clone, so later changes to the caller's state do not reach the
  // recorded start state. Term also runs after a failed clone, to give back whatever part of it
  // was already set up; the record was zeroed above for that reason.
  if (IMG_DrawingAttribute_InitClone(&s->startState, state) != 0) {
    IMG_DrawingAttribute_Term(&s->startState);
    IMG_Memory_Free(job->memory, s);
    return nullptr;
  }
  s->commands = IMG_CommandList_Create(job);
  if (!s->commands) {
    IMG_DrawingAttribute_Term(&s->startState);
    IMG_Memory_Free(job->memory, s);
    return nullptr;
  }
  return s;
}

// Teardown goes on after an error and only remembers it as -1, so one bad command does not keep
// the rest from being released. A command that could not be unlinked is not released, since the
// list still refers to it.
int32_t IMG_CommandSequence_Clear(IMG_CommandSequence* s) {
  if (!IMG_CommandSequence_IsValid(s)) return -1;
  int32_t result = 0;
  IMG_CommandListIterator it{};
  IMG_CommandListIterator_Init(&it, s->job, s->commands);
  for (IMG_CommandListIterator_Begin(&it); !IMG_CommandListIterator_IsEnd(&it); IMG_CommandListIterator_Next(&it)) {
    IMG_Command* command = IMG_CommandListIterator_Get(&it);
    if (Unlink(s, &it, command) != 0 || IMG_Command_Release(command) != 0) result = -1;
  }
  if (IMG_CommandList_Destroy(s->commands) != 0) result = -1;
  s->commands = nullptr;
  if (IMG_DrawingAttribute_Term(&s->startState) != 0) result = -1;
  return result;
}

int32_t IMG_CommandSequence_Destroy(IMG_CommandSequence* s) {
  if (!IMG_CommandSequence_IsValid(s)) return -1;
  // Clear leaves the job pointer in place, which the next line needs to reach the allocator. The
  // record is freed even when Clear reports an error.
  const int32_t result = IMG_CommandSequence_Clear(s);
  IMG_Memory_Free(s->job->memory, s);
  return result;
}

int32_t IMG_CommandSequence_Close(IMG_CommandSequence* s) {
  if (!IMG_CommandSequence_IsValid(s)) return -1;
  s->closed = 1;
  return 0;
}

int32_t IMG_CommandSequence_AddCommand(IMG_CommandSequence* s, IMG_Command* command, IMG_DrawingAttribute* current) {
  if (!IMG_CommandSequence_IsValid(s) || !IMG_Command_IsValid(command)) return -1;
  const uint8_t kind = command->kind;
  // Colour and attribute bits may be combined with others, but clip, draw, image and path must
  // each stand alone. A kind of 0 is refused.
  if (!(kind & (IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE)) && kind != IMG_KIND_CLIP && kind != IMG_KIND_DRAW &&
      kind != IMG_KIND_IMAGE && kind != IMG_KIND_PATH)
    return -1;
  // Applied first: a command that fails here is not in the list, so the
  // caller can still send it on by itself.
  if (current && IMG_DrawingAttribute_Apply(current, command) != 0) return -1;
  if (IMG_CommandList_Append(s->commands, command) != 0) return -1;
  // This counter is not lowered on removal. After three drawing commands are added and then
  // consumed by a replay, drawCount is still 3, while totalBytes has dropped by their sizes.
  if (kind & kDrawingKinds) ++s->drawCount;
  s->totalBytes += command->size;
  if (int32_t* counter = CodeCounter(s, command)) ++*counter;
  return 0;
}

// Works on each command's own kind: a path command matches only the path bit, whatever the path is
// later used for. Stop is inclusive, and a null stop runs through the whole list.
int32_t IMG_CommandSequence_RemoveKinds(IMG_CommandSequence* s, uint8_t kinds, IMG_Command* stop) {
  if (!IMG_CommandSequence_IsValid(s)) return -1;
  IMG_CommandListIterator it{};
  IMG_CommandListIterator_Init(&it, s->job, s->commands);
  for (IMG_CommandListIterator_Begin(&it); !IMG_CommandListIterator_IsEnd(&it); IMG_CommandListIterator_Next(&it)) {
    IMG_Command* command = IMG_CommandListIterator_Get(&it);
    if (command->kind & kinds) {
      if (Unlink(s, &it, command) != 0 || IMG_Command_Release(command) != 0) return -1;
    }
    // Only the address is compared, as the command may already have been released above.
    if (command == stop) break;
  }
  return 0;
}

// A path command takes its kind from the path end that follows it. Segments before a ClipPath
// count as clip, segments before a DrawPath as drawing, and those followed by InitPath or by
// nothing remain plain path.
int32_t IMG_CommandSequence_ResolvePathKind(IMG_CommandSequence* s, const IMG_CommandListPosition* position,
                                            uint8_t* kind) {
  if (!IMG_CommandSequence_IsValid(s) || !position || !kind) return -1;
  IMG_CommandCode end = 0;
  if (FirstPathEnd(s, position, &end) != 0) return -1;
  *kind = end == IMG_CODE_CLIP_PATH ? IMG_KIND_CLIP : end == IMG_CODE_DRAW_PATH ? kDrawingKinds : IMG_KIND_PATH;
  return 0;
}

// Tells whether the list opens in the middle of a path. If the first path end is ClipPath or
// DrawPath with no InitPath before it, the path began in an earlier step. Pending is set only when
// the mask also covers that use: a list opening with segments and a ClipPath gives 1 for a clip
// mask and 0 for a drawing mask.
int32_t IMG_CommandSequence_PendingPath(IMG_CommandSequence* s, uint8_t mask, uint8_t* pending) {
  if (!IMG_CommandSequence_IsValid(s) || !pending) return -1;
  IMG_CommandListPosition head{};
  if (IMG_CommandList_Head(s->commands, &head) != 0) return -1;
  IMG_CommandCode end = 0;
  if (FirstPathEnd(s, &head, &end) != 0) return -1;
  *pending = end == IMG_CODE_CLIP_PATH ? (mask & IMG_KIND_CLIP) != 0
             : end == IMG_CODE_DRAW_PATH ? (mask & kDrawingKinds) != 0
                                         : 0;
  return 0;
}

// Replays the list up to and including e->stop, sending only kinds in the execution mask. The
// order is ROP mode, then any path carried over from an earlier step, then the commands, then the
// converter's finish.
int32_t IMG_CommandSequence_Execute(IMG_CommandSequence* s, IMG_CommandFilter* filter,
                                    const IMG_CommandSequenceExecution* e) {
  if (!IMG_CommandSequence_IsValid(s) || !filter || !e) return -1;
  if ((e->executionMask & IMG_KIND_ROP) && filter->SetRopMode(filter, s->ropMode, s->ropCode) != 0) return -1;
  uint8_t pending = 0;
  // Has to be asked before the loop, which may unlink the very commands this looks at.
  if (IMG_CommandSequence_PendingPath(s, e->executionMask, &pending) != 0) return -1;
  if (pending) {
    // The path was begun in an earlier step: rebuild it first.
    IMG_Command* matrix = s->startState.matrix;
    if (IMG_DrawingAttribute_Replay(&s->startState, IMG_KIND_PATH, filter) != 0) return -1;
    // The start matrix goes last so that the commands below run under it, whatever the path replay
    // set. It is sent with consume 0 because the start state still holds it. A start state without
    // a matrix is an error here.
    if (!matrix || matrix->execute(matrix, filter, 0) != 0) return -1;
  }
  // Commands are consumed only if the two masks share no bit. Consuming then removes every command
  // visited, including those whose kind is not sent.
  const uint8_t consume = (e->executionMask & e->keepMask) == 0;
  IMG_CommandListIterator it{};
  IMG_CommandListIterator_Init(&it, s->job, s->commands);
  for (IMG_CommandListIterator_Begin(&it); !IMG_CommandListIterator_IsEnd(&it); IMG_CommandListIterator_Next(&it)) {
    IMG_Command* x = IMG_CommandListIterator_Get(&it);
    uint8_t kind = x->kind;
    if (kind == IMG_KIND_PATH) {
      // The kind is resolved while the command is still linked, since the look-ahead starts from
      // its position in the list.
      IMG_CommandListPosition at{};
      if (IMG_CommandListIterator_GetPosition(&it, &at) != 0 || IMG_CommandSequence_ResolvePathKind(s, &at, &kind) != 0)
        return -1;
    }
    if (consume && Unlink(s, &it, x) != 0) return -1;
    if (e->executionMask & kind) {
      const int32_t sent = e->converter ? IMG_CommandConverter_Convert(e->converter, e->state, x, filter, consume)
                                        : x->execute(x, filter, consume);
      if (sent != 0) {
        // The command has already left the list, so it must be released here or its reference
        // would be lost.
        if (consume) IMG_Command_Release(x);
        return -1;
      }
    }
    if (consume && IMG_Command_Release(x) != 0) return -1;
    if (x == e->stop) break;
  }
  // Runs once after the loop, also when stop ended it early, but not after a failed command.
  if (e->converter && e->converter->finish(e->converter, filter) != 0) return -1;
  // Checked again because unlinking has changed the counters.
  return IMG_CommandSequence_IsValid(s) ? 0 : -1;
}

// Sends the step's drawing between StartClip and EndClip, so that its shapes form a clip. Commands
// that are purely colour or clip are left out, as are paths that end in a ClipPath. EndClip is
// sent only if the replay succeeded; the clone and the converter are given up either way.
int32_t IMG_CommandSequence_ExecuteAsClip(IMG_CommandSequence* s, IMG_CommandFilter* filter, int32_t polarity,
                                          uint8_t consume, uint8_t* kinds) {
  if (!IMG_CommandSequence_IsValid(s) || !filter) return -1;
  // Polarity matters only in mode 1, where it is handed to the converter; mode 0 ignores it.
  if (s->ropMode == 1 && polarity == 2) return -1;
  IMG_CommandConverter* converter = nullptr;
  if (s->ropMode == 1) {
    // Images of a ternary mask step become image masks of their white (or
    // black) pixels.
    converter = IMG_CommandConverterDiToDm_Create(s->job, polarity, 0, 0, nullptr, 1);
    if (!converter) return -1;
  }
  if (IMG_DrawingAttribute_Replay(&s->startState, IMG_KIND_ATTRIBUTE, filter) != 0) {
    if (converter) IMG_CommandConverter_Release(converter);
    return -1;
  }
  IMG_DrawingAttribute clone{};
  bool cloned = false;
  if (converter) {
    // The converter gets a clone as its working state, so the start state stays as recorded.
    if (IMG_DrawingAttribute_InitClone(&clone, &s->startState) != 0) {
      IMG_DrawingAttribute_Term(&clone);
      IMG_CommandConverter_Release(converter);
      return -1;
    }
    cloned = true;
  }
  // The keep mask decides whether Execute consumes. 255 shares a bit with any non-zero mask, so
  // everything is kept. 203 is binary 11001011, with only bits 4, 16 and 32 clear, so commands are
  // consumed only when the execution mask lies entirely within those three.
  const IMG_CommandSequenceExecution e{IMG_KIND_ATTRIBUTE | kDrawingKinds, static_cast<uint8_t>(consume ? 203 : 255),
                                       cloned ? &clone : nullptr, converter, nullptr};
  int32_t result = filter->StartClip(filter);
  if (result == 0) result = IMG_CommandSequence_Execute(s, filter, &e);
  if (result == 0) result = filter->EndClip(filter);
  if (cloned && IMG_DrawingAttribute_Term(&clone) != 0) result = -1;
  if (converter && IMG_CommandConverter_Release(converter) != 0) result = -1;
  if (result != 0) return -1;
  if (kinds) *kinds = IMG_KIND_ATTRIBUTE;
  return IMG_CommandSequence_IsValid(s) ? 0 : -1;
}

int32_t IMG_CommandSequence_ReplayState(IMG_CommandSequence* s, IMG_CommandFilter* filter, uint8_t kinds) {
  if (!IMG_CommandSequence_IsValid(s) || !filter) return -1;
  return IMG_DrawingAttribute_Replay(&s->startState, kinds, filter);
}

// The step's own ropCode is left alone, so a later Execute with the ROP bit sends it again.
int32_t IMG_CommandSequence_ResetRop(IMG_CommandSequence* s, IMG_CommandFilter* filter) {
  if (!IMG_CommandSequence_IsValid(s) || !filter) return -1;
  return s->ropMode == 1 ? filter->SetRopMode(filter, 1, 0xCC) : filter->SetRopMode(filter, 0, 13);
}

int32_t IMG_CommandSequence_GetLastCommand(IMG_CommandSequence* s, IMG_Command** command) {
  if (!IMG_CommandSequence_IsValid(s) || !command) return -1;
  return IMG_CommandList_GetLast(s->commands, command);
}

// Adds to addedBytes alone; the command does not enter the list and totalBytes does not change.
int32_t IMG_CommandSequence_AddSize(IMG_CommandSequence* s, IMG_Command* command) {
  if (!IMG_CommandSequence_IsValid(s) || !IMG_Command_IsValid(command)) return -1;
  s->addedBytes += command->size;
  return 0;
}

int32_t IMG_CommandSequence_IsEmpty(IMG_CommandSequence* s, uint8_t* empty) {
  if (!IMG_CommandSequence_IsValid(s) || !empty) return -1;
  return IMG_CommandList_IsEmpty(s->commands, empty);
}

// Reports the colours in force at the first drawing command the iterator reaches. On success the
// caller holds references in the slots and has to release them.
int32_t IMG_CommandSequence_GetColors(IMG_CommandSequence* s, IMG_CommandSequenceColors* colors) {
  if (!IMG_CommandSequence_IsValid(s) || !colors) return -1;
  *colors = IMG_CommandSequenceColors{};
  IMG_CommandIterator it{};
  if (IMG_CommandIterator_Init(s, &it) != 0) {
    IMG_CommandIterator_Term(&it);
    return -1;
  }
  int32_t result = IMG_CommandIterator_NextDrawing(&it);
  int32_t kind = 0;
  IMG_Command* a = nullptr;
  IMG_Command* b = nullptr;
  if (result == 0) result = IMG_CommandIterator_GetDrawMode(&it, &kind);
  // Draw mode 0 asks for slot 0 only, 1 for slot 1 only, and 2 for both; a slot not asked for
  // leaves its pointer null.
  if (result == 0 && kind != 1) result = IMG_CommandIterator_GetColor(&it, 0, &a);
  if (result == 0 && kind != 0) result = IMG_CommandIterator_GetColor(&it, 1, &b);
  if (result == 0) {
    colors->kind = kind;
    // References are taken before the iterator is torn down, as the pointers were obtained from
    // it.
    if (IMG_Command_AddRef(&colors->slotA, a) != 0 || IMG_Command_AddRef(&colors->slotB, b) != 0) result = -1;
  }
  if (IMG_CommandIterator_Term(&it) != 0) result = -1;
  return result;
}

// True for InitClip and replacing clips only. A step whose clips all intersect (mode 1) gives
// false, because CodeCounter does not count them.
bool IMG_CommandSequence_HoldsClip(const IMG_CommandSequence* s) {
  return s && (s->pathClipCount > 0 || s->initClipCount > 0 || s->rectClipCount > 0);
}

int32_t IMG_CommandSequence_CreateClipConverter(IMG_CommandSequence* drawn, IMG_CommandSequence* mask,
                                                int32_t polarity, IMG_CommandConverter** converter) {
  if (!IMG_CommandSequence_IsValid(drawn) || !IMG_CommandSequence_IsValid(mask) || !converter) return -1;
  *converter = nullptr;
  // Success with a null converter means that none is needed, so callers must check the pointer as
  // well as the result.
  if (!IMG_CommandSequence_HoldsClip(drawn)) return 0;
  *converter = IMG_CommandConverterIc_Create(drawn->job, mask, polarity);
  return *converter ? 0 : -1;
}

// Takes the first empty slot and fails when the table is full. Duplicates are not detected: a
// candidate registered twice fills two slots, and Unregister empties one per call. Null is refused
// because it marks an empty slot.
int32_t IMG_CommandSequence_Register(IMG_CommandSequence* s, IMG_RopSequence* candidate) {
  if (!IMG_CommandSequence_IsValid(s) || !candidate) return -1;
  for (auto*& slot : s->candidates) {
    if (!slot) {
      slot = candidate;
      return 0;
    }
  }
  return -1;
}

int32_t IMG_CommandSequence_Unregister(IMG_CommandSequence* s, IMG_RopSequence* candidate) {
  if (!IMG_CommandSequence_IsValid(s) || !candidate) return -1;
  for (auto*& slot : s->candidates) {
    if (slot == candidate) {
      slot = nullptr;
      return 0;
    }
  }
  return -1;
}

// Keeps the given candidate and drops the rest; a null candidate drops them all. A slot is emptied
// only after its candidate was marked, so on failure that one and those after it remain
// registered.
int32_t IMG_CommandSequence_ReleaseOthers(IMG_CommandSequence* s, IMG_RopSequence* candidate) {
  if (!IMG_CommandSequence_IsValid(s)) return -1;
  for (auto*& slot : s->candidates) {
    if (slot && slot != candidate) {
      if (IMG_RopSequence_MarkReleased(slot) != 0) return -1;
      slot = nullptr;
    }
  }
  return 0;
}

int32_t IMG_CommandSequence_SetAttribute(IMG_CommandSequence* s, IMG_DrawingAttribute* state) {
  if (!IMG_CommandSequence_IsValid(s) || !state) return -1;
  // The old state is ended before the new one is read, so the argument must not be this sequence's
  // own start state.
  if (IMG_DrawingAttribute_Term(&s->startState) != 0) return -1;
  s->startState = IMG_DrawingAttribute{};
  return IMG_DrawingAttribute_InitClone(&s->startState, state);
}

// Counts the commands now in the list instead of using the running counters, so consumed ones do
// not appear. Each command falls into the first class that matches. A 40-byte path command adds 1
// and 40 to the overall figures and to no class, so the classes can add up to less than the total.
int32_t IMG_CommandSequence_GetStatistics(IMG_CommandSequence* s, IMG_CommandSequenceStats* stats) {
  if (!IMG_CommandSequence_IsValid(s) || !stats) return -1;
  *stats = IMG_CommandSequenceStats{};
  stats->ropMode = s->ropMode;
  stats->ropCode = s->ropCode;
  IMG_CommandListIterator it{};
  IMG_CommandListIterator_Init(&it, s->job, s->commands);
  for (IMG_CommandListIterator_Begin(&it); !IMG_CommandListIterator_IsEnd(&it); IMG_CommandListIterator_Next(&it)) {
    const IMG_Command* c = IMG_CommandListIterator_Get(&it);
    ++stats->commands;
    stats->totalBytes += c->size;
    if (c->kind & kDrawingKinds) {
      ++stats->drawing;
      stats->drawingBytes += c->size;
    } else if (c->kind & (IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE)) {
      ++stats->colorAttribute;
      stats->colorAttributeBytes += c->size;
    } else if (c->kind & IMG_KIND_CLIP) {
      ++stats->clip;
      stats->clipBytes += c->size;
    }
  }
  return 0;
}
