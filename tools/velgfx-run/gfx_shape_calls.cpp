// The calls of a script that carry point lists, shapes, dash patterns, mask
// patterns and glyph data. Point lists are written as x y pairs of
// numbers; the counts the library takes come from them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "call_args.h"
#include "gfx_session.h"

namespace velgfx::run {

namespace {

using H = void*;  // the library's handle

// The most points one call takes: its count is 16 bits.
constexpr size_t kMaxPoints = 0xFFFF;

// x y pairs from positional value `first` on.
std::vector<float> PointPairs(const CallArgs& args, const std::string& name, size_t first, size_t least) {
  std::vector<float> points = args.Floats(first);
  if (points.size() % 2 != 0) throw CallError{name + " takes its points as x y pairs"};
  if (points.size() / 2 < least || points.size() / 2 > kMaxPoints)
    throw CallError{name + " takes " + std::to_string(least) + " to " + std::to_string(kMaxPoints) + " points"};
  return points;
}

}  // namespace

// RQ_SetLineType LINE OFFSET [data="d1,d2,..."]: the dash lengths of a
// user-defined line.
int Session::SetLineType(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  args.Only({"data"});
  std::vector<float> dashes;
  if (const Value* v = args.Key("data")) {
    if (v->kind == Value::Kind::kNumber) {
      dashes.push_back(static_cast<float>(v->number));
    } else {
      size_t at = 0;
      while (at <= v->text.size()) {
        const size_t end = std::min(v->text.find(',', at), v->text.size());
        const std::string item = v->text.substr(at, end - at);
        char* stop = nullptr;
        const float f = std::strtof(item.c_str(), &stop);
        if (item.empty() || *stop != '\0') throw CallError{"data must be numbers separated by commas"};
        dashes.push_back(f);
        at = end + 1;
      }
    }
  }
  *result = Function<int (*)(H, int16_t, float, int, const float*)>(name.c_str())(
      handle_, Int<int16_t>(args.Number(0, -32768, 32767)), static_cast<float>(args.Number(1)),
      static_cast<int>(dashes.size()), dashes.empty() ? nullptr : dashes.data());
  return kOk;
}

// RQ_SetMaskPattern x y method fgspace bgspace polarity transparency width
// height fg(3) bg(3) data="...": a one-bit pattern painted in two colours.
int Session::SetMaskPattern(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(15);
  args.Only({"data"});
  const int start[2] = {Int<int>(args.Number(0)), Int<int>(args.Number(1))};
  const uint8_t fg[3] = {Int<uint8_t>(args.Number(9, 0, 255)), Int<uint8_t>(args.Number(10, 0, 255)),
                         Int<uint8_t>(args.Number(11, 0, 255))};
  const uint8_t bg[3] = {Int<uint8_t>(args.Number(12, 0, 255)), Int<uint8_t>(args.Number(13, 0, 255)),
                         Int<uint8_t>(args.Number(14, 0, 255))};
  const auto width = Int<uint16_t>(args.Number(7, 1, 0xFFFF)), height = Int<uint16_t>(args.Number(8, 1, 0xFFFF));
  const std::vector<uint8_t> data = args.Bytes("data");
  // Rows of whole bytes, as the library reads them.
  if (data.size() < size_t(height) * ((width + 7u) / 8u))
    throw CallError{name + ": data holds fewer bytes than " + std::to_string(height) + " rows of " +
                    std::to_string(width) + " bits"};
  *result = Function<int (*)(H, const int*, int16_t, int16_t, int16_t, int, const uint8_t*, const uint8_t*, int16_t,
                             uint16_t, uint16_t, const uint8_t*)>(name.c_str())(
      handle_, start, Int<int16_t>(args.Number(2)), Int<int16_t>(args.Number(3)), Int<int16_t>(args.Number(4)),
      Int<int>(args.Number(5)), fg, bg, Int<int16_t>(args.Number(6)), width, height, data.data());
  return kOk;
}

// RQ_AddLinePath x1 y1 x2 y2 ...: lines from the current point through
// each point.
int Session::AddPoints(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const std::vector<float> points = PointPairs(args, name, 0, 1);
  *result = Function<int (*)(H, uint16_t, const void*)>(name.c_str())(handle_, uint16_t(points.size() / 2),
                                                                      points.data());
  return kOk;
}

// RQ_AddBezierPath c1x c1y c2x c2y ex ey ...: curves from the current
// point, three points each.
int Session::AddBeziers(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const std::vector<float> points = PointPairs(args, name, 0, 3);
  if (points.size() % 6 != 0) throw CallError{name + " takes three points for each curve"};
  *result = Function<int (*)(H, uint16_t, const void*)>(name.c_str())(handle_, uint16_t(points.size() / 6),
                                                                      points.data());
  return kOk;
}

// RQ_DrawBezier x y c1x c1y c2x c2y ex ey ...: curves from (x, y).
int Session::DrawBezier(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const std::vector<float> points = PointPairs(args, name, 2, 3);
  if (points.size() % 6 != 0) throw CallError{name + " takes three points for each curve after its start"};
  *result = Function<int (*)(H, uint16_t, float, float, const void*)>(name.c_str())(
      handle_, uint16_t(points.size() / 6), static_cast<float>(args.Number(0)), static_cast<float>(args.Number(1)),
      points.data());
  return kOk;
}

// Round rectangles (x1 y1 x2 y2 rx ry) and ellipse parts (x y rx ry start
// end), as path pieces or drawn.
int Session::CallWithSixFloats(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(6);
  float v[6];
  for (size_t i = 0; i < 6; ++i) v[i] = static_cast<float>(args.Number(i));
  *result = Function<int (*)(H, float, float, float, float, float, float)>(name.c_str())(handle_, v[0], v[1], v[2],
                                                                                        v[3], v[4], v[5]);
  return kOk;
}

// RQ_DrawCircleArc / RQ_DrawCirclePie x y r start end.
int Session::DrawCircle(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(5);
  float v[5];
  for (size_t i = 0; i < 5; ++i) v[i] = static_cast<float>(args.Number(i));
  *result = Function<int (*)(H, float, float, float, float, float)>(name.c_str())(handle_, v[0], v[1], v[2], v[3],
                                                                                 v[4]);
  return kOk;
}

// RQ_DrawLine x0 y0 x1 y1 ...: a polyline in whole device units; the
// library counts its segments.
int Session::DrawLine(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const size_t n = args.Positional();
  if (n % 2 != 0 || n / 2 < 2 || n / 2 > kMaxPoints)
    throw CallError{name + " takes 2 to " + std::to_string(kMaxPoints) + " points as x y pairs"};
  std::vector<int16_t> points;
  for (size_t i = 0; i < n; ++i) points.push_back(Int<int16_t>(args.Number(i, -32768, 32767)));
  *result = Function<int (*)(H, uint16_t, const int16_t*)>(name.c_str())(handle_, uint16_t(n / 2 - 1),
                                                                        points.data());
  return kOk;
}

// RQ_DrawScanline x y width ...: horizontal spans, three values each.
int Session::DrawScanline(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const size_t n = args.Positional();
  if (n % 3 != 0 || n == 0 || n / 3 > kMaxPoints)
    throw CallError{name + " takes 1 to " + std::to_string(kMaxPoints) + " spans as x y width"};
  std::vector<int16_t> points, widths;
  for (size_t i = 0; i < n; i += 3) {
    points.push_back(Int<int16_t>(args.Number(i, -32768, 32767)));
    points.push_back(Int<int16_t>(args.Number(i + 1, -32768, 32767)));
    widths.push_back(Int<int16_t>(args.Number(i + 2, 0, 32767)));
  }
  *result = Function<int (*)(H, uint16_t, const int16_t*, const int16_t*)>(name.c_str())(
      handle_, uint16_t(widths.size()), points.data(), widths.data());
  return kOk;
}

// RQ_DrawFont x y data="...": a glyph record given as its bytes.
int Session::DrawFont(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  args.Only({"data"});
  const int origin[2] = {Int<int>(args.Number(0)), Int<int>(args.Number(1))};
  const std::vector<uint8_t> glyph = args.Bytes("data");
  if (glyph.empty()) throw CallError{name + " needs data=\"...\", the glyph record's bytes"};
  *result = Function<int (*)(H, const int*, const void*)>(name.c_str())(handle_, origin, glyph.data());
  return kOk;
}

// RQ_DrawDataFont x y value data="...": a glyph of the data font.
int Session::DrawDataFont(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(3);
  args.Only({"data"});
  const std::vector<uint8_t> glyph = args.Bytes("data");
  if (glyph.empty()) throw CallError{name + " needs data=\"...\", the glyph's bytes"};
  *result = Function<int (*)(H, float, float, int, const void*)>(name.c_str())(
      handle_, static_cast<float>(args.Number(0)), static_cast<float>(args.Number(1)), Int<int>(args.Number(2)),
      glyph.data());
  return kOk;
}

// RQ_GetFontRegister: how many characters the register holds, printed.
int Session::GetFontRegister(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(0);
  void* address = nullptr;
  int count = 0;
  *result = Function<int (*)(H, void**, int*)>(name.c_str())(handle_, &address, &count);
  std::fprintf(out_, "  registered characters %d\n", count);
  return kOk;
}

}  // namespace velgfx::run
