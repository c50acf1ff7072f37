// The fax cover page on the emulated machine with the sample's device
// data: every destination's job carries one cover page whose texts, drawn
// by the library, are that destination's own name and number, the page is a sheet of its
// own in the library, and the first page of a fax without its own cover
// paper sends the first destination's cover at once.
#include "module/job/fax/fax_cover_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "module/context/paper_records.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/entry/module_services.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/document_calls.h"
#include "module/job/fax/fax_transmission.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/fax_block.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/recording_library.h"
#include "velwin/memory.h"

namespace fax_cover_page_test {

using recording_library::Log;

// A text run of the cover: where it stands (pixels) and what it says.
struct TextRun {
  float x, y;
  std::string text;
};

// The cover texts the library drew, a list a page: each DrawCodeFont of
// the log ("DrawCodeFont x y mode count pitches type alignment text")
// after a page's StartPage.
std::vector<std::vector<TextRun>> DrawnCovers() {
  std::vector<std::vector<TextRun>> pages;
  for (const std::string& call : Log()) {
    if (call.rfind("StartPage ", 0) == 0) pages.emplace_back();
    if (call.rfind("DrawCodeFont ", 0) != 0 || pages.empty()) continue;
    std::istringstream in(call);
    std::string name, skip;
    TextRun run{};
    in >> name >> run.x >> run.y;
    for (int i = 0; i < 5; ++i) in >> skip;
    std::getline(in >> std::ws, run.text);
    pages.back().push_back(run);
  }
  return pages;
}

bool Shows(const std::vector<TextRun>& runs, const std::string& text) {
  for (const TextRun& run : runs)
    if (run.text == text) return true;
  return false;
}

int Count(const char* name) {
  int n = 0;
  for (const std::string& call : Log())
    if (call == name || call.rfind(std::string(name) + " ", 0) == 0) ++n;
  return n;
}

class FaxCoverPage : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    CopyDriverFiles(std::filesystem::path(VEL_SAMPLES) / "corvus", {"corvus.ddd", "corvus.cdd"});
    AddPrinter({u"corvus.ddd", u"corvus.cdd"});
    plugin_.SetValues({{20, 600}, {21, 600}});
    plugin_.SetString(1820, u"Quarterly figures");
    devdata_.printer = printer_;
    devdata_.deviceData = OpenDeviceData(printer_);
    ASSERT_NE(devdata_.deviceData, nullptr);
    devdata_.heap = HeapCreate(0, 0, 0);
    devdata_.output.state.reset(new OutputState);
    devdata_.output.state->session = recording_library::NewSession();
    devdata_.output.composer.reset(new PageComposer);
    devdata_.output.composer->output = devdata_.output.state.get();
    devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
    devdata_.pageLayout.resolutionX = devdata_.pageLayout.resolutionY = 600;
    devdata_.faxMode = 1;
    devdata_.faxRequest.coverPage = 1;
    const std::u16string name = u"Fax document";
    std::copy(name.begin(), name.end(), devdata_.jobSettings.documentName.begin());
    Log().clear();
  }
  void TearDown() override {
    if (devdata_.faxData != nullptr) HeapFree(devdata_.heap, 0, devdata_.faxData);
    devdata_.faxData = nullptr;
    devdata_.output.composer.reset();
    devdata_.output.state.reset();
    if (devdata_.deviceData != nullptr) CloseDeviceData(devdata_.deviceData);
    devdata_.deviceData = nullptr;
    HeapDestroy(devdata_.heap);
    PrinterFixture::TearDown();
  }

  // Destinations named Alice, Bob, ... with the numbers 5550, 5551, ...
  void FillBlock(int count) {
    devdata_.faxData = fax_block_testing::NewFaxBlock(devdata_.heap, count, static_cast<uint16_t>(count), kNames);
    ASSERT_NE(devdata_.faxData, nullptr);
    devdata_.faxRequest.destinationCount = static_cast<uint16_t>(count);
  }

  void OpenOwnJob() {
    DOC_INFO_1W doc{};
    doc.pDocName = const_cast<LPWSTR>(u"Fax document");
    doc.pDatatype = const_cast<LPWSTR>(u"RAW");
    ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    ASSERT_TRUE(StartPagePrinter(printer_));
    devdata_.output.state->printer = printer_;
    devdata_.output.state->mode = kOutputDirect;
  }

  // The bytes of every job the printer received, in job order.
  std::vector<std::string> SentJobs() {
    FlushOutputBuffer(devdata_.output.state.get());
    EndPagePrinter(printer_);
    EndDocPrinter(printer_);
    DWORD needed = 0, count = 0;
    EnumJobsW(printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumJobsW(printer_, 0, 100, 1, buffer.data(), needed, &needed, &count)) return {};
    std::vector<std::string> jobs;
    const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      const auto data = velwin::spooler::ReadJobData(u"P", info[i].JobId);
      jobs.emplace_back(data ? std::string(data->begin(), data->end()) : std::string());
    }
    return jobs;
  }

  static constexpr const char16_t* kNames[] = {u"Alice", u"Bob", u"Carol"};
  FakeVelrender plugin_;
  DEVDATA devdata_;
};

