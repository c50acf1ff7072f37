// Glyphs and a page of text, beside FreeType's own rendering of the same
// glyphs. "miss": every printable ASCII glyph of DejaVu Sans at 100 pixels
// built as on a glyph-cache miss (the GDI outline fetched, converted and
// rasterised to runs) against FreeType loading and rendering it in one bit
// per pixel. "page": 60 lines of 80 characters at 40 pixels drawn by the
// font manager (GDI glyph bitmaps, cached after their first use) against
// FreeType rendering every character. The two take turns in the same run;
// the table at the end gives the ratios.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "Imager/Font/font_manager.h"
#include "Imager/Font/glyphs/glyph_sources.h"
#include "Imager/Font/testing/font_testing.h"

namespace {

using velgfx::font::testing::Heap;

// PageText makes kLines * kColumns = 4,800 characters, a figure that the result table's label
// repeats as plain text, so both change together.
constexpr int kLines = 60, kColumns = 80;

// A page manager that takes everything and paints nothing.
const IMG_FontPageOps& NullOps() {
  // The callbacks are matched to the members of IMG_FontPageOps by position, so their order
  // matters. Each returns 0, and the one with an output to fill sets *kind to 1 first. The bitmap
  // and run callbacks pass their data to DoNotOptimize, which keeps the compiler from treating the
  // glyph data as unused. The table is static because managers are given its address.
  static const IMG_FontPageOps ops{
      [](void*, int32_t, uint32_t, const IMG_PatternRecord*, int32_t) { return 0; },
      [](void*) { return 0; },
      [](void*) { return 0; },
      [](void*) { return 0; },
      [](void*, int32_t) { return 0; },
      [](void*) { return 0; },
      [](void*, int32_t*, int32_t* kind, IMG_FontClipSpan**, int32_t*) { return *kind = 1, 0; },
      [](void*, int32_t, double, double) { return 0; },
      [](void*, int32_t, int32_t, double, double) { return 0; },
      [](void*, const double*) { return 0; },
      [](void*, const IMG_FontBitmap* b) { return benchmark::DoNotOptimize(b->bits), 0; },
      [](void*, const IMG_FontRunSet* s) { return benchmark::DoNotOptimize(s->runs), 0; },
  };
  return ops;
}

std::string PageText() {
  std::string text;
  // Codes run from '!' to '~' and never include a space: i = 0 gives 33 + 0, '!', and i = 80 gives
  // 33 + 561 % 94 = 124, '|'. As 7 and 94 share no factor and a line is shorter than 94, no
  // character repeats within a line; adding i / kColumns shifts the pattern from line to line.
  for (int i = 0; i < kLines * kColumns; ++i) text += char(' ' + 1 + (i * 7 + i / kColumns) % 94);
  return text;
}

// Builds a manager on the given heap with a page started and the font selected, ready to draw. The
// caller ends it with IMG_FontManager_Destroy while the heap still exists.
IMG_FontManager* Manager(Heap& heap, int32_t height) {
  IMG_FontManager* m = IMG_FontManager_Create(heap.memory(), nullptr, 600, 600, &NullOps());
  m->noOutlines = 0;  // as on a system that rasterises outlines
  const int32_t info[2] = {4960, 7016};
  IMG_FontManager_StartPage(m, info);
  IMG_LogFontRecord r{};
  r.values[0] = height;
  r.values[4] = 400;
  // Eleven letters and the terminating zero make 12 bytes, the same count that memcpy takes below.
  r.faceNameSize = 12;
  std::memcpy(r.faceName, "DejaVu Sans", 12);
  const IMG_Matrix identity{1, 0, 0, 1, 0, 0};
  IMG_FontManager_SetLogFont(m, &r, &identity);
  return m;
}

enum Who { kOurs, kFreeType };
// BM_Text appends one value per call. The library may call it several times with growing iteration
// counts until the minimum time is reached, so a vector can hold more values than there are
// rounds.
std::map<std::pair<int, int>, std::vector<double>> g_seconds;  // (kind, who) -> seconds per pass

// Returns the seconds summed over all iterations; the caller divides by their number. Only the
// work between the two clock readings counts, so creating the manager, the face and the text stays
// out of the result. After SkipWithError it returns what was summed so far.
double Pass(benchmark::State& state, int kind, Who who) {
  double seconds = 0;
  if (who == kOurs) {
    // The heap is declared before the manager is made and so outlives it. Both are new in each
    // call, so the page case starts with no glyphs drawn by this manager, and later iterations
    // reuse it.
    Heap heap(48u << 20);
    IMG_FontManager* m = Manager(heap, kind == 0 ? -100 : -40);
    const std::string text = PageText();
    std::vector<float> pitch(kColumns, 24);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      if (kind == 0) {
        // From 33 to 126 makes 94 glyphs. The loop ends with c at 127, which still fits a signed
        // char.
        for (char c = '!'; c <= '~'; ++c) {
          // A miss every time: the outline route, without the cache.
          const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
          GLYPHMETRICS gm{};
          // The first call, without a buffer, only asks for the outline's size in bytes; the
          // second fills a buffer of that size. Both belong to the timed cost of a miss.
          const DWORD size = GetGlyphOutlineA(m->memoryDc, UINT(uint8_t(c)), GGO_NATIVE, &gm, 0, nullptr, &identity);
          std::vector<uint8_t> buffer(size);
          GetGlyphOutlineA(m->memoryDc, UINT(uint8_t(c)), GGO_NATIVE, &gm, size, buffer.data(), &identity);
          IMG_GlyphPath path{};
          IMG_Glyph_PathFromNative(m->memory, buffer.data(), size, &path);
          auto* points = const_cast<IMG_GlyphPoint*>(path.points);
          // Native outlines have y growing upwards while bitmap rows grow downwards, so a point at
          // y = 70 moves to -70. The points are changed in place, hence the const_cast.
          for (uint16_t i = 0; i < path.pointCount; ++i) points[i].y = -points[i].y;  // upright
          IMG_GlyphRasterResult result{};
          if (IMG_GlyphRaster_Rasterize(m->rasteriser, &result, IMG_RASTER_RUNS, &path, 0, m->emSize, 0, false) != 0) {
            state.SkipWithError("a glyph failed");
            return seconds;
          }
          benchmark::DoNotOptimize(result.image.runs);
          // Result and path are given back for every glyph, inside the timed part, so that
          // repeated passes don't pile up memory in the fixed-size heap. The runs must be used
          // before this.
          IMG_GlyphRaster_Release(m->rasteriser, &result);
          IMG_Glyph_FreePath(m->memory, &path);
        }
      } else {
        for (int line = 0; line < kLines; ++line) {
          IMG_CodeFontRecord run{};
          run.codeType = 1;
          run.alignment = 22;
          run.backgroundTransparency = 1;
          run.pitchMode = 2;
          run.pitchLength = kColumns;
          run.pitchData = pitch.data();
          run.codeSize = kColumns;
          run.code = text.data() + line * kColumns;
          IMG_CodeFontValues values{};
          // Lines are 60 apart, so the last one lies at 100 + 59 * 60 = 3640, within the page
          // height of 7016 given in Manager.
          double position[2] = {100, 100.0 + line * 60};
          if (IMG_FontManager_DrawCodeFont(m, position, &run, &values) != 0) {
            state.SkipWithError("a text run failed");
            return seconds;
          }
        }
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    IMG_FontManager_Destroy(m);
  } else {
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    FT_New_Face(library, velgfx::font::testing::kDejaVuSans, 0, &face);
    // Sizes are in 64ths of a point, and at 72 dpi a point is one pixel: 100 * 64 = 6400 asks for
    // 100 pixels per em.
    FT_Set_Char_Size(face, (kind == 0 ? 100 : 40) * 64, (kind == 0 ? 100 : 40) * 64, 72, 72);
    const std::string text = PageText();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      if (kind == 0) {
        for (char c = '!'; c <= '~'; ++c) {
          // Unhinted and without embedded bitmaps, so FT_Render_Glyph has a plain scaled outline
          // to rasterise. The page case below loads with the hinting target for monochrome output
          // instead.
          FT_Load_Char(face, FT_ULong(uint8_t(c)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
          benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
      } else {
        // Nothing is kept between characters: the face has one glyph slot, which each load
        // overwrites, so a repeated character is loaded and rendered again.
        for (char c : text) {
          FT_Load_Char(face, FT_ULong(uint8_t(c)), FT_LOAD_TARGET_MONO);
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
          benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  return seconds;
}

void BM_Text(benchmark::State& state) {
  const int kind = int(state.range(0));
  const auto who = static_cast<Who>(state.range(1));
  const double seconds = Pass(state, kind, who);
  g_seconds[{kind, who}].push_back(seconds / double(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const char* names[2] = {"miss", "page"};
  // Rounds form the outer loop, so the two sides are registered alternately, as miss/velgfx/0,
  // miss/freetype/0, page/velgfx/0 and so on, 12 in all. Slow changes in machine load then fall on
  // both.
  for (int round = 0; round < 3; ++round)
    for (int kind : {0, 1})
      for (int who : {kOurs, kFreeType})
        benchmark::RegisterBenchmark(
            (std::string(names[kind]) + (who == kOurs ? "/velgfx/" : "/freetype/") + std::to_string(round)).c_str(),
            BM_Text)
            ->Args({kind, who})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n| pass | velgfx ms | FreeType ms | velgfx / FreeType |\n|---|---:|---:|---:|\n");
  const char* labels[2] = {"94 glyphs built on a cache miss, 100 px", "page of 4,800 characters, 40 px"};
  for (int kind : {0, 1}) {
    const double ours = vel_bench::mean(g_seconds[{kind, kOurs}]), theirs = vel_bench::mean(g_seconds[{kind, kFreeType}]);
    // A row needs a positive mean from both sides, which also keeps the ratio from dividing by
    // zero.
    if (ours > 0 && theirs > 0)
      std::printf("| %s | %.2f | %.2f | %.2f |\n", labels[kind], ours * 1000, theirs * 1000, ours / theirs);
  }
  return 0;
}
