// The output state: byte order of its writers, the buffer boundary, the
// destinations of each mode and the dump file's question.
#include "module/output/output_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "module/context/raw_channel.h"
#include "module/output/page_index.h"
#include "module/output/write_retry.h"
#include "module/testing/printer_fixture.h"
#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test drives the output state through its public functions and then compares the bytes that
// reached a dump file or a print job. Writes first collect in the state's buffer, so a test
// flushes, switches mode or closes before it reads the file back, unless the buffering itself is
// under test. The base fixture prepares the folder and the message box records; the derived one
// adds a raw print job whose handle it owns. Failures are made with a dump handle opened for
// reading only, and a message box policy plays the user.
Bytes ReadHostFile(const std::u16string& windowsPath) {
  std::ifstream in(velwin::HostPath(windowsPath), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The folder must exist before OpenDumpFile runs, because a missing folder makes it fail. Old
// message box records are cleared so that a test counts only its own boxes.
class OutputStateTest : public PrinterFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "out");
    velwin::msgbox::ClearRecords();
  }
  void TearDown() override {
    // The policies set by the tests capture local counters by reference, so none may outlive its
    // test.
    velwin::msgbox::SetPolicy({});
    PrinterFixture::TearDown();
  }
  const std::u16string dump_ = u"C:\\out\\dump.bin";
};

