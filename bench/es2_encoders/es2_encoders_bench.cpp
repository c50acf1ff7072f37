// The ALLA2 and LRLE2 encoders beside zstd -1, lz4 and zlib level 1, and
// LRLE2 beside libtiff's PackBits, on blank, text and photo A4 pages at
// 600 dpi, grey and CMYK. The encoders take the pages as the renderer hands
// them over (run lines: colour runs where the page stays, image rows as
// data); the peers take the raster. Every round codes the page once with
// each codec in turn, so that load on the machine falls on all alike; every
// codec's output is decoded and checked once before timing (the encoders'
// with the independent test decoders). Reports median encode MB/s of raster,
// the coded bytes, the ratio, and each encoder's time over each peer's. The
// goal for ALLA2 is at most 1.5 times zstd -1's encode time.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 5); VEL_BENCH_LINES
// cuts the pages to fewer lines (for instruction counts under valgrind).
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <tiffio.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "alla/testing/pages.h"
#include "bench_timing.h"
#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_memory_streams.h"
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "EdgeSink2/testing/lrle2_decoder.h"
#include "sif/hooks/sif_es2_hooks.h"

namespace {

using Bytes = std::vector<uint8_t>;
using alla::testing::Page;
using vel_bench::median;
using vel_bench::rounds;
using vel_bench::seconds;

constexpr int32_t kWidth = vel_bench::kA4Width;

// An unset or non-numeric VEL_BENCH_LINES comes out as 0, and 0, negative values and anything from
// the full height up all give the full page, so the setting can only shorten pages.
int32_t Height() {
  const char* env = std::getenv("VEL_BENCH_LINES");
  const int32_t lines = env ? std::atoi(env) : 0;
  return lines > 0 && lines < vel_bench::kA4Height ? lines : vel_bench::kA4Height;
}
const int32_t kHeight = Height();

struct Case {
  std::string name;
  Page page;
  bool image;  // rows are image data (one data run of tag 2)
};

// Builds the pages on the first call and keeps them for the whole run, so references to a case
// stay valid. A page's position here is the benchmark argument and the key of g_table; adding or
// removing one means changing the DenseRange below too.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = [] {
    using namespace alla::testing;
    const Page text = grey_text_page(kWidth, kHeight);
    const Page blank = blank_page(kWidth, kHeight);
    const Page photo = grey_photo_page(kWidth, kHeight);
    std::vector<Case> c;
    c.push_back({"blank, grey", blank, false});
    c.push_back({"text, grey", text, false});
    c.push_back({"photo, grey", photo, true});
    c.push_back({"blank, CMYK", as_cmyk(blank), false});
    c.push_back({"text, CMYK", as_cmyk(text), false});
    c.push_back({"photo, CMYK", cmyk_photo_page(kWidth, kHeight), true});
    return c;
  }();
  return all;
}

// --- the page as run lines ------------------------------------------------

struct RowRuns {
  std::vector<ES_Run> runs;  // data runs' pixel pointers are set per line
  bool data = false;
};

