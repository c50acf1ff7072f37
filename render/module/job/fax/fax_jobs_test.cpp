// Fax transmissions on the emulated machine: each destination's raw job
// holds its own bytes only, a job that cannot be opened takes no bytes,
// the per-destination loop sends every destination whatever became of
// the others,
// each destination's trailer lists its own pages only, the destinations
// come from a block on the context's private heap and the cover form file
// is copied whole.
#include "module/job/fax/fax_jobs.h"

#include "module/graphics/page_composer.h"
#include "jobheader/faxblock/fax_block.h"
#include "module/entry/escapes/escape_dispatch.h"
#include "module/job/fax/fax_cover_page.h"
#include "module/job/fax/fax_transmission.h"
#include "module/job/jobsettings/print_job_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/fax_block.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/recording_library.h"
#include "velwin/memory.h"

namespace fax_jobs_test {

// Sets up an emulated printer whose handle plays the document's own, an empty output state and a
// document name. The tests drive open, write and close through the shared state and then compare
// the bytes the spooler holds for each job.
class FaxJobs : public PrinterFixture {
 protected:
  void SetUp() override {
    AddPrinter({u"corvus.ddd"});
    ASSERT_TRUE(plugin_.Bind());
    devdata_.printer = printer_;
    devdata_.output.state.reset(new OutputState());
    const std::u16string name = u"Fax document";
    std::copy(name.begin(), name.end(), devdata_.jobSettings.documentName.begin());
  }
  void TearDown() override {
    devdata_.output.state.reset();
    // Destroying the heap also frees any block a test left on it. Only tests that need a heap
    // create one.
    if (devdata_.heap != nullptr) HeapDestroy(devdata_.heap);
    PrinterFixture::TearDown();
  }

  OutputState& State() { return *devdata_.output.state; }

  // The spooled jobs' documents and bytes, in job order.
  std::vector<std::pair<std::u16string, std::string>> Jobs() {
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only reports the size needed; 0 means that there are no
    // jobs.
    EnumJobsW(printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumJobsW(printer_, 0, 100, 1, buffer.data(), needed, &needed, &count)) return {};
    std::vector<std::pair<std::u16string, std::string>> jobs;
    const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      // A job without data is listed with an empty string, so it still counts as a job.
      const auto data = velwin::spooler::ReadJobData(u"P", info[i].JobId);
      jobs.emplace_back(info[i].pDocument, data ? std::string(data->begin(), data->end()) : std::string());
    }
    return jobs;
  }

  // Gives the number of bytes taken, or -1 when the output's mode refuses them.
  int Write(const std::string& text) {
    return OutputWriteBytes(&State(), static_cast<uint32_t>(text.size()), text.data());
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(FaxJobs, EachDestinationGetsItsOwnJob) {
  for (const char* bytes : {"first destination", "second destination", "third destination"}) {
    ASSERT_EQ(OpenFaxTransmissionJob(&devdata_), 0);
    EXPECT_EQ(State().mode, kOutputDirect);
    // The job must have a handle of its own; the document's would mix the destinations.
    EXPECT_NE(State().printer, printer_);
    EXPECT_EQ(Write(bytes), static_cast<int>(std::strlen(bytes)));
    ASSERT_EQ(CloseFaxTransmissionJob(&devdata_), 0);
    EXPECT_EQ(State().printer, nullptr);
    EXPECT_EQ(State().mode, kOutputNone);
  }
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0], (std::pair<std::u16string, std::string>{u"Fax document", "first destination"}));
  EXPECT_EQ(jobs[1].second, "second destination");
  EXPECT_EQ(jobs[2].second, "third destination");
}

// Bytes left in the buffer belong to the previous destination: a new job
// starts empty, and when it cannot be opened nothing is written anywhere.
TEST_F(FaxJobs, AFailedDestinationTakesNoBytesAndGivesNoneAway) {
  ASSERT_EQ(OpenFaxTransmissionJob(&devdata_), 0);
  ASSERT_EQ(Write("first"), 5);
  HANDLE first = State().printer;
  State().bufferFill = 3;  // as if a flush had been cut short
  // Without a printer no further job can be opened, which forces the failure.
  devdata_.printer = nullptr;
  EXPECT_EQ(OpenFaxTransmissionJob(&devdata_), -1);
  EXPECT_EQ(State().mode, kOutputNone);
  EXPECT_EQ(Write("lost"), -1);
  devdata_.printer = printer_;
  // Puts the first job's handle back by hand, because the failed open only changed the mode.
  State().printer = first;
  State().mode = kOutputDirect;
  // The first "first" was still in the buffer. Setting the fill to 0 discards it, so the write
  // below puts the text into the job once, not twice.
  State().bufferFill = 0;
  EXPECT_EQ(Write("first"), 5);
  ASSERT_EQ(CloseFaxTransmissionJob(&devdata_), 0);
  ASSERT_EQ(OpenFaxTransmissionJob(&devdata_), 0);
  EXPECT_EQ(State().bufferFill, 0u);
  ASSERT_EQ(Write("second"), 6);
  ASSERT_EQ(CloseFaxTransmissionJob(&devdata_), 0);
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].second, "first");
  EXPECT_EQ(jobs[1].second, "second");
}

