// The alla stream coder beside zstd (levels 1 and 3) and lz4 on 600 dpi A4
// page rasters made up here, interleaved: every round codes the page once
// with each codec in turn, so that load on the machine falls on all of them
// alike. Each codec's round trip is checked before timing. Reports median
// MB/s of raster, the compression ratio, and alla's time over each peer's.
//
// VEL_BENCH_ROUNDS sets the rounds per page (default 5).
#include <benchmark/benchmark.h>
#include <lz4.h>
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

#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"
#include "alla/testing/pages.h"
#include "bench_timing.h"

namespace {

using Bytes = std::vector<uint8_t>;
using alla::testing::Page;
using vel_bench::median;
using vel_bench::rounds;
using vel_bench::seconds;

constexpr int kWidth = vel_bench::kA4Width;
constexpr int kHeight = vel_bench::kA4Height;

// The parameters the system codes with: the size-limiting re-coder's encoder
// stage (CMYK, five code streams, marker table 5, background 0, references
// 1 129 128 130 131) and a record's defaults.
enum class Setting { kRecoder, kDefaults };

// One row of the comparison: a raster and the parameters alla codes it with. The other codecs see
// only the raster's bytes.
struct Case {
  std::string name;
  Setting setting;
  Page page;
};

const std::vector<Case>& cases() {
  // Built on the first call and kept, so the large pages are made once. The benchmark argument and
  // the keys of g_table are indexes into this list; adding a case means widening the DenseRange
  // below as well.
  static const std::vector<Case> all = [] {
    using namespace alla::testing;
    const Page text = grey_text_page(kWidth, kHeight);
    const Page blank = blank_page(kWidth, kHeight);
    const Page photo = grey_photo_page(kWidth, kHeight);
    const Page dithered = dithered_photo_page(kWidth, kHeight);
    std::vector<Case> c;
    c.push_back({"text, re-coder CMYK", Setting::kRecoder, as_cmyk(text)});
    c.push_back({"blank, re-coder CMYK", Setting::kRecoder, as_cmyk(blank)});
    c.push_back({"CMYK photo, re-coder", Setting::kRecoder, cmyk_photo_page(kWidth, kHeight)});
    c.push_back({"dithered photo, re-coder CMYK", Setting::kRecoder, as_cmyk(dithered)});
    c.push_back({"text, defaults grey", Setting::kDefaults, text});
    c.push_back({"blank, defaults grey", Setting::kDefaults, blank});
    c.push_back({"grey photo, defaults grey", Setting::kDefaults, photo});
    c.push_back({"dithered photo, defaults grey", Setting::kDefaults, dithered});
    return c;
  }();
  return all;
}

// --- alla ----------------------------------------------------------------

struct AllaStreams {
  Bytes s[5];
  // Bare code bytes over all five streams, with nothing added for a container. A stream that
  // received no bytes counts as zero.
  size_t size() const {
    size_t n = 0;
    for (const auto& b : s) n += b.size();
    return n;
  }
};

// Encoder and decoder both take their parameters from here, which keeps the two sides in
// agreement. A setting changed for one side alone would break the round trip.
alla::Info alla_info(const Case& c) {
  alla::Info info;
  info.set_image(c.page.width, c.page.height, c.page.bits);
  if (c.setting == Setting::kRecoder) {
    info.set_coding(1, 1, 5);
    info.set_init_value(0);
    const int32_t refs[5] = {1, 129, 128, 130, 131};
    info.set_referers(refs);
    info.set_differ(0);
    info.set_five_streams();
  }
  return info;
}

// Hands the raster to the encoder in the pieces it asks for. It keeps no end pointer, so the
// requests together must not exceed the page.
struct LineIn {
  const uint8_t* next;
  static int read(unsigned char* b, int n, void* d) {
    // The callbacks are static functions, so their state comes in through the data pointer
    // registered for the stream.
    auto* s = static_cast<LineIn*>(d);
    std::memcpy(b, s->next, static_cast<size_t>(n));
    s->next += n;
    return n;
  }
};

// Collects one code stream. It takes everything offered, so the answer is always n.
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
    // Near the end the answer is short, then zero: with 10 bytes left, a request for 4096 gets 10
    // and the next one gets 0.
    const size_t k = std::min(static_cast<size_t>(n), s->bytes->size() - s->pos);
    std::memcpy(b, s->bytes->data() + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
  }
};

// Writes decoded lines one after another into a raster that must already have the size of the
// page.
struct LineOut {
  uint8_t* next;
  static int write(unsigned char* b, int n, void* d) {
    auto* s = static_cast<LineOut*>(d);
    std::memcpy(s->next, b, static_cast<size_t>(n));
    s->next += n;
    return n;
  }
};

