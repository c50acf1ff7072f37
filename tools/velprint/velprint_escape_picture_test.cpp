// JPEG and PNG pictures passed whole by the direct-image escape, printed
// through velprint with the real graphics library and read back from the
// decoded RQTM pages: their pixels against Pillow's decode, turned as the
// escape asks, and a damaged file leaving its page as if it never came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pclxl/image/direct/direct_image_test_record.h"
#include "printed_job_fixture.h"

namespace escape_picture_road {
namespace {

namespace fs = std::filesystem;
using printed_job::FirstPrintedJob;
using printed_job::Hex;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kBiJpeg = 4, kBiPng = 5;
constexpr int kScale = 4;  // device pixels a picture pixel
constexpr int kAtX = 600, kAtY = 600;

// The escape calls that send `file` (40 x 20 pixels) drawn kScale times
// its size at (kAtX, kAtY), turned by `rotation`, in chunks of at most
// `chunk` bytes: the first call opens the transfer (number 0), the others
// carry the number it was given, which is `number`.
std::string PictureCalls(const Bytes& file, uint32_t compression, uint16_t rotation, size_t chunk, uint16_t number,
                         bool mayFail = false) {
  std::string calls;
  for (size_t offset = 0; offset < file.size(); offset += chunk) {
    const size_t length = std::min(chunk, file.size() - offset);
    direct_image_test::Record record;
    record.compression = compression;
    record.rotation = rotation;
    record.chunk.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                        file.begin() + static_cast<std::ptrdiff_t>(offset + length));
    record.totalData = static_cast<uint32_t>(file.size());
    record.continuation = static_cast<uint32_t>(offset);
    record.transfer = offset == 0 ? 0 : number;
    record.x = kAtX;
    record.y = kAtY;
    record.destWidth = 40 * kScale;
    record.destHeight = 20 * kScale;
    record.sourceWidth = record.biWidth = 40;
    record.sourceHeight = record.biHeight = 20;
    const Bytes b = record.Build();
    calls += "escape 0x1072 " + Hex(b) + (mayFail ? " mayfail\n" : "\n");
  }
  return calls;
}

const char* kHead = "vel-print 1\nresolution 600\nescape 0x1071 0800000001000111 out 4\n";

class EscapePictureJobs : public FirstPrintedJob {
 protected:
  void SetUp() override {
    FirstPrintedJob::SetUp();
    const auto made = RunTool("/usr/bin/python3 " + Checker() + " make " + ShellQuoted(root()));
    ASSERT_EQ(made.exit_code, 0) << made.out;
  }
  static std::string Checker() {
    return ShellQuoted(fs::path(VEL_SAMPLES).parent_path() / "tools/velprint/escape_image_check.py");
  }
  Bytes File(const std::string& name) {
    std::ifstream in(root() / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Prints and decodes the job into `folder`; the velprint output in `out`.
  bool PrintAndDecode(const fs::path& script, const std::string& changes, const std::string& folder,
                      std::string* out) {
    const DWORD job = Print(ShellQuoted(script), "PaperSize=A5 OutputColor=Color " + changes, out);
    if (job == 0) return false;
    const auto decode = RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(root() / folder) +
                                " Corvus " + std::to_string(job) + " --mode colour");
    *out += decode.out;
    return decode.exit_code == 0;
  }
  std::string Check(const std::string& folder, int page, const std::string& file, int rotation, int tolerance) {
    const auto run = RunTool("/usr/bin/python3 " + Checker() + " check " +
                             ShellQuoted(root() / folder / ("page-" + std::to_string(page) + ".png")) + " " +
                             ShellQuoted(root() / file) + " " + std::to_string(rotation) + " " +
                             std::to_string(kAtX) + " " + std::to_string(kAtY) + " " + std::to_string(kScale) + " " +
                             std::to_string(tolerance));
    return run.out;
  }
  std::string Digest(const std::string& folder, int page) {
    const auto run = RunTool("/usr/bin/python3 -c " +
                             ShellQuoted("import sys, hashlib\nfrom PIL import Image\n"
                                         "print(hashlib.sha256(Image.open(sys.argv[1]).convert('RGB').tobytes())"
                                         ".hexdigest())") +
                             " " + ShellQuoted(root() / folder / ("page-" + std::to_string(page) + ".png")));
    return run.out;
  }
};

// Each picture on a page of its own, in every turn: the JPEG within a
// tolerance of Pillow's decode of the same file, the PNG exactly. The PNG
// comes in two chunks. Directly and through the page store.
TEST_F(EscapePictureJobs, JpegAndPngPrintTheirPixelsTurnedAsAsked) {
  Install();
  const Bytes jpeg = File("picture.jpg"), png = File("picture.png");
  ASSERT_FALSE(jpeg.empty());
  ASSERT_FALSE(png.empty());
  struct Picture {
    const char* file;
    uint32_t compression;
    const Bytes* bytes;
    size_t chunk;
    int tolerance;
  };
  const Picture pictures[] = {{"picture.jpg", kBiJpeg, &jpeg, 0xFF00, 8},
                              {"picture.png", kBiPng, &png, png.size() / 2 + 1, 0}};
  const uint16_t rotations[] = {0, 90, 180, 270};
  std::string script = kHead;
  uint16_t transfer = 0;
  for (const Picture& p : pictures) {
    for (uint16_t rotation : rotations) {
      script += "page\n" + PictureCalls(*p.bytes, p.compression, rotation, p.chunk, ++transfer);
    }
  }
  const fs::path path = Write("pictures.prn", script);
  for (const char* changes : {"", "PageOrder=BackToFront"}) {
    SCOPED_TRACE(std::string("changes: ") + changes);
    const std::string folder = *changes == 0 ? "direct" : "stored";
    std::string out;
    ASSERT_TRUE(PrintAndDecode(path, changes, folder, &out)) << out;
    const bool reversed = *changes != 0;
    int page = 0;
    for (const Picture& p : pictures) {
      for (uint16_t rotation : rotations) {
        ++page;
        const int printed = reversed ? 9 - page : page;
        EXPECT_EQ(Check(folder, printed, p.file, rotation, p.tolerance), "ok\n")
            << p.file << " turned " << rotation;
      }
    }
  }
}

// A damaged JPEG or PNG fails its escape; the application draws on and
// the page prints as if the picture had never been sent, the next picture
// printing whole.
TEST_F(EscapePictureJobs, ADamagedPictureFailsAloneAndThePageGoesOn) {
  Install();
  const std::string boxes = "brush solid #2050A0\nrect 300 300 2400 500\n";
  const std::string after = "brush solid #A02050\nrect 300 1200 2400 1400\n";
  const fs::path plain = Write("plain.prn", std::string(kHead) + "page\n" + boxes + after + "page\n" + boxes + after);
  const fs::path damaged =
      Write("damaged.prn", std::string(kHead) + "page\n" + boxes +
                               PictureCalls(File("cut.jpg"), kBiJpeg, 0, 0xFF00, 1, true) + after + "page\n" + boxes +
                               PictureCalls(File("damaged.png"), kBiPng, 90, 0xFF00, 2, true) + after +
                               "page\n" + PictureCalls(File("picture.png"), kBiPng, 0, 0xFF00, 3));
  for (const char* changes : {"", "PageOrder=BackToFront"}) {
    SCOPED_TRACE(std::string("changes: ") + changes);
    std::string out;
    ASSERT_TRUE(PrintAndDecode(plain, changes, "plain", &out)) << out;
    ASSERT_TRUE(PrintAndDecode(damaged, changes, "damaged", &out)) << out;
    EXPECT_NE(out.find("escape 0x1072 answer -1: going on without it"), std::string::npos) << out;
    const bool reversed = *changes != 0;
    for (int page = 1; page <= 2; ++page) {
      EXPECT_EQ(Digest("damaged", reversed ? 4 - page : page), Digest("plain", reversed ? 3 - page : page)) << page;
    }
    EXPECT_EQ(Check("damaged", reversed ? 1 : 3, "picture.png", 0, 0), "ok\n");
    fs::remove_all(root() / "plain");
    fs::remove_all(root() / "damaged");
  }
}

}  // namespace
}  // namespace escape_picture_road
