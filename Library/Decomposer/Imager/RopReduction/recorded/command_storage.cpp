// Path and clip storages: short lists of shared recorded commands from
// which the drawing state re-creates its path and its clip downstream.
#include "command_storage.h"

#include "recorded_draw_commands.h"
#include "recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_memory.h"

using namespace velgfx::rop;

namespace {

// Removes and releases every command; the first failure is the result.
int32_t ReleaseAll(IMG_PathCommandStorage* storage) {
  IMG_CommandListIterator it{};
  // This iterator joins no chain, so no other iterator may be walking the same list during the
  // release.
  if (IMG_CommandListIterator_Init(&it, storage->job, storage->commands) != 0 ||
      IMG_CommandListIterator_Begin(&it) != 0) {
    return -1;
  }
  int32_t result = 0;
  while (!IMG_CommandListIterator_IsEnd(&it)) {
    IMG_Command* command = IMG_CommandListIterator_Get(&it);
    if (command) {
      // The command is unlinked before it is released, so the list never holds one whose last
      // reference is gone. A failed removal ends the walk, whereas a failed release is only
      // remembered and the rest are still released.
      if (IMG_CommandListIterator_Remove(&it) != 0) return -1;
      if (IMG_Command_Release(command) != 0) result = -1;
    }
    IMG_CommandListIterator_Next(&it);
  }
  return result;
}

// The caller must have checked the code already: whatever is not a rectangle clip is read as a
// clip path.
int32_t ClipMode(IMG_Command* command) {
  if (command->code == IMG_CODE_SET_RECTANGLE_CLIP) {
    return reinterpret_cast<IMG_Command_SetRectangleClip*>(command)->clipMode;
  }
  return reinterpret_cast<IMG_Command_ClipPath*>(command)->clipMode;
}

// Validity comes first, since the code is read from the command itself.
bool Is(IMG_Command* command, IMG_CommandCode code) { return IMG_Command_IsValid(command) && command->code == code; }

// The clip restarts from the current matrix.
int32_t Reset(IMG_CurrentClipStorage* storage) {
  // The current matrix sums up the matrix changes recorded in the list. Once it is the base the
  // whole list can go, and the next replay starts from the right matrix.
  if (IMG_Command_Assign(&storage->baseMatrix, storage->currentMatrix) != 0) return -1;
  return IMG_PathCommandStorage_Clear(storage->clipCommands);
}

}  // namespace

// The walk covers every command held, so the cost of each call that uses this check grows with the
// list.
bool IMG_PathCommandStorage_IsValid(const IMG_PathCommandStorage* storage) {
  if (!storage || !storage->job || !storage->commands) return false;
  for (const IMG_CommandListItem* item = storage->commands->first; item; item = item->next) {
    if (!IMG_Command_IsValid(item->command)) return false;
  }
  return true;
}

IMG_PathCommandStorage* IMG_PathCommandStorage_Create(IMG_Context* job) {
  auto* storage = NewRecord<IMG_PathCommandStorage>(job, "IMG_PathCommandStorage", kStorageFile, __LINE__);
  if (!storage) return nullptr;
  storage->job = job;
  storage->commands = IMG_CommandList_Create(job);
  // Without its list the storage is useless, so the record is freed and the caller gets null.
  if (!storage->commands) {
    Free(job, storage);
    return nullptr;
  }
  return storage;
}

int32_t IMG_PathCommandStorage_Add(IMG_PathCommandStorage* storage, IMG_Command* command) {
  // Every command held was checked as it was added: checking the whole list
  // again at each addition would make building a path quadratic in its
  // pieces.
  if (!storage || !storage->job || !storage->commands || !IMG_Command_IsValid(command)) return -1;
  IMG_Command* held = nullptr;
  // The list takes no reference of its own, so one is taken here on its behalf; ReleaseAll or
  // MoveTo gives it back.
  if (IMG_Command_AddRef(&held, command) != 0) return -1;
  if (IMG_CommandList_Append(storage->commands, held) != 0) {
    // The command never reached the list, so the reference just taken must go back here.
    IMG_Command_Release(held);
    return -1;
  }
  return 0;
}

// The commands keep their order and go behind those already in target. A failure midway is not
// undone: what has moved stays in target and the rest stays in storage.
int32_t IMG_PathCommandStorage_MoveTo(IMG_PathCommandStorage* storage, IMG_PathCommandStorage* target) {
  if (!IMG_PathCommandStorage_IsValid(storage) || !IMG_PathCommandStorage_IsValid(target)) return -1;
  IMG_CommandListIterator it{};
  IMG_CommandListIterator_Init(&it, storage->job, storage->commands);
  IMG_CommandListIterator_Begin(&it);
  while (!IMG_CommandListIterator_IsEnd(&it)) {
    IMG_Command* command = IMG_CommandListIterator_Get(&it);
    if (command) {
      // The target takes its reference before the source gives up its own, so a command with a
      // single reference survives the move.
      if (IMG_PathCommandStorage_Add(target, command) != 0) return -1;
      if (IMG_CommandListIterator_Remove(&it) != 0 || IMG_Command_Release(command) != 0) return -1;
    }
    IMG_CommandListIterator_Next(&it);
  }
  return 0;
}

