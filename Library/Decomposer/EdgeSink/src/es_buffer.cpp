// Byte buffers: a memory window in front of the page target, a temporary
// file, an output file or an input file, and a set of them, one a plane.
#include "es_buffer.h"

#include <unistd.h>

#include <cerrno>

#include "velwin/last_error.h"
#include "velwin/spooler.h"

namespace {

// Valid for kinds 0 to 4 only; a plane set has another layout and goes through S. Nothing checks
// this at run time, so each table must hold functions that match its kind.
ES_ByteBuffer* B(ES_Buffer* b) { return reinterpret_cast<ES_ByteBuffer*>(b); }
ES_BufferSet* S(ES_Buffer* b) { return reinterpret_cast<ES_BufferSet*>(b); }

// The external area counts only when it is larger than the buffer's own: own 4096 with external
// 65536 gives 65536, with external 1024 it stays 4096.
int32_t Capacity(const ES_Window& w) {
  return w.external && w.externalSize > w.ownSize ? w.externalSize : w.ownSize;
}

// All n bytes to a descriptor, or fewer on failure.
int32_t WriteFd(int fd, const uint8_t* bytes, int32_t n) {
  int32_t done = 0;
  while (done < n) {
    const ssize_t k = ::write(fd, bytes + done, size_t(n - done));
    // Interrupted before a byte was written, so the same piece is tried again.
    if (k < 0 && errno == EINTR) continue;
    // Zero ends the loop as well, which would otherwise spin without progress.
    if (k <= 0) break;
    done += int32_t(k);
  }
  return done;
}

// Reads until n bytes or the end of the file. An error after some bytes answers those bytes, and
// -1 comes only when nothing was read, so 0 means the end of the file.
int32_t ReadFd(int fd, uint8_t* bytes, int32_t n) {
  int32_t done = 0;
  while (done < n) {
    const ssize_t k = ::read(fd, bytes + done, size_t(n - done));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return done > 0 ? done : -1;
    if (k == 0) break;
    done += int32_t(k);
  }
  return done;
}

// Gives the file's size but leaves the descriptor at the end, so a caller that reads next must
// seek first.
int32_t EndOffset(int fd) {
  const off_t end = ::lseek(fd, 0, SEEK_END);
  return end < 0 ? -1 : int32_t(end);
}

// Out of the window or past it: kind 0 to the target, the others to the
// descriptor.
int32_t SendOut(ES_ByteBuffer* b, const uint8_t* bytes, int32_t n) {
  if (b->kind == ES_BUFFER_DIRECT) return ES_WriteToTarget(b->head.write, b->target, bytes, n);
  return WriteFd(b->fd, bytes, n);
}

// ------------------------------------------------------------- operations

int32_t FileOpen(ES_Buffer* buffer, void* area, int32_t size, int32_t mode, intptr_t target) {
  ES_ByteBuffer* b = B(buffer);
  ES_Window_Open(&b->window, area, size, mode);
  b->target = target;
  b->fd = int32_t(target);
  // The target may be a handle instead of a descriptor. Only a value that survives the cut to 32
  // bits and isn't negative is asked for its offset, and the counter then goes on from there.
  const off_t at = b->fd >= 0 && intptr_t(b->fd) == target ? ::lseek(b->fd, 0, SEEK_CUR) : -1;
  b->counter = at < 0 ? -1 : int32_t(at);
  return 0;
}

int32_t TempOpen(ES_Buffer* buffer, void* area, int32_t size, int32_t mode, intptr_t target) {
  ES_ByteBuffer* b = B(buffer);
  ES_Window_Open(&b->window, area, size, mode);
  b->target = target;
  b->temp = SIF_File_OpenTemp(b->heap);
  b->fd = b->temp ? SIF_File_GetDescriptor(b->heap, b->temp) : -1;
  b->counter = 0;
  // Stays 1 until the first Flush. While it is 1, the whole page is still in the window.
  b->inMemory = 1;
  // Kind 1 can do without the file as long as the page fits the window. Kind 2 reads its data back
  // from the file, so for it the missing file is an error.
  if (b->kind == ES_BUFFER_TEMP_READER && !b->temp) return -1;
  return 0;
}

// Empties the window only after all of it was taken. On failure the counter and the waiting bytes
// stay as they were.
int32_t Flush(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  // Cleared even when nothing waits: Write calls this just before it sends a large piece past the
  // window, and from then on the page's data is in the file.
  if (b->kind == ES_BUFFER_MEMORY_TEMP) b->inMemory = 0;
  const int32_t waiting = int32_t(b->window.current - b->window.start);
  if (waiting <= 0) return 0;
  if (SendOut(b, b->window.start, waiting) != waiting) return -1;
  b->counter += waiting;
  b->window.current = b->window.start;
  return 0;
}

// Answers n or 0. With a window of 100 and 60 bytes waiting, 30 more are copied in; a further 50
// don't fit, so the 90 are flushed and the 50 go out directly. The flush must come first to keep
// the bytes in order.
int32_t Write(ES_Buffer* buffer, const void* bytes, int32_t n) {
  ES_ByteBuffer* b = B(buffer);
  if (n <= 0) return 0;
  if (b->window.end - b->window.current >= n) return ES_Window_Write(&b->window, bytes, n);
  if (Flush(buffer) != 0) return 0;
  if (SendOut(b, static_cast<const uint8_t*>(bytes), n) != n) return 0;
  b->counter += n;
  return n;
}

// Goes to the page target even for kinds whose data goes to a file. It passes by the window and
// the counter, so bytes already waiting go out after these.
int32_t WriteDirect(ES_Buffer* buffer, const void* bytes, int32_t n) {
  return ES_WriteToTarget(buffer->write, B(buffer)->target, bytes, n);
}

int32_t SetWriteDirect(ES_Buffer* buffer, const void* bytes, int32_t n) {
  return ES_WriteToTarget(buffer->write, S(buffer)->target, bytes, n);
}

int32_t Query(ES_Buffer* buffer, int32_t what) {
  const ES_ByteBuffer* b = B(buffer);
  const ES_Window& w = b->window;
  const bool writing = w.mode == ES_WINDOW_WRITE;
  switch (what) {
    case ES_QUERY_COUNTER: return b->counter;
    case ES_QUERY_WAITING: return int32_t(writing ? w.current - w.start : w.end - w.current);
    case ES_QUERY_POSITION:
      // When writing, the counter lacks what still waits: 4096 sent and 100 waiting give 4196.
      // When reading, it includes what was fetched but not yet used: 4096 fetched and 1000 left
      // give 3096.
      return writing ? b->counter + int32_t(w.current - w.start) : b->counter - int32_t(w.end - w.current);
    default: return -1;
  }
}

// Tries to provide n bytes of room, or of data when reading, and answers what there is. That can
// be less than n, so callers must compare.
int32_t Reserve(ES_Buffer* buffer, int32_t n) {
  ES_ByteBuffer* b = B(buffer);
  ES_Window& w = b->window;
  if (w.mode == ES_WINDOW_WRITE) {
    if (w.end - w.current < n) Flush(buffer);
    return int32_t(w.end - w.current);
  }
  if (w.end - w.current < n) ES_Buffer_Refill(buffer);
  return int32_t(w.end - w.current);
}

// The temporary file to the target in window-sized pieces.
int32_t SendTempFile(ES_ByteBuffer* b) {
  // Must run before the window changes to reading, so that the last waiting bytes are in the file
  // when it is rewound.
  if (Flush(&b->head) != 0) return -1;
  b->window.mode = ES_WINDOW_READ;
  ES_Window_Reset(&b->window);
  if (ES_Buffer_Rewind(&b->head) != 0) return -1;
  for (;;) {
    const int32_t n = ES_Buffer_Refill(&b->head);
    if (n < 0) return -1;
    if (n == 0) break;
    if (ES_WriteToTarget(b->head.write, b->target, b->window.current, n) != n) return -1;
    // Marks the piece as used. Otherwise Refill would keep it as unread rest and it would be sent
    // again.
    b->window.current = b->window.end;
  }
  return 0;
}

// Takes the pointer by reference and clears it even when closing fails, so a second call finds
// null and answers 0.
int32_t CloseFile(ES_ByteBuffer* b, FILE*& file) {
  if (!file) return 0;
  const int32_t r = SIF_File_Close(b->heap, file);
  file = nullptr;
  return r;
}

// The window is sent by DirectFinishPage instead.
int32_t DirectFinishData(ES_Buffer*) { return 0; }

// A page that never left the window stays there for MemoryFinishPage. Otherwise the rest joins the
// file, and the counter becomes the file's size.
int32_t MemoryFinishData(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  if (b->inMemory) return 0;
  if (Flush(buffer) != 0) return -1;
  b->counter = EndOffset(b->fd);
  return 0;
}

int32_t TempFinishData(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  if (Flush(buffer) != 0) return -1;
  b->counter = EndOffset(b->fd);
  return 0;
}

// An output file is done here, flush first and then close, which is why its FinishPage entry does
// nothing.
int32_t FileFinishData(ES_Buffer* buffer) {
  const int32_t r = Flush(buffer);
  ES_Window_Close(&B(buffer)->window);
  return r;
}

int32_t ReaderFinishData(ES_Buffer* buffer) {
  ES_Window_Close(&B(buffer)->window);
  return 0;
}

// The window is closed whether or not the flush succeeded, and the flush's result is what the
// caller gets.
int32_t DirectFinishPage(ES_Buffer* buffer) {
  const int32_t r = Flush(buffer);
  ES_Window_Close(&B(buffer)->window);
  return r;
}

// Sends the page from the window if it all fits there, else from the temporary file. The cleanup
// runs after a failure too, and a send error takes precedence over a close error.
int32_t MemoryFinishPage(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  int32_t result = 0;
  if (b->inMemory) {
    const int32_t waiting = int32_t(b->window.current - b->window.start);
    if (waiting > 0 && ES_WriteToTarget(b->head.write, b->target, b->window.start, waiting) != waiting) result = -1;
  } else {
    result = SendTempFile(b);
  }
  // SendTempFile leaves the window in read mode, and the next page writes again.
  b->window.mode = ES_WINDOW_WRITE;
  ES_Window_Close(&b->window);
  b->counter = 0;
  const int32_t closed = CloseFile(b, b->temp);
  b->fd = -1;
  return result != 0 ? result : closed;
}

// As for kind 1, but always from the file. It also closes the previous file that
// ES_Buffer_SwitchToReader set aside for the reader. The first error in the order send, temp,
// previous is returned.
int32_t TempFinishPage(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  const int32_t result = SendTempFile(b);
  b->window.mode = ES_WINDOW_WRITE;
  ES_Window_Close(&b->window);
  b->counter = 0;
  const int32_t a = CloseFile(b, b->temp);
  const int32_t c = CloseFile(b, b->previous);
  b->fd = -1;
  return result != 0 ? result : a != 0 ? a : c;
}

int32_t NothingFinishPage(ES_Buffer*) { return 0; }

// With a window of 4096 and 100 bytes left, a request for 5000 takes the 100 and reads 4900
// straight into the caller's memory. A request for 300 takes the 100, refills the window and
// copies 200 from it.
int32_t ReaderRead(ES_Buffer* buffer, void* bytes, int32_t n) {
  ES_ByteBuffer* b = B(buffer);
  ES_Window& w = b->window;
  if (n <= 0) return 0;
  if (w.end - w.current >= n) return ES_Window_Read(&w, bytes, n);
  auto* out = static_cast<uint8_t*>(bytes);
  const int32_t k = ES_Window_TakeRest(&w, out);
  const int32_t r = n - k;
  if (r >= Capacity(w)) {
    // Short reads at the end of the file are answered as such.
    const int32_t got = ReadFd(b->fd, out + k, r);
    if (got < 0) return k;
    b->counter += got;
    return k + got;
  }
  if (ES_Buffer_Refill(buffer) < 0) return 0;
  // Through the window a request is met whole or answered 0, unlike the direct read above.
  if (ES_Window_Read(&w, out + k, r) < r) return 0;
  return n;
}

// This and the next two fill table slots a kind doesn't support, so callers get -1 instead of a
// null pointer.
int32_t Unsupported(ES_Buffer*) { return -1; }
int32_t UnsupportedRead(ES_Buffer*, void*, int32_t) { return -1; }
int32_t UnsupportedWrite(ES_Buffer*, const void*, int32_t) { return -1; }

// Doesn't flush: bytes still waiting in the window are dropped. The reader is a complete buffer
// with its own window, so it is destroyed through its own table.
int32_t DestroyBuffer(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  CloseFile(b, b->temp);
  CloseFile(b, b->previous);
  if (b->reader) b->reader->head.ops.Destroy(&b->reader->head);
  ES_Window_Free(&b->window, b->heap);
  SIF_Memory_Free(b->heap, b);
  return 0;
}

// ------------------------------------------------------------- plane set

int32_t SetOpen(ES_Buffer* buffer, void* area, int32_t size, int32_t mode, intptr_t target) {
  ES_BufferSet* s = S(buffer);
  s->target = target;
  // Equal shares of the work area, rounded down: 1002 bytes for 4 members give 250 each, at 0,
  // 250, 500 and 750, and the last 2 stay unused.
  const int32_t share = s->count > 0 ? size / s->count : 0;
  for (int32_t i = 0; i < s->count; ++i) {
    void* part = area ? static_cast<uint8_t*>(area) + size_t(i) * share : nullptr;
    const int32_t r = s->members[i]->ops.Open(s->members[i], part, share, mode, target);
    if (r != 0) return r;
  }
  return 0;
}

// One body for the operations that take only the buffer, chosen by a member pointer at compile
// time. Members run in index order up to the first failure. For FinishPage this order also sends
// the planes to the target one after another.
template <int32_t (*ES_BufferOps::*Op)(ES_Buffer*)>
int32_t ForEach(ES_Buffer* buffer) {
  ES_BufferSet* s = S(buffer);
  for (int32_t i = 0; i < s->count; ++i) {
    const int32_t r = (s->members[i]->ops.*Op)(s->members[i]);
    if (r != 0) return r;
  }
  return 0;
}

// Each member takes its own n bytes (bytes + i * n); the count, or 0 at
// the first member that takes fewer.
int32_t SetWrite(ES_Buffer* buffer, const void* bytes, int32_t n) {
  ES_BufferSet* s = S(buffer);
  for (int32_t i = 0; i < s->count; ++i) {
    const auto* part = static_cast<const uint8_t*>(bytes) + size_t(i) * n;
    if (s->members[i]->ops.Write(s->members[i], part, n) != n) return 0;
  }
  // The count for one member, not the total: n = 100 with 4 members uses 400 bytes and answers
  // 100.
  return n;
}

int32_t SetQuery(ES_Buffer* buffer, int32_t what) {
  ES_BufferSet* s = S(buffer);
  int32_t sum = 0;
  for (int32_t i = 0; i < s->count; ++i) {
    const int32_t r = s->members[i]->ops.Query(s->members[i], what);
    // Returned at once, as a negative answer would be hidden in the sum.
    if (r < 0) return r;
    sum += r;
  }
  return sum;
}

// Here n is the total over the members, unlike in SetWrite: 400 with 4 members asks each for 100.
int32_t SetReserve(ES_Buffer* buffer, int32_t n) {
  ES_BufferSet* s = S(buffer);
  if (s->count <= 0) return -1;
  const int32_t each = n / s->count;
  for (int32_t i = 0; i < s->count; ++i)
    if (s->members[i]->ops.Reserve(s->members[i], each) < each) return -1;
  return n;
}

int32_t SetDestroy(ES_Buffer* buffer) {
  ES_BufferSet* s = S(buffer);
  // The null test matters to ES_Buffer_Create, which calls this when the array is only partly
  // filled.
  for (int32_t i = 0; i < s->count; ++i)
    if (s->members[i]) s->members[i]->ops.Destroy(s->members[i]);
  SIF_Memory_Free(s->heap, s->members);
  SIF_Memory_Free(s->heap, s);
  return 0;
}

// The initializers go by position and must follow the order of fields in ES_BufferOps. Several
// entries share a signature, so two swapped ones would still compile.
ES_BufferOps TableOf(int32_t kind) {
  switch (kind) {
    case ES_BUFFER_DIRECT:
      return {FileOpen, DirectFinishData, DirectFinishPage, UnsupportedRead, Write, WriteDirect, Flush, Query,
              Reserve, DestroyBuffer};
    case ES_BUFFER_MEMORY_TEMP:
      return {TempOpen, MemoryFinishData, MemoryFinishPage, UnsupportedRead, Write, WriteDirect, Flush, Query,
              Reserve, DestroyBuffer};
    case ES_BUFFER_TEMP_READER:
      return {TempOpen, TempFinishData, TempFinishPage, UnsupportedRead, Write, WriteDirect, Flush, Query,
              Reserve, DestroyBuffer};
    case ES_BUFFER_FILE:
      return {FileOpen, FileFinishData, NothingFinishPage, UnsupportedRead, Write, WriteDirect, Flush, Query,
              Reserve, DestroyBuffer};
    case ES_BUFFER_FILE_READER:
      return {FileOpen,  ReaderFinishData, NothingFinishPage, ReaderRead, UnsupportedWrite, UnsupportedWrite,
              Unsupported, Query, Reserve, DestroyBuffer};
    default:
      return {SetOpen,   ForEach<&ES_BufferOps::FinishData>, ForEach<&ES_BufferOps::FinishPage>, UnsupportedRead,
              SetWrite,  SetWriteDirect, ForEach<&ES_BufferOps::Flush>, SetQuery, SetReserve, SetDestroy};
  }
}

ES_ByteBuffer* CreateOne(int32_t kind, int32_t size, RQ_WriteCallback write, ES_Heap* heap) {
  auto* b = ES_New<ES_ByteBuffer>(heap);
  if (!b) return nullptr;
  b->head.ops = TableOf(kind);
  b->head.write = write;
  b->kind = kind;
  b->heap = heap;
  b->fd = -1;
  b->target = -1;
  b->inMemory = 1;
  ES_Window_Init(&b->window, size, heap, kind == ES_BUFFER_FILE_READER ? ES_WINDOW_READ : ES_WINDOW_WRITE);
  // Size 0 is allowed and has no memory of its own; only a wanted window that is missing counts as
  // failure.
  if (size > 0 && !b->window.own) {
    SIF_Memory_Free(heap, b);
    return nullptr;
  }
  return b;
}

}  // namespace

