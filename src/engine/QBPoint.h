#pragma once
// A 2D point or vector in world units (x to the right, y downwards). A plain value: copy it
// freely; `make`, `copyFrom` and `copyTo` return the object they filled so calls chain.
#include "platform/display/Geometry.h"

class QBPoint {
 public:
  double x = 0;
  double y = 0;

  QBPoint(double px = 0, double py = 0) : x(px), y(py) {}

  QBPoint& make(double px = 0, double py = 0) {
    x = px;
    y = py;
    return *this;
  }
  QBPoint& copyFrom(const QBPoint& o) { return make(o.x, o.y); }
  QBPoint& copyTo(QBPoint& o) const { return o.make(x, y); }

  // Conversion from and to the display tree's own point.
  QBPoint& copyFromPlatform(const platform::Point& p) { return make(p.x, p.y); }
  platform::Point& copyToPlatform(platform::Point& p) const {
    p.x = x;
    p.y = y;
    return p;
  }
};
