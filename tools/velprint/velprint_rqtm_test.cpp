// The first printed job end to end: velprint prints documents through the
// rendering plug-in, the RQTM render module and the graphics library into
// spooled jobs; the job header and trailer are read by the independent PJL
// checker, the pages by the test suite's ALLA2 decoder (velprint decode) and
// their pictures by Pillow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "job_split.h"
#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "velwin/sysroot.h"
#include "sif/validate/sif_cmd_validator.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/spooler.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace rqtm_road {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlRqtm = 3;
constexpr char kUel[] = "\x1b%-12345X";

using printed_job::FirstPrintedJob;
using printed_job::Hex;

// Pixels of a length in 0.1 mm at 600 dpi, rounded half up; a line is
// padded to whole bytes of 8 pixels.
int Px(int tenths) { return (tenths * 600 * 2 + 254) / 508; }
int Line(int tenths) { return (Px(tenths) + 7) / 8 * 8; }

struct JobCase {
  const char* name;
  const char* changes;
  int pages;
  int width, height;  // of every decoded page
  const char* paperText;  // the trailer's size of every page
};

TEST_F(FirstPrintedJob, DocumentsComeOutWithTheirPagesHeaderAndTrailer) {
  Install();
  const JobCase cases[] = {
      {"one A4 page", "", 1, Line(2100), Px(2970), "210.0X297.0"},
      // The core driver turns a landscape page: the device page stays upright.
      {"landscape A4", "Orientation=LANDSCAPE_CC90", 2, Line(2100), Px(2970), "210.0X297.0"},
      {"duplex, odd page count", "Duplex=DuplexLongEdge", 3, Line(2100), Px(2970), "210.0X297.0"},
      // The chosen paper reaches the page, whatever its size against A4.
      {"A5 portrait", "PaperSize=A5", 1, Line(1480), Px(2100), "148.0X210.0"},
      {"B5 portrait", "PaperSize=B5", 1, Line(1820), Px(2570), "182.0X257.0"},
      // Each size has a paper record of its own in the device data.
      {"Letter portrait", "PaperSize=Letter", 1, Line(2159), Px(2794), "215.9X279.4"},
      // Larger than the A4 default sheet, and smaller ones, on their records.
      {"Legal portrait", "PaperSize=Legal", 1, Line(2159), Px(3556), "215.9X355.6"},
      {"Executive portrait", "PaperSize=Executive", 1, Line(1842), Px(2667), "184.2X266.7"},
      {"No. 10 envelope", "PaperSize=Env10", 1, Line(1048), Px(2413), "104.8X241.3"},
      {"grey page", "OutputColor=Gray", 1, Line(2100), Px(2970), "210.0X297.0"},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const DWORD job = Print(Document(c.pages), c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    // Header first, trailer last: what the PJL checker accepts.
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE");
    ASSERT_NE(stream, std::string::npos) << bytes.substr(0, 400);
    const size_t headerEnd = bytes.find('\n', stream) + 1;
    const Qvpf::testing::PjlCheck header =
        Qvpf::testing::CheckPjlHeader(bytes.substr(0, headerEnd), kStyleJobAttr, kPdlRqtm);
    EXPECT_TRUE(header.ok) << header.error;
    const size_t trailer = bytes.rfind(kUel);
    ASSERT_NE(trailer, std::string::npos);
    // The trailer sums the job up: one page line for each page printed.
    const Qvpf::testing::PjlTrailerCheck footer =
        Qvpf::testing::CheckPjlTrailer(bytes.substr(trailer), kStyleJobAttr, kPdlRqtm);
    ASSERT_TRUE(footer.ok) << footer.error << "\n" << bytes.substr(trailer);
    EXPECT_EQ(footer.pages.size(), static_cast<size_t>(c.pages));
    EXPECT_EQ(footer.info.at("PHYSICALPAGES"), std::to_string(c.pages));
    EXPECT_EQ(footer.info.at("JOBTYPE"), "PRINT");
    for (const std::string& page : footer.pages)
      EXPECT_TRUE(page.starts_with(std::string("SIZE[") + c.paperText + "]")) << page;

    std::string expected;
    // Pages with nothing drawn come out as white paper, in grey and colour.
    for (int i = 0; i < c.pages; ++i)
      expected += std::to_string(c.width) + " " + std::to_string(c.height) + " 255 255\n";
    EXPECT_EQ(PageSizes(job, std::to_string(job)), expected);
  }
}

// The README's printed page: the first job's first page, printed in colour
// and decoded from its RQTM job, shrunk to a picture a page of text can
// hold (Pillow's Lanczos filter) and compared with the one the README shows
// (at most 400 pixels differing, each channel by at most 48).
TEST_F(FirstPrintedJob, ReadmePicture) {
  Install();
  std::string out;
  const DWORD job =
      Print(ShellQuoted(fs::path(VEL_SAMPLES) / "print" / "first-job.prn"), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  OnDecodedPages(job, "readme",
                 "n = p.split('-')[-1]\n"
                 "  im.convert('RGB').resize((310, 439), Image.LANCZOS).save(sys.argv[1] + '/small-' + n)",
                 "colour");
  const fs::path picture = root() / "readme" / "small-1.png";
  const fs::path reference = fs::path(VEL_SAMPLES).parent_path() / "docs" / "pictures" / "first-job-page-1.png";
  velwin::testing::UpdateReferenceIfAsked(picture, reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(picture, reference, 400, 48, &why)) << why;
}

// Each paper reports its own code in the device's page headers, as the
// device data gives it (the command stream read by the tests' checker).
TEST_F(FirstPrintedJob, EachPaperReportsItsOwnCode) {
  Install();
  const struct {
    const char* paper;
    uint32_t code;
    const char* size;  // the trailer's
  } papers[] = {
      {"A4", 2, "210.0X297.0"},    {"Letter", 3, "215.9X279.4"},    {"Legal", 4, "215.9X355.6"},
      {"Executive", 5, "184.2X266.7"}, {"Env10", 6, "104.8X241.3"}, {"A5", 16, "148.0X210.0"},
      {"B5", 11, "182.0X257.0"},
  };
  for (const auto& p : papers) {
    SCOPED_TRACE(p.paper);
    std::string out;
    const DWORD job = Print(Document(2), std::string("PaperSize=") + p.paper, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const std::span<const uint8_t> whole(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const velprint::JobParts parts = velprint::SplitJob(whole, "job");
    const sif_validate::Job stream = sif_validate::Parse(parts.stream);
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 2u);
    for (const sif_validate::Page& page : stream.pages) EXPECT_EQ(page.Number(0x94), p.code);
    const Qvpf::testing::PjlTrailerCheck trailer = Trailer(bytes, kStyleJobAttr, kPdlRqtm);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    for (const std::string& page : trailer.pages)
      EXPECT_TRUE(page.starts_with(std::string("SIZE[") + p.size + "]")) << page;
  }
}

// Data passed through only where the driver says it takes it (this module
// does not: the page prints without it), and the rendering side's answers
// to the query of a running document and of one the plug-in started.
TEST_F(FirstPrintedJob, PassThroughIsAskedForAndTheRenderingSideAnswersQueries) {
  Install();
  const fs::path path = root() / "query.prn";
  std::ofstream(path, std::ios::binary) << "vel-print 1\npage\nescape passthrough 1B45\n"
                                           "escape 0x5A52576D 0600000000000000 out 8\n"
                                           "escape 0x5A52576D 0200000000000000 out 8\nrect 0 0 10 10\n";
  std::string out;
  ASSERT_NE(Print(ShellQuoted(path), "", &out), 0u) << out;
  EXPECT_NE(out.find("escape passthrough: the driver passes no data through; 2 bytes not sent\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("escape 0x5A52576D answer 8 0100000000000000\nescape 0x5A52576D answer 8 0000000000000000\n"),
            std::string::npos)
      << out;
}

// What the user-interface plug-in does around a page, through velprint's
// escapes: the copy count, the page's place, header mode on and off around
// a moved origin, and the header and footer block set and read back.
TEST_F(FirstPrintedJob, EscapesOfThePlugInReachTheModule) {
  Install();
  // Title and user in the plug-in's 768-byte block, and its last block's ends.
  std::vector<unsigned char> block(768, 0);
  const std::u16string title = u"Quarterly", user = u"avery";
  std::memcpy(block.data() + 16, title.data(), title.size() * 2);
  std::memcpy(block.data() + 144, user.data(), user.size() * 2);
  block[756] = 0x11;
  block[767] = 0x22;
  const std::string script = "vel-print 1\nescape setcopycount 2\npage\n"
                             "escape 0x5004 0000000000000000\n"
                             "escape 0x5001 00000000 out 44\n"
                             "escape 0x5008 01000000 out 4\n"
                             "escape 0x5004 6400000032000000\n"
                             "escape 0x5008 00000000 out 4\n"
                             "escape 0x5007 " + Hex(block) + "\n"
                             "escape 0x5006 out 768\n"
                             "escape 0x5003 out 4\n"
                             "page\n";
  const fs::path path = root() / "escapes.prn";
  std::ofstream(path, std::ios::binary) << script;
  std::string out;
  const DWORD job = Print(ShellQuoted(path), "", &out);
  ASSERT_NE(job, 0u) << out;

  // The answers velprint shows, as bytes, in the order asked.
  std::vector<std::pair<std::string, std::vector<unsigned char>>> answers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string escape, code, answer, hex;
    int result = 0;
    if (!(words >> escape >> code >> answer >> result >> hex) || escape != "escape") continue;
    EXPECT_EQ(result, 1) << line;
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    answers.emplace_back(code, bytes);
  }
  ASSERT_EQ(answers.size(), 5u) << out;
  auto i32 = [](const std::vector<unsigned char>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto f32 = [](const std::vector<unsigned char>& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  // The page's place: the document paper's printable area inside the A4
  // sheet, the output paper's the same for a 1-up job; no header or stamp
  // asked for by this model.
  const auto& info = answers[0].second;
  ASSERT_EQ(info.size(), 44u);
  EXPECT_EQ(i32(info, 0), 0);
  EXPECT_EQ(i32(info, 4), 0);
  EXPECT_GT(f32(info, 12), 0.0f);
  EXPECT_GT(f32(info, 20), f32(info, 12));
  EXPECT_LE(f32(info, 20), static_cast<float>(Px(2100)));
  EXPECT_GT(f32(info, 24), f32(info, 16));
  EXPECT_LE(f32(info, 24), static_cast<float>(Px(2970)));
  for (size_t edge = 0; edge < 4; ++edge) EXPECT_EQ(f32(info, 12 + 4 * edge), f32(info, 28 + 4 * edge)) << edge;
  // Header mode: off before, on after.
  EXPECT_EQ(i32(answers[1].second, 0), 0);
  EXPECT_EQ(i32(answers[2].second, 0), 1);
  // The block set is read back under the model's items, all off here: the
  // texts stay with the module.
  const auto& readBack = answers[3].second;
  ASSERT_EQ(readBack.size(), 768u);
  EXPECT_EQ(i32(readBack, 0), 0);
  for (size_t item = 0; item < 6; ++item)
    EXPECT_EQ(readBack[4 + 2 * item] | readBack[5 + 2 * item] << 8, 0xFFFF) << item;
  EXPECT_EQ(readBack[16], 0);
  EXPECT_EQ(readBack[144], 0);
  // Header mode off again: nothing draws over the sheet.
  EXPECT_EQ(i32(answers[4].second, 0), 0);

  const std::string bytes = JobBytes(job);
  const Qvpf::testing::PjlTrailerCheck trailer =
      Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.pages.size(), 2u);
  // The copy count reaches the job: the model's printer collates, so the
  // header asks it for two and the driver prints each page once.
  EXPECT_NE(bytes.find("@PJL SET QTY=2"), std::string::npos) << bytes.substr(0, bytes.find("@PJL ENTER"));
  EXPECT_EQ(trailer.info.at("JOBCOPIES"), "2");
  EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "2");
  const std::string blankA4 = std::to_string(Line(2100)) + " " + std::to_string(Px(2970)) + " 255 255\n";
  EXPECT_EQ(PageSizes(job, "escapes"), blankA4 + blankA4);
}

// The copy count, from the application's DEVMODE or from SETCOPYCOUNT (cut
// to the model's maximum of 999): the model's printer collates, so the
// header asks it for the copies and the driver prints every page once.
TEST_F(FirstPrintedJob, CopiesReachTheJobHeader) {
  Install();
  struct CopiesCase {
    const char* name;
    const char* script;
    const char* changes;
    const char* quantity;  // the header's and the trailer's job copies
  } const cases[] = {
      {"from the DEVMODE", "page\npage\n", "Copies=3", "3"},
      {"one copy", "page\npage\n", "Copies=1", "1"},
      {"escape over the DEVMODE", "escape setcopycount 4\npage\npage\n", "Copies=2", "4"},
      {"escape beyond the maximum", "escape setcopycount 5000\npage\npage\n", "", "999"},
  };
  for (const CopiesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = root() / "copies.prn";
    std::ofstream(path, std::ios::binary) << "vel-print 1\n" << c.script;
    std::string out;
    const DWORD job = Print(ShellQuoted(path), c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE");
    ASSERT_NE(stream, std::string::npos);
    const std::string head = bytes.substr(0, stream);
    EXPECT_NE(head.find(std::string("@PJL SET QTY=") + c.quantity + "\n"), std::string::npos) << head;
    const Qvpf::testing::PjlTrailerCheck trailer =
        Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.info.at("JOBCOPIES"), c.quantity);
    EXPECT_EQ(trailer.info.at("PAGECOPIES"), "1");
    EXPECT_EQ(trailer.pages.size(), 2u);
    const std::string blankA4 = std::to_string(Line(2100)) + " " + std::to_string(Px(2970)) + " 255 255\n";
    EXPECT_EQ(PageSizes(job, std::to_string(job)), blankA4 + blankA4);
  }
}

// Collation as the user chose it, in both languages: three collated copies
// of three pages are the printer's sets (the header's quantity), three
// uncollated ones its copies of each page; either way the driver sends each
// page once, and velctl's header for the same choices says the same.
TEST_F(FirstPrintedJob, CopiesAreCollatedOrNotAsTheUserChose) {
  Install();
  struct CollateCase {
    const char* changes;
    int pdl;
    const char* copies;  // the header's COPIES and QTY
    const char* quantity;
    const char* jobCopies;  // the trailer's
    const char* pageCopies;
  } const cases[] = {
      {"PDLKind=RQTM PJLCollate=On", kPdlRqtm, "1", "3", "3", "1"},
      {"PDLKind=RQTM PJLCollate=Off", kPdlRqtm, "3", "1", "1", "3"},
      {"PDLKind=PCL PJLCollate=On", 1, "1", "3", "3", "1"},
      {"PDLKind=PCL PJLCollate=Off", 1, "3", "1", "1", "3"},
  };
  for (const CollateCase& c : cases) {
    SCOPED_TRACE(c.changes);
    const std::string changes = std::string("Copies=3 ") + c.changes;
    std::string out;
    const DWORD job = Print(Document(3), changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const std::string head = bytes.substr(0, bytes.find("@PJL ENTER LANGUAGE"));
    const std::string lines =
        std::string("@PJL SET COPIES=") + c.copies + "\n@PJL SET QTY=" + c.quantity + "\n";
    EXPECT_NE(head.find(lines), std::string::npos) << head;
    const ToolRun header = RunTool(Machine() + Bin() + "velctl jobheader Corvus --pdl " +
                                   (c.pdl == kPdlRqtm ? "RQTM " : "PCL ") + changes);
    ASSERT_EQ(header.exit_code, 0) << header.out;
    EXPECT_NE(header.out.find(lines), std::string::npos) << header.out;
    const Qvpf::testing::PjlTrailerCheck trailer = Trailer(bytes, kStyleJobAttr, c.pdl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.info.at("JOBCOPIES"), c.jobCopies);
    EXPECT_EQ(trailer.info.at("PAGECOPIES"), c.pageCopies);
    EXPECT_EQ(trailer.pages.size(), 3u);
    // The pages as the job's independent reader draws them: each once.
    const std::string pages = OnDecodedPages(job, std::to_string(job), "print(1)");
    EXPECT_EQ(pages, "1\n1\n1\n");
  }
}

// A printer that does not collate (its device setting, kept printer-wide):
// the driver holds the pages and prints them once a copy, and the header
// asks for one.
TEST_F(FirstPrintedJob, ThePrinterThatDoesNotCollateGetsEveryCopy) {
  Install();
  const ToolRun set = RunTool(Machine() + Bin() + "velctl set Corvus --save device DeviceCollate=False");
  ASSERT_EQ(set.exit_code, 0) << set.out;
  std::string out;
  const DWORD job = Print(Document(2), "Copies=3", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const std::string head = bytes.substr(0, bytes.find("@PJL ENTER LANGUAGE"));
  EXPECT_NE(head.find("@PJL SET QTY=1\n"), std::string::npos) << head;
  const Qvpf::testing::PjlTrailerCheck trailer =
      Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.info.at("JOBCOPIES"), "1");
  EXPECT_EQ(trailer.pages.size(), 6u);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += std::to_string(Line(2100)) + " " + std::to_string(Px(2970)) + " 255 255\n";
  EXPECT_EQ(PageSizes(job, std::to_string(job)), expected);
}

TEST_F(FirstPrintedJob, AJobWhoseHeaderCannotBeMadeIsAbortedNotPrintedOpenly) {
  // Without a device key that wraps the job's key the plug-in makes no job
  // header: the job would lose its secure-print and accounting attributes,
  // so it must not print. It is refused when it starts, before any page.
  Install(false);
  std::string deviceKey = printed_job::Hex(device_.PublicBlob());
  deviceKey.replace(0, 8, "52534132");  // "RSA2": the right length, the wrong magic
  const struct {
    const char* name;
    std::string key;
  } cases[] = {{"no key", ""}, {"a key of the wrong magic, stored before keys were checked", deviceKey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.key.empty()) {
      ASSERT_TRUE(velwin::SetMachineSetting("crypt.device.public_key", c.key));
    }
    std::string out;
    EXPECT_EQ(Print(Document(1), "", &out), 0u) << out;
    EXPECT_NE(out.find("StartDocW: Key does not exist"), std::string::npos) << out;
    EXPECT_NE(out.find("set the machine setting crypt.device.public_key"), std::string::npos) << out;
    EXPECT_EQ(out.find("page"), std::string::npos) << "no page was started: " << out;
    const ToolRun jobs = RunTool(Machine() + Bin() + "veladmin job list Corvus");
    EXPECT_EQ(jobs.out, "no jobs\n") << "an aborted document leaves no job";
  }
}

// Bitmaps of every depth with their palettes, stretched and turned, and a
// rectangle combined by exclusive or: Pillow reads the decoded page's
// colours where each should be. Positions count from a black marker square
// at the page origin, wherever the printable area puts it.
TEST_F(FirstPrintedJob, BitmapsAndRasterOperationsPrintInTheirColours) {
  Install();
  const fs::path script = root() / "bitmaps.prn";
  std::ofstream(script, std::ios::binary) << "vel-print 1\n"
                                             "resolution 600\n"
                                             "image two 2 1 1\npalette #FFFFFF #FF0000\nrow 40\nend\n"
                                             "image nib 2 1 4\npalette #00FF00 #0000FF\nrow 01\nend\n"
                                             "image byte 2 1 8\npalette #FFFF00 #00FFFF\nrow 0001\nend\n"
                                             "image rgb 2 1 24\nrow 0000FFFF0000\nend\n"
                                             "image bgrx 2 1 32\nrow 00FF0000FF00FF00\nend\n"
                                             "page\n"
                                             "brush solid #000000\nrect 0 0 100 100\n"
                                             "stretch two 200 0 200 100\n"
                                             "stretch nib 500 0 200 100\n"
                                             "stretch byte 800 0 200 100\n"
                                             "stretch rgb 1100 0 200 100\n"
                                             "stretch bgrx 1400 0 200 100\n"
                                             "plg rgb 300 800 300 1200 100 800\n"
                                             "brush solid #FFD000\nrect 0 300 400 500\n"
                                             "brush solid #0000FF\nrect 200 400 600 600 rop=0x5A\n";
  std::string out;
  const DWORD job = Print(ShellQuoted(script), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  // A colour job's header names no RENDERMODE; its pages name their
  // colour format, so the decode needs no --mode.
  const ToolRun decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(root() / "bitmaps") +
                                 " Corvus " + std::to_string(job));
  ASSERT_EQ(decode.exit_code, 0) << decode.out;
  struct Probe {
    const char* what;
    int x, y;
    const char* colour;
  };
  const Probe probes[] = {
      {"1 bit, entry 0", 250, 50, "ffffff"},  {"1 bit, entry 1", 350, 50, "ff0000"},
      {"4 bits, entry 0", 550, 50, "00ff00"}, {"4 bits, entry 1", 650, 50, "0000ff"},
      {"8 bits, entry 0", 850, 50, "ffff00"}, {"8 bits, entry 1", 950, 50, "00ffff"},
      {"24 bits, red", 1150, 50, "ff0000"},   {"24 bits, blue", 1250, 50, "0000ff"},
      {"32 bits, green", 1450, 50, "00ff00"}, {"32 bits, magenta", 1550, 50, "ff00ff"},
      {"turned, first pixel", 200, 900, "ff0000"}, {"turned, second pixel", 200, 1100, "0000ff"},
      {"solid rectangle", 100, 350, "ffd000"},
      {"xor over the rectangle", 300, 450, "ffd0ff"},
      {"xor over white", 500, 550, "ffff00"},
      {"outside everything", 1000, 1000, "ffffff"},
  };
  std::string points, expected;
  for (const Probe& p : probes) {
    points += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    expected += std::string(p.what) + " " + p.colour + "\n";
  }
  const ToolRun look = RunTool(
      "/usr/bin/python3 -c " +
      ShellQuoted("import sys\nfrom PIL import Image\n"
                  "im = Image.open(sys.argv[1]).convert('RGB')\n"
                  "grey = im.convert('L').point(lambda v: 255 if v < 16 else 0)\n"
                  "left, top = grey.getbbox()[:2]\n"
                  "for p in sys.argv[2:]:\n"
                  "  x, y = (int(v) for v in p.split(','))\n"
                  "  print('%02x%02x%02x' % im.getpixel((left + x, top + y)))") +
      " " + ShellQuoted(root() / "bitmaps" / "page-1.png") + points);
  ASSERT_EQ(look.exit_code, 0) << look.out;
  std::string got;
  size_t line = 0;
  for (const Probe& p : probes) {
    const size_t end = look.out.find('\n', line);
    got += std::string(p.what) + " " + look.out.substr(line, end - line) + "\n";
    line = end + 1;
  }
  EXPECT_EQ(got, expected);
}

// Filled and stroked paths, a path clip, a hatch and a pattern brush:
// Pillow reads the decoded page's colours where
// each should be, counted from a black square filled at the page origin.
TEST_F(FirstPrintedJob, PathsBrushesAndClipsPrintWhereTheyWereDrawn) {
  Install();
  const fs::path script = root() / "paths.prn";
  std::ofstream(script, std::ios::binary)
      << "vel-print 1\n"
         "resolution 600\n"
         "image checks 2 2 24\nrow 0000FFFF0000\nrow FF00000000FF\nend\n"
         "page\n"
         "pen 0 null #000000\n"
         "brush solid #000000\nfill M 0 0 L 100 0 L 100 100 L 0 100 Z\n"
         "brush solid #3060C0\nfill M 200 200 L 1000 200 L 1000 1000 L 200 1000 Z\n"
         // Only the triangle's inside of the square is painted.
         "clip path M 1200 200 L 2000 200 L 1600 1000 Z\n"
         "brush solid #C00000\nfill M 1100 100 L 2100 100 L 2100 1100 L 1100 1100 Z\n"
         "clip none\n"
         "brush hatch cross #008000\nfill M 200 1200 L 1000 1200 L 1000 2000 L 200 2000 Z\n"
         "brush pattern checks\nfill M 1200 1200 L 2000 1200 L 2000 2000 L 1200 2000 Z\n"
         "pen 200 solid #000000\nstroke M 200 2300 L 2000 2300\n"
         "pen 0 solid #00A000\nstroke M 200 2700 L 2000 2700\n";
  std::string out;
  const DWORD job = Print(ShellQuoted(script), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  const ToolRun decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(root() / "paths") +
                                 " Corvus " + std::to_string(job) + " --mode colour");
  ASSERT_EQ(decode.exit_code, 0) << decode.out;
  // Each probe: the colours found in a 40-pixel square and how many.
  const ToolRun look = RunTool(
      "/usr/bin/python3 -c " +
      ShellQuoted("import sys\nfrom PIL import Image\n"
                  "im = Image.open(sys.argv[1]).convert('RGB')\n"
                  "grey = im.convert('L').point(lambda v: 255 if v < 16 else 0)\n"
                  "left, top = grey.getbbox()[:2]\n"
                  "for p in sys.argv[2:]:\n"
                  "  x, y = (int(v) for v in p.split(','))\n"
                  "  box = im.crop((left + x - 20, top + y - 20, left + x + 20, top + y + 20))\n"
                  "  print(' '.join('%02x%02x%02x' % c for n, c in sorted(box.getcolors(), key=lambda t: t[1])))") +
      " " + ShellQuoted(root() / "paths" / "page-1.png") +
      " 600,600 1600,500 1250,950 1950,950 600,1600 1600,1600 1100,2300 1100,2700 1100,2500");
  ASSERT_EQ(look.exit_code, 0) << look.out;
  std::istringstream lines(look.out);
  std::string line;
  const char* expected[] = {
      "3060c0",         // solid fill
      "c00000",         // inside the clip path
      "ffffff",         // the square's corner outside the clip path
      "ffffff",         // the other corner
      "008000 ffffff",  // hatch lines on the background
      "0000ff ff0000",  // the pattern's blue and red pixels
      "000000",         // 200-pixel pen
      "00a000 ffffff",  // one-pixel pen
      "ffffff",         // between them
  };
  for (const char* want : expected) {
    ASSERT_TRUE(std::getline(lines, line)) << look.out;
    EXPECT_EQ(line, want);
  }
}

// Paths reaching far past the page at a low logical resolution (device
// coordinates of 2^22 and more, beyond the graphics library's range):
// their part on the page prints as drawn, under both fill rules and as
// strokes, lines and curves alike; paths wholly off the page are dropped
// and the page goes on.
TEST_F(FirstPrintedJob, PathsReachingFarPastThePagePrintTheirPartOnIt) {
  Install();
  const fs::path script = root() / "long.prn";
  std::ofstream(script, std::ios::binary)
      << "vel-print 1\n"
         "resolution 72\n"
         "page\n"
         "pen 0 null #000000\n"
         // A square of 2,000,000 units around the page with a hole in it.
         "fillmode alternate\n"
         "brush solid #C0C0C0\n"
         "fill M -1000000 -1000000 L 1000000 -1000000 L 1000000 1000000 L -1000000 1000000 Z "
         "M 100 250 L 300 250 L 300 350 L 100 350 Z\n"
         // 503,320 units: 4,194,333 device pixels.
         "pen 4 solid #000000\nstroke M 36 420 L 503320 420\n"
         // Curves far below and far above the page: two upright arms.
         "pen 4 solid #0000C0\nstroke M 36 450 C 36 1000000 380 1000000 380 450\n"
         "pen 0 null #000000\nbrush solid #C00000\nfill M 150 470 C 150 -1000000 250 -1000000 250 470 Z\n"
         "pen 4 solid #000000\nstroke M 600000 100 L 700000 100\nfill M 600000 100 L 700000 100 L 700000 200 Z\n"
         "brush solid #00A000\nfill M 300 500 L 340 500 L 340 540 L 300 540 Z\n";
  std::string out;
  const DWORD job = Print(ShellQuoted(script), "PaperSize=A5 OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  const ToolRun decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(root() / "long") + " Corvus " +
                                 std::to_string(job) + " --mode colour");
  ASSERT_EQ(decode.exit_code, 0) << decode.out;
  struct Probe {
    int x, y;  // in the script's units
    const char* colour;
    const char* what;
  } probes[] = {
      {50, 50, "c0c0c0", "the square around the page"},
      {120, 300, "ffffff", "its hole"},
      {200, 300, "c00000", "the curved fill over the hole"},
      {200, 100, "c00000", "the curved fill near the top"},
      {200, 520, "c0c0c0", "below the curved fill's closing edge"},
      {100, 420, "000000", "the long line"},
      {395, 420, "000000", "the long line at the printable area's edge"},
      {100, 426, "c0c0c0", "below the long line"},
      {36, 560, "0000c0", "the curve's left arm"},
      {380, 560, "0000c0", "the curve's right arm"},
      {200, 560, "c0c0c0", "between the arms"},
      {320, 520, "00a000", "drawn after the paths off the page"},
  };
  // Device pixels at 600 dpi, from the printable area's corner.
  std::string points;
  for (const Probe& p : probes) points += " " + std::to_string(99 + p.x * 25 / 3) + "," + std::to_string(100 + p.y * 25 / 3);
  const ToolRun look = RunTool("/usr/bin/python3 -c " +
                               ShellQuoted("import sys\nfrom PIL import Image\n"
                                           "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                           "for p in sys.argv[2:]:\n"
                                           "  print('%02x%02x%02x' % im.getpixel(tuple(int(v) for v in p.split(','))))") +
                               " " + ShellQuoted(root() / "long" / "page-1.png") + points);
  ASSERT_EQ(look.exit_code, 0) << look.out;
  std::istringstream lines(look.out);
  for (const Probe& p : probes) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << look.out;
    EXPECT_EQ(line, p.colour) << p.what;
  }
}

// The trailer of jobs whose pages are combined or held sums up what was
// printed: sheets (sides) against logical pages, the layout and the order.
TEST_F(FirstPrintedJob, TrailersOfLayoutJobsCountSheetsAndPages) {
  Install();
  const struct {
    const char* name;
    const char* changes;
    int pages, sides;
    std::vector<std::pair<std::string, std::string>> items;
  } cases[] = {
      {"four up", "MultipleUp=4Up", 8, 2, {{"NUP", "4"}, {"LOGICALPAGES", "8"}, {"PAGEORDER", "1TON"}}},
      {"reverse order", "PageOrder=BackToFront", 3, 3, {{"NUP", "1"}, {"PAGEORDER", "NTO1"}}},
      {"booklet", "PageLayout=Booklet", 8, 4,
       {{"BOOKLETTYPE", "TYPE[NONEDIVIDE]"}, {"DUPLEXTYPE", "TUMBLE"}, {"LOGICALPAGES", "8"}}},
      {"poster", "PageLayout=Poster PosterMode=3x3", 1, 9, {{"POSTER", "9"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const DWORD job = Print(Document(c.pages), c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const Qvpf::testing::PjlTrailerCheck trailer =
        Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
    ASSERT_TRUE(trailer.ok) << trailer.error << "\n" << bytes.substr(bytes.rfind(kUel));
    EXPECT_EQ(trailer.pages.size(), static_cast<size_t>(c.sides));
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), std::to_string(c.sides));
    for (const auto& [key, value] : c.items) {
      ASSERT_TRUE(trailer.info.contains(key)) << key;
      EXPECT_EQ(trailer.info.at(key), value) << key;
    }
  }
}

// A model whose description names the PC-fax device mode: every job is a
// fax transmission, as the trailer's job-information comment says; nothing
// in the driver asks for cover pages, so the pages go out as they are.
TEST_F(FirstPrintedJob, APcFaxModelSendsFaxJobs) {
  Install(true, {}, false, "*RMDeviceMode: SENDOVA\r\n");
  std::string out;
  const DWORD job = Print(Document(2), "", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const Qvpf::testing::PjlTrailerCheck footer =
      Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(footer.ok) << footer.error;
  EXPECT_EQ(footer.info.at("JOBTYPE"), "SENDOVA");
  EXPECT_EQ(footer.pages.size(), 2u);
  EXPECT_EQ(footer.info.at("PHYSICALPAGES"), "2");
}

// The second model names the PC-fax device mode itself: a job printed on
// it goes out as a fax transmission, with its pages.
TEST_F(FirstPrintedJob, TheFaxModelSendsFaxJobs) {
  InstallMarlo();
  std::string out;
  const DWORD job = Print(Document(3), "OutputColor=Gray", &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const Qvpf::testing::PjlTrailerCheck footer =
      Qvpf::testing::CheckPjlTrailer(bytes.substr(bytes.rfind(kUel)), kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(footer.ok) << footer.error;
  EXPECT_EQ(footer.info.at("JOBTYPE"), "SENDOVA");
  EXPECT_EQ(footer.pages.size(), 3u);
}

// A stamp drawn as the UI plug-in draws it, through the module's escapes:
// stamp mode on, the origin moved, the text, stamp mode off. It lands on
// the decoded sheet moved by the offset, and on an N-up sheet in the
// sheet's own direction, not turned with the application's cell.
TEST_F(FirstPrintedJob, StampTextsLandOnTheSheet) {
  Install();
  const std::string text = "font \"DejaVu Sans\" 40\ntextcolor #0000FF\ntext 1200 2400 \"STAMP TEXT\"\n";
  const std::string box = "brush solid #000000\nrect 600 600 1200 1200\n";
  const std::string stamp = "escape 0x5003 01000000 out 4\nescape 0x5004 580200002c010000\n" + text +
                            "escape 0x5003 00000000 out 4\n";
  // The box of the blue ink of each decoded sheet: "L T R B", "none".
  const auto blue = [&](const std::string& pages, const std::string& changes) {
    const fs::path path = root() / "stamp.prn";
    std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" << pages;
    std::string out;
    const DWORD job = Print(ShellQuoted(path),
                            "OutputColor=Color wmName=Confidential WatermarkOnSheet=On " + changes, &out);
    EXPECT_NE(job, 0u) << out;
    // Stamp mode answers that the drawing belongs to the sheet while on.
    EXPECT_NE(out.find("escape 0x5003 answer 1 00000000\nescape 0x5003 answer 1 01000000\n"), std::string::npos)
        << out;
    const std::string folder = (root() / ("stamp-" + std::to_string(job))).string();
    const ToolRun decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(folder) + " Corvus " +
                                   std::to_string(job) + " --mode colour");
    EXPECT_EQ(decode.exit_code, 0) << decode.out;
    const ToolRun look = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys, glob\nfrom PIL import Image, ImageChops as C\n"
                    "for p in sorted(glob.glob(sys.argv[1] + '/page-*.png'), key=lambda s: int(s.split('-')[-1][:-4])):\n"
                    "  r, g, b = Image.open(p).convert('RGB').split()\n"
                    "  m = C.multiply(b.point(lambda v: 255 if v > 180 else 0), r.point(lambda v: 255 if v < 80 else 0))\n"
                    "  x = m.getbbox()\n"
                    "  print('none' if x is None else '%d %d %d %d' % (x[0], x[1], x[2] - 1, x[3] - 1))\n") +
        " " + ShellQuoted(folder));
    EXPECT_EQ(look.exit_code, 0) << look.out;
    std::vector<std::vector<int>> boxes;
    std::istringstream lines(look.out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::vector<int> b(4, -1);
      words >> b[0] >> b[1] >> b[2] >> b[3];
      boxes.push_back(b);
    }
    return boxes;
  };

  // One page a sheet: the stamp is the page's text moved by the offset
  // (600, 300), at its size; after stamp mode the page's origin is back.
  const auto single = blue("page\n" + box + text + "page\n" + box + stamp + "page\n" + box + text, "");
  ASSERT_EQ(single.size(), 3u);
  ASSERT_GE(single[0][0], 0);
  for (int edge = 0; edge < 4; ++edge) {
    EXPECT_NEAR(single[1][edge], single[0][edge] + (edge % 2 == 0 ? 600 : 300), 1) << edge;
    EXPECT_EQ(single[2][edge], single[0][edge]) << edge;
  }

  // Two pages a sheet turn each page onto its half; the stamp is the
  // sheet's: turned with the pages, at its own size (not a cell's).
  const auto twoUp = blue("page\n" + box + "page\n" + box + stamp + "page\n" + box + text, "MultipleUp=2Up");
  ASSERT_EQ(twoUp.size(), 2u);
  ASSERT_GE(twoUp[0][0], 0);
  ASSERT_GE(twoUp[1][0], 0);
  EXPECT_NEAR(twoUp[0][3] - twoUp[0][1], single[1][2] - single[1][0], 2);
  EXPECT_NEAR(twoUp[0][2] - twoUp[0][0], single[1][3] - single[1][1], 2);
  EXPECT_GT(twoUp[1][3] - twoUp[1][1], 5 * (twoUp[1][2] - twoUp[1][0]));
}

// Duplex jobs: two pages a sheet, in the order of the document (from the
// last page down in reverse order), whichever tray feeds them, and the
// trailer names the binding the job asked for. Each page is a box of its
// own colour, so a decoded page shows which page it is.
TEST_F(FirstPrintedJob, DuplexJobsPutTwoPagesOnASheet) {
  Install();
  const fs::path boxes = root() / "boxes.prn";
  std::ofstream(boxes, std::ios::binary) << BoxesScript({0xFF0000, 0x00C000, 0x0000FF, 0x000000});
  std::vector<std::string> forward;
  // The trays by the job information's numbers: the device chooses (0),
  // and each tray by its own number.
  const struct {
    const char* tray;
    const char* order;
    const char* number;
  } runs[] = {{"Auto", "FrontToBack", "0"}, {"Tray1", "FrontToBack", "1"}, {"Auto", "BackToFront", "0"},
              {"Tray2", "BackToFront", "2"}, {"Tray3", "FrontToBack", "3"}};
  for (const auto& [tray, order, number] : runs) {
    SCOPED_TRACE(std::string(tray) + " " + order);
    std::string out;
    const DWORD job = Print(ShellQuoted(boxes),
                            std::string("Duplex=DuplexLongEdge InputBin=") + tray + " PageOrder=" + order, &out);
    ASSERT_NE(job, 0u) << out;
    const Qvpf::testing::PjlTrailerCheck trailer = Trailer(JobBytes(job), kStyleJobAttr, kPdlRqtm);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    // Four sides on two sheets, none of them a blank back.
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "4");
    EXPECT_EQ(trailer.info.at("ESTIMATEDSHEETS"), "2");
    ASSERT_EQ(trailer.pages.size(), 4u);
    for (const std::string& page : trailer.pages) {
      EXPECT_EQ(page.find("MODE[EMPTY]"), std::string::npos) << page;
      EXPECT_NE(page.find(std::string(":INTRAY[") + number + "]"), std::string::npos) << page;
    }
    const std::vector<std::string> pages = PageCentres(job, "centres-" + std::to_string(job));
    ASSERT_EQ(pages.size(), 4u);
    if (forward.empty()) {
      forward = pages;
      for (size_t i = 1; i < 4; ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(forward[i], forward[j]) << "pages " << i + 1 << " and " << j + 1;
    }
    if (std::string(order) == "FrontToBack") EXPECT_EQ(pages, forward);
    else EXPECT_EQ(pages, std::vector<std::string>(forward.rbegin(), forward.rend()));
  }

  // The job's and every page's duplex type, from several trays.
  const std::vector<DuplexKind> kinds = {
      {"Duplex=None", "SIMPLEX"},
      {"Duplex=DuplexLongEdge InputBin=Tray3", "DUPLEX"},
      {"Duplex=DuplexShortEdge", "TUMBLE"},
      {"Duplex=DuplexShortEdge InputBin=Tray1", "TUMBLE"},
      {"PageLayout=Booklet InputBin=Tray2", "TUMBLE"},
  };
  ExpectDuplexTypes("", kStyleJobAttr, kPdlRqtm, kinds);
}

}  // namespace
}  // namespace rqtm_road
