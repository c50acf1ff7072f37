// Jobs printed through velprint on the sample in both languages, read back
// where the render module leaves its traces: the call trace log that the
// printer's configuration file switches on, and the job header's user name
// that an application's job-owner block gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pclxl/testing/reader/pxl_reader.h"
#include "printed_job_fixture.h"

namespace render_side {
namespace {

namespace fs = std::filesystem;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;
constexpr int kPdlRqtm = 3;

struct Language {
  const char* pdlKind;
  int pdl;
};
constexpr Language kLanguages[] = {{"RQTM", kPdlRqtm}, {"PCL", kPdlPcl}};

class RenderSideJob : public printed_job::FirstPrintedJob {
 protected:
  // The sample's configuration with the trace log switched by `log`.
  fs::path TraceConfig(const std::string& log) {
    std::ifstream in(std::string(VEL_SAMPLES) + "/corvus/corvus.cfg");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const size_t at = config.find("\nLog=0");
    EXPECT_NE(at, std::string::npos);
    config.replace(at, 6, "\nLog=" + log);
    const fs::path folder = root() / "config";
    fs::create_directories(folder);
    std::ofstream(folder / "corvus.cfg") << config;
    return folder / "corvus.cfg";
  }

  fs::path TraceFile() const { return root() / "c" / "DEBUG_LOG" / "WIN2000" / "DDI_UM_TRACE_LOG.txt"; }

  std::vector<std::string> TraceLines() const {
    std::ifstream in(TraceFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  DWORD PrintScript(const std::string& script, const std::string& changes, std::string* out) {
    const fs::path path = root() / "script.prn";
    std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" << script;
    return Print(printed_job::ShellQuoted(path), changes, out);
  }

  // The job header up to its language switch, read by the PJL checker.
  Qvpf::testing::PjlCheck Header(const std::string& bytes, int pdl) {
    const size_t enter = bytes.find("@PJL ENTER LANGUAGE=");
    EXPECT_NE(enter, std::string::npos);
    return Qvpf::testing::CheckPjlHeader(bytes.substr(0, bytes.find('\n', enter) + 1), kStyleJobAttr, pdl);
  }

  void ExpectTrailerSound(const std::string& bytes, int pdl) {
    const auto trailer = Trailer(bytes, kStyleJobAttr, pdl);
    EXPECT_TRUE(trailer.ok) << trailer.error;
  }
};

// 32-bit values, little-endian, as hex for a velprint escape.
std::string LittleEndianHex(std::initializer_list<uint32_t> values) {
  std::vector<unsigned char> bytes;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  return printed_job::Hex(bytes);
}

// The files a job left in the machine's folders whose names begin with "QVP".
std::vector<fs::path> StoredFiles(const fs::path& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().filename().string().starts_with("QVP")) found.push_back(entry.path());
  return found;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
}

// With "Log=0x3" every entry-point call of a printed job has its entry,
// exit and call-time lines, though the core's first call (the surface
// size) comes before any device context has found the configuration.
TEST_F(RenderSideJob, ACallTraceConfiguredWritesTheCallsOfAJob) {
  Install(true, TraceConfig("0x3"));
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.pdlKind);
    fs::remove(TraceFile());
    std::string out;
    const DWORD job = Print(Document(2), std::string("PDLKind=") + language.pdlKind, &out);
    ASSERT_NE(job, 0u) << out;
    ExpectTrailerSound(JobBytes(job), language.pdl);
    const std::vector<std::string> lines = TraceLines();
    ASSERT_FALSE(lines.empty()) << "no trace file";
    for (const char* call : {"DrvEnablePDEV", "DrvStartDoc", "DrvStartPage", "DrvSendPage", "DrvEndDoc"}) {
      SCOPED_TRACE(call);
      EXPECT_TRUE(HasLine(lines, std::string("IN <<") + call));
      EXPECT_TRUE(HasLineStarting(lines, std::string("OUT>>") + call + " RetValue = "));
      EXPECT_TRUE(HasLineStarting(lines, std::string("OUT>>") + call + " -> Calling Time is "));
    }
    // Only call lines: no settings dump.
    EXPECT_FALSE(HasLineStarting(lines, "-----"));
  }
}

// With "Log=0x10009" the dump after the device context is made lists the
// DEVMODE's field mask: every field the job's DEVMODE holds is ON (the
// core's merge with the printer's defaults may add more), the display
// fields no printer DEVMODE holds are OFF.
TEST_F(RenderSideJob, TheFieldMaskDumpShowsTheFieldsOfTheJobsDevmode) {
  Install(true, TraceConfig("0x10009"));
  struct Field {
    const char* name;
    uint32_t bit;
  };
  const Field fields[] = {{"dmOrientation", 0x1},   {"dmPaperSize", 0x2},    {"dmScale", 0x10},
                          {"dmCopies", 0x100},      {"dmDefaultSource", 0x200}, {"dmPrintQuality", 0x400},
                          {"dmColor", 0x800},       {"dmDuplex", 0x1000},    {"dmYResolution", 0x2000},
                          {"dmTTOption", 0x4000},   {"dmCollate", 0x8000},   {"dmFormName", 0x10000},
                          {"dmMediaType", 0x2000000}};
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.pdlKind);
    fs::remove(TraceFile());
    const fs::path devmode = root() / "job.devmode";
    std::string out;
    const DWORD job = Print(Document(1),
                            std::string("PDLKind=") + language.pdlKind + " --devmode-out " +
                                printed_job::ShellQuoted(devmode),
                            &out);
    ASSERT_NE(job, 0u) << out;
    ExpectTrailerSound(JobBytes(job), language.pdl);
    std::ifstream in(devmode, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 76u);
    uint32_t mask = 0;
    std::memcpy(&mask, bytes.data() + 72, sizeof mask);  // dmFields
    ASSERT_NE(mask, 0u);
    const std::vector<std::string> lines = TraceLines();
    ASSERT_TRUE(HasLine(lines, "<OUTPUT DEVMODE>")) << "no dump";
    ASSERT_TRUE(HasLine(lines, "DEVMODE(dmFields)"));
    for (const Field& field : fields) {
      SCOPED_TRACE(field.name);
      if (mask & field.bit) {
        EXPECT_TRUE(HasLine(lines, std::string(field.name) + " = ON"));
      }
    }
    for (const char* display : {"dmPelsWidth", "dmPelsheight", "dmDisplayFlags", "dmDisplayFrequen", "dmPanningHeight"})
      EXPECT_TRUE(HasLine(lines, std::string(display) + " = OFF")) << display;
  }
}

