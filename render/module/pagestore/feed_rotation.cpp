#include "module/pagestore/feed_rotation.h"

#include <algorithm>
#include <array>

#include "module/placement/paper_feed.h"

namespace {

// Paper codes whose sheets the mixed feed code takes one way or the other.
constexpr std::array<uint16_t, 5> kSecondKindPapers = {9, 13, 258, 283, 1};
constexpr std::array<uint16_t, 5> kFirstKindPapers = {8, 12, 257, 282, 3};

int FeedKindOfCode(uint16_t code, uint16_t paperCode) {
  switch (code) {
    case 0x0101:
    case 0x0202:
      return 1;
    case 0x0303:
    case 0x0404:
      return 2;
    case 0x0606:
      if (std::ranges::find(kSecondKindPapers, paperCode) != kSecondKindPapers.end()) return 2;
      if (std::ranges::find(kFirstKindPapers, paperCode) != kFirstKindPapers.end()) return 1;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int FeedKindFromDeviceData(DEVDATA* devdata, const FeedRequest& request) {
  if (request.paper == nullptr) return 0;
  switch (PaperFeedFits(devdata, request.paperSource, *request.paper)) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return request.paperSource != kBypassTray || request.byte438 == 1 ? 2 : 1;
    default:
      return 0;
  }
}

int PaperFeedRotation(DEVDATA* devdata, const FeedRequest& request) {
  const uint16_t paperCode = request.paper != nullptr ? request.paper->paperCode : 0;
  int feed = FeedKindOfCode(request.feedCodes[0], paperCode);
  if (feed == 0) feed = FeedKindOfCode(request.feedCodes[1], paperCode);
  if (feed == 0) feed = FeedKindFromDeviceData(devdata, request);
  if (feed == 0) return 0;
  int page = request.orientation == 1 ? 2 : 1;
  const uint16_t layoutValue = request.forceTurnedPage ? 2 : request.layoutValue;
  if (layoutValue == 2 || layoutValue == 8) page = 3 - page;
  if (feed == page) return 0;
  return feed == 2 ? 90 : 270;
}