int MarkHeader(DEVDATA* devdata, int index) {
  const std::string text = "header" + std::to_string(index) + "|";
  return OutputWriteBytes(devdata->output.state.get(), static_cast<uint32_t>(text.size()), text.data()) > 0 ? 0 : -1;
}
int MarkPages(DEVDATA* devdata) {
  recording_library::Note("pages");
  return OutputWriteBytes(devdata->output.state.get(), 6, "|pages") == 6 ? 0 : -1;
}
int MarkEnd(DEVDATA* devdata) { return OutputWriteBytes(devdata->output.state.get(), 4, "|end") == 4 ? 0 : -1; }

// The jobs the library was started for, and how often it was ended.
std::vector<HANDLE> gLibraryJobs;
int gLibraryEnds = 0;
int BindLibrary(DEVDATA* devdata) {
  OutputState* state = devdata->output.state.get();
  EndGraphicsSession(state);
  state->session = recording_library::NewSession();
  gLibraryJobs.push_back(state->printer);
  return 0;
}
int ReleaseLibrary(DEVDATA* devdata) {
  ++gLibraryEnds;
  return EndGraphicsSession(devdata->output.state.get());
}

TEST_F(FaxCoverPage, EachDestinationsJobCarriesItsOwnCover) {
  devdata_.faxRequest.coverPaperGiven = 1;
  FillBlock(3);
  OpenOwnJob();
  const FaxJobSteps steps{MarkHeader, DefaultFaxJobSteps().coverPage, MarkPages, MarkEnd, BindLibrary, ReleaseLibrary};
  gLibraryJobs.clear();
  gLibraryEnds = 0;
  ASSERT_EQ(OutputFaxJobs(&devdata_, steps), 0);
  // The library is started for each further job and ended before it closes.
  ASSERT_EQ(gLibraryJobs.size(), 2u);
  EXPECT_NE(gLibraryJobs[0], printer_);
  EXPECT_NE(gLibraryJobs[1], printer_);
  EXPECT_NE(gLibraryJobs[0], gLibraryJobs[1]);
  EXPECT_EQ(gLibraryEnds, 2);
  const auto jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 3u);
  const auto covers = DrawnCovers();
  ASSERT_EQ(covers.size(), 3u);
  // The cover comes before the held pages.
  for (auto page = std::find(Log().begin(), Log().end(), "pages"); page != Log().end();
       page = std::find(page + 1, Log().end(), "pages"))
    EXPECT_EQ((page - 1)->rfind("EndPage", 0), 0u) << *(page - 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string& job = jobs[static_cast<std::size_t>(i)];
    // The texts went to the library: the job holds no record of the module's.
    EXPECT_EQ(job, "header" + std::to_string(i) + "||pages|end");
    const auto& runs = covers[static_cast<std::size_t>(i)];
    for (int other = 0; other < 3; ++other) {
      const std::u16string name = kNames[other];
      EXPECT_EQ(Shows(runs, std::string(name.begin(), name.end())), other == i) << other;
      EXPECT_EQ(Shows(runs, "555" + std::to_string(other)), other == i) << other;
    }
    EXPECT_TRUE(Shows(runs, "Quarterly figures"));
    // Texts stand where their rows place them: the name 68.0 mm in and
    // 66.9 mm down, at 600 dpi.
    for (const TextRun& run : runs) {
      const std::u16string name = kNames[i];
      if (run.text != std::string(name.begin(), name.end())) continue;
      EXPECT_NEAR(run.x, 680 * 600 / 254.0f, 0.5f);
      EXPECT_NEAR(run.y, 669 * 600 / 254.0f, 0.5f);
    }
  }
  // One sheet of its own for each cover.
  EXPECT_EQ(Count("StartPage"), 3);
  EXPECT_EQ(Count("ShowPage"), 3);
  EXPECT_EQ(Count("EndPage"), 3);
  EXPECT_EQ(devdata_.jobPage.jobFlags & (kJobSideOpen | kJobLogicalPageOpen), 0u);
}