int32_t IMG_PathCommandStorage_Equal(IMG_PathCommandStorage* storage, IMG_PathCommandStorage* other,
                                     uint8_t* equal) {
  if (!IMG_PathCommandStorage_IsValid(storage) || !IMG_PathCommandStorage_IsValid(other)) return -1;
  return IMG_CommandList_Equal(storage->commands, other->commands, equal);
}

int32_t IMG_PathCommandStorage_Replay(IMG_PathCommandStorage* storage, IMG_CommandFilter* filter) {
  if (!IMG_PathCommandStorage_IsValid(storage) || !filter) return -1;
  for (IMG_CommandListItem* item = storage->commands->first; item; item = item->next) {
    // Commands run in arrival order. The first failure stops the replay, but what was already sent
    // to the filter stays sent.
    if (item->command->execute(item->command, filter, 0) != 0) return -1;
  }
  return 0;
}

// The clone has its own list but shares the commands, each with one more reference, so later
// additions or a clear on one side do not show on the other.
IMG_PathCommandStorage* IMG_PathCommandStorage_Clone(IMG_PathCommandStorage* storage) {
  if (!IMG_PathCommandStorage_IsValid(storage)) return nullptr;
  IMG_PathCommandStorage* clone = IMG_PathCommandStorage_Create(storage->job);
  if (!clone) return nullptr;
  for (IMG_CommandListItem* item = storage->commands->first; item; item = item->next) {
    if (IMG_PathCommandStorage_Add(clone, item->command) != 0) {
      // Destroying the partial clone also releases the references it has collected so far.
      IMG_PathCommandStorage_Destroy(clone);
      return nullptr;
    }
  }
  return clone;
}

int32_t IMG_PathCommandStorage_Clear(IMG_PathCommandStorage* storage) {
  if (!IMG_PathCommandStorage_IsValid(storage)) return -1;
  // The empty list stays in place, so the storage can be filled again.
  return ReleaseAll(storage);
}

int32_t IMG_PathCommandStorage_Destroy(IMG_PathCommandStorage* storage) {
  if (!IMG_PathCommandStorage_IsValid(storage)) return -1;
  // The commands are released first because destroying the list does not do it. Each result is
  // kept apart so that a failed release still lets the list and the record be freed.
  const int32_t released = ReleaseAll(storage);
  const int32_t destroyed = IMG_CommandList_Destroy(storage->commands);
  Free(storage->job, storage);
  return released == 0 && destroyed == 0 ? 0 : -1;
}

bool IMG_CurrentClipStorage_IsValid(const IMG_CurrentClipStorage* storage) {
  return storage && storage->job && IMG_PathCommandStorage_IsValid(storage->clipCommands) &&
         IMG_Command_IsValid(storage->baseMatrix) && IMG_Command_IsValid(storage->currentMatrix);
}

IMG_CurrentClipStorage* IMG_CurrentClipStorage_Create(IMG_Context* job, IMG_Command* matrix) {
  // Two references are taken below, so a count of 125 ends at 127.
  if (!Is(matrix, IMG_CODE_SET_MATRIX) || matrix->referenceCount > 125) return nullptr;
  auto* storage = NewRecord<IMG_CurrentClipStorage>(job, "IMG_CurrentClipStorage", kStorageFile, __LINE__);
  if (!storage) return nullptr;
  storage->job = job;
  storage->clipCommands = IMG_PathCommandStorage_Create(job);
  if (!storage->clipCommands) {
    Free(job, storage);
    return nullptr;
  }
  // Base and current start as the same command, and no matrix change is recorded yet.
  IMG_Command_AddRef(&storage->baseMatrix, matrix);
  IMG_Command_AddRef(&storage->currentMatrix, matrix);
  return storage;
}

IMG_CurrentClipStorage* IMG_CurrentClipStorage_Clone(IMG_CurrentClipStorage* storage) {
  if (!IMG_CurrentClipStorage_IsValid(storage)) return nullptr;
  if (storage->baseMatrix->referenceCount > 126 || storage->currentMatrix->referenceCount > 126) return nullptr;
  auto* clone = NewRecord<IMG_CurrentClipStorage>(storage->job, "IMG_CurrentClipStorage", kStorageFile, __LINE__);
  if (!clone) return nullptr;
  clone->job = storage->job;
  clone->clipCommands = IMG_PathCommandStorage_Clone(storage->clipCommands);
  if (!clone->clipCommands) {
    // The matrices are referenced only after this point, so a failed clone of the list has just
    // the record to free.
    Free(storage->job, clone);
    return nullptr;
  }
  IMG_Command_AddRef(&clone->baseMatrix, storage->baseMatrix);
  IMG_Command_AddRef(&clone->currentMatrix, storage->currentMatrix);
  return clone;
}

