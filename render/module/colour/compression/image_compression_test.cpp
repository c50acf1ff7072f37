// Image compression: the choice of method, the line coder's stream on
// known rows and decoded back by a reader written from the stream format,
// and JPEG decoded by djpeg.
#include "module/colour/compression/image_compression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "module/colour/compression/line_compressor.h"
#include "velwin/testing/ppm_picture.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- A reader of the line coder's stream, from the format alone. ----

class StreamBits {
 public:
  // Keeps a reference, so the byte vector must outlive the reader.
  explicit StreamBits(const Bytes& bytes) : bytes_(bytes) {}
  // Takes bits from the highest of each byte downwards and builds the value in the same order:
  // from 0x66, Read(1) gives 0 and Read(3) then gives 110. Reading past the last byte throws, so a
  // cut-off stream cannot pass as a decoded image.
  uint32_t Read(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      if (position_ >= bytes_.size() * 8) throw std::runtime_error("stream ends early");
      v = v << 1 | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1);
      ++position_;
    }
    return v;
  }

 private:
  const Bytes& bytes_;
  size_t position_ = 0;
};

// Decodes a stream pixel by pixel, holding the row in progress and the one above it, since every
// run copies from a neighbour in one of the two. Finished rows collect in out.
struct LineStreamReader {
  int width, height, bytesPerPixel;
  StreamBits bits;
  using Pixel = std::array<uint8_t, 4>;
  std::vector<Pixel> current, previous;
  Bytes out;
  int x = 0, rows = 0;

