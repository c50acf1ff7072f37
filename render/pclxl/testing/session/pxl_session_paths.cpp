// Paths, their painting with the brush and the pen, and raster operations.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pclxl/testing/session/pxl_session.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

// Bit i of the operation code is the result where P, S and D have the bits of i, with P worth 4, S
// 2 and D 1; the loop ORs together the cases whose bit is set. With 0xCC, bits 2, 3, 6 and 7 are
// set, exactly those where S is 1, so the result is s whatever d and p hold.
uint8_t Rop3(uint8_t rop, uint8_t d, uint8_t s, uint8_t p) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((rop >> i) & 1) r |= uint8_t(((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d));
  return r;
}

}  // namespace

// The cursor is kept up to date even without a cairo context, so relative operators and missing
// attributes are handled the same whether or not anything is drawn.
bool Session::PathOperation(const Operation& op) {
  // Points of embedded data are checked (against the point count) even when
  // nothing is drawn.
  const bool relative = op.tag == kLineRelPath || op.tag == kBezierRelPath;
  // Lines and curves come in two forms. One with a point count takes its points from the embedded
  // data; without a count, the operator falls through to the switch and reads a single segment
  // from its attributes.
  if ((op.tag == kLinePath || op.tag == kLineRelPath || op.tag == kBezierPath || op.tag == kBezierRelPath) &&
      op.Find(aNumberOfPoints))
    return AddPoints(op, relative, op.tag == kBezierPath || op.tag == kBezierRelPath);
  // Reports the missing attribute itself and gives null, so callers only have to stop. Where
  // several are needed, each is asked for only once the one before was found, so one operator
  // reports one failure at most.
  auto need = [&](uint16_t id) -> const Value* {
    const Value* v = op.Get(id);
    if (!v) Fail(DescribeOperator(op.tag) + " lacks " + DescribeAttribute(id), op.offset);
    return v;
  };
  switch (op.tag) {
    case kSetCursor: {
      const Value* p = need(aPoint);
      if (!p) return false;
      cursor_x_ = (*p)[0];
      cursor_y_ = (*p)[1];
      have_cursor_ = true;
      if (cr_) cairo_move_to(cr_, cursor_x_, cursor_y_);
      return true;
    }
    case kSetCursorRel: {
      const Value* p = need(aPoint);
      if (!p) return false;
      cursor_x_ += (*p)[0];
      cursor_y_ += (*p)[1];
      if (cr_) cairo_move_to(cr_, cursor_x_, cursor_y_);
      return true;
    }
    case kLinePath:
    case kLineRelPath: {
      const Value* p = need(aEndPoint);
      if (!p) return false;
      // Both coordinates are worked out before the cursor changes. A relative end point of (10,
      // -5) with the cursor at (100, 50) gives (110, 45).
      const double x = relative ? cursor_x_ + (*p)[0] : (*p)[0], y = relative ? cursor_y_ + (*p)[1] : (*p)[1];
      if (cr_) cairo_line_to(cr_, x, y);
      cursor_x_ = x;
      cursor_y_ = y;
      return true;
    }
    case kBezierPath:
    case kBezierRelPath: {
      const Value* c1 = need(aControlPoint1);
      const Value* c2 = c1 ? need(aControlPoint2) : nullptr;
      const Value* e = c2 ? need(aEndPoint) : nullptr;
      if (!e) return false;
      // All three points of a relative curve are offsets from the cursor at the curve's start, not
      // from one another, so the base is taken once, before the cursor moves to the end point.
      const double bx = relative ? cursor_x_ : 0, by = relative ? cursor_y_ : 0;
      if (cr_) cairo_curve_to(cr_, bx + (*c1)[0], by + (*c1)[1], bx + (*c2)[0], by + (*c2)[1], bx + (*e)[0], by + (*e)[1]);
      cursor_x_ = bx + (*e)[0];
      cursor_y_ = by + (*e)[1];
      return true;
    }
    case kCloseSubPath:
      if (cr_ && cairo_has_current_point(cr_)) cairo_close_path(cr_);
      return true;
    case kNewPath:
      if (cr_) cairo_new_path(cr_);
      return true;
    case kPaintPath:
      // Painting keeps the path, so a second PaintPath paints it again; it lasts until NewPath or
      // a painting shape clears it.
      PaintCurrentPath();
      return true;
    default:
      break;
  }
  // The shapes: a box, and for some a second attribute.
  const Value* box = need(aBoundingBox);
  if (!box) return false;
  // These operators draw their shape alone: they drop the current path, build their own and paint
  // it at once. Their Path counterparts, and ArcPath, add to the current path and leave the
  // painting to PaintPath.
  const bool paints = op.tag == kRectangle || op.tag == kEllipse || op.tag == kRoundRectangle || op.tag == kPie ||
                      op.tag == kChord;
  if (paints && cr_) cairo_new_path(cr_);
  switch (op.tag) {
    case kRectangle:
    case kRectanglePath:
      if (cr_) {
        // The corners go round in one direction, which matters under the winding fill rule when
        // the path holds several shapes. A box with just one pair of coordinates swapped runs the
        // other way.
        cairo_move_to(cr_, (*box)[0], (*box)[1]);
        cairo_line_to(cr_, (*box)[2], (*box)[1]);
        cairo_line_to(cr_, (*box)[2], (*box)[3]);
        cairo_line_to(cr_, (*box)[0], (*box)[3]);
        cairo_close_path(cr_);
      }
      break;
    case kEllipse:
    case kEllipsePath:
      if (cr_) AddArc(*box, nullptr, nullptr, 0, op);
      break;
    case kRoundRectangle:
    case kRoundRectanglePath: {
      const Value* corner = need(aEllipseDimension);
      if (!corner) return false;
      if (cr_) AddRoundRectangle(*box, *corner);
      break;
    }
    case kArcPath:
    case kPie:
    case kPiePath:
    case kChord:
    case kChordPath: {
      const Value* start = need(aStartPoint);
      const Value* end = start ? need(aEndPoint) : nullptr;
      if (!end) return false;
      const int kind = op.tag == kArcPath ? 1 : (op.tag == kPie || op.tag == kPiePath) ? 2 : 3;
      if (cr_) AddArc(*box, start, end, kind, op);
      break;
    }
    default:
      // An operator that no case names gets here only if it has a bounding box; without one it has
      // already failed for the missing attribute.
      return Fail(DescribeOperator(op.tag) + " is not handled by this reader", op.offset);
  }
  if (paints) PaintCurrentPath();
  return true;
}

