#pragma once
// The colour-conversion object: the device heap's copy of the caller's
// RQ_ColorParam block, with the words that colour conversion owns (profile
// conversion objects, colour tables, bookkeeping) kept apart from the
// caller's words.
#include <cstddef>
#include <cstdint>

#include "Imager/rq_types.h"

struct CST_MemoryServices {
  void* context;
  void* (*alloc)(void* context, uint32_t size);
  void (*free)(void* context, void* block);
};

enum CST_Offset : size_t {
  CST_GLOBAL_FLAGS = 0,
  CST_TYPE_FLAGS = 4,         // + 4t
  CST_DEVICE_WORD = 52,       // set to 1 by the device context
  CST_MATCH_SETTINGS = 16,    // white point, gamma code: 4 + 4, + 8t
  CST_LEVEL_SETTINGS = 40,    // brightness, contrast, saturation (int8), + 4t
  CST_COLOR_MODE = 54,        // int16
  CST_TABLE_RECORD = 56,      // colour-table number, grey-curve number, + 4t
  CST_DENSITY = 68,           // density reduction, + 4t
  CST_TONE_CONTROL = 80,      // four triples of int8, + 16t
  CST_MATCH_OBJECT = 128,     // CST_MatchObject, + 1688t
  CST_LEVEL_OBJECT = 5192,    // CST_LevelObject, + 56t
  CST_UNITY_GROUPS = 5360,    // three (1.0, 1.0, 1.0, 0) in 16.16
  CST_PROFILE_PATH_1 = 5416,  // char[512]
  CST_PROFILE_PATH_2 = 5928,
  CST_PROFILE_OBJECT_1 = 6440,  // pointer
  CST_PROFILE_OBJECT_2 = 6448,
  CST_OUTPUT_CURVES = 6456,  // four 256-byte curves, + 1280t
  CST_GREY_CURVE = 7480,     // 256 bytes, + 1280t
  CST_COLOR_TABLE = 10296,  // pointer, + 8t
  CST_MEMORY = 10320,       // CST_MemoryServices*
  CST_RESOURCE = 10328,     // the resource-access object (device context)
  CST_SELF = 10336,
};

inline constexpr size_t CST_MATCH_SIZE = 1688, CST_LEVEL_SIZE = 56, CST_CURVE_SET_SIZE = 1280;
// Inside a CST_MatchObject.
inline constexpr size_t CST_MATCH_MATRIX = 1536, CST_MATCH_CORNERS = 1588, CST_MATCH_NEAR_WHITE = 1684;

// Settings of object type t (1 and 2 their own, any other value type 0's).
inline size_t CST_TypeIndex(int32_t type) { return type == 1 || type == 2 ? size_t(type) : 0; }

// Flags of an object type's settings word that conversion and preparation
// both read.
enum CST_TypeFlag : uint32_t {
  CST_TYPE_NO_OUTPUT_CURVES = 0x0800,
  CST_TYPE_SIMPLE_SEPARATION = 0x1000,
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