  LineStreamReader(const Bytes& stream, int w, int h, int bpp)
      : width(w), height(h), bytesPerPixel(bpp), bits(stream) {
    // Neighbours outside the image read as this fill: 0 for one-byte pixels, 255 for wider ones.
    // Coder and reader must agree on it, because the very first pixel is already coded against it.
    const Pixel fill = bpp == 1 ? Pixel{0, 0, 0, 0} : Pixel{255, 255, 255, 255};
    current.assign(size_t(w), fill);
    previous = current;
  }
  Pixel Fill() const { return bytesPerPixel == 1 ? Pixel{0, 0, 0, 0} : Pixel{255, 255, 255, 255}; }
  Pixel Cur(int i) const { return i < 0 || i >= width ? Fill() : current[size_t(i)]; }
  Pixel Prev(int i) const { return rows == 0 || i < 0 || i >= width ? Fill() : previous[size_t(i)]; }
  // The neighbours a run can copy: left, upper left, above, upper right, and a fifth that depends
  // on the pixel size, eight to the left for one byte or two to the right in the row above
  // otherwise.
  Pixel Reference(int kind) const {
    switch (kind) {
      case 0: return Cur(x - 1);
      case 1: return Prev(x - 1);
      case 2: return Prev(x);
      case 3: return Prev(x + 1);
      default: return bytesPerPixel == 1 ? Cur(x - 8) : Prev(x + 2);
    }
  }
  // At the end of a row the pixels go to out, cut to the real pixel size, and become the row
  // above. The old values left in current do no harm, as the reader looks only to the left of x.
  void Emit(const Pixel& p) {
    if (rows >= height) throw std::runtime_error("pixels past the last row");
    current[size_t(x)] = p;
    if (++x == width) {
      for (const Pixel& q : current) out.insert(out.end(), q.begin(), q.begin() + bytesPerPixel);
      previous = current;
      x = 0;
      ++rows;
    }
  }
  // The mode swaps the two shortest codes. In mode 0 the bit 0 means symbol 1, a run, and 10 means
  // symbol 0, a literal; in mode 1 it is the other way round. The longer codes are the same in
  // both.
  int Symbol(int mode) {
    if (bits.Read(1) == 0) return mode == 0 ? 1 : 0;
    if (bits.Read(1) == 0) return mode == 0 ? 0 : 1;
    if (bits.Read(1) == 0) return 2;
    return 3 + int(bits.Read(2));  // 11100 3, 11101 4, 11110 5, 11111 6
  }
  // Short lengths get short codes, and the ranges join without a gap: 1, 2, 3, 4 to 5, 6 to 9, 10
  // to 25, then the table from 26. The last entry reaches 674 + 16383 = 17057, the longest single
  // run.
  int Length() {
    const uint32_t two = bits.Read(2);
    if (two == 0) return 1;
    const uint32_t three = two << 1 | bits.Read(1);
    switch (three) {
      case 0b010: return 2;
      case 0b011: return 3;
      case 0b100: return 4 + int(bits.Read(1));
      case 0b101: return 6 + int(bits.Read(2));
      case 0b110: return 10 + int(bits.Read(4));
      default: break;
    }
    static const int first[] = {26, 34, 42, 50, 66, 98, 162, 674};
    static const int extra[] = {3, 3, 3, 4, 5, 6, 9, 14};
    const uint32_t k = bits.Read(3);
    return first[k] + int(bits.Read(extra[k]));
  }
  // The prefix selects a range of magnitudes, followed by a sign bit and the offset in the range.
  // For example 101 1 010 is 8 + 2 with a minus sign, -10. The ranges end at 80 + 63 = 143.
  int Difference() {
    const uint32_t prefix = bits.Read(3);
    if (prefix == 0b000) return 0;
    if (prefix == 0b001) return 1;
    if (prefix == 0b010) return -1;
    int first = 0, extra = 0;
    switch (prefix) {
      case 0b011: first = 2, extra = 1; break;
      case 0b100: first = 4, extra = 2; break;
      case 0b101: first = 8, extra = 3; break;
      case 0b110: first = 16, extra = 5; break;
      default:
        if (bits.Read(1) == 0) first = 48, extra = 5;
        else first = 80, extra = 6;
    }
    // The sign precedes the offset in the stream, so it has to be read first.
    const bool negative = bits.Read(1) == 1;
    const int magnitude = first + int(bits.Read(extra));
    return negative ? -magnitude : magnitude;
  }
  Bytes Decode() {
    int mode = 0, afterRun = 0;
    // Neighbour kinds, the most recently used in front; at the start left, above, upper left,
    // upper right and the fifth.
    std::array<int, 5> order{0, 2, 1, 3, 4};
    for (;;) {
      const int symbol = Symbol(mode);
      if (symbol == 6) {
        // Symbol 6 is an escape: a 0 after it switches the mode, while 111 ends the stream.
        if (bits.Read(1) == 0) {
          mode = 1 - mode;
          continue;
        }
        if (bits.Read(2) != 0b11) throw std::runtime_error("bad end code");
        break;
      }
      if (symbol == 0) {
        Pixel p = Cur(x - 1);
        // The addition wraps in a byte, so -56 on 0 gives 200 and each difference has a short
        // form.
        for (int b = 0; b < bytesPerPixel; ++b) p[size_t(b)] = uint8_t(p[size_t(b)] + Difference());
        Emit(p);
        afterRun = 0;
        continue;
      }
      // After a run the same neighbour cannot continue, or the run would have been longer, so the
      // front position is left out and symbol 1 means position 2.
      const int position = symbol + afterRun;
      if (position > 5) throw std::runtime_error("no such position");
      const int kind = order[size_t(position - 1)];
      const int length = Length();
      for (int i = 0; i < length; ++i) Emit(Reference(kind));
      // Moves the used kind to the front and the ones before it back by one: position 3 turns 0,
      // 2, 1, 3, 4 into 1, 0, 2, 3, 4.
      std::move_backward(order.begin(), order.begin() + position - 1, order.begin() + position);
      order[0] = kind;
      // A run of the full length may simply have been cut, so the same neighbour is allowed again.
      afterRun = length == 17057 ? 0 : 1;
    }
    if (rows != height || x != 0) throw std::runtime_error("stream ends inside the image");
    return out;
  }
};

