#pragma once
// An axis-aligned rectangle in world units; (x, y) is its top-left corner.
#include "platform/display/Geometry.h"

class QBRect {
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  QBRect(double px = 0, double py = 0, double w = 0, double h = 0) : x(px), y(py), width(w), height(h) {}

  double left() const { return x; }
  double right() const { return x + width; }
  double top() const { return y; }
  double bottom() const { return y + height; }

  QBRect& make(double px = 0, double py = 0, double w = 0, double h = 0) {
    x = px;
    y = py;
    width = w;
    height = h;
    return *this;
  }
  QBRect& copyFrom(const QBRect& o) { return make(o.x, o.y, o.width, o.height); }
  QBRect& copyTo(QBRect& o) const { return o.make(x, y, width, height); }

  QBRect& copyFromPlatform(const platform::Rect& r) { return make(r.x, r.y, r.width, r.height); }
  platform::Rect& copyToPlatform(platform::Rect& r) const {
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
  }

  // Strict on every side: rectangles that only touch do not overlap.
  bool overlaps(const QBRect& o) const {
    return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
  }
};
