// Encodes and decodes 600 dpi A4 page rasters with the alla stream coder and,
// for comparison, with zstd level 1 and lz4: a grey text page, a CMYK photo
// page and a mostly blank page, all generated here. Reports MB/s of raster
// and the compression ratio, then prints a summary table.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 4960;   // A4 at 600 dpi
constexpr int kHeight = 7016;

struct Page {
  const char* name;
  int bits;  // 8 grey, 32 CMYK
  Bytes pixels;
  int line_bytes() const { return kWidth * bits / 8; }
};

// Glyphs of a text face: strokes with anti-aliased edges, about 10 pt.
Bytes make_glyph(std::mt19937& rng, int w, int h) {
  Bytes g(static_cast<size_t>(w) * h, 0);
  const int strokes = 2 + static_cast<int>(rng() % 3);
  for (int s = 0; s < strokes; ++s) {
    const double x0 = rng() % w, y0 = rng() % h, x1 = rng() % w, y1 = rng() % h;
    const double len = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double t = std::clamp(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (len * len), 0.0, 1.0);
        const double d = std::hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0)));
        const double ink = std::clamp(4.0 - d, 0.0, 1.0);
        g[static_cast<size_t>(y) * w + x] = std::max<uint8_t>(g[static_cast<size_t>(y) * w + x], static_cast<uint8_t>(ink * 255));
      }
  }
  return g;
}

void draw_text(Bytes& page, std::mt19937& rng, int top, int bottom, int left, int right) {
  constexpr int kGlyphW = 38, kGlyphH = 56, kLine = 90;
  std::vector<Bytes> face;
  for (int i = 0; i < 60; ++i) face.push_back(make_glyph(rng, kGlyphW, kGlyphH));
  for (int y = top; y + kGlyphH < bottom; y += kLine) {
    int x = left;
    while (x + kGlyphW < right) {
      const int word = 2 + static_cast<int>(rng() % 8);
      for (int c = 0; c < word && x + kGlyphW < right; ++c, x += kGlyphW + 4) {
        const Bytes& g = face[rng() % face.size()];
        for (int gy = 0; gy < kGlyphH; ++gy)
          std::memcpy(page.data() + static_cast<size_t>(y + gy) * kWidth + x, g.data() + gy * kGlyphW, kGlyphW);
      }
      x += 30;
    }
  }
}

Page grey_text_page() {
  Page p{"grey text", 8, Bytes(static_cast<size_t>(kWidth) * kHeight, 0)};
  std::mt19937 rng(1);
  draw_text(p.pixels, rng, 600, kHeight - 600, 600, kWidth - 600);
  return p;
}

Page blank_page() {
  Page p{"mostly blank", 8, Bytes(static_cast<size_t>(kWidth) * kHeight, 0)};
  std::mt19937 rng(2);
  draw_text(p.pixels, rng, 400, 560, 600, 3000);                       // a header line
  draw_text(p.pixels, rng, kHeight - 500, kHeight - 380, 2300, 2600);  // the page number
  return p;
}

// A photo: smooth fields per ink with fine grain, inside white margins.
Page cmyk_photo_page() {
  Page p{"CMYK photo", 32, Bytes(static_cast<size_t>(kWidth) * kHeight * 4, 0)};
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> grain(-3, 3);
  for (int y = 300; y < kHeight - 300; ++y) {
    uint8_t* line = p.pixels.data() + static_cast<size_t>(y) * kWidth * 4;
    for (int x = 300; x < kWidth - 300; ++x) {
      const double u = x / 700.0, v = y / 900.0;
      const double f[4] = {0.5 + 0.4 * std::sin(u + 0.7 * v), 0.5 + 0.4 * std::sin(1.3 * u - v + 1),
                           0.5 + 0.4 * std::cos(0.6 * u + 1.7 * v), 0.2 + 0.2 * std::sin(3 * u) * std::cos(2 * v)};
      for (int c = 0; c < 4; ++c) line[x * 4 + c] = static_cast<uint8_t>(std::clamp(f[c] * 255 + grain(rng), 0.0, 255.0));
    }
  }
  return p;
}

