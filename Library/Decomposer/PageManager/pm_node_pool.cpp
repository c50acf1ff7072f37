// Node pool: fixed 16-byte nodes for the clip figures, cut from large chunks
// and recycled through a free list; Reset keeps the first chunk so that a
// page whose figures fit in it never allocates.
#include "PageManager/pm_types.h"
#include "Imager/src/memory/img_memory.h"

// Hands out and takes back list nodes at little cost. Take prefers a node given back, then cuts
// the next one from the current chunk, and allocates a chunk only when that one is used up. The
// limit counts nodes in use, not memory held. Reset makes every node handed out invalid, and
// Destroy builds on it.
static_assert(sizeof(PM_Node) == 16);

namespace {

void FreeChunk(IMG_MemoryContext* memory, PM_NodeChunk* chunk) {
  if (chunk->owned == 1) IMG_Memory_Free(memory, chunk->data);
  IMG_Memory_Free(memory, chunk);
}

PM_NodeChunk* NewChunk(IMG_MemoryContext* memory, int32_t chunkBytes) {
  auto* chunk = static_cast<PM_NodeChunk*>(IMG_Memory_Alloc(memory, sizeof(PM_NodeChunk)));
  if (!chunk) return nullptr;
  // Rounded down to whole nodes: 100 bytes give 6. Create refuses less than 16, so a chunk holds
  // at least one.
  const int32_t capacity = chunkBytes / 16;
  auto* data = static_cast<PM_Node*>(IMG_Memory_Alloc(memory, static_cast<uint32_t>(capacity) * 16u));
  if (!data) {
    IMG_Memory_Free(memory, chunk);
    return nullptr;
  }
  *chunk = PM_NodeChunk{nullptr, 0, capacity, 1, data};
  return chunk;
}

}  // namespace

PM_NodePool* PM_NodePool_Create(IMG_MemoryContext* memory, int32_t chunkBytes, int32_t limitBytes) {
  if (!memory || chunkBytes < 16 || limitBytes < 0) return nullptr;
  auto* pool = static_cast<PM_NodePool*>(IMG_Memory_Alloc(memory, sizeof(PM_NodePool)));
  if (!pool) return nullptr;
  PM_NodeChunk* chunk = NewChunk(memory, chunkBytes);
  if (!chunk) {
    IMG_Memory_Free(memory, pool);
    return nullptr;
  }
  *pool = PM_NodePool{memory, chunk, chunk, nullptr, limitBytes / 16, 0, chunk->capacity, chunkBytes};
  return pool;
}

PM_Node* PM_NodePool_Take(PM_NodePool* pool) {
  if (pool->inUse >= pool->limit) return nullptr;
  PM_Node* node = pool->freeList;
  if (node) {
    pool->freeList = node->next;
  } else {
    PM_NodeChunk* current = pool->currentChunk;
    if (current->handedOut >= current->capacity) {
      PM_NodeChunk* chunk = NewChunk(pool->memory, pool->chunkBytes);
      if (!chunk) return nullptr;
      current->next = chunk;
      pool->currentChunk = current = chunk;
      // Holds the size of the current chunk, not the sum of all.
      pool->capacity = chunk->capacity;
    }
    node = current->data + current->handedOut;
    ++current->handedOut;
  }
  // A recycled node still carries its free-list link, so it is cleared here.
  node->next = nullptr;
  ++pool->inUse;
  return node;
}

// The node must come from this pool and be given back once; neither is checked, and a second Give
// in a row would link the node to itself.
void PM_NodePool_Give(PM_NodePool* pool, PM_Node* node) {
  node->next = pool->freeList;
  pool->freeList = node;
  --pool->inUse;
}

int32_t PM_NodePool_Count(const PM_NodePool* pool) { return pool->inUse; }

void PM_NodePool_Reset(PM_NodePool* pool) {
  PM_NodeChunk* first = pool->firstChunk;
  for (PM_NodeChunk* chunk = first->next; chunk;) {
    PM_NodeChunk* next = chunk->next;
    FreeChunk(pool->memory, chunk);
    chunk = next;
  }
  first->next = nullptr;
  first->handedOut = 0;
  pool->currentChunk = first;
  pool->capacity = first->capacity;
  // The free list may point into chunks just freed, so it must be dropped with them.
  pool->freeList = nullptr;
  pool->inUse = 0;
}

void PM_NodePool_Destroy(PM_NodePool* pool) {
  if (!pool) return;
  PM_NodePool_Reset(pool);
  FreeChunk(pool->memory, pool->firstChunk);
  IMG_Memory_Free(pool->memory, pool);
}