TEST_F(FaxJobs, TheDocumentsOwnJobIsClosedAsOutput) {
  // The same handle in the state and in the context marks the document's own job, and closing then
  // takes the path through CloseOutput.
  State().printer = printer_;
  State().mode = kOutputDirect;
  EXPECT_EQ(CloseFaxTransmissionJob(&devdata_), 0);
  EXPECT_EQ(State().printer, nullptr);
  EXPECT_EQ(State().mode, kOutputNone);
  // The state's handle is now null and no longer equals the document's, so the close finds no job
  // and fails.
  EXPECT_EQ(CloseFaxTransmissionJob(&devdata_), -1) << "nothing left to close";
}

TEST_F(FaxJobs, DestinationsComeFromTheHeapBlock) {
  FaxDestinationRecord record;
  EXPECT_EQ(GetFaxDestination(&devdata_, 0, &record), -1) << "no block";
  devdata_.heap = HeapCreate(0, 0, 0);
  ASSERT_NE(devdata_.heap, nullptr);
  const std::size_t size = kFaxBlockHeaderSize + 2 * kFaxEntrySize;
  auto* block = static_cast<uint8_t*>(HeapAlloc(devdata_.heap, HEAP_ZERO_MEMORY, size));
  ASSERT_NE(block, nullptr);
  // The low byte of the count is enough, since the rest of the block is zeroed.
  block[kFaxBlockCountOffset] = 3;  // one more than the block holds
  WriteStoredText(std::span<uint8_t>(block, size), kFaxHeaderText1Offset, kFaxHeaderText1Chars, u"Common");
  // Written relative to the second entry, index 1: its number starts 2 bytes into the entry and
  // has room for 129 characters.
  WriteStoredText(std::span<uint8_t>(block + kFaxBlockHeaderSize + kFaxEntrySize, kFaxEntrySize), 2, 129, u"555");
  devdata_.faxData = block;
  ASSERT_EQ(GetFaxDestination(&devdata_, 1, &record), 0);
  EXPECT_EQ(record.FaxNumber(), u"555");
  EXPECT_EQ(record.HeaderText1(), u"Common");
  // Index 2 is below the count of 3, but its entry would start exactly at the block's end, so the
  // size check refuses it.
  EXPECT_EQ(GetFaxDestination(&devdata_, 2, &record), -1) << "beyond the block";
  // The test made the block itself, so it takes it out of the context before freeing it.
  devdata_.faxData = nullptr;
  HeapFree(devdata_.heap, 0, block);
}

