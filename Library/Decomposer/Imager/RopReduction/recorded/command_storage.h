#pragma once
// What a drawing state keeps to re-create the path being built and the clip
// in force: short lists of shared recorded commands.
#include <cstdint>

#include "command_list.h"

// The commands of one path, one reference each.
struct IMG_PathCommandStorage {
  IMG_Context* job;
  IMG_CommandList* commands;
};

// The matrix in force at the last reset, then the clip commands, the path
// commands of every ClipPath and the matrix changes since.
struct IMG_CurrentClipStorage {
  IMG_Context* job;
  IMG_PathCommandStorage* clipCommands;
  IMG_Command* baseMatrix;     // SetMatrix, one reference
  IMG_Command* currentMatrix;  // SetMatrix, one reference
};

bool IMG_PathCommandStorage_IsValid(const IMG_PathCommandStorage* storage);
IMG_PathCommandStorage* IMG_PathCommandStorage_Create(IMG_Context* job);
int32_t IMG_PathCommandStorage_Add(IMG_PathCommandStorage* storage, IMG_Command* command);
int32_t IMG_PathCommandStorage_MoveTo(IMG_PathCommandStorage* storage, IMG_PathCommandStorage* target);
int32_t IMG_PathCommandStorage_Equal(IMG_PathCommandStorage* storage, IMG_PathCommandStorage* other,
                                     uint8_t* equal);
int32_t IMG_PathCommandStorage_Replay(IMG_PathCommandStorage* storage, IMG_CommandFilter* filter);
IMG_PathCommandStorage* IMG_PathCommandStorage_Clone(IMG_PathCommandStorage* storage);
int32_t IMG_PathCommandStorage_Clear(IMG_PathCommandStorage* storage);
int32_t IMG_PathCommandStorage_Destroy(IMG_PathCommandStorage* storage);

bool IMG_CurrentClipStorage_IsValid(const IMG_CurrentClipStorage* storage);
IMG_CurrentClipStorage* IMG_CurrentClipStorage_Create(IMG_Context* job, IMG_Command* matrix);
IMG_CurrentClipStorage* IMG_CurrentClipStorage_Clone(IMG_CurrentClipStorage* storage);
int32_t IMG_CurrentClipStorage_SetRectangleClip(IMG_CurrentClipStorage* storage, IMG_Command* command);
// Moves path's commands behind the clip commands and destroys path (which
// may be null: a clip of no path).
int32_t IMG_CurrentClipStorage_ClipPath(IMG_CurrentClipStorage* storage, IMG_Command* command,
                                        IMG_PathCommandStorage* path);
int32_t IMG_CurrentClipStorage_InitClip(IMG_CurrentClipStorage* storage, IMG_Command* command);
int32_t IMG_CurrentClipStorage_SetMatrix(IMG_CurrentClipStorage* storage, IMG_Command* command);
int32_t IMG_CurrentClipStorage_Replay(IMG_CurrentClipStorage* storage, IMG_CommandFilter* filter);
int32_t IMG_CurrentClipStorage_Destroy(IMG_CurrentClipStorage* storage);
