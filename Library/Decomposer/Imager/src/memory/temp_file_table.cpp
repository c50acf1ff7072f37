#include "temp_file_table.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "velwin/crt.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace velgfx {

namespace {

constexpr int kNameTries = 100;
constexpr int kRandomLetters = 12;

const char* PrefixOf(TempKind kind) { return kind == TempKind::kImager ? "tmprq_" : "tmpsif_"; }
// The folder copy takes length + 16 (imager) or + 17 (device layer) bytes.
size_t FolderLimit(TempKind kind) { return kind == TempKind::kImager ? 244 : 243; }

// A name nobody can guess ahead: the prefix and letters from the system's
// random source (a fixed pseudo-random sequence would let another user of
// the folder plant files under the next names).
bool RandomName(TempKind kind, char* name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kRandomLetters];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  const char* prefix = PrefixOf(kind);
  const size_t length = std::strlen(prefix);
  std::memcpy(name, prefix, length);
  for (int i = 0; i < kRandomLetters; ++i) name[length + i] = kLetters[random[i] % 36];
  name[length + kRandomLetters] = '\0';
  return true;
}

bool JoinPath(const TempFileTable* table, const char* name, char* path) {
  const size_t folder = std::strlen(table->folder);
  const size_t length = std::strlen(name);
  if (folder + length + 2 > kPathCapacity) return false;
  std::memcpy(path, table->folder, folder);
  std::memcpy(path + folder, name, length + 1);
  return true;
}

// Creates a new file under a fresh name; its descriptor, or -1.
int CreateExclusive(TempFileTable* table, char* name, char* path) {
  for (int i = 0; i < kNameTries; ++i) {
    if (!RandomName(table->kind, name) || !JoinPath(table, name, path)) return -1;
    const int fd = _open(path, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, 0600);
    if (fd >= 0) return fd;
  }
  return -1;
}

// A named file opened for writing: created, or replaced only when it is a
// regular file of this user with one link. The folder may be shared with
// other jobs and users, so the name is never followed through a link and an
// existing file is checked on the descriptor that was opened (no window
// between the check and the use). O_NONBLOCK keeps a planted FIFO from
// stalling the open; it is cleared before the stream is made.
FILE* OpenForWriting(const char* path, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const std::string host = velwin::HostPath(velwin::ToUtf16(path)).string();
  const int fd = ::open(host.c_str(), (update ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK |
                                          O_CLOEXEC,
                        0666);
  if (fd < 0) return nullptr;
  struct stat st;
  const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
  const int flags = ours ? ::fcntl(fd, F_GETFL) : -1;
  if (!ours || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    errno = EACCES;
    return nullptr;
  }
  FILE* stream = ::fdopen(fd, update ? "w+b" : "wb");
  if (!stream) ::close(fd);
  return stream;
}

TempFileEntry* TakeEntry(TempFileTable* table) {
  if (TempFileEntry* entry = table->released) {
    table->released = entry->next;
    return entry;
  }
  // The last entry of the array is never used.
  if (table->taken >= kTableEntries - 1) return nullptr;
  return &table->entries[table->taken++];
}

void ReleaseEntry(TempFileTable* table, TempFileEntry* entry) {
  entry->open = 0;
  entry->stream = nullptr;
  entry->next = table->released;
  table->released = entry;
}

void PushOpen(TempFileTable* table, TempFileEntry* entry, FILE* stream, bool temporary) {
  entry->stream = stream;
  entry->delete_on_close = temporary ? 1 : 0;
  entry->open = 1;
  entry->next = table->open_list;
  table->open_list = entry;
}

// Unlinks the open entry whose stream (or, for a name, path) matches.
TempFileEntry* UnlinkOpen(TempFileTable* table, FILE* stream, const char* path) {
  for (TempFileEntry** link = &table->open_list; *link; link = &(*link)->next) {
    TempFileEntry* entry = *link;
    const bool match = stream ? entry->stream == stream : (path && !entry->delete_on_close && std::strcmp(entry->path, path) == 0);
    if (match) {
      *link = entry->next;
      return entry;
    }
  }
  return nullptr;
}

}  // namespace

