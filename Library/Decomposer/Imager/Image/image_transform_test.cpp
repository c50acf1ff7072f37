// The orientation transform against a reference that turns the whole source
// first (exactly, pixel by pixel) and then reduces it.
#include "image_transform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The eight right-angle orientations: 0, 9, 18 and 27 are the plain turns, and adding 100 flips
// the source rows top to bottom before the same turn. 109, for instance, is 9 applied to the
// flipped source, which leaves a plain swap of x and y.
const uint32_t kCodes[] = {0, 9, 18, 27, 100, 109, 118, 127};

// The signs must agree with Turn for the same code, because the transform gets both the matrix and
// the code. For 9, x' = -s y and y' = s x, which is Turn's X = h - 1 - y, Y = x without the
// offset. The last two terms stay 0 since the transform reads only the first four.
IMG_Matrix MatrixFor(uint32_t code, float s) {
  switch (code) {
    case 0: return {s, 0, 0, s, 0, 0};
    case 18: return {-s, 0, 0, -s, 0, 0};
    case 100: return {s, 0, 0, -s, 0, 0};
    case 118: return {-s, 0, 0, s, 0, 0};
    case 9: return {0, s, -s, 0, 0, 0};
    case 27: return {0, -s, s, 0, 0, 0};
    case 109: return {0, s, s, 0, 0, 0};
    default: return {0, -s, -s, 0, 0, 0};
  }
}

// Where source pixel (x, y) of a w x h source lands in the turned image.
void Turn(uint32_t code, int x, int y, int w, int h, int* X, int* Y) {
  // A reversed axis counts down from size - 1, so results stay inside the turned image. With a 13
  // x 7 source and code 9, pixel (2, 1) lands at X = 7 - 1 - 1 = 5, Y = 2.
  switch (code) {
    case 0: *X = x, *Y = y; break;
    case 18: *X = w - 1 - x, *Y = h - 1 - y; break;
    case 100: *X = x, *Y = h - 1 - y; break;
    case 118: *X = w - 1 - x, *Y = y; break;
    case 9: *X = h - 1 - y, *Y = x; break;
    case 27: *X = y, *Y = w - 1 - x; break;
    case 109: *X = y, *Y = x; break;
    default: *X = h - 1 - y, *Y = w - 1 - x; break;
  }
}

// For these codes source rows become output columns, so the turned image is h wide and w high.
bool Transposed(uint32_t code) { return code == 9 || code == 27 || code == 109 || code == 127; }

// A source of pixel values (0..255, or 0..15, or 0..1; colour as three).
struct Image {
  int w, h, bits;  // 1, 4, 8 or 24
  bool interleaved = true;
  std::vector<uint32_t> px;  // w * h values; colour packed 0x00c0c1c2
  uint32_t At(int x, int y) const { return px[size_t(y * w + x)]; }
  // Each format gets at least one byte more than its pixels need, so a walk that confuses width
  // with stride goes astray from the second row on. At 13 pixels the strides are 41 bytes for
  // colour, 14 for 8-bit, 8 for 4-bit and 3 for 1-bit.
  int Stride() const { return bits == 24 ? 3 * w + 2 : bits == 8 ? w + 1 : bits == 4 ? (w + 1) / 2 + 1 : (w + 7) / 8 + 1; }
  std::vector<uint8_t> Bytes() const {
    const int stride = Stride();
    // The filler stays in the padding and in the unused bits of a row's last byte, so padding
    // taken for pixels tends to show as a wrong value.
    std::vector<uint8_t> b(size_t(stride * h), 0x5A);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* row = &b[size_t(y * stride)];
        const uint32_t v = At(x, y);
        // A row holds either triples or three planes of w bytes one after the other; both take 3 w
        // bytes, so the stride is the same.
        if (bits == 24) {
          for (int c = 0; c < 3; ++c) {
            const uint8_t ch = uint8_t(v >> (16 - 8 * c));
            if (interleaved) row[3 * x + c] = ch;
            else row[x + c * w] = ch;
          }
        } else if (bits == 8) {
          row[x] = uint8_t(v);
        } else if (bits == 4) {
          // The even pixel goes in the high half of the byte. Each write keeps the other half, so
          // the order of the pixels doesn't matter.
          row[x / 2] = uint8_t((x & 1) ? (row[x / 2] & 0xF0) | v : (row[x / 2] & 0x0F) | v << 4);
        } else {
          // The leftmost pixel is the high bit: x = 9 sets mask 0x40 in byte 1.
          const uint8_t mask = uint8_t(0x80 >> (x & 7));
          row[x / 8] = uint8_t(v ? row[x / 8] | mask : row[x / 8] & ~mask);
        }
      }
    return b;
  }
};

