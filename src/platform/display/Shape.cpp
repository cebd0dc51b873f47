/*
 * Records drawing calls as primitives, each with a copy of the fill and line style in force, and
 * turns them into triangles only when they are next rendered. The triangles are cached in local
 * space and rebuilt when the dirty flag is set; moving or tinting the shape only repeats the
 * transform in renderContent. Bounds and hit tests read the primitives directly, so they are right
 * even before the first render.
 */
#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Vertex colored(double x, double y, uint32_t rgb, double alpha) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<uint8_t>((rgb >> 16) & 0xFF),
          static_cast<uint8_t>((rgb >> 8) & 0xFF), static_cast<uint8_t>(rgb & 0xFF),
          toByte(static_cast<float>(alpha)), 0, 0};
}

// Radius 10 gives 16 segments, 50 gives 40 and 200 gives 96. The radius is in local units, so a
// scaled-up shape gets no extra segments.
int circleSegments(double r) { return std::clamp(static_cast<int>(r * 0.8), 16, 96); }

}  // namespace

void Shape::clear() {
  _prims.clear();
  _filling = false;
  _lineThickness = 0;
  _dirty = true;
}

// Leaves the dirty flag alone: primitives already recorded keep their own style, so the cached
// triangles still hold.
void Shape::beginFill(uint32_t color, double alpha) {
  _filling = true;
  _fillColor = color & 0xFFFFFF;
  _fillAlpha = alpha;
}

void Shape::endFill() { _filling = false; }

void Shape::lineStyle(double thickness, uint32_t color, double alpha) {
  _lineThickness = thickness;
  _lineColor = color & 0xFFFFFF;
  _lineAlpha = alpha;
}

void Shape::drawRect(double x, double y, double w, double h) {
  _prims.push_back({Kind::Rect, x, y, w, h, _filling, _fillColor, _fillAlpha, _lineThickness, _lineColor, _lineAlpha});
  _dirty = true;
}

void Shape::drawCircle(double x, double y, double radius) {
  _prims.push_back({Kind::Circle, x, y, radius, radius, _filling, _fillColor, _fillAlpha, _lineThickness, _lineColor,
                    _lineAlpha});
  _dirty = true;
}

void Shape::moveTo(double x, double y) {
  _penX = x;
  _penY = y;
}

// The line starts at the pen and leaves the pen at its end, so successive calls form a path.
// Without a line thickness it is still recorded and counts in the bounds, but draws nothing.
void Shape::lineTo(double x, double y) {
  _prims.push_back({Kind::Line, _penX, _penY, x, y, false, 0, 0, _lineThickness, _lineColor, _lineAlpha});
  _penX = x;
  _penY = y;
  _dirty = true;
}

Rect Shape::contentBounds() const {
  Rect r;
  for (const auto& p : _prims) {
    double half = p.lineThickness > 0 ? p.lineThickness / 2 : 0;
    Rect b;
    switch (p.kind) {
      case Kind::Rect:
        b = {std::min(p.x, p.x + p.w), std::min(p.y, p.y + p.h), std::abs(p.w), std::abs(p.h)};
        break;
      case Kind::Circle:
        b = {p.x - p.w, p.y - p.w, 2 * p.w, 2 * p.w};
        break;
      case Kind::Line:
        b = {std::min(p.x, p.w), std::min(p.y, p.h), std::abs(p.w - p.x), std::abs(p.h - p.y)};
        break;
    }
    // Outlines straddle the edge, so half the thickness is added on each side: a line from (0,0)
    // to (10,0) of thickness 2 gives x -1, y -1, width 12, height 2.
    b = {b.x - half, b.y - half, b.width + 2 * half, b.height + 2 * half};
    // A line along one axis without thickness would have a box of no area; a tiny extent keeps it
    // from being empty. A single point stays at zero size.
    if (b.width <= 0 && b.height > 0) b.width = 1e-9;
    if (b.height <= 0 && b.width > 0) b.height = 1e-9;
    r = r.united(b);
  }
  return r;
}

// Only fills are hit; outlines and lines let the pointer through.
bool Shape::hitTestContent(Point l) const {
  for (const auto& p : _prims) {
    if (!p.filled) continue;
    if (p.kind == Kind::Rect) {
      Rect b{std::min(p.x, p.x + p.w), std::min(p.y, p.y + p.h), std::abs(p.w), std::abs(p.h)};
      if (b.contains(l.x, l.y)) return true;
    } else if (p.kind == Kind::Circle) {
      double dx = l.x - p.x, dy = l.y - p.y;
      if (dx * dx + dy * dy <= p.w * p.w) return true;
    }
  }
  return false;
}

