// Runs velprint as a user types it: on the sample model installed as a
// printer, on the sample documents, and on jobs spooled by velgfx-run.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

class VelprintTool : public velwin::testing::SysRootTest {
 protected:
  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  static std::string Samples() { return std::string(VEL_SAMPLES) + "/"; }
  std::string Machine() const { return "VEL_SYSROOT=" + ShellQuoted(root()) + " "; }
  void InstallCorvus() {
    const std::string corvus = Samples() + "corvus/";
    std::string files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc", "corvus.cfg", "corvus.gpd"})
      files += " --file " + corvus + name;
    for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so"}) files += " --file " + Bin() + name;
    ASSERT_EQ(Admin("driver add 'VEL Corvus C40' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + corvus + "corvus.dxd" + files),
              0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
  }
  int Admin(const std::string& args) {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }
  ToolRun Tool(const std::string& args) { return RunTool(Machine() + Bin() + "velprint " + args); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = root() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return ShellQuoted(path);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

struct Case {
  const char* args;
  int exit_code;
  const char* output;  // a part of what it prints
};

TEST_F(VelprintTool, AnswersItsCommandLine) {
  const Case kCases[] = {
      {"--help", 0, "print PRINTER DOCUMENT... [FEATURE=OPTION...] [--devmode FILE] [--devmode-out FILE]"},
      {"--version", 0, "velprint 0."},
      {"decode --help", 0, "DIR (PRINTER JOB | --file FILE)"},
      {"", 2, "velprint --help"},
      {"paint x", 2, "paint"},
      {"print Corvus", 2, "print"},
      {"print Corvus doc.prn Duplex", 2, "a change is FEATURE=OPTION, not \"Duplex\""},
      {"devmode Corvus", 2, "devmode needs --out FILE"},
      {"decode out", 2, "decode needs PRINTER JOB (or --file FILE)"},
      {"decode out P 1 --file f", 2, "decode takes either PRINTER JOB or --file FILE"},
      {"decode out P x1", 2, "JOB is a job number, not \"x1\""},
      {"decode out --file f --mode blue", 2, "--mode takes colour or gray"},
      {"check", 2, "check"},
      {"check /nonexistent.prn", 1, "cannot read /nonexistent.prn"},
      {"decode out NoSuchPrinter 3", 1, "no printer NoSuchPrinter"},
      // A job file is read within the limit of a job, whatever its size says.
      {"decode out --file /dev/zero", 1, "cannot read /dev/zero: it holds more than 1073741824 bytes"},
  };
  for (const Case& c : kCases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.output)) << c.args << "\n" << run.out;
  }
}

TEST_F(VelprintTool, ChecksDocuments) {
  const ToolRun samples =
      Tool("check " + Samples() + "print/shapes.prn " + Samples() + "print/images.prn " + Samples() + "print/document.prn");
  ASSERT_EQ(samples.exit_code, 0) << samples.out;
  EXPECT_TRUE(Has(samples.out, "print/shapes.prn: drawing script, 600 dpi, 0 commands before the first page\n"
                               "  page 1 (line 7): 24 commands\n"))
      << samples.out;
  EXPECT_TRUE(Has(samples.out, "print/document.prn: drawing script, 600 dpi, 1 command before the first page\n"
                               "  page 1 (line 8): 10 commands\n  page 2 (line 19): 8 commands\n"
                               "  page 3 (line 28): 8 commands\n"))
      << samples.out;
  const std::string ppm = Write("page.ppm", "P6\n300 2\n255\n" + std::string(1800, '\x7F'));
  const ToolRun image = Tool("check " + ppm);
  EXPECT_EQ(image.exit_code, 0) << image.out;
  EXPECT_TRUE(Has(image.out, "page.ppm: page image, PPM (P6), 300 x 2 pixels, 1 bands\n")) << image.out;

  const Case kFaults[] = {
      {"bad.prn", 1, "bad.prn:3: pen: a pen's style is solid, dash, dot, dashdot, dashdotdot or null, not \"wavy\""},
      {"short.ppm", 1, "short.ppm: the header announces 300 x 200 pixels (180000 bytes), the file holds 10 bytes"},
      // A picture of another format, named as a page: what the file is not,
      // rather than a complaint about its "line".
      {"photo.png", 1,
       "photo.png:1: the file is neither a drawing script (its first line is \"vel-print 1\") nor a page image "
       "(PNG or binary PNM: P4, P5, P6) nor a PDF document"},
      {"zeros.png", 1, "zeros.png:1: the file is neither a drawing script"},
      // A file that cannot be opened says why.
      {"missing.png", 1, "missing.png: No such file or directory"},
      {"short.ppm/page.png", 1, "page.png: Not a directory"},
  };
  Write("bad.prn", "vel-print 1\npage\npen 1 wavy #000000\n");
  Write("short.ppm", "P6\n300 200\n255\n" + std::string(10, 'x'));
  Write("photo.png", "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\n\xC3\x28");
  Write("zeros.png", std::string(64, '\0'));
  for (const Case& c : kFaults) {
    const ToolRun run = Tool("check " + ShellQuoted(root() / c.args));
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    EXPECT_TRUE(Has(run.out, c.output)) << run.out;
  }
}

TEST_F(VelprintTool, MakesTheJobsDevmode) {
  InstallCorvus();
  const std::string out = ShellQuoted(root() / "job.devmode");
  const ToolRun plain = Tool("devmode Corvus --out " + out);
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  EXPECT_TRUE(Has(plain.out, "DEVMODE: ")) << plain.out;
  EXPECT_TRUE(Has(plain.out, "  MediaType = Plain\n")) << plain.out;
  EXPECT_TRUE(fs::file_size(root() / "job.devmode") > 220u);

  // The change made as a user makes it, and one it takes with it.
  const ToolRun changed = Tool("devmode Corvus Duplex=DuplexLongEdge MediaType=Transparency --out " + out);
  ASSERT_EQ(changed.exit_code, 0) << changed.out;
  EXPECT_TRUE(Has(changed.out, "Duplex=DuplexLongEdge: applied\n  Duplex: None -> DuplexLongEdge\n")) << changed.out;
  EXPECT_TRUE(Has(changed.out, "MediaType=Transparency: applied\n  Duplex: DuplexLongEdge -> None\n")) << changed.out;
  EXPECT_TRUE(Has(changed.out, "  MediaType = Transparency\n")) << changed.out;

  const Case kRefusals[] = {
      {"devmode Corvus MediaType=Transparency Duplex=DuplexShortEdge --out x", 1,
       "Duplex=DuplexShortEdge was refused; nothing was printed"},
      {"devmode Corvus Colour=Blue --out x", 1, "no feature Colour"},
      {"devmode Corvus Duplex=Sideways --out x", 1, "Duplex has no option Sideways"},
      {"devmode Nobody --out x", 1, "no printer Nobody"},
  };
  for (const Case& c : kRefusals) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.output)) << c.args << "\n" << run.out;
  }
}

