// The command iterator: a forward walk over a sequence's commands that
// keeps the drawing state of the position it stands at.
#include "command_iterator.h"

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"

namespace {

// Refuses a null iterator and one without the job and list that Init sets.
bool Ready(const IMG_CommandIterator* it) { return it && it->job && it->list; }

// The first item at or after item (when not started: the list's first)
// that stop accepts; every command passed, and the one stopped at, is
// applied to the state.
template <typename Stop>
int32_t Advance(IMG_CommandIterator* it, Stop&& stop) {
  if (!Ready(it)) return -1;
  // The first call looks at the first item itself; later calls step past the item they stand on,
  // so it is not returned twice. Once current is null the walk stays at the end and goes on
  // returning 0.
  if (!it->started) {
    it->current = it->list->first;
    it->started = 1;
  } else if (it->current) {
    it->current = it->current->next;
  }
  while (it->current) {
    IMG_Command* command = it->current->command;
    // Applied before stop is asked, so the state includes the command stopped at. Over width,
    // rectangle, colour, rectangle, NextDrawing first stops with the width in force, then with the
    // colour too.
    if (IMG_DrawingAttribute_Apply(&it->state, command) != 0) return -1;
    if (stop(command)) return 0;
    it->current = it->current->next;
  }
  return 0;
}

}  // namespace

// NextDrawing stops by this list alone; a drawing code missing here would be walked past.
bool IMG_CommandIterator_IsDrawingCode(IMG_CommandCode code) {
  switch (code) {
    case IMG_CODE_DRAW_PATH:
    case IMG_CODE_DRAW_SCANLINE:
    case IMG_CODE_DRAW_LINE:
    case IMG_CODE_DRAW_RECTANGLE:
    case IMG_CODE_DRAW_RECTANGLE_SET:
    case IMG_CODE_CIRCLE:
    case IMG_CODE_ELLIPSE:
    case IMG_CODE_BEZIER:
    case IMG_CODE_ROUND_RECTANGLE:
    case IMG_CODE_DRAW_IMAGE_MASK:
    case IMG_CODE_DRAW_IMAGE: return true;
    default: return false;
  }
}

// The start state is cloned, so walking leaves the sequence's own untouched. Sequence and list are
// only pointed at and must outlive the iterator. Pair a successful Init with one Term.
int32_t IMG_CommandIterator_Init(IMG_CommandSequence* sequence, IMG_CommandIterator* iterator) {
  if (!iterator || !IMG_CommandSequence_IsValid(sequence)) return -1;
  IMG_DrawingAttribute* start = IMG_CommandSequence_GetStartState(sequence);
  IMG_CommandList* list = IMG_CommandSequence_GetList(sequence);
  IMG_Context* job = IMG_CommandSequence_GetJob(sequence);
  if (!start || !list || !job) return -1;
  iterator->job = job;
  iterator->started = 0;
  iterator->sequence = sequence;
  iterator->list = list;
  iterator->current = nullptr;
  if (IMG_DrawingAttribute_InitClone(&iterator->state, start) != 0) {
    IMG_DrawingAttribute_Term(&iterator->state);
    return -1;
  }
  return 0;
}

int32_t IMG_CommandIterator_Term(IMG_CommandIterator* iterator) {
  if (!iterator || !iterator->job) return -1;
  return IMG_DrawingAttribute_Term(&iterator->state);
}

// One bit shared by kind and mask is enough. Mask 0 matches nothing and so runs to the end,
// applying the remaining commands to the state.
int32_t IMG_CommandIterator_Next(IMG_CommandIterator* iterator, uint8_t mask) {
  return Advance(iterator, [mask](IMG_Command* c) { return (c->kind & mask) != 0; });
}

int32_t IMG_CommandIterator_NextDrawing(IMG_CommandIterator* iterator) {
  return Advance(iterator, [](IMG_Command* c) { return IMG_CommandIterator_IsDrawingCode(c->code); });
}

// Gives null with result 0 both before the first step and past the end, so the end shows in the
// command and not in the result.
int32_t IMG_CommandIterator_Get(IMG_CommandIterator* iterator, IMG_Command** command) {
  if (!Ready(iterator) || !command) return -1;
  *command = iterator->current ? iterator->current->command : nullptr;
  return 0;
}

// Independent of the walk: this asks for the list's last command, not the one the iterator stands
// at.
int32_t IMG_CommandIterator_GetListCurrent(IMG_CommandIterator* iterator, IMG_Command** command) {
  if (!Ready(iterator) || !command) return -1;
  return IMG_CommandList_GetLast(iterator->list, command);
}

