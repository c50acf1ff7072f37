#pragma once
// What the edge sink's tests share: a device heap in a fresh system root, a
// write callback that collects the bytes, the reported messages, run lines
// built by hand, and a distributor client that draws simple figures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EdgeSink/src/es_internal.h"
#include "velwin/testing/temp_root.h"

namespace es_testing {

inline std::string& Written() {
  static std::string bytes;
  return bytes;
}
inline int& WriteCalls() {
  static int calls = 0;
  return calls;
}
// Number of bytes the next writes may still take (negative: all).
inline int& WriteBudget() {
  static int budget = -1;
  return budget;
}

inline int Capture(void*, const char* data, unsigned length, int* written) {
  ++WriteCalls();
  unsigned take = length;
  if (WriteBudget() >= 0 && take > unsigned(WriteBudget())) take = unsigned(WriteBudget());
  if (WriteBudget() >= 0) WriteBudget() -= int(take);
  Written().append(data, take);
  *written = int(take);
  return take == length;
}

inline std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}
inline void Observe(const char* text) { Messages().push_back(text); }

inline bool Reported(const char* module, int check) {
  const std::string tail = std::string(module) + ", " + std::to_string(check) + "\n";
  for (const std::string& m : Messages())
    if (m.size() >= tail.size() && m.compare(m.size() - tail.size(), tail.size(), tail) == 0) return true;
  return false;
}

class EdgeSinkTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "Temp");
    block_.resize(size_t(16) << 20);
    heap_ = SIF_Memory_Create(block_.data(), uint32_t(block_.size()), 1, "C:\\Temp\\");
    ASSERT_NE(heap_, nullptr);
    Written().clear();
    WriteCalls() = 0;
    WriteBudget() = -1;
    Messages().clear();
    ES_SetMessageObserver(Observe);
  }
  void TearDown() override {
    ES_SetMessageObserver(nullptr);
    SIF_Memory_Destroy(heap_);
  }
  std::filesystem::path TempFolder() const { return root() / "c" / "Temp"; }
  std::filesystem::path Scratch(const std::string& name) const { return root() / name; }

  ES_LinePool* Pool(int32_t width, int32_t height, int32_t bpp, int32_t lines = 4, int32_t buffers = 2) {
    const ES_Descriptor d{0, 0, lines, buffers, 1, 3, 1, 1};
    return ES_LinePool_Create(heap_, width, height, bpp, &d);
  }

  SIF_MemoryContext* heap_ = nullptr;
  std::vector<uint8_t> block_;
};

// ------------------------------------------------------------ run lines

inline ES_Run Fill(int16_t start, int16_t end, std::array<uint8_t, 4> color, int32_t tag = 0) {
  ES_Run r{};
  r.flags = tag;
  r.start = start;
  r.end = end;
  std::memcpy(r.value.color, color.data(), 4);
  return r;
}

// A data run over line's data area (bpp bytes a pixel), pixels given.
inline ES_Run Data(ES_RunLine* line, int32_t bpp, int16_t start, const std::vector<uint8_t>& pixels,
                   int32_t tag = 0) {
  ES_Run r{};
  r.flags = ES_RUN_DATA | tag;
  r.start = start;
  r.end = int16_t(start + int32_t(pixels.size()) / bpp - 1);
  r.value.pixels = line->data + bpp * start;
  std::memcpy(r.value.pixels, pixels.data(), pixels.size());
  line->hasData = 1;
  return r;
}

inline void SetRuns(ES_RunLine* line, const std::vector<ES_Run>& runs) {
  line->count = int32_t(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) line->runs[i] = runs[i];
}

// ----------------------------------------------------------- figures

// The colour of pixel (x, y) of a page: 4 bytes, as the lines carry them.
using Painter = std::array<uint8_t, 4> (*)(int32_t x, int32_t y, int32_t w, int32_t h);

// White ground, a filled rectangle in the middle third, a diagonal band.
inline std::array<uint8_t, 4> Figures(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (x >= w / 3 && x < 2 * w / 3 && y >= h / 3 && y < 2 * h / 3) return {0x20, 0x40, 0xC0, 0};
  if (std::abs(x - y * w / h) < w / 20) return {0xC0, 0x10, 0x10, 0};
  return {0xFF, 0xFF, 0xFF, 0};
}

