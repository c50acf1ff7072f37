// The common part of recorded commands: validity, references, equality and
// the hand-over of payload buffers at replay.
#include "recorded_command.h"

#include "Imager/RopReduction/reduction/rop_memory.h"

using velgfx::rop::kCommandFile;

// Runs the life of a recorded command: Init starts it with one reference, AddRef and Assign add to
// the count, and the Release that reaches 0 calls the destroy callback, which is DestroyBase
// unless a type sets its own. TakeData and ReturnData work as a pair around a replay: the first
// hands a buffer out, the second takes it back after a failure.
bool IMG_Command_IsValidKind(IMG_CommandKind kind) {
  // Bits 2 and 4 are tested by mask, the other kinds as whole values: 18 (colour and draw) passes,
  // 80 (draw and path) does not.
  return (kind & (IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE)) != 0 || kind == IMG_KIND_CLIP || kind == IMG_KIND_DRAW ||
         kind == IMG_KIND_IMAGE || kind == IMG_KIND_PATH;
}

bool IMG_Command_IsValid(const IMG_Command* command) {
  return command && command->job && command->code != 0 && command->kind != 0 && command->size != 0 &&
         command->compare && command->execute && command->destroy && IMG_Command_IsValidKind(command->kind) &&
         command->referenceCount >= 0;
}

int32_t IMG_Command_Init(IMG_Command* record, IMG_Context* job, int32_t size, IMG_CommandCode code,
                         IMG_CommandKind kind) {
  if (!record || !job) return -1;
  record->job = job;
  record->code = code;
  record->kind = kind;
  record->size = size;
  record->destroy = IMG_Command_DestroyBase;
  record->compare = IMG_Command_CompareBase;
  // Until the creator sets execute the record counts as invalid, and even Release refuses it.
  record->execute = nullptr;
  record->referenceCount = 1;
  return 0;
}

int32_t IMG_Command_Release(IMG_Command* command) {
  // A count of 0 belongs to a command being destroyed: no further release.
  if (!IMG_Command_IsValid(command) || command->referenceCount == 0) return -1;
  // The count falls before the callback runs, because DestroyBase takes a count of 0 as the sign
  // that nobody holds the record. IsValid accepts 0 for the same reason.
  if (--command->referenceCount == 0) return command->destroy(command);
  return 0;
}

int32_t IMG_Command_AddRef(IMG_Command** slot, IMG_Command* command) {
  if (!slot) return -1;
  if (!command) {
    *slot = nullptr;
    return 0;
  }
  // The count is a signed byte, so 127 is its last usable value.
  if (!IMG_Command_IsValid(command) || command->referenceCount > 126) return -1;
  ++command->referenceCount;
  *slot = command;
  return 0;
}

int32_t IMG_Command_Assign(IMG_Command** slot, IMG_Command* command) {
  if (!slot) return -1;
  IMG_Command* old = *slot;
  if (old && !IMG_Command_IsValid(old)) return -1;
  if (command && (!IMG_Command_IsValid(command) || command->referenceCount >= 127)) return -1;
  if (old == command) return 0;
  // The new reference is taken and stored before the old command is released, so the slot never
  // shows a record that is being destroyed.
  if (command) ++command->referenceCount;
  *slot = command;
  return old ? IMG_Command_Release(old) : 0;
}

int32_t IMG_Command_CompareBase(IMG_Command* command, IMG_Command* other, uint8_t* equal) {
  if (!IMG_Command_IsValid(command) || !IMG_Command_IsValid(other) || !equal) return -1;
  *equal = command == other ||
           (command->kind == other->kind && command->code == other->code && command->size == other->size);
  return 0;
}

int32_t IMG_Command_DestroyBase(IMG_Command* command) {
  if (!IMG_Command_IsValid(command)) return -1;
  // Has to be read before the record is freed.
  const bool unreferenced = command->referenceCount == 0;
  velgfx::rop::Free(command->job, command);
  return unreferenced ? 0 : -1;
}

int32_t IMG_Command_CopyData(IMG_Command* command, void** field, const void* source, int32_t bytes) {
  if (!IMG_Command_IsValid(command) || !field || bytes < 0) return -1;
  bool ok = true;
  void* copy = velgfx::rop::CopyBuffer(command->job, source, bytes, kCommandFile, __LINE__, &ok);
  if (!ok) return -1;
  *field = copy;
  return 0;
}

namespace {

// TakeData and ReturnData both decide by this test, so the reference count and move must stay the
// same between the two calls; otherwise a copy could be taken for the moved buffer.
bool SoleOwnerMoves(const IMG_Command* command, uint8_t move) { return move && command->referenceCount == 1; }

}  // namespace

int32_t IMG_Command_TakeData(IMG_Command* command, void** field, void** out, int32_t bytes, uint8_t move) {
  if (!IMG_Command_IsValid(command) || !field || !out || bytes < 0) return -1;
  if (SoleOwnerMoves(command, move)) {
    *out = *field;
    *field = nullptr;
    return 0;
  }
  bool ok = true;
  void* copy = velgfx::rop::CopyBuffer(command->job, *field, bytes, kCommandFile, __LINE__, &ok);
  if (!ok && *field) return -1;
  *out = copy;
  return 0;
}

int32_t IMG_Command_ReturnData(IMG_Command* command, void** field, void* buffer, uint8_t move) {
  if (!IMG_Command_IsValid(command) || !field) return -1;
  if (SoleOwnerMoves(command, move)) {
    *field = buffer;
  } else {
    velgfx::rop::Free(command->job, buffer);
  }
  return 0;
}