TEST_F(VelprintTool, RefusesABadDocumentBeforeThePrinterIsUsed) {
  InstallCorvus();
  const Case kCases[] = {
      {"x.prn", 1, "x.prn:1: the first line of a script is \"vel-print 1\", and the file is no PDF document or page image"},
      {"p.pgm", 1, "p.pgm: the header announces 4000 x 3000 pixels"},
  };
  Write("x.prn", "%!PS\n");
  Write("p.pgm", "P5\n4000 3000\n255\n" + std::string(100, '\0'));
  for (const Case& c : kCases) {
    const ToolRun run = Tool("print Corvus " + ShellQuoted(root() / c.args));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.output)) << c.args << "\n" << run.out;
  }
  const ToolRun jobs = RunTool(Machine() + Bin() + "veladmin job list Corvus");
  EXPECT_EQ(jobs.exit_code, 0) << jobs.out;
  EXPECT_FALSE(Has(jobs.out, "x.prn")) << jobs.out;
  EXPECT_FALSE(Has(jobs.out, "p.pgm")) << jobs.out;
}

// A printer whose driver's configuration names the recording rendering
// plug-in: the host's calls reach it through GDI and the core driver, and
// what it writes lands in the spooled job.
class VelprintRecorded : public VelprintTool {
 protected:
  void SetUp() override {
    recording_ = root() / "recording.txt";
    setenv("VEL_TEST_RECORDING", recording_.c_str(), 1);
    unsetenv("VEL_TEST_PLUGIN");
    Install();
  }
  void TearDown() override { unsetenv("VEL_TEST_RECORDING"); }

