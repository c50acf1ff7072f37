#pragma once
// A machine with the sample printer installed from the package's own
// libraries, and velprint run on it: the printed-job tests of both render
// modules print through it and read the spooled jobs back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"
#include "velwin/utf.h"

namespace printed_job {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

inline std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

class FirstPrintedJob : public velwin::testing::SysRootTest {
 protected:
  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  std::string Machine() const { return "VEL_SYSROOT=" + ShellQuoted(root()) + " "; }
  int Admin(const std::string& args) {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }

  // The graphics and output libraries and the core driver file under the
  // names the driver installs them by, staged in `stage`, as --file words.
  std::string StagedLibraries(const fs::path& stage) {
    fs::create_directories(stage);
    const std::pair<const char*, const char*> renamed[] = {
        {"libvelgfx.so", "libvelzd.so"}, {"libvelspool.so", "libvelIS.so"}, {"libvelspool.so", "unidrv.dll"}};
    std::string files;
    for (const auto& [from, to] : renamed) {
      fs::copy_file(Bin() + from, stage / to, fs::copy_options::overwrite_existing);
      files += " --file " + ShellQuoted(stage / to);
    }
    return files;
  }

  // The sample model with the package's own libraries: the graphics and
  // output libraries under the names the description's template derives,
  // and a core driver file named as the Unidrv core's is, whose folder is
  // where the render module looks for the graphics library. A config file
  // given stands in for the sample's corvus.cfg. With `ui`, velui takes the
  // document events (watermarks, headers and footers). A `tail` is added at
  // the end of the sample's description; `extra` files go beside it.
  void Install(bool deviceKey = true, const fs::path& config = {}, bool ui = false, const std::string& tail = "",
               const std::vector<fs::path>& extra = {}) {
    const fs::path stage = root() / "stage";
    std::string files = StagedLibraries(stage);
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    std::string description = corvus + "corvus.dxd";
    if (!tail.empty()) {
      std::ifstream in(description, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf() << "\r\n" << tail;
      std::ofstream(stage / "corvus.dxd", std::ios::binary) << text.str();
      description = ShellQuoted(stage / "corvus.dxd");
    }
    files += " --file " + description;
    for (const char* name : {"corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc",
                             "corvus.gpd", "corvus.ini", "corvus.ddd", "corvus.cdd"})
      files += " --file " + corvus + name;
    for (const fs::path& file : extra) files += " --file " + ShellQuoted(file);
    files += " --file " + (config.empty() ? corvus + "corvus.cfg" : ShellQuoted(config));
    for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelrenda.so",
                             "libvelrendb.so", "libvelres.so"})
      files += " --file " + Bin() + name;
    if (ui) files += " --file " + Bin() + "libvelui.so";
    const std::string core = ShellQuoted(stage / "unidrv.dll");
    ASSERT_EQ(Admin("driver add 'VEL Corvus C40' --driver " + core + " --ui " + core + " --data " + description + files),
              0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
    if (deviceKey) {
      ASSERT_EQ(Admin("setting set crypt.device.public_key " + Hex(device_.PublicBlob())), 0);
    }
  }

  // The whole driver package as the main job and the README install it
  // (tools/install-driver: both models, every library), printer "Corvus" on
  // the first model, and the test device's key.
  void InstallWholeDriver() {
    const fs::path script = fs::path(VEL_SAMPLES).parent_path() / "tools" / "install-driver";
    const ToolRun install =
        RunTool(Machine() + ShellQuoted(script) + " " + ShellQuoted(fs::path(Bin())) + " " + ShellQuoted(root() / "stage"));
    ASSERT_EQ(install.exit_code, 0) << install.out;
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
    ASSERT_EQ(Admin("setting set crypt.device.public_key " + Hex(device_.PublicBlob())), 0);
  }

  // The second model (samples/marlo/README.md) as printer "Marlo", which
  // Print and JobBytes then use: the first model's files with the second's
  // description read after its own, the second's layouts and libraries.
  void InstallMarlo() {
    const fs::path stage = root() / "stage";
    std::string files = StagedLibraries(stage);
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    const std::string marlo = std::string(VEL_SAMPLES) + "/marlo/";
    // The order counts: marlo.dxd is read after corvus.dxd.
    files += " --file " + corvus + "corvus.dxd --file " + marlo + "marlo.dxd --file " + marlo + "marlo.dxdt";
    for (const char* name : {"corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc", "corvus.gpd",
                             "corvus.ini", "corvus.ddd", "corvus.cdd"})
      files += " --file " + corvus + name;
    for (const char* name : {"libvelcorvuslay.so", "libvelmarlostr.so", "libvelmarlolay.so",
                             "libvelrender.so", "libvelrenda.so", "libvelrendb.so", "libvelres.so", "libvelui.so"})
      files += " --file " + Bin() + name;
    const std::string core = ShellQuoted(stage / "unidrv.dll");
    ASSERT_EQ(Admin("driver add 'VEL Marlo F30' --driver " + core + " --ui " + core + " --data " + marlo +
                    "marlo.dxd" + files),
              0);
    ASSERT_EQ(Admin("printer add Marlo --driver 'VEL Marlo F30' --port FILE:"), 0);
    ASSERT_EQ(Admin("setting set crypt.device.public_key " + Hex(device_.PublicBlob())), 0);
    printer_ = "Marlo";
  }

  // velui-run on the printer with a script of its own ("document" for the
  // printing preferences, "device" for the printer properties); its
  // output folder is root()/out.
  ToolRun Sheet(const std::string& kind, const std::string& script) {
    const fs::path path = root() / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(path) << script;
    return RunTool(Machine() + Bin() + "velui-run " + kind + " " + printer_ + " " + ShellQuoted(path) + " --out " +
                   ShellQuoted(root() / "out"));
  }

