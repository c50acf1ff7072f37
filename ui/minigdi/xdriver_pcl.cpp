// The PCL XL back end.
#include "xdriver_pcl.h"

#include "pclxl/encoder/xl_tags.h"

namespace Qvpf {

namespace {

// Collects the operator stream in memory. In PCL XL the operands come first: a typed value, then
// its attribute, and the operator after them.
struct Bytes {
  std::vector<uint8_t> v;
  void Put(std::initializer_list<uint8_t> b) { v.insert(v.end(), b); }
  // Coordinates and widths go out as their low 16 bits, little-endian.
  void Put16(int32_t n) {
    // Low byte first: 258 gives 02 01, -1 gives FF FF.
    v.push_back(uint8_t(n & 0xFF));
    v.push_back(uint8_t((n >> 8) & 0xFF));
  }
  void Point(uint8_t attribute, const XPathPoint& p) {
    v.push_back(kXlSInt16XY);
    Put16(p.x);
    Put16(p.y);
    Put({kXlAttrUByte, attribute});
  }
  // A COLORREF holds red in its low byte, so shifting by 0, 8 and 16 writes red, green, blue.
  void Rgb(COLORREF c) { Put({kXlUByteArray, kXlUByte, 3, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)}); }
};

}  // namespace

bool CXDriverPCL::GetResolution(const XDrawContext* context, int out[2]) {
  return XPrintQualityResolution(context, out);
}

// Stroking and filling alone both go through StrokeAndFillPath, where a null description selects
// the default or null setting.
bool CXDriverPCL::StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                             const XPenInfo* pen) {
  return StrokeAndFillPath(context, path, penColor, pen, nullptr);
}

bool CXDriverPCL::StrokeAndFillPath(const XDrawContext*, const XPath* path, const XBrushInfo* penColor,
                                    const XPenInfo* pen, const XBrushInfo* fill) {
  // Returning before anything is collected means a refused path leaves the spool buffer as it was.
  if (!path || path->empty()) return false;
  Bytes out;
  // The colour space is set ahead of the pen and brush colours, which are given as RGB.
  out.Put({kXlUByte, kXlRGB, kXlAttrUByte, kXlAttrColorSpace, kXlOpSetColorSpace});
  out.v.push_back(kXlUInt16);
  // Without a pen the width is 2, which FillPath relies on.
  out.Put16(pen ? pen->width : 2);
  out.Put({kXlAttrUByte, kXlAttrPenWidth, kXlOpSetPenWidth});
  // Without a pen colour the outline takes the fill's colour.
  if (const XBrushInfo* outline = penColor ? penColor : fill) {
    out.Rgb(outline->color);
    out.Put({kXlAttrUByte, kXlAttrRGBColor, kXlOpSetPenSource});
  } else {
    out.Put({kXlUByte, 0, kXlAttrUByte, kXlAttrNullPen, kXlOpSetPenSource});
  }
  if (fill) {
    out.Rgb(fill->color);
    out.Put({kXlAttrUByte, kXlAttrRGBColor, kXlOpSetBrushSource});
  } else {
    // A null brush is set explicitly, so a brush left by an earlier path cannot fill this one.
    out.Put({kXlUByte, 0, kXlAttrUByte, kXlAttrNullBrush, kXlOpSetBrushSource});
  }
  out.v.push_back(kXlOpNewPath);
  for (size_t i = 0; i < path->size(); ++i) {
    const XPathPoint& p = (*path)[i];
    uint8_t last = p.type;
    switch (XPointKind(p.type)) {
      case kXPointMove:
        out.Point(kXlAttrPoint, p);
        out.v.push_back(kXlOpSetCursor);
        break;
      case kXPointLine:
        out.Point(kXlAttrEndPoint, p);
        out.v.push_back(kXlOpLinePath);
        break;
      case kXPointBezier:
        // Setting i to the size ends the loop, yet the path collected so far is still painted.
        if (i + 2 >= path->size()) {  // a cut-off curve draws nothing
          i = path->size();
          continue;
        }
        out.Point(kXlAttrControlPoint1, p);
        out.Point(kXlAttrControlPoint2, (*path)[i + 1]);
        out.Point(kXlAttrEndPoint, (*path)[i + 2]);
        out.v.push_back(kXlOpBezierPath);
        // A curve's close bit sits on its end point, not on the first control point read above.
        last = (*path)[i + 2].type;
        i += 2;
        break;
      default:
        break;
    }
    if (last & kXPointClose) out.v.push_back(kXlOpCloseSubPath);
  }
  out.v.push_back(kXlOpPaintPath);
  // The whole path goes out in one write. Its result is not used, so without an attached spooler
  // the call still returns true.
  WriteBytes(out.v.data(), int(out.v.size()));
  return true;
}

// Passing no pen colour makes the outline take the fill's colour, so a filled path is also stroked
// along its edge.
bool CXDriverPCL::FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) {
  return StrokeAndFillPath(context, path, nullptr, nullptr, fill);
}

// Refuses without writing, whatever the arguments.
bool CXDriverPCL::DrawBitmap(const XDrawContext*, const RECT*, const XImage*, uint32_t) { return false; }

}  // namespace Qvpf
