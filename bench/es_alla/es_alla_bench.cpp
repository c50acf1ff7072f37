// The edge sink's ALLA encoder and decoder (the line code of stored pages and
// ALLA page data) beside zstd -1 and lz4 on A4 pages at 600 dpi: text, a
// page of graphics and a photo, as gray lines and as the store's RGB lines.
// The lines reach the encoder as run lines, as the renderer paints them
// (runs of one colour as fill runs, the rest as data); zstd and lz4 code the
// same pixels as a raster. Interleaved: every round codes the page once with
// each codec in turn. Each round trip is checked before timing. Reports the
// median MB/s of raster, the ratio, and ALLA's time over each peer's.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 3).
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "alla/testing/pages.h"
#include "bench_timing.h"
#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_memory.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vel_bench::median;
using vel_bench::seconds;
constexpr int32_t kWidth = vel_bench::kA4Width;
constexpr int32_t kHeight = vel_bench::kA4Height;

struct Case {
  std::string name;
  int32_t bpp;  // 1 gray (colour mode 0, tag width 8), 4 RGB (mode 2, tag width 255)
  Bytes pixels;
  Bytes tags;  // one a pixel
};

// Rectangles, bars and thin diagonal lines in a few flat colours.
Bytes GraphicsPage() {
  // Starts white, and the three rules below overwrite one another in order: where they meet, a bar
  // covers a diagonal and a diagonal covers a rectangle.
  Bytes p(size_t(kWidth) * kHeight, 255);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t v = 255;
      // Cells are 600 by 800 pixels, and one gets a 450 by 500 box when its column plus row
      // divides by 3. The shade goes by the column: x 1900, y 100 lies in column 3, row 0, so the
      // box is drawn with 40 + 50 * 3 = 190.
      if ((x / 600 + y / 800) % 3 == 0 && x % 600 < 450 && y % 800 < 500) v = uint8_t(40 + 50 * ((x / 600) % 4));
      // The lines shift by one page width over the page height. In C++ a remainder takes the sign
      // of its left side, so abs is needed to treat both sides alike: -2 to 2 are black, five
      // pixels across.
      if (std::abs((x - y * kWidth / kHeight) % 700) < 3) v = 0;
      if (y % 400 < 6 && x > 300 && x < kWidth - 300) v = 90;
      p[size_t(y) * kWidth + size_t(x)] = v;
    }
  return p;
}

Case Gray(const std::string& name, Bytes pixels) {
  Case c{name, 1, std::move(pixels), {}};
  c.tags.assign(c.pixels.size(), 1);
  return c;
}

// Gray values as RGB pixels with a zero extra byte; photo pixels tagged as
// images (tag 2).
Case Rgb(const std::string& name, const Bytes& gray, uint8_t tag) {
  Case c{name, 4, Bytes(gray.size() * 4), Bytes(gray.size(), tag)};
  // All three colour bytes follow from the gray value and the first is that value, so two pixels
  // are equal exactly when their grays are, and Fill finds the same runs as on the gray page. Gray
  // 100 gives 100, 114, 155; the middle byte reaches at most 127 + 64 = 191.
  for (size_t i = 0; i < gray.size(); ++i) {
    c.pixels[4 * i] = gray[i];
    c.pixels[4 * i + 1] = uint8_t(gray[i] / 2 + 64);
    c.pixels[4 * i + 2] = uint8_t(255 - gray[i]);
  }
  return c;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = [] {
    using namespace alla::testing;
    const Bytes text = grey_text_page(kWidth, kHeight).pixels;
    const Bytes graphics = GraphicsPage();
    const Bytes photo = grey_photo_page(kWidth, kHeight).pixels;
    std::vector<Case> c;
    c.push_back(Gray("text, gray", text));
    c.push_back(Gray("graphics, gray", graphics));
    c.push_back(Gray("photo, gray", photo));
    c.push_back(Rgb("text, RGB store", text, 1));
    c.push_back(Rgb("graphics, RGB store", graphics, 1));
    c.push_back(Rgb("photo, RGB store", photo, 2));
    return c;
  }();
  return all;
}

int rounds() { return vel_bench::rounds(3); }

// ----------------------------------------------------------------- ALLA