ES_Buffer* ES_Buffer_Create(int32_t kind, int32_t windowSize, int32_t members, RQ_WriteCallback write,
                            ES_Heap* heap) {
  if (kind < ES_BUFFER_DIRECT || kind > ES_BUFFER_PLANE_SET || windowSize < 0) return nullptr;
  if (kind == ES_BUFFER_PLANE_SET) {
    if (members <= 0) return nullptr;
    auto* s = ES_New<ES_BufferSet>(heap);
    if (!s) return nullptr;
    s->head.ops = TableOf(kind);
    s->head.write = write;
    s->kind = kind;
    s->heap = heap;
    s->target = -1;
    s->members = ES_New<ES_Buffer*>(heap, sizeof(ES_Buffer*) * size_t(members));
    if (!s->members) {
      SIF_Memory_Free(heap, s);
      return nullptr;
    }
    // Set before the loop, so that SetDestroy reaches the members made so far if a later one
    // fails.
    s->count = members;
    for (int32_t i = 0; i < members; ++i) {
      // Members are of kind 1, so each plane can collect its data while the others are written,
      // and goes out at its own FinishPage.
      ES_ByteBuffer* m = CreateOne(ES_BUFFER_MEMORY_TEMP, windowSize, write, heap);
      if (!m) {
        SetDestroy(&s->head);
        return nullptr;
      }
      s->members[i] = &m->head;
    }
    return &s->head;
  }
  ES_ByteBuffer* b = CreateOne(kind, windowSize, write, heap);
  if (!b) return nullptr;
  if (kind == ES_BUFFER_TEMP_READER) {
    // The reader is made once with the writer, and each switch opens it on another file.
    b->reader = CreateOne(ES_BUFFER_FILE_READER, windowSize, write, heap);
    if (!b->reader) {
      DestroyBuffer(&b->head);
      return nullptr;
    }
  }
  return &b->head;
}

