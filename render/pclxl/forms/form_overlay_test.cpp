// Overlay forms: where their files are looked up, and a job whose pages
// replay the overlay, read back by the independent reader in both modes.
#include "pclxl/forms/form_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/forms/form_job.h"
#include "pclxl/forms/form_paths.h"
#include "pclxl/forms/form_test_bytes.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "module/output/page_store_file.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_store.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "velwin/module.h"

namespace form_overlay_test {

using xl_job_testing::Bytes;

using xl_form_testing::kRedBoxForm;

// Pages are drawn at a tenth of the job's 600 units per inch.
constexpr double kDpi = 60;

// Sets up a job with a form folder and the module's strings, and lets a test write a form, switch
// the overlay on and run whole jobs through the page flow. Job() reads its own output back, so the
// tests judge operators and pixels and not just return values.
class FormOverlayTest : public xl_job_testing::XlJobFixture {
 protected:
  void SetUp() override {
    XlJobFixture::SetUp();
    strings_ = LoadLibraryW(u"velrenda_outputstr.dll");
    ASSERT_NE(strings_, nullptr);
    XlOutputState(&dev_)->resourceLibrary = strings_;
    // WriteForm opens its file with an ofstream, which makes no folders, so C:\Forms has to exist
    // on the host beforehand.
    std::filesystem::create_directories(root() / "c" / "Forms");
    plugin_.SetFormFolder(u"C:\\Users\\Public\\Forms");
  }
  void TearDown() override {
    FreeLibrary(strings_);
    XlJobFixture::TearDown();
  }
  void WriteForm(const std::string& bytes, const std::u16string& path = u"C:\\Forms\\logo.frm") {
    // Opening the stream cuts an existing file to nothing, so a second form at the same path
    // replaces the first.
    std::ofstream(velwin::HostPath(path), std::ios::binary) << bytes;
  }
  void OverlayOn(const char16_t* name = u"logo", const char16_t* folder = u"C:\\Forms") {
    // Setting 339 is the overlay's switch, 340 its form name and 1829 the folder. A form job uses
    // 336 and 338 in place of the first two but shares 1829.
    ReadSettings({{339, 1}});
    plugin_.SetString(340, name);
    plugin_.SetString(1829, folder);
  }
  // A job of `pages` sheets, each begun through the page flow with a page
  // end and nothing drawn, read in `mode`.
  pxl_testing::Result Job(int pages, pxl_testing::Mode mode) {
    const std::string header = "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n";
    EXPECT_EQ(PutStreamBlock(XlOutputState(&dev_), static_cast<DWORD>(header.size()), header.data()),
              static_cast<int>(header.size()));
    EXPECT_EQ(WritePclXlStreamHeader(&dev_), 0);
    EXPECT_EQ(OpenPclXlSession(&dev_), 0);
    for (int page = 0; page < pages; ++page) {
      EXPECT_EQ(BeginPageOrRecord(&dev_, kXlPageMonochrome, 1, 2, 0, 0), 0);
      EXPECT_EQ(WritePageEnd(&dev_), 0);
      // The page flow calls used here leave the sheet count to the test. Without this step every
      // page would look like the first sheet and define "MACRO" again.
      ++dev_.jobPage.sheetCount;
    }
    EXPECT_EQ(XlWriteOperator(&dev_, kXlOpCloseDataSource), 0);
    EXPECT_EQ(XlWriteOperator(&dev_, kXlOpEndSession), 0);
    // 18 is the length without the terminating null: 9 bytes of escape sequence, 8 of "@PJL EOJ"
    // and the line end.
    EXPECT_EQ(PutStreamBlock(XlOutputState(&dev_), 18, "\x1b%-12345X@PJL EOJ\n"), 18);
    // Kept so that a test can read the same bytes again in another mode without running the job
    // twice.
    stream_ = Written();
    pxl_testing::Options options;
    options.mode = mode;
    options.dpi = kDpi;
    return pxl_testing::ReadPclXl(stream_, options);
  }
  // Counts over the whole stream, not per page, so a definition placed before the first page is
  // included.
  static int Count(const pxl_testing::Result& r, uint8_t op) {
    int n = 0;
    for (const auto& operation : r.operations) n += operation.tag == op ? 1 : 0;
    return n;
  }

