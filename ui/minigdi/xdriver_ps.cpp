// The PostScript back end.
#include "xdriver_ps.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace Qvpf {

namespace {

// Formats into a fixed buffer of N bytes and appends; a piece that would
// not fit is not written at all (false), never past the buffer.
template <size_t N>
bool AppendFormat(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
bool AppendFormat(std::string* out, const char* format, ...) {
  std::array<char, N> piece;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(piece.data(), piece.size(), format, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have, without its final zero, so n equal to
  // N already means a cut-off piece. With N = 260 the longest text accepted has 259 characters.
  if (n < 0 || size_t(n) >= piece.size()) return false;
  out->append(piece.data(), size_t(n));
  return true;
}

constexpr size_t kLineBuffer = 260;
static_assert(kLineBuffer == kXPsPieceBuffer);
constexpr size_t kPatternBuffer = 512;
constexpr size_t kImageBuffer = 1024;

// Eight hex bytes fill one 8 x 8 cell of one-bit samples, a byte for each row, ready to stand
// between the angle brackets of the imagemask in XPsColorText. Numbers outside 0 to 2, negative
// ones included, take the default, so the cell is always complete.
const char* HatchMask(int32_t hatch) {
  switch (hatch) {
    case 0: return "11 88 11 88 11 88 11 88";
    case 1: return "AA 55 AA 55 AA 55 AA 55";
    case 2: return "EE 77 EE 77 EE 77 EE 77";
    default: return "FF FF FF FF FF FF FF FF";
  }
}

}  // namespace

bool XPsAppendPiece(std::string* out, const char* format, ...) {
  std::array<char, kXPsPieceBuffer> piece;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(piece.data(), piece.size(), format, args);
  va_end(args);
  if (n < 0 || size_t(n) >= piece.size()) return false;
  out->append(piece.data(), size_t(n));
  return true;
}

std::string XPsPathText(const XPath& path) {
  std::string text = "newpath\r\n";
  int segments = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const XPathPoint& p = path[i];
    uint8_t last = p.type;
    switch (XPointKind(p.type)) {
      case kXPointMove:
        AppendFormat<kLineBuffer>(&text, "%d %d %s ", p.x, p.y, "moveto");
        break;
      case kXPointLine:
        AppendFormat<kLineBuffer>(&text, "%d %d %s ", p.x, p.y, "lineto");
        break;
      case kXPointBezier: {
        if (i + 2 >= path.size()) {
          // The loop's own ++i then ends the walk, and the continue skips the close test and the
          // segment count. With 3 points and the curve starting at index 1, 1 + 2 >= 3 leads here.
          i = path.size();  // a cut-off curve draws nothing
          continue;
        }
        const XPathPoint& c2 = path[i + 1];
        const XPathPoint& end = path[i + 2];
        AppendFormat<kLineBuffer>(&text, "%d %d %d %d %d %d %s ", p.x, p.y, c2.x, c2.y, end.x, end.y, "curveto");
        // A curve carries its close flag on the third point, so the test below must look at that
        // one and not at p.
        last = end.type;
        i += 2;
        break;
      }
      // An unknown kind writes no operator, but it still reaches the close test and counts as a
      // segment.
      default:
        break;
    }
    if (last & kXPointClose) text += "closepath\r\n";
    if (++segments % 12 == 0) text += "\r\n";
  }
  return text;
}

// A kind other than 0 and 1 gives an empty text, so what is drawn next takes the colour already in
// force.
std::string XPsColorText(const XBrushInfo& brush) {
  // Red sits in the lowest byte: 0x030201 gives r 1, g 2, b 3.
  const int r = int(brush.color & 0xFF), g = int((brush.color >> 8) & 0xFF), b = int((brush.color >> 16) & 0xFF);
  std::string text;
  if (brush.kind == 0) {
    text = "\r\n[/DeviceRGB] setcolorspace\r\n";
    // setcolor wants components from 0 to 1. Writing integers with "255 div" leaves the division
    // to the interpreter, so no decimal comma of a C locale can get into the text.
    AppendFormat<kLineBuffer>(&text, "%d 255 div %d 255 div %d 255 div setcolor\r\n", r, g, b);
  } else if (brush.kind == 1) {
    // The pattern is defined again before every use, so each piece stands alone.
    AppendFormat<kPatternBuffer>(&text,
                                 "/specialpattern {<</PatternType 1/PaintType 2/TilingType 3/BBox [0 0 8 8] "
                                 "/XStep 8/YStep 8 /PaintProc{ pop 8 8 true [ 1 0 0 1 0 0] {< %s >} imagemask}\r\n"
                                 ">>matrix makepattern} def\r\n[/Pattern /DeviceRGB] setcolorspace\r\n",
                                 HatchMask(brush.hatch));
    // specialpattern names a procedure, so makepattern runs here, under the matrix in force at
    // this moment. The three components go first because the pattern is uncoloured (PaintType 2)
    // and takes its colour from them.
    AppendFormat<kLineBuffer>(&text, "%d 255 div %d 255 div %d 255 div specialpattern setcolor\r\n", r, g, b);
  }
  return text;
}

void XPsAscii85(const uint8_t* bytes, size_t length, std::string* out) {
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    uint32_t v = uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 | uint32_t(bytes[i + 2]) << 8 | bytes[i + 3];
    // The short form stands for a full group of four zero bytes only; a shorter tail of zeros goes
    // through the code after the loop.
    if (v == 0) {
      out->push_back('z');
      continue;
    }
    char digits[5];
    for (int d = 4; d >= 0; --d) {
      // The remainder yields the lowest digit first, hence the filling from the back. "Man " is
      // 0x4D616E20, its digits are 24 73 80 78 61 and the text is "9jqo^".
      digits[d] = char('!' + v % 85);
      v /= 85;
    }
    out->append(digits, 5);
  }
  const size_t rest = length - i;
  if (rest == 0) return;
  uint32_t v = 0;
  // Missing bytes count as zeros on the right, so the real ones keep their place in the group.
  for (size_t k = 0; k < 4; ++k) v = v << 8 | (k < rest ? bytes[i + k] : 0u);
  char digits[5];
  for (int d = 4; d >= 0; --d) {
    digits[d] = char('!' + v % 85);
    v /= 85;
  }
  // A tail of n bytes needs n + 1 digits, from which the decoder learns its length: the single
  // byte 0x2E gives digits 14 and 66, "/c".
  out->append(digits, rest + 1);
}

