// A PostScript cover page drawn through the drawing run and read by
// Ghostscript: the page opens and closes, and the ink of its texts lies
// where the layout puts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fax_cover_canvas.h"
#include "fax_cover_injection.h"
#include "fax_cover_job.h"
#include "model/testing/table_model_mgr.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "velwin/gdi.h"
#include "velwin/spooler.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using namespace Qvpf;

// The wrapper opens the page in one buffer while the texts are drawn into a second; the drawing is
// then appended and the page closed, so that Ghostscript's bbox device can report where the ink
// lies.
TEST(FaxCoverCanvas, APostScriptPageInksOnlyInsideItsTextArea) {
  Qvpf::testing::TableModelMgr model;
  model.options["PDLKind"] = "PS";
  DEVMODEW dm{};
  dm.dmPrintQuality = 300;
  FaxCoverSheet sheet;
  sheet.wanted = true;
  sheet.senderWanted = true;
  sheet.sender1 = u"Sam Sender";
  sheet.recipientForm = kCoverRecipientsList;
  sheet.recipientList = {u"Ann", u"Bob"};
  sheet.comment = u"Three pages follow.";
  const CoverSheetLabels labels{u"From", u"To", u"Comment", u"Tel: ", u"Fax: "};

  XSpoolBuffer* page = nullptr;
  ASSERT_TRUE(CXSpooler::Open(page));
  auto wrapper = MakeFaxCoverSheetInjection("PS");
  // The paper is given in micrometres, A4 being 210 by 297 mm, and the resolution matches the
  // DEVMODE's 300.
  ASSERT_TRUE(wrapper->BeginPage("A4", SIZE{210000, 297000}, POINT{300, 300}, page));
  HDC memory = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  CXSpooler drawing;
  ASSERT_TRUE(CXSpooler::Open(drawing.buffer));
  {
    // The print context and the graphics live only in this scope, so both are gone before the
    // memory context they draw on is deleted.
    CPrintDC dc(memory, &model, &dm);
    dc.spooler = &drawing;
    CGraphics graphics(&dc);
    ASSERT_EQ(graphics.resolution[0], 300);
    CCoverSheetPathCanvas canvas(graphics, screen, 96, 96);
    EXPECT_TRUE(DrawCoverSheet(canvas, sheet, labels, 96, 96));
  }
  ReleaseDC(nullptr, screen);
  DeleteDC(memory);
  ASSERT_GT(drawing.buffer->length, 0u);
  // The drawing has to go in between BeginPage and EndPage, as EndPage writes the closing
  // operators behind whatever the buffer holds.
  CXSpooler::Append(page, drawing.buffer->Data(), drawing.buffer->length);
  wrapper->EndPage(page);

  velwin::testing::TempRoot root;
  const auto file = root.path() / "cover.ps";
  // The page is only a fragment, so the PostScript header is put in front. The stream is a
  // temporary, closed at the end of this statement, which leaves the file complete before
  // Ghostscript opens it.
  std::ofstream(file, std::ios::binary) << "%!PS\n" << std::string(page->Text(), page->length);
  CXSpooler::Free(page);
  const auto run = velwin::testing::RunTool("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " +
                                            velwin::testing::ShellQuoted(file));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  int box[4] = {0, 0, 0, 0};
  const size_t at = run.out.find("%%BoundingBox:");
  ASSERT_NE(at, std::string::npos) << run.out;
  ASSERT_EQ(std::sscanf(run.out.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]), 4);
  // 0.5 inch from the left, 1.5 inches from the top of an 842-point page,
  // and the few lines of text well above the foot.
  EXPECT_GE(box[0], 35);
  // The box is left, bottom, right, top in points. The text area starts at 36 and is 7 inches
  // wide, so ink may reach 36 + 504 = 540.
  EXPECT_LE(box[2], 36 + 7 * 72);
  // PostScript counts y upwards from the foot: 1.5 inches below the top is 842 - 108 = 734, with
  // one point allowed for rounding.
  EXPECT_LE(box[3], 842 - 108 + 1);
  // Twelve lines of 20 points below that top give 734 - 240 = 494, which the lowest ink must stay
  // above.
  EXPECT_GT(box[1], 842 - 108 - 12 * 20);
  EXPECT_GT(box[2], box[0]);
}

