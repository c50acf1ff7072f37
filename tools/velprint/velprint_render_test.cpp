// velprint through the real rendering plug-in: the sample model with
// velrender as its Unidrv plug-in and the recording render module in the
// place of its RQTM module. The job header the module asks the plug-in for
// is read by the independent PJL checker.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace render_road {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

// Handed to the header and the footer check alike, so that both ends of a job are judged against
// the same job style and language.
constexpr int kStyleJobAttr = 3;
constexpr int kPdlRqtm = 3;

// Two lowercase digits per byte, so {0x0a, 0xff} gives "0aff"; digits holds the two characters and
// the terminating null.
std::string HexOf(const std::vector<unsigned char>& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

// Lowest byte first, eight digits a value: 0x10000 becomes "00000100". The result is pasted
// straight into a script's escape line, so it carries no spaces or prefix.
std::string LittleEndian(std::initializer_list<unsigned> values) {
  std::string hex;
  char digits[9];
  for (unsigned v : values) {
    std::snprintf(digits, sizeof digits, "%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    hex += digits;
  }
  return hex;
}

// A test calls Install, sets the device key if the job is to get past its start, prints a script
// with Print, then compares what the module recorded with the bytes the spooler kept. Everything
// written goes below root().
class VelprintRendered : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    recording_ = root() / "recording.txt";
    // The environment is inherited by the tools the test starts, which is how the path reaches a
    // module loaded in another process.
    setenv("VEL_TEST_RECORDING", recording_.c_str(), 1);
    // A value left in the caller's environment would otherwise reach the printing process too.
    unsetenv("VEL_TEST_MODULE");
  }
  void TearDown() override { unsetenv("VEL_TEST_RECORDING"); }

  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  // A shell assignment in front of the command, in force for that command only; the trailing space
  // separates it from the program's path.
  std::string Machine() const { return "VEL_SYSROOT=" + ShellQuoted(root()) + " "; }
  // Returns the raw status of std::system, so callers compare it with 0 only. The tool's output is
  // dropped.
  int Admin(const std::string& args) {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }
  // The sample model printing through velrender, whose RQTM module is the
  // given recording module; with `ui`, velui takes the document events.
  void Install(const std::string& module, bool ui = false) {
    const fs::path stage = root() / "stage";
    fs::create_directories(stage);
    // Whichever module a test picks is installed under the one name libvelrenda.so, so the rest of
    // the installation is the same for each of them.
    fs::copy_file(Bin() + module, stage / "libvelrenda.so", fs::copy_options::overwrite_existing);
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    std::string files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc", "corvus.cfg", "corvus.gpd", "corvus.ini"})
      files += " --file " + corvus + name;
    for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so"})
      files += " --file " + Bin() + name;
    files += " --file " + ShellQuoted(stage / "libvelrenda.so");
    if (ui) files += " --file " + Bin() + "libvelui.so";
    // A gtest ASSERT returns from the function it stands in, so Install has to stay void. The
    // driver comes first because the printer below is added by that driver's name.
    ASSERT_EQ(Admin("driver add 'VEL Corvus C40' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + corvus + "corvus.dxd" + files),
              0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
  }
  // Returns the path already quoted for the shell, ready to be handed to Print, which adds no
  // quoting of its own.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return ShellQuoted(path);
  }
  ToolRun Print(const std::string& document) {
    return RunTool(Machine() + Bin() + "velprint print Corvus " + document);
  }
  // Keeps the lines that begin with "RM " and strips those three characters, so expectations are
  // written without the prefix. With no recording file the result is empty.
  std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    std::ifstream in(recording_);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("RM ")) lines.push_back(line.substr(3));
    // Reading uses up the recording: a later call returns only what has been written since.
    fs::remove(recording_);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& line : lines)
      if (line.starts_with(start)) return true;
    return false;
  }
  // The 12 is the length of "spooled job ", and stoul stops at the first character that is no
  // digit: "spooled job 7" gives 7. 0 means that the output names no job.
  static DWORD SpooledJob(const std::string& out) {
    const size_t at = out.find("spooled job ");
    return at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(out.substr(at + 12)));
  }

  fs::path recording_;
  Qvpf::testing::TestKeys device_;
};