  std::string Document(int pages) {
    std::string text = "vel-print 1\n";
    for (int i = 0; i < pages; ++i) text += "page\n";
    const fs::path path = root() / "doc.prn";
    std::ofstream(path, std::ios::binary) << text;
    return ShellQuoted(path);
  }

  // Prints and gives the spooled job's number, 0 on failure.
  DWORD Print(const std::string& document, const std::string& changes, std::string* out) {
    const ToolRun run = RunTool(Machine() + Bin() + "velprint print " + printer_ + " " + document + " " + changes);
    *out = run.out;
    if (run.exit_code != 0) return 0;
    const size_t at = run.out.find("spooled job ");
    return at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(run.out.substr(at + 12)));
  }

  std::string JobBytes(DWORD job) {
    const auto data = velwin::spooler::ReadJobData(velwin::ToUtf16(printer_), job);
    return data ? std::string(data->begin(), data->end()) : std::string();
  }

  // Pillow's sizes and lightest and darkest grey of the decoded pages, one
  // "W H MIN MAX" line a page.
  std::string PageSizes(DWORD job, const std::string& folder) {
    return OnDecodedPages(job, folder, "print(im.size[0], im.size[1], *im.convert('L').getextrema())");
  }

  // The colour at the centre of each decoded page, "RRGGBB" a page.
  std::vector<std::string> PageCentres(DWORD job, const std::string& folder) {
    std::vector<std::string> centres;
    std::istringstream lines(OnDecodedPages(
        job, folder, "print('%02x%02x%02x' % im.convert('RGB').getpixel((im.size[0] // 2, im.size[1] // 2)))"));
    for (std::string line; std::getline(lines, line);) centres.push_back(line);
    return centres;
  }

  // A document of one box a page around the page's centre, each in its own
  // colour (0xRRGGBB), so that a drawn page shows which page it is.
  static std::string BoxesScript(const std::vector<uint32_t>& colours) {
    std::string script = "vel-print 1\nresolution 600\n";
    for (uint32_t colour : colours) {
      char brush[32];
      std::snprintf(brush, sizeof brush, "brush solid #%06X\n", colour);
      script += std::string("page\n") + brush + "rect 1480 2508 3480 4508\n";
    }
    return script;
  }

  // The job header up to the end of its language switch, read by the PJL
  // checker (not ok when the job has no language switch).
  static Qvpf::testing::PjlCheck Header(const std::string& bytes, int style, int pdl) {
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE");
    if (stream == std::string::npos) return {false, "no language switch: " + bytes.substr(0, 400), {}};
    return Qvpf::testing::CheckPjlHeader(bytes.substr(0, bytes.find('\n', stream) + 1), style, pdl);
  }
  // The lines of a checked header, each ended by a newline.
  static std::string HeaderLines(const Qvpf::testing::PjlCheck& header) {
    std::string lines;
    for (const std::string& line : header.lines) lines += line + "\n";
    return lines;
  }

  // The job trailer from its last universal exit, read by the PJL checker.
  static Qvpf::testing::PjlTrailerCheck Trailer(const std::string& bytes, int style, int pdl) {
    const size_t at = bytes.rfind("\x1b%-12345X");
    return Qvpf::testing::CheckPjlTrailer(at == std::string::npos ? std::string() : bytes.substr(at), style, pdl);
  }

  // Prints a document of four pages with each change (after `common`) and
  // checks the duplex type the trailer gives the job and every page.
  struct DuplexKind {
    const char* changes;
    const char* type;
  };
  void ExpectDuplexTypes(const std::string& common, int style, int pdl, const std::vector<DuplexKind>& kinds) {
    for (const DuplexKind& kind : kinds) {
      SCOPED_TRACE(kind.changes);
      std::string out;
      const DWORD job = Print(Document(4), common + kind.changes, &out);
      ASSERT_NE(job, 0u) << out;
      const Qvpf::testing::PjlTrailerCheck trailer = Trailer(JobBytes(job), style, pdl);
      ASSERT_TRUE(trailer.ok) << trailer.error;
      EXPECT_EQ(trailer.info.at("DUPLEXTYPE"), kind.type);
      ASSERT_FALSE(trailer.pages.empty());
      for (const std::string& page : trailer.pages)
        EXPECT_TRUE(page.ends_with(std::string(":DUPLEX[") + kind.type + "]")) << page;
    }
  }

  // Decodes the job into folder and runs a line of Python (Pillow) on each
  // page image `im`, in page order; gives what it printed. `mode` is the
  // decoder's colour mode for a job whose header names none.
  std::string OnDecodedPages(DWORD job, const std::string& folder, const std::string& perPage,
                             const std::string& mode = "") {
    const ToolRun decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(root() / folder) +
                                   " Corvus " + std::to_string(job) + (mode.empty() ? "" : " --mode " + mode));
    EXPECT_EQ(decode.exit_code, 0) << decode.out;
    const ToolRun look = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys, glob\nfrom PIL import Image\n"
                    "for p in sorted(glob.glob(sys.argv[1] + '/page-*.png'), key=lambda s: int(s.split('-')[-1][:-4])):\n"
                    "  im = Image.open(p); im.load(); " + perPage) +
        " " + ShellQuoted(root() / folder));
    EXPECT_EQ(look.exit_code, 0) << look.out;
    return look.out;
  }

  Qvpf::testing::TestKeys device_;
  std::string printer_ = "Corvus";
  int scripts_ = 0;
};

}  // namespace printed_job
