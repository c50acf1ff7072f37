// The host drives a graphics library loaded by name, into a file, one file
// per page and a spooled job. The library here is velgfx with recording
// stand-ins of the imager job and the edge-sink set (velgfxrec): each page
// writes its known bytes through the device context's output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/test_printer.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::ToolRun;

// Expected job header: the literal carries raw escape bytes, and "\x1b" ends at the percent sign
// because that is no hexadecimal digit. A letter from a to f or a digit put right after the escape
// would be taken into it.
const std::string kHeader = "\x1b%-12345X@PJL JOB NAME=\"gfx sample\"\r\n@PJL ENTER LANGUAGE=RQTM\r\n";
const std::string kTrailer = "\x1b%-12345X@PJL EOJ NAME=\"gfx sample\"\r\n\x1b%-12345X";

// The text expected for one plane. Pages count from 1 and planes from 0, so the last plane of a
// two-page job of five planes reads "page 2 plane 4" and a line feed.
std::string PlaneBytes(int page, int plane) {
  return "page " + std::to_string(page) + " plane " + std::to_string(plane) + "\n";
}

class VelgfxRun : public velwin::testing::SysRootTest {
 protected:
  // The arguments go to the shell as they are, with the script last. Callers therefore put Windows
  // paths in single quotes, or the shell would eat the backslashes. The script is a file name in
  // the gfx samples folder; tests that write their own script build the command themselves.
  ToolRun Run(const std::string& args, const std::string& script = "job.gfx") {
    const std::string bin = velwin::testing::BinDir().string() + "/";
    return velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run " + args + " " +
                                    std::string(VEL_SAMPLES) + "/gfx/" + script);
  }
  // Binary mode keeps the carriage returns and escapes of the job as written. A file that cannot
  // be opened reads as an empty string, so comparing it with expected bytes fails instead of
  // throwing.
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A temp folder that was never made counts as empty. The existence check has to come first,
  // because is_empty throws on a missing path.
  bool TempEmpty() {
    const fs::path temp = root() / "c" / "Windows" / "Temp";
    return !fs::exists(temp) || fs::is_empty(temp);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(VelgfxRun, WritesTheJobIntoAFile) {
  fs::create_directories(root() / "c" / "Out");
  const ToolRun run = Run("--library velgfxrec.dll --out 'C:\\Out\\job.rqtm'");
  std::string expected = kHeader;
  // The planes are grouped by page: all five of page 1, then all five of page 2, between one
  // header and one trailer for the whole job.
  for (int page = 1; page <= 2; ++page)
    for (int plane = 0; plane < 5; ++plane) expected += PlaneBytes(page, plane);
  expected += kTrailer;
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The line with the sizes may come before or after the line with the call's result, so either
  // order passes. The size values are compared only in the second order.
  EXPECT_TRUE(Has(run.out, "RQ_GetMemSize -> 0\n  sizes") || Has(run.out, "  sizes 0xff0000 0x500000\nRQ_GetMemSize -> 0"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "RQ_Initialize -> handle\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "RQ_Finalize -> 0\n")) << run.out;
  EXPECT_EQ(Read(root() / "c" / "Out" / "job.rqtm"), expected);
  EXPECT_TRUE(TempEmpty()) << "no plane file stays behind";
}

TEST_F(VelgfxRun, WritesOneSetOfFilesPerPage) {
  fs::create_directories(root() / "c" / "Out");
  const ToolRun run = Run("--library velgfxrec.dll --pages 'C:\\Out\\'", "pages.gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Ten files in all, from page1-p0.pln to page2-p4.pln, each holding the bytes of its own plane
  // and nothing of the job around it.
  for (int page = 1; page <= 2; ++page)
    for (int plane = 0; plane < 5; ++plane)
      EXPECT_EQ(Read(root() / "c" / "Out" / ("page" + std::to_string(page) + "-p" + std::to_string(plane) + ".pln")),
                PlaneBytes(page, plane));
  EXPECT_TRUE(TempEmpty());
  // A job header has no file to go to before the first page.
  const ToolRun header = Run("--library velgfxrec.dll --pages 'C:\\Out\\'");
  EXPECT_EQ(header.exit_code, 1);
  // The error must follow directly after the failed call's result line, and it names the script by
  // the full sample path and the line of the call.
  EXPECT_TRUE(Has(header.out, "RQ_SendJobHeader -> -1\n" + std::string(VEL_SAMPLES) +
                                 "/gfx/job.gfx:6: RQ_SendJobHeader answered -1, not the expected 0\n"))
      << header.out;
}

TEST_F(VelgfxRun, SpoolsTheJobThroughTheSpoolWriter) {
  const auto driver_file = root() / "c" / "drv.so";
  // The folder must exist before the next line, since an output stream creates a file but not its
  // parent folders.
  fs::create_directories(driver_file.parent_path());
  std::ofstream(driver_file) << "x";
  const std::u16string file = velwin::WindowsPath(driver_file);
  HANDLE added = velwin::testing::AddTestPrinter(file, {}, u"Gfx");
  ASSERT_NE(added, nullptr) << GetLastError();
  // Only the handle is given up here; the printer itself must stay, because the run below finds it
  // by the name Gfx.
  ClosePrinter(added);

  const ToolRun run = Run("--library velgfxrec.dll --printer Gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const size_t at = run.out.find("spooled job ");
  ASSERT_NE(at, std::string::npos) << run.out;
  // "spooled job " is 12 characters long, so the number starts at offset 12 from the match. stoul
  // stops at the first character that is not a digit, so the rest of the output does no harm.
  const DWORD job = static_cast<DWORD>(std::stoul(run.out.substr(at + 12)));
  const auto data = velwin::spooler::ReadJobData(u"Gfx", job);
  // The job may be absent, and the comparison below dereferences the result, so this has to stop
  // the test.
  ASSERT_TRUE(data);
  std::string expected = kHeader;
  for (int page = 1; page <= 2; ++page)
    for (int plane = 0; plane < 5; ++plane) expected += PlaneBytes(page, plane);
  expected += kTrailer;
  EXPECT_EQ(std::string(data->begin(), data->end()), expected);

  // A script that fails part way leaves no job in the queue.
  const fs::path failing = root() / "failing.gfx";
  // The part after the arrow is the answer the script demands. Asking RQ_StartJob for 7 makes the
  // run fail on the second line, once the library is already initialized.
  std::ofstream(failing) << "RQ_Initialize formatter=0x6200\nRQ_StartJob 0 => 7\n";
  const ToolRun failed = velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " +
                                                  velwin::testing::BinDir().string() +
                                                  "/velgfx-run --library velgfxrec.dll --printer Gfx " +
                                                  failing.string());
  EXPECT_EQ(failed.exit_code, 1) << failed.out;
  HANDLE printer = nullptr;
  // OpenPrinterW takes a pointer to non-const characters, so the name needs a string of its own
  // rather than a literal.
  std::u16string name = u"Gfx";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  DWORD needed = 0, count = 0;
  // Asked with no buffer, the call only reports in needed how many bytes the list takes. Its
  // failure is expected when there are jobs, so the result is not checked.
  EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
  // The extra byte keeps the vector from being empty when needed is 0, so data() still points at
  // real storage.
  std::vector<BYTE> jobs(needed + 1);
  ASSERT_TRUE(EnumJobsW(printer, 0, 100, 1, jobs.data(), needed, &needed, &count));
  ClosePrinter(printer);
  // The one job is that of the successful run above; a second would come from the failing script.
  EXPECT_EQ(count, 1u) << "only the finished job stays";
}

TEST_F(VelgfxRun, ExpectedRefusalsPassAndUnexpectedResultsFail) {
  fs::create_directories(root() / "c" / "Out");
  const ToolRun checks = Run("--library velgfxrec.dll --out 'C:\\Out\\c.bin'", "checks.gfx");
  EXPECT_EQ(checks.exit_code, 0) << checks.out;
  // Two calls in a row: the first is refused and the second succeeds. The exit code above is still
  // 0, because a refusal the script expects counts as a pass.
  EXPECT_TRUE(Has(checks.out, "RQ_StartJob -> -1\nRQ_StartJob -> 0\n")) << checks.out;

  // The job sample goes through the production sink: the job header blob,
  // the device command stream from its job header "A" to its job end "B",
  // then the trailer blob.
  const ToolRun real = Run("--out 'C:\\Out\\r.bin'");
  EXPECT_EQ(real.exit_code, 0) << real.out;
  std::ifstream in(root() / "c" / "Out" / "r.bin", std::ios::binary);
  const std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "\x1b%-12345X@PJL JOB NAME=\"gfx sample\"\r\n@PJL ENTER LANGUAGE=RQTM\r\n";
  const std::string trailer = "\x1b%-12345X@PJL EOJ NAME=\"gfx sample\"\r\n\x1b%-12345X";
  // The sizes are unsigned, so on a short file the subtraction for the tail would wrap round and
  // substr would throw. This stops the test first.
  ASSERT_GT(job.size(), header.size() + trailer.size() + 12);
  // The length of 12 is given because the bytes contain zeros; without it the string would end at
  // the first zero, after three bytes.
  EXPECT_EQ(job.substr(0, header.size() + 12),
            header + std::string("\x41\x81\xA1\x00\x82\xA2\x06\x00\x83\xA2\x01\x00", 12));
  EXPECT_EQ(job.substr(job.size() - trailer.size() - 3), "SDB" + trailer);
}

TEST_F(VelgfxRun, ReportsMissingFunctionsAndBadArguments) {
  const ToolRun missing = Run("--library velres.dll --out x.bin");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(Has(missing.out, "missing: RQ_GetMemSize\n")) << missing.out;
  EXPECT_TRUE(Has(missing.out, "missing: RQ_GetFontRegister\n")) << missing.out;
  // Run adds the sample script to the command, so the conflict of two outputs is the only fault
  // here. It is a usage error and exits with 2, while a library that cannot be loaded exits with
  // 1.
  EXPECT_EQ(Run("--out a --printer b").exit_code, 2);
  EXPECT_EQ(Run("--library nothing.dll --out a").exit_code, 1);
}

// The command line as the other tools take it, and errors of a script
// named by its file and line on standard error.
TEST_F(VelgfxRun, CommandLineAndScriptErrors) {
  fs::create_directories(root() / "c" / "Out");
  const std::string init = "RQ_Initialize res=100 formatter=0x6001 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" "
                           "color=plain\nRQ_StartJob 0\nRQ_StartPage colour=2 width=850 height=1100\n";
  const struct {
    // A final S stands for the path of the script and is replaced in the loop; without it the run
    // gets no script.
    std::string args;
    std::string script;  // written to s.gfx; empty: none is written
    // Help exits with 0, a faulty command line with 2, and a failing script or a missing output
    // folder with 1.
    int exit_code;
    // Looked for anywhere in the output, so a text may stop before the part that varies.
    std::string text;
  } cases[] = {
      {"help", "", 0, "usage: velgfx-run "},
      {"--help", "", 0, "usage: velgfx-run "},
      {"", "", 2, "velgfx-run: too few arguments\nusage: velgfx-run "},
      {"--bogus S", "", 2, "velgfx-run: unknown option --bogus\n"},
      {"--out a --printer b S", "", 2, "velgfx-run: exactly one of --out, --pages and --printer\n"},
      {"--out 'C:\\Out\\x.pdf' S", "RQ_StartJob 0 => -1\nRQ_StartPage width=\n", 1,
       "s.gfx:2: setting width has no value\n"},
      {"--out 'C:\\Out\\x.pdf' S", "RQ_Nothing 1\n", 1, "s.gfx:1: unknown call RQ_Nothing\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_SetLineWidth 2 3\n", 1,
       "s.gfx:4: RQ_SetLineWidth takes 1 value, not 2\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_DrawRectangle 1 2 3\n", 1,
       "s.gfx:4: RQ_DrawRectangle takes 5 values, not 3\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_AddLinePath 1 2 3\n", 1,
       "s.gfx:4: RQ_AddLinePath takes its points as x y pairs\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_DrawLine 40000 0 1 1\n", 1,
       "s.gfx:4: RQ_DrawLine: value 1 must be from -32768 to 32767, not 40000\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_ShowPage => 9\n", 1,
       "s.gfx:4: RQ_ShowPage answered 0, not the expected 9\n"},
      // A value that is not a number is named as written.
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_DrawRectangle 50 5o 250 250 1\n", 1,
       "s.gfx:4: RQ_DrawRectangle: value 2 must be a number, not \"5o\"\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_StartPage colour=blue width=850 height=1100\n", 1,
       "s.gfx:4: RQ_StartPage: colour must be a number, not \"blue\"\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_StartPage width=-5\n", 1,
       "s.gfx:4: RQ_StartPage: width must be from 1 to 65535, not -5\n"},
      {"--out 'C:\\Out\\x.pdf' S", init + "RQ_StartPage width=1000000000\n", 1,
       "s.gfx:4: RQ_StartPage: width must be from 1 to 65535, not 1000000000\n"},
      {"--out 'C:\\Out' S", init, 2, "velgfx-run: --out C:\\Out is a folder, not a file\n"},
      // A page never ended: no output file is left (checked below).
      {"--out 'C:\\Out\\open.pdf' S", init + "RQ_SetDrawMode 2\n", 1,
       "s.gfx:3: the page started here is never ended (no RQ_EndPage)\n"},
      {"--out 'C:\\Out\\open.pdf' S", init + "RQ_EndPage 0\n", 1,
       "s.gfx:2: the job started here is never ended (no RQ_EndJob)\n"},
      {"--out 'C:\\Nowhere\\x.pdf' S", init, 1, "velgfx-run: --out C:\\Nowhere\\x.pdf: its folder "},
  };
  const std::string bin = velwin::testing::BinDir().string() + "/";
  for (const auto& c : cases) {
    const fs::path script = root() / "s.gfx";
    // Opening the file truncates it, so nothing of the previous case's script is left in it.
    std::ofstream(script) << c.script;
    std::string args = c.args;
    // The test for npos is needed: npos + 1 wraps to 0, which equals the size of empty arguments,
    // and replace would then throw. Only an S in the last place counts as the placeholder.
    if (const size_t at = args.rfind('S'); at != std::string::npos && at + 1 == args.size())
      args.replace(at, 1, velwin::testing::ShellQuoted(script));
    const ToolRun run = velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run " + args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.text)) << c.args << "\n" << run.out;
  }
  // Checked once after the loop, as only the two cases with an unfinished page or job write to
  // this name.
  EXPECT_FALSE(fs::exists(root() / "c" / "Out" / "open.pdf")) << "an empty job file is left";
}

// The script is read a call at a time as it runs: ten times the objects on
// a page take no more of the host's memory than a tenth of them.
TEST_F(VelgfxRun, MemoryStaysFlatInTheNumberOfObjects) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  // Runs a page with the given number of rectangles and returns the peak resident memory of the
  // host in kilobytes.
  const auto peak = [&](int objects) {
    const fs::path script = root() / "many.gfx";
    {
      // The inner block closes the stream, so that the whole script is on disk before the tool
      // reads it.
      std::ofstream out(script);
      out << "RQ_Initialize res=100 formatter=0x6001 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" color=plain\n"
             "RQ_StartJob 0\nRQ_StartPage colour=2 width=850 height=1100\nRQ_SetColorParameter plain\n"
             "RQ_SetDrawMode 2\nRQ_SetSolidColor 2 4 255 0 0\n";
      // The same small rectangle every time: only the number of calls grows, not the area painted.
      for (int i = 0; i < objects; ++i) out << "RQ_DrawRectangle 100 100 110 110 1\n";
      out << "RQ_ShowPage\nRQ_EndPage 0\nRQ_EndJob\nRQ_Finalize\n";
    }
    // The measurement goes to a file of its own, apart from whatever the tool prints.
    const fs::path measured = root() / "peak.txt";
    // Freed memory the address sanitizer holds back is not the program's.
    const ToolRun run = velwin::testing::RunTool("ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=0\" VEL_SYSROOT='" +
                                                 root().string() + "' /usr/bin/time -o " +
                                                 velwin::testing::ShellQuoted(measured) + " -f '%M' " + bin +
                                                 "velgfx-run --out 'C:\\Out\\m.pdf' " +
                                                 velwin::testing::ShellQuoted(script) + " >/dev/null");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    // Stays 0 when the file is missing or does not start with a number, which the check on the
    // smaller run turns into a failure.
    long kilobytes = 0;
    std::ifstream(measured) >> kilobytes;
    return kilobytes;
  };
  const long small = peak(2000), large = peak(20000);
  ASSERT_GT(small, 0);
  // A quarter more is allowed for noise: if the small run peaks at 8000 kilobytes, the large one
  // must stay under 10000. Memory that grew with each object would soon pass that at ten times the
  // count.
  EXPECT_LT(large, small + small / 4) << "peak resident kilobytes: " << small << " and " << large;
}

// Display-list sizes around what the shipped library needs for a letter
// page at 100 dpi (about 1.3 MB): below the least heap, too small for the
// page manager (the blocks come dirty from the system), and enough for the
// page. Each either refuses with a null handle or draws the page; none
// corrupts memory.
TEST_F(VelgfxRun, DisplayListSizesAroundTheLimits) {
  struct Case {
    // Put into the script as text, as the value of the dl setting.
    const char* dl;
    const char* expect;  // the line the run must print
  };
  const Case cases[] = {
      {"2000", "RQ_Initialize -> null\n"},
      {"102400", "RQ_Initialize -> null\n"},
      {"300000", "RQ_Initialize -> null\n"},
      {"1000000", "RQ_Initialize -> null\n"},
      {"4000000", "RQ_Finalize -> 0\n"},
  };
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dl);
    const fs::path script = root() / "c" / "Out" / "dl.gfx";
    // The expected line also chooses the script. A refused size gets the RQ_Initialize line alone,
    // with null as its expected answer; an accepted one gets a whole page to draw.
    const bool refused = Has(c.expect, "null");
    std::ofstream(script) << "RQ_Initialize dl=" << c.dl
                          << " res=100 formatter=0x6001 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" color=plain"
                          << (refused ? " => null\n" : "\n")
                          << (refused ? "" : "RQ_StartJob 0\nRQ_StartPage colour=2 width=850 height=1100\n"
                                             "RQ_SetSolidColor 2 4 255 0 0\n")
                          << (refused ? "" : "RQ_DrawRectangle 50 50 250 250 1\n")
                          << (refused ? "" : "RQ_ShowPage\nRQ_EndPage 0\nRQ_EndJob\nRQ_Finalize\n");
    const ToolRun run = velwin::testing::RunTool("VEL_SYSROOT='" + root().string() + "' " + bin +
                                                 "velgfx-run --out 'C:\\Out\\dl.pdf' " + script.string());
    // Zero for both kinds, since the script itself declares the refusal. The line looked for next
    // tells them apart: the null handle, or RQ_Finalize reached after the page was drawn.
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(run.out, c.expect)) << run.out;
  }
}

}  // namespace
