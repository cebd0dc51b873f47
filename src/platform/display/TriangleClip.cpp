#include "platform/display/TriangleClip.h"

#include <array>
#include <cmath>
#include <tuple>

namespace platform {

namespace {

// One of the box's four edges as a half-plane: kept where side(v) >= 0.
struct Edge {
  int axis;      // 0: x, 1: y
  double limit;  // the edge's coordinate
  double sign;   // +1 keeps what is past the limit, -1 what is before it
  double side(const Vertex& v) const { return sign * ((axis == 0 ? v.x : v.y) - limit); }
};

uint8_t mixByte(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

Vertex mix(const Vertex& a, const Vertex& b, double t) {
  Vertex v;
  v.x = static_cast<float>(a.x + (b.x - a.x) * t);
  v.y = static_cast<float>(a.y + (b.y - a.y) * t);
  v.r = mixByte(a.r, b.r, t);
  v.g = mixByte(a.g, b.g, t);
  v.b = mixByte(a.b, b.b, t);
  v.a = mixByte(a.a, b.a, t);
  v.u = static_cast<float>(a.u + (b.u - a.u) * t);
  v.v = static_cast<float>(a.v + (b.v - a.v) * t);
  return v;
}

// A triangle cut by four half-planes has at most 3 + 4 corners.
using Polygon = std::array<Vertex, 8>;

int clipAgainst(const Edge& e, const Polygon& in, int n, Polygon& out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vertex& a = in[i];
    const Vertex& b = in[(i + 1) % n];
    const double sa = e.side(a), sb = e.side(b);
    if (sa >= 0) out[m++] = a;
    if ((sa >= 0) != (sb >= 0)) out[m++] = mix(a, b, sa / (sa - sb));
  }
  return m;
}

// A right angle with both legs along the axes: half of an upright rectangle, which the
// rasterizer draws as a scaled copy rather than a triangle.
bool uprightCorner(const Vertex& a, const Vertex& b, const Vertex& c) {
  const Vertex* p[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Vertex& o = *p[i];
    const Vertex& q = *p[(i + 1) % 3];
    const Vertex& r = *p[(i + 2) % 3];
    if ((o.x == q.x && o.y == r.y) || (o.y == q.y && o.x == r.x)) return true;
  }
  return false;
}

}  // namespace

void clipTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const Rect& box, std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
  const int first = static_cast<int>(outVertices.size());
  outVertices.insert(outVertices.end(), vertices, vertices + vertexCount);
  const std::array<Edge, 4> edges{Edge{0, box.x, 1}, Edge{0, box.right(), -1}, Edge{1, box.y, 1},
                                  Edge{1, box.bottom(), -1}};
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const Vertex* corner[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
    bool inside = true, outside = false;
    for (const Edge& e : edges) {
      int in = 0;
      for (const Vertex* c : corner) in += e.side(*c) >= 0;
      inside = inside && in == 3;
      outside = outside || in == 0;
    }
    if (outside) continue;
    if (inside) {
      outIndices.insert(outIndices.end(),
                        {first + indices[t], first + indices[t + 1], first + indices[t + 2]});
      continue;
    }
    const int base = static_cast<int>(outVertices.size());
    Polygon a{}, b{};
    int n = 3;
    for (int i = 0; i < 3; ++i) a[i] = *corner[i];
    for (const Edge& e : edges) {
      n = clipAgainst(e, a, n, b);
      a = b;
      if (n < 3) break;
    }
    if (n < 3) continue;
    for (int i = 0; i < n; ++i) outVertices.push_back(a[i]);
    for (int i = 1; i + 1 < n; ++i) outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
  }
}

void splitLargeTriangles(std::vector<Vertex>& vertices, std::vector<int>& indices, double maxArea) {
  if (!(maxArea > 0)) return;
  auto area = [&](int a, int b, int c) {
    const Vertex &p = vertices[a], &q = vertices[b], &r = vertices[c];
    return std::abs((double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x)) /
           2;
  };
  auto length2 = [&](int a, int b) {
    const double dx = double(vertices[b].x) - vertices[a].x, dy = double(vertices[b].y) - vertices[a].y;
    return dx * dx + dy * dy;
  };
  std::vector<int> out;
  std::vector<std::array<int, 3>> pending;
  out.reserve(indices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    pending.push_back({indices[t], indices[t + 1], indices[t + 2]});
    while (!pending.empty()) {
      auto [a, b, c] = pending.back();
      pending.pop_back();
      if (area(a, b, c) <= maxArea || uprightCorner(vertices[a], vertices[b], vertices[c])) {
        out.insert(out.end(), {a, b, c});
        continue;
      }
      // Rotate so that a-b is the longest edge, then cut it at its middle m.
      if (length2(b, c) >= length2(a, b) && length2(b, c) >= length2(c, a)) {
        std::tie(a, b, c) = std::make_tuple(b, c, a);
      } else if (length2(c, a) >= length2(a, b)) {
        std::tie(a, b, c) = std::make_tuple(c, a, b);
      }
      const int m = static_cast<int>(vertices.size());
      vertices.push_back(mix(vertices[a], vertices[b], 0.5));
      pending.push_back({a, m, c});
      pending.push_back({m, b, c});
    }
  }
  indices.swap(out);
}

}  // namespace platform
