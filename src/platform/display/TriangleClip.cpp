#include "platform/display/TriangleClip.h"

#include <algorithm>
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

std::array<Edge, 4> edgesOf(const Rect& box) {
  return {Edge{0, box.x, 1}, Edge{0, box.right(), -1}, Edge{1, box.y, 1}, Edge{1, box.bottom(), -1}};
}

// The triangle cut to the box's edges: its polygon's corner count (0 when nothing is left).
int clipToEdges(const std::array<Edge, 4>& edges, const Vertex* const corner[3], Polygon& a) {
  Polygon b{};
  int n = 3;
  for (int i = 0; i < 3; ++i) a[i] = *corner[i];
  for (const Edge& e : edges) {
    n = clipAgainst(e, a, n, b);
    a = b;
    if (n < 3) return 0;
  }
  return n;
}

bool finite(const Vertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

bool sameColour(const Vertex& a, const Vertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool inUnit(float t) { return t >= 0.0f && t <= 1.0f; }

Vertex unitUv(Vertex v) {
  v.u = std::clamp(v.u, 0.0f, 1.0f);
  v.v = std::clamp(v.v, 0.0f, 1.0f);
  return v;
}

}  // namespace

void clipTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const Rect& box, std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
  const int first = static_cast<int>(outVertices.size());
  outVertices.insert(outVertices.end(), vertices, vertices + vertexCount);
  const std::array<Edge, 4> edges = edgesOf(box);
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
    Polygon a{};
    const int n = clipToEdges(edges, corner, a);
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
      if (area(a, b, c) <= maxArea) {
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

bool isCopiedRectangle(const Vertex* v, const int prev[3], const int cur[3], bool textured, int& a, int& b) {
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2];
  if (shared != 2) return false;
  // SDL's own search, step by step: a "top left" and a "bottom right" corner of the current
  // triangle, its third corner c, and the previous triangle's corner c2 that is neither.
  const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
  auto x = [&](int k) { return v[k].x; };
  auto y = [&](int k) { return v[k].y; };
  if (x(k0) <= x(k1) && y(k0) <= y(k1))
    a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
  else
    a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
  if (x(k0) >= x(k1) && y(k0) >= y(k1))
    b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
  else
    b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
  const int c = k0 != a && k0 != b ? k0 : (k1 != a && k1 != b ? k1 : k2);
  const int c2 = prev[0] != a && prev[0] != b ? prev[0] : (prev[1] != a && prev[1] != b ? prev[1] : prev[2]);
  auto squareWith = [&](int k) { return (x(a) == x(k) && y(b) == y(k)) || (y(a) == y(k) && x(b) == x(k)); };
  if (!squareWith(c) || !squareWith(c2)) return false;
  if (!sameColour(v[a], v[b]) || !sameColour(v[a], v[c]) || !sameColour(v[a], v[c2])) return false;
  if (textured)
    for (int k : {a, b, c, c2})
      if (!inUnit(v[k].u) || !inUnit(v[k].v)) return false;
  return true;
}

namespace {

// The run being filled, of one kind: copied rectangles, or triangles with no shared corner.
class RunLayout {
 public:
  RunLayout(const Vertex* vertices, const SoftwareLimits& limits, SoftwareBatch& out)
      : _v(vertices), _limits(limits), _out(out),
        _box{limits.target.x - limits.margin, limits.target.y - limits.margin,
             limits.target.width + 2 * limits.margin, limits.target.height + 2 * limits.margin},
        _edges(edgesOf(_box)) {}

  void triangle(const int t[3]) {
    const Vertex* corner[3] = {&_v[t[0]], &_v[t[1]], &_v[t[2]]};
    for (const Vertex* c : corner)
      if (!finite(*c)) return;
    begin(false);
    Polygon p{};
    const int n = clipToEdges(_edges, corner, p);
    const int base = static_cast<int>(_pieces.size());
    for (int i = 0; i < n; ++i) _pieces.push_back(unitUv(p[i]));
    for (int i = 1; i + 1 < n; ++i) _pieceIndices.insert(_pieceIndices.end(), {base, base + i, base + i + 1});
  }

  // The two triangles SDL copies as the rectangle between corners a and b.
  void rectangle(const int prev[3], const int cur[3], int a, int b) {
    for (int k : {prev[0], prev[1], prev[2], cur[0], cur[1], cur[2]})
      if (!finite(_v[k])) return;
    const Vertex &va = _v[a], &vb = _v[b];
    const double x0 = std::min(va.x, vb.x), x1 = std::max(va.x, vb.x);
    const double y0 = std::min(va.y, vb.y), y1 = std::max(va.y, vb.y);
    if (x1 < _box.x || x0 > _box.right() || y1 < _box.y || y0 > _box.bottom()) return;
    const bool inside = x0 >= _box.x && x1 <= _box.right() && y0 >= _box.y && y1 <= _box.bottom();
    // A rectangle past the widened target is cut to the target and two pixels about it, at
    // the texel edges just outside, the texture coordinates following each axis as SDL's copy
    // maps them (from corner a to corner b).
    double cx0 = x0, cx1 = x1, cy0 = y0, cy1 = y1;
    if (!inside) {
      const Rect& t = _limits.target;
      cx0 = std::max(x0, t.x - 2), cx1 = std::min(x1, t.right() + 2);
      cy0 = std::max(y0, t.y - 2), cy1 = std::min(y1, t.bottom() + 2);
      if (cx1 <= cx0 || cy1 <= cy0) return;  // nothing of it on the target
      alignToTexels(va.x, vb.x, va.u, vb.u, _limits.textureWidth, _limits.margin, cx0, cx1);
      alignToTexels(va.y, vb.y, va.v, vb.v, _limits.textureHeight, _limits.margin, cy0, cy1);
    }
    begin(true);
    const int base = static_cast<int>(_out.vertices.size()) - _run.firstVertex;
    int seen[4] = {-1, -1, -1, -1};
    auto local = [&](int k) {
      for (int i = 0; i < 4; ++i) {
        if (seen[i] == k) return base + i;
        if (seen[i] < 0) {
          seen[i] = k;
          Vertex w = _v[k];
          if (!inside) {
            w.x = static_cast<float>(w.x <= x0 ? cx0 : cx1);
            w.y = static_cast<float>(w.y <= y0 ? cy0 : cy1);
            w.u = static_cast<float>(along(va.x, vb.x, va.u, vb.u, w.x));
            w.v = static_cast<float>(along(va.y, vb.y, va.v, vb.v, w.y));
          }
          _out.vertices.push_back(unitUv(w));
          return base + i;
        }
      }
      return base;  // four corners at most: two triangles that share two
    };
    for (int k : {prev[0], prev[1], prev[2], cur[0], cur[1], cur[2]}) _out.indices.push_back(local(k));
  }

  void finish() { end(); }

 private:
  // The texture coordinate at p along an axis that runs from p0 (coordinate t0) to p1 (t1).
  static double along(double p0, double p1, double t0, double t1, double p) {
    return p1 == p0 ? t0 : t0 + (p - p0) / (p1 - p0) * (t1 - t0);
  }

  // Moves the cut [c0, c1] of the axis from p0 (texture coordinate t0) to p1 (t1) outwards to
  // the nearest texel edges of a texture `side` texels long, within the axis's own ends and
  // by at most `most` (a texel larger than that stays cut where it is).
  static void alignToTexels(double p0, double p1, double t0, double t1, int side, double most, double& c0,
                            double& c1) {
    if (side <= 0 || t0 == t1 || p0 == p1) return;
    const double lo = std::min(p0, p1), hi = std::max(p0, p1);
    auto snap = [&](double c, bool towardLow) {
      const double texel = along(p0, p1, t0, t1, c) * side;
      // Towards the low end the texel coordinate moves towards that end's.
      const double endTexel = along(p0, p1, t0, t1, towardLow ? lo : hi) * side;
      const double edge = endTexel < texel ? std::floor(texel) : std::ceil(texel);
      const double at = p0 + (edge / side - t0) / (t1 - t0) * (p1 - p0);
      return std::clamp(at, lo, hi);
    };
    if (c0 > lo) {
      const double at = snap(c0, true);
      if (at <= c0 && c0 - at <= most) c0 = at;
    }
    if (c1 < hi) {
      const double at = snap(c1, false);
      if (at >= c1 && at - c1 <= most) c1 = at;
    }
  }

  void begin(bool rectangles) {
    if (_open && _rectangles == rectangles) return;
    end();
    _open = true;
    _rectangles = rectangles;
    _run = SoftwareBatch::Run{};
    _run.firstVertex = static_cast<int>(_out.vertices.size());
    _run.firstIndex = static_cast<int>(_out.indices.size());
  }

  void end() {
    if (!_open) return;
    _open = false;
    if (!_rectangles) {
      splitLargeTriangles(_pieces, _pieceIndices, _limits.maxArea);
      _out.vertices.insert(_out.vertices.end(), _pieces.begin(), _pieces.end());
      _out.indices.insert(_out.indices.end(), _pieceIndices.begin(), _pieceIndices.end());
      _pieces.clear();
      _pieceIndices.clear();
    }
    _run.vertexCount = static_cast<int>(_out.vertices.size()) - _run.firstVertex;
    _run.indexCount = static_cast<int>(_out.indices.size()) - _run.firstIndex;
    if (_run.indexCount > 0) _out.runs.push_back(_run);
  }

  const Vertex* _v;
  const SoftwareLimits& _limits;
  SoftwareBatch& _out;
  const Rect _box;
  const std::array<Edge, 4> _edges;
  bool _open = false, _rectangles = false;
  SoftwareBatch::Run _run;
  std::vector<Vertex> _pieces;
  std::vector<int> _pieceIndices;
};

}  // namespace

void layForSoftware(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    const SoftwareLimits& limits, SoftwareBatch& out) {
  out.vertices.clear();
  out.indices.clear();
  out.runs.clear();
  RunLayout layout(vertices, limits, out);
  const bool textured = limits.textureWidth > 0 && limits.textureHeight > 0;
  walkAsSoftware(
      vertices, vertexCount, indices, indexCount, textured,
      [&](const int* prev, const int* cur, int a, int b) { layout.rectangle(prev, cur, a, b); },
      [&](const int* corners) { layout.triangle(corners); });
  layout.finish();
}

}  // namespace platform
