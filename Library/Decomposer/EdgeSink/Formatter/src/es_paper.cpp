// The paper-size code of a page: its size in pixels matched, five per cent
// either way, against standard papers at the page's resolution.
#include "EdgeSink/src/es_internal.h"

namespace {

struct Paper {
  int32_t width;
  int32_t height;
};

// At 600 dpi; the code follows from the place.
constexpr Paper kFirst[10] = {{7016, 9921}, {9921, 7016}, {4961, 7016}, {7016, 4961}, {6071, 8598},
                              {8598, 6071}, {3508, 4961}, {4961, 3508}, {4299, 6071}, {6071, 4299}};
constexpr Paper kSecond[8] = {{5100, 8400}, {8400, 5100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {5100, 6600}, {6600, 5100}};
constexpr uint8_t kNoMatch = 6;

bool Within(int32_t size, int32_t nominal, float scale) {
  const float low = float(double(nominal) * 0.95 * double(scale));
  const float high = float(double(nominal) * 1.05 * double(scale));
  const float s = float(size);
  return low <= s && s <= high;
}

}  // namespace

uint8_t ES_Paper_GetSizeCode(int32_t resolutionX, int32_t resolutionY, int32_t width, int32_t height) {
  const float sx = float(resolutionX) / 600.0f;
  const float sy = float(resolutionY) / 600.0f;
  for (int32_t i = 0; i < 10; ++i)
    if (Within(width, kFirst[i].width, sx) && Within(height, kFirst[i].height, sy)) return uint8_t(i + 3);
  for (int32_t i = 0; i < 8; ++i)
    if (Within(width, kSecond[i].width, sx) && Within(height, kSecond[i].height, sy)) return uint8_t(i + 37);
  return kNoMatch;
}