void alla_encode(const Case& c, AllaStreams& out) {
  // Clearing keeps each vector's capacity, so once the untimed check has run, the timed rounds
  // append without growing the buffers again.
  for (auto& s : out.s) s.clear();
  LineIn in{c.page.pixels.data()};
  CodeOut sinks[5] = {{&out.s[0]}, {&out.s[1]}, {&out.s[2]}, {&out.s[3]}, {&out.s[4]}};
  // All five entries share one reader, because there is a single raster with a single position in
  // it. The code side has a separate sink for each stream.
  void* in_data[5] = {&in, &in, &in, &in, &in};
  void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
  alla::Info info = alla_info(c);
  alla::ErrorRecord error;
  // Callbacks and error record have to be in place before the encoder is built from info. The
  // objects they point to are declared ahead of the encoder, so they are destroyed after it.
  info.set_stream_callbacks(LineIn::read, in_data, CodeOut::write, out_data);
  info.set_error_record(&error);
  alla::CoreEnc enc(info);
  // No line is passed in; the pixels come through LineIn::read, which moves on through the page
  // from call to call.
  for (int y = 0; y < c.page.height; ++y) enc.encode_line(-1, nullptr);
  enc.terminate(alla::kMarkerEoi, false);
  // Only reported here. A bad encode is caught by the round trip that BM_Codecs makes before
  // timing.
  if (error.failed()) std::fprintf(stderr, "alla encode: %s\n", error.message);
}

bool alla_decode(const Case& c, const AllaStreams& code, Bytes& raster) {
  // Fresh cursors at zero for each call, so the same code can be decoded any number of times.
  CodeIn in[5] = {{&code.s[0], 0}, {&code.s[1], 0}, {&code.s[2], 0}, {&code.s[3], 0}, {&code.s[4], 0}};
  LineOut out{raster.data()};
  void* in_data[5] = {&in[0], &in[1], &in[2], &in[3], &in[4]};
  // The mirror of the encoder: five separate code inputs, one shared raster position for the
  // output.
  void* out_data[5] = {&out, &out, &out, &out, &out};
  alla::Info info = alla_info(c);
  alla::ErrorRecord error;
  info.set_stream_callbacks(CodeIn::read, in_data, LineOut::write, out_data);
  info.set_error_record(&error);
  alla::CoreDec dec(info);
  for (int y = 0; y < c.page.height; ++y) dec.decode_line();
  // terminate runs first, so an error it records is also seen by the test of the error record.
  return dec.terminate() >= 0 && !error.failed();
}

// --- the codecs side by side ---------------------------------------------

struct Codec {
  const char* name;
  std::function<size_t(const Case&)> encode;  // answers the coded size
  std::function<bool(const Case&)> decode;    // decodes what encode made last
  std::function<bool(const Case&)> check;     // the last decode equals the page
};

struct Buffers {
  AllaStreams alla;
  // Shared by zstd and lz4, so a codec's decode has to follow its own encode before the next codec
  // overwrites the code.
  Bytes code;
  // Kept apart from code.size(), which is the worst-case room and not the length of the code.
  size_t code_size = 0;
  Bytes raster;
};

// The returned functions hold a reference to the buffers and the context pointers, so all of these
// must outlive the vector. alla has to stay first: the ratios and the table take row 0 as the
// baseline.
std::vector<Codec> codecs(Buffers& b, ZSTD_CCtx* cctx, ZSTD_DCtx* dctx) {
  auto zstd = [&b, cctx, dctx](const char* name, int level) {
    return Codec{name,
                 [&b, cctx, level](const Case& c) {
                   // Room for the worst case, so that compression cannot fail for lack of space.
                   b.code.resize(ZSTD_compressBound(c.page.pixels.size()));
                   b.code_size = ZSTD_compressCCtx(cctx, b.code.data(), b.code.size(), c.page.pixels.data(),
                                                   c.page.pixels.size(), level);
                   return b.code_size;
                 },
                 [&b, dctx](const Case&) {
                   // zstd answers the decoded size, or an error code that is a very large number,
                   // so one comparison catches both failed and short output.
                   return ZSTD_decompressDCtx(dctx, b.raster.data(), b.raster.size(), b.code.data(), b.code_size) ==
                          b.raster.size();
                 },
                 [&b](const Case& c) { return b.raster == c.page.pixels; }};
  };
  std::vector<Codec> all;
  all.push_back({"alla",
                 [&b](const Case& c) {
                   alla_encode(c, b.alla);
                   return b.alla.size();
                 },
                 [&b](const Case& c) { return alla_decode(c, b.alla, b.raster); },
                 [&b](const Case& c) { return b.raster == c.page.pixels; }});
  all.push_back(zstd("zstd -1", 1));
  all.push_back(zstd("zstd -3", 3));
  all.push_back({"lz4",
                 [&b](const Case& c) {
                   b.code.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(c.page.pixels.size()))));
                   b.code_size = static_cast<size_t>(
                       LZ4_compress_default(reinterpret_cast<const char*>(c.page.pixels.data()),
                                            reinterpret_cast<char*>(b.code.data()),
                                            static_cast<int>(c.page.pixels.size()), static_cast<int>(b.code.size())));
                   return b.code_size;
                 },
                 [&b](const Case&) {
                   // Answers the decoded size, or a negative number for bad input; neither a
                   // failure nor a short result equals the raster size.
                   return LZ4_decompress_safe(reinterpret_cast<const char*>(b.code.data()),
                                              reinterpret_cast<char*>(b.raster.data()), static_cast<int>(b.code_size),
                                              static_cast<int>(b.raster.size())) ==
                          static_cast<int>(b.raster.size());
                 },
                 [&b](const Case& c) { return b.raster == c.page.pixels; }});
  return all;
}