Bytes* g_sink = nullptr;
// The first argument is ignored and the bytes go wherever g_sink points, so Encode has to set
// g_sink before it opens the buffer, and only one Alla may encode at a time. The full length is
// always reported as taken.
int Append(void*, const char* data, unsigned length, int* written) {
  g_sink->insert(g_sink->end(), data, data + length);
  *written = int(length);
  return 1;
}

struct Alla {
  // Has to stay declared ahead of heap: members are initialised in declaration order, and the heap
  // is made inside this block.
  std::vector<uint8_t> block = std::vector<uint8_t>(size_t(64) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
  ES_LinePool* pool = nullptr;
  ES_Buffer* out = nullptr;
  ES_Buffer* in = nullptr;
  ES_Stage* encoder = nullptr;
  ES_Stage* decoder = nullptr;
  ES_PlaneFormat format{};
  Bytes code;
  int fd = -1;

  explicit Alla(const Case& c) {
    const ES_Descriptor d{0, 0, 6, 0, 32, 3, 1, 1};
    pool = ES_LinePool_Create(heap, kWidth, kHeight, 4, &d);
    // The encoder and the decoder are both given the pool, hence a second reference. The
    // destructor releases neither itself and leaves that to the two stages.
    ES_LinePool_AddRef(pool);
    out = ES_Buffer_Create(ES_BUFFER_DIRECT, 1 << 20, 0, Append, heap);
    in = ES_Buffer_Create(ES_BUFFER_FILE_READER, 1 << 16, 0, nullptr, heap);
    format = c.bpp == 1 ? ES_PlaneFormat{0, 1, 0, 0} : ES_PlaneFormat{2, 4, 2, 0};
    const int32_t extra = c.bpp == 1 ? 8 : 255;
    encoder = ES_ALLAEncoder_Create(0, 8, extra, &format, 8, extra, &format, pool, out, nullptr, heap);
    decoder = ES_ALLADecoder_Create(8, extra, &format, 8, extra, &format, pool, in, nullptr, heap);
    fd = memfd_create("es_alla_bench", 0);
  }
  // The stages go before the buffers they were given, and the heap goes last because all of them
  // were created from it. The block under the heap is freed after this body, with the other
  // members.
  ~Alla() {
    encoder->ops.Destroy(encoder);
    decoder->ops.Destroy(decoder);
    out->ops.Destroy(out);
    in->ops.Destroy(in);
    ::close(fd);
    SIF_Memory_Destroy(heap);
  }

  // Runs of four or more equal pixels as fill runs, the rest as data.
  static void Fill(ES_RunLine* line, const Case& c, int32_t y) {
    const int32_t b = c.bpp;
    const uint8_t* row = c.pixels.data() + size_t(y) * kWidth * size_t(b);
    const uint8_t* tags = c.tags.data() + size_t(y) * kWidth;
    int32_t count = 0;
    for (int32_t x = 0; x < kWidth;) {
      int32_t e = x;
      while (e + 1 < kWidth && tags[e + 1] == tags[x] && std::memcmp(row + b * (e + 1), row + b * x, size_t(b)) == 0)
        ++e;
      // e is the last equal pixel, so x 10 and e 12 are three pixels and become data, while e 13
      // makes four and a fill run.
      const bool data = e - x < 3;
      // The data run grows until pixel e + 1 equals pixel e + 4, a hint that four equal pixels
      // start there. Only these two are compared, so 7 9 5 7 stops it as well, which merely splits
      // the data into two runs. Near the right edge, where no four pixels are left, the rest of
      // the same tag joins.
      if (data) {
        // Short pieces join a data run of their tag.
        while (e + 1 < kWidth && tags[e + 1] == tags[x] &&
               (e + 4 >= kWidth || std::memcmp(row + b * (e + 1), row + b * (e + 4), size_t(b)) != 0))
          ++e;
      }
      ES_Run& r = line->runs[count++];
      r = ES_Run{};
      r.flags = tags[x] | (data ? ES_RUN_DATA : 0);
      r.start = int16_t(x);
      r.end = int16_t(e);
      if (data) {
        // Pixels keep their column in line->data, so the data runs of a line cannot overlap, and
        // the run points into the line, not into the page.
        std::memcpy(line->data + b * x, row + b * x, size_t(b) * size_t(e - x + 1));
        r.value.pixels = line->data + b * x;
      } else {
        std::memcpy(r.value.color, row + b * x, size_t(b));
      }
      x = e + 1;
    }
    line->count = count;
    line->hasData = 2;
  }

  // The buffer is opened before the encoder starts its page and finished after the encoder ends
  // it, so that the last bytes have reached Append when the size is read. Fill is called in here,
  // so ALLA's encode time includes finding the runs.
  size_t Encode(const Case& c) {
    code.clear();
    g_sink = &code;
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    encoder->ops.SelectPlaneSet(encoder, 1);
    encoder->ops.StartPage(encoder, kWidth, kHeight, &format);
    for (int32_t y = 0; y < kHeight; ++y) {
      ES_RunLine* line = encoder->ops.GetLine(encoder);
      Fill(line, c, y);
      encoder->ops.PutLine(encoder, line);
    }
    encoder->ops.EndPage(encoder);
    out->ops.FinishPage(out);
    encoder->ops.ReleasePlaneSet(encoder);
    return code.size();
  }

  // Decodes the last code; into raster (expanded) when given.
  bool Decode(Bytes* raster) {
    // The file is emptied first so that a shorter page keeps no tail of a longer one. pwrite
    // leaves the file position alone, but reading in an earlier decode may have moved it, hence
    // the seek to 0. This copy counts towards ALLA's decode time.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, code.data(), code.size(), 0) != ssize_t(code.size())) return false;
    ::lseek(fd, 0, SEEK_SET);
    in->ops.Open(in, nullptr, 0, ES_WINDOW_READ, fd);
    decoder->ops.SelectPlaneSet(decoder, 1);
    if (decoder->ops.StartPage(decoder, kWidth, kHeight, &format) != 0) return false;
    const int32_t b = format.colorMode <= 1 ? 1 : 4;
    for (int32_t y = 0; y < kHeight; ++y) {
      ES_RunLine* line = decoder->ops.GetLine(decoder);
      if (!line) return false;
      // The timed rounds pass null and so measure decoding into run lines only, while the peers'
      // decode writes the raster. A raster given here must already have the page's size; fill runs
      // are expanded first so that the row can be copied whole.
      if (raster) {
        ES_RunLine_Expand(line, b);
        std::memcpy(raster->data() + size_t(y) * kWidth * size_t(b), line->data, size_t(kWidth) * size_t(b));
      }
      decoder->ops.PutLine(decoder, line);
    }
    return decoder->ops.EndPage(decoder) == 0;
  }
};

// ------------------------------------------------------------- side by side

struct Codec {
  const char* name;
  std::function<size_t()> encode;
  std::function<bool()> decode;
  // For the peers this compares what decode left in raster, so it has to follow that decode
  // directly; ALLA's decodes again, this time into raster.
  std::function<bool()> check;
};

struct Row {
  size_t coded = 0;
  double encode_s = 0;
  double decode_s = 0;
};
std::map<int, std::vector<std::pair<std::string, Row>>> g_table;

void BM_Codecs(benchmark::State& state) {
  const int index = int(state.range(0));
  const Case& c = cases()[size_t(index)];
  Alla alla(c);
  Bytes code, raster(c.pixels.size());
  // zstd and lz4 share code and code_size, so each decode has to come straight after its own
  // encode, as it does in both loops below.
  size_t code_size = 0;
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  // ALLA carries the component bytes and tags; RGB store pixels compare
  // without their extra byte (always 0 here).
  std::vector<Codec> all;
  const auto same = [&] {
    for (size_t i = 0; i < raster.size(); ++i)
      if ((c.bpp == 1 || i % 4 != 3) && raster[i] != c.pixels[i]) return false;
    return true;
  };
  all.push_back({"ALLA", [&] { return alla.Encode(c); }, [&] { return alla.Decode(nullptr); },
                 [&] { return alla.Decode(&raster) && same(); }});
  all.push_back({"zstd -1",
                 [&] {
                   // The peers ask for different sizes, but shrinking a vector keeps its memory,
                   // so once both have run in the checking pass no round allocates here.
                   code.resize(ZSTD_compressBound(c.pixels.size()));
                   code_size = ZSTD_compressCCtx(cctx, code.data(), code.size(), c.pixels.data(), c.pixels.size(), 1);
                   return code_size;
                 },
                 [&] {
                   return ZSTD_decompressDCtx(dctx, raster.data(), raster.size(), code.data(), code_size) ==
                          raster.size();
                 },
                 [&] { return raster == c.pixels; }});
  all.push_back({"lz4",
                 [&] {
                   code.resize(size_t(LZ4_compressBound(int(c.pixels.size()))));
                   code_size = size_t(LZ4_compress_default(reinterpret_cast<const char*>(c.pixels.data()),
                                                           reinterpret_cast<char*>(code.data()), int(c.pixels.size()),
                                                           int(code.size())));
                   return code_size;
                 },
                 [&] {
                   return LZ4_decompress_safe(reinterpret_cast<const char*>(code.data()),
                                              reinterpret_cast<char*>(raster.data()), int(code_size),
                                              int(raster.size())) == int(raster.size());
                 },
                 [&] { return raster == c.pixels; }});
  std::vector<size_t> sizes(all.size());
  std::vector<std::vector<double>> enc(all.size()), dec(all.size());
  bool ok = true;
  for (size_t k = 0; k < all.size() && ok; ++k) {
    sizes[k] = all[k].encode();
    // Without this, a decode that wrote nothing could pass on the correct pixels that the codec
    // before it left in raster.
    std::fill(raster.begin(), raster.end(), 0x5A);
    ok = all[k].decode() && all[k].check();
    if (!ok) state.SkipWithError((std::string(all[k].name) + " round trip differs").c_str());
  }
  for (auto _ : state) {
    if (!ok) break;
    for (size_t k = 0; k < all.size(); ++k) {
      enc[k].push_back(seconds([&] { benchmark::DoNotOptimize(all[k].encode()); }));
      dec[k].push_back(seconds([&] { benchmark::DoNotOptimize(all[k].decode()); }));
    }
  }
  ZSTD_freeCCtx(cctx);
  ZSTD_freeDCtx(dctx);
  if (!ok) return;
  const double mb = double(c.pixels.size()) / 1e6;
  std::vector<std::pair<std::string, Row>> rows;
  for (size_t k = 0; k < all.size(); ++k) {
    const Row r{sizes[k], median(enc[k]), median(dec[k])};
    rows.emplace_back(all[k].name, r);
    const std::string n = all[k].name;
    state.counters[n + " enc MB/s"] = mb / r.encode_s;
    state.counters[n + " dec MB/s"] = mb / r.decode_s;
    if (k > 0) {
      // Above 1 means ALLA took longer: 0.2 s against 0.1 s gives 2.
      state.counters["ALLA/" + n + " enc"] = rows[0].second.encode_s / r.encode_s;
      state.counters["ALLA/" + n + " dec"] = rows[0].second.decode_s / r.decode_s;
    }
  }
  state.SetLabel(c.name);
  g_table[index] = rows;
}

// One iteration is one round, so this count is also the number of samples behind each median.
BENCHMARK(BM_Codecs)->DenseRange(0, 5)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void print_table() {
  std::printf(
      "\n| page, lines | codec | ratio | encode MB/s | decode MB/s | ALLA time / codec time (encode, decode) |\n"
      "|---|---|---:|---:|---:|---:|\n");
  for (const auto& [index, rows] : g_table) {
    const Case& c = cases()[size_t(index)];
    const double raw = double(c.pixels.size());
    const Row& alla = rows[0].second;
    for (const auto& [name, r] : rows) {
      std::printf("| %s | %s | %.1f | %.0f | %.0f |", c.name.c_str(), name.c_str(), raw / double(r.coded),
                  raw / 1e6 / r.encode_s, raw / 1e6 / r.decode_s);
      // The ALLA row is told apart by its address, which works because r refers to the table's own
      // element; a copy would never match.
      if (&r == &alla)
        std::printf(" |\n");
      else
        std::printf(" %.2f, %.2f |\n", alla.encode_s / r.encode_s, alla.decode_s / r.decode_s);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vel_bench::print_pages_line(kWidth, kHeight, rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
