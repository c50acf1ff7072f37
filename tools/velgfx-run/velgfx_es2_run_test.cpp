// The rectangles page coded by the ALLA2 and LRLE2 page formatters of the
// shipped library: the independent test decoders read each file back, and
// every pixel equals the raster of the same page rendered directly to a
// PDF, as pdfimages takes it out of the file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/testing/lrle2_decoder.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

std::vector<uint8_t> Load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class CodedPage : public velwin::testing::SysRootTest {
 protected:
  // Runs a sample into C:\Out\<name>; the file's bytes.
  std::vector<uint8_t> Run(const std::string& sample, const std::string& name) {
    fs::create_directories(root() / "c" / "Out");
    const std::string bin = velwin::testing::BinDir().string() + "/";
    const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\" +
                                name + "' " + std::string(VEL_SAMPLES) + "/gfx/" + sample);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return Load(root() / "c" / "Out" / name);
  }
  // The directly rendered page: the raster in the PDF.
  bool Reference(int* width, int* height, std::vector<uint8_t>* rgb) {
    const std::vector<uint8_t> pdf = Run("rectangles.gfx", "r.pdf");
    const fs::path prefix = root() / "page";
    const ToolRun images =
        RunTool("pdfimages " + ShellQuoted(root() / "c" / "Out" / "r.pdf") + " " + ShellQuoted(prefix));
    if (pdf.empty() || images.exit_code != 0) return false;
    std::ifstream in(root() / "page-000.ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> *width >> *height >> maxval;
    in.get();
    rgb->resize(size_t(*width) * size_t(*height) * 3);
    in.read(reinterpret_cast<char*>(rgb->data()), std::streamsize(rgb->size()));
    return bool(in) && magic == "P6";
  }
  // Every pixel of the decoded page (three bytes a pixel) against the
  // reference.
  void Compare(const es2_testing::DecodedImage& image) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Reference(&w, &h, &rgb));
    ASSERT_EQ(image.pixel_bytes, 3);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          const int a = image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 3 + size_t(c)];
          const int b = rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
          if (a != b && ++off < 10) ADD_FAILURE() << "at " << x << "," << y << " channel " << c << ": " << a << " against " << b;
        }
    EXPECT_EQ(off, 0);
  }
};

TEST_F(CodedPage, Alla2StreamDecodesToTheRenderedPage) {
  const std::vector<uint8_t> bytes = Run("rectangles_alla2.gfx", "r.ala");
  const es2_testing::Alla2Header header = es2_testing::ParseAlla2Header(bytes);
  ASSERT_TRUE(header.error.empty()) << header.error;
  EXPECT_EQ(header.pixel_bits, 24);
  es2_testing::Alla2Format f;
  f.width = header.width;
  f.height = header.height;
  f.colour_model = 2;
  f.layout_code = 2;
  f.stream_count = 1;
  f.same_line_distance = 1;  // a colour page: variant B
  const std::span<const uint8_t> streams[1] = {bytes};
  const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(streams, f);
  ASSERT_TRUE(d.ok()) << d.error;
  Compare(d.image);
  // A page of four rectangles is small.
  EXPECT_LT(bytes.size(), 4000u);
}

TEST_F(CodedPage, Lrle2StreamDecodesToTheRenderedPage) {
  const std::vector<uint8_t> bytes = Run("rectangles_lrle2.gfx", "r.lrl");
  const es2_testing::Lrle2Header header = es2_testing::ParseLrle2Header(bytes);
  ASSERT_TRUE(header.error.empty()) << header.error;
  EXPECT_EQ(header.pixel_bytes, 3);
  es2_testing::Lrle2Format f;
  f.width = header.width;
  f.height = header.height;
  f.colour_model = 2;
  f.layout_code = 2;
  f.stream_count = 1;
  f.far_distance = 1;
  const std::span<const uint8_t> streams[1] = {bytes};
  const es2_testing::Decoded d = es2_testing::DecodeLrle2Page(streams, f);
  ASSERT_TRUE(d.ok()) << d.error;
  Compare(d.image);
}

}  // namespace