// The fixed seed makes a failure repeatable, as the generator's sequence is set by the C++
// standard.
Image Random(int w, int h, int bits, uint32_t seed) {
  std::mt19937 rng(seed);
  Image im{w, h, bits, true, std::vector<uint32_t>(size_t(w * h))};
  for (auto& v : im.px) v = bits == 24 ? rng() & 0xFFFFFF : rng() % (1u << bits);
  return im;
}

struct Reference {
  int w, h;
  // Windows are stored output row by output row, and the values inside one likewise, so element 0
  // is the window's top left pixel in the turned image. The nearest-pixel test relies on that.
  std::vector<std::vector<uint32_t>> window;  // the values each output pixel reduces
};

// The turned image, reduced by k: output pixel (i, j) covers the turned
// pixels [i k, min(i k + k, W)) x [j k, min(j k + k, H)).
Reference Reduce(const Image& im, uint32_t code, int k) {
  const int W = Transposed(code) ? im.h : im.w, H = Transposed(code) ? im.w : im.h;
  std::vector<uint32_t> turned(size_t(W * H));
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      int X, Y;
      Turn(code, x, y, im.w, im.h, &X, &Y);
      turned[size_t(Y * W + X)] = im.At(x, y);
    }
  // Sizes round up so that leftover pixels get a window of their own: 13 columns by 3 give 5, the
  // last covering column 12 alone.
  Reference r{(W + k - 1) / k, (H + k - 1) / k, {}};
  for (int j = 0; j < r.h; ++j)
    for (int i = 0; i < r.w; ++i) {
      std::vector<uint32_t> v;
      for (int Y = j * k; Y < std::min(j * k + k, H); ++Y)
        for (int X = i * k; X < std::min(i * k + k, W); ++X) v.push_back(turned[size_t(Y * W + X)]);
      r.window.push_back(v);
    }
  return r;
}

// The request only points at the source bytes, the matrix and the output, so all three must
// outlive the run, and the output must not be resized after this call. Whatever isn't set here is
// zero, which means nearest pixel, no palette and no files.
IMG_ImageTransform Request(const Image& im, const std::vector<uint8_t>& bytes, const IMG_Matrix* m, uint32_t code,
                           const Reference& ref, uint16_t rowBytes, std::vector<uint8_t>& out) {
  IMG_ImageTransform r{};
  r.matrix = m;
  r.colourKind = im.bits == 24 ? 0 : 1;
  r.depth = uint8_t(im.bits == 24 ? 8 : im.bits);
  r.width = uint16_t(im.w), r.stride = uint16_t(im.Stride()), r.height = uint16_t(im.h);
  r.interleaved = im.interleaved;
  r.polarity = 1;
  r.data = uint64_t(uintptr_t(bytes.data()));
  r.orientation = code;
  r.outWidth = uint16_t(ref.w), r.outHeight = uint16_t(ref.h), r.outRowBytes = rowBytes;
  // The fill marks bytes that the transform leaves alone; the fourth byte of each colour pixel is
  // checked against it.
  out.assign(size_t(rowBytes) * size_t(ref.h), 0xEE);
  r.outBuffer = out.data();
  return r;
}