// Changes the table but not the buffer's kind or state. The caller must pass the kind the buffer
// was created with, since the functions cast to that kind's layout.
int32_t ES_Buffer_Rebind(ES_Buffer* buffer, int32_t kind) {
  if (kind < ES_BUFFER_DIRECT || kind > ES_BUFFER_PLANE_SET) return -1;
  buffer->ops = TableOf(kind);
  // The reader has a table of its own, which the assignment above doesn't reach.
  if (kind == ES_BUFFER_TEMP_READER && B(buffer)->reader) ES_Buffer_Rebind(&B(buffer)->reader->head, 4);
  return 0;
}

ES_Buffer* ES_Buffer_Member(ES_Buffer* buffer, int32_t index) {
  // ES_Buffer carries no kind, so a set is recognized by its Open function.
  if (!buffer || buffer->ops.Open != SetOpen) return nullptr;
  ES_BufferSet* s = S(buffer);
  return index >= 0 && index < s->count ? s->members[index] : nullptr;
}

// Answers the bytes written, with 0 for failure. The callback may succeed with fewer than count,
// so callers compare the answer with what they asked for.
int32_t ES_WriteToTarget(RQ_WriteCallback write, intptr_t handle, const void* bytes, int32_t count) {
  if (!write || count < 0) return 0;
  if (count == 0) return 0;
  int written = 0;
  auto* data = static_cast<const char*>(bytes);
  // A stale last error must not pass for the writer's.
  SetLastError(ERROR_SUCCESS);
  if (write(reinterpret_cast<void*>(handle), data, unsigned(count), &written)) return written;
  // Only a refusal that wrote nothing is retried: after a partial write the
  // retry would send the written bytes twice. WritePrinter itself refuses
  // anything but a printer handle.
  if (GetLastError() != ERROR_INVALID_HANDLE || written != 0) return 0;
  DWORD done = 0;
  if (!WritePrinter(reinterpret_cast<HANDLE>(handle), const_cast<char*>(data), DWORD(count), &done)) return 0;
  return int32_t(done);
}