bool CXDriverPS::GetResolution(const XDrawContext* context, int out[2]) {
  return XPrintQualityResolution(context, out);
}

bool CXDriverPS::StrokePath(const XDrawContext*, const XPath* path, const XBrushInfo* penColor,
                            const XPenInfo* pen) {
  if (!path || path->empty()) return false;
  // Join, colour and width are set without a gsave around them, so they stay in force after the
  // stroke.
  std::string text = "1 setlinejoin\r\n";
  if (penColor) text += XPsColorText(*penColor);
  if (pen) {
    AppendFormat<kLineBuffer>(&text, "%d %s", pen->width, "setlinewidth");
    text += "\r\n";
  }
  text += XPsPathText(*path);
  WriteString(text);
  WriteString("stroke");
  WriteString("\r\n");
  return true;
}

bool CXDriverPS::StrokeAndFillPath(const XDrawContext*, const XPath* path, const XBrushInfo*, const XPenInfo*,
                                   const XBrushInfo* fill) {
  if (!path || path->empty()) return false;
  // The path must come before initmatrix: its points are placed by the caller's matrix as they are
  // appended, and the reset then affects only the pattern cell of a hatched brush. grestore brings
  // the caller's matrix and colour back.
  std::string text = XPsPathText(*path);
  text += "gsave";
  text += "\r\n";
  text += "initmatrix";
  text += "\r\n";
  if (fill) text += XPsColorText(*fill);
  WriteString(text);
  WriteString("fill");
  WriteString("\r\n");
  WriteString("grestore");
  WriteString("\r\n");
  return true;
}