// The odd 13 x 7 size leaves part-filled bytes at the row ends and, for 2 and 3, windows cut short
// at the edges.
TEST(ImageTransform, NearestInEveryOrientationDepthAndReduction) {
  for (const int bits : {1, 4, 8, 24})
    for (const bool interleaved : {true, false}) {
      // Only colour has planes, so the other depths would just repeat the same run.
      if (bits != 24 && !interleaved) continue;
      for (const int k : {1, 2, 3})
        for (const uint32_t code : kCodes) {
          Image im = Random(13, 7, bits, code * 31 + uint32_t(k));
          im.interleaved = interleaved;
          const auto bytes = im.Bytes();
          const Reference ref = Reduce(im, code, k);
          const IMG_Matrix m = MatrixFor(code, 1.0f / float(k));
          for (const int variant : {0, 1}) {  // 1-bit: bytes, then bits; 8-bit: index, then colour
            if (variant == 1 && bits != 1 && bits != 8) continue;
            const bool packed = bits == 1 && variant == 1, colour = bits == 24 || (bits == 8 && variant == 1);
            // Colour takes four bytes a pixel here because fourBytes is set below; packed bits
            // round up to whole bytes, so 13 pixels need 2.
            const uint16_t rowBytes = uint16_t(packed ? (ref.w + 7) / 8 : colour ? 4 * ref.w : ref.w);
            std::vector<uint8_t> out;
            IMG_ImageTransform r = Request(im, bytes, &m, code, ref, rowBytes, out);
            r.outputDepth = packed ? 1 : 8;
            r.keepIndex = bits == 8 && variant == 0;
            r.fourBytes = 1;
            SCOPED_TRACE(testing::Message() << "bits " << bits << " interleaved " << interleaved << " k " << k
                                            << " code " << code << " variant " << variant);
            ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
            for (int j = 0; j < ref.h; ++j)
              for (int i = 0; i < ref.w; ++i) {
                // Nearest means the first pixel of the window, not its middle one.
                const uint32_t v = ref.window[size_t(j * ref.w + i)][0];
                const uint8_t* row = &out[size_t(j) * rowBytes];
                if (packed) {
                  ASSERT_EQ((row[i / 8] >> (7 - i % 8)) & 1, v) << i << "," << j;
                } else if (bits == 1) {
                  // Expanded to bytes, a set bit gives 0 and a clear one 255 under polarity 1,
                  // whereas packed output above keeps the bit as it is.
                  ASSERT_EQ(row[i], v ? 0 : 255) << i << "," << j;
                } else if (bits == 24) {
                  for (int c = 0; c < 3; ++c) ASSERT_EQ(row[4 * i + c], uint8_t(v >> (16 - 8 * c))) << i << "," << j;
                  ASSERT_EQ(row[4 * i + 3], 0xEE) << "the fourth byte is not written";
                } else if (colour) {
                  // Without keepIndex an 8-bit grey value comes out complemented in all three
                  // bytes: 100 becomes 155.
                  for (int c = 0; c < 3; ++c) ASSERT_EQ(row[4 * i + c], 255 - v) << i << "," << j;
                } else {
                  ASSERT_EQ(row[i], v) << i << "," << j;
                }
              }
          }
        }
    }
}

