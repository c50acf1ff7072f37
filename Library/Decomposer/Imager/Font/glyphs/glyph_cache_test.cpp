/*
 * Exercises the glyph cache through its public calls, with an arena of the normal size and
 * synthetic glyphs whose byte sizes are chosen to hit particular limits. Most tests go through
 * Put, which looks a key up before inserting, the order the cache needs to learn a face. The
 * eviction tests rely on the ratio of glyph size to heap size, so a change to the arena, the
 * headers or the batch size shifts their numbers. The last test covers the conversion from bitmap
 * to runs without a cache.
 */
#include "Imager/Font/glyphs/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Imager/Font/testing/font_testing.h"

namespace {

using velgfx::font::testing::Heap;

IMG_GlyphKey CodeKey(const std::string& name, uint16_t code, int32_t height = 40) {
  static std::set<std::string> names;  // keys point at their face names
  // Elements of a std::set stay where they are when others are added, so the pointers in earlier
  // keys remain valid. The size leaves out the terminator.
  const std::string& face = *names.insert(name).first;
  IMG_GlyphKey key{};
  key.height = height;
  key.weight = 400;
  key.codeHigh = uint8_t(code >> 8);
  key.codeLow = uint8_t(code);
  key.faceNameSize = uint8_t(face.size());
  key.faceName = reinterpret_cast<const uint8_t*>(face.data());
  return key;
}

// A run image of the given rows, each with one run of the given width.
struct Runs {
  std::vector<uint16_t> counts, runs;
  IMG_GlyphImage image{};
  Runs(uint16_t rows, uint16_t runsPerRow = 1) {
    // Rows are padded to an even number: 5 becomes 6, and the extra row gets a count of 0.
    const uint16_t padded = uint16_t(rows + (rows & 1));
    counts.assign(padded, runsPerRow);
    if (rows & 1) counts.back() = 0;
    // Runs are pairs of first and last pixel, both included. Here they are one pixel wide with a
    // gap of one, so two in a row are 0,0 and 2,2.
    for (int r = 0; r < rows * runsPerRow; ++r) runs.insert(runs.end(), {uint16_t(2 * (r % runsPerRow)), uint16_t(2 * (r % runsPerRow))});
    image = IMG_GlyphImage{-3.0f, 1.0f, rows, 64, 1, 0, padded, uint16_t(rows * runsPerRow), counts.data(), runs.data(),
                           nullptr, 0};
  }
};

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // On a second SetUp within a test the vector already has this size, so the new cache is built
    // over the old one in the same memory.
    arena_.resize(IMG_GLYPHCACHE_ARENA);
    cache_ = IMG_GlyphCache_Create(heap_.memory(), arena_.data(), uint32_t(arena_.size()));
    ASSERT_NE(cache_, nullptr);
  }
  void TearDown() override { IMG_GlyphCache_Destroy(cache_); }
  // A lookup first (it learns the face), then the insert.
  IMG_GlyphImage Put(const IMG_GlyphKey& key, const IMG_GlyphImage& image) {
    IMG_GlyphImage found{}, view{};
    EXPECT_EQ(IMG_GlyphCache_Lookup(cache_, &key, &found), 0);
    EXPECT_EQ(IMG_GlyphCache_Insert(cache_, &key, &image, &view), 0);
    return view;
  }
  Heap heap_;
  std::vector<uint8_t> arena_;
  IMG_GlyphCache* cache_ = nullptr;
};

