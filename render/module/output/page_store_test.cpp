// The page store: its spool file, the page index and reading a stored page
// back through the command reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "module/job/temp_file_registry.h"
#include "module/output/command_reader.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "module/output/page_store_file.h"
#include "module/output/write_retry.h"
#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PageStoreTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    velwin::msgbox::ClearRecords();
    state_.mode = kOutputDirect;
    ASSERT_EQ(CreatePageIndex(&state_, 1, kStoredPageInfoSize, 2), 0);
  }
  void TearDown() override { velwin::msgbox::SetPolicy({}); }

  // Records a page holding these bytes.
  void StorePage(uint32_t page, const Bytes& bytes) {
    ASSERT_EQ(BeginStoredPage(&state_, page), 0);
    ASSERT_EQ(OutputWriteBytes(&state_, static_cast<uint32_t>(bytes.size()), bytes.data()),
              static_cast<int>(bytes.size()));
    ASSERT_EQ(EndStoredPage(&state_), 0);
  }

  CommandReader Reader() {
    CommandReader reader;
    reader.buffer = buffer_.data();
    reader.bufferSize = static_cast<uint32_t>(buffer_.size());
    reader.state = &state_;
    return reader;
  }

  OutputState state_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kCommandChunkSize);
};

TEST_F(PageStoreTest, SeeksStayWithinTheLogicalSize) {
  StorePage(1, Bytes(10, 1));
  EXPECT_EQ(SpoolFileSeek(&state_.spool, 10), 10);
  EXPECT_EQ(SpoolFileSeek(&state_.spool, 11), -1);
  EXPECT_EQ(SpoolFileSeek(&state_.spool, -1), -1);
  ASSERT_EQ(SpoolFileSeek(&state_.spool, 8), 8);
  uint8_t two[3];
  EXPECT_EQ(SpoolFileRead(&state_.spool, two, 3), -1);  // past the size
  EXPECT_EQ(SpoolFileRead(&state_.spool, two, 2), 2);
  EXPECT_EQ(SpoolFileGetSize(&state_.spool), 10);
}

// A job that writes a dump file beside (or instead of) its output keeps
// writing it after a recorded page.
TEST_F(PageStoreTest, ARecordedPageReturnsToTheModeBeforeIt) {
  for (int16_t mode : {kOutputDirect, kOutputDump, kOutputDirectAndDump, kOutputDumpRaw}) {
    SCOPED_TRACE(mode);
    state_.mode = mode;
    const uint32_t page = 1u + state_.storedPageCount;
    StorePage(page, Bytes(4, 2));
    EXPECT_EQ(state_.mode, mode);
  }
}

TEST_F(PageStoreTest, OnlyTheNextPageCanBeRecorded) {
  StorePage(1, Bytes(4, 1));
  const int64_t size = SpoolFileGetSize(&state_.spool);
  for (uint32_t page : {1u, 3u, 0u}) {
    EXPECT_EQ(BeginStoredPage(&state_, page), -1) << page;
    EXPECT_EQ(state_.mode, kOutputDirect);
    EXPECT_EQ(state_.storedPageCount, 1);
    EXPECT_EQ(SpoolFileGetSize(&state_.spool), size);
  }
  // Beyond the two slots the tables grow and keep their entries.
  StorePage(2, Bytes(5, 2));
  StorePage(3, Bytes(6, 3));
  PageOffsetEntry entry{};
  ASSERT_TRUE(GetPageOffsetEntry(&state_, 1, &entry));
  EXPECT_EQ(entry.start, 0);
  EXPECT_EQ(entry.end, 4);
  EXPECT_EQ(entry.firstRecord, -1);
  ASSERT_TRUE(GetPageOffsetEntry(&state_, 3, &entry));
  EXPECT_EQ(entry.start, 9);
  EXPECT_EQ(entry.end, 15);
  EXPECT_FALSE(GetPageOffsetEntry(&state_, 4, &entry));
  EXPECT_EQ(BeginReadStoredPage(&state_, 4), -1);
  EXPECT_EQ(BeginReadStoredPage(&state_, 0), -1);

  uint8_t info[kStoredPageInfoSize] = {7};
  EXPECT_EQ(WriteStoredPageInfo(&state_, 3, info, kStoredPageInfoSize), 0);
  EXPECT_EQ(WriteStoredPageInfo(&state_, 3, info, 100), -1);
  uint8_t back[kStoredPageInfoSize] = {};
  EXPECT_EQ(ReadStoredPageInfo(&state_, 3, back, kStoredPageInfoSize), 0);
  EXPECT_EQ(back[0], 7);
}

