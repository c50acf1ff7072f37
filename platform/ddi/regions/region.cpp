// Regions: banded rectangle lists and their combinations.
#include "ddi/regions/region.h"

#include <algorithm>

namespace velwin::ddi {
namespace {

RECTL Normalised(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

// One band of a region: rectangles [first, last) sharing top and bottom.
struct Band {
  size_t first, last;
};

std::vector<Band> Bands(const std::vector<RECTL>& rects) {
  std::vector<Band> bands;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i + 1;
    while (j < rects.size() && rects[j].top == rects[i].top) ++j;
    bands.push_back({i, j});
    i = j;
  }
  return bands;
}

// Spans of the band of `rects` that covers row y, starting the search at
// `band` (moved forward); none when no band covers y.
void SpansAt(const std::vector<RECTL>& rects, const std::vector<Band>& bands, size_t& band, LONG y,
             std::vector<LONG>& spans) {
  // `band` never moves back, so calls that share a cursor must ask for rows in ascending order.
  spans.clear();
  while (band < bands.size() && rects[bands[band].first].bottom <= y) ++band;
  // y may fall in a gap between two bands; the cursor then already stands on the lower one and
  // waits there.
  if (band == bands.size() || rects[bands[band].first].top > y) return;
  for (size_t i = bands[band].first; i < bands[band].last; ++i) {
    spans.push_back(rects[i].left);
    spans.push_back(rects[i].right);
  }
}

// Combines two sorted span lists with a set operation on "inside a" and "inside b".
template <typename Op>
void CombineSpans(const std::vector<LONG>& a, const std::vector<LONG>& b, Op op, std::vector<LONG>& out) {
  out.clear();
  size_t i = 0, j = 0;
  // Each list alternates entry and exit edges, so crossing one flips its flag. For xor of {0, 10}
  // and {5, 15} the result changes at 0, 5, 10 and 15, giving {0, 5, 10, 15}.
  bool in_a = false, in_b = false, in = false;
  while (i < a.size() || j < b.size()) {
    LONG x;
    if (j == b.size() || (i < a.size() && a[i] <= b[j])) x = a[i];
    else x = b[j];
    // Take every edge at x from both lists before asking op. With {0, 5} and {5, 10} a union is
    // then inside on both sides of 5 and yields {0, 10}, not two touching spans.
    for (; i < a.size() && a[i] == x; ++i) in_a = !in_a;
    for (; j < b.size() && b[j] == x; ++j) in_b = !in_b;
    // op must be false when both flags are, otherwise the last span would never be closed and
    // `out` would have odd length.
    const bool now = op(in_a, in_b);
    if (now != in) {
      out.push_back(x);
      in = now;
    }
  }
}

template <typename Op>
Region Combine(const std::vector<RECTL>& a, const std::vector<RECTL>& b, Op op) {
  // Every top and bottom of either input becomes a cut, so neither input changes between two
  // neighbouring cuts and sampling the upper one stands for all rows of the slice.
  std::vector<LONG> ys;
  ys.reserve(2 * (a.size() + b.size()));
  for (const RECTL& r : a) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECTL& r : b) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  const std::vector<Band> bands_a = Bands(a), bands_b = Bands(b);
  size_t band_a = 0, band_b = 0;
  std::vector<LONG> spans_a, spans_b, spans;
  Region::Builder builder;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    SpansAt(a, bands_a, band_a, ys[k], spans_a);
    SpansAt(b, bands_b, band_b, ys[k], spans_b);
    CombineSpans(spans_a, spans_b, op, spans);
    // Slices may be finer than the result needs, or empty; AddBand joins equal neighbours and
    // drops empty ones.
    builder.AddBand(ys[k], ys[k + 1], spans.data(), spans.size() / 2);
  }
  return builder.Finish();
}

}  // namespace

Region::Region(const RECTL& rect) {
  const RECTL r = Normalised(rect);
  if (r.left < r.right && r.top < r.bottom) rects_.push_back(r);
}

