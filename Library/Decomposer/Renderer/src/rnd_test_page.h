/*
 * Lets a test build a page object by object, render it and inspect the resulting lines.
 * DisplayList owns the objects and the line index its page points to, so it must outlive the
 * rendering. Recorder installs static distributor calls that find it through one shared pointer,
 * so one Recorder can be active at a time; a pass then runs from BeginPass through GetLine and
 * PutLine for the lines to EndPass. Renderer bundles the memory, the colour parameters and the
 * renderer made from them.
 */
#pragma once
// Tests: hand-built display lists, a renderer over the imager's memory,
// and a recording distributor that keeps every line as pixels and tags.
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EdgeSink/es_types.h"
#include "PageManager/dlist/pm_dlist.h"
#include "Renderer/src/rnd_distributor.h"
#include "Renderer/rnd_renderer.h"
#include "Renderer/src/rnd_state.h"
#include "Renderer/src/rnd_test_memory.h"

namespace rnd_test {

// The renderer's internal pixel layout (RGB, extra byte last): lines come
// out without reordering.
inline constexpr ES_PlaneFormat kRgbLast{2, 4, 2, 1};

// One display list: objects in aligned storage, filed under their first
// line newest first, as the generator files them.
class DisplayList {
 public:
  // The page points to index_, and index_ to the two vectors, which are sized here and not resized
  // later. The list must therefore stay where it was built.
  DisplayList(int32_t width, int32_t height, int32_t colourKind = 0)
      : flags_(size_t(height), 0), heads_(size_t(height), nullptr) {
    page_.width = width;
    page_.height = height;
    page_.colourKind = colourKind;
    index_.lineFlags = flags_.data();
    index_.lineHeads = heads_.data();
    page_.lineIndex = &index_;
  }
  PM_DLPage* page() { return &page_; }
  uint8_t& lineFlags(int32_t y) { return flags_[size_t(y)]; }

  // Solid colour in the byte order of the display list (colour kind 0:
  // three colour bytes and the code).
  static PM_DLPaint Solid(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    PM_DLPaint p{};
    p.solid[0] = b0;
    p.solid[1] = b1;
    p.solid[2] = b2;
    p.solid[3] = b3;
    return p;
  }
  static PM_DLPaint Raster(PM_DLRaster* raster) {
    PM_DLPaint p{};
    p.raster = raster;
    return p;
  }

  // The kind is ORed into the same flags word as tag, so tag may carry further flag bits but must
  // leave those of the kind alone.
  PM_DLObject* Box(int32_t y, uint16_t rows, uint16_t x0, uint16_t x1, PM_DLPaint paint, uint32_t tag,
                   bool raster = false, uint8_t lineFlag = 0) {
    auto* o = New<PM_DLBox>(y, rows, paint, tag | PM_DL_KIND_BOX, raster, lineFlag);
    o->x0 = x0;
    o->x1 = x1;
    return &o->header;
  }
  PM_DLObject* Hairline(int32_t y, uint16_t rows, int32_t x, int32_t step, PM_DLPaint paint, uint32_t tag) {
    auto* o = New<PM_DLHairline>(y, rows, paint, tag | PM_DL_KIND_HAIRLINE, false, 0);
    o->x = x;
    o->step = step;
    return &o->header;
  }
  PM_DLObject* Trapezoid(int32_t y, uint16_t rows, int32_t left, int32_t right, int32_t leftStep, int32_t rightStep,
                         PM_DLPaint paint, uint32_t tag, bool centred = false) {
    auto* o = New<PM_DLTrapezoid>(y, rows, paint, tag | uint32_t(centred ? PM_DL_KIND_CENTRED_TRAPEZOID : PM_DL_KIND_TRAPEZOID),
                                  false, 0);
    o->left = left;
    o->right = right;
    o->leftStep = leftStep;
    o->rightStep = rightStep;
    return &o->header;
  }
  // A span list: first span, then the code bytes; rows is the number of
  // lines whose flag bytes take lineFlag.
  PM_DLObject* SpanList(int32_t y, uint16_t x0, uint16_t x1, const std::vector<uint8_t>& codes, PM_DLPaint paint,
                        uint32_t tag, bool raster = false, uint8_t lineFlag = 0, int32_t rows = 1) {
    // Storage is counted in 64-bit words, which aligns the object: the byte size is rounded up,
    // and one spare zero word follows. A total of 21 bytes takes 3 + 1 words.
    auto& block = storage_.emplace_back((sizeof(PM_DLSpanList) + codes.size() + 7) / 8 + 1, 0);
    auto* o = reinterpret_cast<PM_DLSpanList*>(block.data());
    Header(&o->header, y, 0, paint, tag | PM_DL_KIND_SPAN_LIST, raster, lineFlag, rows);
    // Set after Header, which clears the counter. It is four more than the number of code bytes,
    // so 3 codes give 7.
    o->header.counter = uint16_t(4 + codes.size());
    o->header.rows = 0;
    o->x0 = x0;
    o->x1 = x1;
    std::memcpy(PM_DLSpanList_Codes(o), codes.data(), codes.size());
    return &o->header;
  }

