// Regions from filled paths: scan conversion at pixel centres.
//
// Row y samples the path at y + 0.5 and pixel x is inside when x + 0.5 is;
// an edge counts for the rows whose centre lies in [top, bottom) of it and a
// span [xa, xb) of crossings holds the pixels whose centre lies in it.
// Crossings are computed exactly in integers so results do not depend on
// rounding. Where all active edges are vertical the rows up to the next edge
// event are alike and go in one band.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "ddi/regions/region.h"

namespace velwin::ddi {
namespace {

__extension__ using Int128 = __int128;

// Curves are flattened to within a tenth of a pixel.
constexpr double kFlatness = 16.0 / 10;

int64_t FloorDiv(Int128 a, Int128 b) {  // b > 0
  Int128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<int64_t>(q);
}
int64_t CeilDiv(Int128 a, Int128 b) { return -FloorDiv(-a, b); }

// The first row whose centre (16 y + 8 in FIX) is at or below fy.
int64_t RowAt(FIX fy) { return CeilDiv(Int128{fy} - 8, 16); }

struct Edge {
  int64_t x0, y0, x1, y1;  // FIX, y0 < y1
  int64_t first_row, end_row;
  int dir;
};

struct Crossing {
  int64_t start;  // first pixel column whose centre is at or right of the crossing
  int dir;
};

// First column whose centre is at or right of the edge's x at row y.
int64_t ColumnAt(const Edge& e, int64_t row) {
  const Int128 yc = Int128{row} * 16 + 8;
  const Int128 dy = e.y1 - e.y0;
  // x = x0 + (yc - y0)(x1 - x0)/dy; column = ceil((x - 8) / 16)
  const Int128 num = Int128{e.x0} * dy + (yc - e.y0) * (e.x1 - e.x0) - 8 * dy;
  return CeilDiv(num, 16 * dy);
}

LONG ClampLong(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

Region Region::FromPath(const PathObject& path, ULONG fill_mode, const RECTL* bound) {
  std::vector<Edge> edges;
  for (const auto& poly : path.Flatten(kFlatness)) {
    for (size_t i = 0; i < poly.size(); ++i) {
      const POINTFIX p = poly[i], q = poly[(i + 1) % poly.size()];  // the last edge closes the figure
      if (p.y == q.y) continue;
      Edge e = p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 0, 0, 1} : Edge{q.x, q.y, p.x, p.y, 0, 0, -1};
      e.first_row = RowAt(static_cast<FIX>(e.y0));
      e.end_row = RowAt(static_cast<FIX>(e.y1));
      if (e.first_row < e.end_row) edges.push_back(e);
    }
  }
  if (edges.empty()) return Region();

  int64_t row_begin = std::numeric_limits<int64_t>::max(), row_end = std::numeric_limits<int64_t>::min();
  for (const Edge& e : edges) {
    row_begin = std::min(row_begin, e.first_row);
    row_end = std::max(row_end, e.end_row);
  }
  int64_t col_min = std::numeric_limits<LONG>::min(), col_max = std::numeric_limits<LONG>::max();
  if (bound) {
    const RECTL b = Region(*bound).Bounds();
    if (b.left >= b.right) return Region();
    row_begin = std::max<int64_t>(row_begin, b.top);
    row_end = std::min<int64_t>(row_end, b.bottom);
    col_min = b.left;
    col_max = b.right;
  }
  row_begin = std::max<int64_t>(row_begin, std::numeric_limits<LONG>::min());
  row_end = std::min<int64_t>(row_end, std::numeric_limits<LONG>::max());

  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.first_row < b.first_row; });
  const bool winding = fill_mode == FP_WINDINGMODE;
  Builder builder;
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::vector<LONG> spans;
  size_t next = 0;
  for (int64_t row = row_begin; row < row_end;) {
    std::erase_if(active, [row](const Edge* e) { return e->end_row <= row; });
    while (next < edges.size() && edges[next].first_row <= row) {
      if (edges[next].end_row > row) active.push_back(&edges[next]);
      ++next;
    }
    // Rows up to the next event; alike when every active edge is vertical.
    int64_t until = row + 1;
    if (std::all_of(active.begin(), active.end(), [](const Edge* e) { return e->x0 == e->x1; })) {
      until = next < edges.size() ? edges[next].first_row : row_end;
      for (const Edge* e : active) until = std::min(until, e->end_row);
      until = std::clamp(until, row + 1, row_end);
    }

    crossings.clear();
    for (const Edge* e : active) crossings.push_back({ColumnAt(*e, row), e->dir});
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.start < b.start; });
    spans.clear();
    int count = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
      const bool was_in = winding ? count != 0 : (count & 1) != 0;
      count += winding ? crossings[i].dir : 1;
      const bool in = winding ? count != 0 : (count & 1) != 0;
      if (was_in == in) continue;
      const int64_t x = std::clamp(crossings[i].start, col_min, col_max);
      if (in) {
        spans.push_back(ClampLong(x));
      } else if (x > spans.back()) {
        spans.push_back(ClampLong(x));
      } else {
        spans.pop_back();
      }
    }
    builder.AddBand(static_cast<LONG>(row), static_cast<LONG>(until), spans.data(), spans.size() / 2);
    row = until;
  }
  return builder.Finish();
}

}  // namespace velwin::ddi
