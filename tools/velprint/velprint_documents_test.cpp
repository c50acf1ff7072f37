// Documents a user prints as one job: every page of a PDF document, drawn at
// the device's resolution, in RQTM and PCL XL; N-up over those pages; several
// page images; a DEVMODE made earlier; and the files that are refused. Every
// page shows which page it is (pdf/coloured_pages_test_support.h): its box's
// colour at the centre and a mark near the upper-left corner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pclxl/testing/reader/pxl_reader.h"
#include "pdf/coloured_pages_test_support.h"
#include "printed_job_fixture.h"

namespace documents_road {
namespace {

namespace fs = std::filesystem;
using printed_job::RunTool;
using printed_job::ShellQuoted;
using printed_job::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr uint32_t kColours[] = {0xFF0000, 0x00C000, 0x0000FF};

class DocumentJob : public printed_job::FirstPrintedJob {
 protected:
  std::string Pdf(const std::string& name, const std::vector<uint32_t>& colours) {
    const fs::path path = root() / name;
    velprint::testing::WriteColouredPdf(path, colours);
    return ShellQuoted(path);
  }
  std::string Png(const std::string& name, uint32_t colour) {
    const fs::path path = root() / name;
    velprint::testing::WriteColouredPng(path, colour);
    return ShellQuoted(path);
  }
  ToolRun Velprint(const std::string& args) { return RunTool(Machine() + Bin() + "velprint " + args); }