TEST(GlyphCacheCreate, ArenaSizeAndArguments) {
  Heap heap;
  std::vector<uint8_t> arena(IMG_GLYPHCACHE_MIN_ARENA);
  // One byte below the minimum is refused, while the minimum itself works.
  EXPECT_EQ(IMG_GlyphCache_Create(heap.memory(), arena.data(), IMG_GLYPHCACHE_MIN_ARENA - 1), nullptr);
  EXPECT_EQ(IMG_GlyphCache_Create(heap.memory(), nullptr, IMG_GLYPHCACHE_MIN_ARENA), nullptr);
  IMG_GlyphCache* cache = IMG_GlyphCache_Create(heap.memory(), arena.data(), IMG_GLYPHCACHE_MIN_ARENA);
  ASSERT_NE(cache, nullptr);
  IMG_GlyphImage image{};
  IMG_GlyphKey key{};
  EXPECT_EQ(IMG_GlyphCache_Lookup(nullptr, &key, &image), 1);
  EXPECT_EQ(IMG_GlyphCache_Lookup(cache, nullptr, &image), 1);
  EXPECT_EQ(IMG_GlyphCache_Insert(cache, &key, nullptr, &image), 1);
  IMG_GlyphCache_Destroy(cache);
}

TEST_F(GlyphCacheTest, NewFaceMissesThenHits) {
  const IMG_GlyphKey key = CodeKey("DejaVu Sans", 'A');
  IMG_GlyphImage found{};
  ASSERT_EQ(IMG_GlyphCache_Lookup(cache_, &key, &found), 0);
  EXPECT_EQ(found.form, -1) << "a face never seen is learnt and misses";
  Runs runs(5);
  const IMG_GlyphImage view = Put(key, runs.image);
  ASSERT_EQ(view.form, 0);
  ASSERT_EQ(IMG_GlyphCache_Lookup(cache_, &key, &found), 0);
  ASSERT_EQ(found.form, 0);
  EXPECT_EQ(found.rows, 5);
  EXPECT_EQ(found.paddedRows, 6);
  EXPECT_EQ(found.xOffset, 1.0f);
  EXPECT_EQ(found.yOffset, -3.0f);
  EXPECT_EQ(std::vector<uint16_t>(found.rowCounts, found.rowCounts + 6), runs.counts);
  // Ten numbers are five runs of two.
  EXPECT_EQ(std::vector<uint16_t>(found.runs, found.runs + 10), runs.runs);
  // Other codes, sizes and faces miss.
  for (IMG_GlyphKey other : {CodeKey("DejaVu Sans", 'B'), CodeKey("DejaVu Sans", 'A', 41), CodeKey("DejaVu Serif", 'A')}) {
    ASSERT_EQ(IMG_GlyphCache_Lookup(cache_, &other, &found), 0);
    EXPECT_EQ(found.form, -1);
  }
  // The same key again stores nothing.
  IMG_GlyphImage again{};
  EXPECT_EQ(IMG_GlyphCache_Insert(cache_, &key, &runs.image, &again), 0);
  EXPECT_EQ(again.form, -1);
  EXPECT_EQ(IMG_GlyphCache_Count(cache_), 1);
}

TEST_F(GlyphCacheTest, LargestValueStored) {
  // 40 + 2 x padded rows + 4 x runs bytes: 15,360 are kept, more are not.
  Runs limit(2553, 1);  // 40 + 5108 + 10212 = 15,360
  // 2553 rows are padded to 2554, so the two glyphs have equal row counts and differ by one run of
  // 4 bytes.
  Runs big(2554, 1);    // 40 + 5108 + 10216 = 15,364
  EXPECT_EQ(Put(CodeKey("F", 3), limit.image).form, 0);
  EXPECT_EQ(Put(CodeKey("F", 4), big.image).form, -1);
}

