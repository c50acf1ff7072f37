#pragma once
// The PCL XL back end: paths as PCL XL operators (class 2.0 binding) in the
// spool buffer. Bitmaps are not drawn through it.
#include "xdriver.h"

namespace Qvpf {

class CXDriverPCL : public CXDriver {
 public:
  bool GetResolution(const XDrawContext* context, int out[2]) override;
  bool StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                  const XPenInfo* pen) override;
  bool StrokeAndFillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                         const XPenInfo* pen, const XBrushInfo* fill) override;
  bool FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) override;
  bool DrawBitmap(const XDrawContext* context, const RECT* destination, const XImage* image, uint32_t rop) override;
};

}  // namespace Qvpf