// 10 x 8 by 3 leaves windows of unequal size: 4 x 3 outputs whose last column is one pixel wide
// and last row two high, so the corner averages 2 pixels instead of 9. A divisor fixed at 9 would
// fail there.
TEST(ImageTransform, AveragingInEveryOrientation) {
  for (const int bits : {1, 4, 8, 24})
    for (const uint32_t code : kCodes) {
      const Image im = Random(10, 8, bits, code + 7);
      const auto bytes = im.Bytes();
      const Reference ref = Reduce(im, code, 3);
      const IMG_Matrix m = MatrixFor(code, 1.0f / 3);
      uint8_t palette[768];
      // The three channels follow different curves, so swapped channels can't pass unnoticed.
      for (int i = 0; i < 256; ++i) palette[3 * i] = uint8_t(i * 7), palette[3 * i + 1] = uint8_t(i), palette[3 * i + 2] = uint8_t(255 - i);
      const bool colour = bits == 24 || bits == 4;
      const uint16_t rowBytes = uint16_t(colour ? 3 * ref.w : ref.w);
      std::vector<uint8_t> out;
      IMG_ImageTransform r = Request(im, bytes, &m, code, ref, rowBytes, out);
      r.smoothing = 2;
      r.keepIndex = 1;
      r.palette = palette;
      // As palette colours the 4-bit source gives three bytes a pixel, averaged after the lookup
      // and not as indices.
      if (bits == 4) r.colourKind = 2;
      SCOPED_TRACE(testing::Message() << "bits " << bits << " code " << code);
      ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
      for (int j = 0; j < ref.h; ++j)
        for (int i = 0; i < ref.w; ++i) {
          const auto& w = ref.window[size_t(j * ref.w + i)];
          const uint8_t* p = &out[size_t(j) * rowBytes + size_t(i) * (colour ? 3 : 1)];
          uint64_t sum[3] = {};
          // One-bit levels are the complement of the first byte of each palette entry: entry 0
          // holds 0 and counts 255, entry 1 holds 7 and counts 248.
          for (const uint32_t v : w) {
            if (bits == 24) for (int c = 0; c < 3; ++c) sum[c] += (v >> (16 - 8 * c)) & 0xFF;
            else if (bits == 4) for (int c = 0; c < 3; ++c) sum[c] += palette[3 * v + uint32_t(c)];
            else if (bits == 1) sum[0] += v ? 255u - palette[3] : 255u - palette[0];  // polarity 1
            else sum[0] += v;
          }
          // The division drops the fraction, and the transform must do the same to match exactly.
          for (int c = 0; c < (colour ? 3 : 1); ++c)
            ASSERT_EQ(p[c], sum[c] / w.size()) << i << "," << j << " window " << w.size();
        }
    }
}

TEST(ImageTransform, OneBitReductions) {
  // A one-pixel line across a 16 x 16 mask, reduced 4:1.
  Image im{16, 16, 1, true, std::vector<uint32_t>(256, 0)};
  // Row 5 lies in the second output row, which covers source rows 4 to 7, but isn't the first of
  // them, so nearest sampling reads row 4 and misses the line.
  for (int x = 0; x < 16; ++x) im.px[size_t(5 * 16 + x)] = 1;
  const auto bytes = im.Bytes();
  const IMG_Matrix m = MatrixFor(0, 0.25f);
  const Reference ref = Reduce(im, 0, 4);
  for (const uint32_t smoothing : {0u, 1u}) {
    std::vector<uint8_t> out;
    IMG_ImageTransform r = Request(im, bytes, &m, 0, ref, 1, out);
    r.outputDepth = 1;
    r.smoothing = smoothing;
    ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
    // Each output row is one byte with its four pixels in the high half, so out[1] is the second
    // row.
    EXPECT_EQ(out[1] >> 4, smoothing == 1 ? 0xF : 0x0) << "the line is kept only by mark-preserving reduction";
  }
  // Palette white, black: each byte is the share of set bits times 255.
  const uint8_t whiteBlack[6] = {255, 255, 255, 0, 0, 0};
  std::vector<uint8_t> out;
  IMG_ImageTransform r = Request(im, bytes, &m, 0, ref, 4, out);
  r.smoothing = 2;
  r.palette = whiteBlack;
  ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
  // The window has 16 pixels, 4 of them set: 1020 / 16 gives 63. White entries count 0 and black
  // ones 255, and index 4 starts the second row.
  EXPECT_EQ(out[4], 4 * 255 / 16);
  EXPECT_EQ(out[0], 0);
  // The same under a turn: the average of the two levels.
  const IMG_Matrix turned = MatrixFor(109, 0.25f);
  // The reference can be reused since a 4 x 4 result has the same size when turned.
  r = Request(im, bytes, &turned, 109, ref, 4, out);
  r.smoothing = 2;
  r.palette = whiteBlack;
  ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
  EXPECT_EQ(out[1], 4 * 255 / 16) << "column 1 holds source row 5";
  // Reading palette levels without a palette fails.
  r = Request(im, bytes, &turned, 109, ref, 4, out);
  r.smoothing = 2;
  EXPECT_EQ(IMG_ImageTransform_Run(&r), -1);
}

