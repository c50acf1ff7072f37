// The graphics object of the mini-GDI.
#include "mini_graphics.h"

#include "gs_token.h"
#include "mini_bitmap.h"

namespace Qvpf {

// Runs one drawing: construction marks the token and asks the device-context object for a back
// end, and destruction ends the drawing and clears the token. Each drawing call copies its points,
// maps them to device units and hands them over with the colours. Without a back end the drawing
// calls return false and the resolution stays 0.
CGraphics::CGraphics(CDC* dc) : dc_(dc) {
  CGSToken& token = CGSToken::Instance();
  token.currentDC = dc;
  token.notStarted = 0;
  driver_ = dc->CreateDriver();
  context_ = XDrawContext{dc->model, dc->devmode, dc->hdc};
  if (driver_) driver_->GetResolution(&context_, resolution);
}

CGraphics::~CGraphics() {
  if (driver_) driver_->EndDrawing();
  CGSToken& token = CGSToken::Instance();
  token.currentDC = nullptr;
  token.notStarted = 1;
}

XFORM CGraphics::Compose(const XFORM& a, const XFORM& b) {
  // Points are row vectors, so a applies first: moving by 10 and then scaling by 2 takes x = 1 to
  // 22.
  return XFORM{a.eM11 * b.eM11 + a.eM12 * b.eM21,        a.eM11 * b.eM12 + a.eM12 * b.eM22,
               a.eM21 * b.eM11 + a.eM22 * b.eM21,        a.eM21 * b.eM12 + a.eM22 * b.eM22,
               a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx,  a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy};
}

bool CGraphics::Scale(float sx, float sy) {
  if (sx == 0 || sy == 0) return false;
  transform = Compose(transform, XFORM{sx, 0, 0, sy, 0, 0});
  return true;
}

bool CGraphics::Translate(float dx, float dy) {
  transform = Compose(transform, XFORM{1, 0, 0, 1, dx, dy});
  return true;
}

void CGraphics::Map(XPathPoint* points, size_t count) {
  HDC dc = dc_->hdc;
  // A world transform can be set only in advanced mode, and the way back to compatible mode needs
  // the identity, so the saved transform is put back before the mode.
  SetGraphicsMode(dc, GM_ADVANCED);
  XFORM saved{1, 0, 0, 1, 0, 0};
  GetWorldTransform(dc, &saved);
  SetWorldTransform(dc, &transform);
  for (size_t i = 0; i < count; ++i) {
    POINT p{points[i].x, points[i].y};
    LPtoDP(dc, &p, 1);
    points[i].x = p.x;
    points[i].y = p.y;
  }
  SetWorldTransform(dc, &saved);
  SetGraphicsMode(dc, GM_COMPATIBLE);
}

bool CGraphics::DrawPath(CPen& pen, CPath& path) {
  if (!driver_) return false;
  // Works on a copy, so the caller's path keeps its logical units and can be drawn again.
  path.CopyPoints(&points_);
  Map(points_.data(), points_.size());
  if (pen.kind == 1) {
    CHatchBrush brush(pen.hatch, pen.color);
    brush.GetInfo(&penColor_);
  } else {
    CSolidBrush brush(pen.color);
    brush.GetInfo(&penColor_);
  }
  // The width goes over as given; the transform does not scale it.
  pen_ = XPenInfo{0, pen.width};
  return driver_->StrokePath(&context_, &points_, &penColor_, &pen_);
}

bool CGraphics::FillPath(CBrush& brush, CPath& path) {
  if (!driver_) return false;
  brush.GetInfo(&fill_);
  path.CopyPoints(&points_);
  Map(points_.data(), points_.size());
  return driver_->FillPath(&context_, &points_, &fill_);
}

bool CGraphics::DrawBitmap(CBitmap& bitmap, const RECT& box) {
  if (!driver_ || !bitmap.loaded()) return false;
  XPathPoint corners[2] = {{box.left, box.top, 0}, {box.right, box.bottom, 0}};
  Map(corners, 2);
  const RECT device{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const XImage image{bitmap.header(), bitmap.bits()};
  return driver_->DrawBitmap(&context_, &device, &image, SRCCOPY);
}

}  // namespace Qvpf
