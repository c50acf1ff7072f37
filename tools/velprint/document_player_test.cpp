// The player against a target that records its calls, and the print job
// around it: a finished job holds what the target wrote, a failed one is
// removed from the spooler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document_player.h"
#include "pdf/coloured_pages_test_support.h"
#include "spool_job.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/test_printer.h"

namespace velprint {
namespace {

// Records one line a call; refuses the call numbered `refuse` (from 1).
class RecordingTarget : public IPrintTarget {
 public:
  std::vector<std::string> calls;
  int refuse = 0;
  DocumentStart started;
  bool aborted = false;

  DWORD job = 0;
  bool open = false;

  // Starts the spooler job as a driver's target does; its abort leaves the
  // job to the front end.
  bool StartDocument(const DocumentStart& start) override {
    started = start;
    std::u16string name = start.documentName, type = u"RAW";
    DOC_INFO_1W info{name.data(), nullptr, type.data()};
    job = StartDocPrinterW(start.printer, 1, reinterpret_cast<LPBYTE>(&info));
    open = job != 0;
    return Note("StartDocument") && job != 0;
  }
  DWORD JobId() const override { return job; }
  bool StartPage(int32_t number) override { return Note("StartPage " + std::to_string(number)); }
  bool EndPage() override { return Note("EndPage"); }
  bool ResetDevice() override { return Note("ResetDevice"); }
  bool EndDocument() override {
    // What a driver sends ends up in the job.
    DWORD written = 0;
    char bytes[] = "page data";
    WritePrinter(started.printer, bytes, 9, &written);
    if (!Note("EndDocument")) return false;
    open = false;
    return EndDocPrinter(started.printer);
  }
  void AbortDocument() override {
    aborted = true;
    if (open) AbortPrinter(started.printer);
    calls.push_back("AbortDocument");
  }
  bool Play(const SetPen& c) override { return Note("pen " + std::to_string(c.width)); }
  bool Play(const SetBrush& c) override { return Note("brush " + std::to_string(c.kind)); }
  bool Play(const SetFillMode&) override { return Note("fillmode"); }
  bool Play(const SetFont& c) override { return Note("font " + c.face); }
  bool Play(const SetTextColour&) override { return Note("textcolor"); }
  bool Play(const ClipRect&) override { return Note("clip rect"); }
  bool Play(const ClipPath& c) override { return Note("clip path " + std::to_string(c.path.size())); }
  bool Play(const ClipReset&) override { return Note("clip none"); }
  bool Play(const FillPath& c) override { return Note("fill " + std::to_string(c.path.size())); }
  bool Play(const StrokePath& c) override { return Note("stroke " + std::to_string(c.path.size())); }
  bool Play(const StrokeAndFillPath& c) override { return Note("strokefill " + std::to_string(c.path.size())); }
  bool Play(const FillRect& c) override { return Note("rect " + std::to_string(c.rop)); }
  bool Play(const TextRun& c) override { return Note("text " + std::to_string(c.text.size())); }
  bool Play(const DrawBitmap& c) override { return Note("draw " + c.bitmap->name); }
  bool Play(const PlgBitmap& c) override { return Note("plg " + c.bitmap->name); }
  bool Play(const TransparentBitmap& c) override { return Note("transparent " + c.bitmap->name); }
  bool Play(const MaskedBitmap& c) override { return Note("masked " + c.bitmap->name); }
  bool Play(const BlendBitmap& c) override { return Note("blend " + c.bitmap->name); }
  bool Play(const Escape& c) override { return Note("escape " + std::to_string(c.code)); }
  bool PrintableArea(DeviceArea* area) override {
    *area = DeviceArea{1000, 2000, 600, 600};
    return Note("area");
  }
  bool StartImagePage(const ImagePage& page) override {
    return Note("image " + std::to_string(page.width) + "x" + std::to_string(page.height));
  }
  bool PlayBand(const ImageBand& band) override {
    return Note("band " + std::to_string(band.top) + "+" + std::to_string(band.lines));
  }
  std::string Why() const override { return "the test refuses it"; }