// Accepts only iterators that have not started, so the states compared are the start states.
// Different list objects count as unequal without a look at their commands.
int32_t IMG_CommandIterator_Equal(IMG_CommandIterator* iterator, IMG_CommandIterator* other, uint8_t* equal) {
  if (!Ready(iterator) || !Ready(other) || !equal || iterator->started || other->started) return -1;
  if (iterator->list != other->list) {
    *equal = 0;
    return 0;
  }
  if (IMG_DrawingAttribute_EqualAttributes(&iterator->state, &other->state, equal) != 0) return -1;
  if (*equal) *equal = iterator->state.clipCode == other->state.clipCode;
  return 0;
}

// Searches behind the current item without moving the iterator or changing its state; found stays
// null when nothing matches.
int32_t IMG_CommandIterator_FindEqualAhead(IMG_CommandIterator* iterator, IMG_Command* command, uint8_t mask,
                                           IMG_Command** found) {
  if (!Ready(iterator) || !IMG_Command_IsValid(command) || !found) return -1;
  *found = nullptr;
  IMG_CommandListItem* item = iterator->started ? (iterator->current ? iterator->current->next : nullptr)
                                                : iterator->list->first;
  for (; item; item = item->next) {
    uint8_t equal = 0;
    if (command->compare(command, item->command, &equal) != 0) return -1;
    if (equal) {
      *found = item->command;
      return 0;
    }
    // Tested after the comparison, so an equal command that itself matches mask is still found,
    // but nothing behind it is searched.
    if (item->command->kind & mask) return 0;
  }
  return 0;
}

// Equality is not checked and the state is not applied again, so the caller has to pass a command
// with the same effect as the current one.
int32_t IMG_CommandIterator_ShareCommand(IMG_CommandIterator* iterator, IMG_Command* command) {
  if (!Ready(iterator) || !iterator->current || !IMG_Command_IsValid(command)) return -1;
  if (iterator->current->command == command) return 0;
  IMG_Command* held = nullptr;
  // The list's reference is taken before the exchange and given back if the exchange fails.
  if (IMG_Command_AddRef(&held, command) != 0) return -1;
  IMG_CommandListPosition position{iterator->list, iterator->current};
  IMG_Command* replaced = IMG_CommandList_ReplaceCommand(&position, held);
  if (!replaced) {
    IMG_Command_Release(held);
    return -1;
  }
  // The replaced command is still needed here, so its release comes second; it is released even
  // when the counting fails.
  const int32_t counted = IMG_CommandSequence_AddSize(iterator->sequence, replaced);
  const int32_t released = IMG_Command_Release(replaced);
  return counted == 0 && released == 0 ? 0 : -1;
}

int32_t IMG_CommandIterator_GetDrawMode(IMG_CommandIterator* iterator, int32_t* mode) {
  return Ready(iterator) ? IMG_DrawingAttribute_GetDrawMode(&iterator->state, mode) : -1;
}

int32_t IMG_CommandIterator_GetColor(IMG_CommandIterator* iterator, int32_t slot, IMG_Command** command) {
  return Ready(iterator) ? IMG_DrawingAttribute_GetColor(&iterator->state, slot, command) : -1;
}

int32_t IMG_CommandIterator_GetClipCode(IMG_CommandIterator* iterator, int32_t* code) {
  return Ready(iterator) ? IMG_DrawingAttribute_GetClipCode(&iterator->state, code) : -1;
}

int32_t IMG_CommandIterator_IsBlack(IMG_CommandIterator* iterator, uint8_t* black) {
  return Ready(iterator) ? IMG_DrawingAttribute_IsBlack(&iterator->state, black) : -1;
}

int32_t IMG_CommandIterator_IsBlackWhitePatternColor(IMG_CommandIterator* iterator, uint8_t* blackWhite) {
  return Ready(iterator) ? IMG_DrawingAttribute_IsBlackWhitePatternColor(&iterator->state, blackWhite) : -1;
}

// Unlike Equal, this works at any position and across different lists.
int32_t IMG_CommandIterator_EqualDrawing(IMG_CommandIterator* iterator, IMG_CommandIterator* other,
                                         uint8_t* equal) {
  if (!Ready(iterator) || !Ready(other)) return -1;
  return IMG_DrawingAttribute_EqualDrawing(&iterator->state, &other->state, equal);
}