// The whole stream of an image pushed row by row into one area.
Bytes LineStream(const Bytes& pixels, int width, int height, int bitsPerPixel) {
  auto c = LineCompressorCreate(width, height, bitsPerPixel);
  if (!c) return {};
  const size_t rowBytes = size_t(width) * size_t(bitsPerPixel / 8);
  // Twice the pixels and some spare bytes, so that noise, which grows when coded, still fits.
  Bytes area(pixels.size() * 2 + 64);
  int32_t written = 0;
  for (int y = 0; y < height; ++y) {
    const int32_t n = LineCompressorPushRow(c.get(), pixels.data() + rowBytes * size_t(y), area.data() + written,
                                            int32_t(area.size()) - written);
    if (n < 0) return {};
    written += n;
  }
  const int32_t tail = LineCompressorFinish(std::move(c), area.data() + written, int32_t(area.size()) - written);
  // An empty result stands for any failure; the tests check for it before decoding.
  if (tail < 0) return {};
  area.resize(size_t(written + tail));
  return area;
}

TEST(LineCompressor, KnownStreams) {
  struct Case {
    const char* name;
    Bytes row;
    Bytes stream;
  };
  const Case cases[] = {
      // Symbol 1 (position 1, left), length 16 (110 0110), end 11111 111.
      {"sixteen zeros", Bytes(16, 0), {0x66, 0xFF}},
      // Literal 10, +5 (100 0 01), end.
      {"one pixel", {5}, {0xA1, 0xFF}},
      // Literal 10, +200 as -56 (1110 1 01000), end, padding.
      {"difference wraps", {200}, {0xBA, 0x8F, 0xFF}},
      // Then 72: -128 stays -128 (10, 1111 1 110000).
      {"minus 128", {200, 72}, {0xBA, 0x8B, 0xF8, 0x7F, 0xFF}},
      // +128 (1111 0 110000), then 0 repeats the row above: a pending run at
      // position 2 written at the end (110, length 1: 00).
      {"plus 128 and a run", {128, 0}, {0xBD, 0x86, 0x3F, 0xFF}},
  };
  // The rows are the first of their image, so the row above reads as the fill 0, and so does the
  // pixel left of the first.
  for (const Case& c : cases) {
    const Bytes stream = LineStream(c.row, int(c.row.size()), 1, 8);
    std::string hex;
    for (uint8_t b : stream) hex += std::to_string(b) + " ";
    EXPECT_EQ(stream, c.stream) << c.name << ": " << hex;
  }
}

TEST(LineCompressor, LongRunsAndPendingRows) {
  // 17058 equal pixels: a piece of 17057 (111111 + 14 bits) and a piece of
  // 1 with symbol 1; both decode back.
  const Bytes row(17058, 0);
  const Bytes stream = LineStream(row, 17058, 1, 8);
  ASSERT_FALSE(stream.empty());
  EXPECT_EQ(LineStreamReader(stream, 17058, 1, 1).Decode(), row);

  // Rows that all continue the pending run (the row above) write nothing
  // until the end.
  auto c = LineCompressorCreate(100, 3, 8);
  Bytes area(256), ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 2);
  // The first ramp row differs from the fill above it and has to be written; the next two equal
  // the row above throughout, so one run stretches over both.
  EXPECT_GT(LineCompressorPushRow(c.get(), ramp.data(), area.data(), 256), 0);
  EXPECT_EQ(LineCompressorPushRow(c.get(), ramp.data(), area.data(), 256), 0);
  EXPECT_EQ(LineCompressorPushRow(c.get(), ramp.data(), area.data(), 256), 0);
  EXPECT_EQ(LineCompressorPushRow(c.get(), ramp.data(), area.data(), 256), -1) << "past the row limit";
  EXPECT_EQ(LineCompressorFinish(std::move(c), area.data(), 256), -1) << "a failed compressor stays failed";

  // Sizes: the row plus its margins must fit in 16 bits.
  EXPECT_TRUE(LineCompressorCreate(16378, 1, 24));
  EXPECT_FALSE(LineCompressorCreate(16379, 1, 24));
  EXPECT_FALSE(LineCompressorCreate(10, 1, 16));
  // An area that is too small fails the push and every later call.
  auto small = LineCompressorCreate(64, 1, 8);
  Bytes noise(64);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 97 + 13);
  // Eight bytes cannot hold 64 pixels that change at every step.
  EXPECT_LT(LineCompressorPushRow(small.get(), noise.data(), area.data(), 8), 0);
  EXPECT_EQ(small->status, -4);
}

