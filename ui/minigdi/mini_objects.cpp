// Drawing objects of the mini-GDI.
#include "mini_objects.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "gs_token.h"
#include "mini_dc.h"
#include "velwin/gdi_path.h"
#include "velwin/paint.h"

namespace Qvpf {

// The base constructor runs before a derived one's body, so a brush, pen, font or path made
// outside a run throws before it sets up anything of its own.
CGDIObject::CGDIObject() {
  if (CGSToken::Instance().notStarted) throw std::runtime_error("Mini-GDI module is not started!");
}

bool CSolidBrush::GetInfo(XBrushInfo* out) {
  *out = XBrushInfo{0, color_, -1};
  return true;
}

bool CHatchBrush::GetInfo(XBrushInfo* out) {
  *out = XBrushInfo{1, color_, hatch_};
  return true;
}

// Forcing the last character to zero cuts a name that fills the array to 31 characters and keeps
// it terminated.
CFont::CFont(const LOGFONTW& font) : logfont(font) { logfont.lfFaceName[LF_FACESIZE - 1] = 0; }

CPath::CPath() {
  if (CDC* current = CGSToken::Instance().currentDC) dc = current->hdc;
}

bool CPath::AppendFromDC() {
  // The size-0 call only asks for the point count: 0 for an empty path, -1 on failure. EndPath
  // must have run first, since GetPath reads only a finished path.
  const int n = GetPath(dc, nullptr, nullptr, 0);
  if (n <= 0) return false;
  std::vector<POINT> pts(static_cast<size_t>(n));
  std::vector<BYTE> types(static_cast<size_t>(n));
  if (GetPath(dc, pts.data(), types.data(), n) != n) return false;
  for (int i = 0; i < n; ++i) points.push_back(XPathPoint{pts[size_t(i)].x, pts[size_t(i)].y, types[size_t(i)]});
  return true;
}

bool CPath::AddText(const std::u16string& text, const CFont& font, const int origin[2]) {
  if (text.empty()) return false;
  HFONT created = CreateFontIndirectW(&font.logfont);
  if (!created) return false;
  HGDIOBJ old = SelectObject(dc, created);
  // In opaque mode the text's background box would join the outlines in the path.
  SetBkMode(dc, TRANSPARENT);
  BeginPath(dc);
  TextOutW(dc, origin[0], origin[1], text.data(), int(text.size()));
  EndPath(dc);
  const bool ok = AppendFromDC();
  // GetPath leaves the path in the device context, so it is discarded here.
  AbortPath(dc);
  // The font has to be out of the device context before it is deleted.
  if (old) SelectObject(dc, old);
  DeleteObject(created);
  return ok;
}

bool CPath::AddEllipse(const RECT& box) {
  SetBkMode(dc, TRANSPARENT);
  BeginPath(dc);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  EndPath(dc);
  const bool ok = AppendFromDC();
  AbortPath(dc);
  return ok;
}

bool CPath::AddRectangle(const RECT& box) {
  SetBkMode(dc, TRANSPARENT);
  BeginPath(dc);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  EndPath(dc);
  const bool ok = AppendFromDC();
  AbortPath(dc);
  return ok;
}

void CPath::Reverse() {
  if (points.size() < 2) return;
  // For a closed curve of move, bezier, bezier, bezier+close, the last point comes first and
  // becomes the move, which drops its close bit; the old move point takes its neighbour's bezier
  // type.
  std::reverse(points.begin(), points.end());
  points.front().type = kXPointMove;
  points.back().type = points[points.size() - 2].type;
}

}  // namespace Qvpf
