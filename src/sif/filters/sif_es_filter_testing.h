#pragma once
// What the device filters' tests share: a stage behind the filter that
// hands out the pool's lines and keeps what reaches it as pixels, a device
// context whose resource library is a table the test fills, and a page
// driven through a filter line by line.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "Imager/sif_device.h"
#include "sif/testing/sif_plane_formats.h"

namespace filter_test {

using es2_test::BuildLine;
using es2_test::Page;
using es2_test::Runs;
using sif_testing::kCmyk;
using sif_testing::kGray;

// One line as it reached the capture stage.
struct Captured {
  std::vector<ES_Run> runs;
  std::vector<uint8_t> pixels;  // the runs laid out, `components` bytes a pixel
  int32_t hasData = 0;
};

// The stage after the filter under test.
struct Capture {
  ES_Encoder2Ops ops;
  ES_LinePool* pool = nullptr;
  int32_t components = 1;  // bytes a pixel when laying out lines
  int32_t selected = ES_NO_VARIANT;
  int32_t width = -1, height = -1;
  ES_PlaneFormat plane{};
  int32_t ends = 0, resets = 0, destroyed = 0;
  bool starved = false;  // GetLine answers null
  int32_t answer = 0;  // what PutRunLine and PutBuffer answer
  std::vector<Captured> lines;
  std::vector<std::vector<std::vector<uint8_t>>> buffers;  // rows of each band buffer, `bufferBytes` each
  int32_t bufferBytes = 0;
  int32_t bufferRows = 1;
};

inline Capture* Of(ES_Encoder2* s) { return reinterpret_cast<Capture*>(s); }

inline void Install(Capture* c) {
  c->ops.SelectVariant = [](ES_Encoder2* s, int32_t flag) {
    Of(s)->selected = flag;
    return 0;
  };
  c->ops.Reset = [](ES_Encoder2* s) {
    Of(s)->selected = ES_NO_VARIANT;
    ++Of(s)->resets;
    return 0;
  };
  c->ops.Start = [](ES_Encoder2* s, int32_t w, int32_t h, const ES_PlaneFormat* plane) {
    Of(s)->width = w;
    Of(s)->height = h;
    Of(s)->plane = plane ? *plane : ES_PlaneFormat{};
    return 0;
  };
  c->ops.End = [](ES_Encoder2* s) {
    ++Of(s)->ends;
    return 0;
  };
  c->ops.GetLine = [](ES_Encoder2* s) -> ES_RunLine* {
    return Of(s)->starved ? nullptr : ES_LinePool_GetRunLine(Of(s)->pool);
  };
  c->ops.GetBand = [](ES_Encoder2*) { return 0; };
  c->ops.PutRunLine = [](ES_Encoder2* s, ES_RunLine* line) {
    Capture* c = Of(s);
    Captured got;
    got.hasData = line->hasData;
    int32_t extent = 0;
    for (int32_t i = 0; i < line->count; ++i) extent = std::max<int32_t>(extent, line->runs[i].end + 1);
    got.pixels.assign(size_t(extent) * size_t(c->components), 0);
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = line->runs[i];
      got.runs.push_back(r);
      for (int32_t x = r.start; x <= r.end; ++x) {
        const uint8_t* from = (r.flags & ES_RUN_DATA) ? r.value.pixels + size_t(x - r.start) * size_t(c->components)
                                                      : r.value.color;
        std::memcpy(got.pixels.data() + size_t(x) * size_t(c->components), from, size_t(c->components));
      }
    }
    c->lines.push_back(std::move(got));
    line->count = 0;
    ES_LinePool_PutRunLine(c->pool, line);
    return c->answer;
  };
  c->ops.PutBuffer = [](ES_Encoder2* s, ES_BandBuffer* buffer) {
    Capture* c = Of(s);
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t k = 0; k < c->bufferRows; ++k)
      rows.emplace_back(buffer->rows[k], buffer->rows[k] + c->bufferBytes);
    c->buffers.push_back(std::move(rows));
    ES_LinePool_PutBandBuffer(c->pool, buffer);
    return c->answer;
  };
  c->ops.Destroy = [](ES_Encoder2* s) {
    ++Of(s)->destroyed;
    return 0;
  };
}

// The resource library of the tests: blocks by (table, number), and the
// numbers asked for.
struct Resources {
  std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> blocks;
  std::vector<std::pair<int32_t, int32_t>> asked;
};
inline Resources& Library() {
  static Resources r;
  return r;
}
inline void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  Library().asked.emplace_back(table, number);
  auto it = Library().blocks.find({table, number});
  return it == Library().blocks.end() ? nullptr : it->second.data();
}
inline int32_t GetNumber(int32_t, int32_t) { return 0; }