TEST_F(PageStoreTest, ReaderGivesTheValuesOfAPageAndEndsAtItsEnd) {
  StorePage(1, {0xEE});
  const Bytes page = {0x41, 0x42,              // word
                      0x01, 0x02, 0x03, 0x04,  // long
                      0x10, 0x20, 0x30,        // colour
                      0x80,                    // grey
                      0x81, 0x05,              // var int 133
                      0x45,                    // var int -5
                      0x45, 0x00, 0xC1, 0x7F,  // var triple: -5, 0, -255
                      0x99};                   // byte
  StorePage(2, page);
  ASSERT_EQ(BeginReadStoredPage(&state_, 2), 0);
  CommandReader reader = Reader();
  uint16_t word = 0;
  uint32_t value = 0;
  int32_t varint = 0;
  ASSERT_EQ(ReadCommandWord(&reader, &word), 0);
  EXPECT_EQ(word, 0x4142);
  ASSERT_EQ(ReadCommandLong(&reader, &value), 0);
  EXPECT_EQ(value, 0x01020304u);
  ASSERT_EQ(ReadCommandColour(&reader, &value), 0);
  EXPECT_EQ(value, 0x102030u);
  ASSERT_EQ(ReadCommandGray(&reader, &value), 0);
  EXPECT_EQ(value, 0x808080u);
  EXPECT_EQ(ReadCommandVarInt(&reader, &varint), 2);
  EXPECT_EQ(varint, 133);
  EXPECT_EQ(ReadCommandVarInt(&reader, &varint), 1);
  EXPECT_EQ(varint, -5);
  int16_t a = 0, b = 0, c = 0;
  EXPECT_EQ(ReadCommandVarTriple(&reader, &a, &b, &c), 4);
  EXPECT_EQ(a, -5);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, -255);
  uint8_t byte = 0;
  ASSERT_EQ(ReadCommandByte(&reader, &byte), 0);
  EXPECT_EQ(byte, 0x99);
  // The page ends here: end of data, not a read error.
  EXPECT_EQ(ReadCommandByte(&reader, &byte), -1);
  EXPECT_EQ(reader.endStatus, kReaderEndOfData);
}

TEST_F(PageStoreTest, BlocksLargerThanAChunkGoStraightToTheirDestination) {
  Bytes page(5000);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 13 + i / 256);
  StorePage(1, page);
  ASSERT_EQ(BeginReadStoredPage(&state_, 1), 0);
  CommandReader reader = Reader();
  uint8_t first = 0;
  ASSERT_EQ(ReadCommandByte(&reader, &first), 0);
  Bytes block(3500);
  ASSERT_EQ(ReadCommandBytes(&reader, block.data(), 3500), 0);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), page.begin() + 1));
  Bytes rest(page.size() - 3501);
  ASSERT_EQ(ReadCommandBytes(&reader, rest.data(), static_cast<uint32_t>(rest.size())), 0);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), page.begin() + 3501));
  EXPECT_EQ(ReadCommandBytes(&reader, rest.data(), 1), -1);
  EXPECT_EQ(reader.endStatus, kReaderEndOfData);
}

// Offsets of the page index are signed 32-bit: a store that would pass
// 2 GiB stops with a message before a page entry can wrap. The spool file
// is sparse, so no disk space is used.
TEST_F(PageStoreTest, StopsAtTheTwoGibibyteBoundary) {
  const auto host = velwin::HostPath(state_.spool.name);
  std::filesystem::resize_file(host, kSpoolFileLimit - 4);
  state_.spool.size = kSpoolFileLimit - 4;
  ASSERT_EQ(BeginStoredPage(&state_, 1), 0);
  ASSERT_EQ(OutputWriteLong(&state_, 0x01020304), 0);
  ASSERT_EQ(EndStoredPage(&state_), 0);
  PageOffsetEntry entry{};
  ASSERT_TRUE(GetPageOffsetEntry(&state_, 1, &entry));
  EXPECT_EQ(entry.start, static_cast<int32_t>(kSpoolFileLimit - 4));
  EXPECT_EQ(entry.end, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(std::filesystem::file_size(host), kSpoolFileLimit);

  ASSERT_EQ(BeginStoredPage(&state_, 2), 0);
  EXPECT_EQ(OutputWriteBytes(&state_, 3000, Bytes(3000).data()), -1);
  EXPECT_EQ(state_.spool.usable, 0);
  EXPECT_EQ(state_.spool.size, kSpoolFileLimit);
  EXPECT_EQ(std::filesystem::file_size(host), kSpoolFileLimit);
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  // Reading back the last page still works from the recorded offsets.
  state_.spool.usable = 1;
  state_.cursor.state = kCursorIdle;
  ASSERT_EQ(BeginReadStoredPage(&state_, 1), 0);
  CommandReader reader = Reader();
  uint32_t value = 0;
  ASSERT_EQ(ReadCommandLong(&reader, &value), 0);
  EXPECT_EQ(value, 0x01020304u);
}

TEST_F(PageStoreTest, PageCountsDoNotWrap) {
  state_.firstStoredPage = 0;
  state_.storedPageCount = 0xFFFF;
  EXPECT_EQ(BeginStoredPage(&state_, 0xFFFF), -1);
  EXPECT_EQ(BeginStoredPage(&state_, 0x10000), -1);
  EXPECT_EQ(state_.mode, kOutputDirect);
}

// The question's text comes from the outside string library: only its
// "%c" takes the drive letter, anything else stays text.
TEST_F(PageStoreTest, WriteFailureQuestionNamesTheDrive) {
  HMODULE strings = LoadLibraryW(u"velrenda_outputstr.dll");
  ASSERT_NE(strings, nullptr);
  struct Case {
    const char16_t* name;
    HMODULE library;
    std::u16string text;
    std::u16string caption;
  };
  const std::u16string builtIn =
      u"Unable to write to print file. \nCheck that you have sufficient disk space on %c drive. \n\n"
      u"Click \"OK\" to try again or \n\"Cancel\" to stop printing.";
  const Case cases[] = {
      {u"d:\\spool\\QVP1.tmp", strings, u"Drive D: is full (%s%n%d%%)", u"Print file"},
      {u"\\\\server\\share\\QVP1.tmp", strings, u"Drive  : is full (%s%n%d%%)", u"Print file"},
      {u"C:\\QVP1.tmp", nullptr, builtIn.substr(0, builtIn.find(u"%c")) + u"C" + builtIn.substr(builtIn.find(u"%c") + 2),
       u""},
  };
  for (const Case& c : cases) {
    PageStoreSpoolFile spool;
    std::char_traits<char16_t>::copy(spool.name, c.name, std::char_traits<char16_t>::length(c.name) + 1);
    spool.resourceLibrary = c.library;
    velwin::msgbox::ClearRecords();
    EXPECT_EQ(AskRetryWriteFailure(&spool), IDOK);
    const auto boxes = velwin::msgbox::Records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_ICONMASK), MB_OKCANCEL | MB_ICONINFORMATION);
  }
  FreeLibrary(strings);
}