// kind 0: a whole ellipse; 1 an arc; 2 a pie; 3 a chord. The arc runs
// between the rays from the centre through the start and end points.
void Session::AddArc(const Value& box, const Value* start, const Value* end, int kind, const Operation& op) {
  const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
  const double rx = std::abs(box[2] - box[0]) / 2, ry = std::abs(box[3] - box[1]) / 2;
  // A flat box adds nothing. Going on would divide by zero below and give cairo a scale it can't
  // invert, an error that stays on the context and stops all later drawing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  if (kind == 0) {
    // Without a new subpath, cairo would draw a line from the current point to the start of the
    // ellipse.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
  } else {
    // Dividing by the radii gives angles on the unit circle, which the scale then stretches to the
    // ellipse. For the box (0, 0, 200, 100), a start of (200, 50) gives angle 0 and an end of
    // (100, 100) gives pi/2: clockwise that is the lower right quarter, the other way the
    // remaining three quarters.
    const double a1 = std::atan2(((*start)[1] - cy) / ry, ((*start)[0] - cx) / rx);
    double a2 = std::atan2(((*end)[1] - cy) / ry, ((*end)[0] - cx) / rx);
    // A direction of 0 is clockwise; a missing attribute counts as 1, counter-clockwise.
    const bool clockwise = (op.Get(aArcDirection) ? op.Get(aArcDirection)->IntAt() : 1) == 0;
    // Start and end on the same ray mean a full turn; with equal angles cairo would draw an arc of
    // no length.
    if (a2 == a1) a2 += clockwise ? 2 * std::numbers::pi : -2 * std::numbers::pi;
    // A pie starts at the centre, so cairo joins the arc by one radius and closing adds the other.
    // A chord starts at the arc itself, and closing draws the straight side. A bare arc is joined
    // by a line to the current point, if there is one.
    if (kind == 2) cairo_move_to(cr_, 0, 0);
    else if (kind == 3) cairo_new_sub_path(cr_);
    // On the page (y downwards) a clockwise sweep is one of rising angles.
    if (clockwise) cairo_arc(cr_, 0, 0, 1, a1, a2);
    else cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
    if (kind != 1) cairo_close_path(cr_);
  }
  // Cairo's save and restore don't cover the path, so the arc stays while the scale goes. A later
  // stroke thus has an even width instead of one stretched by the radii.
  cairo_restore(cr_);
}

