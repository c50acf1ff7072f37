#pragma once
// One drawing run of the mini-GDI: the back end of a device-context object,
// the transform from logical to device units, and the drawing calls.
#include <memory>

#include "mini_dc.h"
#include "mini_objects.h"
#include "velwin/gdi_path.h"

namespace Qvpf {

class CBitmap;

class CGraphics {
 public:
  // Starts the run: the token records the device-context object.
  explicit CGraphics(CDC* dc);
  ~CGraphics();
  CGraphics(const CGraphics&) = delete;
  CGraphics& operator=(const CGraphics&) = delete;

  bool DrawPath(CPen& pen, CPath& path);
  bool FillPath(CBrush& brush, CPath& path);
  bool DrawBitmap(CBitmap& bitmap, const RECT& box);
  // The transform followed by a scaling; false (unchanged) for a factor of 0.
  bool Scale(float sx, float sy);
  bool Translate(float dx, float dy);
  // a followed by b.
  static XFORM Compose(const XFORM& a, const XFORM& b);

  XFORM transform{1, 0, 0, 1, 0, 0};
  int resolution[2] = {0, 0};
  IXDriver* driver() { return driver_.get(); }

 private:
  // The points through the transform into device units, as the device
  // context maps them.
  void Map(XPathPoint* points, size_t count);

  CDC* dc_;
  std::unique_ptr<IXDriver> driver_;
  XDrawContext context_{};
  XBrushInfo penColor_{};
  XPenInfo pen_{};
  XBrushInfo fill_{};
  XPath points_;
};

}  // namespace Qvpf