  // The sample model with a plug-in configuration naming the recording
  // plug-in as its rendering plug-in.
  void Install() {
    const std::string corvus = Samples() + "corvus/";
    std::string files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc", "corvus.cfg", "corvus.gpd"})
      files += " --file " + corvus + name;
    for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrecplug.so"})
      files += " --file " + Bin() + name;
    files += " --file " + Write("rec.ini", "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
    ASSERT_EQ(Admin("driver add 'VEL Rec' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + corvus + "corvus.dxd" + files),
              0);
    ASSERT_EQ(Admin("printer add Rec --driver 'VEL Rec' --port FILE:"), 0);
  }

  // The calls recorded since the last look, each by the first word of its
  // line (the plug-in's bring-up and devmode calls left out), and the lines.
  std::vector<std::string> Calls(std::vector<std::string>* lines = nullptr) {
    std::vector<std::string> calls;
    std::ifstream in(recording_);
    bool enabled = false;
    for (std::string line; std::getline(in, line);) {
      const std::string word = line.substr(0, line.find(' '));
      enabled = enabled || word == "EnablePDEV";
      if (!enabled) continue;
      calls.push_back(word);
      if (lines) lines->push_back(line);
    }
    fs::remove(recording_);
    return calls;
  }
  // The jobs of the printer as veladmin lists them.
  std::string JobList() { return RunTool(Machine() + Bin() + "veladmin job list Rec").out; }
  static std::string JobData(DWORD id) {
    auto data = velwin::spooler::ReadJobData(u"Rec", id);
    return data ? std::string(data->begin(), data->end()) : std::string("<no job>");
  }

  fs::path recording_;
};

// The calls' names joined, runs of one drawing call shown once with a count.
std::string Summary(const std::vector<std::string>& calls) {
  std::string text;
  for (size_t i = 0; i < calls.size();) {
    size_t j = i;
    while (j < calls.size() && calls[j] == calls[i]) ++j;
    text += (text.empty() ? "" : " ") + calls[i] + (j - i > 1 ? "*" + std::to_string(j - i) : "");
    i = j;
  }
  return text;
}

DWORD SpooledJob(const std::string& out) {
  const size_t at = out.find("spooled job ");
  return at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(out.substr(at + 12)));
}

TEST_F(VelprintRecorded, PlaysDocumentsIntoTheRenderingPlugIn) {
  Write("page.ppm", "P6\n4 2\n255\n" + std::string(24, '\x40'));
  Write("all.prn",
        "vel-print 1\nresolution 300\nescape setcopycount 2\nimage dot 2 2 24\nrow 0000FF00FF00\n"
        "row FF0000FFFFFF\nend\npage\nescape passthrough 1B45\npen 2 solid #000000\nbrush hatch cross #006000\n"
        "fillmode winding\nclip rect 10 10 900 900\nfill M 0 0 L 100 0 L 100 100 Z\n"
        "stroke M 0 0 C 10 10 20 10 30 0 mix=7\nstrokefill M 0 0 L 50 50 L 0 50 Z\nclip none\n"
        "clip path M 0 0 L 500 0 L 0 500 Z\nrect 0 0 200 200 rop=0x5A\nclip none\nbrush pattern dot\n"
        "rect 0 0 20 20\ndraw dot 10 10\nstretch dot 10 10 40 40\nplg dot 100 100 140 110 90 140\npage\n"
        "rect 1 1 2 2\n");
  struct Played {
    std::string document;
    std::string summary;  // of the calls from EnablePDEV on
    std::string data;     // the spooled job, with the job's id for %
    std::vector<std::string> lines;  // starts of recorded lines that must be there
  };
  const Played kCases[] = {
      {root() / "all.prn",
       // The pass-through data after asking whether the driver takes it.
       "EnablePDEV DriverDMS DrvStartDoc DrvEscape DrvStartPage DrvEscape*2 DrvRealizeBrush DrvFillPath DrvStrokePath "
       "DrvRealizeBrush DrvStrokeAndFillPath DrvRealizeBrush DrvBitBlt DrvRealizeBrush DrvBitBlt DrvStretchBlt*2 "
       "DrvCopyBits DrvSendPage DrvStartPage DrvRealizeBrush DrvBitBlt DrvSendPage DrvEndDoc DisablePDEV DisableDriver "
       "Release",
       "START %\n\x1b" "EPAGE\nPAGE\nEND\n",
       {"DrvEscape device escape=17 in=4 out=4", "DrvEscape device escape=19 in=4 out=0"}},
      {root() / "page.ppm", "EnablePDEV DriverDMS DrvStartDoc DrvStartPage DrvStretchBlt DrvSendPage DrvEndDoc "
                            "DisablePDEV DisableDriver Release",
       "START %\nPAGE\nEND\n",
       // 4 x 2 pixels on the 4960 x 7015 printable page: its width, centred.
       {"DrvStretchBlt device (0,2267,4960,4747) src=4x2/"}},
      {std::string(VEL_SAMPLES) + "/print/images.prn", "", "START %\nPAGE\nEND\n", {}},
      {std::string(VEL_SAMPLES) + "/print/shapes.prn", "", "START %\nPAGE\nEND\n",
       {"DrvTextOut device glyphs=24 "}},
      // Three copies, device data passed through, a private escape with its data.
      {std::string(VEL_SAMPLES) + "/print/document.prn", "", "START %\n\x1b" "EPAGE\nPAGE\nPAGE\nEND\n",
       {"DrvEscape device escape=17 in=4 out=4", "DrvEscape device escape=1515345773 in=8 out=8"}},
  };
  for (const Played& c : kCases) {
    const ToolRun run = Tool("print Rec " + ShellQuoted(c.document));
    ASSERT_EQ(run.exit_code, 0) << c.document << "\n" << run.out;
    const DWORD job = SpooledJob(run.out);
    ASSERT_NE(job, 0u) << run.out;
    std::vector<std::string> lines;
    const std::vector<std::string> calls = Calls(&lines);
    if (!c.summary.empty()) {
      EXPECT_EQ(Summary(calls), c.summary) << c.document;
    }
    // The driver sees the job the host spooled, and ends it whole.
    const std::string start = "DrvStartDoc device doc=" + fs::path(c.document).filename().string() +
                              " job=" + std::to_string(job);
    EXPECT_NE(std::find(lines.begin(), lines.end(), start), lines.end()) << c.document;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DrvEndDoc device flags=0"), lines.end()) << c.document;
    for (const std::string& part : c.lines) {
      EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(part); }),
                lines.end())
          << c.document << ": no " << part;
    }
    std::string data = c.data;
    data.replace(data.find('%'), 1, std::to_string(job));
    EXPECT_EQ(JobData(job), data) << c.document;
  }
}