inline void PutLE16(std::vector<uint8_t>& b, size_t at, int32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(v >> (8 * k));
}

using Create = ES_Encoder2* (*)(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                                ES_Heap* allocator);
using InstallOps = void (*)(ES_Encoder2* stage, const ES_SinkConfig* config);

class FilterTest : public es_testing::EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    if (HasFatalFailure()) return;
    Library() = Resources{};
    device_ = std::make_unique<SIF_DeviceContext>();
    device_->getBuffer = GetBuffer;
    device_->getNumber = GetNumber;
    device_->formatterType = 0x6200;
    device_->outputResolutionX = device_->outputResolutionY = 600;
    config_.device = device_.get();
  }
  void TearDown() override {
    if (filter_) filter_->ops.Destroy(filter_);
    if (pool_) ES_LinePool_Release(pool_);
    EdgeSinkTest::TearDown();
  }

  // The filter in front of the capture stage, operations installed; the
  // pool holds `lines` run lines and `buffers` band buffers.
  ES_Encoder2* Make(Create create, InstallOps install, int32_t value, int32_t width, int32_t inputKind = 1,
                    int32_t lines = 4, int32_t buffers = 2) {
    const ES_Descriptor d{0, 0, lines, buffers, 0, 0, 1, 1};
    pool_ = ES_LinePool_Create(heap_, width, 8, 4, &d);
    if (!pool_) return nullptr;
    capture_ = Capture{};
    capture_.pool = pool_;
    Install(&capture_);
    filter_ = create(value, inputKind, 8, &kGray, 8, &kCmyk, reinterpret_cast<ES_Encoder2*>(&capture_), pool_, heap_);
    if (filter_) install(filter_, &config_);
    return filter_;
  }

  // Page kind 1 takes the gray plane set (one byte a pixel), 0 the CMYK one.
  int32_t RunPage(const Page& page, int32_t pageKind, Runs style, uint32_t seed = 1) {
    capture_.components = page.pixelBytes;
    ES_Encoder2* f = filter_;
    if (int32_t r = f->ops.SelectVariant(f, pageKind); r != 0) return r;
    const ES_PlaneFormat& plane = pageKind ? kGray : kCmyk;
    if (int32_t r = f->ops.Start(f, page.width, page.height, &plane); r != 0) return r;
    for (int32_t y = 0; y < page.height; ++y) {
      ES_RunLine* line = f->ops.GetLine(f);
      if (!line) return -20;
      BuildLine(line, page, y, style, seed);
      if (int32_t r = f->ops.PutRunLine(f, line); r != 0) return r;
    }
    if (int32_t r = f->ops.End(f); r != 0) return r;
    return f->ops.Reset(f);
  }

  // The captured lines as one page of `components` bytes a pixel.
  Page Received(int32_t width, int32_t components) const {
    Page p{width, int32_t(capture_.lines.size()), components, {}};
    for (const Captured& c : capture_.lines) {
      std::vector<uint8_t> row = c.pixels;
      row.resize(size_t(width) * size_t(components), 0);
      p.pixels.insert(p.pixels.end(), row.begin(), row.end());
    }
    return p;
  }

  ES_LinePool* pool_ = nullptr;
  ES_Encoder2* filter_ = nullptr;
  Capture capture_;
  std::unique_ptr<SIF_DeviceContext> device_;
  ES_SinkConfig config_{};
};

// A page with flat areas, edges, thin lines and a ramp, in every component.
inline Page Scene(int32_t w, int32_t h, int32_t pb, uint32_t seed = 5) {
  Page p{w, h, pb, std::vector<uint8_t>(size_t(w) * size_t(h) * size_t(pb), 0)};
  std::mt19937 random(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = p.at(x, y);
      for (int32_t k = 0; k < pb; ++k) {
        int32_t v = 0;
        if (x > w / 4 && x < w / 2 && y > h / 4 && y < 3 * h / 4) v = 200 - 40 * k;  // a block
        if (x == (3 * w) / 5 + k) v = 230;  // a thin vertical line
        if (y == h / 8) v = 180;  // a thin horizontal line
        if (y > (3 * h) / 4) v = (x * 255) / std::max(1, w - 1);  // a ramp
        if (x > (2 * w) / 3 && y < h / 2) v = int32_t(random() % 256);  // noise (an image)
        px[k] = uint8_t(v);
      }
    }
  return p;
}

}  // namespace filter_test