// Keeps the unread rest and fills up behind it: with a capacity of 4096 and 96 bytes unread, those
// move to the front and up to 4000 are read. The answer is all that is now readable, 0 at the end
// of the file.
int32_t ES_Buffer_Refill(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  ES_Window& w = b->window;
  if (!w.start) return -1;
  const int32_t k = int32_t(w.end - w.current);
  // The two ranges can overlap, hence memmove.
  if (k > 0 && w.current != w.start) std::memmove(w.start, w.current, size_t(k));
  const int32_t got = ReadFd(b->fd, w.start + k, Capacity(w) - k);
  w.current = w.start;
  // Set before the error return, so the unread rest stays usable after a failed read.
  w.end = w.start + k + (got > 0 ? got : 0);
  if (got < 0) return -1;
  b->counter += got;
  return k + got;
}

// Bytes waiting to be written must be flushed first, as SendTempFile does.
int32_t ES_Buffer_Rewind(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  b->counter = 0;
  ES_Window_Reset(&b->window);
  const off_t at = ::lseek(b->fd, 0, SEEK_SET);
  return at < 0 ? -1 : int32_t(at);
}

// Counts from the end of what was fetched, not from the reading position, so n must include unread
// bytes in the window. With the counter at 5000, n = 1000 must land at 4000; any other offset
// answers -1.
int32_t ES_Buffer_StepBack(ES_Buffer* buffer, int32_t n) {
  ES_ByteBuffer* b = B(buffer);
  b->counter -= n;
  ES_Window_Reset(&b->window);
  const off_t at = ::lseek(b->fd, -off_t(n), SEEK_CUR);
  return at >= 0 && at == b->counter ? int32_t(at) : -1;
}