TEST(ImageTransform, SetupWindowsAndPadding) {
  IMG_ImageTransform r{};
  IMG_ImageStep s{};
  IMG_Matrix m = MatrixFor(18, 1);
  r.matrix = &m;
  r.colourKind = 1, r.depth = 1, r.width = 10, r.stride = 2, r.height = 3, r.orientation = 18, r.data = 1000;
  ASSERT_EQ(IMG_ImageTransform_Setup(&r, &s), 0);
  // A half turn starts at the last pixel, (9, 2): two rows of 2 bytes, then byte 1. Pixel 9 is
  // second from the left in that byte, which is bit 6 counted from the low end.
  EXPECT_EQ(s.startBit, 6);
  EXPECT_EQ(s.start, 1000u + 2 * 2 + 1);
  for (const uint32_t code : kCodes) {
    r.orientation = code;
    m = MatrixFor(code, 1);
    r.stride = 1;  // too short for ten pixels, whichever way it is walked
    EXPECT_EQ(IMG_ImageTransform_Setup(&r, &s), -1) << code;
    r.stride = 2;
  }
  // 5 is none of the eight codes.
  r.orientation = 5;
  EXPECT_EQ(IMG_ImageTransform_Setup(&r, &s), -1);

  m = {1.0f / 3, 0, 0, 1e-8f, 0, 0};
  r.orientation = 0, r.depth = 8, r.stride = 10, r.smoothing = 2, r.outWidth = 4, r.outHeight = 3;
  ASSERT_EQ(IMG_ImageTransform_Setup(&r, &s), 0);
  EXPECT_EQ(s.rowStepY, 0.0f) << "a term below 2^-23 counts as zero";
  // The window is the reciprocal of the scale, 1 / (1/3) = 3. The fourth column then starts at
  // pixel 9 of 10, which leaves a last window of 1.
  EXPECT_EQ(s.windowW, 3);
  EXPECT_EQ(s.lastColWindow, 1);

  uint16_t w = 0, h = 0;
  // -0.5 goes to -1 and 0.5 to 1, so the width is 2; 2.5 goes to 3.
  const IMG_Point p{-0.5f, 0}, q{0.5f, 2.5f};
  IMG_Geometry_RoundedExtent(&p, &q, &w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);
  uint8_t rgb[3] = {10, 20, 30};
  IMG_Color_ApplyMonoMode(1, rgb);
  // The third byte was 30, so 245 shows that it comes from the first: 255 - 10.
  EXPECT_EQ(rgb[2], 245);
  IMG_Color_ApplyMonoMode(7, rgb);
  EXPECT_EQ(rgb[0], 0);
}

TEST(ImageTransform, LastRowWithoutLinesRepeatsThePrevious) {
  // 7 rows reduced by 3 into 3 rows: the last row's window would start at
  // row 6... with 6 rows and 3 output rows at step 3, row 2 starts at 6 = h.
  Image im = Random(6, 6, 8, 3);
  const auto bytes = im.Bytes();
  // Each output pixel covers 2 columns and 3 rows, so rows 0 and 1 use up all six source rows.
  IMG_Matrix m = {0.5f, 0, 0, 1.0f / 3, 0, 0};
  IMG_ImageTransform r{};
  r.matrix = &m;
  r.colourKind = 1, r.depth = 8, r.width = 6, r.stride = uint16_t(im.Stride()), r.height = 6;
  r.data = uint64_t(uintptr_t(bytes.data()));
  r.keepIndex = 1, r.smoothing = 2, r.outWidth = 3, r.outHeight = 3, r.outRowBytes = 3;
  std::vector<uint8_t> out(9, 0xEE);
  r.outBuffer = out.data();
  IMG_ImageStep s{};
  ASSERT_EQ(IMG_ImageTransform_Setup(&r, &s), 0);
  ASSERT_EQ(s.lastRowWindow, 0);
  ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
  // Bytes 3 to 5 are the second output row and 6 to 8 the third; an unwritten third row would
  // still hold 0xEE.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 6, out.end()), std::vector<uint8_t>(out.begin() + 3, out.begin() + 6));
}