TEST_F(VelprintRecorded, AFailedDocumentLeavesNoJob) {
  struct Failing {
    std::string document;
    std::string plugin;  // VEL_TEST_PLUGIN
    std::string error;
  };
  Write("bad.prn", "vel-print 1\npage\nrect 0 0 10 10\npage\nrect 0 0 x 1\n");
  Write("escape.prn", "vel-print 1\npage\nrect 0 0 10 10\npage\nescape 0x5A52576B 01000000\n");
  const Failing kCases[] = {
      // An escape no driver takes fails the run on its line.
      {root() / "escape.prn", "", "escape.prn:5: escape failed: ExtEscape: the driver does not take escape 0x5A52576B"},
      // A fault of the script on its second page, after the first was sent.
      {root() / "bad.prn", "", "bad.prn:5: rect: x1 is a whole number"},
      {root() / "bad.prn", "fail=DrvStartPage", "bad.prn:2: the page's start failed: StartPage"},
      {root() / "bad.prn", "fail=DrvStartDoc", "the document's start failed: StartDocW"},
      {root() / "bad.prn", "fail=EnablePDEV", "the document's start failed: the printer's device context"},
  };
  for (const Failing& c : kCases) {
    setenv("VEL_TEST_PLUGIN", c.plugin.c_str(), 1);
    const ToolRun run = Tool("print Rec " + ShellQuoted(c.document));
    unsetenv("VEL_TEST_PLUGIN");
    EXPECT_EQ(run.exit_code, 1) << c.document << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.error)) << c.document << " " << c.plugin << "\n" << run.out;
    const std::vector<std::string> calls = Calls();
    // A started document is ended as aborted, and the device disabled.
    if (std::find(calls.begin(), calls.end(), "DrvStartDoc") != calls.end() && c.plugin != "fail=DrvStartDoc") {
      EXPECT_NE(std::find(calls.begin(), calls.end(), "DrvEndDoc"), calls.end()) << c.document;
    }
    if (c.plugin != "fail=EnablePDEV" && !calls.empty()) {
      EXPECT_EQ(calls.back(), "Release") << Summary(calls);
    }
    EXPECT_FALSE(Has(JobList(), fs::path(c.document).filename().string())) << c.document << "\n" << JobList();
  }
}