// The job-owner block carries a login name of up to 260 bytes, the job
// header one of 64: a name that fits goes out whole, a longer one as the
// header's name for a refused user, never cut.
TEST_F(RenderSideJob, ALoginNameTooLongForTheJobHeaderIsNotCut) {
  Install();
  const std::string fits(64, 'f');
  const std::string tooLong = std::string(64, 'c') + "tail-of-a-long-login-name";
  for (const Language& language : kLanguages) {
    for (const auto& [name, expected] : {std::pair{fits, fits}, std::pair{tooLong, std::string("UnknownUser")}}) {
      SCOPED_TRACE(std::string(language.pdlKind) + " " + name);
      std::vector<unsigned char> block(850, 0);
      block[0] = 0x20;  // the login name is set
      std::memcpy(block.data() + 327, name.data(), name.size());
      std::string out;
      const DWORD job = PrintScript("escape 0x5033 " + printed_job::Hex(block) + "\npage\nrect 0 0 10 10\n",
                                    std::string("PDLKind=") + language.pdlKind, &out);
      ASSERT_NE(job, 0u) << out;
      const std::string bytes = JobBytes(job);
      const auto header = Header(bytes, language.pdl);
      ASSERT_TRUE(header.ok) << header.error;
      std::vector<std::string> luna;
      for (const std::string& line : header.lines)
        if (line.find("LUNA=") != std::string::npos) luna.push_back(line);
      EXPECT_EQ(luna, std::vector<std::string>{"@PJL SET JOBATTR=\"@LUNA=" + expected + "\""})
          << bytes.substr(0, bytes.find("@PJL ENTER LANGUAGE="));
      ExpectTrailerSound(bytes, language.pdl);
    }
  }
}

// An application that resets the device context between pages (ResetDC)
// moves the running job to the new context: the job goes on and ends as
// one job with all its pages.
TEST_F(RenderSideJob, AResetBetweenPagesCarriesTheJob) {
  Install();
  const std::vector<uint32_t> colours = {0xFF0000, 0x00C000, 0x0000FF};
  std::string script = BoxesScript(colours);
  // The second and third pages start on a reset device context.
  for (size_t at = script.find("page\n", script.find("page\n") + 1); at != std::string::npos;
       at = script.find("page\n", at + 13))
    script.replace(at, 5, "page resetdc\n");
  const fs::path path = root() / "reset.prn";
  std::ofstream(path, std::ios::binary) << script;
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.pdlKind);
    std::string out;
    const DWORD job =
        Print(printed_job::ShellQuoted(path), std::string("OutputColor=Auto PDLKind=") + language.pdlKind, &out);
    ASSERT_NE(job, 0u) << out;
    EXPECT_EQ(PageCentres(job, std::string("reset-") + language.pdlKind),
              (std::vector<std::string>{"ff0000", "00c000", "0000ff"}));
    const auto trailer = Trailer(JobBytes(job), kStyleJobAttr, language.pdl);
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "3");
  }
}

}  // namespace
}  // namespace render_side

