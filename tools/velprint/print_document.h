#pragma once
// The document model of the print host: what a drawing script holds, one
// page of commands at a time, with each command's parameters as the display
// driver's calls take them and the script line it came from.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velprint {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool operator==(const Rect&) const = default;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

// A figure element; a Bezier element holds its two control points and its
// end point, the others their first point only.
struct PathElement {
  enum Kind : uint8_t { kMoveTo, kLineTo, kBezierTo, kClose };
  Kind kind = kMoveTo;
  std::array<Point, 3> points{};
  bool operator==(const PathElement&) const = default;
};
using Path = std::vector<PathElement>;

// A device-independent bitmap: rows top to bottom without padding, pixels
// as a DIB holds them (1, 4 and 8 bits: palette indexes, the first pixel in
// the high bits; 24 bits: blue, green, red; 32 bits: blue, green, red and
// an unused byte).
struct Bitmap {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  std::vector<Colour> palette;  // 1, 4 and 8 bits only
  std::vector<uint8_t> bits;    // height rows of RowBytes()
  size_t RowBytes() const { return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 7) / 8; }
};

// Numbered as the platform's PS_* pen styles and HS_* hatches.
enum class PenStyle : uint8_t { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull };
enum class HatchStyle : uint8_t { kHorizontal, kVertical, kForwardDiagonal, kBackwardDiagonal, kCross, kDiagonalCross };
enum class FillMode : uint8_t { kAlternate, kWinding };

// ---- state
struct SetPen {
  int32_t width = 0;  // 0: cosmetic, one device pixel
  PenStyle style = PenStyle::kSolid;
  Colour colour;
};
struct SetBrush {
  enum Kind : uint8_t { kSolid, kHatch, kPattern, kNull };
  Kind kind = kSolid;
  Colour colour;
  HatchStyle hatch = HatchStyle::kHorizontal;
  std::shared_ptr<const Bitmap> pattern;
};
struct SetFillMode {
  FillMode mode = FillMode::kAlternate;
};
struct SetFont {
  std::string face;     // UTF-8
  int32_t tenthsOfPoint = 120;
  int32_t tenthsOfDegree = 0;  // counter-clockwise
  bool bold = false;
  bool italic = false;
};
struct SetTextColour {
  Colour colour;
};
// ---- clipping: each narrows the clip of the page, ClipReset widens it again
struct ClipRect {
  Rect rect;
};
struct ClipPath {
  Path path;
};
struct ClipReset {};
// ---- drawing; mixes are binary raster operations (1 to 16), ROPs ternary
struct FillPath {
  Path path;
  uint8_t mix = 13;
};
struct StrokePath {
  Path path;
  uint8_t mix = 13;
};
struct StrokeAndFillPath {
  Path path;
  uint8_t mix = 13;
};
struct FillRect {
  Rect rect;
  uint8_t rop = 0xF0;
};
struct TextRun {
  Point origin;
  std::u16string text;
};
// The bitmap into a rectangle: placed when the rectangle has its size,
// stretched otherwise.
struct DrawBitmap {
  std::shared_ptr<const Bitmap> bitmap;
  Rect target;
  uint8_t rop = 0xCC;
};
// The bitmap onto a parallelogram: its upper-left, upper-right and
// lower-left corners.
struct PlgBitmap {
  std::shared_ptr<const Bitmap> bitmap;
  std::array<Point, 3> corners{};
};
// The bitmap into a rectangle (stretched), its pixels of one colour left out.
struct TransparentBitmap {
  std::shared_ptr<const Bitmap> bitmap;
  Rect target;
  Colour transparent;
};
// The bitmap placed through a 1-bit mask of at least its size, one device
// pixel a bitmap pixel: drawn where the mask holds 0, the page kept where it
// holds 1 (MaskBlt with MAKEROP4(DSTCOPY, SRCCOPY), which a driver takes as
// an image with its mask).
struct MaskedBitmap {
  std::shared_ptr<const Bitmap> bitmap;
  std::shared_ptr<const Bitmap> mask;
  Rect target;
};
// The bitmap blended over a rectangle (stretched) by a constant alpha and,
// when perPixel, by a 32-bit bitmap's fourth byte as its premultiplied alpha.
struct BlendBitmap {
  std::shared_ptr<const Bitmap> bitmap;
  Rect target;
  uint8_t alpha = 255;
  bool perPixel = false;
};
struct Escape {
  enum Kind : uint8_t { kSetCopyCount, kPassThrough, kPrivate };
  Kind kind = kPrivate;
  uint32_t code = 0;  // the escape number as the driver receives it
  std::vector<uint8_t> data;
  uint32_t outSize = 0;  // bytes the driver may answer into (private escapes)
  bool mayFail = false;  // a refusal or failure is shown and the script goes on
};

inline constexpr uint32_t kEscapeSetCopyCount = 17;
inline constexpr uint32_t kEscapePassThrough = 19;

using CommandData = std::variant<SetPen, SetBrush, SetFillMode, SetFont, SetTextColour, ClipRect, ClipPath,
                                 ClipReset, FillPath, StrokePath, StrokeAndFillPath, FillRect, TextRun, DrawBitmap,
                                 PlgBitmap, TransparentBitmap, BlendBitmap, Escape, MaskedBitmap>;

struct Command {
  int64_t line = 0;  // where the script holds it
  CommandData data;
};

struct Page {
  int32_t number = 0;  // from 1
  int64_t line = 0;    // of its "page" line
  std::vector<Command> commands;
  bool resetDevice = false;  // "page resetdc": the device context is reset before the page
};

}  // namespace velprint