// A raw printer and a job spooled on it by velgfx-run through the graphics
// library's production sink, with a job header of the given colour mode.
class VelprintDecode : public VelprintTool {
 protected:
  void SetUp() override {
    ASSERT_EQ(Admin("driver add Raw --driver " + Bin() + "libvelspool.so --ui " + Bin() + "libvelspool.so --data " +
                    Bin() + "libvelspool.so"),
              0);
    ASSERT_EQ(Admin("printer add Raw --driver Raw --port FILE:"), 0);
  }
  // The job's number.
  std::string Spool(const std::string& mode, bool colour) {
    const std::string script =
        "RQ_GetMemSize\n"
        "RQ_Initialize res=100 formatter=0x6200 encoder=0x2001 planes=5 color=" + std::string(colour ? "colour" : "mono") + "\n"
        "RQ_SendJobHeader \"\\x1b%-12345X@PJL JOB NAME=\\\"t\\\"\\r\\n@PJL SET RENDERMODE=" + mode +
        "\\r\\n@PJL ENTER LANGUAGE=RQTM\\r\\n\"\n"
        "RQ_SendJobTrailer \"\\x1b%-12345X@PJL EOJ NAME=\\\"t\\\"\\r\\n\\x1b%-12345X\"\n"
        "RQ_StartJob 0\n" +
        std::string(colour ? "RQ_StartPage colour=2 width=850 height=1100\nRQ_SetColorParameter colour\n"
                           : "RQ_StartPage colour=1 width=850 height=1100\nRQ_SetColorParameter mono\n") +
        "RQ_SetDrawMode 2\n" +
        (colour ? "RQ_SetSolidColor 2 4 255 0 0\n" : "RQ_SetSolidColor 2 3 64\n") +
        "RQ_DrawRectangle 100 100 400 300 1\n"
        "RQ_ShowPage\nRQ_EndPage 0\nRQ_EndJob\nRQ_Finalize\n";
    const std::string path = Write("job.gfx", script);
    const ToolRun run = RunTool(Machine() + Bin() + "velgfx-run --printer Raw " + path);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const size_t at = run.out.find("spooled job ");
    EXPECT_NE(at, std::string::npos) << run.out;
    return at == std::string::npos ? "0" : std::to_string(std::stoul(run.out.substr(at + 12)));
  }
  // Pillow's view of a page: size (the device's line is a multiple of 8
  // pixels), mode and the pixels at two places.
  std::string Look(const fs::path& png) {
    const ToolRun run = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]); im.load()\n"
                    "print(im.size, im.mode, im.getpixel((250, 200)), im.getpixel((50, 50)))") +
        " " + ShellQuoted(png));
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return run.out;
  }
};