// Primitives are emitted in recording order, fill before outline, so later ones paint over earlier
// ones. It is const because it only writes the mutable cache.
void Shape::tessellate() const {
  _local.clear();
  _indices.clear();
  auto quad = [&](Point a, Point b, Point c, Point d, uint32_t rgb, double alpha) {
    int base = static_cast<int>(_local.size());
    for (Point p : {a, b, c, d}) _local.push_back(colored(p.x, p.y, rgb, alpha));
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
  };
  auto segment = [&](double x1, double y1, double x2, double y2, double t, uint32_t rgb, double alpha) {
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len <= 0) return;
    // The line's normal, scaled to half the thickness: from (0,0) to (10,0) with t = 2 it is
    // (0,1), so the quad spans y -1 to 1. The length test above prevents a division by zero.
    double nx = -dy / len * t / 2, ny = dx / len * t / 2;
    quad({x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}, rgb, alpha);
  };
  for (const auto& p : _prims) {
    bool outline = p.lineThickness > 0;
    if (p.kind == Kind::Rect) {
      if (p.filled) quad({p.x, p.y}, {p.x + p.w, p.y}, {p.x + p.w, p.y + p.h}, {p.x, p.y + p.h}, p.fillColor, p.fillAlpha);
      if (outline) {
        double t = p.lineThickness, h = t / 2;
        // Top and bottom edges reach out by h to fill the corners, and the sides are shortened by
        // h so that translucent corners are not painted twice. For a 10 x 10 rectangle at the
        // origin with t = 2, the top runs from x -1 to 11 and the left side from y 1 to 9.
        segment(p.x - h, p.y, p.x + p.w + h, p.y, t, p.lineColor, p.lineAlpha);
        segment(p.x - h, p.y + p.h, p.x + p.w + h, p.y + p.h, t, p.lineColor, p.lineAlpha);
        segment(p.x, p.y + h, p.x, p.y + p.h - h, t, p.lineColor, p.lineAlpha);
        segment(p.x + p.w, p.y + h, p.x + p.w, p.y + p.h - h, t, p.lineColor, p.lineAlpha);
      }
    } else if (p.kind == Kind::Circle) {
      int n = circleSegments(p.w);
      if (p.filled) {
        int centre = static_cast<int>(_local.size());
        _local.push_back(colored(p.x, p.y, p.fillColor, p.fillAlpha));
        // The rim's first point is repeated at i = n, so the last triangle of the fan can use
        // centre + 2 + i without wrapping round. With n = 16 that makes 18 vertices and 16
        // triangles.
        for (int i = 0; i <= n; ++i) {
          double a = 2 * M_PI * i / n;
          _local.push_back(colored(p.x + p.w * std::cos(a), p.y + p.w * std::sin(a), p.fillColor, p.fillAlpha));
        }
        for (int i = 0; i < n; ++i)
          for (int k : {centre, centre + 1 + i, centre + 2 + i}) _indices.push_back(k);
      }
      if (outline) {
        // The outline is a ring of n quads, half its thickness inside the radius and half outside.
        double ri = p.w - p.lineThickness / 2, ro = p.w + p.lineThickness / 2;
        for (int i = 0; i < n; ++i) {
          double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
          quad({p.x + ro * std::cos(a0), p.y + ro * std::sin(a0)}, {p.x + ro * std::cos(a1), p.y + ro * std::sin(a1)},
               {p.x + ri * std::cos(a1), p.y + ri * std::sin(a1)}, {p.x + ri * std::cos(a0), p.y + ri * std::sin(a0)},
               p.lineColor, p.lineAlpha);
        }
      }
    } else if (outline) {
      segment(p.x, p.y, p.w, p.h, p.lineThickness, p.lineColor, p.lineAlpha);
    }
  }
  _dirty = false;
}

void Shape::renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const {
  if (_prims.empty()) return;
  if (_dirty) tessellate();
  // Primitives may yield no triangles, such as lines drawn without a thickness.
  if (_local.empty()) return;
  // The buffer is reused from frame to frame; addTriangles copies the vertices, so overwriting it
  // next time does not disturb the list.
  _scratch.resize(_local.size());
  for (size_t i = 0; i < _local.size(); ++i) {
    const Vertex& v = _local[i];
    Point p = world.apply({v.x, v.y});
    _scratch[i] = {static_cast<float>(p.x), static_cast<float>(p.y), toByte(v.r / 255.0f * color.r),
                   toByte(v.g / 255.0f * color.g),     toByte(v.b / 255.0f * color.b),
                   toByte(v.a / 255.0f * color.a),     0, 0};
  }
  out.addTriangles(nullptr, true, _scratch.data(), static_cast<int>(_scratch.size()), _indices.data(),
                   static_cast<int>(_indices.size()));
}

}  // namespace platform
