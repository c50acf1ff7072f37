// PC-fax transmissions printed as PCL XL on the emulated spooler with the
// sample's device data: a held document goes out once per destination,
// each in its own job with its own header, cover page and held pages and
// its own trailer, read back by the independent PJL checker and PCL XL
// reader; destinations that cannot be read or opened fail the document's
// end while the others go out whole.
#include "pclxl/job/fax/stored_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/context/paper_records.h"
#include "module/context/work_files.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/drawing/images/image_queue.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/forms/form_test_bytes.h"
#include "module/entry/module_services.h"
#include "pclxl/geometry/path_operators.h"
#include "module/job/fax/fax_destination.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/job/start/xl_document.h"
#include "jobheader/testing/pjl_checker.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/state/state_operators.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/fax_block.h"
#include "module/testing/printer_fixture.h"
#include "pclxl/text/devicefonts/device_fonts.h"
#include "velwin/memory.h"
#include "velwin/paths.h"

namespace {

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;
constexpr char kUel[] = "\x1b%-12345X";
constexpr char kLanguage[] = "@PJL ENTER LANGUAGE=PCLXL\n";
constexpr const char16_t* kNames[] = {u"Alice", u"Bob", u"Carol"};

// A text as the Text operator's 16-bit codes carry it.
std::string Codes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) bytes += {static_cast<char>(c), '\0'};
  return bytes;
}

using xl_form_testing::kRedBoxForm;

bool Inked(const pxl_testing::Page& page, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom && y < page.height; ++y)
    for (int x = left; x <= right && x < page.width; ++x)
      if (page.At(x, y) != 0xFFFFFF) return true;
  return false;
}

