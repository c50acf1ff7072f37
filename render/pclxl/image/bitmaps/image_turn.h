#pragma once
// Large images sent a quarter turn: the pixels turned clockwise and drawn
// on a page turned back for them, while the device context asks for it.
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;

// An image as it is about to be sent: its rows and where it goes.
struct ImageLayout {
  uint8_t* pixels = nullptr;
  uint32_t rowBytes = 0;
  uint32_t width = 0, height = 0;  // pixels sent
  POINTL position{};               // top-left corner on the page
  uint32_t destWidth = 0, destHeight = 0;
};

// With the device context's rotate flag and both sides sent above 64
// pixels: turns the pixels (8, 16, 24 or 32 bits each) into the device
// context's scratch, exchanges the sizes, moves the position into the
// turned page and sends SetPageRotation 90. 1 turned, 0 left as it was
// (not asked, too small, or the pixels could not be turned), -1 when the
// write failed.
int TurnLargeImage(XlDevData* dev, uint32_t bitsPerPixel, ImageLayout* image);
// Turns the page back after a turned image's EndImage. 0 or -1.
int EndTurnedImage(XlDevData* dev);