TEST_F(VelprintDecode, TurnsASpooledJobIntoPngPages) {
  const std::string colour = Spool("COLOR", true);
  const ToolRun run = Tool("decode " + ShellQuoted(root() / "pages") + " Raw " + colour);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "1 page: ")) << run.out;
  EXPECT_EQ(Look(root() / "pages" / "page-1.png"), "(856, 1100) RGB (255, 0, 0) (255, 255, 255)\n");

  const std::string gray = Spool("GRAYSCALE", false);
  const ToolRun grey = Tool("decode " + ShellQuoted(root() / "grey") + " Raw " + gray);
  ASSERT_EQ(grey.exit_code, 0) << grey.out;
  EXPECT_EQ(Look(root() / "grey" / "page-1.png"), "(856, 1100) RGB (191, 191, 191) (255, 255, 255)\n");
}

TEST_F(VelprintDecode, DecodesAJobFileWithATicketAndRefusesWhatItCannot) {
  const std::string job = Spool("COLOR", true);
  auto data = velwin::spooler::ReadJobData(u"Raw", static_cast<DWORD>(std::stoul(job)));
  ASSERT_TRUE(data);
  const std::string bytes(data->begin(), data->end());
  // The job ticket of special pages stands before the header.
  const std::string ticket =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZZZTKF version=\"1.0\">\r\n</ZZZTKF>";
  const ToolRun withTicket = Tool("decode " + ShellQuoted(root() / "t") + " --file " + Write("t.job", ticket + bytes));
  EXPECT_EQ(withTicket.exit_code, 0) << withTicket.out;
  EXPECT_EQ(Look(root() / "t" / "page-1.png"), "(856, 1100) RGB (255, 0, 0) (255, 255, 255)\n");

  const std::string header = "\x1b%-12345X@PJL ENTER LANGUAGE=RQTM\r\n";
  const std::string trailer = "\x1b%-12345X@PJL EOJ\r\n\x1b%-12345X";
  const size_t stream = bytes.find("ENTER LANGUAGE=RQTM\r\n") + 21;
  const std::string body = bytes.substr(stream, bytes.rfind("\x1b%-12345X@PJL EOJ") - stream);
  const Case kCases[] = {
      {"pclxl.job", 1, "the stream ends before EndSession"},
      {"cut.job", 1, "cut.job: the job has no trailer"},
      {"raw.job", 1, "raw.job: the job does not start with a PJL header"},
      {"damaged.job", 1, "damaged.job: the command stream does not check"},
  };
  Write("pclxl.job", "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\r\n) HP-PCL XL;3;0\r\n" + trailer);
  Write("nomode.job", header + body + trailer);
  Write("cut.job", bytes.substr(0, bytes.size() - 40));
  Write("raw.job", body);
  Write("damaged.job", header.substr(0, 9) + "@PJL SET RENDERMODE=COLOR\r\n" + header.substr(9) + "Q" + body + trailer);
  for (const Case& c : kCases) {
    const ToolRun run = Tool("decode " + ShellQuoted(root() / "x") + " --file " + ShellQuoted(root() / c.args));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.output)) << c.args << "\n" << run.out;
  }
  // Where the header names no colour mode, each page's colour format
  // decides; a mode given does not override it.
  for (const char* mode : {"", " --mode gray"}) {
    const ToolRun given = Tool("decode " + ShellQuoted(root() / "m") + mode + " --file " + ShellQuoted(root() / "nomode.job"));
    EXPECT_EQ(given.exit_code, 0) << mode << "\n" << given.out;
    EXPECT_EQ(Look(root() / "m" / "page-1.png"), "(856, 1100) RGB (255, 0, 0) (255, 255, 255)\n") << mode;
  }
}