 private:
  // The block starts zeroed, so fields a builder does not set read as 0. Growing the deque leaves
  // earlier blocks in place, which keeps returned pointers and the links between objects valid.
  template <typename T>
  T* New(int32_t y, uint16_t rows, PM_DLPaint paint, uint32_t flags, bool raster, uint8_t lineFlag) {
    auto& block = storage_.emplace_back((sizeof(T) + 7) / 8, 0);
    T* o = reinterpret_cast<T*>(block.data());
    Header(&o->header, y, rows, paint, flags, raster, lineFlag, rows);
    return o;
  }
  void Header(PM_DLObject* o, int32_t y, uint16_t rows, PM_DLPaint paint, uint32_t flags, bool raster,
              uint8_t lineFlag, int32_t flagRows) {
    // Steps of 256 keep the low eight bits free for tag and kind: the first object gets 0x100, the
    // second 0x200.
    serial_ += 256;
    o->paint = paint;
    o->flags = serial_ | flags | (raster ? uint32_t(PM_DL_RASTER_PAINT) : 0u);
    o->counter = 0;
    o->rows = rows;
    // The former head becomes the successor, so the object added last is met first. y must be a
    // line of the page, since it indexes heads_ unchecked.
    o->next = heads_[size_t(y)];
    heads_[size_t(y)] = o;
    for (int32_t r = 0; r < flagRows && y + r < page_.height; ++r) flags_[size_t(y + r)] |= lineFlag;
  }
  PM_DLPage page_{};
  PM_DLLineIndex index_{};
  std::vector<uint8_t> flags_;
  std::vector<PM_DLObject*> heads_;
  std::deque<std::vector<uint64_t>> storage_;
  uint32_t serial_ = 0;
};

// A line as the formatter sees it.
struct Line {
  // Pixels of the runs are appended one after another, so an index equals x only if the runs start
  // at 0 and leave no gaps.
  std::vector<uint32_t> pixels;  // 4 bytes a pixel, little-endian
  std::vector<int> tags;
  // Copies of the runs; the pixel pointer of a data run refers to the line buffer, which the next
  // GetLine refills, so read pixels instead.
  std::vector<ES_Run> runs;
  int32_t hasData = 0;
};

// A recording distributor: lines from its own store, pixels kept at every
// PutLine. A line may be preset with runs (a stored page behind it).
class Recorder {
 public:
  explicit Recorder(int32_t width, int32_t bytes = 4) : width_(width), bytes_(bytes) {
    Instance() = this;
    const RND_DistributorCalls calls{BeginPass, GetLine, PutLine, EndPass};
    RND_SetDistributorCalls(&calls);
  }
  ~Recorder() {
    RND_SetDistributorCalls(nullptr);
    Instance() = nullptr;
  }
  // Just an opaque handle: the calls ignore it and use Instance().
  ES_Distributor* distributor() { return reinterpret_cast<ES_Distributor*>(this); }
  // Background runs for line y (fill runs only).
  void Preset(int32_t y, std::vector<ES_Run> runs) { preset_[y] = std::move(runs); }

  std::vector<Line> lines;
  int32_t beginMode = -1, passes = 0, ended = 0;
  ES_PlaneFormat format{};
  ES_PageGeometry geometry{};
  ES_FilePair input{}, output{};
  // Returned by BeginPass, so a nonzero value lets a test play a distributor that fails to start;
  // the pass is still counted.
  int32_t failBegin = 0;

