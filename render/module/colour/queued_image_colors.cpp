// The held-back images of a run through the outside colour library: it
// sees every image of the run first, then converts each.
#include <algorithm>
#include <new>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/drawing/images/image_queue.h"

namespace {

constexpr int kLockFailed = -1;
constexpr int kNoMemory = -2;
constexpr int kLibraryFailed = -6;

// A queued image's pixels, locked for one pass and unlocked at its end.
class LockedImage {
 public:
  explicit LockedImage(QueuedImage* entry) : entry_(entry) { LockQueuedImage(entry_, &pixels_, &handle_); }
  ~LockedImage() {
    if (pixels_ != nullptr) UnlockQueuedImage(entry_, pixels_, handle_);
  }
  LockedImage(const LockedImage&) = delete;
  LockedImage& operator=(const LockedImage&) = delete;
  uint8_t* pixels() const { return pixels_; }

 private:
  QueuedImage* entry_;
  uint8_t* pixels_ = nullptr;
  HGLOBAL handle_ = nullptr;
};

std::size_t PixelCount(const QueuedImage& entry) { return std::size_t(entry.header.width) * entry.header.height; }

// The locked image's pixels (three bytes each) into the scratch buffer: 0,
// or why they could not be had.
int CopyPixels(const LockedImage& image, std::size_t count, std::vector<uint8_t>* scratch) {
  if (image.pixels() == nullptr) return kLockFailed;
  try {
    scratch->assign(image.pixels(), image.pixels() + count * 3);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

}  // namespace

int ConvertQueuedImageColors(ColorConversion* object, ImageQueue* queue, DEVDATA* devdata, bool keepHolding) {
  if (object == nullptr || queue == nullptr || queue->first == nullptr || object->imageSteps == 0) return 0;
  // Holding back ends only after the images held so far went through the
  // library: cleared first, the images held to a page's end would go out
  // unconverted.
  struct EndHolding {
    ColorConversion* object;
    bool keepHolding;
    ~EndHolding() {
      if (!keepHolding) object->imageSteps &= static_cast<uint16_t>(~kStepHoldBack);
    }
  } endHolding{object, keepHolding};
  const bool heldAtEntry = (object->imageSteps & kStepHoldBack) != 0 && object->qmcHandle != 0;
  const QmcFunctions& qmc = object->qmc;
  const intptr_t handle = object->qmcHandle;
  if (heldAtEntry && qmc.beginParam(handle, object->qmcMode, devdata, keepHolding ? 1 : 0) != 0)
    return kLibraryFailed;
  int result = 0;
  std::vector<uint8_t> scratch;
  // First pass: the tables, and the library sees each image.
  for (QueuedImage* entry = queue->first; entry != nullptr && result == 0; entry = entry->next) {
    LockedImage image(entry);
    const std::size_t count = PixelCount(*entry);
    result = CopyPixels(image, count, &scratch);
    if (result != 0) break;
    if (object->imageSteps & kStepTemperatureTable)
      ConvertColorsLut(object->table, scratch.data(), scratch.data(), count);
    if (object->imageSteps & kStepProfile) ConvertColorsLut(object->profile2, scratch.data(), scratch.data(), count);
    if ((object->imageSteps & kStepHoldBack) &&
        qmc.createParam(handle, scratch.data(), entry->header.width, entry->header.height) != 0)
      result = kLibraryFailed;
    std::copy(scratch.begin(), scratch.end(), image.pixels());
  }
  if (result == 0 && (object->imageSteps & kStepHoldBack)) {
    const int32_t end = qmc.endParam(handle);
    if (end == 1) object->imageSteps &= static_cast<uint16_t>(~kStepHoldBack);
    else if (end != 0) result = kLibraryFailed;
  }
  // Second pass: the library's conversion, then the adjustment matrix.
  const bool second = (object->imageSteps & (kStepHoldBack | kStepMatrix)) != 0;
  for (QueuedImage* entry = queue->first; second && entry != nullptr && result == 0; entry = entry->next) {
    LockedImage image(entry);
    const std::size_t count = PixelCount(*entry);
    result = CopyPixels(image, count, &scratch);
    if (result != 0) break;
    if (object->imageSteps & kStepHoldBack) {
      if (qmc.convert(handle, image.pixels(), scratch.data(), entry->header.width, entry->header.height) != 0) {
        result = kLibraryFailed;  // the pixels stay as they were
        break;
      }
    }
    if (object->imageSteps & kStepMatrix)
      ConvertColorsMatrix(object->imageMatrix, scratch.data(), scratch.data(), count);
    std::copy(scratch.begin(), scratch.end(), image.pixels());
  }
  // The library's parameters of this run are dropped however it ended.
  if (heldAtEntry) qmc.deleteParam(handle);
  return result;
}