TEST(ImageTransform, OutputsAndFiles) {
  const Image im = Random(9, 5, 24, 11);
  const auto bytes = im.Bytes();
  // One code walks along source rows and the other across them, so file reading is tried in both
  // directions.
  for (const uint32_t code : {0u, 27u}) {
    const IMG_Matrix m = MatrixFor(code, 1);
    const Reference ref = Reduce(im, code, 1);
    std::vector<uint8_t> memory;
    IMG_ImageTransform r = Request(im, bytes, &m, code, ref, uint16_t(3 * ref.w), memory);
    ASSERT_EQ(IMG_ImageTransform_Run(&r), 0);
    // The same source from a file, the rows into a file.
    std::FILE* source = std::tmpfile();
    std::FILE* target = std::tmpfile();
    ASSERT_TRUE(source && target);
    // Four bytes ahead of the pixels make the offset in data count; starting at 0 would shift
    // every channel.
    std::fwrite("head", 1, 4, source);
    std::fwrite(bytes.data(), 1, bytes.size(), source);
    std::fflush(source);
    std::vector<uint8_t> row(size_t(3 * ref.w));
    // With no outBuffer the rows go to outFile, by way of a buffer that holds one output row.
    r.outBuffer = nullptr, r.outFile = target, r.rowBuffer = row.data();
    r.sourceFile = source, r.data = 4;
    ASSERT_EQ(IMG_ImageTransform_RunFromFile(&r), 0) << code;
    std::vector<uint8_t> written(memory.size());
    // Going from writing to reading on one stream needs a reposition in between, and the check
    // must start at the first row.
    std::rewind(target);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), target), written.size());
    EXPECT_EQ(written, memory) << code;
    // A file that ends early fails.
    r.data = uint64_t(bytes.size()) - 10;
    EXPECT_EQ(IMG_ImageTransform_RunFromFile(&r), -1) << code;
    std::fclose(source);
    std::fclose(target);
  }
  // Missing outputs, rows too narrow for the output, and nothing to do.
  const IMG_Matrix m = MatrixFor(0, 1);
  const Reference ref = Reduce(im, 0, 1);
  std::vector<uint8_t> out;
  // Nine colour pixels need 27 bytes and the row offers 26.
  IMG_ImageTransform r = Request(im, bytes, &m, 0, ref, uint16_t(3 * ref.w - 1), out);
  EXPECT_EQ(IMG_ImageTransform_Run(&r), -1);
  r = Request(im, bytes, &m, 0, ref, uint16_t(3 * ref.w), out);
  r.outBuffer = nullptr;
  EXPECT_EQ(IMG_ImageTransform_Run(&r), -1);
  // An empty result succeeds even though there is still no output to write to.
  r.outWidth = r.outHeight = 0;
  EXPECT_EQ(IMG_ImageTransform_Run(&r), 0);
  // A walk that leaves the source fails instead of reading past it.
  r = Request(im, bytes, &m, 0, ref, uint16_t(3 * ref.w + 3), out);
  // The row has room for the tenth pixel, so the failure comes from leaving the source and not
  // from the row size.
  r.outWidth = uint16_t(ref.w + 1);
  EXPECT_EQ(IMG_ImageTransform_Run(&r), -1);
}

}  // namespace
