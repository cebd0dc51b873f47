/*
 * Plain arithmetic on rectangles and affine matrices, sharing no state. Matrices from compose are
 * chained by multiply, undone by inverted, and carry rectangles through transformRect as
 * axis-aligned boxes.
 */
#include "platform/display/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect Rect::united(const Rect& o) const {
  if (o.isEmpty()) return *this;
  if (isEmpty()) return o;
  double l = std::min(x, o.x), t = std::min(y, o.y);
  double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

Rect Rect::intersected(const Rect& o) const {
  double l = std::max(x, o.x), t = std::max(y, o.y);
  double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Rectangles that only touch, such as x 0..10 and 10..20, give an empty result, never negative
  // sizes.
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

Matrix Matrix::multiply(const Matrix& p, const Matrix& c) {
  return {p.a * c.a + p.c * c.b,         p.b * c.a + p.d * c.b,
          p.a * c.c + p.c * c.d,         p.b * c.c + p.d * c.d,
          p.a * c.tx + p.c * c.ty + p.tx, p.b * c.tx + p.d * c.ty + p.ty};
}

Matrix Matrix::inverted() const {
  double det = a * d - b * c;
  // A zero scale on either axis makes det 0; every point then maps to (-tx, -ty), avoiding
  // division by zero.
  if (det == 0) return {0, 0, 0, 0, -tx, -ty};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Matrix Matrix::compose(double x, double y, double rotationDeg, double sx, double sy) {
  if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};
  double r = rotationDeg * M_PI / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

Rect Matrix::transformRect(const Rect& r) const {
  // Turning can bring any corner to an edge, so all four count: 10 by 20 at the origin turned 90
  // degrees spans x -20..0, y 0..10.
  Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.right(), r.bottom()}),
                apply({r.x, r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (int i = 1; i < 4; ++i) {
    l = std::min(l, p[i].x);
    rr = std::max(rr, p[i].x);
    t = std::min(t, p[i].y);
    bb = std::max(bb, p[i].y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace platform