class StoredDocumentTest : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    CopyDriverFiles(std::filesystem::path(VEL_SAMPLES) / "corvus", {"corvus.ddd", "corvus.cdd"});
    AddPrinter({u"corvus.ddd", u"corvus.cdd"});
    SetDriverFolderForTesting(u"C:\\drv\\");
    dev_.pdev = &dev_;
    dev_.printer = printer_;
    dev_.flags |= kDevDataCacheValid;
    dev_.heap = HeapCreate(0, 0, 0);
    dev_.deviceData = OpenDeviceData(printer_);
    ASSERT_NE(dev_.deviceData, nullptr);
    dev_.deviceFonts = std::make_shared<XlDeviceFonts>(ReadDeviceFonts(dev_.deviceData, nullptr));
    // One-sided upright pages, one copy, 600 dpi, Helvetica as the
    // printer's default resident font.
    plugin_.SetValues({{16, 1}, {295, 1}, {20, 600}, {21, 600}, {7, 1}, {12, 1}, {18, 0}, {8206, 1}, {1312, 0},
                       {321, 0}, {13, 1}, {332, 0}, {384, 4}});
    plugin_.SetString(1820, u"Quarterly figures");
    plugin_.SetJcl(xl_job_testing::kHeader);
    // An upright A4 document with 4.2 mm margins, printed on A4.
    const uint32_t margin = TenthMmToPaperUnits(42), width = TenthMmToPaperUnits(2100),
                   height = TenthMmToPaperUnits(2970);
    for (PaperRecord* paper : {&dev_.documentPaper, &dev_.outputPaper}) {
      *paper = PaperRecord{{}, {}, margin, margin, width - margin, height - margin, width, height, 0, 0, nullptr};
      LoadDeviceDataRecord(false, &dev_.deviceData->main, &dev_.deviceData->companion, kDdPaperKind, 9,
                           &paper->sizeRecord);
      ASSERT_NE(paper->sizeRecord, nullptr);
    }
  }
  void TearDown() override {
    XlResetJobState(&dev_);
    FreePrintJobInfoRecord(&dev_);
    FreeColorConversion(ColorObjectsOf(&dev_));
    dev_.colourObjects = nullptr;
    FreeImageQueue(&dev_);
    ReleasePaperRecord(&dev_.documentPaper);
    ReleasePaperRecord(&dev_.outputPaper);
    if (dev_.deviceData != nullptr) CloseDeviceData(dev_.deviceData);
    dev_.deviceData = nullptr;
    if (dev_.faxData != nullptr) HeapFree(dev_.heap, 0, dev_.faxData);
    dev_.faxData = nullptr;
    HeapDestroy(dev_.heap);
    dev_.heap = nullptr;
    ResetDriverFolderForTesting();
    PrinterFixture::TearDown();
  }

  // The document's own job, as the spooler starts it for StartDoc, and the
  // module's document on it in the PC-fax mode: `count` destinations in a
  // block of `entries` entries, the cover paper A4.
  void Open(int count, int entries, int coverPage) {
    DOC_INFO_1W doc{};
    doc.pDocName = const_cast<LPWSTR>(u"Fax document");
    doc.pDatatype = const_cast<LPWSTR>(u"RAW");
    ownJob_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(ownJob_, 0u);
    ASSERT_TRUE(StartPagePrinter(printer_));
    dev_.faxMode = 1;
    ASSERT_TRUE(XlStartDoc(&dev_, u"Fax document", ownJob_));
    FaxRequest& request = dev_.faxRequest;
    request.coverPage = coverPage;
    request.destinationCount = static_cast<uint16_t>(count);
    request.coverPaperGiven = 1;
    request.coverPaper = LayoutPaperRecord{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
    // Destinations named Alice, Bob, ... with the numbers 5550, 5551, ...
    dev_.faxData = fax_block_testing::NewFaxBlock(dev_.heap, entries, static_cast<uint16_t>(count), kNames);
    ASSERT_NE(dev_.faxData, nullptr);
  }
  // Page n: a square whose place tells the page.
  void Page(int n) {
    ASSERT_TRUE(XlStartPage(&dev_));
    ASSERT_EQ(XlPrepareDrawing(&dev_), 0);
    ASSERT_EQ(XlSetColorSpace(&dev_, kXlGray), 0);
    ASSERT_EQ(XlSetPenNull(&dev_), 0);
    ASSERT_EQ(XlSetBrushGray(&dev_, 0), 0);
    const int at = 1200 + 600 * n;
    ASSERT_EQ(XlDrawRectangle(&dev_, {at, at}, {at + 300, at + 300}), 0);
    ASSERT_TRUE(XlSendPage(&dev_));
  }
  // The document's end (its result), then every job the printer received,
  // in job order.
  int Finish(std::vector<std::string>* jobs) {
    const int result = XlFinishDocument(&dev_);
    XlResetJobState(&dev_);
    dev_.flags &= ~kDevDataDocumentOpen;
    EndPagePrinter(printer_);
    EndDocPrinter(printer_);
    DWORD needed = 0, count = 0;
    EnumJobsW(printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed != 0 && EnumJobsW(printer_, 0, 100, 1, buffer.data(), needed, &needed, &count)) {
      const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
      for (DWORD i = 0; i < count; ++i) {
        const auto data = velwin::spooler::ReadJobData(u"P", info[i].JobId);
        jobs->emplace_back(data ? std::string(data->begin(), data->end()) : std::string());
      }
    }
    return result;
  }
  // The cover form the device data names, in the driver's folder.
  static void WriteCoverForm(const std::string& bytes) {
    WCHAR folder[kModulePathChars] = {};
    ASSERT_EQ(GetDriverFolder(folder, kModulePathChars), 1);
    std::ofstream(velwin::HostPath(std::u16string(folder) + u"corvus_faxcover.bin"), std::ios::binary) << bytes;
  }
  static pxl_testing::Result Read(const std::string& job) {
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = 100;
    return pxl_testing::ReadPclXl(std::span(reinterpret_cast<const uint8_t*>(job.data()), job.size()), options);
  }
  // A job whose bytes hold destination `i`'s cover and no other's.
  static void ExpectCoverOf(const std::string& job, int i, int count) {
    for (int other = 0; other < count; ++other) {
      EXPECT_EQ(job.find(Codes(kNames[other])) != std::string::npos, other == i) << other;
      const std::u16string number = u"555" + std::u16string(1, static_cast<char16_t>(u'0' + other));
      EXPECT_EQ(job.find(Codes(number)) != std::string::npos, other == i) << other;
    }
    EXPECT_NE(job.find(Codes(u"Quarterly figures")), std::string::npos);
  }

  FakeVelrender plugin_;
  XlDevData dev_;
  DWORD ownJob_ = 0;
};