const std::vector<Page>& pages() {
  static const std::vector<Page> all = {grey_text_page(), cmyk_photo_page(), blank_page()};
  return all;
}

struct Row {
  double ratio = 0;
  double encode_mbs = 0;
  double decode_mbs = 0;
};
std::map<std::string, std::map<std::string, Row>> g_table;  // page -> codec -> row

// --- alla ----------------------------------------------------------------

struct AllaStreams {
  Bytes s[5];
  size_t size() const {
    size_t n = 0;
    for (const auto& b : s) n += b.size();
    return n;
  }
};

alla::Info alla_info(const Page& page) {
  alla::Info info;
  info.set_image(kWidth, kHeight, page.bits);
  if (page.bits == 32) info.set_five_streams();  // one residual stream per ink
  return info;
}

struct LineIn {
  const uint8_t* next;
  static int read(unsigned char* b, int n, void* d) {
    auto* s = static_cast<LineIn*>(d);
    std::memcpy(b, s->next, static_cast<size_t>(n));
    s->next += n;
    return n;
  }
};

struct CodeOut {
  Bytes* bytes;
  static int write(unsigned char* b, int n, void* d) {
    auto* s = static_cast<CodeOut*>(d);
    s->bytes->insert(s->bytes->end(), b, b + n);
    return n;
  }
};

struct CodeIn {
  const Bytes* bytes;
  size_t pos;
  static int read(unsigned char* b, int n, void* d) {
    auto* s = static_cast<CodeIn*>(d);
    const size_t k = std::min(static_cast<size_t>(n), s->bytes->size() - s->pos);
    std::memcpy(b, s->bytes->data() + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
  }
};

struct LineOut {
  uint8_t* next;
  static int write(unsigned char* b, int n, void* d) {
    auto* s = static_cast<LineOut*>(d);
    std::memcpy(s->next, b, static_cast<size_t>(n));
    s->next += n;
    return n;
  }
};

AllaStreams alla_encode(const Page& page) {
  AllaStreams out;
  for (auto& s : out.s) s.reserve(page.pixels.size() / 4);
  LineIn in{page.pixels.data()};
  CodeOut sinks[5] = {{&out.s[0]}, {&out.s[1]}, {&out.s[2]}, {&out.s[3]}, {&out.s[4]}};
  void* in_data[5] = {&in, &in, &in, &in, &in};
  void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
  alla::Info info = alla_info(page);
  alla::ErrorRecord error;
  info.set_stream_callbacks(LineIn::read, in_data, CodeOut::write, out_data);
  info.set_error_record(&error);
  alla::CoreEnc enc(info);
  for (int y = 0; y < kHeight; ++y) enc.encode_line(-1, nullptr);
  enc.terminate(alla::kMarkerEoi, false);
  if (error.failed()) std::fprintf(stderr, "alla encode: %s\n", error.message);
  return out;
}

bool alla_decode(const Page& page, const AllaStreams& code, Bytes& raster) {
  CodeIn in[5] = {{&code.s[0], 0}, {&code.s[1], 0}, {&code.s[2], 0}, {&code.s[3], 0}, {&code.s[4], 0}};
  LineOut out{raster.data()};
  void* in_data[5] = {&in[0], &in[1], &in[2], &in[3], &in[4]};
  void* out_data[5] = {&out, &out, &out, &out, &out};
  alla::Info info = alla_info(page);
  alla::ErrorRecord error;
  info.set_stream_callbacks(CodeIn::read, in_data, LineOut::write, out_data);
  info.set_error_record(&error);
  alla::CoreDec dec(info);
  for (int y = 0; y < kHeight; ++y) dec.decode_line();
  return dec.terminate() >= 0 && !error.failed();
}

double mbs(size_t bytes, double seconds) { return bytes / seconds / 1e6; }

template <class F>
double timed(benchmark::State& state, F&& f) {
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  return seconds / static_cast<double>(state.iterations());
}

void finish(benchmark::State& state, const Page& page, size_t coded, const char* codec, double seconds, bool encode) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.pixels.size()));
  state.counters["ratio"] = static_cast<double>(page.pixels.size()) / static_cast<double>(coded);
  Row& row = g_table[page.name][codec];
  row.ratio = static_cast<double>(page.pixels.size()) / static_cast<double>(coded);
  (encode ? row.encode_mbs : row.decode_mbs) = mbs(page.pixels.size(), seconds);
}