TempFileTable* TempFileTable_Create(HeapAccess heap, const char* folder, TempKind kind) {
  if (!folder) return nullptr;
  const size_t length = strnlen(folder, kPathCapacity);
  if (length > FolderLimit(kind)) return nullptr;
  auto* table = static_cast<TempFileTable*>(heap.alloc(heap.heap, sizeof(TempFileTable)));
  if (!table) return nullptr;
  auto* entries = static_cast<TempFileEntry*>(heap.alloc(heap.heap, sizeof(TempFileEntry) * kTableEntries));
  if (!entries) {
    heap.free(heap.heap, table);
    return nullptr;
  }
  auto* copy = static_cast<char*>(heap.alloc(heap.heap, static_cast<uint32_t>(length + 1)));
  if (!copy) {
    heap.free(heap.heap, entries);
    heap.free(heap.heap, table);
    return nullptr;
  }
  std::memcpy(copy, folder, length);
  copy[length] = '\0';
  std::memset(entries, 0, sizeof(TempFileEntry) * kTableEntries);
  *table = TempFileTable{heap, nullptr, copy, entries, nullptr, 0, kind};
  return table;
}

void TempFileTable_Destroy(TempFileTable* table) {
  if (!table) return;
  while (TempFileEntry* entry = table->open_list) {
    table->open_list = entry->next;
    if (entry->open && entry->stream) {
      std::fclose(entry->stream);
      if (entry->delete_on_close) velsys_remove(entry->path);
    }
    ReleaseEntry(table, entry);
  }
  const HeapAccess heap = table->heap;
  heap.free(heap.heap, table->folder);
  heap.free(heap.heap, table->entries);
  heap.free(heap.heap, table);
}

FILE* TempFileTable_OpenTemp(TempFileTable* table) {
  if (!table) return nullptr;
  TempFileEntry* entry = TakeEntry(table);
  if (!entry) return nullptr;
  char name[kTempNameCapacity];
  const int fd = CreateExclusive(table, name, entry->path);
  FILE* stream = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
  if (!stream) {
    if (fd >= 0) {
      _close(fd);
      velsys_remove(entry->path);
    }
    ReleaseEntry(table, entry);
    return nullptr;
  }
  PushOpen(table, entry, stream, true);
  return stream;
}

FILE* TempFileTable_Open(TempFileTable* table, const char* name, const char* mode) {
  if (!table || !name || !mode) return nullptr;
  char path[kPathCapacity];
  if (!JoinPath(table, name, path)) return nullptr;
  TempFileEntry* entry = TakeEntry(table);
  if (!entry) return nullptr;
  std::memcpy(entry->path, path, sizeof path);
  FILE* stream = mode[0] == 'w' && !std::strchr(mode, 'x') ? OpenForWriting(path, mode) : velsys_fopen(path, mode);
  if (!stream) {
    ReleaseEntry(table, entry);
    return nullptr;
  }
  PushOpen(table, entry, stream, false);
  return stream;
}

int32_t TempFileTable_Close(TempFileTable* table, FILE* stream) {
  if (!stream) return -1;
  TempFileEntry* entry = table ? UnlinkOpen(table, stream, nullptr) : nullptr;
  if (!entry) return std::fclose(stream);
  // The entry leaves the table before the stream is closed, so a failed
  // close is never repeated at table destruction.
  const bool temporary = entry->delete_on_close;
  char path[kPathCapacity];
  std::memcpy(path, entry->path, sizeof path);
  ReleaseEntry(table, entry);
  const int closed = std::fclose(stream);
  if (!temporary) return closed;
  const int removed = velsys_remove(path);
  if (closed != 0) return closed;
  return removed == 0 ? 0 : -1;
}

int32_t TempFileTable_Delete(TempFileTable* table, const char* name) {
  if (!table || !name) return -1;
  char path[kPathCapacity];
  if (!JoinPath(table, name, path)) return -1;
  if (TempFileEntry* entry = UnlinkOpen(table, nullptr, path)) {
    FILE* stream = entry->open ? entry->stream : nullptr;
    ReleaseEntry(table, entry);
    if (stream) {
      const int closed = std::fclose(stream);
      if (closed != 0) return closed;
    }
  }
  return velsys_remove(path) == 0 ? 0 : -1;
}

int32_t TempFileTable_MakeTempName(TempFileTable* table, char* name) {
  if (!table || !name) return -1;
  char path[kPathCapacity];
  const int fd = CreateExclusive(table, name, path);
  if (fd < 0) return -1;
  _close(fd);
  return 0;
}

const char* TempFileTable_GetFolder(const TempFileTable* table) { return table ? table->folder : nullptr; }

}  // namespace velgfx
