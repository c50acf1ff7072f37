#pragma once
// Walks the command list of one command sequence from its first command on
// and keeps its own copy of the drawing state, starting from the sequence's
// start state and applying every command it passes: at any position it can
// say which colour, pattern, clip and drawing are in force.
#include <cstdint>

#include "drawing_attribute.h"
#include "Imager/RopReduction/reduction/sequence_services.h"

struct IMG_CommandIterator {
  IMG_Context* job;
  uint8_t started;
  IMG_CommandSequence* sequence;
  IMG_CommandList* list;
  IMG_CommandListItem* current;  // none before the first advance and after the end
  IMG_DrawingAttribute state;    // held in place
};

// Whether code is one of the codes NextDrawing stops at (DrawPath, the
// drawing and image commands and the filled shapes).
bool IMG_CommandIterator_IsDrawingCode(IMG_CommandCode code);

// The sequence must be valid; the state becomes an in-place clone of its
// start state.
int32_t IMG_CommandIterator_Init(IMG_CommandSequence* sequence, IMG_CommandIterator* iterator);
// Releases what the state holds; the iterator's memory stays the owner's.
int32_t IMG_CommandIterator_Term(IMG_CommandIterator* iterator);
// Advances to the next command whose kind shares a bit with mask, applying
// every command passed (and the one stopped at) to the state. 255 stops at
// the very next command, 48 at the next drawing or image.
int32_t IMG_CommandIterator_Next(IMG_CommandIterator* iterator, uint8_t mask);
int32_t IMG_CommandIterator_NextDrawing(IMG_CommandIterator* iterator);
int32_t IMG_CommandIterator_Get(IMG_CommandIterator* iterator, IMG_Command** command);
// The newest command of the sequence, wherever the iterator stands.
int32_t IMG_CommandIterator_GetListCurrent(IMG_CommandIterator* iterator, IMG_Command** command);
// Both unstarted: the same list and the same attribute commands.
int32_t IMG_CommandIterator_Equal(IMG_CommandIterator* iterator, IMG_CommandIterator* other, uint8_t* equal);
// Looks ahead (without moving) for a command equal to command, up to and
// including the next one whose kind is in mask.
int32_t IMG_CommandIterator_FindEqualAhead(IMG_CommandIterator* iterator, IMG_Command* command, uint8_t mask,
                                           IMG_Command** found);
// The current item takes command instead of its own; the replaced size is
// counted as shared bytes of the sequence.
int32_t IMG_CommandIterator_ShareCommand(IMG_CommandIterator* iterator, IMG_Command* command);

int32_t IMG_CommandIterator_GetDrawMode(IMG_CommandIterator* iterator, int32_t* mode);
int32_t IMG_CommandIterator_GetColor(IMG_CommandIterator* iterator, int32_t slot, IMG_Command** command);
int32_t IMG_CommandIterator_GetClipCode(IMG_CommandIterator* iterator, int32_t* code);
int32_t IMG_CommandIterator_IsBlack(IMG_CommandIterator* iterator, uint8_t* black);
int32_t IMG_CommandIterator_IsBlackWhitePatternColor(IMG_CommandIterator* iterator, uint8_t* blackWhite);
int32_t IMG_CommandIterator_EqualDrawing(IMG_CommandIterator* iterator, IMG_CommandIterator* other,
                                         uint8_t* equal);
