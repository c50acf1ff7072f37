#pragma once
// The turn a tray's feed direction asks of the page: the tray feeds its
// paper long or short edge first, the page wants to lie portrait or
// landscape, and where the two differ the page is turned by a quarter.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

struct FeedRequest {
  int32_t orientation = 0;  // 1 landscape
  const LayoutPaperRecord* paper = nullptr;
  uint16_t paperSource = 0;
  uint8_t byte438 = 0;       // the bypass tray's feed choice
  uint16_t layoutValue = 1;  // pages per sheet
  uint16_t feedCodes[2] = {};
  bool forceTurnedPage = false;  // layouts that turn the page
};

// 1 or 2 from the tray's entry in the device data for the paper; 0 when it
// says nothing.
int FeedKindFromDeviceData(DEVDATA* devdata, const FeedRequest& request);

// 0, 90 or 270 degrees.
int PaperFeedRotation(DEVDATA* devdata, const FeedRequest& request);