// Draws one page through the distributor: fill runs where the colour stays,
// one data run for the diagonal pixels. Lines come from GetLine and are
// painted in place, as the renderer does. Answers the first failure.
inline int32_t DrawPage(ES_Distributor* d, int32_t w, int32_t h, const ES_PlaneFormat& format, Painter paint,
                        ES_FilePair output, void* area = nullptr, int32_t areaSize = 0) {
  int32_t r = ES_Distributor_BeginPass(d, 0, area, areaSize, w, h, &format, ES_FilePair{-1, -1}, output, nullptr);
  if (r != 0) return r;
  const int32_t bpp = format.bytesPerPixel;
  for (int32_t y = 0; y < h; ++y) {
    ES_RunLine* line = ES_Distributor_GetLine(d);
    if (!line) return -100;
    int32_t count = 0;
    int32_t x = 0;
    while (x < w) {
      const auto c = paint(x, y, w, h);
      int32_t e = x;
      while (e + 1 < w && paint(e + 1, y, w, h) == c) ++e;
      ES_Run& run = line->runs[count++];
      run = Fill(int16_t(x), int16_t(e), c, c[0] == 0xFF ? 3 : 1);
      // One-component lines carry the green value; colour mode 0 as ink.
      const auto gray = [&](const std::array<uint8_t, 4>& p) {
        return uint8_t(format.colorMode == 0 ? 255 - p[1] : p[1]);
      };
      if (bpp == 1) run.value.color[0] = gray(c);
      if (e - x < 4) {
        // Short pieces travel as data.
        run.flags = ES_RUN_DATA | 1;
        run.value.pixels = line->data + bpp * x;
        for (int32_t i = x; i <= e; ++i) {
          const auto p = paint(i, y, w, h);
          if (bpp == 1) line->data[i] = gray(p);
          else std::memcpy(line->data + bpp * i, p.data(), size_t(bpp));
        }
        line->hasData = 1;
      }
      x = e + 1;
    }
    line->count = count;
    r = ES_Distributor_PutLine(d);
    if (r != 0) return r;
  }
  return ES_Distributor_EndPass(d);
}

// --------------------------------------------------------- outside tools

inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

inline void Save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace es_testing

namespace es_testing {

inline ES_SinkConfig Config(int32_t formatter, int32_t encoder, int32_t depth, ES_PlaneFormat a, ES_PlaneFormat b) {
  ES_SinkConfig c{};
  c.formatterType = formatter;
  c.encoderType = encoder;
  c.setA = ES_PlaneSet{depth, 0, a};
  c.setB = ES_PlaneSet{depth, 0, b};
  return c;
}

// A formatter of the configuration over its own pool, and a distributor
// with no store formatter: what a sink set builds for a first-generation
// main formatter.
struct Sink {
  ES_LinePool* pool = nullptr;
  ES_Formatter* formatter = nullptr;
  ES_Distributor* distributor = nullptr;
  SIF_MemoryContext* heap = nullptr;
  int32_t type = 0;

  Sink(SIF_MemoryContext* h, const ES_SinkConfig& config, int32_t width, int32_t height, int32_t resolution = 300)
      : heap(h), type(config.formatterType) {
    ES_Descriptor sum = *ES_Encoder_GetDescriptor(config.encoderType);
    sum.accepted = sum.output = 0;
    for (int32_t i = 0; i < ES_FILTER_SLOTS && config.filterTypes[i]; ++i)
      ES_Descriptor_AddChain(&sum, ES_Filter_GetDescriptor(config.filterTypes[i]));
    ES_Formatter_AddRequirements(&config, &sum);
    sum.runLines += 2;
    pool = ES_LinePool_Create(h, width, height, 4, &sum);
    if (!pool) return;
    formatter = ES_Formatter_Create(&config, pool, 1, Capture, resolution, resolution, h);
    if (!formatter) return;
    distributor = ES_Distributor_Create(&config, formatter, &config, nullptr, nullptr, nullptr, pool, h);
  }
  ~Sink() {
    // A formatter made takes the pool's reference over (its encoder, or the
    // formatter itself where it has none).
    const bool owned = formatter && (type == ES_FORMATTER_PDF || type == ES_FORMATTER_RAW ||
                                     type == ES_FORMATTER_ALLA || type == ES_FORMATTER_ALLA_SEP ||
                                     type == ES_FORMATTER_DQZ || type == ES_FORMATTER_BMP ||
                                     type == ES_FORMATTER_RUNDUMP);
    if (formatter) formatter->ops.Destroy(formatter);
    if (pool && !owned) ES_LinePool_Release(pool);
    ES_Distributor_Destroy(distributor);
  }
};

// Pixels of a binary PPM (P6, maxval 255).
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  std::array<uint8_t, 3> At(int x, int y) const {
    const size_t i = 3 * (size_t(y) * width + x);
    return {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])};
  }
};

inline Picture ReadPpm(const std::string& bytes) {
  Picture p;
  int maxval = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3) return p;
  p.rgb = bytes.substr(size_t(used) + 1);
  return p;
}

}  // namespace es_testing
