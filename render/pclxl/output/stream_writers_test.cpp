// The writers on the core's output state: little-endian values, the
// buffer's edge, closed output, and the record headers of stored pages.
#include "pclxl/output/stream_writers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "pclxl/context/xl_devdata.h"
#include "module/output/output_state.h"
#include "module/output/page_store_file.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

using Bytes = std::vector<uint8_t>;

class XlWritersTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "out");
    dev_.output.state.reset(new OutputState);
    ASSERT_EQ(OpenDumpFile(state(), dump_.c_str()), 0);
  }
  OutputState* state() { return dev_.output.state.get(); }
  // Everything written, after a flush.
  Bytes Written() {
    EXPECT_EQ(FlushOutputBuffer(state()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  size_t OnDisk() { return std::filesystem::file_size(velwin::HostPath(dump_)); }

  XlDevData dev_;
  const std::u16string dump_ = u"C:\\out\\dump.pxl";
};

TEST_F(XlWritersTest, ValuesGoLowByteFirst) {
  struct Case {
    const char* name;
    std::function<int(XlDevData*)> write;
    Bytes bytes;
  };
  const Case cases[] = {
      {"byte", [](XlDevData* d) { return PutStreamByte(d, 0xC0); }, {0xC0}},
      {"uint16", [](XlDevData* d) { return PutStreamUInt16(d, 0x1234); }, {0x34, 0x12}},
      {"uint32", [](XlDevData* d) { return PutStreamUInt32(d, 0x01020304); }, {4, 3, 2, 1}},
      {"real32", [](XlDevData* d) { return PutStreamReal32(d, 2.5f); }, {0, 0, 0x20, 0x40}},
      {"block", [](XlDevData* d) {
         const BYTE b[3] = {9, 8, 7};
         return PutStreamBlock(XlOutputState(d), 3, b) == 3 ? 0 : -1;
       }, {9, 8, 7}},
  };
  Bytes all;
  for (const Case& c : cases) {
    EXPECT_EQ(c.write(&dev_), 0) << c.name;
    all.insert(all.end(), c.bytes.begin(), c.bytes.end());
  }
  EXPECT_EQ(Written(), all);
}

TEST_F(XlWritersTest, TheBufferHoldsExactly2048Bytes) {
  const Bytes fill(2047, 0x11);
  ASSERT_EQ(PutStreamBlock(state(), 2047, fill.data()), 2047);
  ASSERT_EQ(PutStreamByte(&dev_, 0x22), 0);
  EXPECT_EQ(state()->bufferFill, 2048u);
  EXPECT_EQ(OnDisk(), 0u);
  // The next byte flushes the full buffer, then goes out alone.
  ASSERT_EQ(PutStreamByte(&dev_, 0x33), 0);
  EXPECT_EQ(state()->bufferFill, 0u);
  EXPECT_EQ(OnDisk(), 2049u);
  // An empty block needs no data.
  EXPECT_EQ(PutStreamBlock(state(), 0, nullptr), 0);
  EXPECT_EQ(PutStreamBlock(state(), 1, nullptr), -1);
  EXPECT_EQ(OnDisk(), 2049u);
}

TEST_F(XlWritersTest, ClosedOutputTakesNothing) {
  ASSERT_EQ(SetOutputMode(state(), kOutputNone), 0);
  const BYTE b = 1;
  EXPECT_EQ(PutStreamByte(&dev_, 1), -1);
  EXPECT_EQ(PutStreamUInt16(&dev_, 1), -1);
  EXPECT_EQ(PutStreamUInt32(&dev_, 1), -1);
  EXPECT_EQ(PutStreamReal32(&dev_, 1.0f), -1);
  EXPECT_EQ(PutStreamBlock(state(), 0, nullptr), -1);
  EXPECT_EQ(PutStreamBlock(state(), 1, &b), -1);
  EXPECT_EQ(state()->bufferFill, 0u);
  XlDevData none;
  EXPECT_EQ(PutStreamByte(&none, 1), -1);
  EXPECT_EQ(PutStreamBlock(nullptr, 1, &b), -1);
}

// This module reports a failed dump write once, with OK alone under caption
// string 4121, and fails the write without trying again: for a flush of the
// buffer, for a block too big for it that goes straight to the file, and
// for a dump file that is no longer open.
TEST_F(XlWritersTest, AFailedDumpWriteIsReportedOnceAndFails) {
  const auto reopenReadOnly = [this] {
    CloseHandle(state()->dumpFile);
    state()->dumpFile = CreateFileW(dump_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  };
  const auto closeDump = [this] {
    CloseHandle(state()->dumpFile);
    state()->dumpFile = INVALID_HANDLE_VALUE;
  };
  const Bytes big(3000, 0x44);
  struct Case {
    const char* name;
    std::function<void()> breakDump;
    std::function<int()> write;
  };
  const Case cases[] = {
      {"buffered bytes flushed", reopenReadOnly,
       [&] { return PutStreamByte(&dev_, 1) | FlushOutputBuffer(state()); }},
      {"a block past the buffer", reopenReadOnly,
       [&] { return PutStreamBlock(state(), static_cast<DWORD>(big.size()), big.data()) < 0 ? -1 : 0; }},
      {"no dump file open", closeDump, [&] { return PutStreamUInt32(&dev_, 7) | FlushOutputBuffer(state()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh output state and dump file
    state()->dumpFailurePolicy = DumpFailurePolicy::kReportOnce;
    state()->resourceLibrary = LoadLibraryW(u"velrenda_outputstr.dll");
    ASSERT_NE(state()->resourceLibrary, nullptr);
    state()->dumpFailureMessageId = 4;
    c.breakDump();
    int asked = 0;
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) {
      ++asked;
      return IDOK;
    });
    EXPECT_EQ(c.write(), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(state()->bufferFill, 0u) << "the bytes are dropped";
    const auto boxes = velwin::msgbox::Records();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"Dump file write failed");
    EXPECT_EQ(boxes.back().caption, u"Spool output");
    EXPECT_EQ(boxes.back().type, UINT{MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND});
    FreeLibrary(state()->resourceLibrary);
    state()->resourceLibrary = nullptr;
  }
}

// A stored page of records in the page store's spool file.
class XlStoredPageTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitSpoolFile(&state_.spool, nullptr, 0), 0);
    ASSERT_EQ(CreateSpoolFile(&state_.spool), 0);
  }
  void TearDown() override { DeleteSpoolFile(&state_.spool); }
  void AddRecord(uint16_t type, int32_t length, uint32_t payload) {
    Bytes r;
    for (uint32_t v : {uint32_t{type}, payload & 0xFFFF}) {
      r.push_back(static_cast<uint8_t>(v));
      r.push_back(static_cast<uint8_t>(v >> 8));
    }
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i)));
    r.insert(r.end(), payload, 0xAB);
    ASSERT_EQ(AppendToSpoolFile(&state_.spool, static_cast<uint32_t>(r.size()), r.data()), 0);
  }
  void Play(uint32_t begin, uint32_t end) {
    state_.cursor.state = kCursorReading;
    state_.cursor.readPosition = begin;
    state_.cursor.readLimit = begin;
    state_.cursor.pageEnd = end;
  }
  OutputState state_;
};

