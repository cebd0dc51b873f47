#pragma once
// Plain value types of the display tree: points, rectangles and 2D affine matrices.
// Coordinates are stage units, x to the right, y downwards.

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  // Smallest rectangle holding both; an empty rectangle adds nothing.
  Rect united(const Rect& o) const;
  Rect intersected(const Rect& o) const;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point applyVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // parent * child: first child, then parent.
  static Matrix multiply(const Matrix& parent, const Matrix& child);
  Matrix inverted() const;
  // Translation, then rotation (degrees, clockwise on screen), then scale.
  static Matrix compose(double x, double y, double rotationDeg, double sx, double sy);
  // Axis-aligned bounds of a rectangle transformed by this matrix.
  Rect transformRect(const Rect& r) const;
};

}  // namespace platform