// The plug-in's block through the module's escape: kept only in fax mode
// and only when its size is its count's; it fixes the request, and a new
// one replaces it.
TEST_F(FaxJobs, TheFaxDataEscapeFixesTheRequest) {
  devdata_.heap = HeapCreate(0, 0, 0);
  ASSERT_NE(devdata_.heap, nullptr);
  const std::string text = "@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@FANU=456{20}{30}\"\n"
                           "@PJL SET JOBATTR=\"@DESE=09:05\"\n";
  // Two number lines make two entries, and the time line turns on delayed sending. The last
  // argument asks for covers.
  const std::vector<uint8_t> block = Qvpf::BuildFaxJobBlock(text, "Office", false);
  EXPECT_EQ(RunEscape(&devdata_, 0x5045, static_cast<ULONG>(block.size()), block.data(), 0, nullptr), 0)
      << "outside fax mode nothing is kept";
  EXPECT_EQ(devdata_.faxData, nullptr);
  devdata_.faxMode = 1;
  // One byte short of the header and two entries. The escape passes on the result of taking the
  // block: 0 ignored, -1 refused, 1 taken.
  EXPECT_EQ(RunEscape(&devdata_, 0x5045, static_cast<ULONG>(block.size() - 1), block.data(), 0, nullptr), -1);
  EXPECT_EQ(RunEscape(&devdata_, 0x5045, 0, nullptr, 0, nullptr), -1);
  EXPECT_EQ(devdata_.faxData, nullptr);
  ASSERT_EQ(RunEscape(&devdata_, 0x5045, static_cast<ULONG>(block.size()), block.data(), 0, nullptr), 1);
  EXPECT_EQ(devdata_.faxRequest.destinationCount, 2);
  EXPECT_EQ(devdata_.faxRequest.delayedSend, 1);
  EXPECT_EQ(devdata_.faxRequest.coverPage, 0);
  EXPECT_FALSE(SendsFaxPerDestination(&devdata_)) << "without covers one job goes to every recipient";
  FaxDestinationRecord record;
  ASSERT_EQ(GetFaxDestination(&devdata_, 1, &record), 0);
  EXPECT_EQ(record.FaxNumber(), u"456");
  EXPECT_EQ(record.FirstText(), u"") << "the name line sums up two recipients";

  // A single recipient with a cover. Taking it frees the two-entry block, and the request is fixed
  // anew, so the delayed sending of the first block is gone.
  const std::vector<uint8_t> one = Qvpf::BuildFaxJobBlock("@PJL SET JOBATTR=\"@FANU=789{20}{30}\"\n", "Ann", true);
  ASSERT_EQ(RunEscape(&devdata_, 0x5045, static_cast<ULONG>(one.size()), one.data(), 0, nullptr), 1);
  EXPECT_EQ(devdata_.faxRequest.destinationCount, 1);
  EXPECT_EQ(devdata_.faxRequest.delayedSend, 0);
  EXPECT_EQ(devdata_.faxRequest.coverPage, 1);
  ASSERT_EQ(GetFaxDestination(&devdata_, 0, &record), 0);
  EXPECT_EQ(record.FaxNumber(), u"789");
  // With one recipient the name belongs to it alone and is kept in its entry.
  EXPECT_EQ(record.FirstText(), u"Ann");
  ClearFaxJobData(&devdata_);
  EXPECT_EQ(devdata_.faxData, nullptr);
  EXPECT_EQ(devdata_.faxRequest.destinationCount, 0);
}

TEST_F(FaxJobs, CoverFieldsFromTheSettings) {
  plugin_.SetValues({{1804, 1}, {379, 1}, {1807, 2}, {1808, 1}, {1809, 1}});
  // The field has room for four characters and the terminator, so "1234" is left.
  plugin_.SetString(1805, u"12345678");  // longer than its field
  plugin_.SetString(1821, u"Comments");
  const FaxCoverFields one = ReadFaxCoverFields(&devdata_, 1);
  EXPECT_EQ(one.variant, 1);
  // Setting 379 is 1, yet the flag is forced to 0 for one destination. The last check reads the
  // same settings for two and gets 1.
  EXPECT_EQ(one.multiDestination, 0) << "one destination";
  EXPECT_EQ(one.choice1807, 2);
  EXPECT_EQ(one.dialPrefixSwitch, 1);
  EXPECT_EQ(std::u16string(one.text1805), u"1234");
  EXPECT_EQ(std::u16string(one.text1821), u"Comments");
  // A text that was never set reads as empty.
  EXPECT_EQ(std::u16string(one.text1806), u"");
  EXPECT_EQ(ReadFaxCoverFields(&devdata_, 2).multiDestination, 1);
}

