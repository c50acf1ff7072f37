// The raster manager: the pattern cache, colour reduction, where images are
// kept, the band budget, and saving and restoring a raster through files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PageManager/dlist/pm_dl_raster_manager.h"
#include "PageManager/testing/pm_fixture.h"

namespace {

using pm_testing::PageTest;

// Runs the raster manager that the page fixture's generator owns, on a page opened at 300 by 300.
// The tests call the manager directly and look into its entries, bands and file size, so they
// depend on its layout as well as on its results. A result of 0 with a null entry means no room
// for now, while 1 means refused, and the tests check the two separately.
class Rasters : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Open(300, 300);  // W = 401: a band budget of 401 x 192 bytes
    m_ = Generator()->rasters;
  }
  PM_DLRasterManager* m_ = nullptr;
};

TEST_F(Rasters, PatternCacheAndColourReduction) {
  std::vector<uint8_t> data(16, 0xFF);
  const PM_DLPatternDesc mask{3, 2, 4, 4, 0, 0x10203000u, 0, data.data(), -1};
  PM_DLRaster* a = nullptr;
  PM_DLRaster* b = nullptr;
  PM_DLRaster* c = nullptr;
  ASSERT_EQ(PM_DLRasterManager_AddPattern(m_, &mask, &a, 0xF0), 0);
  ASSERT_NE(a, nullptr);
  // Without an id the pattern is found in the shared last slot by comparing the description and
  // all 16 bytes.
  ASSERT_EQ(PM_DLRasterManager_AddPattern(m_, &mask, &b, 0xF0), 0);
  EXPECT_EQ(a, b) << "the same id-less pattern again";
  // This entry takes over the slot, but the first one stays in the list, so a can still be read
  // below.
  ASSERT_EQ(PM_DLRasterManager_AddPattern(m_, &mask, &c, 0x5A), 0);
  EXPECT_NE(a, c) << "another raster operation";
  EXPECT_EQ(a->pattern.originX, 3);
  EXPECT_EQ(a->pattern.firstColour[1], 0x20);
  // A colour pattern of one colour becomes two-colour with equal colours.
  std::vector<uint8_t> colour;
  // Six pixels of four bytes, for a pattern of 3 by 2.
  for (int i = 0; i < 6; ++i) colour.insert(colour.end(), {0x12, 0x34, 0x56, 0x00});
  const PM_DLPatternDesc flat{0, 0, 3, 2, 2, 0, 0, colour.data(), 7};
  PM_DLRaster* d = nullptr;
  ASSERT_EQ(PM_DLRasterManager_AddPattern(m_, &flat, &d, 0xF0), 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->kind, 1);
  // No second colour was found, so the second is a copy of the first and every pixel is marked as
  // first.
  EXPECT_EQ(std::memcmp(d->pattern.firstColour, d->pattern.secondColour, 4), 0);
  EXPECT_EQ(d->pattern.firstColour[0], 0x12);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d->pattern.data[i], 0xFF);
  // Refused descriptions.
  testing::internal::CaptureStdout();
  PM_DLPatternDesc bad = mask;
  // One more than the page width, the smallest width refused.
  bad.width = 301;
  EXPECT_EQ(PM_DLRasterManager_AddPattern(m_, &bad, &b, 0xF0), 1);
  bad = mask;
  bad.kind = 3;
  EXPECT_EQ(PM_DLRasterManager_AddPattern(m_, &bad, &b, 0xF0), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(Rasters, ImagesInMemoryBelowTheThresholdElseInTheFile) {
  PM_DLRaster* e = nullptr;
  // One row at a byte a pixel, one byte short of the threshold; the 768 palette bytes come on top
  // and do not count.
  PM_Image below{0, -500, 16383, 1, 16383, 1, 2, 0, {}};  // 16383 bytes, above the page
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &below, &e, 12, nullptr), 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(below.answer.inFile, 0u);
  EXPECT_EQ(e->image.fileOffset, -1);
  EXPECT_EQ(e->image.palette, below.answer.buffer) << "palette first, then the pixels";
  EXPECT_EQ(e->image.data, below.answer.buffer + 768);
  EXPECT_EQ(m_->bands[0].images, 0) << "an image above the page takes no band budget";
  PM_Image at{0, -500, 16384, 1, 16384, 1, 2, 0, {}};
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &at, &e, 12, nullptr), 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(at.answer.inFile, 1u);
  // The image before went to memory and took nothing from the file, so this one starts at offset
  // 0.
  EXPECT_EQ(e->image.fileOffset, 0);
  EXPECT_EQ(m_->imageFileSize, 16384);
  testing::internal::CaptureStdout();
  PM_Image bad{0, 0, 10, 10, 20, 10, 0, 0, {}};  // destination smaller than the source
  EXPECT_EQ(PM_DLRasterManager_AddImage(m_, &bad, &e, 12, nullptr), 1);
  // 3 is not among the accepted formats 0, 1, 2 and 16.
  bad = PM_Image{0, 0, 10, 10, 10, 10, 3, 0, {}};
  EXPECT_EQ(PM_DLRasterManager_AddImage(m_, &bad, &e, 12, nullptr), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(Rasters, TheBandBudget) {
  // 401 x 192 = 76992 bytes a band; 15 rows of 1000 pixels take 60000.
  PM_DLRaster* e = nullptr;
  PM_Image first{0, 0, 1000, 15, 1000, 15, 16, 0, {}};
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &first, &e, 12, nullptr), 0);
  ASSERT_NE(e, nullptr);
  PM_Image second = first;
  // 60000 + 60000 = 120000 exceeds 76992 and the band is already in use, so the call succeeds
  // without an entry.
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &second, &e, 12, nullptr), 0);
  EXPECT_EQ(e, nullptr) << "the band cannot take both";
  // Alone in its bands an image too large for the budget is clamped to it.
  PM_Image alone{0, 100, 2000, 10, 2000, 10, 16, 0, {}};
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &alone, &e, 12, nullptr), 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(m_->bands[100 / 16].inUse, m_->bandBudget);
}

