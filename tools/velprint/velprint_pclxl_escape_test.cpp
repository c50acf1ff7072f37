// The private escapes of a PCL XL job, sent as an application sends them
// through ExtEscape: the gate's answers, a job owner that reaches the job
// header, and JPEG pictures handed over by the direct image escape, read
// back from the page the strict PCL XL reader draws and compared with the
// picture Pillow decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pclxl/image/direct/direct_image_test_record.h"
#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "pclxl/testing/reader/pxl_reader.h"

namespace pclxl_escapes {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using printed_job::Hex;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;
constexpr int kReaderDpi = 75;
constexpr int kDeviceDpi = 600;

// A picture whose every pixel differs from its neighbours' places, so that
// a picture turned, mirrored or shifted does not match: red grows to the
// right, green downwards, blue is their difference.
constexpr int kPictureWidth = 48, kPictureHeight = 32;

class PclXlEscapeJob : public printed_job::FirstPrintedJob {
 protected:
  void SetUp() override {
    FirstPrintedJob::SetUp();
    // Pillow writes the JPEG and, apart from the driver and the reader,
    // decodes it again into raw RGB rows: what the page must show.
    const fs::path jpeg = root() / "picture.jpg", rgb = root() / "picture.rgb";
    const printed_job::ToolRun made = printed_job::RunTool(
        "/usr/bin/python3 -c " +
        printed_job::ShellQuoted(
            "import sys\nfrom PIL import Image\n"
            "w, h = " + std::to_string(kPictureWidth) + ", " + std::to_string(kPictureHeight) + "\n"
            "im = Image.new('RGB', (w, h))\n"
            "im.putdata([(x * 255 // (w - 1), y * 255 // (h - 1), abs(x * 255 // (w - 1) - y * 255 // (h - 1)))"
            " for y in range(h) for x in range(w)])\n"
            "im.save(sys.argv[1], quality=95)\n"
            "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).convert('RGB').tobytes())\n") +
        " " + printed_job::ShellQuoted(jpeg) + " " + printed_job::ShellQuoted(rgb));
    ASSERT_EQ(made.exit_code, 0) << made.out;
    jpeg_ = ReadFile(jpeg);
    decoded_ = ReadFile(rgb);
    ASSERT_EQ(decoded_.size(), size_t{kPictureWidth * kPictureHeight * 3});
  }

  static Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // One direct-image call: the picture's bytes [from, to) at device (x, y),
  // drawn `scale` device pixels a picture pixel.
  std::string DirectImage(size_t from, size_t to, uint16_t transfer, int16_t x, int16_t y, uint16_t scale) const {
    direct_image_test::Record record;
    record.chunk.assign(jpeg_.begin() + long(from), jpeg_.begin() + long(to));
    record.totalData = static_cast<uint32_t>(jpeg_.size());
    record.continuation = static_cast<uint32_t>(from);
    record.transfer = transfer;
    record.x = x;
    record.y = y;
    record.sourceWidth = kPictureWidth;
    record.sourceHeight = kPictureHeight;
    record.biWidth = kPictureWidth;
    record.biHeight = kPictureHeight;
    record.destWidth = static_cast<uint16_t>(kPictureWidth * scale);
    record.destHeight = static_cast<uint16_t>(kPictureHeight * scale);
    return "escape 0x1072 " + Hex(record.Build()) + " out 4\n";
  }

  DWORD PrintScript(const std::string& script, std::string* out) {
    const fs::path path = root() / "escapes.prn";
    std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" << script;
    return Print(printed_job::ShellQuoted(path), "PDLKind=PCL", out);
  }

  pxl_testing::Result ReadJob(const std::string& bytes) {
    job_.assign(bytes.begin(), bytes.end());
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = kReaderDpi;
    return pxl_testing::ReadPclXl(job_, options);
  }

  // The page's ink: its bounding box, empty when the page is white.
  struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
    bool empty() const { return right <= left; }
  };
  static Box Ink(const pxl_testing::Page& page) {
    Box box{page.width, page.height, 0, 0};
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        if (page.At(x, y) == 0xFFFFFF) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    return box.empty() ? Box{} : box;
  }

  // The page shows the decoded picture in `box`, pixel for pixel (each
  // page pixel the picture pixel under its centre, within 24 a channel).
  void ExpectPicture(const pxl_testing::Page& page, const Box& box) const {
    int wrong = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const int sx = (2 * (x - box.left) + 1) * kPictureWidth / (2 * (box.right - box.left));
        const int sy = (2 * (y - box.top) + 1) * kPictureHeight / (2 * (box.bottom - box.top));
        const uint8_t* want = &decoded_[size_t(sy * kPictureWidth + sx) * 3];
        const uint32_t got = page.At(x, y);
        const int channels[3] = {int(got >> 16 & 0xFF), int(got >> 8 & 0xFF), int(got & 0xFF)};
        for (int k = 0; k < 3; ++k)
          if (std::abs(channels[k] - want[k]) > 24) {
            if (++wrong <= 5)
              ADD_FAILURE() << "page pixel " << x << "," << y << " (picture " << sx << "," << sy << ") channel " << k
                            << ": " << channels[k] << " where the picture has " << int(want[k]);
            break;
          }
      }
    EXPECT_EQ(wrong, 0) << "pixels unlike the picture";
  }

  Bytes jpeg_, decoded_;
  std::vector<uint8_t> job_;
};