void Session::AddRoundRectangle(const Value& box, const Value& ellipse) {
  // The corners may come in either order, so they are sorted first; the arcs below rely on x1, y1
  // being the top left.
  const double x1 = std::min(box[0], box[2]), y1 = std::min(box[1], box[3]);
  const double x2 = std::max(box[0], box[2]), y2 = std::max(box[1], box[3]);
  // Each radius is half the ellipse's size, but at most half the box's side, so that opposite
  // corners can't overlap. A 100 by 40 box with a 60 by 60 ellipse gets rx = 30 and ry = 20.
  const double rx = std::min(ellipse[0] / 2, (x2 - x1) / 2), ry = std::min(ellipse[1] / 2, (y2 - y1) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
    return;
  }
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr_);
  // Clockwise from the top right, each with the angle where its quarter turn starts. Cairo joins
  // each arc to the end of the one before by a line, which makes the right, bottom and left sides;
  // closing the path draws the top. Another order would send those lines across the shape.
  const struct { double x, y, from; } corners[] = {
      {x2 - rx, y1 + ry, -pi / 2}, {x2 - rx, y2 - ry, 0}, {x1 + rx, y2 - ry, pi / 2}, {x1 + rx, y1 + ry, pi}};
  for (const auto& c : corners) {
    cairo_save(cr_);
    cairo_translate(cr_, c.x, c.y);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, c.from, c.from + pi / 2);
    cairo_restore(cr_);
  }
  cairo_close_path(cr_);
}

// Every check comes before the first point is used, so a refused operator leaves path and cursor
// as they were. The caller must already have found the point count, which is read here without a
// test.
bool Session::AddPoints(const Operation& op, bool relative, bool curves) {
  const int32_t count = op.Get(aNumberOfPoints)->IntAt();
  const Value* type = op.Get(aPointType);
  if (!Expect(type != nullptr, "lacks PointType", op)) return false;
  const int kind = type->IntAt();
  if (!Expect(kind >= 0 && kind <= 3, "an unknown PointType", op)) return false;
  // Types 0 and 1 are unsigned and signed bytes, 2 and 3 unsigned and signed 16-bit values.
  const size_t bytes = kind < 2 ? 1 : 2;
  if (!Expect(count >= 0, "a negative point count", op)) return false;
  const size_t n = size_t(count);
  // The length must match exactly: three points of type 2 need 3 * 2 * 2 = 12 bytes. This is also
  // what keeps coord inside the data.
  if (!Expect(op.data.size() == n * 2 * bytes,
              "embedded data of " + std::to_string(op.data.size()) + " bytes for " + std::to_string(n) + " points",
              op))
    return false;
  if (!Expect(!curves || n % 3 == 0, "a curve point count that is not a multiple of three", op)) return false;
  // Takes the index of a coordinate, not of a point: x and y alternate. The bytes FE FF in a
  // little-endian stream are 65534 as type 2 and -2 as type 3.
  auto coord = [&](size_t i) -> double {
    const uint8_t* p = op.data.data() + i * bytes;
    switch (kind) {
      case 0: return p[0];
      case 1: return int8_t(p[0]);
      case 2: return little_ ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
      default: return little_ ? int16_t(uint16_t(p[0] | p[1] << 8)) : int16_t(uint16_t(p[0] << 8 | p[1]));
    }
  };
  std::vector<double> pts(n * 2);
  for (size_t i = 0; i < n * 2; ++i) pts[i] = coord(i);
  for (size_t i = 0; i < n; i += curves ? 3 : 1) {
    // The base is read again for each segment, so relative points build on one another: from (10,
    // 10), the offsets (5, 0) and (0, 5) lead to (15, 10) and then (15, 15). In a curve, the three
    // points share the base where the previous curve ended.
    const double bx = relative ? cursor_x_ : 0, by = relative ? cursor_y_ : 0;
    if (curves) {
      if (cr_)
        cairo_curve_to(cr_, bx + pts[2 * i], by + pts[2 * i + 1], bx + pts[2 * i + 2], by + pts[2 * i + 3],
                       bx + pts[2 * i + 4], by + pts[2 * i + 5]);
      cursor_x_ = bx + pts[2 * i + 4];
      cursor_y_ = by + pts[2 * i + 5];
    } else {
      cursor_x_ = bx + pts[2 * i];
      cursor_y_ = by + pts[2 * i + 1];
      if (cr_) cairo_line_to(cr_, cursor_x_, cursor_y_);
    }
  }
  return true;
}

