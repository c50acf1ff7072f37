#pragma once
// The PCL XL module's device context: the core's record, then the fields
// the PCL XL stream layers keep per device context.
#include "context/devdata.h"
#include "image/direct_image_state.h"
#include "state/graphics_state.h"

struct OutputState;

struct XlDevData : DEVDATA {
  XlGraphicsState gs;
  XlDirectImage directImage;  // the direct image whose data are still arriving
};

// The output state of the open document, or null.
inline OutputState* XlOutputState(XlDevData* dev) { return dev == nullptr ? nullptr : dev->output.state.get(); }
