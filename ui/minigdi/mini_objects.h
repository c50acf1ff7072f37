#pragma once
// Drawing objects of the mini-GDI, made only while a graphics object
// exists: brushes, a pen, a font and paths built in the current device
// context.
#include <string>

#include "xdriver.h"

namespace Qvpf {

class CGDIObject {
 public:
  // Throws std::runtime_error "Mini-GDI module is not started!" outside a run.
  CGDIObject();
  virtual ~CGDIObject() = default;
};

class CBrush : public CGDIObject {
 public:
  virtual int GetKind() { return -1; }
  virtual bool GetInfo(XBrushInfo* out) = 0;
};

class CSolidBrush : public CBrush {
 public:
  explicit CSolidBrush(COLORREF color) : color_(color) {}
  int GetKind() override { return 0; }
  bool GetInfo(XBrushInfo* out) override;

 private:
  COLORREF color_;
};

class CHatchBrush : public CBrush {
 public:
  CHatchBrush(int hatch, COLORREF color) : hatch_(hatch), color_(color) {}
  int GetKind() override { return 1; }
  bool GetInfo(XBrushInfo* out) override;

 private:
  int hatch_;
  COLORREF color_;
};

class CPen : public CGDIObject {
 public:
  CPen(int kind, int width, COLORREF color, int hatch) : kind(kind), width(width), color(color), hatch(hatch) {}
  int kind;  // 0 solid, 1 hatched
  int width;  // device units, not transformed
  COLORREF color;
  int hatch;  // -1 for solid
};

class CFont : public CGDIObject {
 public:
  explicit CFont(const LOGFONTW& font);
  LOGFONTW logfont;
};

class CPath : public CGDIObject {
 public:
  // Built in the current graphics object's device context.
  CPath();
  // The text's glyph outlines at the origin (the cell's top left).
  bool AddText(const std::u16string& text, const CFont& font, const int origin[2]);
  bool AddEllipse(const RECT& box);
  bool AddRectangle(const RECT& box);
  // Appends the path just recorded in the device context; false when it
  // has no points.
  bool AppendFromDC();
  // The same figure run backwards, so that an outer outline and a reversed
  // inner one fill as a ring.
  void Reverse();
  void CopyPoints(XPath* out) const { *out = points; }

  XPath points;
  HDC dc = nullptr;
};

}  // namespace Qvpf
