// Images held back for the outside colour library, through a printed RQTM
// job: with the library installed beside the driver and its colour matching
// on (a printer-wide setting), the page's images wait until the library has
// seen them all, and the library's stand-in inverts what it converts, so a
// held image shows on the decoded page in its inverted colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "printed_job_fixture.h"

namespace held_images_road {
namespace {

using printed_job::FirstPrintedJob;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;
namespace fs = std::filesystem;

// A solid bitmap of 24 bits a pixel (colour as "RRGGBB").
std::string SolidImage(const std::string& name, int width, int height, const std::string& rgb) {
  const std::string pixel = rgb.substr(4, 2) + rgb.substr(2, 2) + rgb.substr(0, 2);  // blue, green, red
  std::string row = "row ";
  for (int x = 0; x < width; ++x) row += pixel;
  std::string text = "image " + name + " " + std::to_string(width) + " " + std::to_string(height) + " 24\n";
  for (int y = 0; y < height; ++y) text += row + "\n";
  return text + "end\n";
}

class PrintedHeldImages : public FirstPrintedJob {
 protected:
  // The library's stand-in under the name the description gives it.
  void InstallWithLibrary() {
    const fs::path library = root() / "stage-qmc" / "libvelqmcif.so";
    fs::create_directories(library.parent_path());
    fs::copy_file(Bin() + "libvelqmc.so", library, fs::copy_options::overwrite_existing);
    Install(true, {}, false, "", {library});
  }
  ToolRun Velctl(const std::string& args) { return RunTool(Machine() + Bin() + "velctl " + args); }

  // The colours ("RRGGBB") of the first decoded page at device points; the
  // page's pixel (0, 0) is the printable area's corner, 99 pixels in.
  std::string ColoursAt(DWORD job, const std::string& points) {
    return OnDecodedPages(job, "pages",
                          "print(' '.join('%02x%02x%02x' % im.convert('RGB').getpixel((x + 99, y + 99)) for x, y in " +
                              points + ")) if p.endswith('-1.png') else None",
                          "colour");
  }
};

// Three images held, the first under a clip of its own, the clip changed
// before the others; then a rectangle over the first: the held images come
// out converted (inverted), each under the clip it was drawn with, and
// before the rectangle, which lies on top.
TEST_F(PrintedHeldImages, HeldImagesGoOutUnderTheirClipsBeforeTheNextDrawing) {
  InstallWithLibrary();
  ToolRun set = Velctl("set Corvus --save device ColorMatchingLibrary=On");
  ASSERT_EQ(set.exit_code, 0) << set.out;

  const std::string script = "vel-print 1\nresolution 600\n" + SolidImage("blue", 16, 16, "2080C0") +
                             "page\n"
                             "clip rect 1000 1000 1200 1400\n"
                             "stretch blue 1000 1000 400 400\n"
                             "clip none\n"
                             "stretch blue 2000 1000 400 400\n"
                             "stretch blue 3000 1000 400 400\n"
                             "brush solid #00C000\n"
                             "rect 1100 1100 1300 1300\n";
  const fs::path document = root() / "held.prn";
  std::ofstream(document, std::ios::binary) << script;
  std::string out;
  const DWORD job = Print(ShellQuoted(document), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;

  // Inverted by the library: 2080C0 becomes DF7F3F.
  const std::string colours = ColoursAt(job,
                                        "[(1050, 1050), (2200, 1200), (3200, 1200),"  // the held images
                                        " (1300, 1050),"                              // cut by the first's clip
                                        " (1150, 1150), (1250, 1250),"                // the rectangle, on top
                                        " (1700, 1200)]");                            // paper
  EXPECT_EQ(colours, "df7f3f df7f3f df7f3f ffffff 00c000 00c000 ffffff\n");
}

// Images that nothing else follows on their page are held to its end: the
// page's end converts them before holding back ends, in both languages.
TEST_F(PrintedHeldImages, ImagesHeldToThePagesEndAreConverted) {
  InstallWithLibrary();
  ToolRun set = Velctl("set Corvus --save device ColorMatchingLibrary=On");
  ASSERT_EQ(set.exit_code, 0) << set.out;
  const std::string script = "vel-print 1\nresolution 600\n" + SolidImage("blue", 16, 16, "2080C0") +
                             "page\n"
                             "stretch blue 1000 1000 400 400\n"
                             "stretch blue 2000 1000 400 400\n";
  const fs::path document = root() / "held-to-end.prn";
  std::ofstream(document, std::ios::binary) << script;
  for (const char* pdl : {"RQTM", "PCL"}) {
    SCOPED_TRACE(pdl);
    std::string out;
    const DWORD job = Print(ShellQuoted(document), std::string("OutputColor=Color PDLKind=") + pdl, &out);
    ASSERT_NE(job, 0u) << out;
    // Inverted by the library: 2080C0 becomes DF7F3F; paper between them.
    EXPECT_EQ(ColoursAt(job, "[(1200, 1200), (2200, 1200), (1700, 1200)]"), "df7f3f df7f3f ffffff\n");
    const std::string bytes = JobBytes(job);
    const size_t at = bytes.rfind("\x1b%-12345X");
    const auto trailer = Qvpf::testing::CheckPjlTrailer(at == std::string::npos ? std::string() : bytes.substr(at), 3,
                                                        std::string(pdl) == "PCL" ? 1 : 3);
    EXPECT_TRUE(trailer.ok) << trailer.error;
  }
}

}  // namespace
}  // namespace held_images_road