// As the renderer hands pages over: filled shapes and text as colour runs
// (every stretch of equal pixels one run, tagged by the value's class),
// image rows as one data run of tag 2.
std::vector<RowRuns> Runs(const Case& c) {
  const Page& p = c.page;
  const int32_t pb = p.bits / 8;
  std::vector<RowRuns> rows(size_t(p.height));
  for (int32_t y = 0; y < p.height; ++y) {
    const uint8_t* row = p.pixels.data() + size_t(y) * size_t(p.width) * size_t(pb);
    RowRuns& r = rows[size_t(y)];
    // Appends a run over pixels s to e, both included. A colour run carries its own copy of the
    // pixel at s; a data run carries only positions, as Encode copies the row's pixels into the
    // line. Positions are narrowed to 16 bits, so a page may be at most 32768 pixels wide.
    auto add = [&](int32_t s, int32_t e, bool data, int32_t tag) {
      ES_Run run{};
      run.flags = (data ? ES_RUN_DATA : 0) | tag;
      run.start = int16_t(s);
      run.end = int16_t(e);
      if (!data) std::memcpy(run.value.color, row + size_t(s) * size_t(pb), size_t(pb));
      r.runs.push_back(run);
      r.data = r.data || data;
    };
    if (c.image) {
      add(0, p.width - 1, true, 2);
      continue;
    }
    auto same = [&](int32_t a, int32_t b) {
      return std::memcmp(row + size_t(a) * size_t(pb), row + size_t(b) * size_t(pb), size_t(pb)) == 0;
    };
    int32_t x = 0;
    // Every pass emits the longest run from x and goes on right behind it, so the runs cover the
    // row without gap or overlap: pixels 255 255 0 give the runs 0 to 1 and 2 to 2.
    while (x < p.width) {
      int32_t e = x;
      while (e + 1 < p.width && same(e + 1, x)) ++e;
      // The class is looked up by the pixel's first byte alone, for CMYK too, and masked so that
      // other bits of the table entry cannot reach the run's flags.
      add(x, e, false, SIF_ES_GetTable256()[row[size_t(x) * size_t(pb)]] & ES_RUN_TAG_MASK);
      x = e + 1;
    }
  }
  return rows;
}

// --- the second-generation encoders ---------------------------------------

struct Encoder2 {
  SIF_MemoryContext* heap = nullptr;
  ES_LinePool* pool = nullptr;
  ES_Encoder2* encoder = nullptr;
  ES_OutputLayout a{5, 8, {31, 31, 3, 31}, INT32_MIN};
  ES_OutputLayout b{5, 1, {31, 31, 3, 31}, INT32_MIN};
  ES_PlaneFormat format{};
  int32_t flag = 0;
  es2_support::MemoryStreams out;
};

std::vector<uint8_t>& HeapBlock() {
  static std::vector<uint8_t> block(size_t(64) << 20);
  return block;
}

void Open(Encoder2& e, int32_t type, const Case& c, int32_t streams) {
  // Made on the first Open only and shared by both encoders and all pages, so what one page
  // allocates has to go back in Close to leave room for the next.
  static SIF_MemoryContext* heap = SIF_Memory_Create(HeapBlock().data(), uint32_t(HeapBlock().size()), 1, "/tmp/");
  e.heap = heap;
  const bool grey = c.page.bits == 8;
  e.format = grey ? ES_PlaneFormat{1, 1, 0, 0} : ES_PlaneFormat{4, 4, 1, 3};
  // The production variants: A for grey pages, B for colour pages.
  e.flag = grey ? 1 : 0;
  e.a.streams = e.b.streams = streams;
  const ES_Descriptor summed{0, 0, 3, 0, 32, 3, 1, 1};
  e.pool = ES_LinePool_Create(heap, kWidth, kHeight, 4, &summed);
  e.encoder = ES_EdgeSink2Mgr_CreateEncoder(type, 0, 1, 8, 0, &e.format, &e.a, 8, 0, &e.format, &e.b, e.pool, &e.out,
                                            nullptr, SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap);
}

// With an encoder only its Destroy is called and the pool is left to it; the pool is released here
// only when no encoder was made. The pointers are cleared, so a second call does nothing.
void Close(Encoder2& e) {
  if (e.encoder) e.encoder->ops.Destroy(e.encoder);
  else if (e.pool) ES_LinePool_Release(e.pool);
  e.encoder = nullptr;
  e.pool = nullptr;
}

