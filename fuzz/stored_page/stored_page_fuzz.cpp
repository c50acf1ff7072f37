// A stored page as the distributor meets it: the 32-byte head checked
// against the pass, then the page read back through a file reader in uneven
// pieces. Whatever the bytes, the head is accepted only when whole and of
// the pass's size, and every read stays inside the caller's buffer and
// answers no more than was asked.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "EdgeSink/src/es_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> block(size_t(4) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "/tmp/");
  const int fd = memfd_create("stored_page", 0);
  if (fd < 0) return 0;
  if (size && ::write(fd, data, size) != ssize_t(size)) {
    ::close(fd);
    return 0;
  }
  ES_StoredHeader header{};
  const int32_t r = ES_Distributor_ReadStoredHeader(fd, &header);
  if (r == 0 && (size < 32 || std::memcmp(data, "\xC2\xC0\xCF\xBB", 4) != 0)) __builtin_trap();
  if (r != 0 && r != -1 && r != -2) __builtin_trap();

  ES_Buffer* reader = ES_Buffer_Create(ES_BUFFER_FILE_READER, 61, 0, nullptr, heap);
  if (reader && reader->ops.Open(reader, nullptr, 0, ES_WINDOW_READ, fd) == 0) {
    uint8_t out[300];
    size_t total = 0;
    for (size_t step = 0; step < 64 && total < size + 300; ++step) {
      const int32_t want = int32_t(1 + (step * 37 + (size ? data[step % size] : 0)) % 300);
      const int32_t got = reader->ops.Read(reader, out, want);
      if (got < 0 || got > want) __builtin_trap();
      if (got == 0) break;
      total += size_t(got);
      reader->ops.Query(reader, ES_QUERY_POSITION);
    }
    if (total > size) __builtin_trap();
  }
  if (reader) reader->ops.Destroy(reader);
  ::close(fd);
  return 0;
}
