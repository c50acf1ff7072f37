#pragma once
// The screen back end: paths and bitmaps drawn into the context's device
// context through GDI.
#include "xdriver.h"

namespace Qvpf {

class CXDriverDisp : public CXDriver {
 public:
  // The screen's pixels per inch.
  bool GetResolution(const XDrawContext* context, int out[2]) override;
  bool StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                  const XPenInfo* pen) override;
  bool StrokeAndFillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                         const XPenInfo* pen, const XBrushInfo* fill) override;
  bool FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) override;
  bool DrawBitmap(const XDrawContext* context, const RECT* destination, const XImage* image, uint32_t rop) override;
};

}  // namespace Qvpf