// The cover form holds command records: a page the library draws at once
// gets them played (records cross the file's read blocks), a dump file
// gets them whole; bytes that are no records fail the cover.
TEST_F(FaxJobs, CoverFormFileGoesOutByTheOutputMode) {
  std::string form;
  // The literal is split because a hex escape takes every hex digit that follows, and the 'A' of
  // "AJ" would become part of \x02. The form has 7000 * 6 = 42000 bytes, more than two read
  // blocks. Records are 3 bytes long and 16384 leaves a remainder of 1, so the first block ends
  // one byte into a record.
  for (int i = 0; i < 7000; ++i) form += std::string("AK\x02" "AJ\x01", 6);
  std::filesystem::create_directories(root() / "c" / "forms");
  std::ofstream(root() / "c" / "forms" / "cover.dat", std::ios::binary) << form;
  std::ofstream(root() / "c" / "forms" / "text.dat", std::ios::binary) << "not records";
  State().session = recording_library::NewSession();
  recording_library::Log().clear();
  ASSERT_EQ(OpenFaxTransmissionJob(&devdata_), 0);
  EXPECT_EQ(CopyFaxCoverFile(&devdata_, u"C:\\forms\\missing.dat"), -1);
  EXPECT_EQ(CopyFaxCoverFile(&devdata_, u"C:\\forms\\cover.dat"), 0);
  EXPECT_EQ(CopyFaxCoverFile(&devdata_, u"C:\\forms\\text.dat"), -1);
  ASSERT_EQ(CloseFaxTransmissionJob(&devdata_), 0);
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  // In direct mode the records are played as library calls, so the raw job gets none of their
  // bytes.
  EXPECT_EQ(jobs[0].second, "") << "no record in the library's stream";
  const auto& log = recording_library::Log();
  // Each pair of records gives one call of each kind. A record lost or misread at a block boundary
  // would change these counts.
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetDrawMode 2"), 7000);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetFillMode 1"), 7000);

  const std::filesystem::path dump = root() / "cover.dump";
  // From here on the output goes to a dump file, where the same form has to arrive byte for byte
  // and without any library call.
  ASSERT_EQ(OpenDumpFile(&State(), dump.u16string().c_str()), 0);
  recording_library::Log().clear();
  EXPECT_EQ(CopyFaxCoverFile(&devdata_, u"C:\\forms\\cover.dat"), 0);
  // Closed before it is read back, so that buffered bytes are in the file.
  ASSERT_EQ(CloseDumpFile(&State()), 0);
  std::ifstream in(dump, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), form);
  EXPECT_TRUE(recording_library::Log().empty());
  EndGraphicsSession(&State());
}

// The loop's steps mark the output so each job shows what went into it.
int gFailBeginAt = -1;
// Starts at -1, which is neither of the flag's values, so the 0 expected later can only come from
// a step that ran.
int32_t gCacheSeen = -1;

// Turns the byte count into a step's result: 0 only if the output took the whole text.
int Mark(DEVDATA* devdata, const std::string& text) {
  const int n = OutputWriteBytes(devdata->output.state.get(), static_cast<uint32_t>(text.size()), text.data());
  return n == static_cast<int>(text.size()) ? 0 : -1;
}
int BeginStep(DEVDATA* devdata, int index) {
  gCacheSeen = devdata->output.composer->cache.valid;
  // The mark is written before the chosen failure, so the job of a failed destination still shows
  // its header.
  if (Mark(devdata, "header" + std::to_string(index) + "|") != 0) return -1;
  return index == gFailBeginAt ? -1 : 0;
}
int CoverStep(DEVDATA* devdata, const FaxDestinationRecord& destination) {
  // The number is narrowed character by character, which is enough for the digits used here.
  const std::u16string number = destination.FaxNumber();
  return Mark(devdata, "cover " + std::string(number.begin(), number.end()) + "|");
}
int HeldStep(DEVDATA* devdata) { return Mark(devdata, "pages|"); }
int EndStep(DEVDATA* devdata) {
  return Mark(devdata, "end");
}

// Adds what the per-destination loop needs to the plain fixture: a composer with its cache on, fax
// mode, and a request with both a cover page and a cover paper. Each test then fills the block,
// opens the document's own job, runs the loop and compares the jobs sent.
class FaxLoop : public FaxJobs {
 protected:
  void SetUp() override {
    FaxJobs::SetUp();
    gFailBeginAt = -1;
    devdata_.output.composer.reset(new PageComposer);
    devdata_.output.composer->cache.valid = 1;
    devdata_.faxMode = 1;
    devdata_.faxRequest.coverPaperGiven = 1;
    devdata_.faxRequest.coverPage = 1;
  }
  void TearDown() override {
    // The pointer is dropped first because the base class then destroys the heap the block lives
    // on.
    devdata_.faxData = nullptr;
    devdata_.output.composer.reset();
    FaxJobs::TearDown();
  }

  // A fax data block holding `held` destinations with the numbers 5550,
  // 5551, ...; the request asks for `asked`.
  void FillBlock(int held, uint16_t asked) {
    // A heap that exists is used again, so a test can fill several blocks; the earlier ones go
    // with the heap. Holding fewer entries than asked for makes the last destinations unreadable.
    if (devdata_.heap == nullptr) devdata_.heap = HeapCreate(0, 0, 0);
    ASSERT_NE(devdata_.heap, nullptr);
    devdata_.faxData = fax_block_testing::NewFaxBlock(devdata_.heap, held, asked);
    ASSERT_NE(devdata_.faxData, nullptr);
    devdata_.faxRequest.destinationCount = asked;
  }