// Mixes content for the different codes: noise gives literals, flat areas runs from the left, and
// in the gradients each pixel equals its upper right neighbour, since (x + 1) + (y - 1) = x + y.
// The seed is fixed, so every run of the test sees the same image.
Bytes TestImage(int width, int height, int bytesPerPixel, unsigned seed) {
  std::mt19937 random(seed);
  Bytes p(size_t(width) * size_t(height) * size_t(bytesPerPixel));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int b = 0; b < bytesPerPixel; ++b) {
        uint8_t v;
        if (y % 7 == 3) v = uint8_t(random());                       // noise rows
        else if (x < width / 3) v = uint8_t(40 * b + 10);           // flat
        else if (x < 2 * width / 3) v = uint8_t((x + y) * (b + 1));  // gradients
        else v = uint8_t(((x / 8) % 2) * 200);                      // stripes repeating down the rows
        p[(size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerPixel) + size_t(b)] = v;
      }
  return p;
}

TEST(LineCompressor, DecodesBackToTheRows) {
  struct Case {
    int width, height, bits;
  };
  // The sizes include a single column, where every side neighbour lies outside the image, and rows
  // of 9 pixels, just past the eight that the fifth neighbour looks back.
  for (const Case c : {Case{9, 5, 8}, Case{300, 40, 8}, Case{257, 33, 24}, Case{64, 64, 32}, Case{1, 20, 24},
                       Case{5000, 3, 8}}) {
    const int bpp = c.bits / 8;
    const Bytes image = TestImage(c.width, c.height, bpp, unsigned(c.width * c.height));
    const Bytes stream = LineStream(image, c.width, c.height, c.bits);
    ASSERT_FALSE(stream.empty()) << c.width << "x" << c.height;
    EXPECT_EQ(LineStreamReader(stream, c.width, c.height, bpp).Decode(), image) << c.width << "x" << c.height;
  }
  // White 24-bit pixels equal the fill: a white image is one run.
  const Bytes white(size_t(200) * 10 * 3, 255);
  const Bytes stream = LineStream(white, 200, 10, 24);
  // One run of 2000 pixels takes 1 bit for the symbol, 20 for the length and 8 for the end code,
  // 29 bits or four bytes.
  EXPECT_LT(stream.size(), 8u);
  EXPECT_EQ(LineStreamReader(stream, 200, 10, 3).Decode(), white);
}

// ---- The choice and the drivers. ----

struct Image {
  Bytes data;
  uint8_t format;
  int16_t bits;
  uint16_t width, height;
  uint8_t method = kCompressNone;
  uint32_t size = 0;
  // The request points at this Image's own method, format and size, so the Image must stay in
  // place while the request is used. Each call sets size back to the data's length but keeps
  // method and format.
  ImageCompressionRequest Request(uint8_t requested, ImageScratchFile* scratch, uint8_t ropKind = 2,
                                  int32_t rop = 204) {
    ImageCompressionRequest r;
    r.hasImage = 1;
    r.bitsPerPixel = bits;
    r.width = width;
    r.height = height;
    r.method = &method;
    r.requestedMethod = requested;
    r.colourFormat = &format;
    size = uint32_t(data.size());
    r.dataSize = &size;
    r.scratch = scratch;
    r.ropKind = ropKind;
    r.ropCode = rop;
    return r;
  }
};