struct Row {
  size_t coded = 0;
  double encode_s = 0;  // medians
  double decode_s = 0;
};
// An ordered map, so the table comes out in case order. A case that was filtered out or failed its
// check has no entry.
std::map<int, std::vector<std::pair<std::string, Row>>> g_table;  // case index -> codec rows

// One benchmark per page: every round encodes, then decodes, the page with
// each codec in turn.
void BM_Codecs(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const Case& c = cases()[index];
  Buffers b;
  b.raster.resize(c.page.pixels.size());
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  std::vector<Codec> all = codecs(b, cctx, dctx);
  std::vector<size_t> sizes(all.size());
  std::vector<std::vector<double>> enc(all.size()), dec(all.size());
  bool ok = true;
  // An untimed pass that checks every codec and takes the coded sizes. It also grows the buffers
  // before the clock starts.
  for (size_t k = 0; k < all.size() && ok; ++k) {
    sizes[k] = all[k].encode(c);
    // Wipes the previous codec's output. Without this, a decoder that wrote nothing could pass on
    // the correct raster left by the one before.
    std::fill(b.raster.begin(), b.raster.end(), 0x5A);
    ok = all[k].decode(c) && all[k].check(c);
    if (!ok) state.SkipWithError((std::string(all[k].name) + " round trip differs").c_str());
  }
  for (auto _ : state) {
    if (!ok) break;
    for (size_t k = 0; k < all.size(); ++k) {
      enc[k].push_back(seconds([&] { benchmark::DoNotOptimize(all[k].encode(c)); }));
      // Must directly follow the same codec's encode, since it decodes what that call left in the
      // buffers.
      dec[k].push_back(seconds([&] { benchmark::DoNotOptimize(all[k].decode(c)); }));
    }
  }
  // Freed ahead of the early return, so a failed check releases the contexts too.
  ZSTD_freeCCtx(cctx);
  ZSTD_freeDCtx(dctx);
  if (!ok) return;
  // Millions of bytes of raw raster, used for both directions, so speeds can be compared whatever
  // the compression ratio.
  const double mb = static_cast<double>(c.page.pixels.size()) / 1e6;
  std::vector<std::pair<std::string, Row>> rows;
  for (size_t k = 0; k < all.size(); ++k) {
    const Row r{sizes[k], median(enc[k]), median(dec[k])};
    rows.emplace_back(all[k].name, r);
    const std::string n = all[k].name;
    state.counters[n + " enc MB/s"] = mb / r.encode_s;
    state.counters[n + " dec MB/s"] = mb / r.decode_s;
    if (k > 0) {
      // Time over time: 0.5 s for alla beside 0.25 s for the peer gives 2, and a value under 1
      // means alla was faster.
      state.counters["alla/" + n + " enc"] = rows[0].second.encode_s / r.encode_s;
      state.counters["alla/" + n + " dec"] = rows[0].second.decode_s / r.decode_s;
    }
  }
  state.SetLabel(c.name);
  g_table[index] = rows;
}

// The range covers the eight entries of cases(). An iteration is one round over all codecs, so the
// time the library prints is their sum; the figures for each codec are in the counters.
BENCHMARK(BM_Codecs)->DenseRange(0, 7)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void print_table() {
  std::printf(
      "\n| page, parameters | codec | ratio | encode MB/s | decode MB/s | alla time / codec time (encode, decode) |\n"
      "|---|---|---:|---:|---:|---:|\n");
  for (const auto& [index, rows] : g_table) {
    const Case& c = cases()[index];
    const double raw = static_cast<double>(c.page.pixels.size());
    const Row& alla = rows[0].second;
    for (const auto& [name, r] : rows) {
      // The ratio is raw over coded: 100 MB coded to 4 MB prints 25.0.
      std::printf("| %s | %s | %.1f | %.0f | %.0f |", c.name.c_str(), name.c_str(), raw / static_cast<double>(r.coded),
                  raw / 1e6 / r.encode_s, raw / 1e6 / r.decode_s);
      // Compares addresses to find alla's own row, which has no ratio against itself. This works
      // because the loop binds references to the stored rows; with copies it would never match.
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
  // Printed after the run, when g_table is filled, so that it stands below the library's own
  // report.
  print_table();
  return 0;
}
