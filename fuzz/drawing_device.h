#pragma once
// A device context with an open page whose composer calls a graphics
// library that accepts everything, for the drawing targets.
#include <memory>

#include "module/context/devdata.h"
#include "module/drawing/images/image_queue.h"
#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"

class FuzzDrawingDevice {
 public:
  FuzzDrawingDevice() {
    session_.functions = std::make_unique<RQFunctionTable>();
    RQFunctionTable& t = *session_.functions;
    t.InitClip = [](RQ_Handle*) { return 0; };
    t.SetRectangleClip = [](RQ_Handle*, int16_t, const int*, const int*) { return 0; };
    t.SetRopMode = [](RQ_Handle*, int, int) { return 0; };
    t.DrawImage = [](RQ_Handle*, float, float, float, float, float, float, float, float, int16_t, int16_t, int, int,
                     int, int, int16_t, int16_t, uint16_t, uint16_t, const uint8_t*, int16_t, int16_t, int16_t,
                     uint32_t, const uint8_t*, const uint8_t*, const char*) { return 0; };
    static int handle;
    session_.handle = reinterpret_cast<RQ_Handle*>(&handle);
    devdata_.output.state.reset(new OutputState);
    devdata_.output.state->mode = kOutputDirect;
    devdata_.output.state->session = &session_;
    devdata_.output.composer.reset(new PageComposer);
    devdata_.output.composer->output = devdata_.output.state.get();
    CreateImageQueue(&devdata_);
  }
  ~FuzzDrawingDevice() {
    FreeImageQueue(&devdata_);
    devdata_.output.state->session = nullptr;
  }
  FuzzDrawingDevice(const FuzzDrawingDevice&) = delete;
  FuzzDrawingDevice& operator=(const FuzzDrawingDevice&) = delete;

  DEVDATA* devdata() { return &devdata_; }

 private:
  GraphicsSessionBlock session_;
  DEVDATA devdata_;
};
