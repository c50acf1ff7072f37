// The outline of a region as closed figures.
//
// Every boundary edge of the region is directed so that the region lies on
// its right (in y-down coordinates: outer figures run clockwise, holes
// anticlockwise): left sides run up, right sides down, top sides rightwards,
// bottom sides leftwards. Edges then link end to start into cycles. Where
// two figures touch only at a corner, the vertex has two ways in and out;
// turning right there keeps each figure to itself, so figures never cross.
#include <algorithm>
#include <cstdint>

#include "ddi/regions/clipobj.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// An edge from (x0, row0) to (x1, row1), rows counted down the region's
// band boundaries, so that comparing rows compares y.
struct OutlineEdge {
  LONG x0, x1;
  uint32_t row0, row1;
};

// Coordinates whose FIX form still fits a LONG.
constexpr LONG kMaxFixCoordinate = (LONG{1} << 27) - 1;

bool FitsFix(const RECTL& r) {
  auto ok = [](LONG v) { return v >= -kMaxFixCoordinate && v <= kMaxFixCoordinate; };
  return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

// Horizontal boundary segments at a row between the spans above and below it.
void HorizontalEdges(const std::vector<LONG>& above, const std::vector<LONG>& below, uint32_t row,
                     std::vector<OutlineEdge>& out) {
  size_t i = 0, j = 0;
  bool in_above = false, in_below = false;
  LONG run_start = 0;
  int run = 0;  // +1: region below only (top side), -1: above only (bottom side)
  while (i < above.size() || j < below.size()) {
    const LONG x = (j == below.size() || (i < above.size() && above[i] <= below[j])) ? above[i] : below[j];
    for (; i < above.size() && above[i] == x; ++i) in_above = !in_above;
    for (; j < below.size() && below[j] == x; ++j) in_below = !in_below;
    const int now = in_below == in_above ? 0 : in_below ? 1 : -1;
    if (now == run) continue;
    if (run == 1) out.push_back({run_start, x, row, row});
    if (run == -1) out.push_back({x, run_start, row, row});
    run = now;
    run_start = x;
  }
}

// Edge indices ordered by a point (row, then x): rows are counted, so only
// the few edges of one row are compared.
template <typename Row, typename X>
std::vector<uint32_t> OrderBy(const std::vector<OutlineEdge>& edges, size_t rows, Row row, X x) {
  std::vector<uint32_t> first(rows + 1, 0);
  for (const OutlineEdge& e : edges) ++first[row(e) + 1];
  for (size_t r = 0; r < rows; ++r) first[r + 1] += first[r];
  std::vector<uint32_t> order(edges.size());
  std::vector<uint32_t> fill(first.begin(), first.end() - 1);
  for (uint32_t i = 0; i < edges.size(); ++i) order[fill[row(edges[i])]++] = i;
  for (size_t r = 0; r < rows; ++r)
    std::sort(order.begin() + first[r], order.begin() + first[r + 1],
              [&](uint32_t a, uint32_t b) { return x(edges[a]) < x(edges[b]); });
  return order;
}

}  // namespace

