// The SQ21 encoder under arbitrary configuration words and rate tables: the
// first four bytes are the configuration word, the next byte chooses the
// plane set's format and tag, the next two the page size, then come the
// four 204-byte parameter blocks (as far as the input reaches; the rest is
// zero) and the pixels. Whatever the blocks say, a page is coded or refused,
// never read or written out of bounds, and every line goes back to the pool.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"
#include "Imager/sif_device.h"
#include "Imager/sif_memory.h"

namespace {

std::filesystem::path g_root;
uint8_t g_rates[816];

void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  return table == 100 && (number == 1000 || number == 1001) ? g_rates : nullptr;
}

int Discard(void*, const char*, unsigned length, int* written) {
  *written = int(length);
  return 1;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Setup {
  int32_t colorMode;
  int32_t extraPosition;
  int32_t extra;
};

constexpr Setup kSetups[8] = {
    {0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {2, 1, 0}, {2, 2, 8}, {2, 1, 0x01000008}, {2, 0, 8}, {1, 0, 8},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-sq21-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  std::filesystem::create_directories(g_root / "c" / "Temp");
  setenv("VEL_SYSROOT", folder.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7 || size > 8192) return 0;
  int32_t word;
  std::memcpy(&word, data, 4);
  const Setup& s = kSetups[data[4] % 8];
  const int32_t width = 1 + data[5] % 48;
  const int32_t height = data[6] % 24;
  data += 7;
  size -= 7;
  const size_t blocks = size < sizeof g_rates ? size : sizeof g_rates;
  std::memset(g_rates, 0, sizeof g_rates);
  std::memcpy(g_rates, data, blocks);
  data += blocks;
  size -= blocks;

  static std::vector<uint8_t> block(size_t(8) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
  Check(heap != nullptr);
  auto device = std::make_unique<SIF_DeviceContext>();
  device->getBuffer = GetBuffer;
  const ES_PlaneFormat format{s.colorMode, s.colorMode <= 1 ? 1 : 4, s.extraPosition, 0};
  const int32_t bpp = s.colorMode <= 1 ? 1 : 4;
  const ES_Descriptor d{0, 0, 6, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, height, 4, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_TEMP_READER, 4096, 0, Discard, heap);
  Check(pool && out);
  ES_Stage* e = ES_SQ21Encoder_Create(word, 8, s.extra, &format, 8, s.extra, &format, pool, out, nullptr, heap);
  if (e) {
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    ES_SQ21Encoder_SelectPlaneSet(e, 1, device.get());
    if (e->ops.StartPage(e, width, height, &format) == 0) {
      size_t at = 0;
      for (int32_t y = 0; y < height; ++y) {
        ES_RunLine* line = e->ops.GetLine(e);
        Check(line != nullptr);
        // Runs of one to eight pixels, fill or data, tags from the input.
        int32_t count = 0;
        for (int32_t x = 0; x < width;) {
          const uint8_t k = at < size ? data[at++] : uint8_t(x * 7 + y);
          const int32_t n = 1 + (k & 7) < width - x ? 1 + (k & 7) : width - x;
          ES_Run& r = line->runs[count++];
          r = ES_Run{};
          r.flags = (k >> 3) & 3;
          r.start = int16_t(x);
          r.end = int16_t(x + n - 1);
          if (k & 0x20) {
            r.flags |= ES_RUN_DATA;
            r.value.pixels = line->data + bpp * x;
            for (int32_t i = 0; i < n * bpp; ++i) r.value.pixels[i] = at < size ? data[at++] : uint8_t(i);
          } else {
            for (int32_t i = 0; i < bpp; ++i) r.value.color[i] = at < size ? data[at++] : 0xFF;
          }
          x += n;
        }
        line->count = count;
        line->hasData = 2;
        Check(e->ops.PutLine(e, line) >= 0);
      }
    }
    if (e->ops.EndPage(e) >= 0) out->ops.FinishPage(out);
    e->ops.ReleasePlaneSet(e);
    Check(pool->freeLineCount == pool->lineCount);
    e->ops.Destroy(e);
  } else {
    ES_LinePool_Release(pool);
  }
  out->ops.Destroy(out);
  SIF_Memory_Destroy(heap);
  return 0;
}
