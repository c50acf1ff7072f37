// The graphics library's heaps under the allocation pattern of a page: many
// small display-list objects, a share of them freed soon (temporaries,
// clips), band buffers taken and given back, and everything freed in a
// scattered order when the page ends. The device heap and the imager heap
// (both best fit with immediate coalescing) run beside malloc, interleaved
// in the same run; the table at the end gives each heap's time over
// malloc's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Imager/src/memory/img_memory.h"
#include "Imager/sif_memory.h"

namespace {

struct Op {
  bool alloc;
  uint32_t size;  // alloc: bytes
  uint32_t slot;  // the slot the block lives in
};

// One page: the sequence of allocations and frees, the same for every
// allocator.
std::vector<Op> PagePattern(uint32_t* slots) {
  std::mt19937 random(2026);
  std::vector<Op> ops;
  std::vector<uint32_t> live;
  uint32_t next = 0;
  auto alloc = [&](uint32_t size) {
    ops.push_back({true, size, next});
    live.push_back(next++);
  };
  auto free_at = [&](size_t i) {
    ops.push_back({false, 0, live[i]});
    live[i] = live.back();
    live.pop_back();
  };
  for (int object = 0; object < 40000; ++object) {
    // Display-list objects: mostly small, a few larger (paths, glyph runs).
    const uint32_t r = random() % 100;
    alloc(r < 70 ? 24 + random() % 72 : r < 95 ? 96 + random() % 400 : 512 + random() % 3500);
    if (random() % 5 == 0) free_at(live.size() - 1 - random() % std::min<size_t>(live.size(), 8));
    if (object % 1000 == 999) {  // a band buffer for a while
      alloc(4096 + random() % 61440);
      free_at(live.size() - 1);
    }
  }
  while (!live.empty()) free_at(random() % live.size());
  *slots = next;
  return ops;
}

const std::vector<Op>& Pattern(uint32_t* slots) {
  static uint32_t count = 0;
  static const std::vector<Op> ops = PagePattern(&count);
  *slots = count;
  return ops;
}

constexpr uint32_t kBlock = 64u << 20;

enum Kind { kDevice, kImager, kMalloc };
const char* const kNames[] = {"device heap", "imager heap", "malloc"};
std::map<int, std::vector<double>> g_seconds;  // per kind, per repetition

void BM_Page(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  uint32_t slots = 0;
  const std::vector<Op>& ops = Pattern(&slots);
  std::vector<void*> blocks(slots);
  std::vector<uint8_t> block(kind == kMalloc ? 0 : kBlock), render(kind == kImager ? 1 << 20 : 0);
  SIF_MemoryContext* device = kind == kDevice ? SIF_Memory_Create(block.data(), kBlock, 1, "/tmp/") : nullptr;
  IMG_MemoryContext* imager =
      kind == kImager ? IMG_Memory_Create(block.data(), render.data(), kBlock, 1 << 20, 2, "/tmp/") : nullptr;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const Op& op : ops) {
      if (op.alloc) {
        void* p = kind == kDevice   ? SIF_Memory_Alloc(device, op.size)
                  : kind == kImager ? IMG_Memory_Alloc(imager, op.size)
                                    : std::malloc(op.size);
        if (!p) {
          state.SkipWithError("out of memory");
          return;
        }
        *static_cast<volatile uint8_t*>(p) = 1;
        blocks[op.slot] = p;
      } else if (kind == kDevice) {
        SIF_Memory_Free(device, blocks[op.slot]);
      } else if (kind == kImager) {
        IMG_Memory_Free(imager, blocks[op.slot]);
      } else {
        std::free(blocks[op.slot]);
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ops"] = benchmark::Counter(static_cast<double>(ops.size()), benchmark::Counter::kIsIterationInvariantRate);
  g_seconds[kind].push_back(seconds / static_cast<double>(state.iterations()));
  if (device) SIF_Memory_Destroy(device);
  if (imager) IMG_Memory_Destroy(imager);
}

}  // namespace

int main(int argc, char** argv) {
  // Three rounds, the allocators taking turns, so that drift of the machine
  // falls on all of them alike.
  for (int round = 0; round < 3; ++round)
    for (int kind : {kDevice, kImager, kMalloc})
      benchmark::RegisterBenchmark(("page/" + std::string(kNames[kind]) + "/" + std::to_string(round)).c_str(),
                                   BM_Page)
          ->Arg(kind)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_seconds[kMalloc].empty()) return 0;
  std::printf("\n| allocator | ms per page | over malloc |\n|---|---:|---:|\n");
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  const double floor = mean(g_seconds[kMalloc]);
  for (int kind : {kDevice, kImager, kMalloc})
    std::printf("| %s | %.2f | %.2f |\n", kNames[kind], mean(g_seconds[kind]) * 1000, mean(g_seconds[kind]) / floor);
  return 0;
}
