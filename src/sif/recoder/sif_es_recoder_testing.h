#pragma once
// Test helpers of the re-coder: allocators that count and fail on demand,
// code streams in memory, pages coded as the ALLA2 sink codes them, and a
// quality measure by ImageMagick.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "alla/testing/harness.h"
#include "alla/testing/pages.h"
#include "sif/recoder/sif_es_recoder.h"

namespace recoder_testing {

using Bytes = std::vector<uint8_t>;
using Streams = std::array<Bytes, 5>;

// The C heap with a count of live blocks; allocation number failAt (from 1)
// and every later one fail when failAt is set.
struct Heap {
  std::map<void*, uint32_t> live;
  int32_t calls = 0;
  int32_t failAt = 0;
  static void* alloc(uint32_t size, void* ctx) {
    auto* h = static_cast<Heap*>(ctx);
    ++h->calls;
    if (h->failAt && h->calls >= h->failAt) return nullptr;
    void* p = std::malloc(size ? size : 1);
    if (p) h->live[p] = size;
    return p;
  }
  static void release(void* block, void* ctx) {
    auto* h = static_cast<Heap*>(ctx);
    if (h->live.erase(block) != 1) std::abort();  // a block released twice or never allocated
    std::free(block);
  }
};

// The limiter's arena: requests rounded up to 8, served from one block.
struct Arena {
  std::vector<uint8_t> block;
  size_t cursor = 0;
  explicit Arena(size_t bytes) : block(bytes) {}
  static void* alloc(uint32_t size, void* ctx) {
    auto* a = static_cast<Arena*>(ctx);
    const size_t n = (size_t{size} + 7) / 8 * 8;
    if (a->block.size() - a->cursor < n) return nullptr;
    void* p = a->block.data() + a->cursor;
    a->cursor += n;
    return p;
  }
  static void release(void*, void*) {}
};

// One code stream read from memory, in pieces of at most `chunk` bytes;
// with `lend` it hands back its own buffer instead of filling the caller's.
// Read call number failAt (from 1) answers -1.
struct Reader {
  const Bytes* bytes = nullptr;
  size_t pos = 0;
  int chunk = 1 << 30;
  bool lend = false;
  int calls = 0;
  int failAt = 0;
  static int read(uint8_t** buffer, int size, void* ctx) {
    auto* r = static_cast<Reader*>(ctx);
    ++r->calls;
    if (r->failAt && r->calls == r->failAt) return -1;
    const size_t n = std::min({size_t(size), size_t(r->chunk), r->bytes->size() - r->pos});
    if (r->lend) {
      *buffer = const_cast<uint8_t*>(r->bytes->data()) + r->pos;
    } else if (n) {
      std::memcpy(*buffer, r->bytes->data() + r->pos, n);
    }
    r->pos += n;
    return int(n);
  }
};

struct Writer {
  Bytes bytes;
  int calls = 0;
  int failAt = 0;
  static int write(unsigned char* data, int size, void* ctx) {
    auto* w = static_cast<Writer*>(ctx);
    ++w->calls;
    if (w->failAt && w->calls == w->failAt) return 0;
    w->bytes.insert(w->bytes.end(), data, data + size);
    return size;
  }
};

// Five readers over a page's streams, and 4 x 5 writers.
struct PassIO {
  std::array<Reader, 5> readers;
  std::array<void*, 5> readCtx;
  std::array<Writer, 20> writers;
  std::array<void*, 20> writeCtx;
  explicit PassIO(const Streams& in) {
    for (int k = 0; k < 5; ++k) {
      readers[k].bytes = &in[k];
      readCtx[k] = &readers[k];
    }
    for (int i = 0; i < 20; ++i) writeCtx[i] = &writers[i];
  }
  Streams candidate(int c) const {
    Streams s;
    for (int k = 0; k < 5; ++k) s[k] = writers[5 * c + k].bytes;
    return s;
  }
};

inline size_t total(const Streams& s) {
  size_t n = 0;
  for (const auto& b : s) n += b.size();
  return n;
}

// The parameters of the re-coder's five-stream stages.
inline alla::Info stage_info(int32_t width, int32_t height, int32_t bytesPerPixel, bool five = true) {
  alla::Info info;
  info.set_image(width, height, bytesPerPixel * 8);
  info.set_coding(1, 1, 5);
  info.set_init_value(bytesPerPixel == 4 ? 255 : 0);
  const int32_t referers[5] = {1, 129, 128, 130, 131};
  info.set_referers(referers);
  info.set_differ(0);
  if (five) info.set_five_streams();
  return info;
}

inline Streams encode(const alla::testing::Page& page, bool five = true) {
  const int32_t bpp = page.bits / 8;
  alla::testing::Encoded e =
      alla::testing::encode(stage_info(page.width, page.height, bpp, five), page.pixels, page.height, page.width * bpp);
  Streams s;
  for (int k = 0; k < 5; ++k) s[k] = e.streams[k];
  return s;
}

// The page's pixels, or an empty vector when the streams do not decode.
inline Bytes decode(const Streams& s, int32_t width, int32_t height, int32_t bytesPerPixel, bool five = true) {
  alla::testing::Bytes streams[5];
  for (int k = 0; k < 5; ++k) streams[k] = s[k];
  alla::testing::Decoded d = alla::testing::decode(stage_info(width, height, bytesPerPixel, five), streams, height);
  if (d.error.failed() || d.terminated < 0) return {};
  return d.image;
}

// PSNR in dB of b against a (samples of one byte, `width` a line) by
// ImageMagick's compare; infinity for equal pictures, NaN when compare
// could not tell. With VEL_RECODER_PICTURES set to a folder, the two
// pictures stay there as NAME-a.pgm (original) and NAME-b.pgm (re-coded),
// the four components of a pixel side by side.
inline double psnr(const Bytes& a, const Bytes& b, int32_t width, int32_t height, const std::string& name) {
  const char* keep = std::getenv("VEL_RECODER_PICTURES");
  const auto dir = keep && *keep ? std::filesystem::path(keep)
                                 : std::filesystem::temp_directory_path() / ("recoder-psnr-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const Bytes& pixels, const std::string& file) {
    std::ofstream out(dir / file, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
  };
  write(a, name + "-a.pgm");
  write(b, name + "-b.pgm");
  const std::string command = "compare -metric PSNR '" + (dir / (name + "-a.pgm")).string() + "' '" +
                              (dir / (name + "-b.pgm")).string() + "' null: 2>&1";
  std::string text;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) text += buffer;
    ::pclose(p);
  }
  if (!keep || !*keep) std::filesystem::remove_all(dir);
  if (text.rfind("inf", 0) == 0) return std::numeric_limits<double>::infinity();
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? std::numeric_limits<double>::quiet_NaN() : v;
}

}  // namespace recoder_testing
