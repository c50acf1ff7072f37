/*
 * Checks the blitter by computing each expected pixel independently and comparing it with what
 * BltRect leaves on real engine bitmaps. RopFixture holds random operands for one depth; its Check
 * restores the target, runs a blit and compares the whole surface, so stray writes outside the
 * rectangle show up too. The tests built on it cover all ROP3 codes, masked ROP4s and the
 * agreement of the two paths. Overlapping copies and colour translation set up their own jobs,
 * because the fixture keeps source and target apart and passes no translation. Fixed seeds make a
 * failure repeatable.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ddi/owned_surface.h"
#include "ddi/blits/raster.h"
// The renderer tests' bit-by-bit truth tables serve as the oracle here.
#include "../../../Library/Decomposer/Renderer/src/rop/rnd_rop_reference.h"

namespace {

using namespace velwin::ddi;

constexpr ULONG kFormats[] = {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP};

// The bits a pixel value can hold, 0xF at 4 bits a pixel. Random values and expected results are
// cut to it so that they compare equal to what GetPixel returns.
ULONG PixelMask(ULONG format) {
  const ULONG bits = FormatBits(format);
  return bits == 32 ? 0xFFFFFFFFu : (ULONG{1} << bits) - 1;
}

// A bitmap of random pixels; bottom_up picks the scan order.
void RandomBitmap(OwnedSurface& s, SIZEL size, ULONG format, std::mt19937& random, bool bottom_up = false) {
  HBITMAP hbm = EngCreateBitmap(size, 0, format, bottom_up ? 0 : BMF_TOPDOWN, nullptr);
  // A fatal assertion needs a function returning void, hence the surface is handed back through a
  // reference.
  ASSERT_NE(hbm, nullptr);
  s.handle = reinterpret_cast<HSURF>(hbm);
  s.so = EngLockSurface(s.handle);
  for (LONG y = 0; y < size.cy; ++y)
    for (LONG x = 0; x < size.cx; ++x) PutPixel(s.so, x, y, random() & PixelMask(format));
}

// Row by row from the top, so pixel (x, y) is at y * width + x. SetPixels and Expected rely on the
// same order.
std::vector<ULONG> Pixels(const SURFOBJ* so) {
  std::vector<ULONG> out;
  for (LONG y = 0; y < so->sizlBitmap.cy; ++y)
    for (LONG x = 0; x < so->sizlBitmap.cx; ++x) out.push_back(GetPixel(so, x, y));
  return out;
}

void SetPixels(const SURFOBJ* so, const std::vector<ULONG>& pixels) {
  size_t i = 0;
  for (LONG y = 0; y < so->sizlBitmap.cy; ++y)
    for (LONG x = 0; x < so->sizlBitmap.cx; ++x) PutPixel(so, x, y, pixels[i++]);
}

// Adding m before the second remainder brings negatives into range: Mod(-1, 8) is 7.
LONG Mod(LONG v, LONG m) { return ((v % m) + m) % m; }

// One blit's operands at one depth with the expected result computed pixel
// by pixel from the truth tables.
struct RopFixture {
  ULONG format;
  std::mt19937 random{0x0B1};
  OwnedSurface target, source, mask;
  DevicePattern pattern;
  std::vector<ULONG> before;
  BltJob job;

  explicit RopFixture(ULONG f, bool bottom_up = false) : format(f) {
    // The three sizes differ, and each surface is larger than the 31 x 4 pixels used, so a
    // mixed-up stride or offset gives wrong pixels instead of passing by chance.
    RandomBitmap(target, SIZEL{37, 6}, format, random, bottom_up);
    RandomBitmap(source, SIZEL{40, 7}, format, random);
    RandomBitmap(mask, SIZEL{41, 8}, BMF_1BPP, random);
    pattern.solid = false;
    pattern.cx = 8, pattern.cy = 8;
    for (int i = 0; i < 64; ++i) pattern.pixels.push_back(random() & PixelMask(format));
    // The state every Check starts from, taken before any blit.
    before = Pixels(target.so);
    job.target = target.so;
    job.rect = RECTL{3, 1, 34, 5};  // edges inside bytes at 1 and 4 bits a pixel
    job.source = source.so;
    job.source_at = POINTL{5, 2};
    job.mask = mask.so;
    job.mask_at = POINTL{7, 1};
    job.pattern = &pattern;
    // Both coordinates exercise the wrapping: target row 1 lies above the origin and shows pattern
    // row 7, and column 3 shows pattern column 6.
    job.brush_origin = POINTL{-3, 2};
  }

  std::vector<ULONG> Expected(ROP4 rop4) const {
    // Starting from the old pixels makes everything outside the rectangle expected to stay as it
    // was.
    std::vector<ULONG> out = before;
    const LONG w = target.so->sizlBitmap.cx;
    for (LONG y = job.rect.top; y < job.rect.bottom; ++y)
      for (LONG x = job.rect.left; x < job.rect.right; ++x) {
        const LONG dx = x - job.rect.left, dy = y - job.rect.top;
        const ULONG d = before[static_cast<size_t>(y * w + x)];
        const ULONG s = GetPixel(source.so, job.source_at.x + dx, job.source_at.y + dy);
        const DevicePattern& pat = *job.pattern;
        const ULONG p = pat.solid ? pat.color
                                  : pat.pixels[static_cast<size_t>(Mod(y - job.brush_origin.y, pat.cy) * pat.cx +
                                                                   Mod(x - job.brush_origin.x, pat.cx))];
        const bool m = GetPixel(mask.so, job.mask_at.x + dx, job.mask_at.y + dy) != 0;
        const BYTE code = m ? ForegroundRop3(rop4) : BackgroundRop3(rop4);
        // Codes that invert an operand also set bits above the pixel's depth, so these are cut
        // off.
        out[static_cast<size_t>(y * w + x)] = rnd_test::TernaryByBits<uint32_t>(code, d, s, p) & PixelMask(format);
      }
    return out;
  }

  void Check(ROP4 rop4, BltPath path) {
    // Needed because the fixture is reused for many codes, and each blit changes the target that
    // the next expectation reads.
    SetPixels(target.so, before);
    job.rop4 = rop4;
    BltRect(job, path);
    ASSERT_EQ(Pixels(target.so), Expected(rop4)) << "format " << format << " rop4 " << std::hex << rop4;
  }
};

// Every ROP3 code at every depth, on a rectangle whose edges share bytes with
// pixels that must stay, against the truth tables.
TEST(EngRaster, EveryRop3AtEveryDepth) {
  for (ULONG format : kFormats)
    for (bool bottom_up : {false, true}) {
      RopFixture f(format, bottom_up);
      for (ULONG code = 0; code < 256; ++code) {
        // The same code in both halves means the mask plays no part, which leaves a pure ROP3.
        f.Check(code | (code << 8), BltPath::kGeneric);
        f.Check(code | (code << 8), BltPath::kChoose);
        // A failed assertion leaves Check but not this loop, so the sweep stops here at the first
        // bad code.
        if (HasFailure()) return;
      }
    }
}

// ROP4s choose the foreground code where the mask is 1 and the background
// code where it is 0.
TEST(EngRaster, MaskRop4s) {
  // 0xAACC copies the source where the mask is 1 and keeps the target where it is 0; 0xCCAA does
  // the reverse.
  std::vector<ROP4> rops = {0xAACC, 0xCCAA, 0xAAF0, 0xF0AA, 0x00FF, 0xFF00, 0x5A66, 0xB8E2};
  std::mt19937 random(46);
  for (int i = 0; i < 48; ++i) rops.push_back(random() & 0xFFFF);
  for (ULONG format : kFormats) {
    RopFixture f(format);
    for (ROP4 rop : rops) {
      f.Check(rop, BltPath::kGeneric);
      if (HasFailure()) return;
    }
  }
}

// The fast paths (solid fills, same-format copies) give what the generic path gives.
TEST(EngRaster, FastPathsMatchGeneric) {
  for (ULONG format : kFormats) {
    RopFixture f(format);
    DevicePattern solid;
    solid.color = 0x00C3A5 & PixelMask(format);
    f.job.pattern = &solid;
    // At 1 and 4 bits a pixel both runs take the generic path, as TryFastPath declines those
    // depths.
    for (ROP4 rop : {0xF0F0u, 0xCCCCu}) {
      f.Check(rop, BltPath::kChoose);
      // Saved now, because the next Check overwrites the target.
      const std::vector<ULONG> fast = Pixels(f.target.so);
      f.Check(rop, BltPath::kGeneric);
      EXPECT_EQ(Pixels(f.target.so), fast) << "format " << format << " rop " << std::hex << rop;
    }
  }
}

// A copy inside one bitmap reads every row before it is overwritten, upwards and downwards.
TEST(EngRaster, OverlappingCopyOnOneBitmap) {
  for (ULONG format : kFormats)
    for (BltPath path : {BltPath::kChoose, BltPath::kGeneric})
      for (LONG shift : {-2, 2}) {
        std::mt19937 random(7);
        OwnedSurface s;
        RandomBitmap(s, SIZEL{20, 12}, format, random);
        const std::vector<ULONG> before = Pixels(s.so);
        BltJob job;
        job.target = s.so;
        job.source = s.so;
        // Source rows 4 to 7 land on rows 6 to 9 or 2 to 5, so two rows overlap in either
        // direction. The columns also move by one.
        job.rect = RECTL{4, 4 + shift, 16, 8 + shift};
        job.source_at = POINTL{3, 4};
        job.rop4 = 0xCCCC;
        BltRect(job, path);
        // Undoes the move: each pixel must equal the old one at row y - shift and column x - 1.
        for (LONG y = job.rect.top; y < job.rect.bottom; ++y)
          for (LONG x = job.rect.left; x < job.rect.right; ++x)
            ASSERT_EQ(GetPixel(s.so, x, y), before[static_cast<size_t>((y - shift) * 20 + x - 1)])
                << "format " << format << " shift " << shift;
      }
}

// A 1-bit source goes through the translation's table into the target's colours.
TEST(EngRaster, SourceTranslatedThroughTable) {
  for (ULONG format : {BMF_4BPP, BMF_8BPP, BMF_24BPP}) {
    std::mt19937 random(3);
    OwnedSurface target, source;
    RandomBitmap(target, SIZEL{16, 2}, format, random);
    RandomBitmap(source, SIZEL{16, 2}, BMF_1BPP, random);
    // The entries are cut to the target's depth: at 8 bits a pixel they are 0x09 and 0x69.
    ULONG table[2] = {0x9 & PixelMask(format), 0x3C5A69 & PixelMask(format)};
    XLATEOBJ xlate{};
    xlate.flXlate = XO_TABLE;
    xlate.cEntries = 2;
    xlate.pulXlate = table;
    const std::vector<ULONG> before = Pixels(target.so);
    BltJob job;
    job.target = target.so;
    job.source = source.so;
    job.xlate = &xlate;
    job.rect = RECTL{1, 0, 15, 2};
    job.source_at = POINTL{1, 0};
    // Inverting needs the old target as well as the translated source, so the expected pixel is
    // the XOR of both. No mask or pattern is set, and this code reads neither.
    job.rop4 = 0x6666;  // SRCINVERT
    BltRect(job);
    for (LONG y = 0; y < 2; ++y)
      for (LONG x = 1; x < 15; ++x)
        EXPECT_EQ(GetPixel(target.so, x, y), before[static_cast<size_t>(y * 16 + x)] ^ table[GetPixel(source.so, x, y)])
            << "format " << format;
  }
}

}  // namespace