Region Region::FromRects(const RECTL* rects, size_t count) {
  std::vector<RECTL> sorted;
  sorted.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const RECTL r = Normalised(rects[i]);
    if (r.left < r.right && r.top < r.bottom) sorted.push_back(r);
  }
  std::sort(sorted.begin(), sorted.end(), [](const RECTL& p, const RECTL& q) { return p.top < q.top; });
  std::vector<LONG> ys;
  for (const RECTL& r : sorted) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // Sweep down the rows: the rectangles covering a band are the active ones,
  // kept sorted by left edge so each band merges them in one pass.
  Builder builder;
  std::vector<RECTL> active;
  std::vector<LONG> spans;
  size_t next = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const LONG y = ys[k];
    // Drop ended rectangles before adding new ones. What remains covers the whole slice down to
    // ys[k + 1], because its own bottom is also a cut.
    std::erase_if(active, [y](const RECTL& r) { return r.bottom <= y; });
    for (; next < sorted.size() && sorted[next].top <= y; ++next) {
      const auto at = std::upper_bound(active.begin(), active.end(), sorted[next].left,
                                       [](LONG left, const RECTL& r) { return left < r.left; });
      active.insert(at, sorted[next]);
    }
    spans.clear();
    for (const RECTL& rect : active) {
      const LONG l = rect.left, r = rect.right;
      // Touching counts as overlapping, so {0, 5} and {5, 10} become {0, 10}. The maximum keeps a
      // nested rectangle from shortening the span: {0, 20} followed by {5, 10} stays {0, 20}.
      if (!spans.empty() && l <= spans.back()) {
        spans.back() = std::max(spans.back(), r);
      } else {
        spans.push_back(l);
        spans.push_back(r);
      }
    }
    builder.AddBand(y, ys[k + 1], spans.data(), spans.size() / 2);
  }
  return builder.Finish();
}

RECTL Region::Bounds() const {
  if (rects_.empty()) return RECTL{0, 0, 0, 0};
  RECTL b{rects_.front().left, rects_.front().top, rects_.front().right, rects_.back().bottom};
  for (const RECTL& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
  }
  return b;
}

bool Region::Contains(LONG x, LONG y) const {
  // Bottoms never decrease along the list, so the first rectangle ending
  // below y starts the only band that can hold it.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), y, [](LONG v, const RECTL& r) { return v < r.bottom; });
  if (it == rects_.end() || it->top > y) return false;
  for (const LONG top = it->top; it != rects_.end() && it->top == top; ++it) {
    // Spans run left to right, so an x before this one lies in a gap or left of the band.
    if (x < it->left) return false;
    if (x < it->right) return true;
  }
  return false;
}

Region Region::Union(const Region& other) const {
  return Combine(rects_, other.rects_, [](bool a, bool b) { return a || b; });
}
Region Region::Intersect(const Region& other) const {
  return Combine(rects_, other.rects_, [](bool a, bool b) { return a && b; });
}
Region Region::Subtract(const Region& other) const {
  return Combine(rects_, other.rects_, [](bool a, bool b) { return a && !b; });
}
Region Region::Xor(const Region& other) const {
  return Combine(rects_, other.rects_, [](bool a, bool b) { return a != b; });
}

bool Region::operator==(const Region& other) const {
  return std::equal(rects_.begin(), rects_.end(), other.rects_.begin(), other.rects_.end(),
                    [](const RECTL& p, const RECTL& q) {
                      return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
                    });
}

// Bands must come top to bottom, and spans sorted by left edge. The new band is appended first and
// then compared with the previous one, which is stretched instead when the two match.
void Region::Builder::AddBand(LONG top, LONG bottom, const LONG* spans, size_t span_count) {
  if (top >= bottom) return;
  const size_t start = rects_.size();
  for (size_t i = 0; i < span_count; ++i) {
    const LONG l = spans[2 * i], r = spans[2 * i + 1];
    if (l >= r) continue;
    if (rects_.size() > start && l <= rects_.back().right) {
      rects_.back().right = std::max(rects_.back().right, r);  // touching spans are one
    } else {
      rects_.push_back(RECTL{l, top, r, bottom});
    }
  }
  // A band without spans leaves last_band_ alone; the next band then fails the bottom == top test
  // across the gap and stays separate.
  if (rects_.size() == start) return;
  // Merge with the band above when it ends here and has the same spans.
  const size_t count = rects_.size() - start;
  // The previous band runs from last_band_ to start, so their difference is its span count.
  if (start > 0 && start - last_band_ == count && rects_[last_band_].bottom == top) {
    bool same = true;
    for (size_t i = 0; i < count && same; ++i)
      same = rects_[last_band_ + i].left == rects_[start + i].left &&
             rects_[last_band_ + i].right == rects_[start + i].right;
    if (same) {
      // last_band_ still marks the stretched band, so a third equal one can extend it again: rows
      // [0, 5), [5, 8) and [8, 10) end as one rectangle per span.
      for (size_t i = 0; i < count; ++i) rects_[last_band_ + i].bottom = bottom;
      rects_.resize(start);
      return;
    }
  }
  last_band_ = start;
}

Region Region::Builder::Finish() {
  Region r;
  r.rects_ = std::move(rects_);
  // A moved-from vector has unspecified contents; clearing it and resetting the index lets the
  // builder start a new region.
  rects_.clear();
  last_band_ = 0;
  return r;
}

}  // namespace velwin::ddi