TEST_F(StoredDocumentTest, EachDestinationGetsItsOwnJobWithCoverAndPages) {
  // The fax document's file, one of the driver's own temporary files, goes
  // with the document's end.
  WCHAR file[260] = {};
  ASSERT_EQ(CreateTempFileName(file), 1);
  plugin_.SetString(375, file);
  Open(3, 3, 1);
  for (int n = 0; n < 2; ++n) Page(n);
  std::vector<std::string> jobs;
  ASSERT_EQ(Finish(&jobs), 0);
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(file)));
  ASSERT_EQ(jobs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string& job = jobs[static_cast<std::size_t>(i)];
    const std::size_t language = job.find(kLanguage);
    ASSERT_NE(language, std::string::npos);
    const auto header =
        Qvpf::testing::CheckPjlHeader(job.substr(0, language + sizeof kLanguage - 1), kStyleJobAttr, kPdlPcl);
    EXPECT_TRUE(header.ok) << header.error;
    const auto trailer = Qvpf::testing::CheckPjlTrailer(job.substr(job.rfind(kUel)), kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    // Its own pages: the cover and the two held pages, no other job's.
    EXPECT_EQ(trailer.pages.size(), 3u);
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "3");
    EXPECT_EQ(trailer.info.at("ESTIMATEDSHEETS"), "3");
    EXPECT_EQ(trailer.info.at("JOBTYPE"), "SENDOVA");
    const pxl_testing::Result read = Read(job);
    ASSERT_TRUE(read.ok()) << read.Describe();
    ASSERT_EQ(read.pages.size(), 3u);
    ExpectCoverOf(job, i, 3);
    // The cover comes first: the recipient's name stands 68.0 mm in and
    // 66.9 mm down (268, 263 at 100 dpi), the held pages follow with their
    // squares.
    const pxl_testing::Page& cover = read.pages[0];
    EXPECT_TRUE(Inked(cover, 268, 240, 340, 266));
    EXPECT_FALSE(Inked(cover, 0, 0, cover.width - 1, 200)) << "nothing above the texts";
    for (int n = 0; n < 2; ++n) {
      const int at = (1200 + 600 * n) / 6;
      EXPECT_TRUE(Inked(read.pages[static_cast<std::size_t>(n + 1)], at + 10, at + 10, at + 40, at + 40)) << n;
      EXPECT_FALSE(Inked(read.pages[static_cast<std::size_t>(n + 1)], 268, 240, 340, 266)) << n;
    }
  }
}