// Codes one page and gives the size of the output, or 0 as soon as a call fails, which the caller
// takes as a failed round trip. The runs come ready made from Runs, so the time measured covers
// copying them into the encoder's lines but not finding them.
size_t Encode(Encoder2& e, const Case& c, const std::vector<RowRuns>& rows) {
  ES_Encoder2* enc = e.encoder;
  const Page& p = c.page;
  const size_t lineBytes = size_t(p.width) * size_t(p.bits / 8);
  if (enc->ops.SelectVariant(enc, e.flag) != 0 || enc->ops.Start(enc, p.width, p.height, &e.format) != 0) return 0;
  for (int32_t y = 0; y < p.height; ++y) {
    ES_RunLine* line = enc->ops.GetLine(enc);
    const RowRuns& r = rows[size_t(y)];
    if (r.data) std::memcpy(line->data, p.pixels.data() + size_t(y) * lineBytes, lineBytes);
    std::memcpy(line->runs, r.runs.data(), r.runs.size() * sizeof(ES_Run));
    line->count = int32_t(r.runs.size());
    line->hasData = 0;
    if (enc->ops.PutRunLine(enc, line) != 0) return 0;
  }
  if (enc->ops.End(enc) != 0) return 0;
  // The total is taken after Reset and DecodeBack reads the streams later still, so both count on
  // the coded bytes outliving this call.
  enc->ops.Reset(enc);
  return e.out.Total();
}

// The spans are built over the encoder's own streams, so this belongs directly after an Encode.
// The decoder is told size, colour mode, stream count and distance separately from the coded
// bytes, and these must match what Open gave the encoder; the distance comes from layout a for
// flag 1 and from b for flag 0.
bool DecodeBack(const Encoder2& e, bool alla2, const Case& c) {
  std::vector<std::span<const uint8_t>> spans;
  for (int32_t i = 0; i < e.out.inUse; ++i) spans.emplace_back(e.out.bytes[i]);
  es2_testing::Decoded d;
  if (alla2) {
    es2_testing::Alla2Format f;
    f.width = c.page.width;
    f.height = c.page.height;
    f.colour_model = e.format.colorMode;
    f.stream_count = e.a.streams;
    f.same_line_distance = e.flag ? e.a.distance : e.b.distance;
    d = es2_testing::DecodeAlla2(spans, f);
  } else {
    es2_testing::Lrle2Format f;
    f.width = c.page.width;
    f.height = c.page.height;
    f.colour_model = e.format.colorMode;
    f.stream_count = e.a.streams;
    f.far_distance = e.flag ? e.a.distance : e.b.distance;
    d = es2_testing::DecodeLrle2(spans, f);
  }
  if (!d.ok()) std::fprintf(stderr, "decode: %s\n", d.error.c_str());
  return d.ok() && d.image.pixels == c.page.pixels;
}

// --- PackBits through libtiff, in memory ----------------------------------

struct MemoryTiff {
  Bytes bytes;
  toff_t pos = 0;
  static tsize_t Read(thandle_t h, tdata_t data, tsize_t n) {
    auto* m = static_cast<MemoryTiff*>(h);
    // A read across the end is cut short and one that starts past it gets 0 bytes: with 100 bytes,
    // position 90 and n 20, k is 10.
    const size_t k = std::min(size_t(n), m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0);
    std::memcpy(data, m->bytes.data() + m->pos, k);
    m->pos += k;
    return tsize_t(k);
  }
  static tsize_t Write(thandle_t h, tdata_t data, tsize_t n) {
    auto* m = static_cast<MemoryTiff*>(h);
    // The file grows only when a write passes its end, so going back to patch bytes already
    // written leaves the size alone. A gap left by a seek is filled with zeros.
    if (m->pos + size_t(n) > m->bytes.size()) m->bytes.resize(m->pos + size_t(n));
    std::memcpy(m->bytes.data() + m->pos, data, size_t(n));
    m->pos += toff_t(n);
    return n;
  }
  static toff_t Seek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<MemoryTiff*>(h);
    m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : m->bytes.size() + off;
    return m->pos;
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t h) { return static_cast<MemoryTiff*>(h)->bytes.size(); }
  // Returning 0 tells libtiff that the file cannot be mapped, so it goes through Read instead.
  static int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
  static void Unmap(thandle_t, tdata_t, toff_t) {}
  // The bytes are kept, since reading back needs them; PackBits clears them itself before it
  // writes.
  TIFF* Open(const char* mode) {
    pos = 0;
    return TIFFClientOpen("page", mode, this, Read, Write, Seek, Close, Size, Map, Unmap);
  }
};