// The gate answers from the PCL XL module's own table: its capability words
// for the gate itself and the job-owner function that it offers.
TEST_F(PclXlEscapeJob, TheGateAnswersThePclXlFunctions) {
  Install();
  const std::string script =
      "escape 0x1071 0800000001000000\n"             // open the gate
      "escape 0x1071 0800000003000111 out 18\n"      // ask for 0x1101, the gate
      "escape 0x1071 0800000003000211 out 18\n"      // 0x1102, the direct image
      "escape 0x1071 0800000003001011 out 18\n"      // 0x1110, the job owner
      "page\nrect 0 0 10 10\n";
  std::string out;
  ASSERT_NE(PrintScript(script, &out), 0u) << out;
  // Escape code, capability words, at offsets 4, 6, 10 and 14.
  EXPECT_NE(out.find("escape 0x1071 answer 1 000000007110" "8f7f0000" "00ff0000" "00ff0000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("escape 0x1071 answer 1 000000007210" "00000000" "00000000" "00000000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("escape 0x1071 answer 1 000000008010" "01000000" "00000000" "00000000\n"), std::string::npos)
      << out;
}

// The job owner an application names through the gate's escape is the one
// the job header gives the device.
TEST_F(PclXlEscapeJob, AJobOwnerEscapeNamesTheJobsOwner) {
  Install();
  std::string out;
  const DWORD job = PrintScript("escape 0x1071 0800000001000000\nescape 0x1080 " + Hex({'a', 'l', 'i', 'c', 'e', 0}) +
                                    "\npage\nrect 0 0 10 10\n",
                                &out);
  ASSERT_NE(job, 0u) << out;
  const std::string bytes = JobBytes(job);
  const size_t stream = bytes.find("@PJL ENTER LANGUAGE=PCLXL");
  ASSERT_NE(stream, std::string::npos);
  const auto header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, bytes.find('\n', stream) + 1), kStyleJobAttr,
                                                    kPdlPcl);
  ASSERT_TRUE(header.ok) << header.error;
  EXPECT_EQ(std::count(header.lines.begin(), header.lines.end(), "@PJL SET JOBATTR=\"@JOAU=alice\""), 1)
      << bytes.substr(0, stream);
}

// A JPEG handed over whole, and one in two calls, print where the record
// puts them, the picture's pixels on the page; a picture whose second part
// never came is left off its page, and the next picture prints.
TEST_F(PclXlEscapeJob, DirectJpegImagesPrintTheirPictures) {
  Install();
  const size_t half = jpeg_.size() / 2, all = jpeg_.size();
  constexpr int16_t kX = 600, kY = 900;
  constexpr uint16_t kScale = 16;  // two page pixels a picture pixel at 75 dpi
  const std::string open = "escape 0x1071 0800000001000000\n";
  const std::string script = open + "page\n" + DirectImage(0, all, 0, kX, kY, kScale) +  // transfer 1
                             "page\n" + DirectImage(0, half, 0, kX, kY, kScale) +         // transfer 2, left short
                             "page\n" + DirectImage(0, half, 0, kX, kY, kScale) +         // transfer 3
                             DirectImage(half, all, 3, kX, kY, kScale);
  std::string out;
  const DWORD job = PrintScript(script, &out);
  ASSERT_NE(job, 0u) << out;
  // Each call answers its transfer's number.
  for (const char* answer : {"escape 0x1072 answer 1 ", "escape 0x1072 answer 2 ", "escape 0x1072 answer 3 "})
    EXPECT_NE(out.find(answer), std::string::npos) << answer << "\n" << out;
  const pxl_testing::Result result = ReadJob(JobBytes(job));
  ASSERT_TRUE(result.ok()) << result.Describe();
  ASSERT_EQ(result.pages.size(), 3u);
  // Device pixel (0, 0) is the printable area's corner, 99 pixels in.
  const Box want{(99 + kX) * kReaderDpi / kDeviceDpi, (99 + kY) * kReaderDpi / kDeviceDpi,
                 (99 + kX + kPictureWidth * kScale) * kReaderDpi / kDeviceDpi,
                 (99 + kY + kPictureHeight * kScale) * kReaderDpi / kDeviceDpi};
  for (size_t page : {size_t{0}, size_t{2}}) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const Box box = Ink(result.pages[page]);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, want.left, 1);
    EXPECT_NEAR(box.top, want.top, 1);
    EXPECT_EQ(box.right - box.left, want.right - want.left);
    EXPECT_EQ(box.bottom - box.top, want.bottom - want.top);
    ExpectPicture(result.pages[page], box);
  }
  EXPECT_TRUE(Ink(result.pages[1]).empty()) << "a picture whose data did not all come";
}

}  // namespace
}  // namespace pclxl_escapes
