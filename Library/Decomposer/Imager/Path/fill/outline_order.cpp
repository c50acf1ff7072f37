#include "outline_order.h"

#include <algorithm>
#include <bit>
#include <set>
#include <tuple>

namespace {

// Lists this short keep their walks: they are quick and the orders below
// would only cost their set-up.
constexpr size_t kWalkedEdges = 16;
// An edge over more grid columns than this is looked at by every query.
constexpr int32_t kWideColumns = 64;
constexpr int32_t kMostColumns = 8192;

// The cluster of each x, where x values the same by Near lie together and
// apart from all others; false when "the same" does not hold through a
// cluster (a chain of x values each near the next but not all near each
// other), where only the walks know the order.
bool Clusters(const std::vector<double>& xs, std::vector<int32_t>* ids) {
  std::vector<double> sorted = xs;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> starts;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i == 0 || !IMG_OutlineNear(sorted[i - 1], sorted[i])) {
      starts.push_back(sorted[i]);
    } else if (!IMG_OutlineNear(starts.back(), sorted[i])) {
      return false;
    }
  }
  ids->resize(xs.size());
  for (size_t i = 0; i < xs.size(); ++i)
    (*ids)[i] = static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), xs[i]) - starts.begin());
  return true;
}

// Whether edges sorted by x cluster, then slope, have x values that fall
// into clusters: runs of x values all the same by IMG_OutlineNear, each
// run above the one before and none of it the same as any of that one.
bool SortedInClusters(const std::vector<IMG_Edge*>& edges) {
  double lo = 0, hi = 0, below = 0;
  bool first = true, earlier = false;
  for (const IMG_Edge* e : edges) {
    const double x = e->x;
    if (!first && IMG_OutlineNear(x, lo) && IMG_OutlineNear(x, hi)) {
      lo = std::fmin(lo, x);
      hi = std::fmax(hi, x);
    } else if (first || x > hi) {
      earlier = !first;
      below = hi;
      lo = hi = x;
    } else {
      return false;
    }
    if (earlier && !(x > below && !IMG_OutlineNear(x, below))) return false;
    first = false;
  }
  return true;
}

// Edges in the order of their list.
std::vector<IMG_Edge*> Listed(IMG_Edge* first) {
  std::vector<IMG_Edge*> edges;
  for (IMG_Edge* e = first; e; e = e->next) edges.push_back(e);
  return edges;
}

IMG_Edge* Link(const std::vector<IMG_Edge*>& edges) {
  for (size_t i = 0; i + 1 < edges.size(); ++i) edges[i]->next = edges[i + 1];
  if (!edges.empty()) edges.back()->next = nullptr;
  return edges.empty() ? nullptr : edges.front();
}

// Edges sorted by x cluster, then slope, keeping the order of equal ones;
// false when the x values do not fall into clusters.
bool SortByClusterAndSlope(std::vector<IMG_Edge*>& edges) {
  std::vector<double> xs;
  xs.reserve(edges.size());
  for (const IMG_Edge* e : edges) xs.push_back(e->x);
  std::vector<int32_t> ids;
  if (!Clusters(xs, &ids)) return false;
  std::vector<size_t> order(edges.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (ids[a] != ids[b]) return ids[a] < ids[b];
    return edges[a]->slope < edges[b]->slope;
  });
  std::vector<IMG_Edge*> sorted;
  sorted.reserve(edges.size());
  for (size_t i : order) sorted.push_back(edges[i]);
  edges.swap(sorted);
  return true;
}

// Sorted insertion: before the first edge that is not left of it (by x,
// then slope).
void InsertSorted(IMG_Edge** first, IMG_Edge* e) {
  IMG_Edge** at = first;
  while (*at && (((*at)->x < e->x && !IMG_OutlineNear((*at)->x, e->x)) || (IMG_OutlineNear((*at)->x, e->x) && (*at)->slope < e->slope)))
    at = &(*at)->next;
  e->next = *at;
  *at = e;
}

IMG_Edge* ExchangeNeighbours(IMG_Edge* active) {
  IMG_Edge** at = &active;
  while (*at && (*at)->next) {
    IMG_Edge* a = *at;
    IMG_Edge* b = a->next;
    if (IMG_OutlineOrder_Before(b, a)) {
      a->next = b->next;
      b->next = a;
      *at = b;
      at = &active;
    } else {
      at = &a->next;
    }
  }
  return active;
}

// One edge of the crossing search: an edge with the copies of it that
// start in the same band (the same geometry crosses another edge at the
// same y, and never itself).
struct Group {
  const IMG_Edge* edge;
  const IMG_EdgeBand* band;
  std::vector<uint32_t> ranks;  // ascending; the first is the group's
  double lo, hi;                // x range
  bool vertical;
  int32_t column0, column1;
};

struct Hit {
  uint32_t first, second;  // ranks of the edges as the pair test takes them
  double y;
};