  // The document's own job, as the spooler opened it for the document.
  void OpenOwnJob() {
    DOC_INFO_1W doc{};
    doc.pDocName = const_cast<LPWSTR>(u"Fax document");
    doc.pDatatype = const_cast<LPWSTR>(u"RAW");
    ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    ASSERT_TRUE(StartPagePrinter(printer_));
    // Gives the state the document's handle, so the first destination is written into this job and
    // only the later ones open further jobs.
    State().printer = printer_;
    State().mode = kOutputDirect;
  }
  std::vector<std::string> SentJobs() {
    // The results are ignored, because the loop may already have ended the document's job.
    EndPagePrinter(printer_);
    EndDocPrinter(printer_);
    std::vector<std::string> sent;
    for (const auto& job : Jobs()) sent.push_back(job.second);
    return sent;
  }

  // In calling order: the header, the cover, the held pages and the end. The last two steps are
  // left out.
  static constexpr FaxJobSteps kSteps{BeginStep, CoverStep, HeldStep, EndStep, nullptr, nullptr};
};

TEST_F(FaxLoop, EveryDestinationGetsItsOwnJobWithHeaderCoverAndPages) {
  FillBlock(3, 3);
  OpenOwnJob();
  ASSERT_EQ(OutputFaxJobs(&devdata_, kSteps), 0);
  // The flag was 1 before the loop, so a 0 seen by the first step shows that the loop turned it
  // off.
  EXPECT_EQ(gCacheSeen, 0) << "the composer's cache is off during the loop";
  EXPECT_EQ(devdata_.output.composer->cache.valid, 1) << "and restored after it";
  EXPECT_EQ(State().printer, nullptr);
  EXPECT_EQ(SentJobs(), (std::vector<std::string>{"header0|cover 5550|pages|end", "header1|cover 5551|pages|end",
                                                  "header2|cover 5552|pages|end"}));
}

// Destination i's job holds i + 1 pages i cm wider than A4; its trailer is
// the job-information block as the job's end writes it.
int gDestination = 0;
int InfoBeginStep(DEVDATA* devdata, int index) {
  gDestination = index;
  return Mark(devdata, "header" + std::to_string(index) + "|");
}
int InfoHeldStep(DEVDATA* devdata) {
  // Paper sizes are in tenths of a millimetre: destination 2 gets 2300 and so appears in its
  // trailer as 230.0.
  devdata->pageLayout.outputPaper.width = static_cast<int16_t>(2100 + 100 * gDestination);
  devdata->pageLayout.outputPaper.height = 2970;
  devdata->jobPage.pageSetupMode = 2;
  for (int page = 0; page <= gDestination; ++page)
    if (AddJobInfoPage(devdata, false) != 0) return -1;
  return 0;
}
int InfoEndStep(DEVDATA* devdata) {
  // The record has to be filled from the pages just added before its text is appended.
  FillPrintJobInfoRecord(devdata);
  // The bytes are the PJL exit sequence, which opens the trailer, and the line added below ends
  // the job.
  std::vector<uint8_t> text = {0x1B, '%', '-', '1', '2', '3', '4', '5', 'X'};
  AppendJobInfoComment(devdata->jobInformation, &text);
  return Mark(devdata, std::string(text.begin(), text.end()) + "@PJL EOJ\n");
}