size_t PackBits(MemoryTiff& m, const Page& p) {
  m.bytes.clear();
  TIFF* t = m.Open("w");
  const int samples = p.bits / 8;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_SEPARATED);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  // One strip holds the whole page, so the single call for strip 0 below and the one in
  // PackBitsBack cover all of it.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(p.height));
  const tsize_t n = TIFFWriteEncodedStrip(t, 0, const_cast<uint8_t*>(p.pixels.data()), tsize_t(p.pixels.size()));
  TIFFClose(t);
  // The size is read after TIFFClose, which writes out what is still pending, so it counts the
  // TIFF header and directory along with the PackBits data. A failed strip gives 0.
  return n < 0 ? 0 : m.bytes.size();
}

bool PackBitsBack(MemoryTiff& m, const Page& p, Bytes& raster) {
  TIFF* t = m.Open("r");
  if (!t) return false;
  const tsize_t n = TIFFReadEncodedStrip(t, 0, raster.data(), tsize_t(raster.size()));
  TIFFClose(t);
  return n == tsize_t(p.pixels.size()) && raster == p.pixels;
}

// --- the codecs side by side ----------------------------------------------

struct Codec {
  std::string name;
  std::function<size_t()> encode;  // the coded size
  std::function<bool()> check;  // what encode made decodes back to the page
};

struct Row {
  size_t coded = 0;
  double encode_s = 0;  // median
};
// Keyed by case index, so pages print in order, and a page whose round trip failed has no entry.
// ALLA2 is first and LRLE2 second in each list, which print_table relies on.
std::map<int, std::vector<std::pair<std::string, Row>>> g_table;