// A PCL XL job: a one-inch page at 300 units per inch with a red box
// from (200, 150) to (300, 250), decoded by the PCL XL reader.
TEST_F(VelprintDecode, DrawsAPclXlJob) {
  const std::vector<uint8_t> stream = {
      0xD1, 0x2C, 0x01, 0x2C, 0x01, 0xF8, 0x89, 0xC0, 0x00, 0xF8, 0x86, 0xC0, 0x00, 0xF8, 0x8F, 0x41,  // BeginSession
      0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x01, 0xF8, 0x82, 0x48,                                            // OpenDataSource
      0xC0, 0x00, 0xF8, 0x28, 0xD5, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0xF8, 0x2F,
      0xC0, 0x00, 0xF8, 0x30, 0x43,                                                                    // BeginPage
      0xC0, 0x02, 0xF8, 0x03, 0x6A, 0xC0, 0x00, 0xF8, 0x05, 0x79,                                      // RGB, no pen
      0xC8, 0xC0, 0x03, 0xFF, 0x00, 0x00, 0xF8, 0x0B, 0x63,                                            // red brush
      0xE3, 0xC8, 0x00, 0x96, 0x00, 0x2C, 0x01, 0xFA, 0x00, 0xF8, 0x42, 0xA0,                          // Rectangle
      0x44, 0x49, 0x42};
  const std::string job = "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = PCLXL\r\n) HP-PCL XL;2;1;x\n" +
                          std::string(stream.begin(), stream.end()) + "\x1b%-12345X@PJL EOJ\r\n\x1b%-12345X";
  const ToolRun run = Tool("decode " + ShellQuoted(root() / "xl") + " --file " + Write("xl.job", job));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "1 page: ")) << run.out;
  EXPECT_EQ(Look(root() / "xl" / "page-1.png"), "(300, 300) RGB (255, 0, 0) (255, 255, 255)\n");
}

// The most a command held resident, in kilobytes: it runs in a shell that
// becomes it, so the child's own peak is the command's.
long PeakKilobytes(const std::string& command, int* exitCode) {
  const std::string line = "exec " + command + " >/dev/null 2>&1";
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return usage.ru_maxrss;
}

// A PCL XL job of 40 pages of 8 x 10 inches at 300 dots: 29 MB of pixels
// a page, 1.15 GB for the job. The decoder writes each page as it ends and
// holds one at a time.
TEST_F(VelprintDecode, AManyPageJobIsDecodedPageByPage) {
  const std::vector<uint8_t> session = {
      0xD1, 0x2C, 0x01, 0x2C, 0x01, 0xF8, 0x89, 0xC0, 0x00, 0xF8, 0x86, 0xC0, 0x00, 0xF8, 0x8F, 0x41,  // BeginSession
      0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x01, 0xF8, 0x82, 0x48};                                           // OpenDataSource
  const std::vector<uint8_t> page = {
      0xC0, 0x00, 0xF8, 0x28, 0xD5, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x20, 0x41, 0xF8, 0x2F,        // 8 x 10 inches
      0xC0, 0x00, 0xF8, 0x30, 0x43,                                                                    // BeginPage
      0xC0, 0x02, 0xF8, 0x03, 0x6A, 0xC0, 0x00, 0xF8, 0x05, 0x79,                                      // RGB, no pen
      0xC8, 0xC0, 0x03, 0xFF, 0x00, 0x00, 0xF8, 0x0B, 0x63,                                            // red brush
      0xE3, 0xC8, 0x00, 0x96, 0x00, 0x2C, 0x01, 0xFA, 0x00, 0xF8, 0x42, 0xA0,                          // Rectangle
      0x44};                                                                                           // EndPage
  constexpr int kPages = 40;
  std::string job = "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = PCLXL\r\n) HP-PCL XL;2;1;x\n" +
                    std::string(session.begin(), session.end());
  for (int i = 0; i < kPages; ++i) job += std::string(page.begin(), page.end());
  job += "\x49\x42\x1b%-12345X@PJL EOJ\r\n\x1b%-12345X";
  const std::string file = Write("pages.job", job);
  int exitCode = -1;
  const long peak = PeakKilobytes("env " + Machine() + Bin() + "velprint decode " + ShellQuoted(root() / "pages") +
                                      " --file " + file,
                                  &exitCode);
  ASSERT_EQ(exitCode, 0);
  // One page's pixels, its picture and the sanitizers' room stay far under
  // the 1.15 GB of all pages.
  EXPECT_LT(peak, 800L << 10) << "kilobytes resident";
  ASSERT_TRUE(fs::exists(root() / "pages" / "page-40.png"));
  EXPECT_FALSE(fs::exists(root() / "pages" / "page-41.png"));
  const std::string look = Look(root() / "pages" / "page-1.png");
  EXPECT_EQ(look, "(2400, 3000) RGB (255, 0, 0) (255, 255, 255)\n");
  EXPECT_EQ(Look(root() / "pages" / "page-40.png"), look);
}

}  // namespace