TEST_F(Rasters, SaveAndRestoreThroughFiles) {
  std::vector<uint8_t> data(6);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 40);
  const PM_DLPatternDesc pattern{1, 1, 3, 2, 1, 0xFF000000u, 0x00FF0000u, data.data(), 4};
  PM_DLRaster* p = nullptr;
  ASSERT_EQ(PM_DLRasterManager_AddPattern(m_, &pattern, &p, 0xF0), 0);
  PM_Image image{0, 0, 4, 2, 4, 2, 0, 0, {}};  // 24 bytes in memory
  PM_DLRaster* e = nullptr;
  ASSERT_EQ(PM_DLRasterManager_AddImage(m_, &image, &e, 0xF0, p), 0);
  // AddImage only reserves the room, so the pixels have to be filled in before the save reads
  // them.
  for (int i = 0; i < 24; ++i) image.answer.buffer[i] = static_cast<uint8_t>(100 + i);
  ASSERT_EQ(PM_DLRasterManager_SaveImage(m_, e), 0);
  // Frees e and p; from here on only the two saved files hold the raster.
  ASSERT_EQ(PM_DLRasterManager_Reset(m_), 0);
  PM_DLRaster* back = nullptr;
  ASSERT_EQ(PM_DLRasterManager_RestoreImage(m_, &back), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->image.fileOffset, 0) << "restored into the image file at its start";
  ASSERT_NE(back->image.pattern, nullptr);
  // The pattern came back through RestoreImage alone, without a separate call.
  EXPECT_EQ(std::memcmp(back->image.pattern->pattern.data, data.data(), data.size()), 0);
  std::vector<uint8_t> pixels(24);
  // The restore leaves the file position behind the 24 bytes it wrote.
  ASSERT_EQ(IMG_File_Seek(memory_, m_->imageFile, 0, SEEK_SET), 0);
  ASSERT_EQ(IMG_File_Read(memory_, pixels.data(), 1, 24, m_->imageFile), 24u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(pixels[static_cast<size_t>(i)], 100 + i);
  testing::internal::CaptureStdout();
  // The first restore closed the saved file and cleared its pointer, so a second one is refused.
  EXPECT_EQ(PM_DLRasterManager_RestoreImage(m_, &back), 1) << "nothing saved any more";
  testing::internal::GetCapturedStdout();
}

}  // namespace