bool CXDriverPS::FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) {
  return StrokeAndFillPath(context, path, nullptr, nullptr, fill);
}

bool CXDriverPS::DrawBitmap(const XDrawContext*, const RECT* destination, const XImage* image, uint32_t) {
  if (!destination || !image || !image->info || !image->bits) return false;
  const BITMAPINFOHEADER& h = *image->info;
  if (h.biBitCount != 24 || h.biWidth <= 0 || h.biHeight <= 0) return false;
  const size_t width = size_t(h.biWidth), height = size_t(h.biHeight);
  // Rows in memory are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes of pixels and a
  // stride of 12.
  const size_t rowBytes = width * 3, stride = (rowBytes + 3) / 4 * 4;
  // The PostScript template counts in ints.
  if (rowBytes > size_t(std::numeric_limits<int>::max())) return false;

  std::string text;
  // loadimage opens a new ASCII85 filter on the current file for each row, so the encoded rows
  // must follow this text directly and each needs its own end mark. The doubled percent sign
  // prints as one, which makes the first line a PostScript comment.
  if (!AppendFormat<kImageBuffer>(&text,
                                  "%%DrawWatermark\r\ngsave\r\n/wmstrarray %d array def\r\n/loadimage { 0 1 %d 1 sub "
                                  "{ /imageline exch def\r\nwmstrarray imageline\r\ncurrentfile /ASCII85Decode filter "
                                  "%d  string readstring pop put } for } bind def\r\nloadimage\r\n",
                                  int(height), int(height), int(rowBytes)))
    return false;
  text.reserve(text.size() + height * (rowBytes * 5 / 4 + 8) + kImageBuffer);
  std::vector<uint8_t> row(rowBytes);
  for (size_t r = height; r-- > 0;) {  // the top row is the last in memory
    const uint8_t* source = image->bits + r * stride;
    // Reversed bytes: pixels right to left, each red, green, blue.
    for (size_t k = 0; k < rowBytes; ++k) row[k] = source[rowBytes - 1 - k];
    XPsAscii85(row.data(), row.size(), &text);
    text += "~>";
  }
  text += "\r\n";
  const RECT& d = *destination;
  // The origin goes to the right edge and x runs backwards, which undoes the right-to-left order
  // of the row bytes. A destination of 20, 100, 80, 140 gives "80 100 translate -60 40 scale".
  if (!AppendFormat<kImageBuffer>(
          &text,
          "/line 0 def /imagedata { line %d lt { wmstrarray line get line 1 add /line exch def } { () } ifelse } "
          "bind def\r\n/DeviceRGB setcolorspace\r\n%d %d translate %d %d scale\r\n/imageHeight %d def\r\n"
          "/imageWidth %d def\r\n/WMBmpDict 12 dict def\r\nWMBmpDict begin\r\n/ImageType 1 def\r\n"
          "/Height imageHeight def\r\n/Width imageWidth def\r\n/ImageMatrix [Width 0 0 Height 0 0] def\r\n"
          "/MultipleDataSources false def\r\n/DataSource { imagedata } cvx def\r\n/BitsPerComponent 8 def\r\n"
          "/Decode [0 1 0 1 0 1] def\r\n/Interpolate false def\r\nend\r\nWMBmpDict image grestore\r\n",
          // The width negated as a signed number: "-%d" of a negative one is no number.
          int(height), d.right, d.top, -(d.right - d.left), d.bottom - d.top, int(height), int(width)))
    return false;
  // Everything is written at once at the end, so a refused image or a piece that did not fit
  // leaves the spool buffer as it was.
  WriteString(text);
  return true;
}

}  // namespace Qvpf