// A printer of the recording driver, with the model the page is made for.
struct CoverJob {
  CoverJob() {
    velwin::testing::InstallRecordingPrinter(u"FaxPrinter", u"Fax Driver", u"fax.ini",
                                             "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
    std::u16string name = u"FaxPrinter";
    OpenPrinterW(name.data(), &printer, nullptr);
    model.attributes[{"PaperSize/A4", "PaperDimension"}] = {"210000", "297000"};
    model.attributes[{"PaperSize/Letter", "PaperDimension"}] = {"215900", "279400"};
    dm.dmPrintQuality = 600;
    sheet.wanted = true;
    sheet.recipientForm = kCoverRecipientsText;
    sheet.recipientText = u"Ann";
  }
  // This body runs before the members are destroyed, so the printer is closed while the temporary
  // root still exists.
  ~CoverJob() {
    if (printer) ClosePrinter(printer);
  }
  // Runs the generator and copies the bytes out before the buffer is freed. A null result becomes
  // "no buffer" and an empty page becomes "", so a test can tell the two apart.
  std::string Make(IDeviceModelMgr* manager, bool withPrinter = true, bool withDevmode = true) {
    XSpoolBuffer* page = generator.MakeJob(manager, withPrinter ? printer : nullptr, sheet, labels,
                                           withDevmode ? &dm : nullptr);
    if (!page) return "no buffer";
    std::string bytes(reinterpret_cast<const char*>(page->Data()), page->length);
    CXSpooler::Free(page);
    return bytes;
  }
  // Declared first, so it is set up before the constructor's body installs the printer and is torn
  // down last.
  velwin::testing::TempRoot root;
  HANDLE printer = nullptr;
  Qvpf::testing::TableModelMgr model;
  DEVMODEW dm{};
  FaxCoverSheet sheet;
  CoverSheetLabels labels{u"From", u"To", u"Comment", u"Tel: ", u"Fax: "};
  CFaxCoverSheetJobGenerator<CDeviceModelMgr> generator;
};

TEST(FaxCoverJob, OnePageInTheJobsLanguage) {
  CoverJob job;
  ASSERT_NE(job.printer, nullptr);
  job.model.options["PDLKind"] = "PCL";
  job.sheet.paper = kCoverPaperLetter;
  const std::string pcl = job.Make(&job.model);
  // The length is spelled out because the head contains zero bytes.
  const std::string head("\xC0\x00\xF8\x28\xC0\x00\xF8\x25\xC0\x01\xF8\x26\x43\x61", 14);
  ASSERT_GT(pcl.size(), head.size() + 2);
  EXPECT_EQ(pcl.substr(0, head.size()), head);
  EXPECT_EQ(pcl.substr(pcl.size() - 2), "\x60\x44");

  job.model.options["PDLKind"] = "PS";
  job.sheet.paper = kCoverPaperA4;
  const std::string ps = job.Make(&job.model);
  // rfind with position 0 tests for a prefix. The page size is A4 in whole points: 210 / 25.4 * 72
  // = 595.3 gives 595, and 297 / 25.4 * 72 = 841.9 gives 842.
  EXPECT_EQ(ps.rfind("%%SvFax Cover Sheet\r\nsave\r\n<</PageSize [595 842]>>setpagedevice\r\n", 0), 0u) << ps;
  EXPECT_NE(ps.find("fill"), std::string::npos) << "the texts' outlines";
  ASSERT_GT(ps.size(), 20u);
  // The last 19 characters are "showpage" and its line end, 10, and "restore" and its line end, 9.
  EXPECT_EQ(ps.substr(ps.size() - 19), "showpage\r\nrestore\r\n");
}

// Each case spoils one condition and expects "", not "no buffer": MakeJob still hands back a
// buffer, but with nothing in it, which is why AddCoverSheet checks the length as well as the
// pointer.
TEST(FaxCoverJob, NoPageWithoutWhatItNeeds) {
  struct Case {
    const char* name;
    const char* pdl;
    uint8_t paper;
    bool manager, printer, devmode;
  };
  const Case cases[] = {
      {"no manager", "PS", kCoverPaperA4, false, true, true},
      {"no printer", "PS", kCoverPaperA4, true, false, true},
      {"no DEVMODE", "PS", kCoverPaperA4, true, true, false},
      {"another language", "RQTM", kCoverPaperA4, true, true, true},
      {"an unknown paper", "PCL", 5, true, true, true},
  };
  CoverJob job;
  for (const Case& c : cases) {
    // The job is shared by the cases, so language and paper are both set anew each round and
    // nothing carries over from the case before.
    job.model.options["PDLKind"] = c.pdl;
    job.sheet.paper = c.paper;
    EXPECT_EQ(job.Make(c.manager ? &job.model : nullptr, c.printer, c.devmode), "") << c.name;
  }
}

// With "abc" the length field is 3, the text takes offsets 8 to 10 and the closing zero is at 11.
// The item's size follows the buffer's capacity, not its length.
TEST(FaxCoverJob, PayloadCarriesLengthCapacityAndTheClosingZero) {
  XSpoolBuffer* page = nullptr;
  ASSERT_TRUE(CXSpooler::Open(page));
  CXSpooler::Append(page, "abc", 3);
  const std::vector<BYTE> payload = CoverPagePayload(*page);
  ASSERT_EQ(payload.size(), 12u + page->capacity);
  uint32_t head[2];
  std::memcpy(head, payload.data(), 8);
  EXPECT_EQ(head[0], 3u);
  EXPECT_EQ(head[1], page->capacity);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload.data() + 8), 4), std::string("abc\0", 4));
  CXSpooler::Free(page);
}