TEST_F(FaxLoop, EachDestinationsTrailerListsItsOwnPages) {
  FillBlock(3, 3);
  plugin_.SetValues({{12, 1}, {18, 0}, {270, 2}, {8205, 0x03000000}});
  devdata_.jobSettings.colorMode = kJobColorColor;
  devdata_.pageLayout.paperSource = 1;
  devdata_.pageLayout.pagesPerSheet = 1;
  // The record has to exist before the loop, whose steps add pages to it.
  ASSERT_EQ(CreatePrintJobInfoRecord(&devdata_), 0);
  OpenOwnJob();
  // No cover step is given, so the cover page is switched off in the request below; otherwise each
  // destination would fail.
  const FaxJobSteps steps{InfoBeginStep, nullptr, InfoHeldStep, InfoEndStep, nullptr, nullptr};
  devdata_.faxRequest.coverPage = 0;
  const int result = OutputFaxJobs(&devdata_, steps);
  // Freed before the result is checked, since a failed assertion leaves the test at once.
  FreePrintJobInfoRecord(&devdata_);
  ASSERT_EQ(result, 0);
  const auto sent = SentJobs();
  ASSERT_EQ(sent.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("destination " + std::to_string(i));
    const std::string header = "header" + std::to_string(i) + "|";
    ASSERT_EQ(sent[i].rfind(header, 0), 0u);
    const auto trailer = Qvpf::testing::CheckPjlTrailer(sent[i].substr(header.size()), 3, 3);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    // The counts must be 1, 2 and 3. If pages carried over from one destination to the next, they
    // would be 1, 3 and 6.
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), std::to_string(i + 1));
    const std::string size = "SIZE[" + std::to_string(210 + 10 * i) + ".0X297.0]";
    ASSERT_EQ(trailer.pages.size(), static_cast<size_t>(i + 1));
    for (const std::string& page : trailer.pages) EXPECT_EQ(page.rfind(size, 0), 0u) << page;
  }
}

TEST_F(FaxLoop, WithoutCoverPagesNoDestinationIsRead) {
  devdata_.faxRequest.coverPage = 0;
  // The loop takes the number of jobs from the request alone. With covers on, the absent block
  // would make each destination fail.
  devdata_.faxRequest.destinationCount = 2;  // no fax data block at all
  OpenOwnJob();
  ASSERT_EQ(OutputFaxJobs(&devdata_, kSteps), 0);
  EXPECT_EQ(SentJobs(), (std::vector<std::string>{"header0|pages|end", "header1|pages|end"}));
}

// A failed destination fails the document's end, keeps whatever it wrote
// in its own job, and never sends bytes into another destination's job.
TEST_F(FaxLoop, AFailedDestinationLeavesTheOthersIntact) {
  struct {
    const char* name;
    int held;
    int failBeginAt;
    std::vector<std::string> jobs;
  } cases[] = {
      {"a step of the second fails", 3, 1,
       {"header0|cover 5550|pages|end", "header1|cover 5551|pages|end", "header2|cover 5552|pages|end"}},
      {"the last is missing from the block", 2, -1,
       {"header0|cover 5550|pages|end", "header1|cover 5551|pages|end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The spooler also keeps the jobs of the case before, so only those after this count are
    // compared.
    const auto before = static_cast<std::ptrdiff_t>(Jobs().size());
    FillBlock(c.held, 3);
    gFailBeginAt = c.failBeginAt;
    OpenOwnJob();
    EXPECT_EQ(OutputFaxJobs(&devdata_, kSteps), -1);
    // The cache must come back on after a failure too.
    EXPECT_EQ(devdata_.output.composer->cache.valid, 1);
    const auto sent = SentJobs();
    ASSERT_GE(static_cast<std::ptrdiff_t>(sent.size()), before);
    EXPECT_EQ(std::vector<std::string>(sent.begin() + before, sent.end()), c.jobs);
  }
}

TEST_F(FaxLoop, ACoverPageThatCannotBeDrawnFailsEachDestination) {
  FillBlock(2, 2);
  OpenOwnJob();
  FaxJobSteps steps = kSteps;
  // With a cover wanted and no step to draw it, the header and pages of each destination still go
  // out, but the loop reports a failure.
  steps.coverPage = nullptr;
  EXPECT_EQ(OutputFaxJobs(&devdata_, steps), -1);
  EXPECT_EQ(SentJobs(), (std::vector<std::string>{"header0|pages|end", "header1|pages|end"}));
  EXPECT_EQ(DefaultFaxJobSteps().coverPage, &OutputFaxCoverPage);
}

TEST_F(FaxLoop, OnlyAFaxWithItsOwnCoverPaperIsSentPerDestination) {
  EXPECT_TRUE(SendsFaxPerDestination(&devdata_));
  // Fax mode and the cover paper are both required, so each is taken away in turn while the other
  // stays.
  devdata_.faxRequest.coverPaperGiven = 0;
  EXPECT_FALSE(SendsFaxPerDestination(&devdata_));
  devdata_.faxRequest.coverPaperGiven = 1;
  devdata_.faxMode = 0;
  EXPECT_FALSE(SendsFaxPerDestination(&devdata_));
  EXPECT_EQ(OutputFaxJobs(nullptr), -1);
}

}  // namespace fax_jobs_test
