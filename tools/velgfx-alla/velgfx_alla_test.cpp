// The rectangles page written as ALLA pages, as an SQ21 page and as a DQZ
// job, read back by velgfx-alla into PNG pictures, must be the page that
// the BMP formatter writes of the same script, pixel for pixel (both read
// by Pillow).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

class EncodedPage : public velwin::testing::SysRootTest {
 protected:
  std::string bin = velwin::testing::BinDir().string() + "/";
  ToolRun Render(const std::string& script, const std::string& file) {
    return RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\" + file + "' " +
                   ShellQuoted(script));
  }
  static std::string Sample(const std::string& name) { return std::string(VEL_SAMPLES) + "/gfx/" + name; }
  // Pixels of the picture against the reference, over the page's 850 x
  // 1100: the number that differ.
  std::string Compare(const fs::path& picture, const fs::path& reference) {
    const std::string code =
        "import sys\n"
        "from PIL import Image\n"
        "a = Image.open(sys.argv[1]).convert('RGB')\n"
        "b = Image.open(sys.argv[2]).convert('RGB')\n"
        "assert a.size[0] >= 850 and a.size[1] == 1100, a.size\n"
        "pa, pb = a.load(), b.load()\n"
        "bad = sum(1 for y in range(1100) for x in range(850)\n"
        "          if pa[x, y] != pb[x, y])\n"
        "print('differ', bad)\n";
    const fs::path script = root() / "compare.py";
    std::ofstream(script) << code;
    return RunTool("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(picture) + " " +
                   ShellQuoted(reference))
        .out;
  }
};

TEST_F(EncodedPage, AllaAndDqzPagesDecodeToTheRenderedPage) {
  fs::create_directories(root() / "c" / "Out");
  const fs::path out = root() / "c" / "Out";
  // The reference: the same page through the BMP formatter (0x6005), which
  // writes its pictures into the temporary folder.
  std::ifstream in(Sample("rectangles.gfx"));
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string pdf = "formatter=0x6001";
  ASSERT_NE(text.find(pdf), std::string::npos);
  text.replace(text.find(pdf), pdf.size(), "formatter=0x6005");
  std::ofstream(root() / "bmp.gfx") << text;
  ToolRun run = Render((root() / "bmp.gfx").string(), "r.bin");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const fs::path reference = root() / "c" / "Windows" / "Temp" / "ras_001.bmp";
  ASSERT_TRUE(fs::exists(reference));

  // SQ21 in its exact first level (the resource library's rate table) is
  // lossless as well.
  for (const char* kind : {"alla", "dqz", "sq21"}) {
    const std::string file = std::string("r.") + kind;
    run = Render(Sample(std::string("rectangles_") + kind + ".gfx"), file);
    ASSERT_EQ(run.exit_code, 0) << kind << ": " << run.out;
    const fs::path prefix = root() / (std::string(kind) + "-");
    run = RunTool(bin + "velgfx-alla " + ShellQuoted(out / file) + " " + ShellQuoted(prefix));
    ASSERT_EQ(run.exit_code, 0) << kind << ": " << run.out;
    EXPECT_NE(run.out.find("1 page(s)"), std::string::npos) << run.out;
    EXPECT_EQ(Compare(prefix.string() + "1.png", reference), "differ 0\n") << kind;
    // The code is far smaller than the page's pixels.
    EXPECT_LT(fs::file_size(out / file), 850u * 1100u / 20u) << kind;
  }
}

// Grey pages of the first-generation ALLA formatter, written by velsink-run
// from a picture, read back by velgfx-alla: every tag width the formatter
// takes, the whole tag byte (255) included, gives back the picture (Pillow
// compares them).
TEST_F(EncodedPage, FirstGenerationGreyPagesOfEveryTagWidth) {
  const fs::path picture = root() / "in.pgm";
  {
    std::ofstream out(picture, std::ios::binary);
    out << "P5\n64 48\n255\n";
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) out.put(char(x > 16 && x < 40 && y > 12 ? 30 : y < 10 ? (x * 4 + y) & 0xFF : 255));
  }
  for (const char* extra : {"0", "8", "255"}) {
    SCOPED_TRACE(extra);
    const fs::path setup = root() / "setup.txt", page = root() / "page.alla";
    std::ofstream(setup) << "formatter 0\nencoder 1\nstreams 1\nsetA 8 " << extra << " 1 1 0 0\nkind 1\n";
    ToolRun run = RunTool("VEL_SYSROOT=" + ShellQuoted(root()) + " " + bin + "velsink-run " + ShellQuoted(setup) +
                          " " + ShellQuoted(picture) + " --out " + ShellQuoted(page));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const fs::path prefix = root() / "grey-";
    run = RunTool(bin + "velgfx-alla " + ShellQuoted(page) + " " + ShellQuoted(prefix));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const ToolRun same = RunTool(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; "
        "a = Image.open(sys.argv[1]).convert('L'); b = Image.open(sys.argv[2]); "
        "print(a.size == b.size and list(a.getdata()) == list(b.getdata()))\" " +
        ShellQuoted(prefix.string() + "1.png") + " " + ShellQuoted(picture));
    EXPECT_EQ(same.out, "True\n");
  }
}

// Every failure says what went wrong with which page or file; help and a
// wrong command line are answered as by the other tools.
TEST_F(EncodedPage, FailuresSayWhy) {
  fs::create_directories(root() / "c" / "Out");
  ASSERT_EQ(Render(Sample("rectangles_alla.gfx"), "r.alla").exit_code, 0);
  std::string page;
  {
    std::ifstream in(root() / "c" / "Out" / "r.alla", std::ios::binary);
    page.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(root() / "cut.alla", std::ios::binary) << page.substr(0, page.size() / 2);
  std::ofstream(root() / "bad.alla") << "not a page";
  std::ofstream(root() / "empty.alla") << "";
  std::ofstream(root() / "nothing.dqz") << "\x1b%-12345X@PJL\r\n";
  const std::string out = ShellQuoted(root() / "x-");
  const struct {
    std::string args;
    int exit_code;
    std::string text;
  } cases[] = {
      {ShellQuoted(root() / "bad.alla") + " " + out, 1, "velgfx-alla: page 1: no ALLA page header\n"},
      {ShellQuoted(root() / "cut.alla") + " " + out, 1, "velgfx-alla: page 1: the code cannot be read"},
      {ShellQuoted(root() / "nothing.dqz") + " " + out, 1, "velgfx-alla: page 1: the job holds no image command\n"},
      {ShellQuoted(root() / "empty.alla") + " " + out, 1, "is empty\n"},
      {ShellQuoted(root() / "none.alla") + " " + out, 1, "none.alla: No such file or directory\n"},
      {ShellQuoted(root() / "c" / "Out" / "r.alla") + " " + ShellQuoted(root() / "no" / "where-"), 1,
       "velgfx-alla: cannot write "},
      {"--help", 0, "usage: velgfx-alla FILE PREFIX\n"},
      {"-h", 0, "usage: velgfx-alla FILE PREFIX\n"},
      {"help", 0, "usage: velgfx-alla FILE PREFIX\n"},
      {"a", 2, "velgfx-alla: too few arguments\n"},
      {"--bogus a b", 2, "velgfx-alla: unknown option --bogus\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(bin + "velgfx-alla " + c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace
