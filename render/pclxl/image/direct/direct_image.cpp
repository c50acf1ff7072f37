// The direct image transfer: the escape record read through the core's
// checked record reader, the JPEG data collected as they arrive, and the
// image written in one piece once they are all there.
#include "pclxl/image/direct/direct_image.h"

#include <new>

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/images/escape_image_record.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/image/direct/jpeg_markers.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr BYTE kOpaque = 0;
constexpr uint32_t kPageLevel = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;

bool KnownRotation(uint16_t r) { return r == 0 || r == 90 || r == 180 || r == 270; }

// The record's checks that come before anything else: -5 for what the
// transfer cannot place, -1 for data that is not JPEG, else 0.
int CheckRecord(const EscapeInput& input, EscapeImageRecord* r) {
  if (ReadEscapeImageRecord(input, r) != 0) return kDirectImageUnsupported;
  if (r->sourceX != 0 || r->sourceY != 0 || r->bitmapWidth != r->sourceWidth || r->bitmapHeight != r->sourceHeight)
    return kDirectImageUnsupported;
  if (r->compression != kEscapeBiJpeg) return kDirectImageFailed;
  if (r->first && !KnownRotation(r->rotation)) return kDirectImageUnsupported;
  if (!r->chunkFits) return kDirectImageUnsupported;
  return 0;
}

// The image's place in the page turned by its rotation.
POINTL RotatedPosition(const EscapeImageRecord& r) {
  const int32_t x = r.x, y = r.y, w = r.destWidth, h = r.destHeight;
  switch (r.rotation) {
    case 90: return {y, -x - h};
    case 180: return {-x - w, -y - h};
    case 270: return {-y - w, x};
    default: return {x, y};
  }
}

// Writes the collected image: 0, or -1 when the JPEG declares no
// components or a write failed.
int SendDirectImage(XlDevData* dev, const XlDirectImage& image) {
  int components = 0;
  if (ParseJpegComponents(image.data.data(), &components, static_cast<uint32_t>(image.data.size())) != 0 ||
      components < 1)
    return kDirectImageFailed;
  if (XlSetClipToPage(dev) < 0) return kDirectImageFailed;
  if (image.hasClip &&
      XlSetClipRectangle(dev, POINTL{image.clip.left, image.clip.top}, POINTL{image.clip.right, image.clip.bottom}) < 0)
    return kDirectImageFailed;
  // The path layer's clip no longer matches what the stream holds.
  dev->clip.kind = kClipResetPending;
  if (XlSetFillMode(dev, kXlEvenOdd) < 0 || XlSetPaintTxMode(dev, kOpaque) < 0 ||
      XlSetSourceTxMode(dev, kOpaque) < 0 || XlSetRop(dev, image.rop3) < 0)
    return kDirectImageFailed;
  if (XlSetColorSpace(dev, components == 1 ? kXlGray : kXlSRGB) < 0) return kDirectImageFailed;
  if (image.rotation != 0 && XlSetPageRotation(dev, 360 - image.rotation) < 0) return kDirectImageFailed;
  const auto length = static_cast<uint32_t>(image.data.size());
  if (XlSetCursorAt(dev, image.position) < 0 ||
      SendBeginImage(dev, kXlDirectPixel, kXl8Bit, image.sourceWidth, image.sourceHeight, image.destWidth,
                     image.destHeight) < 0 ||
      SendReadImage(dev, 0, image.sourceHeight, kXlJpegCompression, kXlJpegPadMultiple, length) < 0 ||
      PutStreamBlock(XlOutputState(dev), length, image.data.data()) < 0 || SendEndImage(dev) < 0)
    return kDirectImageFailed;
  if (image.rotation != 0 && XlSetPageRotation(dev, image.rotation) < 0) return kDirectImageFailed;
  return kDirectImageDone;
}

void ClearImage(XlDirectImage& image) {
  image.pending = false;
  image.declaredLength = 0;
  std::vector<BYTE>().swap(image.data);
}

}  // namespace

void DropPendingDirectImage(XlDevData* dev) {
  if (dev == nullptr) return;
  ClearImage(dev->directImage);
  // Its transfer ends with it: the next image starts a new one.
  EscapeState& escape = dev->escape;
  escape.currentTransfer = 0;
  escape.transferSize = escape.transferReceived = 0;
}

int IsColorJpeg(const BYTE* input, uint32_t size) {
  EscapeImageRecord r;
  if (CheckRecord(EscapeInput(input, size), &r) != 0 || !r.first || r.chunkLength == 0) return 0;
  int components = 0;
  if (ParseJpegComponents(input + r.chunkOffset, &components, r.chunkLength) != 0) return 0;
  return components > 1 ? 1 : 0;
}

int DirectImageTransfer(XlDevData* dev, const BYTE* input, uint32_t size) {
  if (dev == nullptr || input == nullptr) return kDirectImageFailed;
  EscapeImageRecord r;
  XlDirectImage& image = dev->directImage;
  if (const int checked = CheckRecord(EscapeInput(input, size), &r); checked != 0) {
    // A broken call within a transfer ends that transfer.
    if (!r.first) DropPendingDirectImage(dev);
    return checked;
  }
  JobPageState& job = dev->jobPage;
  if (job.pageColourKind == 0 && (job.jobFlags & kPageLevel) == kPageLevel && IsColorJpeg(input, size))
    job.pageColourKind = 2;

  if (r.first) {
    // An image left short is dropped; this call's transfer is already open.
    ClearImage(image);
    if (r.totalLength == 0 || r.sourceWidth == 0 || r.sourceHeight == 0) return kDirectImageFailed;
    image.pending = true;
    image.declaredLength = r.totalLength;
    image.position = RotatedPosition(r);
    image.rotation = r.rotation;
    image.hasClip = r.clip != nullptr;
    if (image.hasClip) {
      const auto s16 = [&](int i) { return static_cast<int16_t>(r.clip[2 * i] | r.clip[2 * i + 1] << 8); };
      image.clip = RECTL{s16(0), s16(1), s16(2), s16(3)};
    }
    image.rop3 = static_cast<BYTE>(r.rop >> 16);
    image.sourceWidth = r.sourceWidth;
    image.sourceHeight = r.sourceHeight;
    image.destWidth = r.destWidth;
    image.destHeight = r.destHeight;
  } else if (!image.pending) {
    return kDirectImageFailed;
  } else if (r.totalLength != image.declaredLength) {
    // A chunk of an image of another size belongs to no image here.
    DropPendingDirectImage(dev);
    return kDirectImageFailed;
  }
  const uint64_t collected = image.data.size();
  if (r.chunkLength > kDirectImageChunkLimit || collected + r.chunkLength > image.declaredLength) {
    DropPendingDirectImage(dev);
    return kDirectImageFailed;
  }
  try {
    image.data.insert(image.data.end(), input + r.chunkOffset, input + r.chunkOffset + r.chunkLength);
  } catch (const std::bad_alloc&) {
    DropPendingDirectImage(dev);
    return kDirectImageFailed;
  }
  if (image.data.size() < image.declaredLength) return kDirectImageDone;
  const int sent = SendDirectImage(dev, image);
  DropPendingDirectImage(dev);
  return sent;
}
