#pragma once
// The PCL XL module's device context: the core's record, then the fields
// the PCL XL stream layers keep per device context.
#include "context/devdata.h"
#include "state/graphics_state.h"

struct OutputState;

struct XlDevData : DEVDATA {
  OutputState* output = nullptr;  // the job's output state; null outside a job
  XlGraphicsState gs;
};