// Turns the file just written into the reader's input. The writer has no temporary file
// afterwards, until ES_Buffer_RestartWithReader or the next Open gives it one.
ES_Buffer* ES_Buffer_SwitchToReader(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  if (!b->reader || Flush(buffer) != 0) return nullptr;
  b->counter = EndOffset(b->fd);
  ::lseek(b->fd, 0, SEEK_SET);
  b->counter = 0;
  ES_Buffer* reader = &b->reader->head;
  if (b->previous) {
    // The reader lets go of the older file before that file is closed.
    reader->ops.FinishData(reader);
    CloseFile(b, b->previous);
  }
  b->previous = b->temp;
  b->temp = nullptr;
  // The descriptor was moved to the start above, and FileOpen takes its counter from there, so the
  // reader counts from 0. Without an area it uses its own window.
  reader->ops.Open(reader, nullptr, 0, ES_WINDOW_READ, SIF_File_GetDescriptor(b->heap, b->previous));
  b->fd = -1;
  return reader;
}

// Starts the writer on a new, empty file and the reader again at the start of the previous one.
// What the writer had in its current file is discarded.
ES_Buffer* ES_Buffer_RestartWithReader(ES_Buffer* buffer) {
  ES_ByteBuffer* b = B(buffer);
  if (!b->reader) return nullptr;
  if (b->temp && CloseFile(b, b->temp) != 0) return nullptr;
  ES_Window_Open(&b->window, nullptr, 0, ES_WINDOW_WRITE);
  b->temp = SIF_File_OpenTemp(b->heap);
  if (b->temp) {
    b->fd = SIF_File_GetDescriptor(b->heap, b->temp);
    b->counter = 0;
  }
  ES_Buffer* reader = &b->reader->head;
  reader->ops.FinishData(reader);
  // Without an earlier switch there is nothing to read. The writer's new file is already in place
  // by then.
  if (!b->previous) return nullptr;
  const int fd = SIF_File_GetDescriptor(b->heap, b->previous);
  ::lseek(fd, 0, SEEK_SET);
  reader->ops.Open(reader, nullptr, 0, ES_WINDOW_READ, fd);
  return reader;
}