// Each case writes one value through a fresh state and compares the whole file. For 2.5 the single
// is 1.25 times 2, which has the bit pattern 0x40200000 and so gives 40 20 00 00; -2 is 0xFFFFFFFE
// in two's complement.
TEST_F(OutputStateTest, WritersPutValuesMostSignificantByteFirst) {
  struct Case {
    const char* name;
    std::function<int(OutputState*)> write;
    Bytes bytes;
  };
  const Case cases[] = {
      {"word 0x4142 is AB", [](OutputState* s) { return OutputWriteWord(s, 0x4142); }, {0x41, 0x42}},
      {"word keeps the low 16 bits", [](OutputState* s) { return OutputWriteWord(s, 0x12345678); }, {0x56, 0x78}},
      {"byte keeps the low 8 bits", [](OutputState* s) { return OutputWriteByte(s, 0x1FF); }, {0xFF}},
      {"long", [](OutputState* s) { return OutputWriteLong(s, 0x01020304); }, {1, 2, 3, 4}},
      {"negative long", [](OutputState* s) { return OutputWriteLong(s, -2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"real 2.5", [](OutputState* s) { return OutputWriteReal(s, 2.5f); }, {0x40, 0x20, 0, 0}},
      {"bytes in memory order",
       [](OutputState* s) {
         const uint8_t b[3] = {9, 8, 7};
         // OutputWriteBytes returns the length while the other writers return 0, so 3 is mapped to
         // 0 to fit the table.
         return OutputWriteBytes(s, 3, b) == 3 ? 0 : -1;
       },
       {9, 8, 7}},
  };
  for (const Case& c : cases) {
    OutputState state;
    // Opening replaces the file of the previous case, so every comparison sees this case's bytes
    // alone.
    ASSERT_EQ(OpenDumpFile(&state, dump_.c_str()), 0) << c.name;
    EXPECT_EQ(c.write(&state), 0) << c.name;
    // The value is still in the buffer here; closing flushes it, so the file can only be compared
    // afterwards.
    EXPECT_EQ(CloseDumpFile(&state), 0) << c.name;
    EXPECT_EQ(ReadHostFile(dump_), c.bytes) << c.name;
  }
}

// A new state starts in mode 0, so no setup is needed. The fill of 0 at the end shows that a
// refused write leaves nothing behind in the buffer.
TEST_F(OutputStateTest, ModeNoneWritesNothing) {
  OutputState state;
  const uint8_t b = 1;
  EXPECT_EQ(OutputWriteWord(&state, 1), -1);
  EXPECT_EQ(OutputWriteByte(&state, 1), -1);
  EXPECT_EQ(OutputWriteLong(&state, 1), -1);
  EXPECT_EQ(OutputWriteReal(&state, 1), -1);
  EXPECT_EQ(OutputWriteBytes(&state, 1, &b), -1);
  EXPECT_EQ(FlushOutputBuffer(&state), -1);
  EXPECT_EQ(state.bufferFill, 0u);
  EXPECT_EQ(OutputWriteWord(nullptr, 1), -1);
}

// The limit is 2048 bytes. 1000 + 1048 fills the buffer exactly and nothing is written yet; 1000 +
// 1049 is one too many, so the waiting 1000 are flushed and the 1049 follow directly, giving 2049
// in the file.
TEST_F(OutputStateTest, ValuesThatDoNotFitFlushAndGoStraightThrough) {
  struct Case {
    const char* name;
    uint32_t first;          // bytes written first
    uint32_t second;         // then a block of this size (0: a word)
    size_t fileAfterSecond;  // what the dump holds before any flush
  };
  const Case cases[] = {
      {"2047 bytes and a word: two writes", 2047, 0, 2049},
      {"a block that exactly fills the buffer stays", 1000, 1048, 0},
      {"one byte more is written through", 1000, 1049, 2049},
      {"a block above the buffer size", 0, 5000, 5000},
  };
  for (const Case& c : cases) {
    OutputState state;
    ASSERT_EQ(OpenDumpFile(&state, dump_.c_str()), 0);
    const Bytes first(c.first, 0x11), second(c.second, 0x22);
    if (c.first > 0) {
      ASSERT_EQ(OutputWriteBytes(&state, c.first, first.data()), static_cast<int>(c.first));
    }
    if (c.second > 0) {
      ASSERT_EQ(OutputWriteBytes(&state, c.second, second.data()), static_cast<int>(c.second));
    } else {
      ASSERT_EQ(OutputWriteWord(&state, 0x2222), 0);
    }
    // The size is taken while the dump file is still open, because closing would flush and hide
    // what stayed in the buffer.
    EXPECT_EQ(ReadHostFile(dump_).size(), c.fileAfterSecond) << c.name;
    ASSERT_EQ(CloseDumpFile(&state), 0);
    Bytes all = first;
    // A second size of 0 stands for the word 0x2222, which adds two bytes of 0x22.
    const Bytes tail = c.second > 0 ? second : Bytes(2, 0x22);
    all.insert(all.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadHostFile(dump_), all) << c.name;
  }
}

TEST_F(OutputStateTest, LeavingRecordModeAppendsTheBufferToThePageStore) {
  OutputState state;
  // BeginStoredPage flushes before it does anything to the tables, and a flush in mode 0 fails, so
  // the state needs a working mode first.
  state.mode = kOutputDirect;
  ASSERT_EQ(CreatePageIndex(&state, 1, kStoredPageInfoSize, 4), 0);
  ASSERT_EQ(BeginStoredPage(&state, 1), 0);
  EXPECT_EQ(state.mode, kOutputRecord);
  ASSERT_EQ(OutputWriteLong(&state, 7), 0);
  // The four bytes wait in the buffer. The mode change below flushes them under the old mode,
  // which is what sends them to the page store.
  EXPECT_EQ(state.spool.size, 0u);
  ASSERT_EQ(SetOutputMode(&state, kOutputDirect), 0);
  EXPECT_EQ(state.spool.size, 4u);
  // Only the mode being left is checked, so entering 9 succeeds and leaving it fails.
  EXPECT_EQ(SetOutputMode(&state, 9), 0);
  EXPECT_EQ(SetOutputMode(&state, kOutputDirect), -1);  // from a mode that does not exist
}

// Adds a printer with one open raw job. The handle belongs to the fixture: JobBytes closes it, or
// TearDown does when a test never asked for the bytes.
class PrinterJobTest : public OutputStateTest {
 protected:
  void SetUp() override {
    OutputStateTest::SetUp();
    AddPrinter({u"corvus.ddd"});
    job_ = OpenRawPrinterJob(printer_, nullptr, u"job");
    ASSERT_NE(job_, nullptr);
  }
  // Ends and closes the job, then reads back what the spooler stored. It can be used once per
  // test, since the handle is gone afterwards, and it gives an empty result unless exactly one job
  // is found.
  Bytes JobBytes() {
    EndPagePrinter(job_);
    EndDocPrinter(job_);
    ClosePrinter(job_);
    job_ = nullptr;
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only learns the size needed; the second fills a buffer of
    // that size.
    EnumJobsW(printer_, 0, 10, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> jobs(needed);
    EXPECT_TRUE(EnumJobsW(printer_, 0, 10, 1, jobs.data(), needed, &needed, &count));
    if (count != 1) return {};
    const auto stored = velwin::spooler::ReadJobData(u"P", reinterpret_cast<const JOB_INFO_1W*>(jobs.data())->JobId);
    return stored ? Bytes(stored->begin(), stored->end()) : Bytes{};
  }
  void TearDown() override {
    if (job_ != nullptr) ClosePrinter(job_);
    OutputStateTest::TearDown();
  }
  HANDLE job_ = nullptr;
};

// Mode 4 keeps command records out of the printer's stream: the printer
// gets the raw bytes, the dump file both.
TEST_F(PrinterJobTest, DirectAndDumpKeepsCommandRecordsInTheDumpFile) {
  OutputState state;
  state.mode = kOutputDirect;
  state.printer = job_;
  ASSERT_EQ(OpenDumpFile(&state, dump_.c_str()), 0);
  // OpenDumpFile enters mode 3, so mode 4 has to be chosen after it.
  ASSERT_EQ(SetOutputMode(&state, kOutputDirectAndDump), 0);
  ASSERT_EQ(OutputWriteWord(&state, 0x5241), 0);  // raw "RA"
  // The raw "RA" is still buffered. Changing the channel flushes it to both destinations first;
  // otherwise it would share the buffer with the record and be routed with it.
  SetOutputChannel(&state, OutputChannel::kCommands);
  ASSERT_EQ(OutputWriteWord(&state, 0x4642), 0);  // record "FB"
  SetOutputChannel(&state, OutputChannel::kRaw);
  ASSERT_EQ(OutputWriteWord(&state, 0x5742), 0);  // raw "WB"
  // At 3000 bytes the block is larger than the buffer, so it is written directly, and the waiting
  // "WB" must go out ahead of it.
  const Bytes big(3000, 0x33);
  ASSERT_EQ(OutputWriteBytes(&state, 3000, big.data()), 3000);
  // CloseOutput only forgets the printer handle, which leaves the job open for JobBytes to end.
  ASSERT_EQ(CloseOutput(&state), 0);
  EXPECT_EQ(state.mode, kOutputNone);
  EXPECT_EQ(state.printer, nullptr);
  Bytes printer = {'R', 'A', 'W', 'B'};
  printer.insert(printer.end(), big.begin(), big.end());
  Bytes dump = {'R', 'A', 'F', 'B', 'W', 'B'};
  dump.insert(dump.end(), big.begin(), big.end());
  EXPECT_EQ(JobBytes(), printer);
  EXPECT_EQ(ReadHostFile(dump_), dump);
}

// The PCL XL module's policy: the failure is reported once with OK alone
// under its own caption, and the bytes are dropped without a retry.
TEST_F(PrinterJobTest, AReportOnceDumpFailureShowsOneOkBoxAndFails) {
  OutputState state;
  state.mode = kOutputDump;
  state.dumpFailurePolicy = DumpFailurePolicy::kReportOnce;
  state.resourceLibrary = LoadLibraryW(u"velrenda_outputstr.dll");
  ASSERT_NE(state.resourceLibrary, nullptr);
  state.dumpFailureMessageId = 4;
  // The file must exist for OPEN_EXISTING. The read-only handle opens normally and then refuses
  // each write.
  std::ofstream(velwin::HostPath(dump_)).put('x');
  state.dumpFile = CreateFileW(dump_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(state.dumpFile, INVALID_HANDLE_VALUE);
  int asked = 0;
  velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) {
    ++asked;
    return IDOK;
  });
  // The word only enters the buffer, so this succeeds; the failure appears at the flush.
  ASSERT_EQ(OutputWriteWord(&state, 0x4142), 0);
  EXPECT_EQ(FlushOutputBuffer(&state), -1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(state.bufferFill, 0u) << "the bytes are dropped";
  const auto boxes = velwin::msgbox::Records();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"Dump file write failed");
  EXPECT_EQ(boxes.back().caption, u"Spool output");
  EXPECT_EQ(boxes.back().type & MB_TYPEMASK, MB_OK);
  CloseHandle(state.dumpFile);
  // The handle was closed by hand, so it is cleared to keep the state's destructor from closing it
  // again.
  state.dumpFile = INVALID_HANDLE_VALUE;
  FreeLibrary(state.resourceLibrary);
}

TEST_F(PrinterJobTest, ACancelledDumpWriteFailsTheFlushThoughThePrinterTookTheBytes) {
  OutputState state;
  // The mode is set directly because OpenDumpFile would put a writable handle in place of the
  // prepared one.
  state.mode = kOutputDirectAndDump;
  state.printer = job_;
  state.resourceLibrary = LoadLibraryW(u"velrenda_outputstr.dll");
  ASSERT_NE(state.resourceLibrary, nullptr);
  state.dumpFailureMessageId = 4;
  // A dump file opened for reading only: every write fails.
  std::ofstream(velwin::HostPath(dump_)).put('x');
  state.dumpFile = CreateFileW(dump_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(state.dumpFile, INVALID_HANDLE_VALUE);
  int asked = 0;
  // The first box is answered OK and the second Cancel, so exactly two questions prove one retry.
  velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return ++asked == 1 ? IDOK : IDCANCEL; });
  ASSERT_EQ(OutputWriteWord(&state, 0x4142), 0);
  EXPECT_EQ(FlushOutputBuffer(&state), -1);
  EXPECT_EQ(asked, 2);  // OK tried again, Cancel stopped
  const auto boxes = velwin::msgbox::Records();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"Dump file write failed");
  EXPECT_EQ(boxes.back().caption, u"Output");
  EXPECT_EQ(boxes.back().type & MB_TYPEMASK, MB_OKCANCEL);
  CloseHandle(state.dumpFile);
  state.dumpFile = INVALID_HANDLE_VALUE;
  state.printer = nullptr;
  FreeLibrary(state.resourceLibrary);
  // The printer holds "AB" once: retrying the dump write did not send the bytes to the printer
  // again.
  EXPECT_EQ(JobBytes(), (Bytes{'A', 'B'}));
}