std::unique_ptr<PathObject> RegionOutline(const Region& region) {
  const auto& rects = region.Rects();
  if (!region.Empty() && !FitsFix(region.Bounds()))
    return Fail(ERROR_ARITHMETIC_OVERFLOW, std::unique_ptr<PathObject>());

  std::vector<OutlineEdge> edges;
  edges.reserve(rects.size() * 4);
  std::vector<LONG> rows;  // band tops and bottoms, in order down the region
  auto row_of = [&rows](LONG y) {
    if (rows.empty() || rows.back() != y) rows.push_back(y);
    return static_cast<uint32_t>(rows.size() - 1);
  };
  std::vector<LONG> above, below;
  LONG above_bottom = 0;
  uint32_t above_row = 0;
  for (size_t i = 0; i < rects.size();) {
    if (!above.empty() && above_bottom != rects[i].top) {
      HorizontalEdges(above, {}, above_row, edges);
      above.clear();
    }
    const uint32_t top = row_of(rects[i].top), bottom = row_of(rects[i].bottom);
    size_t j = i;
    below.clear();
    for (; j < rects.size() && rects[j].top == rects[i].top; ++j) {
      below.push_back(rects[j].left);
      below.push_back(rects[j].right);
      edges.push_back({rects[j].left, rects[j].left, bottom, top});
      edges.push_back({rects[j].right, rects[j].right, top, bottom});
    }
    HorizontalEdges(above, below, top, edges);
    above.swap(below);
    above_bottom = rects[i].bottom;
    above_row = bottom;
    i = j;
  }
  HorizontalEdges(above, {}, above_row, edges);

  // Link each edge to the one leaving its end: edges by start point and by
  // end point, walked together. A vertex has one or two ways out.
  const std::vector<uint32_t> by_start =
      OrderBy(edges, rows.size(), [](const OutlineEdge& e) { return e.row0; }, [](const OutlineEdge& e) { return e.x0; });
  const std::vector<uint32_t> by_end =
      OrderBy(edges, rows.size(), [](const OutlineEdge& e) { return e.row1; }, [](const OutlineEdge& e) { return e.x1; });
  auto direction = [](const OutlineEdge& e) {
    return std::pair<LONG, LONG>{(e.x1 > e.x0) - (e.x1 < e.x0), (e.row1 > e.row0) - (e.row1 < e.row0)};
  };
  std::vector<uint32_t> successor(edges.size());
  for (size_t i = 0, out = 0; i < by_end.size();) {
    const OutlineEdge& in = edges[by_end[i]];
    while (out < by_start.size() && (edges[by_start[out]].row0 < in.row1 ||
                                     (edges[by_start[out]].row0 == in.row1 && edges[by_start[out]].x0 < in.x1)))
      ++out;
    const bool two = i + 1 < by_end.size() && edges[by_end[i + 1]].x1 == in.x1 && edges[by_end[i + 1]].row1 == in.row1;
    // Every boundary vertex has as many ways out as in; anything else is a fault in the region.
    auto leaves = [&](size_t k) {
      return k < by_start.size() && edges[by_start[k]].x0 == in.x1 && edges[by_start[k]].row0 == in.row1;
    };
    if (!leaves(out) || (two && !leaves(out + 1))) return Fail(ERROR_INVALID_DATA, std::unique_ptr<PathObject>());
    if (!two) {
      successor[by_end[i]] = by_start[out];
      ++i;
      continue;
    }
    // Two ways in and two out: each way in takes its right turn (cross
    // product > 0 in y-down coordinates), so figures touching here stay apart.
    const auto [ax, ay] = direction(edges[by_start[out]]);
    for (size_t k = i; k < i + 2; ++k) {
      const auto [dx, dy] = direction(edges[by_end[k]]);
      successor[by_end[k]] = dx * ay - dy * ax > 0 ? by_start[out] : by_start[out + 1];
    }
    i += 2;
  }

  auto path = std::make_unique<PathObject>();
  std::vector<bool> used(edges.size(), false);
  std::vector<POINTFIX> figure;
  for (const uint32_t start : by_start) {  // figures from the top left
    if (used[start]) continue;
    figure.clear();
    size_t e = start;
    do {
      used[e] = true;
      const size_t next = successor[e];
      // A vertex where the direction does not change is not a corner.
      if (direction(edges[next]) != direction(edges[e])) figure.push_back({LTOFX(edges[e].x1), LTOFX(rows[edges[e].row1])});
      e = next;
    } while (e != start);
    if (figure.empty()) continue;
    if (!path->MoveTo(figure[0]) || !path->LineTo(figure.data() + 1, figure.size() - 1) || !path->CloseFigure())
      return nullptr;  // last error set
  }
  return path;
}

}  // namespace velwin::ddi
