// Sink sets, device sinks and filter chains made, run and destroyed again
// and again on one device heap while its allocations fail one at a time
// (and, for exhaustion, from one on): after every round the heap's free
// list must be sound, every free must have been of a block that was out on
// that heap, and every block must have come back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "es_edge_sink2_mgr.h"
#include "res_tables.h"
#include "Imager/sif_device.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "Imager/testing/heap_faults.h"

namespace {

using namespace es_testing;
using velgfx::testing::Faults;

constexpr ES_PlaneFormat kGray{1, 1, 0, 0};
constexpr ES_PlaneFormat kCmyk{4, 4, 1, 3};
constexpr ES_PlaneFormat kRgb{2, 4, 2, 0};
constexpr int32_t kLayouts[14] = {1, 8, 31, 31, 3, 31, INT32_MIN, 1, 1, 31, 31, 3, 31, INT32_MIN};

// The resource library stand-in's tables, as the device context binds them.
void* Buffer(int32_t table, int32_t number, int32_t flag, void*) {
  const std::span<const uint8_t> b = velres::Buffer(table, number, flag);
  return b.empty() ? nullptr : const_cast<uint8_t*>(b.data());
}

struct SinkSetup {
  const char* name;
  int32_t formatter;
  int32_t encoder;
  int32_t streams;  // also the first generation's encoder parameter
  int32_t depthA, depthB;
  std::vector<std::pair<int32_t, int32_t>> filters;
  ES_PlaneFormat formatA = kGray;
  ES_PlaneFormat formatB = kCmyk;
  uint16_t maxWidth = 72;  // the set's widest page; pages are 72 wide
};
void PrintTo(const SinkSetup& s, std::ostream* out) { *out << s.name; }

// The production sink with each of its filters (values the resource
// stand-in has), the JBIG sink with the fax filter, the second-generation
// formatters, and first-generation sets, two of them through the device
// layer's first-generation sinks.
const SinkSetup kSetups[] = {
    {"production", 0x6200, ES_ENCODER2_ALLA2, 5, 8, 8, {}},
    {"production-filters", 0x6200, ES_ENCODER2_ALLA2, 5, 8, 8, {{0x3003, 2}, {0x3004, 0x0102}, {0x3001, 1}}},
    {"production-lrle2-trim-edges", 0x6200, ES_ENCODER2_LRLE2, 1, 8, 8, {{0x3002, 1}, {0x3006, 100}}},
    {"production-halftone", 0x6200, ES_ENCODER2_ALLA2, 5, 1, 8, {{0x3005, 0}}},
    {"production-first-gen-screen", 0x6200, ES_ENCODER2_ALLA2, 5, 1, 8, {{8, 0}}},
    {"production-fax-dropped", 0x6200, ES_ENCODER2_ALLA2, 5, 8, 8, {{0x3007, 0}, {0x3003, 1}}},
    {"jbig", 0x6201, 0x2101, 1, 1, 8, {{0x3005, 0}}},
    // A pool for the fax line (2592 pixels at 300 dpi), and one too narrow,
    // for which the fax filter takes wide data areas of its own.
    {"jbig-fax-filters", 0x6201, 0x2101, 1, 1, 8,
     {{0x3005, 0}, {0x3003, 1}, {0x3007, 0}, {0x3002, 1}, {0x3004, 0x0102}}, kGray, kCmyk, 2600},
    {"jbig-fax-wide-lines", 0x6201, 0x2101, 1, 1, 8, {{0x3007, 0}, {0x3005, 0}}},
    {"alla2-formatter", 0x6100, ES_ENCODER2_ALLA2, 5, 8, 8, {}},
    {"lrle2-formatter", 0x6101, ES_ENCODER2_LRLE2, 1, 8, 8, {}},
    {"line-framing", ES_FORMATTER_DEVICE_8, ES_ENCODER_NULL, 1, 8, 8, {}},
    {"first-gen-device", ES_FORMATTER_DEVICE_9, ES_ENCODER_SQ21, 0, 8, 8, {{9, 0}}},
    {"first-gen-device-alla", ES_FORMATTER_DEVICE_9, ES_ENCODER_ALLA, 0, 8, 8, {}},
    {"line-framing-device-encoder", ES_FORMATTER_DEVICE_8, 0x1000, 0, 8, 8, {}},
    {"pdf", ES_FORMATTER_PDF, ES_ENCODER_NULL, 1, 8, 8, {}, kRgb, kRgb},
    {"bmp", ES_FORMATTER_BMP, 0, 1, 8, 8, {}, kRgb, kRgb},
    {"run-dump", ES_FORMATTER_RUNDUMP, 0, 1, 8, 8, {}, kRgb, kRgb},
};

class SinkHeap : public es2_test::CodecTest, public ::testing::WithParamInterface<SinkSetup> {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<SIF_FileStream*> writers, readers;
    for (int i = 0; i < 5; ++i) {
      const std::string path = "C:\\Temp\\spare" + std::to_string(i);
      writers.push_back(SIF_WriteFileStream_Create(heap_, path.c_str()));
      readers.push_back(SIF_ReadFileStream_Create(heap_, path.c_str()));
    }
    writeC_ = SIF_StreamSet_Create(heap_, writers.data(), 5, false);
    readD_ = SIF_StreamSet_Create(heap_, readers.data(), 5, true);
    writer_ = SIF_DirectWriter_Create(heap_, Capture, 7, 5);
    device_ = std::make_unique<SIF_DeviceContext>();
    device_->getBuffer = Buffer;
    device_->getNumber = velres::Number;
    device_->outputResolutionX = device_->outputResolutionY = 300;
    device_->faxPaperIndex = 2;  // A4
    poolBlock_.resize(size_t(4) << 20);
    poolHeap_ = SIF_Memory_Create(poolBlock_.data(), uint32_t(poolBlock_.size()), 1, "C:\\Temp\\");
    ASSERT_NE(poolHeap_, nullptr);
    velgfx::testing::ResetFaults();
    for (SIF_MemoryContext* heap : {heap_, poolHeap_})
      before_.push_back({heap, velgfx::testing::OutstandingOn(heap), velgfx::testing::UnaccountedBytes(heap)});
  }
  void TearDown() override {
    velgfx::testing::ResetFaults();
    SIF_Memory_Destroy(poolHeap_);
    velgfx::testing::ForgetHeap(poolHeap_);
    velgfx::testing::ForgetHeap(heap_);
    CodecTest::TearDown();
  }