// A cover-only fax with its own cover paper: the first page only counts
// the cover, and each destination's job is its cover alone.
TEST_F(FaxCoverPage, ACoverOnlyFaxSendsEachDestinationItsCoverAlone) {
  devdata_.faxRequest.coverPaperGiven = 1;
  devdata_.faxRequest.coverOnly = 1;
  FillBlock(2);
  OpenOwnJob();
  ASSERT_EQ(OutputFirstFaxCover(&devdata_), 0);
  EXPECT_EQ(devdata_.jobPage.logicalPageCount, 1);
  EXPECT_EQ(Count("ShowPage"), 0) << "nothing goes out before the document's end";
  const FaxJobSteps steps{MarkHeader, DefaultFaxJobSteps().coverPage, MarkPages, MarkEnd, BindLibrary, ReleaseLibrary};
  ASSERT_EQ(OutputFaxJobs(&devdata_, steps), 0);
  const auto jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 2u);
  const auto covers = DrawnCovers();
  ASSERT_EQ(covers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string& job = jobs[static_cast<std::size_t>(i)];
    EXPECT_EQ(job.find("|pages"), std::string::npos);
    EXPECT_EQ(job.substr(job.size() - 4), "|end");
    const std::u16string name = kNames[i];
    EXPECT_TRUE(Shows(covers[static_cast<std::size_t>(i)], std::string(name.begin(), name.end())));
  }
  EXPECT_EQ(Count("ShowPage"), 2);
}

// A cover that cannot be drawn fails its destination and the document's
// end without aborting the job: every destination is still tried with the
// job's composer.
TEST_F(FaxCoverPage, AFailedCoverInTheLoopLeavesTheJobToTheOthers) {
  devdata_.faxRequest.coverPaperGiven = 1;
  devdata_.faxRequest.coverTextKind = kFaxCoverFromForm;  // the form file is missing
  FillBlock(2);
  OpenOwnJob();
  const FaxJobSteps steps{MarkHeader, DefaultFaxJobSteps().coverPage, MarkPages, MarkEnd, BindLibrary, ReleaseLibrary};
  Log().clear();
  EXPECT_EQ(OutputFaxJobs(&devdata_, steps), -1);
  EXPECT_EQ(devdata_.jobPage.jobFlags & kJobAborted, 0u);
  // Each cover page was started and ended, and none shown.
  EXPECT_EQ(Count("StartPage"), 2);
  EXPECT_EQ(Count("EndPage"), 2);
  EXPECT_EQ(Count("ShowPage"), 0);
  EXPECT_NE(devdata_.output.composer, nullptr);
  const auto jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 2u);
  for (const std::string& job : jobs) EXPECT_EQ(job.substr(job.size() - 10), "|pages|end");
}

