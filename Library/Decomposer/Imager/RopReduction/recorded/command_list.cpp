// The command list: items from 128-item chunks that live as long as the
// list; removal through iterators that keep each other consistent.
#include "command_list.h"

#include "Imager/RopReduction/reduction/rop_memory.h"

using namespace velgfx::rop;

namespace {

// Commands are kept in items cut from chunks and linked at the tail, and the functions that use
// the links first check that first and last are both null or both set and that an empty list
// counts zero. An iterator needs Init, then Begin, then Next for each step. Remove leaves it
// between items until Next moves it to the successor, so a walk may remove as it goes. Joined
// iterators share a chain, which Remove runs through to repair the others' view of the list.
bool Consistent(const IMG_CommandList* list) {
  if (!list || !list->job) return false;
  if ((list->first == nullptr) != (list->last == nullptr)) return false;
  return list->first || list->count == 0;
}

// The newest chunk stands at the head of the pool, so it is the only one that needs a look for
// room: the 129th request finds used at 128 and puts a new chunk in front. The caller must fill
// both fields of the item.
IMG_CommandListItem* TakeItem(IMG_CommandList* list) {
  IMG_CommandListItemPool* pool = list->pool;
  if (!pool || pool->used >= IMG_COMMAND_LIST_CHUNK) {
    auto* chunk = NewRecord<IMG_CommandListItemPool>(list->job, "IMG_CommandListItemPool", kCommandListFile,
                                                     __LINE__);
    if (!chunk) return nullptr;
    chunk->next = pool;
    list->pool = chunk;
    pool = chunk;
  }
  // The used count only rises, so the slot of a removed item stays taken until the list is
  // destroyed.
  return &pool->items[pool->used++];
}

}  // namespace

IMG_CommandList* IMG_CommandList_Create(IMG_Context* job) {
  auto* list = NewRecord<IMG_CommandList>(job, "IMG_CommandList", kCommandListFile, __LINE__);
  // Only job is set here; the null links and zero count of an empty list have to come from
  // NewRecord.
  if (list) list->job = job;
  return list;
}

int32_t IMG_CommandList_Destroy(IMG_CommandList* list) {
  if (!Consistent(list)) return -1;
  for (IMG_CommandListItemPool* chunk = list->pool; chunk;) {
    // The link is read before the chunk that holds it is freed.
    IMG_CommandListItemPool* older = chunk->next;
    Free(list->job, chunk);
    chunk = older;
  }
  Free(list->job, list);
  return 0;
}

int32_t IMG_CommandList_Append(IMG_CommandList* list, IMG_Command* command) {
  if (!Consistent(list) || !command) return -1;
  IMG_CommandListItem* item = TakeItem(list);
  // Nothing has been linked or counted yet, so a failed allocation leaves the list as it was.
  if (!item) return -1;
  item->next = nullptr;
  item->command = command;
  if (list->last) {
    list->last->next = item;
  } else {
    list->first = item;
  }
  list->last = item;
  ++list->count;
  return 0;
}

// An empty list is a success with a null command, so callers must test the command as well as the
// result.
int32_t IMG_CommandList_GetLast(IMG_CommandList* list, IMG_Command** command) {
  if (!Consistent(list) || !command) return -1;
  *command = list->last ? list->last->command : nullptr;
  return 0;
}

int32_t IMG_CommandList_IsEmpty(IMG_CommandList* list, uint8_t* empty) {
  if (!Consistent(list) || !empty) return -1;
  *empty = list->count == 0;
  return 0;
}

int32_t IMG_CommandList_Equal(IMG_CommandList* list, IMG_CommandList* other, uint8_t* equal) {
  if (!Consistent(list) || !Consistent(other) || !equal) return -1;
  *equal = 0;
  // With equal counts the walk below ends on both sides together, and no tail is left to compare.
  if (list->count != other->count) return 0;
  for (IMG_CommandListItem *a = list->first, *b = other->first; a && b; a = a->next, b = b->next) {
    if (a->command == b->command) continue;
    uint8_t same = 0;
    // A missing or failing compare gives -1, with the answer already set to 0.
    if (!a->command || !a->command->compare || a->command->compare(a->command, b->command, &same) != 0) return -1;
    if (!same) return 0;
  }
  *equal = 1;
  return 0;
}

int32_t IMG_CommandList_FindFirst(IMG_CommandList* list, const IMG_CommandListPosition* start,
                                  const IMG_CommandListPosition* end, IMG_CommandPredicate* predicate,
                                  IMG_CommandListPosition* found) {
  if (!Consistent(list) || !start || !end || !predicate || !predicate->test || !found) return -1;
  // The end item itself is not tested. An end without an item means the whole rest of the list,
  // and a start equal to end tests nothing.
  for (IMG_CommandListItem* item = start->item; item && item != end->item; item = item->next) {
    uint8_t yes = 0;
    // A failing predicate stops the search and leaves found unwritten.
    if (predicate->test(predicate, item->command, &yes) != 0) return -1;
    if (yes) {
      *found = {start->list, item};
      return 0;
    }
  }
  *found = {start->list, nullptr};
  return 0;
}

IMG_Command* IMG_CommandList_ReplaceCommand(IMG_CommandListPosition* position, IMG_Command* command) {
  if (!position || !position->item) return nullptr;
  IMG_Command* old = position->item->command;
  position->item->command = command;
  return old;
}

