// Walks JPEG markers from SOI to the first frame header, reading only the
// bytes that are there.
#include "pclxl/image/direct/jpeg_markers.h"

namespace {

constexpr BYTE kMarker = 0xFF;
constexpr BYTE kSoi = 0xD8;
constexpr BYTE kEoi = 0xD9;
// A frame header: marker, length, precision, height, width, then the
// component count.
constexpr uint32_t kComponentsAfterMarker = 9;

bool IsStartOfFrame(BYTE m) {
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) || (m >= 0xCD && m <= 0xCF);
}

bool IsRestart(BYTE m) { return m >= 0xD0 && m <= 0xD7; }

}  // namespace

int ParseJpegComponents(const BYTE* data, int* components, uint32_t size) {
  if (data == nullptr || components == nullptr || size < 2 || data[0] != kMarker || data[1] != kSoi) return -1;
  int seen = 0;
  uint64_t at = 2;
  while (at + 1 < size) {
    if (data[at] != kMarker) {
      ++at;  // entropy-coded bytes between markers
      continue;
    }
    const BYTE m = data[at + 1];
    if (m == 0x00 || m == kMarker) {
      at += m == 0x00 ? 2 : 1;  // a stuffed zero, or fill bytes before a marker
      continue;
    }
    if (m == kSoi || m == kEoi) return seen | kJpegSawEnd;
    if (IsRestart(m)) {
      seen |= kJpegSawRestart;
      at += 2;
      continue;
    }
    if (IsStartOfFrame(m)) {
      if (at + kComponentsAfterMarker >= size) return -1;
      *components = data[at + kComponentsAfterMarker];
      return 0;
    }
    if (at + 3 >= size) return -1;
    const uint32_t length = uint32_t{data[at + 2]} << 8 | data[at + 3];
    if (length < 2) return -1;
    seen |= kJpegSawSegment;
    at += 2 + uint64_t{length};
  }
  return -1;
}