bool SameGeometry(const IMG_Edge* a, const IMG_Edge* b) {
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  return bits(a->x) == bits(b->x) && bits(a->y) == bits(b->y) && bits(a->xEnd) == bits(b->xEnd) &&
         bits(a->bottom) == bits(b->bottom) && bits(a->slope) == bits(b->slope);
}

std::vector<Group> Groups(const IMG_EdgeTable* t) {
  struct Member {
    const IMG_Edge* edge;
    const IMG_EdgeBand* band;
    uint32_t rank;
  };
  std::vector<Member> members;
  uint32_t rank = 0;
  for (const IMG_EdgeBand* band = t->firstBand; band; band = band->next)
    for (const IMG_Edge* e = band->first; e; e = e->next) members.push_back({e, band, rank++});
  auto key = [](const Member& m) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return std::tuple(reinterpret_cast<uintptr_t>(m.band), bits(m.edge->x), bits(m.edge->y), bits(m.edge->xEnd), bits(m.edge->bottom),
                      bits(m.edge->slope), m.rank);
  };
  std::vector<Member> byGeometry = members;
  std::sort(byGeometry.begin(), byGeometry.end(), [&](const Member& a, const Member& b) { return key(a) < key(b); });
  std::vector<Group> groups;
  for (size_t i = 0; i < byGeometry.size(); ++i) {
    const Member& m = byGeometry[i];
    if (i == 0 || m.band != byGeometry[i - 1].band || !SameGeometry(m.edge, byGeometry[i - 1].edge)) {
      const IMG_Edge* e = m.edge;
      groups.push_back({e, m.band, {}, std::fmin(e->x, e->xEnd), std::fmax(e->x, e->xEnd),
                        std::fabs(e->slope) < kImgOutlineSame, 0, 0});
    }
    groups.back().ranks.push_back(m.rank);
  }
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.ranks[0] < b.ranks[0]; });
  return groups;
}

// Groups waiting to be met by later ones: in the grid columns their x
// ranges cover, or among the wide ones; each list forgets a group once the
// sweep has passed its bottom.
class Sweep {
 public:
  explicit Sweep(std::vector<Group>& groups) : groups_(groups) {
    double lo = 0, hi = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      lo = i ? std::fmin(lo, groups[i].lo) : groups[i].lo;
      hi = i ? std::fmax(hi, groups[i].hi) : groups[i].hi;
    }
    columns_ = std::clamp(static_cast<int32_t>(groups.size() / 4), 1, kMostColumns);
    left_ = lo;
    width_ = (hi - lo) / columns_;
    if (!(width_ > 0)) {
      columns_ = 1;
      width_ = 1;
    }
    for (Group& g : groups) {
      g.column0 = Column(g.lo);
      g.column1 = Column(g.hi);
    }
    for (auto& grid : grids_) grid.resize(static_cast<size_t>(columns_));
  }

  // Every waiting group whose columns meet those of g, once each.
  template <typename Visit>
  void Meet(const Group& g, double sweepY, Visit visit) {
    for (int kind = 0; kind < 2; ++kind) {
      // Two vertical edges never cross.
      if (kind == 1 && g.vertical) continue;
      Scan(wide_[kind], sweepY, visit);
      if (g.column1 - g.column0 > kWideColumns) {
        Scan(narrow_[kind], sweepY, visit);
        continue;
      }
      for (int32_t c = g.column0; c <= g.column1; ++c)
        Scan(grids_[kind][static_cast<size_t>(c)], sweepY, [&](uint32_t other) {
          if (c == std::max(groups_[other].column0, g.column0)) visit(other);
        });
    }
  }

  void Add(uint32_t index) {
    const Group& g = groups_[index];
    const int kind = g.vertical ? 1 : 0;
    if (g.column1 - g.column0 > kWideColumns) {
      wide_[kind].push_back(index);
      return;
    }
    narrow_[kind].push_back(index);
    for (int32_t c = g.column0; c <= g.column1; ++c) grids_[kind][static_cast<size_t>(c)].push_back(index);
  }

 private:
  int32_t Column(double x) const {
    const double c = std::floor((x - left_) / width_);
    return c < 0 ? 0 : c >= columns_ - 1 ? columns_ - 1 : static_cast<int32_t>(c);
  }

  template <typename Visit>
  void Scan(std::vector<uint32_t>& list, double sweepY, Visit visit) {
    for (size_t i = 0; i < list.size();) {
      if (!(groups_[list[i]].edge->bottom > sweepY)) {
        list[i] = list.back();
        list.pop_back();
        continue;
      }
      visit(list[i]);
      ++i;
    }
  }

  std::vector<Group>& groups_;
  int32_t columns_ = 1;
  double left_ = 0, width_ = 1;
  std::vector<std::vector<uint32_t>> grids_[2];  // slanted, vertical
  std::vector<uint32_t> narrow_[2], wide_[2];
};

}  // namespace

