// The first PCL XL job end to end: velprint prints documents to the sample
// printer with "PDLKind" set to "PCL", through the rendering plug-in and
// the PCL XL render module; the job header and trailer are read by the
// independent PJL checker and the PCL XL stream by the independent reader
// in strict mode, which draws the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pclxl_road {
namespace {

namespace fs = std::filesystem;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;
constexpr char kUel[] = "\x1b%-12345X";
constexpr uint8_t kBeginPage = 0x43;
constexpr uint8_t kEndPage = 0x44;

class PclXlPrintedJob : public printed_job::FirstPrintedJob {
 protected:
  // The PCL XL stream of a job: between the header's language switch and
  // the trailer's universal exit, read in strict mode and drawn.
  pxl_testing::Result ReadJob(const std::string& bytes) {
    job_.assign(bytes.begin(), bytes.end());
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = 75;
    return pxl_testing::ReadPclXl(job_, options);
  }
  std::vector<uint8_t> job_;
};

// The overlay form under both pages of a red-square job: the stream
// "MACRO" defined once and executed on each page, the form's blue square
// under the page's own drawing; without it neither.
void ExpectFormUnderPages(const pxl_testing::Result& result, bool overlay) {
  int defined = 0, executed = 0;
  for (const auto& op : result.operations) {
    if (op.tag != pxl_testing::kBeginStream && op.tag != pxl_testing::kExecStream) continue;
    const pxl_testing::Value* name = op.Get(pxl_testing::aStreamName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text(), "MACRO");
    ++(op.tag == pxl_testing::kBeginStream ? defined : executed);
  }
  EXPECT_EQ(defined, overlay ? 1 : 0);
  EXPECT_EQ(executed, overlay ? 2 : 0);
  ASSERT_EQ(result.pages.size(), 2u);
  for (const pxl_testing::Page& page : result.pages) {
    EXPECT_EQ(page.At(75, 75), overlay ? 0x0000FFu : 0xFFFFFFu) << "the form's square";
    EXPECT_EQ(page.At(310, 438), 0xFF0000u) << "the page's own drawing";
  }
}

int Count(const pxl_testing::Result& result, uint8_t tag) {
  return static_cast<int>(std::count_if(result.operations.begin(), result.operations.end(),
                                        [&](const pxl_testing::Operation& op) { return op.tag == tag; }));
}

TEST_F(PclXlPrintedJob, DocumentsComeOutAsStrictPclXlJobs) {
  Install();
  struct Case {
    const char* name;
    const char* changes;
    int pages;
    const char* paperText;
    int mediaSize;                 // -1: a custom size of
    double customWidth, customHeight;  // millimetres
  } cases[] = {
      {"one A4 page", "", 1, "210.0X297.0", 2, 0, 0},
      // Papers of their own records: their MediaSize codes (eA5Paper,
      // eJB5Paper).
      {"three A5 pages", "PaperSize=A5", 3, "148.0X210.0", 16, 0, 0},
      {"a B5 page", "PaperSize=B5", 1, "182.0X257.0", 11, 0, 0},
      // The device data's own paper codes are not PCL XL's: each paper goes
      // out as PCL XL names it (eLetterPaper, eLegalPaper,
      // eExecPaper, eCOM10Envelope).
      {"a Letter page", "PaperSize=Letter", 1, "215.9X279.4", 0, 0, 0},
      {"a Legal page", "PaperSize=Legal", 1, "215.9X355.6", 1, 0, 0},
      {"an Executive page", "PaperSize=Executive", 1, "184.2X266.7", 3, 0, 0},
      {"a No. 10 envelope", "PaperSize=Env10", 1, "104.8X241.3", 6, 0, 0},

      {"grey pages", "OutputColor=Gray", 2, "210.0X297.0", 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const DWORD job = Print(Document(c.pages), std::string("PDLKind=PCL ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE=PCLXL");
    ASSERT_NE(stream, std::string::npos) << bytes.substr(0, 400);
    const size_t headerEnd = bytes.find('\n', stream) + 1;
    const auto header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, headerEnd), kStyleJobAttr, kPdlPcl);
    EXPECT_TRUE(header.ok) << header.error;
    const size_t trailer = bytes.rfind(kUel);
    ASSERT_NE(trailer, std::string::npos);
    const auto footer = Qvpf::testing::CheckPjlTrailer(bytes.substr(trailer), kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(footer.ok) << footer.error << "\n" << bytes.substr(trailer);
    EXPECT_EQ(footer.info.at("PHYSICALPAGES"), std::to_string(c.pages));
    EXPECT_EQ(footer.info.at("PDLTYPE"), "PDL[PCLXL]:VERSION[0.0.0]");
    for (const std::string& page : footer.pages)
      EXPECT_TRUE(page.starts_with(std::string("SIZE[") + c.paperText + "]")) << page;

    const pxl_testing::Result result = ReadJob(bytes);
    ASSERT_TRUE(result.ok()) << result.Describe();
    EXPECT_TRUE(result.stream_header.starts_with(") HP-PCL XL;2;1;QVZTL2-0.0.0,")) << result.stream_header;
    EXPECT_EQ(Count(result, kBeginPage), c.pages);
    for (const pxl_testing::Operation& op : result.operations) {
      if (op.tag != kBeginPage) continue;
      const pxl_testing::Value* size = op.Get(pxl_testing::aMediaSize);
      const pxl_testing::Value* custom = op.Get(pxl_testing::aCustomMediaSize);
      if (c.mediaSize >= 0) {
        ASSERT_NE(size, nullptr);
        EXPECT_EQ((*size)[0], c.mediaSize);
      } else {
        ASSERT_NE(custom, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>((*custom)[0]), static_cast<float>(c.customWidth));
        EXPECT_FLOAT_EQ(static_cast<float>((*custom)[1]), static_cast<float>(c.customHeight));
      }
    }
    EXPECT_EQ(Count(result, kEndPage), c.pages);
    ASSERT_EQ(result.pages.size(), static_cast<size_t>(c.pages));
    // Nothing drawn: white paper.
    for (const auto& page : result.pages)
      EXPECT_TRUE(std::all_of(page.pixels.begin(), page.pixels.end(),
                              [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));
    const auto comments = result.comments;
    EXPECT_EQ(std::count_if(comments.begin(), comments.end(),
                            [](const std::string& t) { return t.ends_with("StartPage\""); }),
              c.pages);
    ASSERT_FALSE(comments.empty());
    EXPECT_TRUE(comments.back().ends_with("EndJob\"")) << comments.back();
    // The version comments: the driver's device-data file with its version,
    // then the driver's own.
    ASSERT_GE(comments.size(), 3u);
    EXPECT_NE(comments[1].find("[corvus.ddd:"), std::string::npos) << comments[1];
    EXPECT_TRUE(comments[2].ends_with("[PF06130004][DRV-x64]\"")) << comments[2];
  }
}

TEST_F(PclXlPrintedJob, AJobWhoseHeaderCannotBeMadeIsAbortedNotPrintedOpenly) {
  // Without the devices' key the plug-in makes no job header: the job must
  // not print without its secure-print and accounting attributes.
  Install(false);
  std::string out;
  EXPECT_EQ(Print(Document(1), "PDLKind=PCL", &out), 0u) << out;
  const printed_job::ToolRun jobs = printed_job::RunTool(Machine() + Bin() + "veladmin job list Corvus");
  EXPECT_EQ(jobs.out, "no jobs\n") << "an aborted document leaves no job";
}

// The language's render module gone from the driver's folder: the
// document fails naming the module, not an older call's error.
TEST_F(PclXlPrintedJob, AMissingRenderModuleIsNamed) {
  Install();
  fs::remove(root() / "c/Windows/System32/spool/drivers/x64/3/libvelrendb.so");
  const printed_job::ToolRun run =
      printed_job::RunTool(Machine() + Bin() + "velprint print Corvus " + Document(1) + " PDLKind=PCL");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(run.out.find("(CreateDCW): The specified module could not be found: velrendb.dll (error 126)") !=
              std::string::npos)
      << run.out;
}

// Logical pages that share a sheet: each N-up cell holds its own page,
// turned and scaled by the page transform. Every page of the document is a
// box of its own colour around the page's centre, so the centre of each
// cell on the drawn sheet shows which page landed there. The sheet is the
// document's A4 paper; at the reader's 75 dpi it is 620 x 877 pixels.
TEST_F(PclXlPrintedJob, NUpPagesLandInTheirCells) {
  Install();
  const uint32_t colours[] = {0xFF0000, 0x00C000, 0x0000FF, 0x000000};
  const std::string script = BoxesScript({std::begin(colours), std::end(colours)});
  const auto path = root() / "boxes.prn";
  std::ofstream(path, std::ios::binary) << script;

  struct Probe {
    int x, y;    // a cell's centre, in the drawn sheet's pixels
    int page;    // whose colour it shows (0: white, no page)
  };
  struct Case {
    const char* name;
    const char* changes;
    int sheets;
    std::vector<std::vector<Probe>> probes;  // per sheet
  } cases[] = {
      {"one page a sheet", "MultipleUp=1Up", 4, {{{310, 438, 1}}, {{310, 438, 2}}, {{310, 438, 3}}, {{310, 438, 4}}}},
      // Two pages turned onto the upright sheet: the first in the lower
      // half, as the RQTM job of the same settings has it.
      {"two up", "MultipleUp=2Up", 2,
       {{{310, 658, 1}, {310, 219, 2}}, {{310, 658, 3}, {310, 219, 4}}}},
      {"four up", "MultipleUp=4Up", 1, {{{155, 219, 1}, {465, 219, 2}, {155, 658, 3}, {465, 658, 4}}}},
      // The back of a sheet bound on its long edge is not turned: the
      // cells keep their order there (the RQTM job's too).
      {"two up on both sides", "Duplex=DuplexLongEdge MultipleUp=2Up", 2,
       {{{310, 658, 1}, {310, 219, 2}}, {{310, 658, 3}, {310, 219, 4}}}},
      {"two up, three pages", "MultipleUp=2Up", 2,
       {{{310, 658, 1}, {310, 219, 2}}, {{310, 658, 3}, {310, 219, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string doc = ShellQuoted(path);
    if (std::string(c.name).find("three") != std::string::npos) {
      const auto three = root() / "three.prn";
      std::ofstream(three, std::ios::binary) << script.substr(0, script.rfind("page\n"));
      doc = ShellQuoted(three);
    }
    std::string out;
    // In colour: the sample's site prints grey unless asked.
    const DWORD job = Print(doc, std::string("PDLKind=PCL OutputColor=Color ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const pxl_testing::Result result = ReadJob(JobBytes(job));
    ASSERT_TRUE(result.ok()) << result.Describe();
    EXPECT_EQ(Count(result, kBeginPage), c.sheets);
    ASSERT_EQ(result.pages.size(), static_cast<size_t>(c.sheets));
    for (int sheet = 0; sheet < c.sheets; ++sheet) {
      const pxl_testing::Page& page = result.pages[static_cast<size_t>(sheet)];
      EXPECT_EQ(page.width, 620);
      EXPECT_EQ(page.height, 877);
      for (const Probe& probe : c.probes[static_cast<size_t>(sheet)]) {
        const uint32_t want = probe.page == 0 ? 0xFFFFFFu : colours[probe.page - 1];
        EXPECT_EQ(page.At(probe.x, probe.y), want) << "sheet " << sheet + 1 << " at " << probe.x << "," << probe.y;
      }
    }
  }
}

// BeginPage starts the printer's graphics state afresh: two sheets drawn
// with the same brush, pen and transform both show them.
TEST_F(PclXlPrintedJob, EverySheetSetsItsOwnState) {
  Install();
  const std::string page = "page\nbrush solid #FF0000\nrect 1480 2508 3480 4508\n";
  const auto path = root() / "same.prn";
  std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" + page + page + page;
  std::string out;
  const DWORD job = Print(ShellQuoted(path), "PDLKind=PCL OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  const pxl_testing::Result result = ReadJob(JobBytes(job));
  ASSERT_TRUE(result.ok()) << result.Describe();
  ASSERT_EQ(result.pages.size(), 3u);
  for (size_t sheet = 0; sheet < 3; ++sheet) {
    SCOPED_TRACE(sheet + 1);
    const pxl_testing::Page& p = result.pages[sheet];
    EXPECT_EQ(p.At(310, 438), 0xFF0000u);
    EXPECT_TRUE(p.pixels == result.pages[0].pixels) << "the sheet differs from the first";
  }
}

// Text pages: resident fonts standing in for TrueType faces where they
// have every character, downloaded TrueType outlines elsewhere; the stream
// passes strict reading with its font operators.
TEST_F(PclXlPrintedJob, TextPagesAreStrictPclXl) {
  Install();
  struct Case {
    const char* script;
    const char* changes;
    bool resident, downloaded;
  } cases[] = {
      {"resident-text.prn", "TTOption=SubDev", true, false},
      {"text.prn", "TTOption=SubDev", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.changes);
    std::string out;
    const std::string script = velwin::testing::ShellQuoted(std::string(VEL_SAMPLES) + "/print/" + c.script);
    const DWORD job = Print(script, std::string("PDLKind=PCL PaperSize=A5 ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const pxl_testing::Result result = ReadJob(JobBytes(job));
    ASSERT_TRUE(result.ok()) << result.Describe();
    bool resident = false, downloaded = false;
    for (const auto& op : result.operations) {
      if (op.tag != pxl_testing::kSetFont) continue;
      const std::string name = op.Get(pxl_testing::aFontName)->Text();
      (name.find(':') == std::string::npos ? resident : downloaded) = true;
    }
    EXPECT_EQ(resident, c.resident);
    EXPECT_EQ(downloaded, c.downloaded);
  }
}

// Text in the printer's own fonts goes out by their names: the engine is
// offered the resident fonts, draws text in them as device fonts with the
// driver's widths, and nothing is downloaded for them; an installed face
// whose text the resident fonts cannot print is still downloaded.
TEST_F(PclXlPrintedJob, ResidentFontsPrintByNameAndOthersAreDownloaded) {
  Install();
  std::string out;
  const std::string script = velwin::testing::ShellQuoted(std::string(VEL_SAMPLES) + "/print/device-fonts.prn");
  const DWORD job = Print(script, "PDLKind=PCL PaperSize=A5", &out);
  ASSERT_NE(job, 0u) << out;
  const pxl_testing::Result result = ReadJob(JobBytes(job));
  ASSERT_TRUE(result.ok()) << result.Describe();
  std::vector<std::string> names;
  std::vector<const pxl_testing::Operation*> texts;
  for (const auto& op : result.operations) {
    if (op.tag == pxl_testing::kSetFont) names.push_back(op.Get(pxl_testing::aFontName)->Text());
    if (op.tag == pxl_testing::kText) texts.push_back(&op);
  }
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "Courier         ");
  EXPECT_EQ(names[1], "Helvetica       ");
  EXPECT_EQ(names[2], "Times        Rmn");
  EXPECT_NE(names[3].find("DejaVu Sans"), std::string::npos) << names[3];
  // One font downloaded: the installed face's.
  ASSERT_EQ(result.fonts.size(), 1u);
  EXPECT_EQ(result.fonts[0].name, names[3]);
  EXPECT_EQ(Count(result, pxl_testing::kBeginFontHeader), 1);
  ASSERT_EQ(texts.size(), 4u);
  // Resident text is its characters; Courier's 600 units an em at 12
  // points and 600 dpi (a 100-pixel em) step 60 pixels a character.
  const std::string courier = "Courier at 12 points: int main() { return 0; }";
  const auto& codes = texts[0]->Get(pxl_testing::aTextData)->numbers;
  EXPECT_EQ(codes, std::vector<double>(courier.begin(), courier.end()));
  const auto* xs = texts[0]->Get(pxl_testing::aXSpacingData);
  ASSERT_NE(xs, nullptr);
  ASSERT_EQ(xs->numbers.size(), courier.size());
  for (size_t i = 0; i + 1 < courier.size(); ++i) EXPECT_EQ(xs->numbers[i], 60) << i;
  // Helvetica's own widths: 'H' 722 and 'e' 556 units at a 14-point
  // (116.7-pixel) em.
  const auto* hs = texts[1]->Get(pxl_testing::aXSpacingData);
  ASSERT_NE(hs, nullptr);
  EXPECT_NEAR(hs->numbers[0], 84, 1) << "H";
  EXPECT_NEAR(hs->numbers[1], 65, 1) << "e";
  // Each line is drawn: ink right of its start, below its top (600 dpi
  // drawn at 75, the printable area's margin added), none above the first.
  ASSERT_FALSE(result.pages.empty());
  const pxl_testing::Page& page = result.pages[0];
  const auto inkIn = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 300 / 8; x < 300 / 8 + 80; ++x)
        if (page.At(x, y) != 0xFFFFFF) return true;
    return false;
  };
  EXPECT_FALSE(inkIn(0, 300 / 8));
  for (int line = 0; line < 4; ++line) EXPECT_TRUE(inkIn(300 * (line + 1) / 8, 300 * (line + 1) / 8 + 38)) << line;
}

// Bold and italic runs substituted by resident fonts keep their weight and
// slant: each goes out in the printer's face of that weight and slant, by
// the 16-byte name the printer knows it by, stepping by that face's own
// widths; nothing is downloaded or simulated.
TEST_F(PclXlPrintedJob, BoldAndItalicRunsPrintInThePrintersFacesOfTheirStyle) {
  Install();
  struct Run {
    const char* font;
    const char* name;
    int widthH, widthI;  // the face's, in 1/1000 em
  } runs[] = {
      {"\"DejaVu Sans\" 12", "Helvetica       ", 722, 222},
      {"\"DejaVu Sans\" 12 bold", "Helvetica     Bd", 722, 278},
      {"\"DejaVu Sans\" 12 italic", "Helvetica     Ob", 722, 222},
      {"\"DejaVu Sans\" 12 bold italic", "Helvetica   BdOb", 722, 278},
      {"\"DejaVu Serif\" 12", "Times        Rmn", 722, 278},
      {"\"DejaVu Serif\" 12 bold", "Times         Bd", 778, 278},
      {"\"DejaVu Serif\" 12 italic", "Times         It", 722, 278},
      {"\"DejaVu Serif\" 12 bold italic", "Times       BdIt", 778, 278},
      {"\"DejaVu Sans Mono\" 12 bold", "Courier       Bd", 600, 600},
  };
  std::string script = "vel-print 1\nresolution 600\npage\ntextcolor #000000\n";
  int y = 300;
  for (const Run& r : runs) {
    script += std::string("font ") + r.font + "\ntext 300 " + std::to_string(y) + " \"Hi there\"\n";
    y += 150;
  }
  const auto path = root() / "styles.prn";
  std::ofstream(path, std::ios::binary) << script;
  std::string out;
  const DWORD job = Print(ShellQuoted(path), "PDLKind=PCL PaperSize=A5 TTOption=SubDev", &out);
  ASSERT_NE(job, 0u) << out;
  const pxl_testing::Result result = ReadJob(JobBytes(job));
  ASSERT_TRUE(result.ok()) << result.Describe();
  std::vector<std::string> names;
  std::vector<const pxl_testing::Operation*> texts;
  for (const auto& op : result.operations) {
    if (op.tag == pxl_testing::kSetFont) names.push_back(op.Get(pxl_testing::aFontName)->Text());
    if (op.tag == pxl_testing::kText) texts.push_back(&op);
    if (op.tag == pxl_testing::kSetCharBoldValue) {
      EXPECT_EQ((*op.Get(pxl_testing::aCharBoldValue))[0], 0);
    }
    if (op.tag == pxl_testing::kSetCharShear) {
      EXPECT_EQ((*op.Get(pxl_testing::aCharShear))[0], 0);
    }
  }
  EXPECT_TRUE(result.fonts.empty()) << "nothing is downloaded";
  ASSERT_EQ(names.size(), std::size(runs));
  ASSERT_EQ(texts.size(), std::size(runs));
  for (size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(runs[i].font);
    EXPECT_EQ(names[i], runs[i].name);
    // 12 points at 600 dpi: a 100-pixel em.
    const auto* xs = texts[i]->Get(pxl_testing::aXSpacingData);
    ASSERT_NE(xs, nullptr);
    ASSERT_GE(xs->numbers.size(), 2u);
    EXPECT_NEAR(xs->numbers[0], runs[i].widthH / 10.0, 0.6) << "H";
    EXPECT_NEAR(xs->numbers[1], runs[i].widthI / 10.0, 1.1) << "i";
  }
}

// The job's TrueType option decides what becomes of text in an installed
// face the resident fonts can print: substituted by a resident font (the
// default), or downloaded as a font when the user asks for downloads.
TEST_F(PclXlPrintedJob, TheTrueTypeOptionChoosesSubstitutesOrDownloads) {
  Install();
  const auto path = root() / "latin.prn";
  std::ofstream(path) << "vel-print 1\nresolution 600\npage\nfont \"DejaVu Sans\" 12\ntextcolor #000000\n"
                         "text 300 300 \"Plain letters any font has\"\n";
  struct Case {
    const char* changes;
    size_t downloads;
  } cases[] = {{"", 0}, {"TTOption=SubDev", 0}, {"TTOption=Download", 1}, {"TTOption=Bitmap", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes);
    std::string out;
    const DWORD job = Print(velwin::testing::ShellQuoted(path), std::string("PDLKind=PCL ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const pxl_testing::Result result = ReadJob(JobBytes(job));
    ASSERT_TRUE(result.ok()) << result.Describe();
    std::vector<std::string> names;
    for (const auto& op : result.operations)
      if (op.tag == pxl_testing::kSetFont) names.push_back(op.Get(pxl_testing::aFontName)->Text());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(result.fonts.size(), c.downloads);
    EXPECT_EQ(names[0].find("DejaVu Sans") != std::string::npos, c.downloads == 1) << names[0];
  }
}

// A form job records its page into a form file in the driver's forms
// folder instead of printing it; a later job with the form as its overlay
// defines the stream "MACRO" from the file once and executes it on every
// page, under the page's own drawing.
TEST_F(PclXlPrintedJob, FormJobsMakeFormsThatLaterJobsPrintUnderEveryPage) {
  Install();
  const auto script = [&](const char* name, const std::string& pages) {
    const auto path = root() / name;
    std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" + pages;
    return ShellQuoted(path);
  };
  const std::string blue = "page\nbrush solid #0000FF\nrect 300 300 900 900\n";
  const std::string red = "page\nbrush solid #FF0000\nrect 1480 2508 3480 4508\n";
  std::string out;
  // In colour, as the jobs that print over the form.
  const DWORD formJob =
      Print(script("form.prn", blue), "PDLKind=PCL OutputColor=Color JobType=Form FormName=Letterhead", &out);
  ASSERT_NE(formJob, 0u) << out;
  EXPECT_EQ(JobBytes(formJob).find(") HP-PCL XL"), std::string::npos) << "a form job prints nothing";
  std::vector<fs::path> forms;
  for (const auto& entry : fs::recursive_directory_iterator(root()))
    if (entry.path().filename() == "Letterhead.frm") forms.push_back(entry.path());
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].parent_path().filename(), "Forms");
  std::ifstream in(forms[0], std::ios::binary);
  const std::vector<uint8_t> form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.framed = false;
  const pxl_testing::Result read = pxl_testing::ReadPclXl(form, options);
  ASSERT_TRUE(read.ok()) << read.Describe();
  EXPECT_EQ(Count(read, kBeginPage), 0);
  ASSERT_GE(read.comments.size(), 3u);
  EXPECT_NE(read.comments[0].find("FormResoX=600"), std::string::npos) << read.comments[0];
  EXPECT_NE(read.comments[1].find("FormResoY=600"), std::string::npos) << read.comments[1];
  EXPECT_TRUE(read.comments.back().ends_with("EndJob\"")) << read.comments.back();
  // A folder chosen for the job is where the form goes; names that would
  // leave the folder make no file.
  ASSERT_NE(Print(script("form.prn", blue), "PDLKind=PCL JobType=Form FormName=Logo 'FormFolder=C:\\Site Forms'", &out),
            0u)
      << out;
  EXPECT_TRUE(fs::is_regular_file(root() / "c" / "Site Forms" / "Logo.frm")) << out;
  // A name that could point anywhere is refused where it is typed, and no
  // form file is made outside the folder.
  EXPECT_EQ(Print(script("form.prn", blue), "PDLKind=PCL JobType=Form 'FormName=..\\Climbed'", &out), 0u);
  EXPECT_NE(out.find("FormName cannot hold"), std::string::npos) << out;
  for (const auto& entry : fs::recursive_directory_iterator(root()))
    EXPECT_NE(entry.path().stem(), "Climbed") << entry.path();
  for (const char* name : {"'FormOverlayName=..\\Forms\\Letterhead'", "'FormOverlayName=C:Letterhead'"}) {
    EXPECT_EQ(Print(script("pages.prn", red + red), std::string("PDLKind=PCL FormOverlay=On ") + name, &out), 0u);
    EXPECT_NE(out.find("FormOverlayName cannot hold"), std::string::npos) << name << "\n" << out;
  }

  struct Case {
    const char* name;
    const char* changes;
    bool overlay;
  } cases[] = {
      {"overlay on", "FormOverlay=On FormOverlayName=Letterhead", true},
      {"overlay off", "FormOverlay=Off FormOverlayName=Letterhead", false},
      {"no such form", "FormOverlay=On FormOverlayName=Missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD job =
        Print(script("pages.prn", red + red), std::string("PDLKind=PCL OutputColor=Color ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const pxl_testing::Result result = ReadJob(JobBytes(job));
    ASSERT_TRUE(result.ok()) << result.Describe();
    ExpectFormUnderPages(result, c.overlay);
  }
}

// The overlay a user names in the overlay dialog of the watermark-and-form
// tab is what the next job prints under its pages: the form a form job
// made is defined once as a stream and executed on each page, the job read
// by the strict reader with the form's square under the page's drawing.
TEST_F(PclXlPrintedJob, AnOverlayChosenInTheSheetPrintsUnderEveryPage) {
  Install(true, {}, true);
  const auto script = [&](const char* name, const std::string& text) {
    const auto path = root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  std::string out;
  const auto form = script("form.prn", "vel-print 1\nresolution 600\npage\nbrush solid #0000FF\nrect 300 300 900 900\n");
  ASSERT_NE(Print(ShellQuoted(form), "PDLKind=PCL OutputColor=Color JobType=Form FormName=Letterhead", &out), 0u)
      << out;
  const auto sheet = script("sheet.txt", "tab 4\nclick 24809\nclick 24845\ntype 24840 Letterhead\nok\nok\n");
  const printed_job::ToolRun run = printed_job::RunTool(Machine() + Bin() + "velui-run document Corvus " +
                                                        ShellQuoted(sheet) + " --out " + ShellQuoted(root() / "sheet"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_NE(run.out.find("sheet closed with OK"), std::string::npos) << run.out;

  const std::string red = "page\nbrush solid #FF0000\nrect 1480 2508 3480 4508\n";
  const DWORD job =
      Print(ShellQuoted(script("pages.prn", "vel-print 1\nresolution 600\n" + red + red)), "PDLKind=PCL OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const auto header = Header(bytes, kStyleJobAttr, kPdlPcl);
  EXPECT_TRUE(header.ok) << header.error;
  const pxl_testing::Result result = ReadJob(bytes);
  ASSERT_TRUE(result.ok()) << result.Describe();
  ExpectFormUnderPages(result, true);
}

// A form job whose form file cannot be made has failed: the document's end
// says so and no job is left, printed or ready.
TEST_F(PclXlPrintedJob, AFormJobThatCannotWriteItsFormFailsAndLeavesNoJob) {
  Install();
  const auto path = root() / "form.prn";
  std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\npage\nbrush solid #0000FF\nrect 300 300 900 900\n";
  // A folder stands where the form file would be created.
  fs::create_directories(root() / "c" / "Site Forms" / "Logo.frm");
  struct Case {
    const char* name;
    const char* changes;
    const char* message;
  } cases[] = {
      {"the form file cannot be created", "FormName=Logo 'FormFolder=C:\\Site Forms'", "the document's end failed"},
      {"a name that would leave the folder", "'FormName=..\\Climbed'", "FormName cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(Print(ShellQuoted(path), std::string("PDLKind=PCL JobType=Form ") + c.changes, &out), 0u) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    const printed_job::ToolRun jobs = printed_job::RunTool(Machine() + Bin() + "veladmin job list Corvus");
    EXPECT_EQ(jobs.out, "no jobs\n") << "a failed form job leaves no job";
  }
}

// Duplex jobs: the printer puts consecutive pages on the two sides of a
// sheet, so a job of four pages is four pages in the document's order (from
// the last down in reverse order), no blank back among them, whichever tray
// feeds them; the trailer names the binding the job asked for.
// The trailer's count of printed pages and sheets of paper, and which
// pages are blank, agree with the RQTM job of the same document: a
// blank back is an empty page, a duplex sheet one sheet.
TEST_F(PclXlPrintedJob, TheTrailerCountsSheetsAndBlankPagesAsTheRqtmJobDoes) {
  Install();
  const uint32_t colours[] = {0xFF0000, 0x00C000, 0x0000FF, 0x000000};
  // The driver makes the copies where the printer does not collate; in
  // duplex each PCL XL copy of an odd page count ends with a blank back
  // (the RQTM job has no page for it): `backs` more empty pages.
  const struct {
    const char* changes;
    size_t pages;
    const char* sheets;
    bool driverCopies;
    int backs;
  } jobs[] = {
      {"Duplex=DuplexLongEdge", 4, "2", false, 0},
      {"Duplex=DuplexLongEdge", 3, "2", false, 0},
      {"Duplex=DuplexLongEdge PageOrder=BackToFront", 3, "2", false, 0},
      {"Duplex=None", 3, "3", false, 0},
      {"Duplex=DuplexLongEdge MultipleUp=2Up", 4, "1", false, 0},
      {"PageLayout=Booklet", 4, "1", false, 0},
      {"PageLayout=Poster PosterMode=2x2", 1, "4", false, 0},
      {"Copies=2", 3, "6", true, 0},
      {"Copies=2 Duplex=DuplexLongEdge", 3, "4", true, 2},
  };
  const auto modes = [](const Qvpf::testing::PjlTrailerCheck& trailer) {
    std::vector<std::string> out;
    for (const std::string& page : trailer.pages) {
      const size_t at = page.find("MODE[");
      out.push_back(at == std::string::npos ? "?" : page.substr(at, page.find(']', at) - at + 1));
    }
    return out;
  };
  bool collating = true;
  for (const auto& [changes, pages, sheets, driverCopies, backs] : jobs) {
    SCOPED_TRACE(std::string(changes) + ", " + std::to_string(pages) + " pages");
    if (driverCopies && collating) {
      const printed_job::ToolRun set =
          printed_job::RunTool(Machine() + Bin() + "velctl set Corvus --save device DeviceCollate=False");
      ASSERT_EQ(set.exit_code, 0) << set.out;
      collating = false;
    }
    const auto path = root() / ("boxes-" + std::to_string(pages) + ".prn");
    std::ofstream(path, std::ios::binary) << BoxesScript({colours, colours + pages});
    std::string out;
    const DWORD rqtm = Print(ShellQuoted(path), changes, &out);
    ASSERT_NE(rqtm, 0u) << out;
    const DWORD pclxl = Print(ShellQuoted(path), std::string("PDLKind=PCL ") + changes, &out);
    ASSERT_NE(pclxl, 0u) << out;
    const auto expected = Trailer(JobBytes(rqtm), kStyleJobAttr, 3);
    const auto trailer = Trailer(JobBytes(pclxl), kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(expected.ok) << expected.error;
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(expected.info.at("ESTIMATEDSHEETS"), sheets);
    EXPECT_EQ(trailer.info.at("ESTIMATEDSHEETS"), sheets);
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), expected.info.at("PHYSICALPAGES"));
    std::vector<std::string> want = modes(expected), got = modes(trailer);
    const auto empties = [](const std::vector<std::string>& m) {
      return std::count(m.begin(), m.end(), "MODE[EMPTY]");
    };
    EXPECT_EQ(empties(got), empties(want) + backs);
    if (backs != 0) {
      std::erase(got, "MODE[EMPTY]");
      std::erase(want, "MODE[EMPTY]");
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(trailer.info.at("JOBCOPIES"), expected.info.at("JOBCOPIES"));
  }
}

// Automatic colour: a page drawn in colour is sent in colour and billed as
// a colour page, a grey one as monochrome, in the PCL XL trailer as in the
// RQTM job of the same document: pages sent as they are drawn, a sheet of
// both, and pages the driver holds to print them once a copy.
TEST_F(PclXlPrintedJob, AutomaticColourCountsEachPageByWhatItHolds) {
  Install();
  const auto path = root() / "colour-and-grey.prn";
  std::ofstream(path, std::ios::binary) << BoxesScript({0xC02020, 0x808080});
  const std::string colour = "MODE[COLOR]:COLORS[0]", grey = "MODE[MONOCHROME]";
  const struct {
    const char* changes;
    std::vector<std::string> modes;
    bool deviceCollates;
  } jobs[] = {
      {"", {colour, grey}, true},
      {"MultipleUp=2Up", {colour}, true},
      {"Copies=2", {colour, grey, colour, grey}, false},
  };
  for (const auto& [changes, modes, deviceCollates] : jobs) {
    if (!deviceCollates) {
      const printed_job::ToolRun set =
          printed_job::RunTool(Machine() + Bin() + "velctl set Corvus --save device DeviceCollate=False");
      ASSERT_EQ(set.exit_code, 0) << set.out;
    }
    for (const char* pdl : {"RQTM", "PCL"}) {
      SCOPED_TRACE(std::string(pdl) + " " + changes);
      std::string out;
      const DWORD job =
          Print(ShellQuoted(path), std::string("OutputColor=Auto PDLKind=") + pdl + " " + changes, &out);
      ASSERT_NE(job, 0u) << out;
      const std::string bytes = JobBytes(job);
      const bool pcl = std::string(pdl) == "PCL";
      const auto trailer = Trailer(bytes, kStyleJobAttr, pcl ? kPdlPcl : 3);
      ASSERT_TRUE(trailer.ok) << trailer.error;
      ASSERT_EQ(trailer.pages.size(), modes.size());
      for (size_t i = 0; i < modes.size(); ++i)
        EXPECT_NE(trailer.pages[i].find(":" + modes[i] + ":"), std::string::npos) << trailer.pages[i];
      if (!pcl) continue;
      const pxl_testing::Result result = ReadJob(bytes);
      ASSERT_TRUE(result.ok()) << result.Describe();
      ASSERT_EQ(result.pages.size(), modes.size());
      if (changes[0] == 0) {
        EXPECT_EQ(result.pages[0].At(310, 438), 0xC02020u) << "the colour page is sent in colour";
      }
    }
  }
}

TEST_F(PclXlPrintedJob, DuplexJobsPutTwoPagesOnASheet) {
  Install();
  const uint32_t colours[] = {0xFF0000, 0x00C000, 0x0000FF, 0x000000};
  const std::string script = BoxesScript({std::begin(colours), std::end(colours)});
  const auto path = root() / "boxes.prn";
  std::ofstream(path, std::ios::binary) << script;
  // With the trays' numbers in the job information.
  const struct {
    const char* tray;
    const char* order;
    const char* number;
  } runs[] = {{"Auto", "FrontToBack", "0"}, {"Tray2", "FrontToBack", "2"}, {"Auto", "BackToFront", "0"},
              {"Tray1", "BackToFront", "1"}, {"Tray3", "FrontToBack", "3"}};
  for (const auto& [tray, order, number] : runs) {
    SCOPED_TRACE(std::string(tray) + " " + order);
    std::string out;
    const DWORD job = Print(ShellQuoted(path),
                            std::string("PDLKind=PCL OutputColor=Color Duplex=DuplexLongEdge InputBin=") + tray +
                                " PageOrder=" + order,
                            &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const auto trailer = Trailer(bytes, kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "4");
    EXPECT_EQ(trailer.info.at("DUPLEXTYPE"), "DUPLEX");
    for (const std::string& page : trailer.pages)
      EXPECT_NE(page.find(std::string(":INTRAY[") + number + "]"), std::string::npos) << page;
    const pxl_testing::Result result = ReadJob(bytes);
    ASSERT_TRUE(result.ok()) << result.Describe();
    EXPECT_EQ(Count(result, kBeginPage), 4);
    ASSERT_EQ(result.pages.size(), 4u);
    const bool reverse = std::string(order) == "BackToFront";
    for (size_t side = 0; side < 4; ++side)
      EXPECT_EQ(result.pages[side].At(310, 438), colours[reverse ? 3 - side : side]) << "side " << side + 1;
  }

  // The job's and every page's duplex type, from several trays.
  const std::vector<DuplexKind> kinds = {
      {"Duplex=None", "SIMPLEX"},
      {"Duplex=DuplexLongEdge InputBin=Tray3", "DUPLEX"},
      {"Duplex=DuplexShortEdge", "TUMBLE"},
      {"PageLayout=Booklet InputBin=Tray1", "TUMBLE"},
  };
  ExpectDuplexTypes("PDLKind=PCL ", kStyleJobAttr, kPdlPcl, kinds);
}

}  // namespace
}  // namespace pclxl_road

namespace pclxl_road {
namespace {

// A model in the PC-fax device mode printed as PCL XL: the job is a fax
// transmission, as the trailer says; the driver's user interface asks for
// no cover pages and names no destinations, so the pages go out as they
// are, in the document's own job.
TEST_F(PclXlPrintedJob, APcFaxModelSendsFaxJobs) {
  Install(true, {}, false, "*RMDeviceMode: SENDOVA\r\n");
  std::string out;
  const DWORD job = Print(Document(2), "PDLKind=PCL", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const auto trailer = Trailer(bytes, kStyleJobAttr, kPdlPcl);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.info.at("JOBTYPE"), "SENDOVA");
  EXPECT_EQ(trailer.pages.size(), 2u);
  const pxl_testing::Result result = ReadJob(bytes);
  ASSERT_TRUE(result.ok()) << result.Describe();
  EXPECT_EQ(result.pages.size(), 2u);
}

}  // namespace
}  // namespace pclxl_road
