#pragma once
// The table of temporary and named files that each heap of the graphics
// library keeps in the job's temporary folder. The imager's tables name
// their files "tmprq_...", the device layer's "tmpsif_...".
//
// Temporary files get unpredictable names, are created exclusively with
// owner-only access and are used through the descriptor that created them;
// those still open when the table is destroyed are closed and deleted, so
// no page content stays on disk after a job. Named files opened for writing
// ("w" modes) never go through a link and replace only a regular file of
// this user with one link; anything else there fails the open.
#include <cstdint>
#include <cstdio>

namespace velgfx {

inline constexpr int kPathCapacity = 260;
inline constexpr int kTableEntries = 20;
// Names that MakeTempName hands out are at most this long (with the zero).
inline constexpr int kTempNameCapacity = 32;

// The heap a table is carved from.
struct HeapAccess {
  void* heap;
  void* (*alloc)(void* heap, uint32_t size);
  void (*free)(void* heap, void* block);
};

enum class TempKind { kImager, kDevice };

struct TempFileEntry {
  TempFileEntry* next;
  char path[kPathCapacity];
  uint8_t delete_on_close;
  uint8_t open;
  FILE* stream;
};

struct TempFileTable {
  HeapAccess heap;
  TempFileEntry* open_list;  // newest first
  char* folder;
  TempFileEntry* entries;  // kTableEntries
  TempFileEntry* released;
  int32_t taken;
  TempKind kind;
};

TempFileTable* TempFileTable_Create(HeapAccess heap, const char* folder, TempKind kind);
void TempFileTable_Destroy(TempFileTable* table);
FILE* TempFileTable_OpenTemp(TempFileTable* table);
FILE* TempFileTable_Open(TempFileTable* table, const char* name, const char* mode);
int32_t TempFileTable_Close(TempFileTable* table, FILE* stream);
int32_t TempFileTable_Delete(TempFileTable* table, const char* name);
// Reserves a new name (an empty file, created exclusively) and leaves the
// bare name in name (kTempNameCapacity bytes); 0 or -1.
int32_t TempFileTable_MakeTempName(TempFileTable* table, char* name);
const char* TempFileTable_GetFolder(const TempFileTable* table);

}  // namespace velgfx