TEST(ImageCompressionChoice, ByRequestAndKindOfImage) {
  struct Case {
    const char* name;
    uint8_t requested, format;
    int16_t bits;
    uint16_t width;
    uint32_t size;
    int32_t rop;
    uint8_t chosen;
  };
  // The sizes are set apart from width and height, because the choice looks at the data size and
  // the width, not at whether they match.
  const Case cases[] = {
      {"too small", kCompressLines, kFormatGray, 8, 100, 1023, 204, kCompressNone},
      {"just large enough", kCompressLines, kFormatGray, 8, 100, 1024, 204, kCompressLines},
      {"eight wide", kCompressLines, kFormatGray, 8, 8, 4096, 204, kCompressNone},
      {"nine wide", kCompressLines, kFormatGray, 8, 9, 4096, 204, kCompressLines},
      {"one-bit indexed to MMR", kCompressLines, kFormatIndexed, 1, 100, 4096, 204, kCompressMmr},
      {"four-bit indexed", kCompressLines, kFormatIndexed, 4, 100, 4096, 204, kCompressNone},
      {"JPEG for a source copy", kCompressJpeg, kFormatRgb, 24, 100, 4096, 204, kCompressJpeg},
      {"JPEG of indexed grey", kCompressJpeg, kFormatIndexedGray, 8, 100, 4096, 204, kCompressJpeg},
      {"no JPEG under another ROP", kCompressJpeg, kFormatRgb, 24, 100, 4096, 0x66, kCompressLines},
      {"no JPEG of indexed colour", kCompressJpeg, kFormatIndexed, 8, 100, 4096, 204, kCompressLines},
      {"MMR 7", kCompressMmr, kFormatIndexedGray, 1, 100, 4096, 204, kCompressMmr},
      {"MMR 6", kCompressMmrMode2, kFormatIndexed, 1, 100, 4096, 204, kCompressMmrMode2},
      {"MMR of grey", kCompressMmr, kFormatGray, 8, 100, 4096, 204, kCompressNone},
      {"this module's request", kCompressNone, kFormatRgb, 24, 100, 4096, 204, kCompressNone},
      {"unknown request", 5, kFormatRgb, 24, 100, 4096, 204, kCompressNone},
  };
  for (const Case& c : cases) {
    // No scratch file is needed, since nothing is compressed here.
    Image image{Bytes(c.size), c.format, c.bits, c.width, 10};
    auto r = image.Request(c.requested, nullptr, 2, c.rop);
    EXPECT_EQ(ChooseImageCompression(&r, image.data.data()), c.chosen == kCompressNone ? 1 : 0) << c.name;
    EXPECT_EQ(r.chosen, c.chosen) << c.name;
  }
  Image none{Bytes(4096), kFormatRgb, 24, 100, 10};
  auto r = none.Request(kCompressLines, nullptr);
  // Everything else in this request would allow the line coder.
  r.hasImage = 0;
  EXPECT_EQ(ChooseImageCompression(&r, none.data.data()), 1);
}

// Gives each test a prepared spool and a directory of its own for the files exchanged with djpeg.
// The spool file is created when a streamed compression first needs it.
class ImageCompressionTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(InitSpoolFile(&scratch_.spool, nullptr, 0), 0); }
  void TearDown() override { DeleteSpoolFile(&scratch_.spool); }

  // The JPEG bytes decoded by djpeg into RGB.
  velwin::testing::PpmPicture Djpeg(const uint8_t* data, uint32_t size) {
    const auto jpeg = root() / "image.jpg", ppm = root() / "image.ppm";
    // The temporary stream is closed at the end of this statement, so djpeg finds the complete
    // file.
    std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    const auto run = velwin::testing::RunTool("djpeg -rgb -outfile " + velwin::testing::ShellQuoted(ppm) + " " +
                                              velwin::testing::ShellQuoted(jpeg));
    EXPECT_EQ(run.exit_code, 0) << run.out;
    velwin::testing::PpmPicture picture;
    EXPECT_TRUE(velwin::testing::ReadPpm(ppm, &picture));
    return picture;
  }
  // Peak signal-to-noise ratio in decibels over the given channels; the decoded picture has three
  // bytes per pixel whatever the channel count. A mean square error of 65 gives about 30 dB, the
  // limit used below, which is an average error of some 8 levels.
  static double Psnr(const Bytes& expected, const velwin::testing::PpmPicture& picture, int channels) {
    double sum = 0;
    const size_t pixels = expected.size() / size_t(channels);
    for (size_t i = 0; i < pixels; ++i)
      for (int c = 0; c < channels; ++c) {
        const double d = double(expected[i * size_t(channels) + size_t(c)]) - picture.rgb[i * 3 + size_t(c)];
        sum += d * d;
      }
    const double mse = sum / double(pixels * size_t(channels));
    // Equal pictures would divide by zero, so they get a fixed high value.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
  }

  ImageScratchFile scratch_;
};

