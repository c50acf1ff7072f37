#pragma once
// The list in which recorded commands are kept in arrival order: singly
// linked, its items taken from chunks of 128 that are freed only with the
// list. The list holds no references of its own: whoever appends has taken
// one for it, whoever removes releases it.
#include <cstdint>

#include "recorded_command.h"

struct IMG_CommandListItem {
  IMG_CommandListItem* next;
  IMG_Command* command;
};

inline constexpr uint32_t IMG_COMMAND_LIST_CHUNK = 128;

struct IMG_CommandListItemPool {
  IMG_CommandListItemPool* next;  // the older chunk
  IMG_CommandListItem items[IMG_COMMAND_LIST_CHUNK];
  uint32_t used;
};

struct IMG_CommandList {
  IMG_Context* job;
  IMG_CommandListItem* first;
  IMG_CommandListItem* last;
  IMG_CommandListItemPool* pool;  // newest chunk
  uint32_t count;
};

// No item: the end of the list.
struct IMG_CommandListPosition {
  IMG_CommandList* list;
  IMG_CommandListItem* item;
};

// Callers embed this first in a record of their own.
struct IMG_CommandPredicate {
  IMG_Context* job;
  int32_t (*test)(IMG_CommandPredicate* predicate, IMG_Command* command, uint8_t* yes);
};

// Lives in the caller's frame. Iterators of one list may form a chain so
// that a removal through one keeps the others consistent; a fresh iterator
// is a chain of its own.
struct IMG_CommandListIterator {
  IMG_Context* job;
  IMG_CommandList* list;
  IMG_CommandListItem* previous;
  IMG_CommandListItem* current;
  IMG_CommandListItem* nextOfRemoved;
  IMG_CommandListIterator* chainFirst;
  IMG_CommandListIterator* chainPrevious;
  IMG_CommandListIterator* chainNext;
};

IMG_CommandList* IMG_CommandList_Create(IMG_Context* job);
// Frees the chunks and the list; the commands are not released.
int32_t IMG_CommandList_Destroy(IMG_CommandList* list);
int32_t IMG_CommandList_Append(IMG_CommandList* list, IMG_Command* command);
int32_t IMG_CommandList_GetLast(IMG_CommandList* list, IMG_Command** command);
int32_t IMG_CommandList_IsEmpty(IMG_CommandList* list, uint8_t* empty);
// Same count and, pair by pair, the same object or equal by the first
// list's command's compare.
int32_t IMG_CommandList_Equal(IMG_CommandList* list, IMG_CommandList* other, uint8_t* equal);
// The first item from start (up to end) whose command the predicate
// accepts; no item when none does.
int32_t IMG_CommandList_FindFirst(IMG_CommandList* list, const IMG_CommandListPosition* start,
                                  const IMG_CommandListPosition* end, IMG_CommandPredicate* predicate,
                                  IMG_CommandListPosition* found);
// Stores command in the position's item and answers the one it held (null
// when the position has no item). Reference counts are the caller's.
IMG_Command* IMG_CommandList_ReplaceCommand(IMG_CommandListPosition* position, IMG_Command* command);
// The position of the list's first item.
int32_t IMG_CommandList_Head(IMG_CommandList* list, IMG_CommandListPosition* position);

int32_t IMG_CommandListIterator_Init(IMG_CommandListIterator* iterator, IMG_Context* job, IMG_CommandList* list);
int32_t IMG_CommandListIterator_Begin(IMG_CommandListIterator* iterator);
bool IMG_CommandListIterator_IsEnd(const IMG_CommandListIterator* iterator);
IMG_Command* IMG_CommandListIterator_Get(const IMG_CommandListIterator* iterator);
int32_t IMG_CommandListIterator_Next(IMG_CommandListIterator* iterator);
// Unlinks the current item; the next advance goes to its successor. The
// command is not released here.
int32_t IMG_CommandListIterator_Remove(IMG_CommandListIterator* iterator);
// The position of the current item (no item at the end).
int32_t IMG_CommandListIterator_GetPosition(const IMG_CommandListIterator* iterator,
                                            IMG_CommandListPosition* position);
// Adds iterator to the chain of first (both on the same list).
int32_t IMG_CommandListIterator_Join(IMG_CommandListIterator* iterator, IMG_CommandListIterator* first);
// Takes iterator out of its chain.
int32_t IMG_CommandListIterator_Leave(IMG_CommandListIterator* iterator);
