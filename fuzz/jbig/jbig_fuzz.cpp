// JBIG encoder driven by a header read from outside bytes: any header and
// any lines must be coded without reading or writing outside the record;
// a complete image in the options jbigkit also knows must decode with
// jbigkit to the lines we gave.
//
// Input: 20 header bytes, one byte of AT moves (count in the low three bits,
// each move then one YAT byte and one tx byte), then the pixel data, used
// cyclically for up to kMaxLines lines of at most kMaxPixels pixels.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <jbig.h>
}

#include "jbig/sif_jbig.h"

namespace {

constexpr uint32_t kMaxLines = 48;
// Coding costs per pixel: wide images get fewer lines (two at least, so
// that every line has a line above it), which keeps a short run long.
constexpr uint32_t kMaxPixels = 65536;

struct Input {
  const uint8_t* data;
  size_t size;
  size_t next = 0;
  std::vector<uint8_t>* out = nullptr;
};

int Bytes(SIF_JBIG_Encoder*, int byte, void* user) {
  auto* in = static_cast<Input*>(user);
  if (byte >= 0) {
    in->out->push_back(static_cast<uint8_t>(byte));
    return 0;
  }
  return in->next < in->size ? in->data[in->next++] : 0;
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "jbig_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 21) return 0;
  auto enc = std::make_unique<SIF_JBIG_Encoder>();
  std::vector<uint8_t> out;
  Input in{data, 20, 0, &out};
  SIF_JBIG_Init(enc.get(), 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *enc);
  SIF_JBIG_SetOutput(enc.get(), Bytes, &in);
  SIF_JBIG_ReadHeader(enc.get());
  if (SIF_JBIG_WriteHeader(enc.get()) || SIF_JBIG_Start(enc.get())) return 0;

  size_t pos = 20;
  const unsigned moves = data[pos++] & 7;
  for (unsigned i = 0; i < moves && pos + 1 < size; ++i, pos += 2)
    SIF_JBIG_MoveAt(enc.get(), data[pos], static_cast<int8_t>(data[pos + 1]));
  if (moves && SIF_JBIG_GetError(enc.get())) return 0;

  const uint32_t width = SIF_JBIG_GetXD(enc.get());
  const uint32_t stride = (width + 7) / 8;
  const uint32_t lines =
      std::min({SIF_JBIG_GetYD(enc.get()), kMaxLines, std::max<uint32_t>(2, kMaxPixels / std::max<uint32_t>(width, 1))});
  const uint8_t* pixels = data + pos;
  const size_t pixelBytes = size - pos;
  std::vector<uint8_t> image(size_t{stride} * lines);
  for (size_t i = 0; i < image.size(); ++i) image[i] = pixelBytes ? pixels[i % pixelBytes] : 0;
  for (uint32_t y = 0; y < lines; ++y)
    Check(SIF_JBIG_EncodeLine(enc.get(), image.data() + size_t{y} * stride) == 0, "line refused");
  Check(SIF_JBIG_Finish(enc.get()) == 0, "finish refused");

  // jbigkit knows these streams when no move was made and nothing it does
  // not implement for one plane is asked for.
  const uint8_t options = data[19];
  const bool comparable = moves == 0 && lines == SIF_JBIG_GetYD(enc.get()) && data[18] == 0 &&
                          (options & ~(SIF_JBIG_LRLTWO | SIF_JBIG_VLENGTH | SIF_JBIG_TPBON)) == 0;
  if (!comparable) return 0;
  if (options & SIF_JBIG_VLENGTH) jbg_newlen(out.data(), out.size());
  jbg_dec_state s;
  jbg_dec_init(&s);
  size_t used = 0;
  const int result = jbg_dec_in(&s, out.data(), out.size(), &used);
  Check(result == JBG_EOK, "jbigkit refused our stream");
  Check(jbg_dec_getwidth(&s) == width && jbg_dec_getheight(&s) == lines, "jbigkit sees another size");
  const uint8_t* decoded = jbg_dec_getimage(&s, 0);
  const uint8_t lastMask = static_cast<uint8_t>(0xff00u >> (width % 8 ? width % 8 : 8));
  for (uint32_t y = 0; y < lines; ++y) {
    const uint8_t* want = image.data() + size_t{y} * stride;
    const uint8_t* got = decoded + size_t{y} * stride;
    Check(std::memcmp(want, got, stride - 1) == 0 && ((want[stride - 1] ^ got[stride - 1]) & lastMask) == 0,
          "jbigkit decodes other pixels");
  }
  jbg_dec_free(&s);
  return 0;
}
