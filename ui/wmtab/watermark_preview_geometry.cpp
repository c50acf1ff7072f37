/*
 * Turns paper data that the data manager holds as text into checked numbers, and those into page
 * sizes, printable rectangles, pixels and stored offsets. Text passes through Number, or through
 * Pair where one string holds both coordinates, before it is calculated with. PreviewPrintableArea
 * needs PreviewPaperSize outside the "PS" case, since there the far edges are worked out from the
 * paper's size. No state is kept between calls.
 */
#include "watermark_preview_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Qvpf {
namespace {

constexpr float kInchesPerMillimetre = 0.03937008f;

// A number within what a rectangle holds (papers are at most some metres).
bool Number(const std::string& text, long* out) {
  // Text after the digits is ignored; end stays at the start only when there is no number at all.
  // A value too big for long comes back clamped and fails the range test.
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value < -100000000 || value > 100000000) return false;
  *out = value;
  return true;
}

// "(x, y)" or "PAIR(x, y)": the two numbers.
bool Pair(const std::string& text, long* x, long* y) {
  // A search from npos finds nothing, so a missing parenthesis or comma carries through to the
  // later results.
  const size_t open = text.find('('), comma = text.find(',', open), close = text.find(')', comma);
  if (open == std::string::npos || comma == std::string::npos || close == std::string::npos) return false;
  return Number(text.substr(open + 1, comma - open - 1), x) && Number(text.substr(comma + 1, close - comma - 1), y);
}

}  // namespace

bool PreviewPageSize(long shortSide, long longSide, bool landscape, int clientWidth, int clientHeight, int* width,
                     int* height) {
  const long cw = clientWidth - 10, ch = clientHeight - 10;
  if (shortSide <= 0 || longSide <= 0 || cw <= 0 || ch <= 0) return false;
  long w = 0, h = 0;
  if (!landscape) {
    h = ch;
    w = shortSide * ch / longSide;
    // A4 upright in a 60 x 200 control: the height gives 134 x 190, wider than the 50 available,
    // so the width decides and the height becomes 297000 * 50 / 210000 = 70.
    if (w > cw) {
      w = cw;
      h = longSide * cw / shortSide;
    }
  } else {
    w = cw;
    h = shortSide * cw / longSide;
    if (h > ch) {
      h = ch;
      w = longSide * ch / shortSide;
    }
  }
  if (w <= 0 || h <= 0) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

bool PreviewPaperSize(IDataMgr* data, const std::string& paper, long* width, long* height) {
  std::vector<std::string> values;
  // *width may already be written when the height is refused, so the outputs count only on true.
  return data->GetOptionAttribute("PaperSize", paper, "PaperDimension", &values) == S_OK && values.size() >= 2 &&
         Number(values[0], width) && Number(values[1], height) && *width > 0 && *height > 0;
}

bool PreviewPrintableArea(IDataMgr* data, const std::string& paper, RECT* area) {
  std::string pdl;
  std::vector<std::string> values;
  if (data->GetOption("PDLKind", &pdl) == S_OK && pdl == "PS") {
    long v[4];
    if (data->GetOptionAttribute("PaperSize", paper, "ImageableArea", &values) != S_OK || values.size() < 4)
      return false;
    for (int i = 0; i < 4; ++i)
      if (!Number(values[size_t(i)], &v[i])) return false;
    *area = RECT{LONG(v[3]), LONG(v[1]), LONG(v[2]), LONG(v[0])};
    return true;
  }
  long x0 = 0, y0 = 0;
  const bool custom = paper.rfind("QVC_", 0) == 0 || paper.rfind("QVL_", 0) == 0 || paper == "SpecifySize";
  // Custom papers share the origin of "SpecifySize", but their size is still read from their own
  // option below.
  if (custom) {
    std::vector<std::string> x, y;
    if (data->GetOptionAttribute("PaperSize", "SpecifySize", "*CustPrintableOriginX:", &x) != S_OK || x.empty() ||
        data->GetOptionAttribute("PaperSize", "SpecifySize", "*CustPrintableOriginY:", &y) != S_OK || y.empty() ||
        !Number(x[0], &x0) || !Number(y[0], &y0))
      return false;
  } else {
    std::string joined;
    if (data->GetOptionAttribute("PaperSize", paper, "*PrintableOrigin:", &values) != S_OK || values.empty())
      return false;
    // Pair needs both parentheses in one string: "(198" and "198)" become "(198,198)".
    for (const auto& v : values) joined += (joined.empty() ? "" : ",") + v;
    if (!Pair(joined, &x0, &y0)) return false;
  }
  // 1/1200 inch to micrometres. Multiplying first turns 198 into 4191; dividing first would give
  // 4158.
  x0 = x0 * 254 / 12;
  y0 = y0 * 254 / 12;
  long w = 0, h = 0;
  if (!PreviewPaperSize(data, paper, &w, &h)) return false;
  *area = RECT{LONG(x0), LONG(y0), LONG(w - x0), LONG(h - y0)};
  return true;
}

int MicronsToPixels(long microns, int pixelsPerInch) {
  return int(float(microns) * kInchesPerMillimetre * float(pixelsPerInch) / 1000 + 0.5f);
}

int PixelsToTenths(int pixels, int pixelsPerInch) {
  if (pixelsPerInch <= 0) return 0;
  const float millimetres = (float(pixels) / kInchesPerMillimetre) / float(pixelsPerInch);
  // Rounded before the factor 10: 38 pixels at 96 per inch are 10.05 mm, stored as 100.
  return int(std::round(millimetres)) * 10;
}

std::u16string OffsetText(float millimetres, bool inches) {
  char text[21] = {};
  if (inches)
    std::snprintf(text, sizeof text, "%.1f", double(millimetres * kInchesPerMillimetre));
  else
    std::snprintf(text, sizeof text, "%.0f", double(millimetres));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace Qvpf