TEST_F(XlStoredPageTest, RecordsAreWalkedToThePageEnd) {
  AddRecord(7, 12, 4);  // 8 + 4 bytes
  AddRecord(9, 0, 6);   // runs to the page end
  Play(0, 26);
  ControlRecordHeader h{};
  ASSERT_EQ(ReadStoredRecordHeader(&state_, &h), 0);
  EXPECT_EQ(h.type, 7);
  EXPECT_EQ(h.payloadSize, 4);
  EXPECT_EQ(state_.cursor.readPosition, 8u);
  EXPECT_EQ(state_.cursor.readLimit, 12u);
  // The payload not yet read: the position is not at the record's end.
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), -1);
  state_.cursor.readPosition = 12;
  ASSERT_EQ(ReadStoredRecordHeader(&state_, &h), 0);
  EXPECT_EQ(h.type, 9);
  EXPECT_EQ(state_.cursor.readLimit, 26u);
  state_.cursor.readPosition = 26;
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), kXlStoredPageEnd);
  EXPECT_EQ(state_.cursor.state, kCursorIdle);
  // Once playback has ended, the end is no longer a page end.
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), -1);
}

// The page store's writer and this reader share one record layout: raw
// bytes, a record with a payload, more raw bytes and a last record, written
// by the store (which patches each distance as the next record comes) and
// walked here.
TEST_F(XlStoredPageTest, ReadsRecordsThePageStoreWrote) {
  state_.mode = kOutputRecord;
  state_.cursor.state = kCursorRecording;
  const uint8_t before[3] = {1, 2, 3};
  const uint8_t between[5] = {4, 5, 6, 7, 8};
  std::vector<uint8_t> payload(0x0102, 0xAB);
  ASSERT_EQ(AppendToSpoolFile(&state_.spool, sizeof before, before), 0);
  ASSERT_EQ(RecordSpoolCommand(&state_, 0x0304, static_cast<uint16_t>(payload.size()), payload.data()), 0);
  ASSERT_EQ(AppendToSpoolFile(&state_.spool, sizeof between, between), 0);
  ASSERT_EQ(RecordSpoolCommand(&state_, 2, 0, nullptr), 0);
  const int end = SpoolFileSeekToEnd(&state_.spool);
  ASSERT_EQ(end, 3 + 8 + 0x0102 + 5 + 8);

  Play(3, static_cast<uint32_t>(end));
  ControlRecordHeader h{};
  ASSERT_EQ(ReadStoredRecordHeader(&state_, &h), 0);
  EXPECT_EQ(h.type, 0x0304);
  EXPECT_EQ(h.payloadSize, 0x0102);
  EXPECT_EQ(h.distance, 8u + 0x0102 + 5);
  EXPECT_EQ(state_.cursor.readLimit, 3u + 8 + 0x0102 + 5);
  state_.cursor.readPosition = state_.cursor.readLimit;
  ASSERT_EQ(ReadStoredRecordHeader(&state_, &h), 0);
  EXPECT_EQ(h.type, 2);
  EXPECT_EQ(h.payloadSize, 0);
  EXPECT_EQ(h.distance, 0u);
  EXPECT_EQ(state_.cursor.readLimit, static_cast<uint32_t>(end));
  state_.cursor.readPosition = state_.cursor.readLimit;
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), kXlStoredPageEnd);
}

// Distances that would send the reader into a header or past the page.
TEST_F(XlStoredPageTest, DistancesOutsideThePageFail) {
  const struct {
    const char* name;
    int32_t distance;
  } cases[] = {{"into its own header", 4}, {"past the page end", 40}, {"backwards", -8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddRecord(1, c.distance, 0);
    AddRecord(2, 0, 0);
    Play(0, 16);
    ControlRecordHeader h{};
    EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), -1);
  }
}

TEST_F(XlStoredPageTest, PositionsOutsideThePageFail) {
  AddRecord(1, 8, 0);
  ControlRecordHeader h{};
  Play(9, 8);  // beyond the page end
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), -1);
  Play(4, 8);  // a header that runs past what was written
  EXPECT_EQ(ReadStoredRecordHeader(&state_, &h), -1);
  EXPECT_EQ(ReadStoredRecordHeader(nullptr, &h), -1);
}

}  // namespace