TEST(FaxCoverJob, APclXlPageIsReadAndInkedBelowItsTop) {
  CoverJob job;
  ASSERT_NE(job.printer, nullptr);
  job.model.options["PDLKind"] = "PCL";
  job.sheet.paper = kCoverPaperLetter;
  job.sheet.comment = u"Three pages follow.";
  const std::string page = job.Make(&job.model);
  ASSERT_FALSE(page.empty());
  // The page in a session at the device's 600 units an inch, drawn at 72 dpi.
  const std::vector<uint8_t> at300 = pxl_testing::Hex("D1 2C 01 2C 01 F8 89");
  const std::vector<uint8_t> at600 = pxl_testing::Hex("D1 58 02 58 02 F8 89");
  // The page bytes do not set up a session themselves, so the test job supplies one. Its
  // resolution, 2C 01 or 300 in little-endian, is exchanged for 58 02 or 600 to agree with the
  // DEVMODE's print quality; otherwise the page would be read at the wrong scale.
  const std::vector<uint8_t> job600 =
      pxl_testing::Replace(pxl_testing::Job(std::vector<uint8_t>(page.begin(), page.end())),
                           std::string_view(reinterpret_cast<const char*>(at300.data()), at300.size()),
                           std::string_view(reinterpret_cast<const char*>(at600.data()), at600.size()));
  ASSERT_FALSE(job600.empty());
  pxl_testing::Options options;
  options.dpi = 72;
  const pxl_testing::Result r = pxl_testing::ReadPclXl(job600, options);
  ASSERT_TRUE(r.ok()) << r.Describe();
  ASSERT_EQ(r.pages.size(), 1u);
  const pxl_testing::Page& printed = r.pages[0];
  // Letter at 72 dpi is 8.5 * 72 = 612 by 11 * 72 = 792 pixels, so one pixel is one point.
  ASSERT_EQ(printed.width, 612);
  ASSERT_EQ(printed.height, 792);
  int inked = 0, above = 0;
  for (int y = 0; y < printed.height; ++y)
    for (int x = 0; x < printed.width; ++x) {
      if (printed.At(x, y) == 0xFFFFFF) continue;
      ++inked;
      // Counts a pixel once even if it breaks both margins. The limits are 1.5 * 72 = 108 and 0.5
      // * 72 = 36, each eased by one pixel for edges that fall between pixels.
      above += y < 108 - 1 || x < 36 - 1;
    }
  // Without this a blank page would pass, since it has no ink outside the margins either.
  EXPECT_GT(inked, 100);
  EXPECT_EQ(above, 0) << "ink above 1.5 inches or left of 0.5 inch";
}

}  // namespace