TEST_F(PageStoreTest, AFailedWriteAskedWithOkContinuesWhereItStopped) {
  // The spool file's handle reopened for reading: writes fail until the
  // question's OK puts a writable handle back.
  const std::u16string name = state_.spool.name;
  CloseHandle(state_.spool.file);
  state_.spool.file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(state_.spool.file, INVALID_HANDLE_VALUE);
  int asked = 0;
  velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) {
    if (++asked == 1) {
      CloseHandle(state_.spool.file);
      state_.spool.file =
          CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    return IDOK;
  });
  const Bytes data = {1, 2, 3, 4, 5};
  EXPECT_EQ(SpoolFileWrite(&state_.spool, data.data(), 5), 5);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(state_.spool.size, 5u);
  EXPECT_EQ(std::filesystem::file_size(velwin::HostPath(name)), 5u);

  velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDCANCEL; });
  CloseHandle(state_.spool.file);
  state_.spool.file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(SpoolFileWrite(&state_.spool, data.data(), 5), -1);
  EXPECT_EQ(state_.spool.usable, 0);
  EXPECT_EQ(SpoolFileSeek(&state_.spool, 0), -1);  // an unusable file refuses everything
}

// A write that keeps failing (a full disk) is tried again a few times at
// most, whatever the answers, and once only when nobody is there to answer:
// the box's default OK is nobody's choice. The write's reason stays.
TEST_F(PageStoreTest, AWriteThatKeepsFailingStopsAsking) {
  struct Case {
    const char* name;
    bool answered;
    size_t questions;
  } cases[] = {
      {"a user who always answers OK", true, kWriteRetryLimit},
      {"nobody to answer", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputState state;
    state.mode = kOutputDirect;
    ASSERT_EQ(CreatePageIndex(&state, 1, kStoredPageInfoSize, 2), 0);
    velwin::msgbox::ClearRecords();
    // Reopened for reading: every write fails.
    const std::u16string name = state.spool.name;
    CloseHandle(state.spool.file);
    state.spool.file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The user gives up at last, so that a loop without a bound ends too.
    int asked = 0;
    if (c.answered)
      velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return ++asked < 50 ? IDOK : IDCANCEL; });
    else
      velwin::msgbox::SetPolicy({});
    const Bytes data = {1, 2, 3};
    SetLastError(0);
    EXPECT_EQ(SpoolFileWrite(&state.spool, data.data(), 3), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(velwin::msgbox::Records().size(), c.questions);
    EXPECT_EQ(state.spool.usable, 0);
    velwin::msgbox::SetPolicy({});
  }
}

}  // namespace

namespace {

// A spool file left by a job that never ended is removed when a later job
// starts clean; the file of a job that ended is no longer registered.
TEST_F(PageStoreTest, AStaleSpoolFileIsRemovedAtTheNextCleanStart) {
  SetTempFileRegistryBase(u"Software\\VelTest\\");
  OutputState crashed;
  crashed.mode = kOutputDirect;
  ASSERT_EQ(CreatePageIndex(&crashed, 1, kStoredPageInfoSize, 1), 0);
  const std::filesystem::path left = velwin::HostPath(crashed.spool.name);
  CloseHandle(crashed.spool.file);
  crashed.spool = PageStoreSpoolFile{};  // the job's process ended here
  ASSERT_TRUE(std::filesystem::exists(left));

  const std::filesystem::path ours = velwin::HostPath(state_.spool.name);
  ASSERT_EQ(DeleteSpoolFile(&state_.spool), 0);
  std::ofstream(ours).put('x');  // a later file of the same name is not ours to remove

  PageStoreSpoolFile next;
  ASSERT_EQ(InitSpoolFile(&next, nullptr, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(ours));
}

}  // namespace