namespace render_side {
namespace {

// A job whose escape stream brings the device's job-management data (a
// second block and the two values) is a job-management job: its pages are
// held and go out, whole and in order, at the document's end, in both
// languages; no file is left behind. Without the data the job prints as
// ever.
TEST_F(RenderSideJob, AJobManagementJobIsHeldToTheDocumentsEnd) {
  Install();
  const std::string announce = "escape 0x5A52576C 0100000000000000\n";
  const std::string managed = announce + "escape 0x5A52576A " +
                              LittleEndianHex({0xFFFFFFFEu, 12, 0x10000, 3, 0, 0x2005, 4, 0x11111111, 0x2006, 4,
                                               0x22222222, 0x2007, 8, 1, 1, 0xFFFFFFFFu}) +
                              "\n";
  const std::string pages = "page\nrect 0 0 300 300\npage\nrect 0 0 600 600\n";
  for (const Language& language : kLanguages) {
    for (const bool stored : {true, false}) {
      SCOPED_TRACE(std::string(language.pdlKind) + (stored ? " managed" : " plain"));
      for (const fs::path& file : StoredFiles(root())) fs::remove(file);
      std::string out;
      const DWORD job = PrintScript((stored ? managed : announce) + pages, std::string("PDLKind=") + language.pdlKind, &out);
      ASSERT_NE(job, 0u) << out;
      const std::string bytes = JobBytes(job);
      const std::vector<fs::path> files = StoredFiles(root());
      EXPECT_TRUE(files.empty()) << files.front();
      EXPECT_TRUE(Header(bytes, language.pdl).ok);
      const auto trailer = Trailer(bytes, kStyleJobAttr, language.pdl);
      ASSERT_TRUE(trailer.ok) << trailer.error;
      EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "2");
      if (language.pdl == kPdlPcl) {
        const pxl_testing::Result read = pxl_testing::ReadPclXl(std::vector<uint8_t>(bytes.begin(), bytes.end()), {});
        ASSERT_TRUE(read.ok()) << read.Describe();
        EXPECT_EQ(read.pages.size(), 2u);
      } else {
        const std::string sizes = PageSizes(job, stored ? "m" : "p");
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '\n'), 2) << sizes;
      }
    }
  }
}

// The column of the fax cover's captions, 30 to 60 mm from the sheet's
// left edge, in pixels at `dpi`.
int CaptionLeft(int dpi) { return 300 * dpi / 254; }
int CaptionRight(int dpi) { return 600 * dpi / 254; }