// A further job whose library cannot be started gets no drawing and fails
// the document's end; the others go out whole.
TEST_F(FaxCoverPage, AJobWithoutItsLibraryIsNotDrawn) {
  devdata_.faxRequest.coverPaperGiven = 1;
  FillBlock(3);
  OpenOwnJob();
  const FaxJobSteps steps{MarkHeader, DefaultFaxJobSteps().coverPage, MarkPages, MarkEnd,
                          [](DEVDATA* devdata) { return devdata->faxRequest.destinationCount == 3 && gLibraryEnds == 0
                                                            ? -1 : BindLibrary(devdata); },
                          ReleaseLibrary};
  gLibraryJobs.clear();
  gLibraryEnds = 0;
  EXPECT_EQ(OutputFaxJobs(&devdata_, steps), -1);
  const auto jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[1], "") << "the second destination's job stays empty";
  const auto covers = DrawnCovers();
  ASSERT_EQ(covers.size(), 2u) << "the first and the third destination's";
  EXPECT_TRUE(Shows(covers[1], "Carol"));
  EXPECT_EQ(jobs[2].substr(jobs[2].size() - 10), "|pages|end");
}

// The cover's sheet is the fax paper of the device data, its printable
// area in the middle; the live layout is untouched afterwards.
TEST_F(FaxCoverPage, TheCoverIsASheetOfTheFaxPaper) {
  FaxPaper fax;
  ASSERT_EQ(GetFaxPaperRecord(&devdata_, &fax), 0);
  EXPECT_EQ(fax.paper.paperCode, 9);
  EXPECT_GT(fax.paper.printableWidth, 0);
  EXPECT_NEAR(2 * fax.paper.originX + fax.paper.printableWidth, fax.paper.width, 1);
  EXPECT_NEAR(2 * fax.paper.originY + fax.paper.printableHeight, fax.paper.height, 1);
  EXPECT_EQ(fax.paper.leftMargin, fax.paper.originX);
  FillBlock(1);
  OpenOwnJob();
  devdata_.faxRequest.coverOnly = 1;
  devdata_.pageLayout.pagesPerSheet = 4;
  devdata_.pageLayout.paperSource = 2;
  const PageLayout live = devdata_.pageLayout;
  FaxDestinationRecord destination;
  ASSERT_EQ(GetFaxDestination(&devdata_, 0, &destination), 0);
  ASSERT_EQ(OutputFaxCoverPage(&devdata_, destination), 0);
  EXPECT_EQ(std::memcmp(&devdata_.pageLayout, &live, sizeof live), 0);
  RQ_PageInfo size = devdata_.output.state->session->pageSize;
  EXPECT_NEAR(size.width, fax.paper.width * 600 / 254.0, 1.0);
  EXPECT_NEAR(size.height, fax.paper.height * 600 / 254.0, 1.0);
  EXPECT_EQ(size.colorFlag, 1) << "monochrome";
}

// Without a cover paper of its own the cover goes out with the job's first
// page; a cover-only job counts it as its page and draws nothing else.
TEST_F(FaxCoverPage, TheFirstPageSendsTheCoverOfTheFirstDestination) {
  FillBlock(2);
  OpenOwnJob();
  // The document's sheet: A4 with 4.2 mm margins.
  PaperRecord& sheet = devdata_.outputPaper;
  ASSERT_EQ(FindPaperSizeRecord(&devdata_.deviceData->main, &devdata_.deviceData->companion, 9, &sheet.sizeRecord),
            kDdOk);
  sheet.width = TenthMmToPaperUnits(2100);
  sheet.height = TenthMmToPaperUnits(2970);
  sheet.left = sheet.top = TenthMmToPaperUnits(42);
  sheet.right = sheet.width - sheet.left;
  sheet.bottom = sheet.height - sheet.top;
  for (int coverOnly : {0, 1}) {
    SCOPED_TRACE(coverOnly);
    devdata_.faxRequest.coverOnly = coverOnly;
    devdata_.jobPage.logicalPageCount = 0;
    ASSERT_EQ(OutputFirstFaxCover(&devdata_), 0);
    EXPECT_EQ(devdata_.jobPage.logicalPageCount, coverOnly);
    EXPECT_EQ(IgnoresDocumentDrawing(&devdata_), coverOnly == 1);
  }
  const auto jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const auto covers = DrawnCovers();
  ASSERT_EQ(covers.size(), 2u);
  for (const auto& cover : covers) {
    EXPECT_TRUE(Shows(cover, "Alice"));
    EXPECT_FALSE(Shows(cover, "Bob"));
  }
  EXPECT_EQ(Count("ShowPage"), 2);
  devdata_.faxRequest.coverPage = 0;
  EXPECT_EQ(OutputFirstFaxCover(&devdata_), 0) << "no cover asked";
  EXPECT_EQ(Count("ShowPage"), 2);
  ReleasePaperRecord(&sheet);
}