struct IMG_BandIndex {
  struct ByY {
    using is_transparent = void;
    bool operator()(const IMG_EdgeBand* a, const IMG_EdgeBand* b) const { return a->y < b->y; }
    // A band lies past y when it is above y and not the same.
    bool operator()(double y, const IMG_EdgeBand* b) const { return !(b->y < y || IMG_OutlineNear(b->y, y)); }
    bool operator()(const IMG_EdgeBand* b, double y) const { return b->y < y || IMG_OutlineNear(b->y, y); }
  };
  std::set<IMG_EdgeBand*, ByY> bands;
};

void IMG_BandIndexDelete::operator()(IMG_BandIndex* index) const { delete index; }

std::unique_ptr<IMG_BandIndex, IMG_BandIndexDelete> IMG_BandIndex_Make(const IMG_EdgeTable* t) {
  std::unique_ptr<IMG_BandIndex, IMG_BandIndexDelete> index(new IMG_BandIndex);
  for (IMG_EdgeBand* band = t->firstBand; band; band = band->next) index->bands.insert(index->bands.end(), band);
  return index;
}

IMG_EdgeBand* IMG_BandIndex_Find(const IMG_BandIndex* index, double y) {
  auto past = index->bands.upper_bound(y);
  return past == index->bands.begin() ? nullptr : *std::prev(past);
}

void IMG_BandIndex_Add(IMG_BandIndex* index, IMG_EdgeBand* band) { index->bands.insert(band); }

void IMG_OutlineOrder_Band(IMG_EdgeBand* band, bool walk) {
  std::vector<IMG_Edge*> edges = Listed(band->first);
  if (edges.size() < 2) return;
  // Sorted insertion puts a later edge before earlier equal ones: the
  // stable sort of the edges in reverse.
  std::reverse(edges.begin(), edges.end());
  if (walk || edges.size() <= kWalkedEdges || !SortByClusterAndSlope(edges)) {
    std::reverse(edges.begin(), edges.end());
    band->first = nullptr;
    for (IMG_Edge* e : edges) InsertSorted(&band->first, e);
    edges = Listed(band->first);
  }
  band->first = Link(edges);
  band->last = edges.back();
}

IMG_Edge* IMG_OutlineOrder_Active(IMG_Edge* active, bool walk) {
  size_t count = 0;
  bool inOrder = true;
  for (const IMG_Edge* e = active; e; e = e->next, ++count)
    if (e->next && IMG_OutlineOrder_Before(e->next, e)) inOrder = false;
  if (inOrder) return active;
  if (walk || count <= kWalkedEdges) return ExchangeNeighbours(active);
  // Exchanging neighbours never passes equal edges: it ends in the stable
  // sort, when the x values fall into clusters. Between bands only a few
  // edges change places, so an insertion sort does it in a step an edge.
  const std::vector<IMG_Edge*> listed = Listed(active);
  std::vector<IMG_Edge*> edges = listed;
  for (size_t i = 1; i < edges.size(); ++i) {
    IMG_Edge* e = edges[i];
    size_t j = i;
    for (; j > 0 && IMG_OutlineOrder_Before(e, edges[j - 1]); --j) edges[j] = edges[j - 1];
    edges[j] = e;
  }
  if (SortedInClusters(edges)) return Link(edges);
  return ExchangeNeighbours(Link(listed));
}

std::vector<double> IMG_OutlineOrder_Crossings(const IMG_EdgeTable* t) {
  std::vector<Group> groups = Groups(t);
  std::vector<Hit> hits;
  Sweep sweep(groups);
  for (uint32_t index = 0; index < groups.size(); ++index) {
    const Group& f = groups[index];
    const IMG_Edge* fe = f.edge;
    sweep.Meet(f, f.band->y, [&](uint32_t other) {
      const Group& e = groups[other];
      const IMG_Edge* ee = e.edge;
      if (ee->slope == fe->slope) return;  // parallel: no crossing
      double y;
      // The pair test takes the earlier edge first, and only a later edge
      // taller than 1 that starts above the earlier one's bottom.
      if (fe->bottom - fe->y > 1 && f.band->y < ee->bottom && fe->bottom > e.band->y &&
          IMG_OutlineFill_EdgeCrossing(ee, fe, &y))
        hits.push_back({e.ranks[0], f.ranks[0], y});
      // Copies of e that come after f's first, in the same band.
      if (e.band == f.band && e.ranks.back() > f.ranks[0] && ee->bottom - ee->y > 1 && e.band->y < fe->bottom &&
          ee->bottom > f.band->y && IMG_OutlineFill_EdgeCrossing(fe, ee, &y))
        hits.push_back({f.ranks[0], *std::upper_bound(e.ranks.begin(), e.ranks.end(), f.ranks[0]), y});
    });
    sweep.Add(index);
  }
  std::sort(hits.begin(), hits.end(),
            [](const Hit& a, const Hit& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
  std::vector<double> ys;
  ys.reserve(hits.size());
  for (const Hit& h : hits) ys.push_back(h.y);
  return ys;
}
