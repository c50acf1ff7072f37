// The PCL XL back end.
#include "xdriver_pcl.h"

namespace Qvpf {

namespace {

// Tags and operators of the binary binding.
constexpr uint8_t kUByte = 0xC0, kUInt16 = 0xC1, kUByteArray = 0xC8, kSInt16XY = 0xD3, kAttrUByte = 0xF8;
constexpr uint8_t kAttrColorSpace = 0x03, kAttrNullBrush = 0x04, kAttrNullPen = 0x05, kAttrRGBColor = 0x0B,
                  kAttrEndPoint = 0x45, kAttrPenWidth = 0x4B, kAttrPoint = 0x4C, kAttrControlPoint1 = 0x51,
                  kAttrControlPoint2 = 0x52;
constexpr uint8_t kSetBrushSource = 0x63, kSetColorSpace = 0x6A, kSetCursor = 0x6B, kSetPenSource = 0x79,
                  kSetPenWidth = 0x7A, kCloseSubPath = 0x84, kNewPath = 0x85, kPaintPath = 0x86,
                  kBezierPath = 0x93, kLinePath = 0x9B;

struct Bytes {
  std::vector<uint8_t> v;
  void Put(std::initializer_list<uint8_t> b) { v.insert(v.end(), b); }
  // Coordinates and widths go out as their low 16 bits, little-endian.
  void Put16(int32_t n) {
    v.push_back(uint8_t(n & 0xFF));
    v.push_back(uint8_t((n >> 8) & 0xFF));
  }
  void Point(uint8_t attribute, const XPathPoint& p) {
    v.push_back(kSInt16XY);
    Put16(p.x);
    Put16(p.y);
    Put({kAttrUByte, attribute});
  }
  void Rgb(COLORREF c) { Put({kUByteArray, kUByte, 3, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)}); }
};

}  // namespace

bool CXDriverPCL::GetResolution(const XDrawContext* context, int out[2]) {
  return XPrintQualityResolution(context, out);
}

bool CXDriverPCL::StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                             const XPenInfo* pen) {
  return StrokeAndFillPath(context, path, penColor, pen, nullptr);
}

bool CXDriverPCL::StrokeAndFillPath(const XDrawContext*, const XPath* path, const XBrushInfo* penColor,
                                    const XPenInfo* pen, const XBrushInfo* fill) {
  if (!path || path->empty()) return false;
  Bytes out;
  out.Put({kUByte, 2, kAttrUByte, kAttrColorSpace, kSetColorSpace});
  out.v.push_back(kUInt16);
  out.Put16(pen ? pen->width : 2);
  out.Put({kAttrUByte, kAttrPenWidth, kSetPenWidth});
  // Without a pen colour the outline takes the fill's colour.
  if (const XBrushInfo* outline = penColor ? penColor : fill) {
    out.Rgb(outline->color);
    out.Put({kAttrUByte, kAttrRGBColor, kSetPenSource});
  } else {
    out.Put({kUByte, 0, kAttrUByte, kAttrNullPen, kSetPenSource});
  }
  if (fill) {
    out.Rgb(fill->color);
    out.Put({kAttrUByte, kAttrRGBColor, kSetBrushSource});
  } else {
    out.Put({kUByte, 0, kAttrUByte, kAttrNullBrush, kSetBrushSource});
  }
  out.v.push_back(kNewPath);
  for (size_t i = 0; i < path->size(); ++i) {
    const XPathPoint& p = (*path)[i];
    uint8_t last = p.type;
    switch (XPointKind(p.type)) {
      case kXPointMove:
        out.Point(kAttrPoint, p);
        out.v.push_back(kSetCursor);
        break;
      case kXPointLine:
        out.Point(kAttrEndPoint, p);
        out.v.push_back(kLinePath);
        break;
      case kXPointBezier:
        if (i + 2 >= path->size()) {  // a cut-off curve draws nothing
          i = path->size();
          continue;
        }
        out.Point(kAttrControlPoint1, p);
        out.Point(kAttrControlPoint2, (*path)[i + 1]);
        out.Point(kAttrEndPoint, (*path)[i + 2]);
        out.v.push_back(kBezierPath);
        last = (*path)[i + 2].type;
        i += 2;
        break;
      default:
        break;
    }
    if (last & kXPointClose) out.v.push_back(kCloseSubPath);
  }
  out.v.push_back(kPaintPath);
  WriteBytes(out.v.data(), int(out.v.size()));
  return true;
}

bool CXDriverPCL::FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) {
  return StrokeAndFillPath(context, path, nullptr, nullptr, fill);
}

bool CXDriverPCL::DrawBitmap(const XDrawContext*, const RECT*, const XImage*, uint32_t) { return false; }

}  // namespace Qvpf
