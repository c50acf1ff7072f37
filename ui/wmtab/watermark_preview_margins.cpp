/*
 * Works out how much of the preview page the print margins cover, paints them white and, given a
 * watermark box, draws the guide on top. PreviewMargins yields pixel margins counted from the
 * printable area's edges, the form in which DrawMarginsAndGuide takes them and hands them on to
 * GuideOf. Page size, area, margins and box must therefore all be in pixels of the same page.
 */
#include "watermark_preview_margins.h"

#include <algorithm>
#include <map>
#include <vector>

#include "margins.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"

namespace Qvpf {
namespace {

constexpr double kMarginInchesPerMillimetre = 0.03937007859349251;
constexpr COLORREF kGuideColour = RGB(255, 0, 255);

// Tenths of a millimetre less the unprintable border (micrometres) in
// pixels; never below 0.
LONG MarginPixels(LONG tenths, LONG border, int pixelsPerInch) {
  // 200 tenths with a border of 4191 at 96 pixels per inch: 20000 - 4191 = 15809 micrometres are
  // 59.75 pixels, rounded to 60. For 30 tenths the difference is negative and the result is 0.
  const double microns = double(tenths) * 100 - double(border);
  const LONG pixels = LONG(microns / 1000 * kMarginInchesPerMillimetre * pixelsPerInch + 0.5);
  return std::max<LONG>(0, pixels);
}

bool MarginOptionIs(IDataMgr* data, const char* feature, const char* option) {
  std::string value;
  // An option that cannot be read matches nothing, so a failed read of "SpecifyMargins" means no
  // margins.
  return data->GetOption(feature, &value) == S_OK && value == option;
}

}  // namespace

RECT PreviewMargins(IDataMgr* data, const std::string& paper, const RECT& areaMicrons, int pixelsX, int pixelsY) {
  if (!MarginOptionIs(data, "SpecifyMargins", "On")) return RECT{};
  const CMargins margins(data);
  std::map<std::string, RECT> entries;
  std::vector<std::string> list;
  data->EnumOptions("MarginsEntryList", &list, 0);
  // Only the list's length is used: entries are looked up by number, starting at 1. Entries with
  // the same keyword share one RECT, the highest number coming last.
  for (int i = 1; i < int(list.size()) && i < CMargins::kOtherPaper; ++i) {
    const std::string keyword = margins.GetPaperSize(i);
    if (keyword == "NotDefined") continue;
    margins.GetMargins(i, &entries[keyword]);
  }
  margins.GetMargins(CMargins::kOtherPaper, &entries["OtherSize"]);
  auto found = entries.end();
  // With "Off", found stays at end(), so even a paper with its own entry gets the "OtherSize"
  // margins.
  if (!MarginOptionIs(data, "SpecifyMarginsPaperSize", "Off")) found = entries.find(paper);
  const RECT& m = found == entries.end() ? entries["OtherSize"] : found->second;
  // The right and bottom unprintable borders equal the left and top ones.
  return RECT{MarginPixels(m.left, areaMicrons.left, pixelsX), MarginPixels(m.top, areaMicrons.top, pixelsY),
              MarginPixels(m.right, areaMicrons.left, pixelsX), MarginPixels(m.bottom, areaMicrons.top, pixelsY)};
}

WatermarkGuide GuideOf(const std::string& position, SIZE page, POINT offsets, const RECT& margins, const RECT& box) {
  // Searching for parts of the name lets one test serve both "Left" and "LeftTop"; an axis the
  // name does not mention takes the middle.
  const auto has = [&](const char* part) { return position.find(part) != std::string::npos; };
  WatermarkGuide guide;
  if (has("Left")) {
    // One pixel inside the margin: offset 10 and margin 5 give 16.
    guide.anchor.x = offsets.x + margins.left + 1;
    guide.point.x = box.left + 1;
  } else if (has("Right")) {
    guide.anchor.x = page.cx - offsets.x - margins.right - 1;
    guide.point.x = box.right - 1;
  } else {
    guide.anchor.x = page.cx / 2 + margins.left - margins.right;
    guide.point.x = box.left + (box.right - box.left) / 2;
  }
  if (has("Top")) {
    guide.anchor.y = offsets.y + margins.top + 1;
    guide.point.y = box.top + 1;
  } else if (has("Bottom")) {
    guide.anchor.y = page.cy - offsets.y - margins.bottom - 1;
    guide.point.y = box.bottom - 1;
  } else {
    guide.anchor.y = page.cy / 2 + margins.top - margins.bottom;
    guide.point.y = box.top + (box.bottom - box.top) / 2;
  }
  return guide;
}

void DrawMarginsAndGuide(HDC page, SIZE size, const RECT& area, const RECT& margins, const RECT* box,
                         const std::string& position, int radius) {
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT parts[] = {{area.left, 0, area.left + margins.left, size.cy},
                        {0, area.top, size.cx, area.top + margins.top},
                        {area.right - margins.right, 0, area.right, size.cy},
                        {0, size.cy - area.top - margins.bottom, size.cx, size.cy}};
  const LONG widths[] = {margins.left, margins.top, margins.right, margins.bottom};
  // The test matters most for the bottom band, which reaches down to the page's edge: with a
  // margin of 0 it would still paint a strip area.top high.
  for (int i = 0; i < 4; ++i)
    if (widths[i] > 0) FillRect(page, &parts[i], white);
  if (!box) return;
  HPEN pen = CreatePen(PS_DASH, 1, kGuideColour);
  HBRUSH brush = CreateSolidBrush(kGuideColour);
  // If a pen or brush cannot be created, drawing goes on with the one already in the DC, and
  // nothing is restored or deleted for it.
  HGDIOBJ oldPen = pen ? SelectObject(page, pen) : nullptr;
  HGDIOBJ oldBrush = brush ? SelectObject(page, brush) : nullptr;
  MoveToEx(page, box->left, box->top, nullptr);
  LineTo(page, box->right, box->top);
  LineTo(page, box->right, box->bottom);
  LineTo(page, box->left, box->bottom);
  LineTo(page, box->left, box->top);
  if (position != "Center") {
    const WatermarkGuide guide = GuideOf(position, size, POINT{area.left, area.top}, margins, *box);
    for (const POINT& c : {guide.anchor, guide.point})
      Ellipse(page, c.x - radius, c.y - radius, c.x + radius, c.y + radius);
    // Ellipse leaves the current position alone, so it is still at the box's corner from the
    // outline.
    MoveToEx(page, guide.anchor.x, guide.anchor.y, nullptr);
    LineTo(page, guide.point.x, guide.point.y);
  }
  // The old objects go back first: a pen or brush must not be deleted while selected into a DC.
  if (oldPen) SelectObject(page, oldPen);
  if (oldBrush) SelectObject(page, oldBrush);
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

}  // namespace Qvpf
