#pragma once
// What the tests of the second-generation encoders share: page write
// streams over temporary files, a line pool, run lines built from pixels
// in several run structures, and an encoder driven over a whole page.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "EdgeSink2/es_stage2.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "Imager/sif_streams.h"
#include "EdgeSink/testing/es_fixture.h"

namespace es2_test {

// The plane formats most tests encode: gray, and CMYK reversed.
inline constexpr ES_PlaneFormat kGray{1, 1, 0, 0};
inline constexpr ES_PlaneFormat kCmyk{4, 4, 1, 3};

// The pixels of one image: pixelBytes (1 or 4) a pixel, row by row.
struct Page {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pixelBytes = 1;
  std::vector<uint8_t> pixels;

  const uint8_t* at(int32_t x, int32_t y) const {
    return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(pixelBytes);
  }
  uint8_t* at(int32_t x, int32_t y) { return const_cast<uint8_t*>(static_cast<const Page*>(this)->at(x, y)); }
};

// How a line is cut into runs, as different renderers would.
enum class Runs {
  kColour,  // equal pixels as colour runs tagged by the value's class
  kMixed,  // long equal stretches as colour runs, the rest as data runs of tag 1
  kPhoto,  // the whole line one data run of tag 2 (an image)
  kPixelLine,  // kMixed on a line whose every run refers to the data area
  kRandom,  // random cuts, kinds and tags (same tag everywhere a pixel repeats)
  kMarked,  // kMixed, and runs equal to the line above marked as such
  kData,  // the whole line one data run of tag 1
};

inline bool Same(const uint8_t* a, const uint8_t* b, int32_t n) { return std::memcmp(a, b, size_t(n)) == 0; }

// Fills a pool line with the runs of page line y.
inline void BuildLine(ES_RunLine* line, const Page& page, int32_t y, Runs style, uint32_t seed = 1) {
  const int32_t w = page.width;
  const int32_t pb = page.pixelBytes;
  std::memcpy(line->data, page.at(0, y), size_t(w) * size_t(pb));
  line->hasData = style == Runs::kPixelLine ? 1 : 0;
  std::mt19937 random(seed * 7919u + uint32_t(y));
  int32_t count = 0;
  auto colour = [&](int32_t start, int32_t end, int32_t tag) {
    ES_Run& r = line->runs[count++];
    r = ES_Run{};
    r.flags = tag;
    r.start = int16_t(start);
    r.end = int16_t(end);
    std::memcpy(r.value.color, page.at(start, y), size_t(pb));
  };
  auto data = [&](int32_t start, int32_t end, int32_t tag) {
    ES_Run& r = line->runs[count++];
    r = ES_Run{};
    r.flags = ES_RUN_DATA | tag;
    r.start = int16_t(start);
    r.end = int16_t(end);
    r.value.pixels = line->data + ptrdiff_t(pb) * start;
  };
  auto equalFrom = [&](int32_t x) {
    int32_t e = x;
    while (e + 1 < w && Same(page.at(e + 1, y), page.at(x, y), pb)) ++e;
    return e;
  };
  if (style == Runs::kPhoto || style == Runs::kData) {
    data(0, w - 1, style == Runs::kPhoto ? 2 : 1);
  } else if (style == Runs::kRandom) {
    int32_t x = 0;
    while (x < w) {
      const int32_t e = std::min(w - 1, x + int32_t(random() % 40));
      const int32_t tag = int32_t(random() % 4);
      const int32_t eq = equalFrom(x);
      if (random() % 2 && eq >= x) colour(x, std::min(e, eq), tag), x = std::min(e, eq) + 1;
      else data(x, e, tag), x = e + 1;
    }
  } else {
    int32_t x = 0;
    while (x < w) {
      const int32_t eq = equalFrom(x);
      if (style == Runs::kColour) {
        // Tagged by the class of the value, as the device's table gives it.
        colour(x, eq, SIF_ES_GetTable256()[page.at(x, y)[0]] & ES_RUN_TAG_MASK);
        x = eq + 1;
        continue;
      }
      if (eq - x >= 7) {
        colour(x, eq, 3);
        x = eq + 1;
        continue;
      }
      int32_t e = x;
      while (e + 1 < w && equalFrom(e + 1) - (e + 1) < 7) ++e;
      data(x, e, 1);
      x = e + 1;
    }
  }
  if (style == Runs::kMarked && y > 0) {
    for (int32_t i = 0; i < count; ++i) {
      ES_Run& r = line->runs[i];
      const int32_t n = r.end - r.start + 1;
      if (Same(page.at(r.start, y), page.at(r.start, y - 1), n * pb)) r.flags |= ES_RUN_SAME_ABOVE;
    }
  }
  line->count = count;
}

struct Layouts {
  ES_OutputLayout a{1, 8, {31, 31, 3, 31}, INT32_MIN};
  ES_OutputLayout b{1, 1, {31, 31, 3, 31}, INT32_MIN};
};

class CodecTest : public es_testing::EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<SIF_FileStream*> writers, readers;
    for (int i = 0; i < 5; ++i) {
      const std::string path = "C:\\Temp\\stream" + std::to_string(i);
      writers.push_back(SIF_WriteFileStream_Create(heap_, path.c_str()));
      readers.push_back(SIF_ReadFileStream_Create(heap_, path.c_str()));
    }
    write_ = SIF_StreamSet_Create(heap_, writers.data(), 5, false);
    read_ = SIF_StreamSet_Create(heap_, readers.data(), 5, true);
    ASSERT_NE(write_, nullptr);
  }
  // The bytes of stream i as the last image left them.
  std::vector<uint8_t> Stream(int i) const {
    const std::string s = es_testing::Load(TempFolder() / ("stream" + std::to_string(i)));
    return {s.begin(), s.end()};
  }
  std::vector<std::vector<uint8_t>> Streams(int n) const {
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < n; ++i) out.push_back(Stream(i));
    return out;
  }

  ES_LinePool* MakePool(int32_t width, int32_t height) {
    const ES_Descriptor d{0, 0, 3, 0, 32, 3, 1, 1};
    return ES_LinePool_Create(heap_, width, height, 4, &d);
  }

  // An encoder of `type` whose variants A and B share `format` and `tagWord`.
  ES_Encoder2* MakeEncoder(int32_t type, int32_t streams, const ES_PlaneFormat& format, int32_t width,
                           int32_t height = 1, int32_t tagWord = 0, int32_t parameter = 0) {
    layouts_.a.streams = layouts_.b.streams = streams;
    pool_ = MakePool(width, height);
    if (!pool_) return nullptr;
    ES_Encoder2* e = ES_EdgeSink2Mgr_CreateEncoder(type, parameter, 1, 8, tagWord, &format, &layouts_.a, 8, tagWord,
                                                   &format, &layouts_.b, pool_, write_, nullptr, SIF_ES_GetTable16(),
                                                   SIF_ES_GetTable256(), heap_);
    if (!e) ES_LinePool_Release(pool_);
    return e;
  }

  // Encodes the page as one image of variant A (flag 1) or B (flag 0).
  int32_t Encode(ES_Encoder2* e, const Page& page, const ES_PlaneFormat& format, int32_t flag, Runs style,
                 uint32_t seed = 1) {
    if (e->ops.SelectVariant(e, flag) != 0) return -10;
    if (int32_t r = e->ops.Start(e, page.width, page.height, &format); r != 0) return r;
    for (int32_t y = 0; y < page.height; ++y) {
      ES_RunLine* line = e->ops.GetLine(e);
      if (!line) return -20;
      BuildLine(line, page, y, style, seed);
      if (int32_t r = e->ops.PutRunLine(e, line); r < 0) return r;
    }
    const int32_t r = e->ops.End(e);
    e->ops.Reset(e);
    return r;
  }

  Layouts layouts_;
  ES_LinePool* pool_ = nullptr;
  SIF_StreamSet* write_ = nullptr;
  SIF_StreamSet* read_ = nullptr;
};