void BM_AllaEncode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  AllaStreams code;
  const double s = timed(state, [&] { code = alla_encode(page); });
  finish(state, page, code.size(), "alla", s, true);
}

void BM_AllaDecode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  const AllaStreams code = alla_encode(page);
  Bytes raster(page.pixels.size());
  if (!alla_decode(page, code, raster) || raster != page.pixels) {
    state.SkipWithError("alla round trip differs");
    return;
  }
  const double s = timed(state, [&] { alla_decode(page, code, raster); });
  finish(state, page, code.size(), "alla", s, false);
}

// --- zstd level 1 and lz4 ------------------------------------------------

void BM_ZstdEncode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  Bytes code(ZSTD_compressBound(page.pixels.size()));
  size_t n = 0;
  const double s = timed(state, [&] { n = ZSTD_compress(code.data(), code.size(), page.pixels.data(), page.pixels.size(), 1); });
  finish(state, page, n, "zstd -1", s, true);
}

void BM_ZstdDecode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  Bytes code(ZSTD_compressBound(page.pixels.size()));
  const size_t n = ZSTD_compress(code.data(), code.size(), page.pixels.data(), page.pixels.size(), 1);
  Bytes raster(page.pixels.size());
  const double s = timed(state, [&] { ZSTD_decompress(raster.data(), raster.size(), code.data(), n); });
  if (raster != page.pixels) state.SkipWithError("zstd round trip differs");
  finish(state, page, n, "zstd -1", s, false);
}

void BM_Lz4Encode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  Bytes code(static_cast<size_t>(LZ4_compressBound(static_cast<int>(page.pixels.size()))));
  int n = 0;
  const double s = timed(state, [&] {
    n = LZ4_compress_default(reinterpret_cast<const char*>(page.pixels.data()), reinterpret_cast<char*>(code.data()),
                             static_cast<int>(page.pixels.size()), static_cast<int>(code.size()));
  });
  finish(state, page, static_cast<size_t>(n), "lz4", s, true);
}

void BM_Lz4Decode(benchmark::State& state) {
  const Page& page = pages()[state.range(0)];
  Bytes code(static_cast<size_t>(LZ4_compressBound(static_cast<int>(page.pixels.size()))));
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(page.pixels.data()), reinterpret_cast<char*>(code.data()),
                                     static_cast<int>(page.pixels.size()), static_cast<int>(code.size()));
  Bytes raster(page.pixels.size());
  const double s = timed(state, [&] {
    LZ4_decompress_safe(reinterpret_cast<const char*>(code.data()), reinterpret_cast<char*>(raster.data()), n,
                        static_cast<int>(raster.size()));
  });
  if (raster != page.pixels) state.SkipWithError("lz4 round trip differs");
  finish(state, page, static_cast<size_t>(n), "lz4", s, false);
}

void pages_arg(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 3; ++i) b->Arg(i);
  b->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(BM_AllaEncode)->Apply(pages_arg);
BENCHMARK(BM_AllaDecode)->Apply(pages_arg);
BENCHMARK(BM_ZstdEncode)->Apply(pages_arg);
BENCHMARK(BM_ZstdDecode)->Apply(pages_arg);
BENCHMARK(BM_Lz4Encode)->Apply(pages_arg);
BENCHMARK(BM_Lz4Decode)->Apply(pages_arg);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("pages: %d x %d pixels (A4, 600 dpi); arguments 0 grey text, 1 CMYK photo, 2 mostly blank\n", kWidth, kHeight);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| page | codec | ratio | encode MB/s | decode MB/s |\n|---|---|---:|---:|---:|\n");
  for (const auto& [page, codecs] : g_table)
    for (const auto& [codec, row] : codecs)
      std::printf("| %s | %s | %.1f | %.0f | %.0f |\n", page.c_str(), codec.c_str(), row.ratio, row.encode_mbs,
                  row.decode_mbs);
  return 0;
}
