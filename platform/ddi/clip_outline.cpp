// The outline of a region as closed figures.
//
// Every boundary edge of the region is directed so that the region lies on
// its right (in y-down coordinates: outer figures run clockwise, holes
// anticlockwise): left sides run up, right sides down, top sides rightwards,
// bottom sides leftwards. Edges then link end to start into cycles. Where
// two figures touch only at a corner, the vertex has two ways out; turning
// right there keeps each figure to itself, so figures never cross.
#include <algorithm>
#include <cstdint>

#include "ddi/clipobj.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

struct Edge {
  LONG x0, y0, x1, y1;
};

// Coordinates whose FIX form still fits a LONG.
constexpr LONG kMaxFixCoordinate = (LONG{1} << 27) - 1;

bool FitsFix(const RECTL& r) {
  auto ok = [](LONG v) { return v >= -kMaxFixCoordinate && v <= kMaxFixCoordinate; };
  return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

// Horizontal boundary pieces at row y between the spans above and below it.
void HorizontalEdges(const std::vector<LONG>& above, const std::vector<LONG>& below, LONG y, std::vector<Edge>& out) {
  size_t i = 0, j = 0;
  bool in_above = false, in_below = false;
  LONG run_start = 0;
  int run = 0;  // +1: region below only (top side), -1: above only (bottom side)
  while (i < above.size() || j < below.size()) {
    const LONG x = (j == below.size() || (i < above.size() && above[i] <= below[j])) ? above[i] : below[j];
    while (i < above.size() && above[i] == x) in_above = !in_above, ++i;
    while (j < below.size() && below[j] == x) in_below = !in_below, ++j;
    const int now = in_below == in_above ? 0 : in_below ? 1 : -1;
    if (now == run) continue;
    if (run == 1) out.push_back({run_start, y, x, y});
    if (run == -1) out.push_back({x, y, run_start, y});
    run = now;
    run_start = x;
  }
}

bool Before(LONG ax, LONG ay, LONG bx, LONG by) { return ay != by ? ay < by : ax < bx; }

}  // namespace

std::unique_ptr<PathObject> RegionOutline(const Region& region) {
  const auto& rects = region.Rects();
  if (!region.Empty() && !FitsFix(region.Bounds()))
    return Fail(ERROR_ARITHMETIC_OVERFLOW, std::unique_ptr<PathObject>());

  std::vector<Edge> edges;
  std::vector<LONG> above, below;
  LONG above_bottom = 0;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i;
    below.clear();
    for (; j < rects.size() && rects[j].top == rects[i].top; ++j) {
      below.push_back(rects[j].left);
      below.push_back(rects[j].right);
      edges.push_back({rects[j].left, rects[j].bottom, rects[j].left, rects[j].top});
      edges.push_back({rects[j].right, rects[j].top, rects[j].right, rects[j].bottom});
    }
    if (!above.empty() && above_bottom != rects[i].top) {
      HorizontalEdges(above, {}, above_bottom, edges);
      above.clear();
    }
    HorizontalEdges(above, below, rects[i].top, edges);
    above.swap(below);
    above_bottom = rects[i].bottom;
    i = j;
  }
  HorizontalEdges(above, {}, above_bottom, edges);

  // Edges by start point; a vertex has one or two ways out.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return Before(a.x0, a.y0, b.x0, b.y0); });
  auto first_from = [&edges](LONG x, LONG y) {
    return static_cast<size_t>(
        std::lower_bound(edges.begin(), edges.end(), std::pair{x, y},
                         [](const Edge& e, const std::pair<LONG, LONG>& p) { return Before(e.x0, e.y0, p.first, p.second); }) -
        edges.begin());
  };

  auto path = std::make_unique<PathObject>();
  std::vector<bool> used(edges.size(), false);
  std::vector<POINTFIX> figure;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    figure.clear();
    size_t e = start;
    do {
      used[e] = true;
      const Edge& cur = edges[e];
      const LONG dx = (cur.x1 > cur.x0) - (cur.x1 < cur.x0), dy = (cur.y1 > cur.y0) - (cur.y1 < cur.y0);
      size_t k = first_from(cur.x1, cur.y1);
      size_t next = k;
      if (k + 1 < edges.size() && edges[k + 1].x0 == cur.x1 && edges[k + 1].y0 == cur.y1) {
        // Two ways out: take the right turn (cross product > 0 in y-down coordinates).
        const Edge& a = edges[k];
        const LONG ax = (a.x1 > a.x0) - (a.x1 < a.x0), ay = (a.y1 > a.y0) - (a.y1 < a.y0);
        if (dx * ay - dy * ax <= 0) next = k + 1;
      }
      // A vertex where the direction does not change is not a corner.
      const Edge& n = edges[next];
      const LONG nx = (n.x1 > n.x0) - (n.x1 < n.x0), ny = (n.y1 > n.y0) - (n.y1 < n.y0);
      if (nx != dx || ny != dy) figure.push_back({LTOFX(cur.x1), LTOFX(cur.y1)});
      e = next;
    } while (e != start);
    if (figure.empty()) continue;
    if (!path->MoveTo(figure[0]) || !path->LineTo(figure.data() + 1, figure.size() - 1) || !path->CloseFigure())
      return nullptr;  // last error set
  }
  return path;
}

}  // namespace velwin::ddi