void Session::PaintCurrentPath() {
  if (!cr_) return;
  // The brush goes first so that the pen's line lies over the edge of the fill. Kind 0 paints
  // nothing.
  if (state_.brush.kind != 0) PaintWith(state_.brush, true);
  if (state_.pen.kind != 0) PaintWith(state_.pen, false);
}

void Session::ApplySource(const Source& source) {
  // Whatever isn't a usable pattern is painted as the source's plain colour.
  if (source.kind != 2 || !source.pattern || source.pattern->width <= 0) {
    cairo_set_source_rgb(cr_, source.r, source.g, source.b);
    return;
  }
  const Raster r = CairoSized(*source.pattern);
  std::vector<uint32_t> argb = r.argb;
  // In this mode white pattern pixels become fully transparent, so the page shows through them.
  // This changes a copy; the stored pattern keeps its white.
  if (state_.paint_tx == 1)
    for (uint32_t& px : argb)
      if ((px & 0xFFFFFF) == 0xFFFFFF) px = 0;
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                               CAIRO_FORMAT_ARGB32, r.width, r.height, r.width * 4);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // The matrix takes pattern pixels to the page, but cairo wants the way from page to pattern,
  // hence the inversion. A raster 8 pixels wide laid over 32 units gives 4 units a pixel, so a
  // point 10 units right of the origin falls in pixel 2.
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, source.origin_x, source.origin_y);
  cairo_matrix_scale(&m, source.width / r.width, source.height / r.height);
  if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr_, pattern);
  // The pattern holds the surface; the pixels live until the next paint,
  // which is all cairo needs them for.
  kept_pixels_ = std::move(argb);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(image);
}

// A raster operation that gives the paint's own colour whatever lies below
// (S = P for vectors) is plain painting; any other goes through ApplyRop.
bool Session::RopIsCopy(bool image) const {
  const int rop = state_.rop;
  if (image) return rop == 0xCC;
  // For vectors S equals P, so only bits 0 and 1 (both 0) and 6 and 7 (both 1) of the code are
  // ever used. If the first two are clear and the last two set, the result is the paint whatever D
  // is: 0xCC, 0xF0 and 0xFC pass, 0x5A doesn't.
  return (rop & 0x03) == 0 && (rop & 0xC0) == 0xC0;
}

