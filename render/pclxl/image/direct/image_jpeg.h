#pragma once
// The JPEG route of an image: the whole image as one baseline JPEG block,
// taken only when it codes smaller than the raw rows.
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;
struct ImageBlockState;

// Image kinds of ImageHeader.
enum : uint8_t { kImageGray = 3, kImageRgb = 4, kImageIndexedGray = 10, kImageIndexed = 11 };
// Codec status of ImageHeader.
enum : uint8_t { kCodecNotCoded = 1, kCodecJpeg = 4 };

// The description of a prepared image that the JPEG route reads.
struct ImageHeader {
  uint8_t kind = kImageRgb;
  uint8_t bitsPerPixel = 24;
  uint16_t sourceWidth = 0;
  uint16_t sourceHeight = 0;
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  uint8_t codecStatus = kCodecNotCoded;
  // Indexed grey: one grey byte an entry, the lookup of the JPEG route.
  const BYTE* palette = nullptr;
  uint32_t paletteEntries = 0;
};

// The job's compression mode, kept with the image scratch file.
enum : uint8_t { kXlJobCompressionNone = 1, kXlJobCompressionJpeg = 4, kXlJobCompressionLossless = 7 };
// The mode for setting 330 (0 none, 2 JPEG, any other lossless); none
// while the device context may not compress.
uint8_t XlCompressionModeForSetting(int32_t setting, bool noCompression);
// The mode of the device context's image scratch file; none without one.
uint8_t XlJobCompressionMode(const XlDevData* dev);

// Results of WriteImageJpeg.
enum : int { kJpegFailed = 0, kJpegSent = 1, kJpegDeclined = 2 };

// `pixels`: rows of (width x bits + 7) / 8 bytes, RGB pixels in the
// stream's order (red first). Sends the image as cursor, colour space, BeginImage and one JPEG
// ReadImage block (the caller sends EndImage), or declines before
// anything is written (the caller sends the rows another way). Failed: a
// fatal coder status, or a write that failed once output began (the image
// is then left open and must not be continued).
int WriteImageJpeg(XlDevData* dev, ImageHeader* header, ImageBlockState* state, const BYTE* pixels);