  SIF_SinkConfig Config(const SinkSetup& s) const {
    SIF_SinkConfig c{};
    c.formatterType = s.formatter;
    c.encoderType = s.encoder;
    c.planeCount = s.streams;
    c.stripeLines = 128;
    for (size_t i = 0; i < s.filters.size(); ++i) {
      c.filterCodes[i] = s.filters[i].first;
      c.filterValues[i] = s.filters[i].second;
    }
    const ES_PlaneFormat& a = s.formatA;
    const ES_PlaneFormat& b = s.formatB;
    const int32_t words[12] = {s.depthA, 0, a.colorMode, a.bytesPerPixel, a.extraPosition, a.order,
                               s.depthB, 0, b.colorMode, b.bytesPerPixel, b.extraPosition, b.order};
    std::memcpy(c.planeWords, words, sizeof words);
    c.device = device_.get();
    return c;
  }

  // A set made of the setup, a gray and a colour page through it (whatever
  // fails on the way), and the set destroyed.
  void Round(const SinkSetup& s) {
    const SIF_SinkConfig sink = Config(s);
    SIF_FormatterConfig alla{};
    alla.encoderType = ES_ENCODER_ALLA;
    static constexpr int32_t kAlla[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
    std::memcpy(alla.planeWords, kAlla, sizeof kAlla);
    const ES_EdgeSink2Args args{s.maxWidth, kHeight, 4,      300,     300,     &sink,   &alla, kLayouts,
                                write_, read_,   writeC_, readD_, nullptr, writer_, heap_, device_.get()};
    ES_EdgeSinkSet* set = ES_EdgeSink2Mgr_Create(&args);
    if (!set) return;
    ES_EdgeSink2Mgr_StartJob(set, 0, 0, 0);
    for (int32_t kind : {1, 0}) {
      SIF_PageRecord record{};
      record.setup.size = 52;
      record.PlaneCodes()[0] = 8;
      if (ES_EdgeSink2Mgr_StartPage(set, kind, reinterpret_cast<intptr_t>(&record)) == 0)
        DrawPage(set->distributor, kWidth, kHeight, kind ? s.formatA : s.formatB, Figures, ES_FilePair{7, -1});
      ES_EdgeSink2Mgr_EndPage(set, 0);
    }
    ES_EdgeSink2Mgr_EndJob(set, 0, 0, 0);
    ES_EdgeSink2Mgr_Destroy(set);
  }

  // A device sink made directly on a pool of the caller's, as the device
  // context's fuzz target does, and destroyed after an empty job. The pool
  // lies on a heap of its own, so that a block freed into the other heap
  // shows. A sink that was made has taken the pool's reference over; the
  // caller gives it back only when none was.
  void SinkRound(const SinkSetup& s) {
    const SIF_SinkConfig raw = Config(s);
    const ES_SinkConfig config = ES_EdgeSink2Mgr_Config(&raw);
    const ES_Descriptor d{0, 0, 3, 1, 32, 3, 1, 1};
    ES_LinePool* pool = ES_LinePool_Create(poolHeap_, s.maxWidth, kHeight, 4, &d);
    if (!pool) return;
    SIF_StreamSet* const streams[4] = {write_, read_, writeC_, readD_};
    ES_Formatter* f = SIF_ES_CreateSink2(&config, pool, 300, 300, kLayouts, streams, nullptr, writer_,
                                         SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap_, device_.get());
    if (!f) {
      ES_LinePool_Release(pool);
      return;
    }
    f->ops.StartJob(f, 0, 0, 0);
    f->ops.EndJob(f, 0, 0, 0);
    f->ops.Destroy(f);
  }

  // What a round left behind; empty when both heaps are as they were.
  std::string Damage() {
    std::string damage;
    for (const std::string& f : Faults().badFrees) damage += f + "\n";
    for (const Before& b : before_) {
      const std::string name = b.heap == heap_ ? "device heap: " : "pool heap: ";
      if (const std::string list = velgfx::testing::CheckFreeList(b.heap); !list.empty()) damage += name + list + "\n";
      const velgfx::testing::Outstanding out = velgfx::testing::OutstandingOn(b.heap);
      if (out.blocks != b.out.blocks)
        damage += name + std::to_string(out.blocks - b.out.blocks) + " blocks (" +
                  std::to_string(out.bytes - b.out.bytes) + " bytes) not given back\n";
      if (velgfx::testing::UnaccountedBytes(b.heap) != b.kept) damage += name + "units lost to no block\n";
    }
    return damage;
  }

  // Fails allocation n, n = 1, 2, ... (with `later`, every one from n on)
  // until a round makes fewer allocations than n.
  void Sweep(const std::function<void()>& round, bool later) {
    for (int64_t n = 1;; ++n) {
      velgfx::testing::ResetFaults();
      Faults().failAt = n;
      Faults().failLater = later;
      round();
      const int64_t made = Faults().allocations;
      const std::string damage = Damage();
      ASSERT_TRUE(damage.empty()) << "allocation " << n << (later ? " and later" : "") << " failing:\n" << damage;
      if (made < n) break;
    }
  }

  static constexpr uint16_t kWidth = 72, kHeight = 120;
  SIF_StreamSet* writeC_ = nullptr;
  SIF_StreamSet* readD_ = nullptr;
  SIF_OutputWriter* writer_ = nullptr;
  std::unique_ptr<SIF_DeviceContext> device_;
  std::vector<uint8_t> poolBlock_;
  SIF_MemoryContext* poolHeap_ = nullptr;
  struct Before {
    SIF_MemoryContext* heap;
    velgfx::testing::Outstanding out;
    int64_t kept;
  };
  std::vector<Before> before_;
};

TEST_P(SinkHeap, EveryAllocationFailingInTurn) {
  const SinkSetup& s = GetParam();
  // The round runs whole once, so that the sweep covers a working set.
  Round(s);
  ASSERT_TRUE(Damage().empty()) << Damage();
  Sweep([&] { Round(s); }, false);
}

TEST_P(SinkHeap, HeapExhaustedFromEveryAllocationOn) { Sweep([&] { Round(GetParam()); }, true); }

std::string Name(const ::testing::TestParamInfo<SinkSetup>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Setups, SinkHeap, ::testing::ValuesIn(kSetups), Name);

// The device sinks alone, on a caller's pool.
class DeviceSinkHeap : public SinkHeap {};

TEST_P(DeviceSinkHeap, EveryAllocationFailingInTurn) {
  SinkRound(GetParam());
  ASSERT_TRUE(Damage().empty()) << Damage();
  Sweep([&] { SinkRound(GetParam()); }, false);
}

TEST_P(DeviceSinkHeap, HeapExhaustedFromEveryAllocationOn) { Sweep([&] { SinkRound(GetParam()); }, true); }

std::vector<SinkSetup> DeviceSinkSetups() {
  std::vector<SinkSetup> setups;
  for (const SinkSetup& s : kSetups)
    if (s.formatter >= ES_FORMATTER2_SINK) setups.push_back(s);
  return setups;
}

INSTANTIATE_TEST_SUITE_P(Setups, DeviceSinkHeap, ::testing::ValuesIn(DeviceSinkSetups()), Name);

}  // namespace