// A smooth photo-like picture.
Bytes Photo(int width, int height, int channels) {
  // The values stay between 28 and 228, so the conversion to a byte does not wrap and adds no
  // sharp edges.
  Bytes p;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        p.push_back(uint8_t(128 + 100 * std::sin((x * (c + 1) + y * 2) / 23.0) * std::cos((y - c * 5) / 17.0)));
  return p;
}

// JPEG at quality 83 of a smooth picture: within 30 dB of it (decoded by
// djpeg); grey is coded inverted.
TEST_F(ImageCompressionTest, JpegDecodesByDjpeg) {
  Image rgb{Photo(96, 64, 3), kFormatRgb, 24, 96, 64};
  // djpeg writes the RGB the compressor was given; ours are B, G, R bytes
  // as the image record holds them, passed on unchanged.
  const Bytes original = rgb.data;
  auto r = rgb.Request(kCompressJpeg, &scratch_);
  ASSERT_EQ(ChooseImageCompression(&r, rgb.data.data()), 0);
  ASSERT_EQ(r.chosen, kCompressJpeg);
  ASSERT_EQ(CompressImageData(&r, rgb.data.data(), r.chosen), kSendCompressed);
  EXPECT_EQ(rgb.method, kCompressJpeg);
  EXPECT_EQ(rgb.format, kFormatJpeg);
  // The picture has 96 * 64 * 3 = 18432 bytes, so the JPEG must stay below 4608.
  EXPECT_LT(rgb.size, original.size() / 4);
  EXPECT_GT(Psnr(original, Djpeg(rgb.data.data(), rgb.size), 3), 30.0);

  Image grey{Photo(96, 64, 1), kFormatGray, 8, 96, 64};
  // The expected picture is built before the call, which replaces the pixels by the JPEG stream.
  Bytes inverted = grey.data;
  for (auto& v : inverted) v = uint8_t(255 - v);
  auto g = grey.Request(kCompressJpeg, &scratch_);
  ASSERT_EQ(CompressImageData(&g, grey.data.data(), kCompressJpeg), kSendCompressed);
  const auto decoded = Djpeg(grey.data.data(), grey.size);
  // Each grey is written three times to match the RGB output of djpeg.
  Bytes asRgb;
  for (uint8_t v : inverted) asRgb.insert(asRgb.end(), {v, v, v});
  EXPECT_GT(Psnr(asRgb, decoded, 3), 30.0);
}

