/*
 * Union and intersection of editor rectangles; both treat the all-zero rectangle as empty and
 * answer it when nothing overlaps.
 */
#include "IGraphicsTypes.h"

#include <algorithm>

IBounds IBounds::Union(const IBounds& r) const {
  if (Empty()) return r;
  if (r.Empty()) return *this;
  return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
          std::max(bottom, r.bottom)};
}

IBounds IBounds::Intersect(const IBounds& r) const {
  if (Empty() || r.Empty()) return {};
  const IBounds c{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                  std::min(bottom, r.bottom)};
  // Edges that only touch, e.g. right 10 against left 10, give no overlap.
  if (c.left >= c.right || c.top >= c.bottom) return {};
  return c;
}
