#pragma once
// The conditions a ROP-sequence candidate puts on the commands of a step:
// each is a reference-counted check that watches one sequence (and, for the
// two-sequence checks, walks an earlier reference step alongside) and gives
// a verdict after every appended command.
#include <cstdint>

#include "command_iterator.h"

struct IMG_CommandCheckResult {
  uint8_t verdict;        // 1 pass, 0 fail
  IMG_Command* command;   // what the verdict is about
  const char* message;    // none when passing
};

using IMG_CommandCheckKind = int32_t;
inline constexpr IMG_CommandCheckKind IMG_CHECK_GRAPHICS_COLOR = 1;
inline constexpr IMG_CommandCheckKind IMG_CHECK_IMAGE_COLOR = 2;
inline constexpr IMG_CommandCheckKind IMG_CHECK_GRAPHICS_SHAPE_EQUALITY = 3;
inline constexpr IMG_CommandCheckKind IMG_CHECK_IMAGE_SHAPE_EQUALITY = 4;
inline constexpr IMG_CommandCheckKind IMG_CHECK_EQUALITY = 5;
inline constexpr IMG_CommandCheckKind IMG_CHECK_CLIP_USAGE = 6;

struct IMG_CommandCheck;
using IMG_CommandCheckSingleTest = int32_t (*)(IMG_CommandCheck* check, IMG_Command* command,
                                               IMG_CommandCheckResult* result);
using IMG_CommandCheckPairTest = int32_t (*)(IMG_CommandCheck* check, IMG_Command* command, IMG_Command* reference,
                                             IMG_CommandCheckResult* result);

struct IMG_CommandCheck {
  int32_t (*compare)(IMG_CommandCheck* check, IMG_CommandCheck* other, uint8_t* equal);
  int32_t (*destroy)(IMG_CommandCheck* check);
  int32_t (*test)(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result);
  IMG_Context* job;
  IMG_CommandIterator iterator;  // over the watched sequence
  IMG_CommandCheckResult cached;
  IMG_CommandCheckKind kind;
  int32_t referenceCount;
  union {
    IMG_CommandCheckSingleTest single;
    IMG_CommandCheckPairTest pair;
  } specific;
};

// GraphicsColor (parameter 0 black colour, 1 black-and-white pattern),
// ImageColor (parameter 0), ClipUsage.
struct IMG_CommandCheckSingle {
  IMG_CommandCheck base;
  int32_t parameter;
};

// GraphicsShapeEquality, Equality, and ImageShapeEquality below.
struct IMG_CommandCheckPair {
  IMG_CommandCheck base;
  int32_t (*pick)(IMG_CommandCheck* check, IMG_Command* command, IMG_Command** picked);
  IMG_CommandIterator reference;  // over the reference sequence
};

// pixelRule: two class masks owned by the caller; [0] the classes not
// allowed where the reference is white, [1] where it is black.
struct IMG_CommandCheckImageShapeEquality {
  IMG_CommandCheckPair pair;
  const uint32_t* pixelRule;
};

IMG_CommandCheck* IMG_CommandCheckGraphicsColor_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                       int32_t mode);
IMG_CommandCheck* IMG_CommandCheckImageColor_Create(IMG_Context* job, IMG_CommandSequence* sequence, int32_t flag);
IMG_CommandCheck* IMG_CommandCheckGraphicsShapeEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                               IMG_CommandSequence* reference);
IMG_CommandCheck* IMG_CommandCheckImageShapeEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                            IMG_CommandSequence* reference,
                                                            const uint32_t* pixelRule);
IMG_CommandCheck* IMG_CommandCheckEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                  IMG_CommandSequence* reference);
IMG_CommandCheck* IMG_CommandCheckClipUsage_Create(IMG_Context* job, IMG_CommandSequence* sequence);

int32_t IMG_CommandCheck_SetResult(IMG_CommandCheckResult* result, uint8_t verdict, IMG_Command* command,
                                   const char* message);
// The verdict on the newest command of the watched sequence (cached when
// asked again without a new command).
int32_t IMG_CommandCheck_Evaluate(IMG_CommandCheck* check, IMG_CommandCheckResult* result);
// Reference-counted assignment into *holder (null empties it).
int32_t IMG_CommandCheck_Assign(IMG_CommandCheck** holder, IMG_CommandCheck* check);
// Drops one reference; destroys the check at zero.
int32_t IMG_RefObject_Release(IMG_CommandCheck* check);