void Session::PaintWith(const Source& source, bool fill) {
  auto draw = [&] {
    ApplySource(source);
    if (fill) {
      cairo_set_fill_rule(cr_, state_.fill_mode == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      // The path is preserved here because PaintCurrentPath may still have to stroke it with the
      // pen.
      cairo_fill_preserve(cr_);
    } else {
      cairo_set_line_width(cr_, std::max(state_.pen_width, 0.0));
      cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);  // lets go of a pattern's pixels
  };
  if (RopIsCopy(false)) {
    draw();
    return;
  }
  // Drawn on a transparent group, the paint leaves its coverage in the alpha, which tells ApplyRop
  // which page pixels to combine.
  cairo_push_group(cr_);
  draw();
  cairo_pattern_t* group = cairo_pop_group(cr_);
  ApplyRop(group, false);
  cairo_pattern_destroy(group);
}

// Combines a group (what was drawn, over transparency) with the page by the
// current ROP3, pixel by pixel: D is the page, S the group's pixel, and P the
// brush colour (or its pattern's pixel) for images or the group's pixel for
// vectors.
void Session::ApplyRop(cairo_pattern_t* group, bool image, cairo_pattern_t* brush_group) {
  cairo_surface_t* drawn = nullptr;
  if (cairo_pattern_get_surface(group, &drawn) != CAIRO_STATUS_SUCCESS) return;
  // Cairo must finish pending drawing before the pixels are read or written directly.
  cairo_surface_flush(drawn);
  cairo_surface_flush(surface_);
  double dx = 0, dy = 0;
  // The group may cover only part of the page; its device offset says where. With an offset of
  // -20, group column 5 is page column 25.
  cairo_surface_get_device_offset(drawn, &dx, &dy);
  const int gw = cairo_image_surface_get_width(drawn), gh = cairo_image_surface_get_height(drawn);
  const int pw = cairo_image_surface_get_width(surface_), ph = cairo_image_surface_get_height(surface_);
  const int gstride = cairo_image_surface_get_stride(drawn), pstride = cairo_image_surface_get_stride(surface_);
  const uint8_t rop = uint8_t(state_.rop);
  // A plain brush as 0xRRGGBB: red 1, green 0.5 and blue 0 give 0xFF8000. Other kinds count as
  // black here.
  const uint32_t brush = state_.brush.kind == 1 ? uint32_t(std::lround(state_.brush.r * 255)) << 16 |
                                                      uint32_t(std::lround(state_.brush.g * 255)) << 8 |
                                                      uint32_t(std::lround(state_.brush.b * 255))
                                                : 0;
  // The brush's pixels, where a pattern gives them; white where the
  // pattern is transparent.
  cairo_surface_t* pattern = nullptr;
  double bx = 0, by = 0;
  int bw = 0, bh = 0, bstride = 0;
  if (brush_group != nullptr && cairo_pattern_get_surface(brush_group, &pattern) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(pattern);
    cairo_surface_get_device_offset(pattern, &bx, &by);
    bw = cairo_image_surface_get_width(pattern);
    bh = cairo_image_surface_get_height(pattern);
    bstride = cairo_image_surface_get_stride(pattern);
  } else {
    pattern = nullptr;
  }
  // Takes page coordinates and adds the brush group's offset, the reverse of the step from group
  // to page below. Outside the group, or without one, the plain brush colour serves.
  auto brush_at = [&](int x, int y) {
    const int px = x + int(bx), py = y + int(by);
    if (pattern == nullptr || px < 0 || py < 0 || px >= bw || py >= bh) return brush;
    const uint32_t v =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pattern) + size_t(py) * size_t(bstride))[px];
    return (v >> 24) < 0x80 ? 0xFFFFFFu : v & 0xFFFFFF;
  };
  for (int gy = 0; gy < gh; ++gy) {
    const int y = gy - int(dy);
    if (y < 0 || y >= ph) continue;
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(drawn) + size_t(gy) * size_t(gstride));
    auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + size_t(y) * size_t(pstride));
    for (int gx = 0; gx < gw; ++gx) {
      const int x = gx - int(dx);
      // A raster operation works on whole pixels, so coverage is cut at half: pixels with an alpha
      // under 0x80 leave the page alone, and the rest count as fully drawn.
      if (x < 0 || x >= pw || (src[gx] >> 24) < 0x80) continue;
      const uint32_t s = src[gx], p = image ? brush_at(x, y) : s, d = dst[x];
      uint32_t out = 0;
      for (int shift : {0, 8, 16})
        out |= uint32_t(Rop3(rop, uint8_t(d >> shift), uint8_t(s >> shift), uint8_t(p >> shift))) << shift;
      dst[x] = out;
    }
  }
  // Tells cairo that the pixels changed without its doing, so that it doesn't go on using anything
  // it cached from them.
  cairo_surface_mark_dirty(surface_);
}

}  // namespace pxl_testing