  // Each decoded page as "RRGGBB mark": the colour at its centre, and
  // whether the mark is dark where it stands and the place it would have
  // on a turned page light. Colours are rounded to steps of 0x40, which
  // the devices' colour steps stay within.
  std::vector<std::string> Pages(DWORD job, const std::string& folder) {
    const double x = (velprint::testing::kMarkFrom + velprint::testing::kMarkSide / 2) / velprint::testing::kA4Width;
    const double y = (velprint::testing::kMarkFrom + velprint::testing::kMarkSide / 2) / velprint::testing::kA4Height;
    std::ostringstream probe;
    probe << "w, h = im.size; rgb = im.convert('RGB'); r = lambda v: min(255, (v + 0x20) // 0x40 * 0x40)\n"
          << "  c = rgb.getpixel((w // 2, h // 2)); m = rgb.convert('L').getpixel((int(w * " << x << "), int(h * "
          << y << "))); t = rgb.convert('L').getpixel((int(w * (1 - " << x << ")), int(h * (1 - " << y << "))))\n"
          << "  print('%02x%02x%02x' % tuple(r(v) for v in c), 'mark' if m < 64 and t > 192 else 'no mark')";
    std::istringstream lines(OnDecodedPages(job, folder, probe.str(), "colour"));
    std::vector<std::string> pages;
    for (std::string line; std::getline(lines, line);) pages.push_back(line);
    return pages;
  }
  // The job's trailer value, from the PJL checker.
  std::string TrailerValue(DWORD job, int pdl, const std::string& name) {
    const auto trailer = Trailer(JobBytes(job), kStyleJobAttr, pdl);
    EXPECT_TRUE(trailer.ok) << trailer.error;
    const auto at = trailer.info.find(name);
    return at == trailer.info.end() ? std::string() : at->second;
  }
  size_t Jobs() {
    const ToolRun list = RunTool(Machine() + Bin() + "veladmin job list Corvus");
    return static_cast<size_t>(std::count(list.out.begin(), list.out.end(), '\n')) - (list.out.find("no jobs") != std::string::npos);
  }
};

// Rounded as Pages rounds them.
const std::vector<std::string> kPdfPages = {"ff0000 mark", "00c000 mark", "0000ff mark"};

TEST_F(DocumentJob, PrintsEveryPageOfAPdfInBothLanguages) {
  Install();
  const std::string pdf = Pdf("doc.pdf", {std::begin(kColours), std::end(kColours)});
  const struct {
    const char* changes;
    int pdl;
  } languages[] = {{"OutputColor=Color PaperSize=A5", 3}, {"OutputColor=Color PaperSize=A5 PDLKind=PCL", 1}};
  for (const auto& [changes, pdl] : languages) {
    SCOPED_TRACE(changes);
    std::string out;
    const DWORD job = Print(pdf, changes, &out);
    ASSERT_NE(job, 0u) << out;
    EXPECT_EQ(TrailerValue(job, pdl, "PHYSICALPAGES"), "3");
    EXPECT_EQ(Pages(job, "pages-" + std::to_string(job)), kPdfPages);
  }
  // velprint check lists the pages without printing.
  const ToolRun check = Velprint("check " + pdf);
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("doc.pdf: PDF document, 3 pages\n  page 1: 595 x 842 points\n"), std::string::npos)
      << check.out;
}

// Two pages a sheet over the PDF's pages, in PCL XL drawn by the reader at
// 75 dpi (a sheet of 620 x 877 pixels): the first page in the lower half of
// the first sheet, the third alone on the second.
TEST_F(DocumentJob, NUpTakesThePdfsPages) {
  Install();
  std::string out;
  const DWORD job =
      Print(Pdf("doc.pdf", {std::begin(kColours), std::end(kColours)}), "PDLKind=PCL OutputColor=Color MultipleUp=2Up", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const std::vector<uint8_t> stream(bytes.begin(), bytes.end());
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.dpi = 75;
  const pxl_testing::Result result = pxl_testing::ReadPclXl(stream, options);
  ASSERT_TRUE(result.ok()) << result.Describe();
  ASSERT_EQ(result.pages.size(), 2u);
  const struct {
    size_t sheet;
    int x, y;
    uint32_t colour;
  } probes[] = {{0, 310, 658, kColours[0]}, {0, 310, 219, kColours[1]}, {1, 310, 658, kColours[2]},
                {1, 310, 219, 0xFFFFFF}};
  for (const auto& p : probes)
    EXPECT_EQ(result.pages[p.sheet].At(p.x, p.y), p.colour) << "sheet " << p.sheet + 1 << " at " << p.x << "," << p.y;
}

// Page images and PDF documents on one command line make one job, their
// pages in the order given.
TEST_F(DocumentJob, SeveralDocumentsMakeOneJob) {
  Install();
  const std::string red = Png("red.png", 0xFF0000), green = Png("green.png", 0x00C000), blue = Png("blue.png", 0x0000FF);
  const std::string pdf = Pdf("doc.pdf", {0x000000, 0xFF0000});
  const struct {
    std::string documents;
    std::vector<std::string> pages;
  } cases[] = {
      {red + " " + green + " " + blue, kPdfPages},
      {blue + " " + pdf + " " + red, {"0000ff mark", "000000 mark", "ff0000 mark", "ff0000 mark"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.documents);
    std::string out;
    const DWORD job = Print(c.documents, "OutputColor=Color PaperSize=A5", &out);
    ASSERT_NE(job, 0u) << out;
    EXPECT_EQ(TrailerValue(job, 3, "PHYSICALPAGES"), std::to_string(c.pages.size()));
    EXPECT_EQ(Pages(job, "pages-" + std::to_string(job)), c.pages);
  }
}

// What cannot be printed says why and leaves no job.
TEST_F(DocumentJob, RefusesDocumentsItCannotPrint) {
  Install();
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(root() / name, std::ios::binary) << bytes;
    return ShellQuoted(root() / name);
  };
  const std::string good = Pdf("doc.pdf", {0xFF0000});
  std::string cut;
  {
    std::ifstream in(root() / "doc.pdf", std::ios::binary);
    cut.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string locked = ShellQuoted(root() / "locked.pdf");
  ASSERT_EQ(RunTool("qpdf --encrypt secret secret 256 -- " + good + " " + locked).exit_code, 0);
  const struct {
    std::string documents;
    int exit_code;
    const char* message;
  } cases[] = {
      {write("junk.pdf", "%PDF-1.4\nnothing of a PDF follows\n"), 1,
       "junk.pdf: the PDF document cannot be read: it is damaged"},
      {locked, 1, "locked.pdf: the PDF document is locked by a password, which velprint does not take"},
      {good + " " + write("s.prn", "vel-print 1\npage\n"), 2, "s.prn is a drawing script, which is printed alone"},
      {good + " " + write("photo.jpg", "\xFF\xD8\xFF\xE0"), 1, "photo.jpg:1: the file is neither a drawing script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.documents);
    const ToolRun run = Velprint("print Corvus " + c.documents);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  EXPECT_EQ(Jobs(), 0u);
}

// A DEVMODE written by one command starts the job of another: its duplex
// is the job's, a change given after it still applies, and a file that
// holds no DEVMODE is refused before anything is printed.
TEST_F(DocumentJob, StartsFromADevmodeMadeEarlier) {
  Install();
  const std::string pdf = Pdf("doc.pdf", {0xFF0000});
  const std::string saved = ShellQuoted(root() / "duplex.devmode");
  const ToolRun made = Velprint("devmode Corvus Duplex=DuplexLongEdge --out " + saved);
  ASSERT_EQ(made.exit_code, 0) << made.out;
  const ToolRun fromVelctl = RunTool(Machine() + Bin() + "velctl devmode Corvus --out " + ShellQuoted(root() / "ui.devmode"));
  ASSERT_EQ(fromVelctl.exit_code, 0) << fromVelctl.out;
  const struct {
    std::string args;
    const char* duplex;
  } runs[] = {
      {"PaperSize=A5", "SIMPLEX"},
      {"PaperSize=A5 --devmode " + saved, "DUPLEX"},
      {"PaperSize=A5 Duplex=None --devmode " + saved, "SIMPLEX"},
      {"PaperSize=A5 --devmode " + ShellQuoted(root() / "ui.devmode"), "SIMPLEX"},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.args);
    std::string out;
    const DWORD job = Print(pdf, r.args, &out);
    ASSERT_NE(job, 0u) << out;
    EXPECT_EQ(TrailerValue(job, 3, "DUPLEXTYPE"), r.duplex);
  }
  std::string devmode;
  {
    std::ifstream in(root() / "duplex.devmode", std::ios::binary);
    devmode.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t before = Jobs();
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(root() / name, std::ios::binary) << bytes;
    return ShellQuoted(root() / name);
  };
  const struct {
    std::string file;
    const char* message;
  } bad[] = {
      {write("empty.devmode", ""), "empty.devmode is empty"},
      {"/dev/zero", "/dev/zero: it holds more than 131070 bytes"},
      {write("long.devmode", devmode + "xx"), "holds 2 bytes after its DEVMODE"},
      {write("short.devmode", devmode.substr(0, 60)), "short.devmode holds no DEVMODE the printer's driver takes"},
      {ShellQuoted(root() / "missing.devmode"), "missing.devmode: No such file or directory"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.file);
    const ToolRun run = Velprint("print Corvus " + pdf + " --devmode " + b.file);
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(b.message), std::string::npos) << run.out;
  }
  EXPECT_EQ(Jobs(), before);
}

}  // namespace
}  // namespace documents_road
