// Image descriptors as recorded images and raster patterns bring them: any
// colour space, interleaving, depth, size, data length and palette. The
// black-and-white test, the white mask and the relation of two images must
// come back without reading outside what the descriptor gives.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
};

// The descriptor points into buffers that hold exactly dataSize and
// paletteBytes bytes, so that a sanitizer sees any read past them.
struct Image {
  IMG_RopImage d{};
  std::vector<uint8_t> pixels, palette;
  Image(Reader& in, IMG_Context* job, const Image* like = nullptr) {
    d.job = job;
    const uint8_t shape = in.byte();
    d.colorSpace = shape % 5;
    d.interleaved = shape >> 3 & 1;
    const uint8_t depths[] = {1, 2, 4, 8, 8, 3, 0, 16};
    d.depth = depths[shape >> 4 & 7];
    d.width = like ? like->d.width : in.byte() % 48;
    d.height = like ? like->d.height : in.byte() % 24;
    if (shape >> 7) {
      d.depth = 1;
      d.colorSpace = 2 + (in.byte() & 1);
    }
    pixels.resize(size_t(in.byte()) * 4);
    for (auto& b : pixels) b = in.byte();
    d.data = pixels.data();
    d.dataSize = int32_t(pixels.size());
    palette.resize(in.byte() % 16);
    for (auto& b : palette) b = in.byte();
    d.paletteDepth = in.byte() & 1 ? 8 : 0;
    d.paletteEntries = in.byte() % 8;
    d.paletteBytes = uint16_t(palette.size());
    d.palette = palette.empty() ? nullptr : palette.data();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  static velgfx::testing::RopHeap heap(4u << 20);
  heap.ClearReports();
  const int64_t baseline = heap.InUse();
  Reader in{data, size};
  Image a(in, heap.job());
  Image b(in, heap.job(), in.byte() & 1 ? &a : nullptr);
  uint8_t flag = 0;
  IMG_RopData_IsBlackWhite(&a.d, &flag);
  IMG_RopMask mask{};
  if (IMG_RopData_MakeMask(&a.d, &mask) == 0) {
    const int64_t expected = (int64_t(a.d.width) + 7) / 8 * a.d.height;
    if (mask.size != expected || (expected > 0) != (mask.data != nullptr)) std::abort();
    IMG_RopMask_Free(heap.job(), &mask);
  }
  uint8_t usable = 0;
  uint32_t masks[2] = {0, 0};
  if (IMG_RopData_RelateImages(&a.d, &b.d, &usable, masks) == 0 && usable > 1) std::abort();
  if (heap.InUse() != baseline) std::abort();
  return 0;
}