 private:
  static Recorder*& Instance() {
    static Recorder* r = nullptr;
    return r;
  }
  static int32_t BeginPass(ES_Distributor*, int32_t mode, void*, int32_t, int32_t, int32_t,
                           const ES_PlaneFormat* format, ES_FilePair input, ES_FilePair output,
                           const ES_PageGeometry* geometry) {
    Recorder* r = Instance();
    r->beginMode = mode;
    r->format = *format;
    r->input = input;
    r->output = output;
    r->geometry = *geometry;
    ++r->passes;
    // The line number restarts but lines is kept, so a second pass appends its lines after those
    // of the first.
    r->y_ = 0;
    return r->failBegin;
  }
  static ES_RunLine* GetLine(ES_Distributor*) {
    Recorder* r = Instance();
    // Runs and data are cleared for each line, so nothing is carried over from the one before.
    r->runs_.assign(size_t(r->width_) + 2, ES_Run{});
    r->data_.assign(size_t(r->width_) * 4 + 8, 0);
    r->line_ = ES_RunLine{r->runs_.data(), r->data_.data(), 0, 0, nullptr, nullptr, nullptr, nullptr};
    // y_ advances in PutLine, so the preset belongs to the line not yet put. Its runs must fit the
    // width + 2 entries above.
    auto it = r->preset_.find(r->y_);
    if (it != r->preset_.end()) {
      for (size_t i = 0; i < it->second.size(); ++i) r->runs_[i] = it->second[i];
      r->line_.count = int32_t(it->second.size());
    }
    return &r->line_;
  }
  static int32_t PutLine(ES_Distributor*) {
    Recorder* r = Instance();
    Line line;
    line.hasData = r->line_.hasData;
    for (int32_t k = 0; k < r->line_.count; ++k) {
      const ES_Run& run = r->line_.runs[k];
      line.runs.push_back(run);
      // The end is inclusive, so a run 3..5 yields three pixels. Data pixels are counted from the
      // run's own start, not from the line's.
      for (int32_t x = run.start; x <= run.end; ++x) {
        uint32_t v = 0;
        if (run.flags & ES_RUN_DATA) {
          std::memcpy(&v, run.value.pixels + size_t(x - run.start) * r->bytes_, size_t(r->bytes_));
        } else {
          std::memcpy(&v, run.value.color, size_t(r->bytes_));
        }
        line.pixels.push_back(v);
        line.tags.push_back(run.flags & 3);
      }
    }
    r->lines.push_back(std::move(line));
    ++r->y_;
    return 0;
  }
  static int32_t EndPass(ES_Distributor*) {
    ++Instance()->ended;
    return 0;
  }
  int32_t width_, bytes_;
  int32_t y_ = 0;
  std::vector<ES_Run> runs_;
  std::vector<uint8_t> data_;
  ES_RunLine line_{};
  std::map<int32_t, std::vector<ES_Run>> preset_;
};

// A renderer of the given width over its own memory and an RGB-keeping
// colour object.
class Renderer {
 public:
  explicit Renderer(int32_t width = 64, int32_t height = 64, int16_t colourMode = 0, uint32_t typeFlags = 0)
      : converter_(std::make_unique<RQ_ColorParam>()) {
    std::memcpy(converter_->bytes + 54, &colourMode, 2);
    for (int t = 0; t < 3; ++t) std::memcpy(converter_->bytes + 4 + 4 * t, &typeFlags, 4);
    renderer_ = RND_DLRenderer_Create(memory_.context(), width, height, 0, 0, converter_.get());
    // Selects the render heap again, so that later allocations do not depend on which heap
    // creation left current.
    IMG_Memory_UseRenderHeap(memory_.context());
  }
  // Runs before the members are destroyed, so the memory and the converter still exist while the
  // renderer is torn down.
  ~Renderer() { RND_DLRenderer_Destroy(renderer_); }
  RND_DLRenderer* get() const { return renderer_; }
  IMG_MemoryContext* memory() const { return memory_.context(); }

 private:
  Memory memory_;
  std::unique_ptr<RQ_ColorParam> converter_;
  RND_DLRenderer* renderer_ = nullptr;
};

// The flags hold nothing but the tag, so with a tag of 0 to 3 PutLine reports it unchanged. x1 is
// the last pixel, not one past it.
inline ES_Run FillRun(int32_t tag, int32_t x0, int32_t x1, uint32_t colour) {
  ES_Run run{tag, int16_t(x0), int16_t(x1), {}};
  std::memcpy(run.value.color, &colour, 4);
  return run;
}

}  // namespace rnd_test
