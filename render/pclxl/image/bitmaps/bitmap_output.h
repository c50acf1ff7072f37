#pragma once
// Source bitmaps of bit-block transfers sent as PCL XL images.
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;

// The top-left corner and size of a destination rectangle given in any
// direction, and the mirror flags of the directions it was given in.
struct NormalizedDestination {
  POINTL position{};
  uint32_t width = 0, height = 0;
  int mirror = 0;
};
NormalizedDestination NormalizeDestination(const RECTL& destination);

// A one-bit image with a two-colour palette: for a 1-bit source its
// entries white where the translation gives white, else black; deeper
// sources are reduced to one bit, set where white. Run-length coded in
// the lossless job mode. 1 when sent, or nothing to send (an empty
// destination or source size); 0 when the rows could not be had, a size
// does not fit the image operators, or a write failed.
int SendMonochromeImage(XlDevData* dev, SURFOBJ* source, SIZEL outputSize, POINTL origin, const RECTL& destination,
                        XLATEOBJ* translation);

// A source bitmap as a PCL XL image: 1-, 4- and 8-bit sources indexed with
// a palette from the translation (grey when the palette is only black and
// white and the image is not JPEG-eligible), deeper ones 24-bit RGB; the
// page's colour check first; in the JPEG job mode an eligible image tries
// the JPEG route, in the lossless mode rows are run-length (grey) or delta
// row (colour) coded. 1 when sent (or nothing to send), 0 when not or when
// a write failed.
// `sourceSize`: the source rectangle; with an active down-sampling record
// the image goes out at the record's output size. While the colour
// library holds images back, a direct image is queued with its clip
// instead (1).
struct DownsampleRecord;
int SendBitmapImage(XlDevData* dev, SURFOBJ* source, SIZEL sourceSize, POINTL origin, const RECTL& destination,
                    XLATEOBJ* translation, bool jpegEligible, DownsampleRecord* downsample = nullptr,
                    CLIPOBJ* clip = nullptr);