TEST_F(GlyphCacheTest, BitmapsBecomeRunsWhenSmaller) {
  // A 32 x 8 bitmap with one short run a row: stored as runs.
  std::vector<uint8_t> sparse(4 * 8, 0);
  // 0x40 sets the second pixel from the left, which makes the run 1 to 1. The eighth row stays
  // empty, which gives 7 runs where the limit is fewer than 8.
  for (int r = 0; r < 7; ++r) sparse[r * 4] = 0x40;  // 7 runs: fewer than 4 x 8 / 4
  IMG_GlyphImage bitmap{0, 0, 8, 32, 1, 4, 0, 0, nullptr, nullptr, sparse.data(), 1};
  const IMG_GlyphImage asRuns = Put(CodeKey("F", 'a'), bitmap);
  ASSERT_EQ(asRuns.form, 0);
  EXPECT_EQ(asRuns.runCount, 7);
  EXPECT_EQ(asRuns.runs[0], 1);
  EXPECT_EQ(asRuns.runs[1], 1);
  // A checkerboard needs more runs than the bitmap has bytes / 4: a bitmap.
  std::vector<uint8_t> busy(4 * 8, 0xAA);
  bitmap.bits = busy.data();
  const IMG_GlyphImage asBits = Put(CodeKey("F", 'b'), bitmap);
  ASSERT_EQ(asBits.form, 1);
  EXPECT_EQ(std::memcmp(asBits.bits, busy.data(), busy.size()), 0);
  // Runs win over a bitmap of the same key.
  Runs runs(3);
  IMG_GlyphImage view{};
  const IMG_GlyphKey key = CodeKey("F", 'b');
  // The form is part of the stored key, so this is a second entry and not a refused duplicate.
  EXPECT_EQ(IMG_GlyphCache_Insert(cache_, &key, &runs.image, &view), 0);
  EXPECT_EQ(view.form, 0);
  IMG_GlyphImage found{};
  IMG_GlyphCache_Lookup(cache_, &key, &found);
  EXPECT_EQ(found.form, 0);
}

TEST_F(GlyphCacheTest, FullHeapWithFewDescriptorsEvictsNothing) {
  // Values of about 10 KiB: the heap holds some 70, fewer than 100.
  Runs runs(1000, 2);
  uint16_t code = 1;
  while (Put(CodeKey("F", code), runs.image).form == 0) ++code;
  const int32_t kept = IMG_GlyphCache_Count(cache_);
  EXPECT_GT(kept, 50);
  // This is the condition that blocks eviction: a batch needs more than 100 descriptors handed
  // out.
  EXPECT_LE(IMG_GlyphCache_HandedOut(cache_), 100);
  // A code not tried before fails as well, and the count shows that nothing was dropped to make
  // room.
  EXPECT_EQ(Put(CodeKey("F", 500), runs.image).form, -1);
  EXPECT_EQ(IMG_GlyphCache_Count(cache_), kept);
  IMG_GlyphImage found{};
  const IMG_GlyphKey first = CodeKey("F", 1);
  IMG_GlyphCache_Lookup(cache_, &first, &found);
  EXPECT_EQ(found.form, 0);
}

TEST_F(GlyphCacheTest, FullHeapDropsTheOldestHundred) {
  Runs small(1), runs(1000, 2);
  // 101 small glyphs push the number of descriptors handed out past 100, so the large ones that
  // follow can trigger a batch.
  for (uint16_t code = 1; code <= 101; ++code) ASSERT_EQ(Put(CodeKey("S", code), small.image).form, 0);
  int32_t lastStored = 0, evictions = 0, previous = IMG_GlyphCache_Count(cache_);
  for (uint16_t code = 1; code <= 300; ++code) {
    // A store can fail even after a batch: 100 small glyphs of 4 units free 400, but a large one
    // needs 629. The next insert then drops another batch.
    if (Put(CodeKey("B", code), runs.image).form == 0) lastStored = code;
    const int32_t count = IMG_GlyphCache_Count(cache_);
    if (count < previous) {
      ++evictions;
      // A batch stops when the cache is empty, hence the floor of 0. The new glyph adds one if it
      // found room.
      EXPECT_EQ(count, std::max(previous - 100, 0) + (lastStored == code ? 1 : 0)) << "a batch of 100";
    }
    previous = count;
  }
  EXPECT_GT(evictions, 1);
  EXPECT_EQ(lastStored, 300) << "after a batch the newest glyph fits";
  IMG_GlyphImage found{};
  const IMG_GlyphKey oldest = CodeKey("S", 1), newest = CodeKey("B", 300);
  IMG_GlyphCache_Lookup(cache_, &oldest, &found);
  EXPECT_EQ(found.form, -1) << "first in, first out";
  IMG_GlyphCache_Lookup(cache_, &newest, &found);
  EXPECT_EQ(found.form, 0);
  // 1000 rows of two runs: the entry is whole after the many reuses of the heap.
  EXPECT_EQ(found.runCount, 2000);
}