int32_t IMG_CommandList_Head(IMG_CommandList* list, IMG_CommandListPosition* position) {
  if (!Consistent(list) || !position) return -1;
  *position = {list, list->first};
  return 0;
}

// The iterator starts as the head of its own chain but on no item, so IsEnd is true until Begin is
// called.
int32_t IMG_CommandListIterator_Init(IMG_CommandListIterator* iterator, IMG_Context* job, IMG_CommandList* list) {
  if (!iterator || !job || !list) return -1;
  *iterator = {job, list, nullptr, nullptr, nullptr, iterator, nullptr, nullptr};
  return 0;
}

// Begin resets the position only; the chain links stay, so an iterator may join before or after
// it.
int32_t IMG_CommandListIterator_Begin(IMG_CommandListIterator* iterator) {
  if (!iterator || !Consistent(iterator->list)) return -1;
  iterator->previous = nullptr;
  iterator->current = iterator->list->first;
  iterator->nextOfRemoved = nullptr;
  return 0;
}

bool IMG_CommandListIterator_IsEnd(const IMG_CommandListIterator* iterator) {
  // After a removal current is null while a successor may still wait in nextOfRemoved, and that is
  // not the end. Removing the last item leaves both null, which is.
  return !iterator || (!iterator->current && !iterator->nextOfRemoved);
}

// Null also comes back between Remove and Next, so loops test the command before they use it.
IMG_Command* IMG_CommandListIterator_Get(const IMG_CommandListIterator* iterator) {
  return iterator && iterator->current ? iterator->current->command : nullptr;
}

int32_t IMG_CommandListIterator_Next(IMG_CommandListIterator* iterator) {
  if (!iterator) return -1;
  // After a removal previous stays put, for it already precedes the successor: with a, b, c and b
  // removed, the step goes to c and previous remains a.
  if (iterator->nextOfRemoved) {
    iterator->current = iterator->nextOfRemoved;
    iterator->nextOfRemoved = nullptr;
  } else if (iterator->current) {
    iterator->previous = iterator->current;
    iterator->current = iterator->current->next;
  }
  return 0;
}

int32_t IMG_CommandListIterator_Remove(IMG_CommandListIterator* iterator) {
  if (!iterator || !Consistent(iterator->list) || !iterator->current) return -1;
  IMG_CommandList* list = iterator->list;
  IMG_CommandListItem* removed = iterator->current;
  for (IMG_CommandListIterator* other = iterator->chainFirst; other; other = other->chainNext) {
    if (other == iterator) continue;
    // An iterator just past the removed item would otherwise keep a detached item as its previous,
    // and its own later removal would relink that one instead of the list.
    if (other->previous == removed) other->previous = iterator->previous;
    // A clash is reported only: the removal goes on and the other iterator is not moved.
    if (other->current == removed) IMG_Context_Report(iterator->job, "Imager Error removing == p->current\n");
    if (other->nextOfRemoved == removed) {
      IMG_Context_Report(iterator->job, "Imager Error removing == p->nextOfRemoved\n");
    }
  }
  if (iterator->previous) {
    iterator->previous->next = removed->next;
  } else {
    list->first = removed->next;
  }
  // When the only item goes, previous is null, so first and last become null together as
  // Consistent demands.
  if (list->last == removed) list->last = iterator->previous;
  // The successor must be saved before removed->next is cleared below, or the walk would end here.
  iterator->nextOfRemoved = removed->next;
  iterator->current = nullptr;
  removed->next = nullptr;
  --list->count;
  return 0;
}

int32_t IMG_CommandListIterator_GetPosition(const IMG_CommandListIterator* iterator,
                                            IMG_CommandListPosition* position) {
  if (!iterator || !position) return -1;
  *position = {iterator->list, iterator->current};
  return 0;
}

// The new member goes to the tail, and first may be any member because the head is looked up
// through it. The iterator's own links are overwritten, so it should be alone when it joins.
int32_t IMG_CommandListIterator_Join(IMG_CommandListIterator* iterator, IMG_CommandListIterator* first) {
  if (!iterator || !first || iterator == first || iterator->list != first->list) return -1;
  IMG_CommandListIterator* head = first->chainFirst ? first->chainFirst : first;
  IMG_CommandListIterator* tail = head;
  while (tail->chainNext) tail = tail->chainNext;
  tail->chainNext = iterator;
  iterator->chainPrevious = tail;
  iterator->chainNext = nullptr;
  iterator->chainFirst = head;
  return 0;
}

// An iterator must leave before its storage goes out of scope if others of the chain live on,
// since they hold pointers to it. Leaving when alone changes nothing.
int32_t IMG_CommandListIterator_Leave(IMG_CommandListIterator* iterator) {
  if (!iterator) return -1;
  IMG_CommandListIterator* head = iterator->chainFirst;
  if (head == iterator) {
    // The head leaves: the next one heads the rest.
    IMG_CommandListIterator* next = iterator->chainNext;
    // Remove starts from chainFirst, so every remaining member has to learn the new head.
    for (IMG_CommandListIterator* it = next; it; it = it->chainNext) it->chainFirst = next;
    if (next) next->chainPrevious = nullptr;
  } else {
    if (iterator->chainPrevious) iterator->chainPrevious->chainNext = iterator->chainNext;
    if (iterator->chainNext) iterator->chainNext->chainPrevious = iterator->chainPrevious;
  }
  iterator->chainFirst = iterator;
  iterator->chainPrevious = nullptr;
  iterator->chainNext = nullptr;
  return 0;
}