 private:
  bool Note(const std::string& call) {
    calls.push_back(call);
    return static_cast<int>(calls.size()) != refuse;
  }
};

std::string Joined(const std::vector<std::string>& calls) {
  std::string text;
  for (const auto& c : calls) text += c + "\n";
  return text;
}

TEST(DocumentPlayer, PlaysEveryCommandInTheScriptsOrder) {
  std::ifstream in(std::string(VEL_SAMPLES) + "/print/document.prn");
  ScriptReader script(in, "document.prn");
  RecordingTarget target;
  DocumentPlayer player(target);
  EXPECT_EQ(player.PlayScript(script, "document.prn"), 3);
  EXPECT_EQ(Joined(target.calls),
            "escape 17\n"
            "StartPage 1\nescape 19\nclip rect\nbrush 0\nrect 240\nbrush 0\nrect 240\nclip none\nfont DejaVu Sans\n"
            "textcolor\ntext 30\nEndPage\n"
            "StartPage 2\nclip path 4\nbrush 1\nrect 240\nclip none\npen 8\nstroke 4\nfont DejaVu Sans\ntext 29\n"
            "EndPage\n"
            "StartPage 3\nescape 1515345773\nbrush 0\nrect 240\nbrush 0\nrect 90\nfont DejaVu Sans\ntextcolor\n"
            "text 45\nEndPage\n");
}

TEST(DocumentPlayer, NamesTheLineOfARefusedCall) {
  std::istringstream in("vel-print 1\npage\nbrush null\nrect 0 0 5 5\n");
  ScriptReader script(in, "s.prn");
  RecordingTarget target;
  target.refuse = 3;
  DocumentPlayer player(target);
  try {
    player.PlayScript(script, "s.prn");
    ADD_FAILURE() << "played";
  } catch (const PlayError& e) {
    EXPECT_STREQ(e.what(), "s.prn:4: rect failed: the test refuses it");
  }
}

class PdfPlay : public velwin::testing::SysRootTest {};

TEST(DocumentPlayer, PlaysAPageImageInBands) {
  std::string pnm = "P5\n3 300\n255\n" + std::string(900, '\x40');
  std::istringstream in(pnm);
  auto image = PageImageReader::Open(in, "p.pgm");
  RecordingTarget target;
  DocumentPlayer(target).PlayImage(*image, "p.pgm");
  EXPECT_EQ(Joined(target.calls), "StartPage 1\nimage 3x300\nband 0+128\nband 128+128\nband 256+44\nEndPage\n");
}

// Each page of a PDF document drawn to fill the printable area's width (the
// narrower side for an A4 page on that area), numbered on from the job's
// pages before it.
TEST_F(PdfPlay, DrawsEachPageToFitTheArea) {
  const std::filesystem::path path = root() / "doc.pdf";
  testing::WriteColouredPdf(path, {0xFF0000, 0x0000FF});
  const auto pdf = PdfDocument::Open(path, "doc.pdf");
  RecordingTarget target;
  EXPECT_EQ(DocumentPlayer(target).PlayPdf(*pdf, "doc.pdf", 4), 2);
  // 1000 pixels wide; 1000 x 842 / 595 high.
  const std::string page = "image 1000x1415\nband 0+128\nband 128+128\nband 256+128\nband 384+128\nband 512+128\n"
                           "band 640+128\nband 768+128\nband 896+128\nband 1024+128\nband 1152+128\n"
                           "band 1280+128\nband 1408+7\nEndPage\n";
  EXPECT_EQ(Joined(target.calls), "area\nStartPage 4\n" + page + "area\nStartPage 5\n" + page);
  double x = 0, y = 0;
  FitResolution(PdfPageSize{595, 842}, DeviceArea{4800, 1000, 600, 1200}, &x, &y);
  // The height is the narrower side here: 1000 lines at 1200 dpi.
  EXPECT_NEAR(842 * y / 72, 1000, 1e-6);
  EXPECT_NEAR(x * 2, y, 1e-6);
}

// A printer of the emulated machine with a driver that is a plain file.
class PrintJob : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const auto file = root() / "c" / "drv.so";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    const std::u16string path = velwin::WindowsPath(file);
    printer_ = velwin::testing::AddTestPrinter(path);
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (printer_ != nullptr) ClosePrinter(printer_);
  }
  std::vector<JOB_INFO_1W> Jobs(std::vector<BYTE>* buffer) {
    DWORD needed = 0, count = 0;
    EnumJobsW(printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    buffer->assign(needed + sizeof(JOB_INFO_1W), 0);
    EXPECT_TRUE(EnumJobsW(printer_, 0, 100, 1, buffer->data(), static_cast<DWORD>(buffer->size()), &needed, &count));
    const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer->data());
    return std::vector<JOB_INFO_1W>(jobs, jobs + count);
  }
  DWORD Print(const std::string& script, RecordingTarget& target) {
    std::istringstream in(script);
    ScriptReader reader(in, "s.prn");
    DocumentStart start;
    start.documentName = u"s.prn";
    start.devmode = {1, 2, 3};
    return PrintIntoJob(printer_, start, target, [&](DocumentPlayer& player) { player.PlayScript(reader, "s.prn"); });
  }
  HANDLE printer_ = nullptr;
};

TEST_F(PrintJob, AFinishedJobHoldsWhatTheDriverWrote) {
  RecordingTarget target;
  const DWORD job = Print("vel-print 1\npage\nrect 0 0 1 1\npage\n", target);
  EXPECT_EQ(target.job, job);
  EXPECT_NE(job, 0u);
  EXPECT_EQ(target.started.devmode, (std::vector<BYTE>{1, 2, 3}));
  EXPECT_FALSE(target.aborted);
  std::vector<BYTE> buffer;
  const auto jobs = Jobs(&buffer);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].JobId, job);
  EXPECT_EQ(jobs[0].Status & (JOB_STATUS_SPOOLING | JOB_STATUS_ERROR), 0u);
  const auto data = velwin::spooler::ReadJobData(u"P", job);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "page data");
}

TEST_F(PrintJob, AFailedJobIsRemoved) {
  // A fault of the script on its second page, after the first was played;
  // then a call the driver refuses.
  struct Case {
    const char* name;
    std::string script;
    int refuse;
    std::string error;
  };
  const Case kCases[] = {
      {"script fault", "vel-print 1\npage\nrect 0 0 1 1\npage\nrect 0 0 x 1\n", 0, "s.prn:5: rect: x1 is a whole number"},
      {"refused call", "vel-print 1\npage\nrect 0 0 1 1\npage\nclip none\n", 6, "s.prn:5: clip failed"},
      {"refused end", "vel-print 1\npage\n", 4, "the document's end failed"},
  };
  for (const Case& c : kCases) {
    RecordingTarget target;
    target.refuse = c.refuse;
    try {
      Print(c.script, target);
      ADD_FAILURE() << c.name << ": printed";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_TRUE(target.aborted) << c.name;
    std::vector<BYTE> buffer;
    EXPECT_TRUE(Jobs(&buffer).empty()) << c.name << ": a failed job is left in the spooler";
    EXPECT_FALSE(velwin::spooler::ReadJobData(u"P", target.job)) << c.name;
  }
}

}  // namespace
}  // namespace velprint
