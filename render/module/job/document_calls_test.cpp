// The document calls' own rules on a device context: the sticky failure of
// a document, a page started twice, a job carried in by ResetPDEV, the end
// of a document without pages, and the fax document's file that only this
// driver's own temporary file may be.
#include "module/job/document_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "module/context/work_files.h"
#include "module/job/document.h"
#include "module/job/document_objects.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/recording_library.h"
#include "velwin/files.h"
#include "velwin/paths.h"

namespace {

class DocumentCallsTest : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
  }
  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(DocumentCallsTest, AFailedDocumentRefusesEveryPageAfterwards) {
  // A device context without a printer has no job to write to: the
  // document cannot start.
  ASSERT_FALSE(DoStartDoc(&devdata_, u"doc", 5));
  EXPECT_FALSE(DoStartPage(&devdata_));
  EXPECT_FALSE(devdata_.flags & kDevDataInsidePage);
  // A later document that ends normally does not clear the mark.
  EXPECT_TRUE(DoEndDoc(&devdata_, 0));
  EXPECT_FALSE(DoStartPage(&devdata_));
}

TEST_F(DocumentCallsTest, StartPageTwiceChangesNothingTheSecondTime) {
  devdata_.pageText.first = 9;
  devdata_.pageCounters[0] = 5;
  ASSERT_TRUE(DoStartPage(&devdata_));
  EXPECT_EQ(devdata_.flags & (kDevDataInsidePage | kDevDataPageStarted), kDevDataInsidePage | kDevDataPageStarted);
  EXPECT_EQ(devdata_.pageText.first, 3);
  EXPECT_EQ(devdata_.pageCounters[0], 0u);
  devdata_.pageText.first = 9;
  EXPECT_TRUE(DoStartPage(&devdata_));
  EXPECT_EQ(devdata_.pageText.first, 9);
}

TEST_F(DocumentCallsTest, ACarriedJobOnlyTakesTheDocumentMarkAndJobId) {
  devdata_.flags = kDevDataJobCarriedIn;
  devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  ASSERT_TRUE(DoStartDoc(&devdata_, u"doc", 77));
  EXPECT_EQ(devdata_.flags, kDevDataJobCarriedIn | kDevDataDocumentOpen);
  EXPECT_EQ(devdata_.jobId, 77u);
  EXPECT_EQ(devdata_.output.state, nullptr);  // no job set-up
  EXPECT_EQ(devdata_.jobPage.jobFlags, kJobDocumentOpen | kJobOutputBegun);
  // The first page of the carried job ends the carried state.
  ASSERT_TRUE(DoStartPage(&devdata_));
  EXPECT_FALSE(devdata_.flags & kDevDataJobCarriedIn);
}

TEST_F(DocumentCallsTest, EndWithoutAPageFreesTheOutputAndSendsNothing) {
  // The document's job, opened by the print system, and the module's
  // output into it as StartDoc leaves it.
  AddPrinter({u"corvus.ddd"});
  DOC_INFO_1W doc{};
  doc.pDocName = const_cast<LPWSTR>(u"doc");
  doc.pDatatype = const_cast<LPWSTR>(u"RAW");
  const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  devdata_.printer = printer_;
  devdata_.flags = kDevDataDocumentOpen | kDevDataCacheValid;
  devdata_.jobPage.jobFlags = kJobDocumentOpen;
  devdata_.output.state.reset(new OutputState);
  ASSERT_EQ(InitOutputForJob(&devdata_, printer_), 0);
  devdata_.output.state->session = recording_library::NewSession();
  ASSERT_EQ(CreatePageComposer(&devdata_, 7), 0);
  recording_library::Log().clear();
  EXPECT_TRUE(DoEndDoc(&devdata_, 0));
  EXPECT_EQ(recording_library::Log(), std::vector<std::string>{}) << "no call of the graphics library";
  EXPECT_EQ(devdata_.output.state, nullptr);
  EXPECT_EQ(devdata_.flags, 0u);
  EXPECT_EQ(devdata_.jobPage.jobFlags, 0u);
  ASSERT_TRUE(EndDocPrinter(printer_));
  // No header, no trailer: the job holds no byte.
  const auto sent = velwin::spooler::ReadJobData(u"P", job);
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(std::string(sent->begin(), sent->end()), "");
}

TEST_F(DocumentCallsTest, EndDocAnswersFalseWhenTheFinalOutputFailed) {
  // A page went out but the trailer has nowhere to go: the end of the
  // document reports it instead of passing the job as printed.
  devdata_.flags = kDevDataDocumentOpen | kDevDataPageStarted;
  devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  devdata_.jobPage.logicalPageCount = 1;
  EXPECT_FALSE(DoEndDoc(&devdata_, 0));
  EXPECT_EQ(devdata_.flags, 0u);
  EXPECT_EQ(devdata_.jobPage.jobFlags, 0u);
  // The abort of such a job is no failure of EndDoc.
  devdata_.flags = kDevDataDocumentOpen | kDevDataPageStarted;
  devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  EXPECT_TRUE(DoEndDoc(&devdata_, 1));
}

TEST_F(DocumentCallsTest, SendPageOfAnAbortedJobFailsAndLeavesThePage) {
  devdata_.flags = kDevDataInsidePage;
  devdata_.jobPage.jobFlags = kJobAborted;
  EXPECT_FALSE(DoSendPage(&devdata_));
  EXPECT_FALSE(devdata_.flags & kDevDataInsidePage);
}

TEST_F(DocumentCallsTest, AbortTwiceOrWithoutADocumentFails) {
  EXPECT_EQ(AbortDocument(&devdata_), -1);  // no document open
  devdata_.jobPage.jobFlags = kJobDocumentOpen;
  EXPECT_EQ(AbortDocument(&devdata_), 0);
  EXPECT_EQ(devdata_.jobPage.jobFlags, kJobAborted);
  EXPECT_EQ(AbortDocument(&devdata_), -1);
  EXPECT_EQ(PrepareDrawing(&devdata_), -1);
}

TEST_F(DocumentCallsTest, FaxDocumentFileIsDeletedOnlyWhenItIsOurOwnTemporaryFile) {
  WCHAR own[260] = {};
  ASSERT_EQ(CreateTempFileName(own), 1);
  const std::filesystem::path ownFile = velwin::HostPath(own);
  ASSERT_TRUE(std::filesystem::exists(ownFile));
  const std::filesystem::path other = root() / "c" / "keep.txt";
  std::ofstream(other) << "not ours";

  struct {
    const char16_t* path;
    const std::filesystem::path* file;
    bool deleted;
    int result;
  } cases[] = {
      {u"C:\\keep.txt", &other, false, -1},
      {own, &ownFile, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file->string());
    plugin_.SetString(375, c.path);
    devdata_.faxMode = 1;
    devdata_.jobPage = JobPageState{};
    devdata_.jobPage.jobFlags = kJobDocumentOpen;
    EXPECT_EQ(FinishDocument(&devdata_), c.result);
    EXPECT_EQ(std::filesystem::exists(*c.file), !c.deleted);
    EXPECT_EQ(devdata_.jobPage.jobFlags & kJobDocumentOpen, 0u);
  }
}

}  // namespace