TEST_F(FaxCoverPage, ACoverThatCannotBeBuiltFailsAndLeavesNoPageOpen) {
  FillBlock(1);
  OpenOwnJob();
  FaxDestinationRecord destination;
  ASSERT_EQ(GetFaxDestination(&devdata_, 0, &destination), 0);
  // The cover form named by the device data is not in the driver's folder.
  devdata_.faxRequest.coverTextKind = kFaxCoverFromForm;
  const PageLayout live = devdata_.pageLayout;
  EXPECT_EQ(OutputFaxCoverPage(&devdata_, destination), -1);
  EXPECT_EQ(devdata_.jobPage.jobFlags & (kJobSideOpen | kJobLogicalPageOpen), 0u);
  EXPECT_EQ(std::memcmp(&devdata_.pageLayout, &live, sizeof live), 0);
  devdata_.faxRequest.coverTextKind = 0;
  devdata_.output.composer.reset();
  EXPECT_EQ(OutputFaxCoverPage(&devdata_, destination), -1) << "no composer";
}

// The cover form is a file of the driver's folder by the name the device
// data gives; a name that leads elsewhere gives none.
TEST_F(FaxCoverPage, TheCoverFormIsAFileOfTheDriversFolder) {
  WCHAR folder[kModulePathChars] = {};
  ASSERT_EQ(GetDriverFolder(folder, kModulePathChars), 1);
  EXPECT_EQ(GetFaxCoverFormPath(&devdata_), std::u16string(folder) + u"corvus_faxcover.bin");
  DeviceDataSet* held = devdata_.deviceData;
  for (const char* name : {"..\\secret.bin", "C:\\forms\\cover.bin", "sub/cover.bin", ".."}) {
    SCOPED_TRACE(name);
    ddtest::FileLayout layout;
    layout.properties = ddtest::Properties({{28, ddtest::StringItem({name})}});
    const auto [main, companion] = ddtest::BuildPair({}, layout);
    DeviceDataSet set;
    AttachDeviceData(&set.main, main, nullptr);
    AttachDeviceData(&set.companion, companion, &set.main);
    devdata_.deviceData = &set;
    EXPECT_EQ(GetFaxCoverFormPath(&devdata_), u"");
  }
  devdata_.deviceData = held;
}

}  // namespace fax_cover_page_test

namespace fax_cover_page_test {

// A cover-only fax after its first page (the cover) went out: each
// drawing call is accepted and draws nothing, and no page ends.
TEST_F(FaxCoverPage, ACoverOnlyDocumentDrawsNothingMore) {
  FillBlock(1);
  OpenOwnJob();
  devdata_.faxRequest.coverOnly = 1;
  ASSERT_EQ(OutputFirstFaxCover(&devdata_), 0);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(PrepareDrawing(&devdata_), kDrawingIgnored);
    EXPECT_TRUE(DoSendPage(&devdata_));
  }
  EXPECT_EQ(devdata_.jobPage.logicalPageCount, 1);
  EXPECT_EQ(Count("StartPage"), 1);
  EXPECT_EQ(Count("ShowPage"), 1);
  EXPECT_EQ(devdata_.jobPage.jobFlags & (kJobSideOpen | kJobLogicalPageOpen), 0u);
}

}  // namespace fax_cover_page_test
