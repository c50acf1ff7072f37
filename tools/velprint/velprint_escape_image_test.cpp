// Direct-image escapes whose data never all come, printed through velprint
// in the modes that hold pages (reverse order, N-up, booklet) as in direct
// mode: the unfinished image leaves no trace, the rest of its page and the
// pages after it print, and the page store holds no more than what came.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "pclxl/image/direct/direct_image_test_record.h"
#include "printed_job_fixture.h"

namespace escape_image_road {
namespace {

namespace fs = std::filesystem;
using printed_job::FirstPrintedJob;
using printed_job::Hex;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;

// One call of escape 0x1072 as a script line: a JPEG of 4 x 2 pixels drawn
// 400 x 200 at (600, 600) whose data are `total` bytes, this call bringing
// `data` at `offset` of transfer `number`. `stated` is the chunk length the
// record gives (the data's own length unless said).
std::string ImageChunk(uint32_t total, uint32_t offset, uint32_t number, size_t data, int64_t stated = -1) {
  direct_image_test::Record record;
  record.chunk.assign(data, 0x5A);
  record.totalData = total;
  record.continuation = offset;
  record.chunkLength = static_cast<uint32_t>(stated < 0 ? data : stated);
  record.transfer = static_cast<uint16_t>(number);
  record.x = 600;
  record.y = 600;
  record.destWidth = 400;
  record.destHeight = 200;
  record.sourceWidth = record.biWidth = 4;
  record.sourceHeight = record.biHeight = 2;
  return "escape 0x1072 " + Hex(record.Build()) + "\n";
}

// Three pages of boxes; `image` stands on the second page between its two
// boxes, behind the opened private gate.
std::string ThreePages(const std::string& image) {
  return "vel-print 1\nresolution 600\nescape 0x1071 0800000001000111 out 4\n"
         "page\nbrush solid #20A050\nrect 300 300 2400 1800\n"
         "page\nbrush solid #2050A0\nrect 300 300 2400 1800\n" +
         image +
         "brush solid #A02050\nrect 600 2000 3000 3000\n"
         "page\nrect 1200 1200 2000 2000\n";
}

class EscapeImageJobs : public FirstPrintedJob {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // velprint under a limit on the size of every file it writes: the page
  // store among them.
  velwin::testing::ToolRun PrintLimited(const fs::path& script, const std::string& changes) {
    return RunTool("ulimit -f " + std::to_string(kFileLimitBlocks) + "; " + Machine() + Bin() + "velprint print Corvus " +
                   ShellQuoted(script) + " PaperSize=A5 " + changes);
  }
  static DWORD JobOf(const velwin::testing::ToolRun& run) {
    const size_t at = run.out.find("spooled job ");
    return run.exit_code != 0 || at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(run.out.substr(at + 12)));
  }
  // Each decoded page's size, a digest of its pixels and how many of them
  // are not white.
  std::string Pages(DWORD job, const std::string& folder) {
    const fs::path pages = root() / folder;
    const auto decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(pages) + " Corvus " +
                                std::to_string(job) + " --mode colour");
    EXPECT_EQ(decode.exit_code, 0) << decode.out;
    const auto look = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys, glob, hashlib\nfrom PIL import Image\n"
                    "for p in sorted(glob.glob(sys.argv[1] + '/page-*.png'), key=lambda s: int(s.split('-')[-1][:-4])):\n"
                    "  im = Image.open(p).convert('RGB')\n"
                    "  print(im.size, hashlib.sha256(im.tobytes()).hexdigest(), "
                    "im.size[0] * im.size[1] - im.convert('L').histogram()[255])\n") +
        " " + ShellQuoted(pages));
    EXPECT_EQ(look.exit_code, 0) << look.out;
    return look.out;
  }

  // Direct output, then the modes that store pages: reverse order, N-up,
  // booklet, and automatic colour's probe of each page.
  static constexpr const char* kModes[] = {"OutputColor=Color", "OutputColor=Color PageOrder=BackToFront",
                                           "OutputColor=Color MultipleUp=2Up", "OutputColor=Color PageLayout=Booklet",
                                           "OutputColor=Auto"};
  static constexpr int kFileLimitBlocks = 16384;  // of 512 bytes (the shell's unit): 8 MiB
  static constexpr uint32_t kHundredMegabytes = 100000000;

  void ExpectLeftOut(std::initializer_list<const char*> modes);
};

// Each mode's job with the unfinished image decodes to the pages of the
// same script without it. (The modes are split over three tests: each
// prints and decodes two jobs a mode, which on a loaded machine takes long.)
void EscapeImageJobs::ExpectLeftOut(std::initializer_list<const char*> modes) {
  Install();
  const fs::path plain = Write("plain.prn", ThreePages(""));
  // 100 MB announced, 16 bytes sent, and the page goes on drawing.
  const fs::path shortImage = Write("short.prn", ThreePages(ImageChunk(kHundredMegabytes, 0, 0, 16)));
  int folder = 0;
  for (const char* changes : modes) {
    SCOPED_TRACE(std::string("changes: ") + changes);
    const auto expected = PrintLimited(plain, changes);
    const DWORD expectedJob = JobOf(expected);
    ASSERT_NE(expectedJob, 0u) << expected.out;
    const auto printed = PrintLimited(shortImage, changes);
    const DWORD job = JobOf(printed);
    ASSERT_NE(job, 0u) << printed.out;
    const std::string want = Pages(expectedJob, "expected" + std::to_string(folder));
    const std::string got = Pages(job, "printed" + std::to_string(folder++));
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(want.find(" 0)\n"), std::string::npos) << "no page is blank:\n" << want;
    EXPECT_EQ(got, want);
  }
}

TEST_F(EscapeImageJobs, AnImageThatNeverCompletesIsLeftOutInDirectOutputAndReverseOrder) {
  ExpectLeftOut({kModes[0], kModes[1]});
}

TEST_F(EscapeImageJobs, AnImageThatNeverCompletesIsLeftOutOfNupAndBookletPages) {
  ExpectLeftOut({kModes[2], kModes[3]});
}

TEST_F(EscapeImageJobs, AnImageThatNeverCompletesIsLeftOutUnderAutomaticColour) {
  ExpectLeftOut({kModes[4]});
}

// An image given up after 16 of its announced 100 MB: the escape fails (as
// it does in direct mode), and nothing is padded into the page store for
// the bytes that never came.
TEST_F(EscapeImageJobs, AGivenUpImageWritesNothingForTheDataThatNeverCame) {
  Install();
  // The second call says 1,000 bytes and brings 8.
  const fs::path script = Write("given-up.prn", ThreePages(ImageChunk(kHundredMegabytes, 0, 0, 16) +
                                                         ImageChunk(kHundredMegabytes, 16, 1, 8, 1000)));
  for (const char* changes : kModes) {
    SCOPED_TRACE(std::string("changes: ") + changes);
    const auto run = PrintLimited(script, changes);
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find("given-up.prn:11: escape failed: ExtEscape 0x1072"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace escape_image_road
