// The edge sink's ALLA decoder on arbitrary page streams. The first four
// bytes choose the colour mode, the tag width and tag-first flag, the width
// and the height; the rest is the page's code. Whatever the bytes, every
// line handed out must cover the page's width with runs in order, its data
// runs inside the line's data area, and every line must go back to the pool.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_memory.h"

namespace {

SIF_MemoryContext* Heap() {
  static std::vector<uint8_t> block(size_t(8) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
  return heap;
}

void Check(const ES_RunLine* line, int32_t width, int32_t bpp) {
  int32_t x = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    if (r.start != x || r.end < r.start || r.end >= width) __builtin_trap();
    if (r.flags & ES_RUN_DATA) {
      if (r.value.pixels != line->data + bpp * r.start) __builtin_trap();
      volatile uint8_t touch = r.value.pixels[bpp * (r.end - r.start + 1) - 1];
      (void)touch;
    }
    x = r.end + 1;
  }
  if (x != width) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static constexpr int32_t kWidths[8] = {0, 8, 255, 0x01000008, 0x010000FF, 2, 0, 8};
  const int32_t mode = data[0] % 5;
  const int32_t extra = kWidths[data[1] % 8];
  const int32_t width = 1 + data[2] % 64;
  const int32_t height = data[3] % 33;
  SIF_MemoryContext* heap = Heap();
  const ES_PlaneFormat format{mode, mode <= 1 ? 1 : 4, data[1] & 0x80 ? 1 : 2, 0};
  const ES_Descriptor d{0, 0, 4, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, height, 4, &d);
  ES_Buffer* input = ES_Buffer_Create(ES_BUFFER_FILE_READER, 16 + data[2] % 100, 0, nullptr, heap);
  ES_Stage* decoder = ES_ALLADecoder_Create(8, extra, &format, 8, extra, &format, pool, input, nullptr, heap);
  const int fd = memfd_create("alla", 0);
  if (!pool || !input || !decoder || fd < 0) __builtin_trap();
  if (::write(fd, data + 4, size - 4) != ssize_t(size - 4)) __builtin_trap();
  ::lseek(fd, 0, SEEK_SET);
  input->ops.Open(input, nullptr, 0, ES_WINDOW_READ, fd);
  decoder->ops.SelectPlaneSet(decoder, 1);
  const int32_t bpp = mode <= 1 ? 1 : 4;
  bool whole = false;
  if (decoder->ops.StartPage(decoder, width, height, &format) == 0) {
    int32_t lines = 0;
    while (ES_RunLine* line = decoder->ops.GetLine(decoder)) {
      Check(line, width, bpp);
      decoder->ops.PutLine(decoder, line);
      if (++lines > height) __builtin_trap();
    }
    whole = lines == height;
    if (whole) decoder->ops.EndPage(decoder);
  }
  if (!whole) ES_ALLADecoder_AbortPage(decoder);
  if (pool->freeLineCount != pool->lineCount) __builtin_trap();
  decoder->ops.Destroy(decoder);
  input->ops.Destroy(input);
  ::close(fd);
  return 0;
}
