// Resource blocks and numbers come from the resource library a caller
// names, and sink set-ups from the caller: fetch the rate table, the page
// budget and the colour tables through them, and create and destroy the
// device sinks from set-ups made of the input, with one of their heap
// allocations failing when the input asks for it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Imager/sif_device.h"
#include "sif/hooks/sif_device_hooks.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "sif/sinks/sif_es_edge_sink2_brask.h"
#include "Imager/sif_streams.h"
#include "Imager/testing/heap_faults.h"

namespace {

// The input as the resource library: numbers and blocks of the sizes the
// device layer asks for, taken from the input in turn.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int32_t Int() {
    int32_t v = 0;
    for (int i = 0; i < 4; ++i) v = int32_t(uint32_t(v) << 8 | Byte());
    return v;
  }
};
Input* g_input = nullptr;
std::vector<uint8_t> g_block;

void* GetBuffer(int32_t table, int32_t, int32_t, void*) {
  if (g_input->Byte() & 1) return nullptr;
  g_block.assign(table == 100 ? SIF_DEVICE_RATE_TABLE_BYTES : 1024, 0);
  for (auto& b : g_block) b = g_input->Byte();
  return g_block.data();
}
int32_t GetNumber(int32_t, int32_t) { return g_input->Int(); }

struct World {
  std::vector<uint8_t> block = std::vector<uint8_t>(size_t(8) << 20);
  SIF_MemoryContext* heap = nullptr;
  SIF_StreamSet* sets[4] = {};
  SIF_OutputWriter* writer = nullptr;
  velgfx::testing::Outstanding kept;

  World() {
    heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\");
    for (int s = 0; s < 4; s += 2) {
      std::vector<SIF_FileStream*> w, r;
      for (int i = 0; i < 5; ++i) {
        const std::string path = "C:\\Temp\\fuzz" + std::to_string(s) + std::to_string(i);
        w.push_back(SIF_WriteFileStream_Create(heap, path.c_str()));
        r.push_back(SIF_ReadFileStream_Create(heap, path.c_str()));
      }
      sets[s] = SIF_StreamSet_Create(heap, w.data(), 5, false);
      sets[s + 1] = SIF_StreamSet_Create(heap, r.data(), 5, true);
    }
    writer = SIF_DirectWriter_Create(heap, [](void*, const char*, unsigned n, int* written) {
      *written = int(n);
      return 1;
    }, 0, 5);
    kept = velgfx::testing::OutstandingOn(heap);
  }

  // The heap as the world left it: every block of an input given back, each
  // freed once, into this heap, and the free list sound. A damaged heap
  // stops the run at the input that damaged it.
  void Check() {
    std::string damage;
    for (const std::string& f : velgfx::testing::Faults().badFrees) damage += f + "\n";
    damage += velgfx::testing::CheckFreeList(heap);
    const velgfx::testing::Outstanding out = velgfx::testing::OutstandingOn(heap);
    if (out.blocks != kept.blocks) damage += std::to_string(out.blocks - kept.blocks) + " blocks not given back";
    if (damage.empty()) return;
    std::fprintf(stderr, "device heap damaged by this input:\n%s\n", damage.c_str());
    std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One heap for all inputs, as a device context keeps one for its life:
  // each input gives back all it took (checked after it), so that the heap
  // an input meets is the same whatever ran before, and an input replays
  // alone.
  static World world;
  velgfx::testing::ResetFaults();
  Input input{data, size};
  g_input = &input;
  auto device = std::make_unique<SIF_DeviceContext>();
  device->getBuffer = GetBuffer;
  device->getNumber = GetNumber;
  for (int32_t& w : device->sinkConfig.planeWords) w = input.Int();
  device->planeCount = input.Int();
  device->rasterWidth = uint16_t(input.Int());
  device->rasterHeight = uint16_t(input.Int());

  volatile uint32_t sink = 0;
  const int32_t kind = input.Byte() % 3, n = input.Int(), index = int32_t(int8_t(input.Byte()));
  if (const auto* e = static_cast<const uint8_t*>(SIF_Device_GetRateTable(device.get(), kind, n, index)))
    sink = sink + e[0] + e[SIF_DEVICE_RATE_ENTRY_BYTES - 1];
  sink = sink + uint32_t(SIF_Device_GetPageBudget(device.get(), input.Int()));
  SIF_Device_GetScreenTable(device.get(), input.Int(), input.Byte() % 3);
  SIF_Device_GetResource101(device.get(), input.Int());
  SIF_Device_GetResource107(device.get());
  sink = sink + uint32_t(SIF_Device_GetNumber109(device.get(), input.Int()));

  // A sink set-up of the input through the sink hook.
  ES_SinkConfig config{};
  config.formatterType = (input.Byte() & 1) ? 0x6200 : 0x6201;
  for (int i = 0; i < ES_FILTER_SLOTS; ++i) {
    const uint8_t pick = input.Byte();
    static constexpr int32_t kCodes[] = {0, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006, 0x3007, 7, 8, 9, 0x1234};
    config.filterTypes[i] = kCodes[pick % (sizeof kCodes / sizeof kCodes[0])];
    config.filterValues[i] = input.Int();
  }
  config.encoderType = 0x2000 + input.Byte() % 4;
  config.encoderParam = input.Byte() % 7;
  config.setA = {input.Byte() % 10, input.Int(), {input.Byte() % 6 - 1, 1 + input.Byte() % 4, 0, 0}};
  config.setB = {input.Byte() % 10, input.Int(), {input.Byte() % 6 - 1, 1 + input.Byte() % 4, 0, 0}};
  config.deviceValue = input.Int();
  int32_t kinds[16];
  int32_t trim = 0;
  ES_SinkConfig ordered = config;
  SIF_ES_EdgeSink2Brask_OrderFilters(&ordered, kinds, &trim);
  // Allocation number `fail` from here on fails (0: none), as on a heap that
  // runs out.
  const uint8_t fail = input.Byte();
  if (fail) velgfx::testing::Faults().failAt = velgfx::testing::Faults().allocations + fail;
  const ES_Descriptor d{0, 0, 3, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(world.heap, 64, 4, 4, &d);
  const int32_t layouts[14] = {1, 8, 31, 31, 3, 31, INT32_MIN, 1, 1, 31, 31, 3, 31, INT32_MIN};
  if (pool) {
    ES_Formatter* f = SIF_ES_CreateSink2(&config, pool, 300, 300, layouts, world.sets, nullptr, world.writer,
                                         SIF_ES_GetTable16(), SIF_ES_GetTable256(), world.heap, device.get());
    if (f) {
      // The sink took the pool's reference over; its destroy gives it back.
      f->ops.StartJob(f, 0, 0, 0);
      f->ops.EndJob(f, 0, 0, 0);
      f->ops.Destroy(f);
    } else {
      ES_LinePool_Release(pool);
    }
  }
  velgfx::testing::Faults().failAt = 0;
  world.Check();
  g_input = nullptr;
  return 0;
}
