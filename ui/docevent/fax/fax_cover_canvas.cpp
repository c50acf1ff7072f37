/*
 * Measures texts on the screen context and draws them by recording each one as a path on a context
 * of its own, which the shared CGraphics then fills under a scale from screen pixels to device
 * units.
 */
#include "fax_cover_canvas.h"

#include <string>

#include "velwin/gdi.h"
#include "velwin/gdi_path.h"
#include "velwin/paint.h"

namespace Qvpf {

int CCoverSheetPathCanvas::MeasureHeight(std::u16string_view text, int width) {
  RECT r{0, 0, width, 0};
  return DrawTextW(screen_, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
}

int CCoverSheetPathCanvas::DrawText(const RECT& rect, CoverFont font, std::u16string_view text, UINT format) {
  if (dpiX_ <= 0 || dpiY_ <= 0) return 0;
  // Starting from identity gives each text the same scale, whatever the last one left: 300 dpi
  // over a 96 dpi screen is 3.125.
  graphics_.transform = XFORM{1, 0, 0, 1, 0, 0};
  if (!graphics_.Scale(float(graphics_.resolution[0]) / float(dpiX_), float(graphics_.resolution[1]) / float(dpiY_)))
    return 0;
  CPath path;
  if (!path.dc) return 0;
  const LOGFONTW logfont = CoverSheetFont(font, dpiX_);
  HFONT created = CreateFontIndirectW(&logfont);
  if (!created) return 0;
  HGDIOBJ old = SelectObject(path.dc, created);
  SetBkMode(path.dc, TRANSPARENT);
  BeginPath(path.dc);
  RECT box = rect;
  const int height = DrawTextW(path.dc, text.data(), static_cast<int>(text.size()), &box, format);
  EndPath(path.dc);
  const bool recorded = path.AppendFromDC();
  AbortPath(path.dc);
  // The font has to leave the context before DeleteObject, since a selected font must not be
  // deleted.
  if (old) SelectObject(path.dc, old);
  DeleteObject(created);
  // A text of blanks records no outline and has nothing to fill.
  if (!recorded) return height;
  CSolidBrush black(0);
  return graphics_.FillPath(black, path) ? height : 0;
}

}  // namespace Qvpf