// A dump write that keeps failing asks a few times at most, whatever the
// answers, and once only when nobody is there to answer.
TEST_F(OutputStateTest, ADumpWriteThatKeepsFailingStopsAsking) {
  struct Case {
    const char* name;
    bool answered;
    size_t questions;
  } cases[] = {
      {"a user who always answers OK", true, kWriteRetryLimit},
      {"nobody to answer", false, 1},
  };
  std::ofstream(velwin::HostPath(dump_)).put('x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state lives for one round, so its destructor closes the dump file. The handle is opened
    // with share mode 0, and a second open would fail while it was still held.
    OutputState state;
    state.mode = kOutputDump;
    // Opened for reading only: every write fails.
    state.dumpFile = CreateFileW(dump_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(state.dumpFile, INVALID_HANDLE_VALUE);
    // The user gives up at last, so that a loop without a bound ends too.
    int asked = 0;
    if (c.answered)
      velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return ++asked < 50 ? IDOK : IDCANCEL; });
    else
      velwin::msgbox::SetPolicy({});
    velwin::msgbox::ClearRecords();
    ASSERT_EQ(OutputWriteWord(&state, 0x4142), 0);
    // Clearing the error first proves that the access error below was set by the flush, even
    // though a message box came in between.
    SetLastError(0);
    EXPECT_EQ(FlushOutputBuffer(&state), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(velwin::msgbox::Records().size(), c.questions);
    velwin::msgbox::SetPolicy({});
  }
}

// A failed open must leave no handle, which is why the close after it fails too. CloseOutput
// without a printer still closes the dump file, although it returns -1.
TEST_F(OutputStateTest, DumpFileAndOutputFailures) {
  OutputState state;
  EXPECT_EQ(OpenDumpFile(&state, u"C:\\missing\\folder\\dump.bin"), -1);
  EXPECT_EQ(state.dumpFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CloseDumpFile(&state), -1);
  // Without a printer handle the output cannot close, and ends in mode 0.
  ASSERT_EQ(OpenDumpFile(&state, dump_.c_str()), 0);
  EXPECT_EQ(CloseOutput(&state), -1);
  EXPECT_EQ(state.dumpFile, INVALID_HANDLE_VALUE);
  // Mode 3 without a dump file: writes fail without asking.
  state.mode = kOutputDump;
  // Buffering one byte succeeds without a destination; the missing file only matters at the flush,
  // which must fail without showing a box.
  ASSERT_EQ(OutputWriteBytes(&state, 1, "x"), 1);
  EXPECT_EQ(FlushOutputBuffer(&state), -1);
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

}  // namespace
