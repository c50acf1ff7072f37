#pragma once
// Helpers shared by the command types: creation with the type's callbacks,
// payload equality after the common test, byte comparison of buffers.
#include <cstring>
#include <type_traits>

#include "recorded_command.h"
#include "Imager/RopReduction/reduction/rop_memory.h"

namespace velgfx::rop {

template <typename T>
T* MakeCommand(IMG_Context* job, const char* tag, int line, int32_t size, IMG_CommandCode code, IMG_CommandKind kind,
               IMG_CommandCompareFn compare, IMG_CommandExecuteFn execute, IMG_CommandDestroyFn destroy) {
  T* command = NewRecord<T>(job, tag, kCommandFile, line);
  if (!command) return nullptr;
  IMG_Command_Init(&command->base, job, size, code, kind);
  command->base.compare = compare;
  command->base.execute = execute;
  command->base.destroy = destroy;
  return command;
}

// A command with no operands beyond the common part.
struct BareCommand {
  IMG_Command base;
};

// A command runs only when it is valid and has a filter to run on.
inline bool Runnable(IMG_Command* command, IMG_CommandFilter* filter) {
  return IMG_Command_IsValid(command) && filter;
}

// Frees a command that holds no buffers of its own.
inline int32_t DestroyPlain(IMG_Command* command) { return IMG_Command_DestroyBase(command); }

template <typename T>
T* As(IMG_Command* command) {
  return reinterpret_cast<T*>(command);
}

// Runs the common test, then same(a, b) on the payloads of two distinct
// commands that passed it.
template <typename T, typename F>
int32_t ComparePayload(IMG_Command* command, IMG_Command* other, uint8_t* equal, F&& same) {
  if (IMG_Command_CompareBase(command, other, equal) != 0) return -1;
  if (*equal && command != other) *equal = same(*As<T>(command), *As<T>(other)) ? 1 : 0;
  return 0;
}

inline bool SameBytes(const void* a, const void* b, int64_t bytes) {
  if (bytes <= 0 || a == b) return true;
  if (!a || !b) return false;
  return std::memcmp(a, b, size_t(bytes)) == 0;
}

inline bool SamePoint(const IMG_Point& a, const IMG_Point& b) { return a.x == b.x && a.y == b.y; }

// Frees the buffers given, then the record.
template <typename... B>
int32_t DestroyWith(IMG_Command* command, B*... buffers) {
  if (!IMG_Command_IsValid(command)) return -1;
  (Free(command->job, static_cast<void*>(const_cast<std::remove_const_t<B>*>(buffers))), ...);
  return IMG_Command_DestroyBase(command);
}


}  // namespace velgfx::rop