// A PC-fax model's job to two recipients on a model whose fax jobs carry
// a cover page: the plug-in hands the module the recipients the fax dialog
// gave; each goes out in a job of its own with only its recipient line,
// its cover page (the cover texts with its number) and the document's
// pages (the trailer lists the cover and the two pages); both languages'
// jobs decode, the covers with their texts drawn. A send at a time set in
// the dialog is a delayed one.
TEST_F(RenderSideJob, APcFaxWithACoverSendsEachDestinationItsCover) {
  const fs::path help = root() / "corvus.chm";
  std::ofstream(help, std::ios::binary) << "help";
  Install(true, {}, true,
          "*RMDeviceMode: SENDOVA\r\n*Feature: pfsst_OEM\r\n{\r\n    *DefaultOption: Tunmo\r\n}\r\n"
          "*Feature: FaxModule\r\n{\r\n    *DefaultOption: True\r\n}\r\n"
          "*Feature: FaxCoverPage\r\n{\r\n    *DefaultOption: Attach\r\n}\r\n",
          {help, Bin() + "libvelfax.so"});
  const auto recipients = [](const std::string& bytes) {
    std::vector<std::string> lines;
    const size_t end = bytes.find("@PJL ENTER LANGUAGE=");
    for (size_t at = bytes.find("@FANU="); at < end; at = bytes.find("@FANU=", at + 1))
      lines.push_back(bytes.substr(at + 6, bytes.find('{', at) - at - 6));
    return lines;
  };
  std::string out;
  std::vector<std::vector<int>> covers;  // the PCL XL covers' dark pixels
  std::vector<std::string> rqtmCovers;    // the RQTM covers' pictures
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.pdlKind);
    const DWORD first =
        Print(Document(2), std::string("PDLKind=") + language.pdlKind + " JobType=Fax --fax 123 --fax 456", &out);
    ASSERT_NE(first, 0u) << out;
    const char* numbers[] = {"123", "456"};
    for (DWORD i = 0; i < 2; ++i) {
      SCOPED_TRACE(numbers[i]);
      const std::string bytes = JobBytes(first + i);
      ASSERT_FALSE(bytes.empty()) << "the destination's job";
      EXPECT_TRUE(Header(bytes, language.pdl).ok);
      EXPECT_EQ(recipients(bytes), std::vector<std::string>{numbers[i]});
      const auto trailer = Trailer(bytes, kStyleJobAttr, language.pdl);
      ASSERT_TRUE(trailer.ok) << trailer.error;
      EXPECT_EQ(trailer.info.at("JOBTYPE"), "SENDOVA");
      // The cover is a page and a sheet of its own beside the document's two.
      EXPECT_EQ(trailer.info.at("PHYSICALPAGES"), "3");
      EXPECT_EQ(trailer.info.at("ESTIMATEDSHEETS"), "3");
      EXPECT_EQ(trailer.pages.size(), 3u) << "the cover, then the document's two pages";
      if (language.pdl == kPdlPcl) {
        pxl_testing::Options options;
        options.dpi = 75;
        const pxl_testing::Result read =
            pxl_testing::ReadPclXl(std::vector<uint8_t>(bytes.begin(), bytes.end()), options);
        ASSERT_TRUE(read.ok()) << read.Describe();
        ASSERT_EQ(read.pages.size(), 3u);
        const auto ink = [](const pxl_testing::Page& page) {
          std::vector<int> dark;
          for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
              if ((page.At(x, y) & 0xFF) < 128) dark.push_back(y * page.width + x);
          return dark;
        };
        covers.push_back(ink(read.pages[0]));
        EXPECT_FALSE(covers.back().empty()) << "the cover's texts";
        // The captions stand 35 mm in, left of every filled-in text (68 mm).
        const int width = read.pages[0].width;
        EXPECT_TRUE(std::any_of(covers.back().begin(), covers.back().end(), [&](int at) {
          return at % width >= CaptionLeft(75) && at % width < CaptionRight(75);
        })) << "the cover's captions";
        EXPECT_TRUE(ink(read.pages[1]).empty());
        EXPECT_TRUE(ink(read.pages[2]).empty());
      } else {
        // The RQTM job decodes (a fax job's header names no colour mode:
        // fax pages are grey): the cover with its texts drawn, then the
        // document's two empty pages.
        std::istringstream pages(OnDecodedPages(
            first + i, std::string("fax-") + numbers[i],
            "import hashlib; g = im.convert('L'); print(g.getextrema()[0], hashlib.md5(g.tobytes()).hexdigest(), "
            "g.crop((" + std::to_string(CaptionLeft(600)) + ", 0, " + std::to_string(CaptionRight(600)) +
                ", g.size[1])).getextrema()[0])",
            "gray"));
        struct Read {
          int darkest;
          std::string picture;
          int captionsDarkest;
        };
        std::vector<Read> read;
        for (Read page; pages >> page.darkest >> page.picture >> page.captionsDarkest;) read.push_back(page);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_LT(read[0].darkest, 128) << "the cover's texts";
        EXPECT_LT(read[0].captionsDarkest, 128) << "the cover's captions";
        EXPECT_EQ(read[1].darkest, 255);
        EXPECT_EQ(read[2].darkest, 255);
        rqtmCovers.push_back(read[0].picture);
      }
    }
    EXPECT_TRUE(JobBytes(first + 2).empty());
  }
  ASSERT_EQ(covers.size(), 2u);
  EXPECT_NE(covers[0], covers[1]) << "each cover names its own number";
  ASSERT_EQ(rqtmCovers.size(), 2u);
  EXPECT_NE(rqtmCovers[0], rqtmCovers[1]) << "each cover names its own number";

  // A send at 9:05 set in the dialog: a delayed transmission.
  const fs::path script = root() / "fax.ui";
  std::ofstream(script) << "type 1004 123\nclick 1006\nclick 803\ntype 804 9\ntype 805 5\nok\n";
  const DWORD delayed = Print(Document(1), "JobType=Fax --ui-script " + printed_job::ShellQuoted(script) + " --ui-out " +
                                                            printed_job::ShellQuoted(root() / "ui"),
                               &out);
  ASSERT_NE(delayed, 0u) << out;
  const auto trailer = Trailer(JobBytes(delayed), kStyleJobAttr, kPdlRqtm);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_EQ(trailer.info.at("STOREDJOBTYPE"), "DELAY");
}

}  // namespace
}  // namespace render_side