TEST_F(ImageCompressionTest, JpegWithoutGainLeavesTheData) {
  std::mt19937 random(7);
  // Small enough that the JPEG headers alone outweigh the pixels.
  Image noise{Bytes(16 * 16), kFormatGray, 8, 16, 16};
  for (auto& v : noise.data) v = uint8_t(random());
  const Bytes original = noise.data;
  auto r = noise.Request(kCompressJpeg, &scratch_);
  // Called directly, the compressor gets the pixels without the inversion that CompressImageData
  // adds.
  EXPECT_EQ(CompressImageJpeg(&r, noise.data.data()), kNotCompressed);
  // Starts the next call from known pixels, so that the comparison after it tests the inversion
  // and its reversal.
  noise.data = original;
  EXPECT_EQ(CompressImageData(&r, noise.data.data(), kCompressJpeg), kSendAsIs);
  EXPECT_EQ(noise.data, original) << "grey inverted back";
  EXPECT_EQ(noise.method, kCompressNone);
  EXPECT_EQ(noise.size, original.size());

  // Indexed grey goes through its palette first and stays mapped.
  Bytes palette(256);
  // A reversed palette shows whether the mapping took place: index 10 becomes 245, is inverted to
  // 10 for the JPEG attempt and must come back as 245.
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = uint8_t(255 - i);
  Image indexed{original, kFormatIndexedGray, 8, 16, 16};
  auto ri = indexed.Request(kCompressJpeg, &scratch_);
  ri.palette = palette.data();
  EXPECT_EQ(CompressImageData(&ri, indexed.data.data(), kCompressJpeg), kSendAsIs);
  EXPECT_EQ(indexed.format, kFormatGray);
  for (size_t i = 0; i < original.size(); ++i) ASSERT_EQ(indexed.data[i], palette[original[i]]) << i;
}

TEST_F(ImageCompressionTest, LinesInMemoryAndThroughTheScratchFileAgree) {
  // Both rounds use the same scratch file, so the second, shorter stream must overwrite the first
  // from the start.
  for (const auto& [format, bits] : {std::pair{kFormatRgb, int16_t(24)}, std::pair{kFormatGray, int16_t(8)}}) {
    const int bpp = bits / 8;
    const Bytes pixels = TestImage(120, 50, bpp, 3);
    Image memory{pixels, format, bits, 120, 50}, streamed{pixels, format, bits, 120, 50};
    auto rm = memory.Request(kCompressLines, &scratch_);
    auto rs = streamed.Request(kCompressLines, &scratch_);
    ASSERT_EQ(CompressImageData(&rm, memory.data.data(), kCompressLines), kSendCompressed);
    // Calls the streamed road directly, since the normal entry takes it only when memory runs out.
    ASSERT_EQ(CompressImageLinesStreamed(&rs, streamed.data.data()), kCompressed);
    EXPECT_EQ(memory.method, kCompressLines);
    EXPECT_EQ(streamed.method, kCompressLines);
    ASSERT_EQ(memory.size, streamed.size);
    // Bytes after the stream are left over from the pixels and must not take part in the
    // comparison.
    memory.data.resize(memory.size);
    streamed.data.resize(streamed.size);
    EXPECT_EQ(memory.data, streamed.data);
    EXPECT_EQ(LineStreamReader(memory.data, 120, 50, bpp).Decode(), pixels);
  }
  // Noise does not shrink: sent as is, untouched.
  std::mt19937 random(9);
  Image noise{Bytes(64 * 64), kFormatGray, 8, 64, 64};
  for (auto& v : noise.data) v = uint8_t(random());
  const Bytes original = noise.data;
  auto r = noise.Request(kCompressLines, &scratch_);
  EXPECT_EQ(CompressImageData(&r, noise.data.data(), kCompressLines), kSendAsIs);
  EXPECT_EQ(noise.data, original);
  EXPECT_EQ(noise.size, original.size());
  noise.data = original;
  // The failed call before left size unchanged, so the same request can be used again.
  EXPECT_EQ(CompressImageLinesStreamed(&r, noise.data.data()), kNotCompressed);
}

TEST_F(ImageCompressionTest, MmrNeedsACoder) {
  // 256 by 128 pixels at 1 bit are exactly 4096 bytes, valid input for MMR; what stops the
  // compressor is the missing coder alone.
  Image bits{Bytes(4096), kFormatIndexed, 1, 256, 128};
  auto r = bits.Request(kCompressMmr, &scratch_);
  EXPECT_EQ(CompressImageMmr(&r, bits.data.data(), kCompressMmr), kBadArguments);
  // The same refusal seen through the dispatcher means the image goes out uncompressed, not that
  // printing fails.
  EXPECT_EQ(CompressImageData(&r, bits.data.data(), kCompressMmr), kSendAsIs);
  EXPECT_EQ(bits.method, kCompressNone);
}

}  // namespace