TEST_F(GlyphCacheTest, FaceTableFullOrNameTooLongLeavesGlyphsUncached) {
  Runs runs(2);
  std::vector<std::string> faces;
  for (int i = 0; i < IMG_GLYPHCACHE_FACES; ++i) faces.push_back("Face " + std::to_string(i));
  // The 256 names fill the table exactly; a repeated face takes no new place.
  for (const std::string& face : faces) EXPECT_EQ(Put(CodeKey(face, 'x'), runs.image).form, 0) << face;
  EXPECT_EQ(Put(CodeKey("One face too many", 'x'), runs.image).form, -1);
  EXPECT_EQ(Put(CodeKey(faces[0], 'y'), runs.image).form, 0) << "known faces still work";
  const std::string longName(65, 'L');
  // A fresh cache has an empty face table, so the failure below comes from the length of the name
  // and not from a full table. The old cache has to go first, since SetUp writes over the arena it
  // lives in.
  GlyphCacheTest::TearDown();
  GlyphCacheTest::SetUp();
  EXPECT_EQ(Put(CodeKey(longName, 'x'), runs.image).form, -1);
  // 64 bytes fill a table entry completely, with no zero after the name.
  EXPECT_EQ(Put(CodeKey(std::string(64, 'L'), 'x'), runs.image).form, 0);
  // Data glyphs never touch the face table.
  const IMG_GlyphKey data = IMG_GlyphKey_ForData(7, 1, 0, 0, 1, 0);
  EXPECT_EQ(Put(data, runs.image).form, 0);
  // A quarter turn under the same id lands in the same bucket, and the matrix words in the key
  // keep the two apart.
  const IMG_GlyphKey turned = IMG_GlyphKey_ForData(7, 0, 1, -1, 0, 0);
  IMG_GlyphImage found{};
  IMG_GlyphCache_Lookup(cache_, &turned, &found);
  EXPECT_EQ(found.form, -1) << "another matrix is another glyph";
}

TEST(GlyphRuns, FromBitmap) {
  Heap heap;
  // Rows: "..###..#", "########", "........" (3 rows: padded to 4).
  const uint8_t bits[] = {0x39, 0xFF, 0x00};
  const IMG_GlyphImage bitmap{2, -5, 3, 8, 1, 1, 0, 0, nullptr, nullptr, const_cast<uint8_t*>(bits), 1};
  IMG_GlyphImage runs{};
  // 1 byte x 3 rows / 4 = 0 runs allowed: gives up.
  EXPECT_EQ(IMG_GlyphRuns_FromBitmap(heap.memory(), &bitmap, &runs), 1);
  std::vector<uint8_t> wide(4 * 5, 0);  // 32 x 5: fewer than 5 runs
  // Rows are now 4 bytes long, so the second row starts at index 4. The limit is 4 x 5 / 4 = 5,
  // and 3 runs stay under it.
  wide[0] = 0x39, wide[4] = 0xFF;
  const IMG_GlyphImage wider{2, -5, 5, 32, 1, 4, 0, 0, nullptr, nullptr, wide.data(), 1};
  ASSERT_EQ(IMG_GlyphRuns_FromBitmap(heap.memory(), &wider, &runs), 0);
  EXPECT_EQ(runs.form, 0);
  EXPECT_EQ(runs.paddedRows, 6);
  // Five rows padded to 6, with 0 for the empty rows and for the padding.
  EXPECT_EQ(std::vector<uint16_t>(runs.rowCounts, runs.rowCounts + 6), (std::vector<uint16_t>{2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint16_t>(runs.runs, runs.runs + 6), (std::vector<uint16_t>{2, 4, 7, 7, 0, 7}));
  // Counts and runs are one block, so this single call releases both.
  IMG_Memory_Free(heap.memory(), runs.rowCounts);
}

}  // namespace
