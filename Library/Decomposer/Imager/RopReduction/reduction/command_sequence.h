#pragma once
// One ROP step of a run the reducer holds back: the step's ROP, the drawing
// state in force when it began, the recorded commands in order and the
// counters that the pattern conditions and the memory budget read. A step
// can be replayed downstream (unchanged, under kind masks, through a
// converter, or as a clip), partly removed, measured, and shared by up to
// four candidates that register with it.
#include <cstdint>

#include "Imager/RopReduction/commands/command_converter.h"
#include "Imager/RopReduction/commands/command_iterator.h"
#include "Imager/RopReduction/recorded/command_list.h"
#include "Imager/RopReduction/commands/drawing_attribute.h"
#include "sequence_services.h"

struct IMG_RopSequence;

inline constexpr int32_t IMG_SEQUENCE_CANDIDATES = 4;

struct IMG_CommandSequence {
  IMG_Context* job;
  int32_t ropMode;  // 0 ROP2, 1 ROP3
  int32_t ropCode;
  uint8_t closed;   // 1 once the next SetRopMode (or the end) came
  int32_t drawCount;      // drawing and image commands added; never decreased
  int32_t drawPathCount;  // DrawPath in the list
  int32_t pathClipCount;  // ClipPath of clip mode 2 in the list
  int32_t initClipCount;
  int32_t rectClipCount;  // SetRectangleClip of clip mode 2 in the list
  int32_t totalBytes;     // sizes of the commands in the list
  int32_t addedBytes;     // sizes shared with another step (not in the budget)
  IMG_CommandList* commands;
  IMG_DrawingAttribute startState;
  IMG_RopSequence* candidates[IMG_SEQUENCE_CANDIDATES];
};

struct IMG_CommandSequenceStats {
  int32_t ropMode;
  int32_t ropCode;
  int32_t commands;
  int32_t drawing;         // kinds 16 and 32
  int32_t colorAttribute;  // kind bits 2 or 4
  int32_t clip;            // kind 8
  int32_t totalBytes;
  int32_t drawingBytes;
  int32_t colorAttributeBytes;
  int32_t clipBytes;
};

// How a step is replayed: the kinds sent (bit 1 sends the step's
// SetRopMode), the kinds that stay in the step (a mask sharing no bit with
// the sent kinds consumes every visited command), the state handed to the
// converter, the converter chain or none, and the command after which the
// replay stops, or none.
struct IMG_CommandSequenceExecution {
  uint8_t executionMask;
  uint8_t keepMask;
  IMG_DrawingAttribute* state;
  IMG_CommandConverter* converter;
  IMG_Command* stop;
};

// The colours in force at the step's first drawing: by draw mode 0 slot A
// only, 1 slot B only, else both. The commands carry one reference each for
// the caller.
struct IMG_CommandSequenceColors {
  int32_t kind;
  IMG_Command* slotA;
  IMG_Command* slotB;
};

IMG_CommandSequence* IMG_CommandSequence_Create(IMG_Context* job, int32_t ropMode, int32_t ropCode,
                                                IMG_DrawingAttribute* state);
int32_t IMG_CommandSequence_Destroy(IMG_CommandSequence* sequence);
// Releases every command, frees the list and the start state's contents.
int32_t IMG_CommandSequence_Clear(IMG_CommandSequence* sequence);
int32_t IMG_CommandSequence_Close(IMG_CommandSequence* sequence);
// Appends and counts the command and applies it to the current state
// (when one is given).
int32_t IMG_CommandSequence_AddCommand(IMG_CommandSequence* sequence, IMG_Command* command,
                                       IMG_DrawingAttribute* current);
// Removes and releases the commands of those kinds, up to and with stop.
int32_t IMG_CommandSequence_RemoveKinds(IMG_CommandSequence* sequence, uint8_t kinds, IMG_Command* stop);
int32_t IMG_CommandSequence_Execute(IMG_CommandSequence* sequence, IMG_CommandFilter* filter,
                                    const IMG_CommandSequenceExecution* execution);
int32_t IMG_CommandSequence_ReplayState(IMG_CommandSequence* sequence, IMG_CommandFilter* filter, uint8_t kinds);
// SetRopMode downstream with the copy ROP of the step's mode.
int32_t IMG_CommandSequence_ResetRop(IMG_CommandSequence* sequence, IMG_CommandFilter* filter);
int32_t IMG_CommandSequence_GetLastCommand(IMG_CommandSequence* sequence, IMG_Command** command);
int32_t IMG_CommandSequence_IsEmpty(IMG_CommandSequence* sequence, uint8_t* empty);
int32_t IMG_CommandSequence_GetColors(IMG_CommandSequence* sequence, IMG_CommandSequenceColors* colors);
// The clip converter of the mask when the drawn step holds clip commands,
// else none (*converter null, result 0).
int32_t IMG_CommandSequence_CreateClipConverter(IMG_CommandSequence* drawn, IMG_CommandSequence* mask,
                                                int32_t polarity, IMG_CommandConverter** converter);
bool IMG_CommandSequence_HoldsClip(const IMG_CommandSequence* sequence);
int32_t IMG_CommandSequence_Register(IMG_CommandSequence* sequence, IMG_RopSequence* candidate);
int32_t IMG_CommandSequence_Unregister(IMG_CommandSequence* sequence, IMG_RopSequence* candidate);
// Every other registered candidate is marked released and leaves its slot.
int32_t IMG_CommandSequence_ReleaseOthers(IMG_CommandSequence* sequence, IMG_RopSequence* candidate);
// The start state becomes a copy of state.
int32_t IMG_CommandSequence_SetAttribute(IMG_CommandSequence* sequence, IMG_DrawingAttribute* state);
int32_t IMG_CommandSequence_GetStatistics(IMG_CommandSequence* sequence, IMG_CommandSequenceStats* stats);
// Whether the path the step's first path end closes was already open at
// its start and ends in an executed clip or drawing.
int32_t IMG_CommandSequence_PendingPath(IMG_CommandSequence* sequence, uint8_t executionMask, uint8_t* pending);
// The kind a path command is sent as: 8 when its path ends in a ClipPath,
// 48 in a DrawPath, 64 when it ends in an InitPath or stays open.
int32_t IMG_CommandSequence_ResolvePathKind(IMG_CommandSequence* sequence, const IMG_CommandListPosition* position,
                                            uint8_t* kind);