int32_t IMG_CurrentClipStorage_SetRectangleClip(IMG_CurrentClipStorage* storage, IMG_Command* command) {
  if (!IMG_CurrentClipStorage_IsValid(storage) || !Is(command, IMG_CODE_SET_RECTANGLE_CLIP)) return -1;
  const int32_t mode = ClipMode(command);
  // Mode 2 starts the clip afresh and mode 1 adds to what is there. Other values are refused
  // before anything changes.
  if (mode != 1 && mode != 2) return -1;
  if (mode == 2 && Reset(storage) != 0) return -1;
  return IMG_PathCommandStorage_Add(storage->clipCommands, command);
}

// On success the path storage is used up: its commands move into the clip and it is destroyed, so
// the caller must drop its pointer. A null path records the clip command alone.
int32_t IMG_CurrentClipStorage_ClipPath(IMG_CurrentClipStorage* storage, IMG_Command* command,
                                        IMG_PathCommandStorage* path) {
  if (!IMG_CurrentClipStorage_IsValid(storage) || !Is(command, IMG_CODE_CLIP_PATH)) return -1;
  // The path is checked before Reset, so a bad one leaves the existing clip untouched.
  if (path && !IMG_PathCommandStorage_IsValid(path)) return -1;
  const int32_t mode = ClipMode(command);
  if (mode != 1 && mode != 2) return -1;
  if (mode == 2 && Reset(storage) != 0) return -1;
  if (path) {
    // The path pieces must come before the clip command, because a replay has to build the path
    // before it can clip with it.
    if (IMG_PathCommandStorage_MoveTo(path, storage->clipCommands) != 0) return -1;
    if (IMG_PathCommandStorage_Destroy(path) != 0) return -1;
  }
  return IMG_PathCommandStorage_Add(storage->clipCommands, command);
}

// The earlier clip is dropped, but the command itself is recorded, so a replay sends it right
// after the base matrix.
int32_t IMG_CurrentClipStorage_InitClip(IMG_CurrentClipStorage* storage, IMG_Command* command) {
  if (!IMG_CurrentClipStorage_IsValid(storage) || !Is(command, IMG_CODE_INIT_CLIP)) return -1;
  if (Reset(storage) != 0) return -1;
  return IMG_PathCommandStorage_Add(storage->clipCommands, command);
}

int32_t IMG_CurrentClipStorage_SetMatrix(IMG_CurrentClipStorage* storage, IMG_Command* command) {
  if (!IMG_CurrentClipStorage_IsValid(storage) || !Is(command, IMG_CODE_SET_MATRIX)) return -1;
  uint8_t equal = 0;
  if (command->compare(command, storage->currentMatrix, &equal) != 0) return -1;
  // A matrix equal to the current one is not recorded, so repeated settings do not lengthen the
  // list.
  if (equal) return 0;
  // The matrix is kept twice: as current for the next Reset, and in the list so that a replay
  // switches at the same place. With base A, a clip, then B and another clip, the replay sends A,
  // clip, B, clip.
  if (IMG_Command_Assign(&storage->currentMatrix, command) != 0) return -1;
  return IMG_PathCommandStorage_Add(storage->clipCommands, command);
}

int32_t IMG_CurrentClipStorage_Replay(IMG_CurrentClipStorage* storage, IMG_CommandFilter* filter) {
  if (!IMG_CurrentClipStorage_IsValid(storage) || !filter) return -1;
  // The base matrix must come first, since the clips recorded before the next matrix change were
  // made under it.
  if (storage->baseMatrix->execute(storage->baseMatrix, filter, 0) != 0) return -1;
  return IMG_PathCommandStorage_Replay(storage->clipCommands, filter);
}

// A failure in one step does not stop the others: both matrices, the list and the record are still
// given up, and the result is -1.
int32_t IMG_CurrentClipStorage_Destroy(IMG_CurrentClipStorage* storage) {
  if (!IMG_CurrentClipStorage_IsValid(storage)) return -1;
  int32_t result = IMG_Command_Release(storage->baseMatrix);
  if (IMG_Command_Release(storage->currentMatrix) != 0) result = -1;
  if (IMG_PathCommandStorage_Destroy(storage->clipCommands) != 0) result = -1;
  Free(storage->job, storage);
  return result;
}