TEST_F(VelprintRendered, PrintsThroughThePlugInAndTheModule) {
  Install("libvelrecmodule.so");
  // Must come before Print: without this key the document's start is refused, as
  // NoDeviceKeyNoJobHeader shows.
  ASSERT_EQ(Admin("setting set crypt.device.public_key " + HexOf(device_.PublicBlob())), 0);
  // The document event's escapes: the announcement, then an escape stream
  // with a header-and-footer block and a status block for the module.
  const std::string stream = LittleEndian({0xFFFFFFFEu, 12, 0x10000, 2, 0}) + LittleEndian({0x2004, 4, 0x11223344}) +
                             LittleEndian({0x2008, 4, 0x55667788}) + LittleEndian({0xFFFFFFFFu});
  const std::string document = Write("doc.prn",
                                     "vel-print 1\nescape 0x5A52576C 0100000000000000\nescape 0x5A52576A " + stream +
                                         "\npage\nrect 0 0 100 100\npage\nrect 0 0 50 50\n");
  const ToolRun run = Print(document);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const DWORD job = SpooledJob(run.out);
  ASSERT_NE(job, 0u) << run.out;
  const std::vector<std::string> lines = Recorded();
  // The two payloads can be followed into the module. 0x11223344 is sent as 44 33 22 11, and its
  // first byte 0x44 is the first=68 expected with escape 0x5007; 0x55667788 begins with 0x88, the
  // 136 expected with 0x5029. Both are four bytes long, hence in=4.
  for (const char* part : {"IF_SetupCommonDLL velrecmodule bound=42", "DrvEnablePDEV printer=Corvus devmode=yes",
                           "dmm_InitCache ok prefetch=1", "DrvStartDoc devdata doc=doc.prn",
                           "DrvEscape devdata escape=0x5007 in=4 out=0 first=68",
                           "DrvEscape devdata escape=0x5029 in=4 out=0 first=136", "jcl kind=1 bytes=",
                           "DrvBitBlt devdata", "DrvEndDoc devdata flags=0", "jcl kind=0 bytes=", "DrvDisablePDEV ok"})
    EXPECT_TRUE(Has(lines, part)) << part;
  // Print names no PDLKind here, so this is the language a job gets without asking for one.
  EXPECT_TRUE(Has(lines, "DrvEnablePDEV printer=Corvus devmode=yes patterns=6 PDLKind=RQTM"));

  const auto data = velwin::spooler::ReadJobData(u"Corvus", job);
  ASSERT_TRUE(data);
  const std::string bytes(data->begin(), data->end());
  const size_t first = bytes.find("PAGE\n"), last = bytes.rfind("PAGE\n");
  ASSERT_NE(first, std::string::npos) << bytes;
  // The slice runs from the first marker to the end of the last, five characters each. Two
  // adjacent markers give exactly ten characters; a missing page, a third one or stray bytes
  // between them change the text.
  EXPECT_EQ(bytes.substr(first, last + 5 - first), "PAGE\nPAGE\n");
  const Qvpf::testing::PjlCheck header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, first), kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(header.ok) << header.error << "\n" << bytes.substr(0, first);
  // What follows the last marker is the footer, just as what precedes the first is the header.
  const Qvpf::testing::PjlCheck footer = Qvpf::testing::CheckPjlFooter(bytes.substr(last + 5), kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(footer.ok) << footer.error;
}

TEST_F(VelprintRendered, DocumentEventsCarryTheJobData) {
  Install("libvelrecmodule.so", true);
  ASSERT_EQ(Admin("setting set crypt.device.public_key " + HexOf(device_.PublicBlob())), 0);
  // The script has no escape lines of its own, so the escapes expected below do not come from the
  // document.
  const ToolRun run = Print(Write("doc.prn", "vel-print 1\npage\nrect 0 0 100 100\npage\nrect 0 0 50 50\n"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> lines = Recorded();
  // The UI plug-in's job data reach the module through the plug-in: the
  // header-and-footer block and the status the module answered at the
  // document's start; each page asks for the page information.
  for (const char* part : {"DrvEscape devdata escape=0x5028 in=0 out=12", "DrvStartDoc devdata doc=doc.prn",
                           "DrvEscape devdata escape=0x502e in=2 out=4", "DrvEscape devdata escape=0x5007 in=768",
                           "DrvEscape devdata escape=0x5029 in=12", "DrvEscape devdata escape=0x5001 in=4 out=44",
                           "jcl kind=1 bytes=", "DrvEndDoc devdata flags=0"})
    EXPECT_TRUE(Has(lines, part)) << part;
  // STARTDOC comes before the driver's document start, STARTDOCPOST's job
  // data after it and before the first page asks for the job header.
  auto at = [&](const std::string& start) {
    // The index of the first matching line, or the line count if there is none. A missing line
    // thus ranks behind all others, so the order checks below rely on the loop above to show that
    // the later line of each pair is present.
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with(start)) return i;
    return lines.size();
  };
  EXPECT_LT(at("DrvEscape devdata escape=0x5028"), at("DrvStartDoc"));
  EXPECT_LT(at("DrvStartDoc"), at("DrvEscape devdata escape=0x5007 in=768"));
  EXPECT_LT(at("DrvEscape devdata escape=0x5029"), at("jcl kind=1"));
  const auto data = velwin::spooler::ReadJobData(u"Corvus", SpooledJob(run.out));
  ASSERT_TRUE(data);
  const std::string bytes(data->begin(), data->end());
  const size_t first = bytes.find("PAGE\n");
  ASSERT_NE(first, std::string::npos) << bytes;
  const Qvpf::testing::PjlCheck header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, first), kStyleJobAttr, kPdlRqtm);
  EXPECT_TRUE(header.ok) << header.error << "\n" << bytes.substr(0, first);
}

TEST_F(VelprintRendered, NoDeviceKeyNoJobHeader) {
  // Unlike the tests above, no crypt.device.public_key is set after the installation.
  Install("libvelrecmodule.so");
  const ToolRun run = Print(Write("doc.prn", "vel-print 1\npage\nrect 0 0 100 100\n"));
  EXPECT_EQ(run.exit_code, 1) << run.out;
  // Refused when the document starts, before the render module starts it.
  EXPECT_NE(run.out.find("the document's start failed: StartDocW: Key does not exist"), std::string::npos)
      << run.out;
  EXPECT_FALSE(Has(Recorded(), "DrvStartDoc"));
  EXPECT_FALSE(Has(Recorded(), "jcl kind=1"));
}

TEST_F(VelprintRendered, AModuleThatCannotBeBoundFailsTheDocument) {
  // The partial module is copied under the usual name as well, so the driver and printer are still
  // added and the failure shows only when printing.
  Install("libvelrecmodule_partial.so");
  const ToolRun run = Print(Write("doc.prn", "vel-print 1\npage\nrect 0 0 100 100\n"));
  EXPECT_EQ(run.exit_code, 1) << run.out;
  // This fails at the device context, a step earlier than the missing key, which is reported at
  // the document's start; so no key needs to be set here.
  EXPECT_NE(run.out.find("the printer's device context"), std::string::npos) << run.out;
  EXPECT_TRUE(Recorded().empty()) << "the module was never set up";
}

}  // namespace
}  // namespace render_road
