// Byte buffers: windows, temporary files, readers and the target writer.
#include <fcntl.h>
#include <unistd.h>

#include "es_buffer.h"
#include "EdgeSink/testing/es_fixture.h"
#include "spooler/test_support.h"

namespace {

using namespace es_testing;

using Buffers = EdgeSinkTest;

// The tests drive the buffers through their ops tables and compare what Capture collected, the
// number of write calls and the Query counters. A test creates a buffer on the fixture's heap,
// opens it with a mode and a target or file, moves bytes, and destroys it. Written, WriteCalls and
// WriteBudget belong to the capture side, so a test that reuses a buffer resets them between
// pages. The last test leaves the buffers out and calls the target writer with callbacks that
// refuse.
TEST_F(Buffers, MemoryThenTempFile) {
  // A page that fits goes out in one write at the page end.
  ES_Buffer* b = ES_Buffer_Create(ES_BUFFER_MEMORY_TEMP, 64, 0, Capture, heap_);
  ASSERT_EQ(b->ops.Open(b, nullptr, 0, ES_WINDOW_WRITE, 0), 0);
  EXPECT_EQ(b->ops.Write(b, "hello ", 6), 6);
  EXPECT_EQ(b->ops.Write(b, "page", 4), 4);
  EXPECT_EQ(b->ops.FinishData(b), 0);
  EXPECT_EQ(WriteCalls(), 0);
  EXPECT_EQ(b->ops.FinishPage(b), 0);
  EXPECT_EQ(Written(), "hello page");
  EXPECT_EQ(WriteCalls(), 1);
  // A larger page goes through the temp file, window-sized pieces in order.
  Written().clear();
  WriteCalls() = 0;
  ASSERT_EQ(b->ops.Open(b, nullptr, 0, ES_WINDOW_WRITE, 0), 0);
  std::string page;
  for (int i = 0; i < 50; ++i) page += "line " + std::to_string(i) + "\n";
  // The page is 390 bytes (10 lines of 7 and 40 of 8), so 55 writes of 7 and a last one of 5.
  // Since 7 does not divide 64, pieces straddle the window's end.
  for (size_t at = 0; at < page.size(); at += 7)
    ASSERT_EQ(b->ops.Write(b, page.data() + at, int32_t(std::min<size_t>(7, page.size() - at))),
              int32_t(std::min<size_t>(7, page.size() - at)));
  EXPECT_EQ(b->ops.FinishData(b), 0);
  EXPECT_EQ(b->ops.Query(b, ES_QUERY_COUNTER), int32_t(page.size()));
  EXPECT_EQ(b->ops.FinishPage(b), 0);
  EXPECT_EQ(Written(), page);
  // Rounded up, 390 bytes in windows of 64 make 7 calls: six full ones and a last one of 6 bytes.
  EXPECT_EQ(WriteCalls(), int(page.size() + 63) / 64);
  EXPECT_EQ(b->ops.Read(b, nullptr, 1), -1);
  b->ops.Destroy(b);
}

TEST_F(Buffers, DirectWriteOverflowKeepsOrder) {
  ES_Buffer* b = ES_Buffer_Create(ES_BUFFER_DIRECT, 8, 0, Capture, heap_);
  ASSERT_EQ(b->ops.Open(b, nullptr, 0, ES_WINDOW_WRITE, 3), 0);
  EXPECT_EQ(b->ops.Write(b, "abc", 3), 3);
  EXPECT_EQ(b->ops.Query(b, ES_QUERY_WAITING), 3);
  // Three bytes wait in a window of 8, so ten more cannot join them. The waiting "abc" has to go
  // out before the new bytes, or the output would be out of order.
  EXPECT_EQ(b->ops.Write(b, "0123456789", 10), 10);
  EXPECT_EQ(Written(), "abc0123456789");
  EXPECT_EQ(b->ops.Query(b, ES_QUERY_POSITION), b->ops.Query(b, ES_QUERY_COUNTER));
  // A target that takes fewer bytes: the write fails, the bytes stay.
  EXPECT_EQ(b->ops.Write(b, "xy", 2), 2);
  // The target now takes 1 byte of the 2 that wait. Both still count as waiting after the failed
  // flush, and the page end fails on them again.
  WriteBudget() = 1;
  EXPECT_EQ(b->ops.Flush(b), -1);
  EXPECT_EQ(b->ops.Query(b, ES_QUERY_WAITING), 2);
  EXPECT_EQ(b->ops.FinishPage(b), -1);
  b->ops.Destroy(b);
}

TEST_F(Buffers, WindowUsesTheLargerArea) {
  ES_Buffer* b = ES_Buffer_Create(ES_BUFFER_DIRECT, 8192, 0, Capture, heap_);
  auto* bb = reinterpret_cast<ES_ByteBuffer*>(b);
  std::vector<uint8_t> small(4096), large(16384);
  b->ops.Open(b, small.data(), int32_t(small.size()), ES_WINDOW_WRITE, 0);
  // The buffer's own area of 8192 bytes beats the 4096 offered; the 16384 offered next beats the
  // own one.
  EXPECT_EQ(bb->window.start, bb->window.own);
  b->ops.Open(b, large.data(), int32_t(large.size()), ES_WINDOW_WRITE, 0);
  EXPECT_EQ(bb->window.start, large.data());
  // Reserve answers with all the room there is, not with the 100 bytes asked for.
  EXPECT_EQ(b->ops.Reserve(b, 100), 16384);
  ES_Window_Close(&bb->window);
  EXPECT_EQ(bb->window.start, bb->window.own);
  b->ops.Destroy(b);
  EXPECT_EQ(ES_Buffer_Create(6, 8, 0, Capture, heap_), nullptr);
  EXPECT_EQ(ES_Buffer_Rebind(b, 6), -1);
}

TEST_F(Buffers, FileReader) {
  const auto path = Scratch("stored.bin");
  std::string content;
  // Each byte holds its own offset, so a skipped or repeated byte shows up in the comparisons.
  for (int i = 0; i < 200; ++i) content += char(i);
  Save(path, content);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ES_Buffer* r = ES_Buffer_Create(ES_BUFFER_FILE_READER, 64, 0, nullptr, heap_);
  ASSERT_EQ(r->ops.Open(r, nullptr, 0, ES_WINDOW_READ, fd), 0);
  uint8_t got[200];
  // Asking for 5 bytes fills the whole window, which leaves 59 after the read of 5.
  EXPECT_EQ(r->ops.Reserve(r, 5), 64);
  EXPECT_EQ(r->ops.Read(r, got, 5), 5);
  EXPECT_EQ(r->ops.Query(r, ES_QUERY_POSITION), 5);
  EXPECT_EQ(r->ops.Read(r, got + 5, 60), 60);  // 59 there, refill, 1 more
  EXPECT_EQ(r->ops.Read(r, got + 65, 100), 100);  // past the window: straight from the file
  EXPECT_EQ(std::memcmp(got, content.data(), 165), 0);
  // The end of the file gives a short read, not a full one.
  EXPECT_EQ(r->ops.Read(r, got + 165, 100), 35);
  EXPECT_EQ(std::memcmp(got + 165, content.data() + 165, 35), 0);
  EXPECT_EQ(r->ops.Write(r, got, 1), -1);
  // Rewinding goes back to the start of the file, not of the window: the third byte read is 2
  // again.
  EXPECT_EQ(ES_Buffer_Rewind(r), 0);
  EXPECT_EQ(r->ops.Read(r, got, 3), 3);
  EXPECT_EQ(got[2], 2);
  r->ops.Destroy(r);
  ::close(fd);
}

TEST_F(Buffers, PlaneSetSharesTheArea) {
  ES_Buffer* set = ES_Buffer_Create(ES_BUFFER_PLANE_SET, 16, 2, Capture, heap_);
  std::vector<uint8_t> area(400);
  ASSERT_EQ(set->ops.Open(set, area.data(), 400, ES_WINDOW_WRITE, 0), 0);
  // Member 1 is written first on purpose: the output must still follow the member order, "onetwo".
  EXPECT_EQ(ES_Buffer_Member(set, 1)->ops.Write(ES_Buffer_Member(set, 1), "two", 3), 3);
  EXPECT_EQ(ES_Buffer_Member(set, 0)->ops.Write(ES_Buffer_Member(set, 0), "one", 3), 3);
  EXPECT_EQ(set->ops.Query(set, ES_QUERY_WAITING), 6);
  // 300 bytes fit the shared area of 400 beside the 6 waiting; 500 exceed the area itself.
  EXPECT_EQ(set->ops.Reserve(set, 300), 300);
  EXPECT_EQ(set->ops.Reserve(set, 500), -1);
  EXPECT_EQ(set->ops.FinishData(set), 0);
  EXPECT_EQ(set->ops.FinishPage(set), 0);
  EXPECT_EQ(Written(), "onetwo");
  set->ops.Destroy(set);
}

int g_refusals = 0;
int g_partial = 0;
// Fails while reporting g_partial bytes as written, so a test can choose between a clean refusal
// and a partial write.
int RefuseWithInvalidHandle(void*, const char*, unsigned, int* written) {
  ++g_refusals;
  *written = g_partial;
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}
int RefuseOtherwise(void*, const char*, unsigned, int* written) {
  *written = 0;
  SetLastError(ERROR_ACCESS_DENIED);
  return 0;
}

TEST_F(Buffers, WriteToTargetRetriesOnlyWhereItCannotDuplicate) {
  // A printer with a running document takes the retry.
  velwin::spooler::testing::AddPrinter(u"EdgeSinkRetry");
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"EdgeSinkRetry"), &printer, nullptr));
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"retry"), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  g_partial = 0;
  // The callback itself never succeeds, so a result of 4 can only come from the retry.
  EXPECT_EQ(ES_WriteToTarget(RefuseWithInvalidHandle, intptr_t(printer), "abcd", 4), 4);
  // Part of it written: no retry, which would send those bytes twice.
  g_partial = 2;
  EXPECT_EQ(ES_WriteToTarget(RefuseWithInvalidHandle, intptr_t(printer), "abcd", 4), 0);
  // Another error, or no printer handle: nothing.
  EXPECT_EQ(ES_WriteToTarget(RefuseOtherwise, intptr_t(printer), "abcd", 4), 0);
  // Back to no bytes written, so that the handle, which is no printer, is the one reason left for
  // refusing the retry.
  g_partial = 0;
  EXPECT_EQ(ES_WriteToTarget(RefuseWithInvalidHandle, 12345, "abcd", 4), 0);
  EndDocPrinter(printer);
  ClosePrinter(printer);
}

}  // namespace
