#pragma once
// The mini-GDI's drawing interface: one interface, three back ends (the
// screen draws into a device context; PostScript and PCL XL write into the
// attached spool buffer), and the records that cross it.
#include <cstdint>
#include <string>
#include <vector>

#include "velwin/devmode.h"
#include "velwin/gdi.h"
#include "velwin/win_types.h"
#include "xspooler.h"

namespace Qvpf {

class IDeviceModelMgr;

// Point kinds in bits 1..7 and the close bit, as the path functions give them.
constexpr uint8_t kXPointClose = 0x01;
constexpr uint8_t kXPointLine = 0x02;
constexpr uint8_t kXPointBezier = 0x04;
constexpr uint8_t kXPointMove = 0x06;
inline uint8_t XPointKind(uint8_t type) { return type & 0xFE; }

struct XPathPoint {
  int32_t x;
  int32_t y;
  uint8_t type;
};
using XPath = std::vector<XPathPoint>;

struct XBrushInfo {
  int32_t kind;  // 0 solid, 1 hatched
  COLORREF color;
  int32_t hatch;  // 0..3 for hatched, -1 for solid
};

struct XPenInfo {
  int32_t style;
  int32_t width;
};

struct XImage {
  const BITMAPINFOHEADER* info;
  const uint8_t* bits;  // bottom row first, rows padded to 4 bytes
};

struct XDrawContext {
  IDeviceModelMgr* model;
  const DEVMODEW* devmode;
  HDC dc;
};

class IXDriver {
 public:
  virtual ~IXDriver() = default;
  virtual bool GetResolution(const XDrawContext* context, int out[2]) = 0;
  virtual bool EndDrawing() = 0;
  virtual bool StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                          const XPenInfo* pen) = 0;
  virtual bool StrokeAndFillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                                 const XPenInfo* pen, const XBrushInfo* fill) = 0;
  virtual bool FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) = 0;
  virtual bool DrawBitmap(const XDrawContext* context, const RECT* destination, const XImage* image,
                          uint32_t rop) = 0;
  virtual void AttachSpooler(CXSpooler* spooler) = 0;
  virtual bool WriteBytes(const void* bytes, int length) = 0;
  virtual bool WriteString(const std::string& text) = 0;
};

// What the three back ends share: the attached spooler and the writing.
class CXDriver : public IXDriver {
 public:
  bool EndDrawing() override { return true; }
  // Empties the spooler's (opened) buffer and writes there from now on.
  void AttachSpooler(CXSpooler* spooler) override;
  // Nothing is written without an attached, opened buffer.
  bool WriteBytes(const void* bytes, int length) override;
  bool WriteString(const std::string& text) override;

 protected:
  CXSpooler* spooler_ = nullptr;  // the caller's
};

// Both writing back ends: the resolution is the job's print quality.
bool XPrintQualityResolution(const XDrawContext* context, int out[2]);

}  // namespace Qvpf
