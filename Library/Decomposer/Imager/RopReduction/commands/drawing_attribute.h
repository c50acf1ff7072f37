#pragma once
// The drawing state as recorded commands describe it: the latest command of
// each attribute, the current drawing command, the path being built and the
// clip in force. The filter keeps one; the reducer, sequences, iterators and
// checks work on clones.
#include <cstdint>

#include "Imager/RopReduction/recorded/command_storage.h"

inline constexpr int32_t IMG_CLIP_CODE_NONE = 0;

struct IMG_DrawingAttribute {
  IMG_Context* job;
  uint8_t cloneFlag;  // 0 the filter's own, 1 a clone
  int32_t clipCode;   // 0, 0x4142, 0x4143 or 0x4152: the last clip command
  IMG_Command* fillRule;
  IMG_Command* drawMode;
  IMG_Command* color[2];  // kind 2; slot 0 fill (targets 0, 2), slot 1 stroke (1, 2)
  IMG_Command* capStyle;
  IMG_Command* joinStyle;
  IMG_Command* miterLimit;
  IMG_Command* strokeWidth;
  IMG_Command* lineStyle;
  IMG_Command* matrix;
  IMG_Command* drawing;  // kind 16 or 32, or none
  IMG_PathCommandStorage* currentPath;  // begins with the matrix in force
  IMG_PathCommandStorage* savedPath;    // in a clone: what the last DrawPath drew
  IMG_CurrentClipStorage* clip;         // in every clone, never in the filter's own
};

// The ten commands' references pass to the state.
IMG_DrawingAttribute* IMG_DrawingAttribute_Create(IMG_Context* job, IMG_Command* fillRule, IMG_Command* drawMode,
                                                  IMG_Command* color0, IMG_Command* color1, IMG_Command* capStyle,
                                                  IMG_Command* joinStyle, IMG_Command* miterLimit,
                                                  IMG_Command* strokeWidth, IMG_Command* lineStyle,
                                                  IMG_Command* matrix);
// The filter's initial state: fill rule 0, draw mode 1, black in both slots
// (form 0), cap 0, join 0, miter limit 0, width 0, line style 0, identity.
IMG_DrawingAttribute* IMG_DrawingAttribute_CreateDefault(IMG_Context* job);
IMG_DrawingAttribute* IMG_DrawingAttribute_Clone(IMG_DrawingAttribute* state);
// Fills state (whose memory the caller provides) as a clone of source.
int32_t IMG_DrawingAttribute_InitClone(IMG_DrawingAttribute* state, IMG_DrawingAttribute* source);
int32_t IMG_DrawingAttribute_CopyFrom(IMG_DrawingAttribute* state, IMG_DrawingAttribute* source);
int32_t IMG_DrawingAttribute_Term(IMG_DrawingAttribute* state);
int32_t IMG_DrawingAttribute_Destroy(IMG_DrawingAttribute* state);
bool IMG_DrawingAttribute_IsValid(const IMG_DrawingAttribute* state);
int32_t IMG_DrawingAttribute_Apply(IMG_DrawingAttribute* state, IMG_Command* command);
// Re-establishes downstream the state's commands of the kinds in mask.
int32_t IMG_DrawingAttribute_Replay(IMG_DrawingAttribute* state, uint8_t kinds, IMG_CommandFilter* filter);
// The same command objects in every attribute slot.
int32_t IMG_DrawingAttribute_EqualAttributes(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                             uint8_t* equal);
// Equal current drawings with equal attributes as far as the drawing uses them.
int32_t IMG_DrawingAttribute_EqualDrawing(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                          uint8_t* equal);
int32_t IMG_DrawingAttribute_EqualForDrawing(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                             uint8_t* equal);
int32_t IMG_DrawingAttribute_IsBlack(IMG_DrawingAttribute* state, uint8_t* black);
int32_t IMG_DrawingAttribute_IsBlackWhitePatternColor(IMG_DrawingAttribute* state, uint8_t* blackWhite);
bool IMG_DrawingAttribute_IsBlackWhitePattern(IMG_Context* job, const IMG_Command* command);
int32_t IMG_DrawingAttribute_GetDrawMode(IMG_DrawingAttribute* state, int32_t* mode);
int32_t IMG_DrawingAttribute_GetColor(IMG_DrawingAttribute* state, int32_t slot, IMG_Command** command);
int32_t IMG_DrawingAttribute_GetClipCode(IMG_DrawingAttribute* state, int32_t* code);
