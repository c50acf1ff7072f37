#include "pclxl/image/bitmaps/image_turn.h"

#include <utility>

#include "module/colour/colour_detection.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/geometry/coordinate_frame.h"

namespace {

constexpr uint32_t kSmallestTurnedSide = 65;

}  // namespace

int TurnLargeImage(XlDevData* dev, uint32_t bitsPerPixel, ImageLayout* image) {
  if (dev == nullptr || image == nullptr || !dev->rotateImages) return 0;
  if (image->width < kSmallestTurnedSide || image->height < kSmallestTurnedSide) return 0;
  uint8_t* turned = nullptr;
  if (RotateImageBuffer(&dev->rotation, image->width, image->height, image->rowBytes, bitsPerPixel, image->pixels,
                        &turned) != 0)
    return 0;
  // The page turned by 90 degrees maps (x, y) to (y, -x): the image's
  // top-left corner there is the bottom-left corner of its place.
  const POINTL corner{-(image->position.y + static_cast<LONG>(image->destHeight)), image->position.x};
  image->pixels = turned;
  image->rowBytes = image->height * (bitsPerPixel / 8);
  std::swap(image->width, image->height);
  std::swap(image->destWidth, image->destHeight);
  image->position = corner;
  return XlSetPageRotation(dev, 90) < 0 ? -1 : 1;
}

int EndTurnedImage(XlDevData* dev) { return XlSetPageRotation(dev, 270) < 0 ? -1 : 0; }
