// Page images from outside: any bytes are read as a PNG or PNM page within
// the limits, band by band, or refused with an InputError.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "page_image.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "page_image_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    auto image = velprint::PageImageReader::Open(in, "fuzz");
    Check(image->Width() >= 1 && image->Width() <= velprint::kMaxPageImageSide, "width");
    Check(image->Height() >= 1 && image->Height() <= velprint::kMaxPageImageSide, "height");
    // A small image header may still announce many lines: stop early so
    // that one input stays quick, the band protocol is what is checked.
    velprint::ImageBand band;
    int32_t next = 0;
    while (next < 4096 && image->NextBand(64, &band)) {
      Check(band.top == next && band.lines >= 1 && band.lines <= 64, "band placement");
      Check(band.pixels.size() == static_cast<size_t>(image->Width()) * 3 * static_cast<size_t>(band.lines),
            "band size");
      next += band.lines;
    }
    Check(next <= image->Height(), "more lines than the image");
  } catch (const velprint::InputError& e) {
    Check(!e.Reason().empty(), "an error without its reason");
  }
  return 0;
}
