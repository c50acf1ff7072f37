// The queue of held-back images: order, clips, removal rules and the flush.
#include "module/drawing/images/image_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/drawing/drawing_test_fixture.h"
#include "module/job/job_flow.h"

namespace drawing_test {
namespace {

// The tests fill the queue through Queue, which plays the caller's side of QueueImage: it
// allocates and locks a movable block and still owns it if queueing is refused. The single pixel
// repeats one value in its three bytes, so the recorded data shows which image was sent. From
// there the tests either work on the entries directly or run FlushImageQueue and check what
// reached the library and what is left queued.
class ImageQueueTest : public DrawingFixture {
 protected:
  // Queues a 1 x 1 RGB image whose one pixel is `value`.
  int Queue(uint8_t value, CLIPOBJ* clip = nullptr, RECTL dest = {0, 0, 1, 1}) {
    ComposerImageHeader header;
    header.width = header.height = 1;
    header.imageKind = 2;
    header.colourFormat = 4;
    header.bitsPerComponent = 8;
    header.compression = 1;
    header.imageFlag = 1;
    header.matrix = {1, 0, 0, 1, 0, 0};
    header.x = static_cast<float>(dest.left);
    header.dataLength = 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    auto* pixels = static_cast<uint8_t*>(GlobalLock(block));
    pixels[0] = pixels[1] = pixels[2] = value;
    const int result = QueueImage(ImageQueueOf(devdata_.get()), clip, dest, &header, &pixels, &block);
    // On refusal ownership has not moved, so the block is released here; after success freeing it
    // would destroy data the queue still needs.
    if (result != kQueueImageQueued) {
      GlobalUnlock(block);
      GlobalFree(block);
    } else {
      EXPECT_EQ(pixels, nullptr);
      EXPECT_EQ(block, nullptr);
    }
    return result;
  }
  ImageQueue* queue() { return ImageQueueOf(devdata_.get()); }
};

TEST_F(ImageQueueTest, HeldImagesGoOutInDrawingOrderWithTheirClips) {
  CLIPOBJ rect{};
  rect.iDComplexity = DC_RECT;
  rect.rclBounds = {0, 0, 50, 60};
  ASSERT_EQ(Queue(1, &rect, {10, 10, 90, 90}), 0);
  // Without a clip object the image is held with no clip.
  ASSERT_EQ(Queue(2, nullptr, {20, 0, 21, 1}), 0);
  CLIPOBJ trivial{};
  trivial.iDComplexity = DC_TRIVIAL;
  ASSERT_EQ(Queue(3, &trivial, {30, 0, 31, 1}), 0);
  EXPECT_EQ(queue()->count, 3);
  // The caller's clip changes after queueing; the copy is what counts.
  rect.rclBounds = {0, 0, 1, 1};
  ClearCalls();
  ASSERT_EQ(FlushImageQueue(devdata_.get(), true), 0);
  // The flush sets raster mode 0xCC (204) for each entry, yet one Rop line is expected because the
  // mode does not change between images. The second image has no clip, so InitClip must lift the
  // first one's rectangle.
  const std::vector<std::string> expected = {
      "Rop 2 204",
      "InitClip",
      "RectClip 0 0 50 60",
      "Image 10 0 1x1 matrix 1 0 0 1 format 4 bits 8 entries 0",
      "InitClip",
      "Image 20 0 1x1 matrix 1 0 0 1 format 4 bits 8 entries 0",
      // A trivial clip after no clip changes nothing.
      "Image 30 0 1x1 matrix 1 0 0 1 format 4 bits 8 entries 0",
  };
  EXPECT_EQ(Calls(), expected);
  ASSERT_EQ(g_library.images.size(), 3u);
  // Image i was queued with the value i + 1, so the first must arrive as the bytes 1, 1, 1.
  for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(g_library.images[i], std::vector<uint8_t>(3, i + 1));
  EXPECT_EQ(queue()->count, 0);
  EXPECT_EQ(queue()->first, nullptr);
}

TEST_F(ImageQueueTest, OnlyTheEndsCanBeRemoved) {
  for (uint8_t i = 1; i <= 3; ++i) ASSERT_EQ(Queue(i), 0);
  QueuedImage* first = queue()->first;
  QueuedImage* middle = first->next;
  QueuedImage* last = queue()->last;
  EXPECT_EQ(RemoveQueuedImage(queue(), middle, 1), -1);
  EXPECT_EQ(queue()->count, 3);
  // Dropping the tail and then the head must also clear the links of middle that pointed to the
  // deleted entries.
  EXPECT_EQ(RemoveQueuedImage(queue(), last, 1), 0);
  EXPECT_EQ(queue()->last, middle);
  EXPECT_EQ(middle->next, nullptr);
  EXPECT_EQ(RemoveQueuedImage(queue(), first, 1), 0);
  EXPECT_EQ(queue()->first, middle);
  EXPECT_EQ(middle->previous, nullptr);
  // With both neighbours gone, middle is first and last at once, so its removal must clear both
  // ends.
  EXPECT_EQ(RemoveQueuedImage(queue(), middle, 1), 0);
  EXPECT_EQ(queue()->count, 0);
  EXPECT_EQ(queue()->first, nullptr);
  EXPECT_EQ(queue()->last, nullptr);
  EXPECT_EQ(RemoveQueuedImage(queue(), nullptr, 1), 0);  // empty queue
}

TEST_F(ImageQueueTest, LockingTwiceGivesOnePointerAndUnlockChecksThePair) {
  ASSERT_EQ(Queue(7), 0);
  QueuedImage* entry = queue()->first;
  uint8_t* a = nullptr;
  uint8_t* b = nullptr;
  HGLOBAL ha = nullptr, hb = nullptr;
  ASSERT_EQ(LockQueuedImage(entry, &a, &ha), 0);
  ASSERT_EQ(LockQueuedImage(entry, &b, &hb), 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 7);
  // The pointer matches but the handle does not; the entry has to stay locked so that the correct
  // pair still works afterwards.
  EXPECT_EQ(UnlockQueuedImage(entry, a, nullptr), -1);
  EXPECT_EQ(UnlockQueuedImage(entry, a, ha), 0);
  EXPECT_EQ(entry->lockedPixels, nullptr);
  // Unlocking gives up the address only; the entry still owns the block.
  EXPECT_EQ(entry->pixels, ha);
  // The outputs start with non-null values to show that a failed lock clears them.
  uint8_t* none = a;
  HGLOBAL noHandle = ha;
  EXPECT_EQ(LockQueuedImage(nullptr, &none, &noHandle), -1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(noHandle, nullptr);
}

TEST_F(ImageQueueTest, UnkeepableClipsAndMissingHeadersAreNotQueued) {
  CLIPOBJ complex{};
  complex.iDComplexity = DC_COMPLEX;
  EXPECT_EQ(Queue(1, &complex), kQueueImageFailed);
  CLIPOBJ odd{};
  // This value matches none of the complexities CopyClipForQueue handles, so its default case
  // refuses the clip.
  odd.iDComplexity = 2;
  EXPECT_EQ(Queue(1, &odd), kQueueImageFailed);
  uint8_t* pixels = nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
  // A null header is rejected before the block is touched, so the handle stays set and the test
  // frees it.
  EXPECT_EQ(QueueImage(queue(), nullptr, RECTL{}, nullptr, &pixels, &block), kQueueImageFailed);
  EXPECT_NE(block, nullptr);
  GlobalFree(block);
  EXPECT_EQ(queue()->count, 0);
}

// A flush that fails at one image throws every held image away.
TEST_F(ImageQueueTest, AFailedFlushEmptiesTheQueue) {
  ASSERT_EQ(Queue(1), 0);
  ASSERT_EQ(Queue(2), 0);
  session_->functions->DrawImage = [](RQ_Handle*, float, float, float, float, float, float, float, float, int16_t,
                                      int16_t, int, int, int, int, int16_t, int16_t, uint16_t, uint16_t,
                                      const uint8_t*, int16_t, int16_t, int16_t, uint32_t, const uint8_t*,
                                      const uint8_t*, const char*) { return -1; };
  // OutputQueuedImages stops at the first image and leaves both entries queued, so the empty queue
  // checked below shows that the flush discards them itself.
  EXPECT_EQ(FlushImageQueue(devdata_.get(), true), -1);
  EXPECT_EQ(queue()->count, 0);
  EXPECT_EQ(queue()->first, nullptr);
}

}  // namespace
}  // namespace drawing_test
