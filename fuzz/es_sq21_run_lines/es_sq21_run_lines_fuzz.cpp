// Arbitrary run lines through the SQ21 run-line encoders. The first eight
// bytes choose the coder type, the width, the height, the quality, the
// match parameters and the room of the output window; then every line is a
// mode byte, a run count and runs of six bytes (flags, start, length,
// colour), whose columns may lie outside the line, overlap or leave gaps.
// Whatever the lines, nothing is read or written outside them or the
// window; a page whose code fitted reads back through the ALLA decoder as
// the lines the encoder coded (in the image-reduction mode, as it changed
// them).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EdgeSink/Codec/Square21/testing/es_sq21_line_choice.h"
#include "EdgeSink/src/es_buffer.h"
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"
#include "sif/hooks/sif_es_hooks.h"
#include "Imager/sif_memory.h"

namespace {

SIF_MemoryContext* Heap() {
  static std::vector<uint8_t> block(size_t(16) << 20);
  static SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
  return heap;
}

std::string& Written() {
  static std::string bytes;
  return bytes;
}

int Capture(void*, const char* data, unsigned length, int* written) {
  Written().append(data, length);
  *written = int(length);
  return 1;
}

struct Setup {
  int32_t type;
  int32_t colorMode;
  int32_t extraPosition;
  int32_t tagWidth;
  int32_t tagFirst;
};

constexpr Setup kSetups[] = {
    {0, 0, 0, 0, 0}, {3, 4, 0, 0, 0}, {4, 2, 2, 0, 0}, {5, 3, 1, 0, 0}, {31, 2, 2, 8, 0}, {55, 2, 1, 8, 1},
};

// The values a line shows after coding, by the bytes a literal carries.
std::vector<uint32_t> Values(const ES_RunLine* line, int32_t width, int32_t bpp, uint32_t mask) {
  std::vector<uint32_t> row(size_t(width), 0xDEADBEEF);
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    for (int32_t x = r.start; x <= r.end; ++x) {
      if (x < 0 || x >= width) __builtin_trap();  // the encoder keeps runs inside
      uint32_t v = 0;
      for (int32_t k = 0; k < bpp; ++k) {
        const uint8_t b = (r.flags & ES_RUN_DATA) ? r.value.pixels[bpp * (x - r.start) + k] : r.value.color[k];
        v |= uint32_t(b) << (8 * k);
      }
      row[size_t(x)] = v & mask;
    }
  }
  return row;
}

