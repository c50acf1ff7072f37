#include "sif_streams.h"

#include <cerrno>
#include <cstring>

#include "velwin/crt.h"

namespace {

char* CopyString(SIF_MemoryContext* memory, const char* text) {
  const size_t length = strnlen(text, RQ_PATH_CAPACITY);
  auto* copy = static_cast<char*>(SIF_Memory_Alloc(memory, static_cast<uint32_t>(length + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// ---- Writers ----

RQ_WriteCallback GetCallback(SIF_OutputWriter* w) { return w->callback; }
uint64_t GetHandle(SIF_OutputWriter* w) { return w->handle; }
int32_t Reserved(SIF_OutputWriter*) { return 0; }
int32_t CountPage(SIF_OutputWriter* w) {
  ++w->pages;
  return 0;
}

int32_t CommonControl(SIF_OutputWriter* w, int32_t operation, void* record) {
  if (!record) return -1;
  if (operation == SIF_WRITER_TAKE_HANDLE) {
    w->handle = static_cast<SIF_Location*>(record)->handle;
    return 0;
  }
  const auto* write = static_cast<SIF_WriteRecord*>(record);
  return SIF_WriteOut(w->callback, w->handle, write->data, write->length) == write->length ? 0 : -1;
}

int32_t DirectOutputSet(SIF_OutputWriter* w, SIF_StreamSet* set) {
  if (!set) return -1;
  const int32_t n = set->ops->inUse(set);
  for (int32_t i = 0; i < n; ++i) {
    SIF_FileStream* s = set->ops->stream(set, i);
    if (!s || s->ops->open(s) != 0) return -1;
    for (;;) {
      const int32_t got = s->ops->transfer(s, w->buffer, SIF_TRANSFER_CHUNK);
      if (got <= 0) break;
      if (SIF_WriteOut(w->callback, w->handle, w->buffer, static_cast<uint32_t>(got)) != static_cast<uint32_t>(got)) {
        s->ops->close(s);
        return -1;
      }
    }
    s->ops->close(s);
  }
  return 0;
}

int32_t DirectControl(SIF_OutputWriter* w, int32_t operation, void* record) {
  switch (operation) {
    case SIF_WRITER_TAKE_HANDLE:
    case SIF_WRITER_WRITE: return CommonControl(w, operation, record);
    case SIF_WRITER_SET_PREFIX:
    case SIF_WRITER_SET_NAMES: return 0;
    default: return -1;
  }
}

int32_t DirectDestroy(SIF_OutputWriter* w) {
  SIF_MemoryContext* memory = w->memory;
  SIF_Memory_Free(memory, w->buffer);
  SIF_Memory_Free(memory, w);
  return 0;
}

// The final name of plane i in the writer's own buffer; false when it does
// not fit.
bool FinalName(SIF_OutputWriter* w, int32_t i) {
  const char* part = w->parts && w->parts[i] ? w->parts[i] : "";
  const char* extension = w->extensions && w->extensions[i] ? w->extensions[i] : "";
  const int n = std::snprintf(w->finalName, sizeof w->finalName, "%s%s.%s", w->prefix ? w->prefix : "", part,
                              extension);
  return n >= 0 && static_cast<size_t>(n) < sizeof w->finalName;
}

int32_t PageOutputSet(SIF_OutputWriter* w, SIF_StreamSet* set) {
  if (!set) return -1;
  const int32_t n = set->ops->inUse(set);
  for (int32_t i = 0; i < n; ++i) {
    SIF_FileStream* s = set->ops->stream(set, i);
    const char* path = nullptr;
    if (!s || s->ops->query(s, 0, &path) != 0 || !path || !FinalName(w, i)) return -1;
    if (velsys_rename(path, w->finalName) == 0) continue;
    if (velsys_remove(w->finalName) != 0 || velsys_rename(path, w->finalName) != 0) return -1;
  }
  return 0;
}

int32_t PageControl(SIF_OutputWriter* w, int32_t operation, void* record) {
  switch (operation) {
    case SIF_WRITER_TAKE_HANDLE:
    case SIF_WRITER_WRITE: return CommonControl(w, operation, record);
    case SIF_WRITER_SET_PREFIX: {
      if (!record) return -1;
      char* copy = CopyString(w->memory, static_cast<const char*>(record));
      if (!copy) return -1;
      SIF_Memory_Free(w->memory, w->prefix);
      w->prefix = copy;
      return 0;
    }
    case SIF_WRITER_SET_NAMES: {
      if (!record) return -1;
      const auto* names = static_cast<SIF_NameRecord*>(record);
      w->parts = names->parts;
      w->extensions = names->extensions;
      return 0;
    }
    default: return -1;
  }
}

int32_t PageDestroy(SIF_OutputWriter* w) {
  SIF_MemoryContext* memory = w->memory;
  SIF_Memory_Free(memory, w->prefix);
  SIF_Memory_Free(memory, w);
  return 0;
}

constexpr SIF_WriterOps kDirectOps{
    .getCallback = GetCallback,
    .getHandle = GetHandle,
    .reserved = Reserved,
    .outputSet = DirectOutputSet,
    .control = DirectControl,
    .countPage = CountPage,
    .destroy = DirectDestroy,
};
constexpr SIF_WriterOps kPageOps{
    .getCallback = GetCallback,
    .getHandle = GetHandle,
    .reserved = Reserved,
    .outputSet = PageOutputSet,
    .control = PageControl,
    .countPage = CountPage,
    .destroy = PageDestroy,
};

SIF_OutputWriter* NewWriter(SIF_MemoryContext* memory, const SIF_WriterOps* ops, RQ_WriteCallback callback,
                            uint64_t handle, int32_t planes) {
  auto* w = static_cast<SIF_OutputWriter*>(SIF_Memory_Alloc(memory, sizeof(SIF_OutputWriter)));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->ops = ops;
  w->memory = memory;
  w->callback = callback;
  w->handle = handle;
  w->planes = planes;
  return w;
}

// ---- File streams ----

int32_t WriteOpen(SIF_FileStream* s) {
  if (s->file) {
    std::fclose(s->file);
    s->file = nullptr;
  }
  // A fresh file each time, created exclusively: a link planted under the
  // name makes the open fail instead of being followed.
  if (velsys_remove(s->path) != 0 && errno != ENOENT) return -1;
  const int fd = _open(s->path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0600);
  if (fd < 0) return -1;
  s->file = fdopen(fd, "wb");
  if (!s->file) {
    _close(fd);
    return -1;
  }
  s->count = 0;
  return 0;
}

int32_t StreamClose(SIF_FileStream* s) {
  if (!s->file) return -1;
  const int result = std::fclose(s->file);
  s->file = nullptr;
  return result == 0 ? 0 : -1;
}

int32_t WriteSize(SIF_FileStream* s) { return s->count; }

int32_t WriteTransfer(SIF_FileStream* s, void* data, int32_t length) {
  if (!s->file || length < 0) return -1;
  if (std::fwrite(data, 1, static_cast<size_t>(length), s->file) != static_cast<size_t>(length)) return -1;
  s->count += length;
  return length;
}

int32_t WriteQuery(SIF_FileStream*, int32_t, const char**) { return 0; }

void FreeStream(SIF_FileStream* s) {
  SIF_MemoryContext* memory = s->memory;
  SIF_Memory_Free(memory, s->path);
  SIF_Memory_Free(memory, s);
}

int32_t WriteDestroy(SIF_FileStream* s) {
  if (s->file) StreamClose(s);
  if (velsys_remove(s->path) != 0 && errno != ENOENT) return -1;
  FreeStream(s);
  return 0;
}

int32_t ReadOpen(SIF_FileStream* s) {
  if (s->file) StreamClose(s);
  s->file = velsys_fopen(s->path, "rb");
  if (!s->file) return -1;
  if (std::fseek(s->file, 0, SEEK_END) != 0) {
    StreamClose(s);
    return -1;
  }
  s->count = static_cast<int32_t>(std::ftell(s->file));
  std::fseek(s->file, 0, SEEK_SET);
  return 0;
}

int32_t ReadSize(SIF_FileStream* s) { return s->count; }

int32_t ReadTransfer(SIF_FileStream* s, void* data, int32_t length) {
  if (!s->file || length < 0) return -1;
  const size_t got = std::fread(data, 1, static_cast<size_t>(length), s->file);
  if (got == 0 && std::ferror(s->file)) return -1;
  return static_cast<int32_t>(got);
}

int32_t ReadQuery(SIF_FileStream* s, int32_t flag, const char** path) {
  if (flag != 0 || !path) return -1;
  *path = s->path;
  return 0;
}

int32_t ReadDestroy(SIF_FileStream* s) {
  if (s->file) StreamClose(s);
  FreeStream(s);
  return 0;
}

constexpr SIF_FileStreamOps kWriteStreamOps{
    .open = WriteOpen,
    .close = StreamClose,
    .size = WriteSize,
    .transfer = WriteTransfer,
    .query = WriteQuery,
    .destroy = WriteDestroy,
};
constexpr SIF_FileStreamOps kReadStreamOps{
    .open = ReadOpen,
    .close = StreamClose,
    .size = ReadSize,
    .transfer = ReadTransfer,
    .query = ReadQuery,
    .destroy = ReadDestroy,
};

SIF_FileStream* NewStream(SIF_MemoryContext* memory, const SIF_FileStreamOps* ops, const char* path) {
  if (!path) return nullptr;
  auto* s = static_cast<SIF_FileStream*>(SIF_Memory_Alloc(memory, sizeof(SIF_FileStream)));
  if (!s) return nullptr;
  s->path = CopyString(memory, path);
  if (!s->path) {
    SIF_Memory_Free(memory, s);
    return nullptr;
  }
  s->ops = ops;
  s->memory = memory;
  s->file = nullptr;
  s->count = 0;
  return s;
}

// ---- Stream sets ----

int32_t SetCount(SIF_StreamSet* set) { return set->count; }
int32_t SetInUse(SIF_StreamSet* set, int32_t n) {
  if (n < 0 || n > set->count) return -1;
  set->inUse = n;
  return 0;
}
int32_t InUse(SIF_StreamSet* set) { return set->inUse; }
SIF_FileStream* StreamAt(SIF_StreamSet* set, int32_t i) {
  return i >= 0 && i < set->inUse ? set->streams[i] : nullptr;
}
int32_t OpenAll(SIF_StreamSet* set) {
  for (int32_t i = 0; i < set->inUse; ++i)
    if (set->streams[i]->ops->open(set->streams[i]) != 0) return -1;
  return 0;
}
int32_t TransferAll(SIF_StreamSet* set, void* data, int32_t length) {
  for (int32_t i = 0; i < set->inUse; ++i) {
    SIF_FileStream* s = set->streams[i];
    if (s->ops->transfer(s, data, length) != (set->reading ? 0 : length)) return -1;
  }
  return 0;
}
int32_t TransferOne(SIF_StreamSet* set, int32_t i, void* data, int32_t length) {
  SIF_FileStream* s = StreamAt(set, i);
  if (!s) return -1;
  const int32_t moved = s->ops->transfer(s, data, length);
  if (set->reading) return moved == 0 ? 0 : -1;
  return moved == length ? 0 : -1;
}
int32_t Sizes(SIF_StreamSet* set, int32_t* out) {
  for (int32_t i = 0; i < set->inUse; ++i) {
    out[i] = set->streams[i]->ops->size(set->streams[i]);
    if (out[i] < 0) return -1;
  }
  return 0;
}
int32_t CloseAll(SIF_StreamSet* set) {
  for (int32_t i = 0; i < set->inUse; ++i)
    if (set->streams[i]->ops->close(set->streams[i]) < 0) return -1;
  return 0;
}
int32_t DestroySet(SIF_StreamSet* set) {
  SIF_MemoryContext* memory = set->memory;
  SIF_Memory_Free(memory, set->streams);
  SIF_Memory_Free(memory, set);
  return 0;
}

constexpr SIF_StreamSetOps kSetOps{
    .count = SetCount,
    .setInUse = SetInUse,
    .inUse = InUse,
    .stream = StreamAt,
    .openAll = OpenAll,
    .transferAll = TransferAll,
    .transferOne = TransferOne,
    .sizes = Sizes,
    .closeAll = CloseAll,
    .destroy = DestroySet,
};

}  // namespace

uint32_t SIF_WriteOut(RQ_WriteCallback callback, uint64_t handle, const void* data, uint32_t length) {
  if (!callback) return 0;
  int written = 0;
  const int ok = callback(reinterpret_cast<void*>(static_cast<uintptr_t>(handle)), static_cast<const char*>(data),
                          length, &written);
  return ok ? static_cast<uint32_t>(written) : 0;
}

SIF_OutputWriter* SIF_DirectWriter_Create(SIF_MemoryContext* memory, RQ_WriteCallback callback, uint64_t handle,
                                          int32_t planes) {
  SIF_OutputWriter* w = NewWriter(memory, &kDirectOps, callback, handle, planes);
  if (!w) return nullptr;
  w->buffer = static_cast<uint8_t*>(SIF_Memory_Alloc(memory, SIF_TRANSFER_CHUNK));
  if (!w->buffer) {
    SIF_Memory_Free(memory, w);
    return nullptr;
  }
  return w;
}

SIF_OutputWriter* SIF_PageWriter_Create(SIF_MemoryContext* memory, RQ_WriteCallback callback, uint64_t handle,
                                        int32_t planes, const char* prefix) {
  SIF_OutputWriter* w = NewWriter(memory, &kPageOps, callback, handle, planes);
  if (!w) return nullptr;
  w->prefix = CopyString(memory, prefix ? prefix : "");
  if (!w->prefix) {
    SIF_Memory_Free(memory, w);
    return nullptr;
  }
  w->flag = 1;
  return w;
}

SIF_FileStream* SIF_WriteFileStream_Create(SIF_MemoryContext* memory, const char* path) {
  return NewStream(memory, &kWriteStreamOps, path);
}

SIF_FileStream* SIF_ReadFileStream_Create(SIF_MemoryContext* memory, const char* path) {
  return NewStream(memory, &kReadStreamOps, path);
}

SIF_StreamSet* SIF_StreamSet_Create(SIF_MemoryContext* memory, SIF_FileStream* const* streams, int32_t count,
                                    bool reading) {
  if (count < 0) return nullptr;
  auto* set = static_cast<SIF_StreamSet*>(SIF_Memory_Alloc(memory, sizeof(SIF_StreamSet)));
  if (!set) return nullptr;
  set->streams = static_cast<SIF_FileStream**>(
      SIF_Memory_Alloc(memory, static_cast<uint32_t>(sizeof(SIF_FileStream*) * (count ? count : 1))));
  if (!set->streams) {
    SIF_Memory_Free(memory, set);
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) set->streams[i] = streams[i];
  set->ops = &kSetOps;
  set->memory = memory;
  set->count = count;
  set->inUse = 0;
  set->reading = reading;
  return set;
}