// ----------------------------------------------------------------- pages

inline Page Blank(int32_t w, int32_t h, int32_t pb, uint8_t background) {
  Page p{w, h, pb, std::vector<uint8_t>(size_t(w) * size_t(h) * size_t(pb), background)};
  return p;
}

// Rectangles, lines and glyph-like strokes on the background.
inline Page Text(int32_t w, int32_t h, int32_t pb, uint8_t background, uint32_t seed = 3) {
  Page p = Blank(w, h, pb, background);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < h; ++y) {
    if ((y / 12) % 3 == 2) continue;  // line spacing
    for (int32_t x = 4; x + 8 < w; x += 9) {
      if (random() % 5 == 0) continue;  // word space
      const uint32_t shape = random();
      for (int32_t k = 0; k < 7; ++k) {
        if (!((shape >> k) & 1)) continue;
        uint8_t* px = p.at(x + k, y);
        for (int32_t c = 0; c < pb; ++c) px[c] = uint8_t(pb == 1 ? 255 - background : (c == 3 ? 255 : 0) ^ background);
      }
    }
  }
  return p;
}

// A smooth picture with noise: gradients everywhere.
inline Page Photo(int32_t w, int32_t h, int32_t pb, uint32_t seed = 5) {
  Page p = Blank(w, h, pb, 0);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < pb; ++c)
        p.at(x, y)[c] = uint8_t((x * (c + 1) + y * (3 - c % 3)) / 4 + int32_t(random() % 7));
  return p;
}

// Small random values with many repeats: every kind of run and literal.
inline Page Patchy(int32_t w, int32_t h, int32_t pb, uint32_t seed = 9) {
  Page p = Blank(w, h, pb, 0);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t pick = random() % 8;
      for (int32_t c = 0; c < pb; ++c) {
        uint8_t v = uint8_t(random() % 3 == 0 ? 255 : random() % 4);
        if (pick < 3 && x > 0) v = p.at(x - 1, y)[c];
        else if (pick < 6 && y > 0) v = p.at(x + (pick == 5 && x + 1 < w ? 1 : 0), y - 1)[c];
        p.at(x, y)[c] = v;
      }
    }
  return p;
}

}  // namespace es2_test
