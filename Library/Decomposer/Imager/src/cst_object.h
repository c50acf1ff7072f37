#pragma once
// The colour-conversion object: the device heap's copy of the caller's
// RQ_ColorParam block, with the words that colour conversion owns (profile
// conversion objects, colour tables, bookkeeping) kept apart from the
// caller's words.
#include <cstddef>
#include <cstdint>

#include "../rq_types.h"

struct CST_MemoryServices {
  void* context;
  void* (*alloc)(void* context, uint32_t size);
  void (*free)(void* context, void* block);
};

enum CST_Offset : size_t {
  CST_GLOBAL_FLAGS = 0,
  CST_TYPE_FLAGS = 4,         // + 4t
  CST_DEVICE_WORD = 52,       // set to 1 by the device context
  CST_COLOR_MODE = 54,        // int16
  CST_PROFILE_PATH_1 = 5416,  // char[512]
  CST_PROFILE_PATH_2 = 5928,
  CST_PROFILE_OBJECT_1 = 6440,  // pointer
  CST_PROFILE_OBJECT_2 = 6448,
  CST_COLOR_TABLE = 10296,  // pointer, + 8t
  CST_MEMORY = 10320,       // CST_MemoryServices*
  CST_RESOURCE = 10328,     // the resource-access object (device context)
  CST_SELF = 10336,
};

// The ranges that belong to colour conversion, never to the caller.
inline constexpr size_t CST_PROFILES_BEGIN = CST_PROFILE_OBJECT_1, CST_PROFILES_END = 6456;
inline constexpr size_t CST_OWNED_BEGIN = CST_COLOR_TABLE, CST_OWNED_END = 10344;

// Null when block or memory is missing or the allocation fails. The caller's
// words in the library-owned ranges are not taken.
RQ_ColorParam* CST_Create(const RQ_ColorParam* block, const CST_MemoryServices* memory, void* resource);
// Copies the block over the object, keeping the library-owned ranges.
void CST_Replace(RQ_ColorParam* object, const RQ_ColorParam* block);
void CST_Destroy(RQ_ColorParam* object);

template <typename T>
T CST_Get(const RQ_ColorParam* object, size_t offset);
template <typename T>
void CST_Set(RQ_ColorParam* object, size_t offset, T value);

#include <cstring>
template <typename T>
T CST_Get(const RQ_ColorParam* object, size_t offset) {
  T value;
  std::memcpy(&value, object->bytes + offset, sizeof value);
  return value;
}
template <typename T>
void CST_Set(RQ_ColorParam* object, size_t offset, T value) {
  std::memcpy(object->bytes + offset, &value, sizeof value);
}