// Without the cover-page flag each destination's job holds the pages alone;
// a cover-only fax sends each its cover alone.
struct SentCase {
  const char* name;
  int coverPage;
  int coverOnly;
  std::size_t pages;
};
class TransmissionKinds : public StoredDocumentTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(TransmissionKinds, EachDestinationGetsWhatTheRequestAsks) {
  const SentCase& c = GetParam();
  Open(2, 2, c.coverPage);
  dev_.faxRequest.coverOnly = c.coverOnly;
  for (int n = 0; n < 2; ++n) Page(n);
  std::vector<std::string> jobs;
  ASSERT_EQ(Finish(&jobs), 0);
  ASSERT_EQ(jobs.size(), 2u);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const pxl_testing::Result read = Read(jobs[i]);
    ASSERT_TRUE(read.ok()) << read.Describe();
    EXPECT_EQ(read.pages.size(), c.pages);
    const auto trailer = Qvpf::testing::CheckPjlTrailer(jobs[i].substr(jobs[i].rfind(kUel)), kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.pages.size(), c.pages);
    EXPECT_EQ(jobs[i].find(Codes(kNames[i])) != std::string::npos, c.coverPage == 1);
  }
}
INSTANTIATE_TEST_SUITE_P(Requests, TransmissionKinds,
                         ::testing::Values(SentCase{"NoCover", 0, 0, 2}, SentCase{"CoverOnly", 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A destination whose entry the block does not hold, or whose raw job
// cannot be opened, is not sent and fails the document's end; every other
// destination goes out whole, and no bytes of one reach another's job.
struct LostCase {
  const char* name;
  int entries;
  bool blockThirdJob;
};
class LostDestinations : public StoredDocumentTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostDestinations, FailAloneAndTheOthersGoOutWhole) {
  const LostCase& c = GetParam();
  Open(3, c.entries, 1);
  for (int n = 0; n < 2; ++n) Page(n);
  // The spooler cannot make the file of the job after the next.
  char name[32];
  std::snprintf(name, sizeof name, "%05u.SPL", static_cast<unsigned>(ownJob_ + 2));
  const std::filesystem::path blocked = velwin::HostPath(u"C:\\Windows\\System32\\spool\\PRINTERS") / name;
  if (c.blockThirdJob) std::filesystem::create_directories(blocked);
  std::vector<std::string> jobs;
  EXPECT_EQ(Finish(&jobs), -1);
  if (c.blockThirdJob) std::filesystem::remove(blocked);
  std::size_t whole = 0;
  for (const std::string& job : jobs) {
    if (job.empty()) continue;
    const pxl_testing::Result read = Read(job);
    ASSERT_TRUE(read.ok()) << read.Describe();
    EXPECT_EQ(read.pages.size(), 3u);
    EXPECT_EQ(job.find(Codes(kNames[2])), std::string::npos);
    ++whole;
  }
  EXPECT_EQ(whole, 2u);
  ASSERT_GE(jobs.size(), 2u);
  ExpectCoverOf(jobs[0], 0, 3);
  ExpectCoverOf(jobs[1], 1, 3);
}
INSTANTIATE_TEST_SUITE_P(Destinations, LostDestinations,
                         ::testing::Values(LostCase{"BlockTooShortForTheThirdEntry", 2, false},
                                           LostCase{"ThirdJobCannotBeOpened", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cover that cannot be drawn (the cover form named by the device data is
// not in the driver's folder; a form named only by its file name; no
// such default resident font) fails its destination and the document's
// end, with no page left open.
struct CoverCase {
  const char* name;
  int textKind;
  int64_t font;
  const char* form;  // the cover form's bytes; none: no file
};
class UndrawableCovers : public StoredDocumentTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(UndrawableCovers, FailTheDocumentsEnd) {
  const CoverCase& c = GetParam();
  plugin_.SetValues({{384, c.font}});
  if (c.form != nullptr) WriteCoverForm(c.form);
  Open(1, 1, 1);
  dev_.faxRequest.coverTextKind = c.textKind;
  Page(0);
  std::vector<std::string> jobs;
  EXPECT_EQ(Finish(&jobs), -1);
  EXPECT_EQ(dev_.jobPage.jobFlags & (kJobSideOpen | kJobLogicalPageOpen), 0u);
  ASSERT_EQ(jobs.size(), 1u);
  // The job itself stays readable: its cover page ended, its page follows.
  const pxl_testing::Result read = Read(jobs[0]);
  EXPECT_TRUE(read.ok()) << read.Describe();
}
INSTANTIATE_TEST_SUITE_P(Covers, UndrawableCovers,
                         ::testing::Values(CoverCase{"MissingCoverForm", kFaxCoverFromForm, 4, nullptr},
                                           CoverCase{"CoverFormNotPclXl", kFaxCoverFromForm, 4, "ARAK\x02 form"},
                                           CoverCase{"CoverFormByName", kFaxCoverDocumentName, 4, nullptr},
                                           CoverCase{"NoSuchResidentFont", 0, 99, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cover form that is a PCL XL form is drawn under the cover's texts.
TEST_F(StoredDocumentTest, ThePclXlCoverFormIsDrawnOnTheCover) {
  WriteCoverForm(std::string(kRedBoxForm, sizeof kRedBoxForm - 1));
  Open(1, 1, 1);
  dev_.faxRequest.coverTextKind = kFaxCoverFromForm;
  Page(0);
  std::vector<std::string> jobs;
  ASSERT_EQ(Finish(&jobs), 0);
  ASSERT_EQ(jobs.size(), 1u);
  const pxl_testing::Result read = Read(jobs[0]);
  ASSERT_TRUE(read.ok()) << read.Describe();
  ASSERT_EQ(read.pages.size(), 2u);
  // The box stands near the printable area's corner, red; the page after
  // the cover has none.
  const auto red = [](const pxl_testing::Page& page) {
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (page.At(x, y) == 0xFF0000) return true;
    return false;
  };
  EXPECT_TRUE(red(read.pages[0]));
  EXPECT_FALSE(red(read.pages[1]));
  EXPECT_TRUE(Inked(read.pages[0], 268, 240, 340, 266));
}

// A fax without its own cover paper sends once: the first destination's
// cover follows the job start, then the pages print as they come.
TEST_F(StoredDocumentTest, WithoutACoverPaperTheFirstDestinationsCoverLeadsTheJob) {
  Open(2, 2, 1);
  dev_.faxRequest.coverPaperGiven = 0;
  for (int n = 0; n < 2; ++n) Page(n);
  std::vector<std::string> jobs;
  ASSERT_EQ(Finish(&jobs), 0);
  ASSERT_EQ(jobs.size(), 1u);
  const pxl_testing::Result read = Read(jobs[0]);
  ASSERT_TRUE(read.ok()) << read.Describe();
  ASSERT_EQ(read.pages.size(), 3u);
  EXPECT_TRUE(Inked(read.pages[0], 268, 240, 340, 266));
  EXPECT_NE(jobs[0].find(Codes(kNames[0])), std::string::npos);
  EXPECT_EQ(jobs[0].find(Codes(kNames[1])), std::string::npos);
  const auto trailer = Qvpf::testing::CheckPjlTrailer(jobs[0].substr(jobs[0].rfind(kUel)), kStyleJobAttr, kPdlPcl);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.pages.size(), 3u);
}

// A cover-only fax without its own cover paper would have the document's
// pages follow its cover: its first page is refused and nothing is sent.
TEST_F(StoredDocumentTest, ACoverOnlyFaxWithoutItsCoverPaperIsRefused) {
  Open(1, 1, 1);
  dev_.faxRequest.coverPaperGiven = 0;
  dev_.faxRequest.coverOnly = 1;
  ASSERT_TRUE(XlStartPage(&dev_));
  EXPECT_EQ(XlPrepareDrawing(&dev_), -1);
  EXPECT_NE(dev_.jobPage.jobFlags & kJobAborted, 0u);
  std::vector<std::string> jobs;
  EXPECT_EQ(Finish(&jobs), -1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].find(kLanguage), std::string::npos) << "no page and no job start without its header";
}

// At 1200 dpi the cover's texts stand at the same place on the sheet.
TEST_F(StoredDocumentTest, TheCoverKeepsItsPlaceAtAnotherResolution) {
  plugin_.SetValues({{20, 1200}, {21, 1200}});
  Open(1, 1, 1);
  Page(0);
  std::vector<std::string> jobs;
  ASSERT_EQ(Finish(&jobs), 0);
  ASSERT_EQ(jobs.size(), 1u);
  const pxl_testing::Result read = Read(jobs[0]);
  ASSERT_TRUE(read.ok()) << read.Describe();
  ASSERT_EQ(read.pages.size(), 2u);
  EXPECT_TRUE(Inked(read.pages[0], 268, 240, 340, 266));
  EXPECT_FALSE(Inked(read.pages[0], 0, 0, read.pages[0].width - 1, 200));
}

}  // namespace