void BM_Encoders(benchmark::State& state) {
  const int index = int(state.range(0));
  const Case& c = cases()[size_t(index)];
  const std::vector<RowRuns> rows = Runs(c);
  Encoder2 alla2, lrle2;
  Open(alla2, ES_ENCODER2_ALLA2, c, 5);
  Open(lrle2, ES_ENCODER2_LRLE2, c, 1);
  if (!alla2.encoder || !lrle2.encoder) {
    state.SkipWithError("no encoder");
    return;
  }
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  // Holds the worst case of zstd and zlib. lz4 gets the same buffer with its size as the limit and
  // returns 0 if its output does not fit, which counts as a failed round trip.
  Bytes code(std::max(ZSTD_compressBound(c.page.pixels.size()), size_t(compressBound(uLong(c.page.pixels.size())))));
  // zstd, lz4 and zlib share code, codeSize and raster, so a check means something only straight
  // after its own codec's encode, before another one writes.
  size_t codeSize = 0;
  Bytes raster(c.page.pixels.size());
  MemoryTiff tiff;
  const uint8_t* src = c.page.pixels.data();
  const size_t n = c.page.pixels.size();
  std::vector<Codec> all;
  all.push_back({"ALLA2", [&] { return Encode(alla2, c, rows); }, [&] { return DecodeBack(alla2, true, c); }});
  all.push_back({"LRLE2", [&] { return Encode(lrle2, c, rows); }, [&] { return DecodeBack(lrle2, false, c); }});
  all.push_back({"zstd -1",
                 [&] { return codeSize = ZSTD_compressCCtx(cctx, code.data(), code.size(), src, n, 1); },
                 [&] { return ZSTD_decompress(raster.data(), n, code.data(), codeSize) == n && raster == c.page.pixels; }});
  all.push_back({"lz4",
                 [&] {
                   return codeSize = size_t(LZ4_compress_default(reinterpret_cast<const char*>(src),
                                                                  reinterpret_cast<char*>(code.data()), int(n),
                                                                  int(code.size())));
                 },
                 [&] {
                   return LZ4_decompress_safe(reinterpret_cast<const char*>(code.data()),
                                              reinterpret_cast<char*>(raster.data()), int(codeSize), int(n)) == int(n) &&
                          raster == c.page.pixels;
                 }});
  all.push_back({"zlib -1",
                 [&] {
                   uLongf size = uLongf(code.size());
                   compress2(code.data(), &size, src, uLong(n), 1);
                   return codeSize = size_t(size);
                 },
                 [&] {
                   uLongf size = uLongf(n);
                   return uncompress(raster.data(), &size, code.data(), uLong(codeSize)) == Z_OK && size == n &&
                          raster == c.page.pixels;
                 }});
  all.push_back({"PackBits", [&] { return PackBits(tiff, c.page); }, [&] { return PackBitsBack(tiff, c.page, raster); }});

  std::vector<size_t> sizes(all.size());
  bool ok = true;
  // The coded sizes in the table come from this pass, not from the timed rounds. The first codec
  // to fail ends the page.
  for (size_t k = 0; k < all.size() && ok; ++k) {
    sizes[k] = all[k].encode();
    ok = sizes[k] > 0 && all[k].check();
    if (!ok) state.SkipWithError((all[k].name + " round trip differs").c_str());
  }
  std::vector<std::vector<double>> enc(all.size());
  for (auto _ : state) {
    if (!ok) break;
    // Each codec is timed on its own here; the time Google Benchmark itself reports covers the
    // whole round of six.
    for (size_t k = 0; k < all.size(); ++k) enc[k].push_back(seconds([&] { benchmark::DoNotOptimize(all[k].encode()); }));
  }
  // Freed ahead of the test of ok, so that a page with a failed round trip lets go of them too. No
  // codec may be called from here on.
  ZSTD_freeCCtx(cctx);
  Close(alla2);
  Close(lrle2);
  if (!ok) return;
  const double mb = double(n) / 1e6;
  std::vector<std::pair<std::string, Row>> table;
  for (size_t k = 0; k < all.size(); ++k) {
    table.emplace_back(all[k].name, Row{sizes[k], median(enc[k])});
    state.counters[all[k].name + " MB/s"] = mb / table.back().second.encode_s;
  }
  // Entries 0 and 2 are ALLA2 and zstd -1 by the order of the push_back calls above. A value of
  // 1.5 means ALLA2 took half as long again.
  state.counters["ALLA2/zstd -1 time"] = table[0].second.encode_s / table[2].second.encode_s;
  state.SetLabel(c.name);
  g_table[index] = table;
}

// The fixed iteration count makes one iteration one round, so each median rests on rounds()
// samples instead of a number the library picks. The range includes both ends.
BENCHMARK(BM_Encoders)->DenseRange(0, 5)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void print_table() {
  std::printf(
      "\n| page | codec | bytes | ratio | encode MB/s | ALLA2 time / codec time | LRLE2 time / codec time |\n"
      "|---|---|---:|---:|---:|---:|---:|\n");
  for (const auto& [index, rows] : g_table) {
    const Case& c = cases()[size_t(index)];
    const double raw = double(c.page.pixels.size());
    const Row& alla2 = rows[0].second;
    const Row& lrle2 = rows[1].second;
    // A time ratio above 1 means the encoder was slower than this row's codec; in its own row it
    // is 1.00.
    for (const auto& [name, r] : rows)
      std::printf("| %s | %s | %zu | %.1f | %.0f | %.2f | %.2f |\n", c.name.c_str(), name.c_str(), r.coded,
                  raw / double(r.coded), raw / 1e6 / r.encode_s, alla2.encode_s / r.encode_s,
                  lrle2.encode_s / r.encode_s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vel_bench::print_pages_line(kWidth, kHeight, rounds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The benchmarks fill g_table, so it can be printed only after they have run.
  print_table();
  return 0;
}