  HMODULE strings_ = nullptr;
  Bytes stream_;
};

TEST_F(FormOverlayTest, FormPathsStayInTheirFolder) {
  struct Case {
    const char* name;
    const char16_t* folder;  // setting 1829; null: none
    const char16_t* form;
    const char16_t* path;  // empty: refused
  };
  const std::u16string name247(247, u'n');  // "C:\\Forms\\" + name + ".frm": 260 characters
  // One character more makes 9 + 248 + 4 = 261, the first length that is refused.
  const std::u16string name248(248, u'n');
  const std::u16string path260 = u"C:\\Forms\\" + name247 + u".frm";
  const Case cases[] = {
      {"a folder with a drive is used as it is", u"C:\\Forms", u"logo", u"C:\\Forms\\logo.frm"},
      {"its backslash is not doubled", u"C:\\Forms\\", u"logo", u"C:\\Forms\\logo.frm"},
      {"a network folder", u"\\\\server\\forms", u"logo", u"\\\\server\\forms\\logo.frm"},
      {"a relative folder lies in the default form folder", u"Mine", u"logo",
       u"C:\\Users\\Public\\Forms\\Mine\\logo.frm"},
      {"no folder: the default form folder", nullptr, u"logo", u"C:\\Users\\Public\\Forms\\logo.frm"},
      {"a name with a folder", u"C:\\Forms", u"..\\..\\Windows\\win", u""},
      {"a name with a drive", u"", u"C:\\Windows\\win", u""},
      {"a name with a slash", u"C:\\Forms", u"a/b", u""},
      {"a name of two dots", u"C:\\Forms", u"..", u""},
      {"an empty name", u"C:\\Forms", u"", u""},
      {"a folder that climbs", u"C:\\Forms\\..\\Windows", u"logo", u""},
      {"a path of 260 characters", u"C:\\Forms", name247.c_str(), path260.c_str()},
      {"a path of 261 characters", u"C:\\Forms", name248.c_str(), u""},
  };
  ReadSettings({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder != nullptr) {
      plugin_.SetString(1829, c.folder);
    } else {
      // The reset drops the default form folder as well, so it has to be given again before the
      // path is resolved.
      plugin_.Reset();  // forgets setting 1829
      plugin_.SetFormFolder(u"C:\\Users\\Public\\Forms");
    }
    EXPECT_EQ(ResolveFormPath(c.form, &dev_), c.path);
  }
}

TEST_F(FormOverlayTest, EveryPageReplaysTheStreamDefinedOnce) {
  // The size less one leaves out the literal's terminating null. Passing the length also keeps
  // zero bytes inside the form, at which a string built from the pointer alone would end.
  WriteForm(std::string(kRedBoxForm, sizeof kRedBoxForm - 1));
  OverlayOn();
  const pxl_testing::Result strict = Job(2, pxl_testing::Mode::kStrict);
  ASSERT_TRUE(strict.ok()) << strict.Describe();
  // One definition against two executions: the second page relies on the stream that the first one
  // brought into the job.
  EXPECT_EQ(Count(strict, kXlOpBeginStream), 1);
  EXPECT_EQ(Count(strict, kXlOpExecStream), 2);
  ASSERT_EQ(strict.pages.size(), 2u);
  // The mode is left at its default here, so the same bytes are read once strictly and once not,
  // and both readings must give the same pixels.
  pxl_testing::Options formatMode;
  formatMode.dpi = kDpi;
  const pxl_testing::Result format = pxl_testing::ReadPclXl(stream_, formatMode);
  ASSERT_TRUE(format.ok()) << format.Describe();
  ASSERT_EQ(format.pages.size(), 2u);
  for (const auto* result : {&strict, &format})
    for (const pxl_testing::Page& page : result->pages) {
      // At 60 pixels for 600 units, pixel 5 lies at unit 50 and pixel 15 at unit 150. The first is
      // inside the red box and the second outside it.
      EXPECT_EQ(page.At(5, 5), 0xFF0000u);
      EXPECT_EQ(page.At(15, 15), 0xFFFFFFu);
    }
  // The pages were begun as monochrome, so the 2 can only come from the form's own comment.
  EXPECT_EQ(dev_.xlJob.formColourMode, 2);
}

// Manual duplex: the stream is defined on the first sheet like any other
// job's, and back sides execute it too; no other stream (one the job never
// defines) is named, which the reader would refuse.
TEST_F(FormOverlayTest, ManualDuplexBackSidesExecuteTheDefinedStream) {
  WriteForm(std::string(kRedBoxForm, sizeof kRedBoxForm - 1));
  OverlayOn();
  dev_.jobSettings.duplex = 2;
  dev_.jobSettings.manualDuplex = 1;
  const pxl_testing::Result r = Job(2, pxl_testing::Mode::kStrict);
  ASSERT_TRUE(r.ok()) << r.Describe();
  EXPECT_EQ(Count(r, kXlOpBeginStream), 1);
  // Two pages make two executions, so the second page has its overlay from the same single
  // definition.
  EXPECT_EQ(Count(r, kXlOpExecStream), 2);
  ASSERT_EQ(r.pages.size(), 2u);
  for (const pxl_testing::Page& page : r.pages) EXPECT_EQ(page.At(5, 5), 0xFF0000u);
}

// Names with a drive or folder could point anywhere: refused like a form
// that cannot be used, though the file they name is a good form.
TEST_F(FormOverlayTest, AFormThatCannotBeUsedLeavesThePagesAlone) {
  const std::string good(kRedBoxForm, sizeof kRedBoxForm - 1);
  struct Case {
    const char* name;
    const char16_t* overlay;
    std::string form;  // empty: no file
  };
  // The lengths are counted by hand: the header line has 21 bytes, so 22 adds the one operator
  // byte and 23 adds a tag with only the first of its value's two bytes. The last two cases write
  // a good form, so only the name can be the reason for refusal.
  const Case cases[] = {
      {"no form file", u"logo", ""},
      {"a page operator in the form", u"logo", std::string(") HP-PCL XL;2;1;form\n\x43", 22)},
      {"a value cut short", u"logo", std::string(") HP-PCL XL;2;1;form\n\xC1\x05", 23)},
      {"a name with a folder", u"..\\Forms\\logo", good},
      {"a name with a drive", u"C:\\Forms\\logo", good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These calls come on top of the pair that gtest runs around the test, so SetUp and TearDown
    // must both bear being repeated.
    SetUp();
    // Removes the form an earlier run or case may have left, without which "no form file" could
    // find one. Removing a file that is not there is no error.
    std::filesystem::remove(velwin::HostPath(u"C:\\Forms\\logo.frm"));
    if (!c.form.empty()) WriteForm(c.form);
    OverlayOn(c.overlay);
    const pxl_testing::Result r = Job(1, pxl_testing::Mode::kStrict);
    // The job itself must stay valid: an unusable form costs the page its overlay and nothing
    // else.
    ASSERT_TRUE(r.ok()) << r.Describe();
    EXPECT_EQ(Count(r, kXlOpBeginStream), 0);
    EXPECT_EQ(Count(r, kXlOpExecStream), 0);
    EXPECT_EQ(dev_.xlJob.formSize, 0u);
    TearDown();
  }
}

TEST_F(FormOverlayTest, TheOverlayNeedsTheSwitchAndAName) {
  WriteForm(std::string(kRedBoxForm, sizeof kRedBoxForm - 1));
  struct Case {
    const char* name;
    int on;
    const char16_t* form;
  } cases[] = {{"switch off", 0, u"logo"}, {"no name", 1, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadSettings({{339, c.on}});
    plugin_.SetString(340, c.form);
    plugin_.SetString(1829, u"C:\\Forms");
    // Both start at 1 so that the zeros below prove they were written and not merely left alone.
    uint32_t size = 1;
    int32_t mode = 1;
    // `mayDefine` is true and a good form lies in the folder, so only the switch or the name can
    // hold the overlay back. Either one counts as no overlay, not as a failure.
    EXPECT_EQ(DefineFormOverlay(&dev_, true, &size, &mode), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(mode, 0);
  }
}

// A form job records its page and writes it into the form file at the end
// of the document; a later job prints it as its overlay.
TEST_F(FormOverlayTest, AFormJobsPageBecomesALaterJobsOverlay) {
  OutputState* state = XlOutputState(&dev_);
  ReadSettings({{336, 1}});
  plugin_.SetString(338, u"made");
  // The folder does not exist yet, which makes the job go through MakeFormFolder. It stays set for
  // the overlay job further down, which therefore looks for the form where this job put it.
  plugin_.SetString(1829, u"C:\\Forms\\New");  // made by the job
  ASSERT_EQ(dev_.xlJob.formJob, 1);
  ASSERT_EQ(InitSpoolFile(&state->spool, nullptr, 0), 0);
  ASSERT_EQ(StartPageStore(&dev_, 0, 4), 0);
  // FinishFormJob replays stored page 0, so the drawing below has to be recorded, and the
  // recording ended, before it is called.
  ASSERT_EQ(BeginPageRecording(&dev_, 0, kXlPageColour,
                               kStoreSetupRecords | kStoreShowRecords | kStoreEndRecords | kStoreTransformRecords),
            0);
  dev_.jobPage.jobFlags |= kJobSideOpen;
  ASSERT_EQ(BeginPageOrRecord(&dev_, kXlPageColour, 1, 2, 0, 0), 0);
  ASSERT_EQ(XlSetPageTransform(&dev_, kXlIdentityMatrix), 0);
  ASSERT_EQ(XlSetColorSpace(&dev_, kXlGray), 0);
  ASSERT_EQ(XlSetPenNull(&dev_), 0);
  ASSERT_EQ(XlSetBrushGray(&dev_, 0), 0);
  // Corners at 100 and 300 units become pixels 10 and 30 when the overlay is read back: pixel 20
  // is inside and black, pixel 40 outside and white.
  ASSERT_EQ(XlDrawRectangle(&dev_, {100, 100}, {300, 300}), 0);
  ASSERT_EQ(WritePageEnd(&dev_), 0);
  ASSERT_EQ(WritePageEndRecord(&dev_), 0);
  ASSERT_EQ(EndPageRecording(&dev_, 0), 0);
  // OpenFormFileForOutput redirects only a direct output state. With the fixture's dump still
  // open, the form would be written there and no form file would appear.
  ASSERT_EQ(CloseDumpFile(state), 0);  // the job's own output is direct again
  ASSERT_EQ(FinishFormJob(&dev_), 0);
  EXPECT_EQ(state->mode, kOutputDirect);

  std::ifstream in(velwin::HostPath(u"C:\\Forms\\New\\made.frm"), std::ios::binary);
  const Bytes form{std::istreambuf_iterator<char>(in), {}};
  pxl_testing::Options unframed;
  unframed.mode = pxl_testing::Mode::kStrict;
  unframed.framed = false;
  const pxl_testing::Result read = pxl_testing::ReadPclXl(form, unframed);
  ASSERT_TRUE(read.ok()) << read.Describe();
  // Three comments come from the page's begin and the fourth from the job's end. The last is only
  // searched, since its text has something in front of "]EndJob".
  ASSERT_EQ(read.comments.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(read.comments.begin(), read.comments.begin() + 3),
            (std::vector<std::string>{"FormResoX=600", "FormResoY=600", "ColorMode=2"}));
  EXPECT_NE(read.comments.back().find("]EndJob"), std::string::npos) << read.comments.back();
  // The copier refuses a form that opens or closes a page, session or data source, so any of these
  // in the file would make it useless as an overlay.
  const uint8_t frameOperators[] = {kXlOpBeginPage, kXlOpEndPage, kXlOpBeginSession, kXlOpOpenDataSource};
  for (const uint8_t op : frameOperators)
    EXPECT_EQ(Count(read, op), 0) << int(op);

  // FinishFormJob left the state direct, so the dump is opened again for Written() to see the
  // second job.
  ASSERT_EQ(OpenDumpFile(state, dump_.c_str()), 0);
  ReadSettings({{336, 0}, {339, 1}});
  // The name given as 338 before is now given as 340; with the same folder both resolve to the
  // same file.
  plugin_.SetString(340, u"made");
  const pxl_testing::Result overlay = Job(1, pxl_testing::Mode::kStrict);
  ASSERT_TRUE(overlay.ok()) << overlay.Describe();
  EXPECT_EQ(Count(overlay, kXlOpExecStream), 1);
  ASSERT_EQ(overlay.pages.size(), 1u);
  EXPECT_EQ(overlay.pages[0].At(20, 20), 0x000000u);
  EXPECT_EQ(overlay.pages[0].At(40, 40), 0xFFFFFFu);
}

// Once a write of the stream has failed, the overlay's definition, its
// execution and a form's comments fail and write nothing, even after the
// destination works again.
TEST_F(FormOverlayTest, AfterAFailedWriteTheOverlayFailsAndWritesNothing) {
  WriteForm(std::string(kRedBoxForm, sizeof kRedBoxForm - 1));
  OverlayOn();
  OutputState* state = XlOutputState(&dev_);
  // Empties the buffer while the file is still good, so that nothing from before the failure can
  // turn up in the checks at the end.
  ASSERT_EQ(FlushOutputBuffer(state), 0);
  CloseHandle(state->dumpFile);
  state->dumpFile = INVALID_HANDLE_VALUE;
  const std::string longText(3000, 'x');  // passes the buffer to the lost file
  EXPECT_EQ(SendPclXlComment(&dev_, longText.c_str()), -1);
  // The destination works again from here on, so every failure below comes from the remembered
  // error and not from a new one.
  ASSERT_EQ(OpenDumpFile(state, dump_.c_str()), 0);
  EXPECT_EQ(FormOverlayBeforePage(&dev_), -1);
  EXPECT_NE(dev_.xlJob.formSize, 0u) << "the form itself was usable";
  // The size set by the step before is not 0, so this call gets past its early return of 0 and its
  // -1 comes from the stream's status.
  EXPECT_EQ(FormOverlayOnPage(&dev_), -1);
  EXPECT_EQ(WriteFormComments(&dev_, kXlPageMonochrome), -1);
  EXPECT_EQ(DrawFormFile(&dev_, u"C:\\Forms\\logo.frm", "COVER"), -1);
  // Both places are checked: bytes held in the buffer would reach the file later even though the
  // file is still empty now.
  EXPECT_EQ(state->bufferFill, 0u);
  EXPECT_TRUE(Written().empty()) << "nothing after the failed write";
}

TEST_F(FormOverlayTest, ASwitchedOffFormFileIsNotWritten) {
  ReadSettings({{336, 1}});
  plugin_.SetString(338, u"made");
  plugin_.SetString(1829, u"C:\\Forms");
  // The value 1 sets the bit that FinishFormJob tests before it opens anything, so the job
  // succeeds without a recorded page and leaves no file.
  dev_.jobSettings.formFileSwitch = 1;
  EXPECT_EQ(FinishFormJob(&dev_), 0);
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\Forms\\made.frm")));
}

}  // namespace form_overlay_test