// Decodes the page; the rows of values, or nothing when it does not read.
std::vector<std::vector<uint32_t>> Decode(const Setup& k, int32_t width, int32_t height, uint32_t mask) {
  SIF_MemoryContext* heap = Heap();
  const int32_t bpp = k.colorMode <= 1 ? 1 : 4;
  const int32_t extra = k.tagWidth | (k.tagFirst << 24);
  const ES_PlaneFormat format{k.colorMode, bpp, k.extraPosition, 0};
  const ES_Descriptor d{0, 0, 4, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, height, 4, &d);
  ES_Buffer* input = ES_Buffer_Create(ES_BUFFER_FILE_READER, 256, 0, nullptr, heap);
  ES_Stage* decoder = ES_ALLADecoder_Create(8, extra, &format, 8, extra, &format, pool, input, nullptr, heap);
  const int fd = memfd_create("sq21", 0);
  if (!pool || !input || !decoder || fd < 0) __builtin_trap();
  if (::write(fd, Written().data(), Written().size()) != ssize_t(Written().size())) __builtin_trap();
  ::lseek(fd, 0, SEEK_SET);
  input->ops.Open(input, nullptr, 0, ES_WINDOW_READ, fd);
  decoder->ops.SelectPlaneSet(decoder, 1);
  std::vector<std::vector<uint32_t>> rows;
  bool whole = false;
  if (decoder->ops.StartPage(decoder, width, height, &format) == 0) {
    while (ES_RunLine* line = decoder->ops.GetLine(decoder)) {
      rows.push_back(Values(line, width, bpp, mask));
      decoder->ops.PutLine(decoder, line);
    }
    whole = int32_t(rows.size()) == height;
    if (whole) whole = decoder->ops.EndPage(decoder) == 0;
  }
  if (!whole) ES_ALLADecoder_AbortPage(decoder);
  decoder->ops.Destroy(decoder);
  input->ops.Destroy(input);
  ::close(fd);
  if (!whole) rows.clear();
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const Setup& k = kSetups[data[0] % 6];
  const int32_t width = 1 + data[1] % 80;
  const int32_t height = 1 + data[2] % 12;
  const int32_t quality = int32_t(int8_t(data[3])) * 8;
  const uint32_t matchOther = (data[4] & 0x1E) | (data[4] & 1 ? 0x80000000u : 0);
  const uint32_t matchKind2 = (data[5] & 0x1E) | (data[5] & 1 ? 0x80000000u : 0);
  const int32_t window = 16 + data[6] * 4;
  const int32_t bpp = k.colorMode <= 1 ? 1 : 4;
  const uint32_t mask = k.colorMode <= 1 ? 0xFF : k.colorMode == 4 ? 0xFFFFFFFF
                                                 : k.extraPosition == 1 ? 0xFFFFFF00 : 0x00FFFFFF;
  size_t at = 8;

  SIF_MemoryContext* heap = Heap();
  const ES_Descriptor d{0, 0, 4, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, height, bpp, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, window, 0, Capture, heap);
  auto* s = static_cast<ES_SQ21LineState*>(std::calloc(1, sizeof(ES_SQ21LineState)));
  if (!pool || !out || !s || ES_LineCoder_Prepare(&s->coder, width, height, quality, k.type) != 0) __builtin_trap();
  Written().clear();
  out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
  std::vector<uint8_t> errors(2 * (size_t(width) + ES_LINECODER_LINE_EXTRA) * size_t(s->coder.workBytes));
  s->coder.workB = errors.data();
  s->output = out;
  s->reserveSize = data[7] % 2 ? 2 * width * bpp : data[7];
  s->pool = pool;
  es_testing::ChoosePieces(s, k.type);
  s->matchOther = matchOther;
  s->matchKind2 = matchKind2;
  const bool tagged = k.tagWidth == 8;
  s->marginKind = k.colorMode <= 1 ? (tagged ? SIF_ES_LookupTable256(0) : 0) : (tagged ? SIF_ES_LookupTable256(255) : 3);
  s->depth = k.tagWidth;
  s->depthMask = k.tagWidth ? 0xFF : 0;
  s->literalTable = SIF_ES_GetTable16();
  s->width = width;
  s->lineBudget = 1 << 30;
  s->pageBudget = 1 << 30;

  std::vector<std::vector<uint32_t>> coded;
  for (int32_t y = 0; y < height; ++y) {
    ES_RunLine* line = ES_LinePool_GetRunLine(pool);
    if (!line) __builtin_trap();
    const int32_t modeByte = at < size ? data[at++] : 0;
    const int32_t mode = modeByte & 1;
    const int32_t count = at < size ? data[at++] % (width + 4) : 0;
    for (int32_t x = 0; x < width * bpp; ++x) line->data[x] = at < size ? data[at++] : uint8_t(x);
    line->count = 0;
    line->hasData = 0;
    for (int32_t i = 0; i < count && at + 6 <= size; ++i, at += 6) {
      ES_Run& r = line->runs[i];
      r = ES_Run{};
      r.flags = data[at] & (ES_RUN_DATA | ES_RUN_SAME_ABOVE | ES_RUN_TAG_MASK);
      // Columns a little outside the line, as a faulty producer would give.
      r.start = int16_t(int32_t(data[at + 1] % (width + 16)) - 8);
      r.end = int16_t(r.start + int32_t(int8_t(data[at + 2])) % 24);
      // Data runs point into the data area at their start, as lines do.
      if (r.flags & ES_RUN_DATA) {
        if (r.start < 0 || r.end >= width) r.flags &= ~ES_RUN_DATA;
        else r.value.pixels = line->data + bpp * r.start;
        line->hasData = 2;
      }
      if (!(r.flags & ES_RUN_DATA)) std::memcpy(r.value.color, data + at + 2, 4);
      line->count = i + 1;
    }
    // Bit 1: the line claims to be all pixel data, whatever its runs say.
    if ((modeByte & 2) && line->count > 0) line->hasData = 1;
    const int32_t answer = mode == 0 ? ES_SQ21_EncodeLineALLA(s, line) : ES_SQ21_EncodeLineImageReduction(s, line);
    if (answer < 0) __builtin_trap();
    coded.push_back(Values(s->current, width, bpp, mask));
    if (s->current != line) ES_LinePool_PutRunLine(pool, line);
    if (s->previous) ES_LinePool_PutRunLine(pool, s->previous);
    s->previous = s->current;
  }
  // The pending run and the end mark.
  out->ops.Reserve(out, 64);
  ES_Window& w = reinterpret_cast<ES_ByteBuffer*>(out)->window;
  ES_LineCoder_LendOutput(&s->coder, w.start, int32_t(w.current - w.start), int32_t(w.end - w.start));
  const int32_t before = s->coder.outCount;
  ES_LineCoder_Finish(&s->coder);
  w.current += s->coder.outCount - before;
  out->ops.FinishPage(out);
  const bool fitted = !s->coder.overflow;
  if (s->previous) ES_LinePool_PutRunLine(pool, s->previous);
  std::free(s);
  out->ops.Destroy(out);
  if (pool->freeLineCount != pool->lineCount) __builtin_trap();
  ES_LinePool_Release(pool);

  // The renderer's mark promises a repeat of the line above; a page that
  // uses it unfounded reads back otherwise, so only unmarked pages compare.
  if (fitted && !(matchOther & 0x80000000u) && !(matchKind2 & 0x80000000u)) {
    if (Decode(k, width, height, mask) != coded) __builtin_trap();
  }
  return 0;
}
