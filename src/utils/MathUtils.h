#pragma once
// The game's own math helpers: random integers in a range, facing angles, arranging nodes
// evenly on a circle or an arc. Angles here are exact (std::atan2), degrees for rotations
// and plain radians (0 to the right, counter-clockwise in maths, clockwise on screen) for the
// arrangements.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/QBPoint.h"

class MathUtils {
 public:
  MathUtils() = delete;

  // min + round-half-up(random x (max - min)) with the platform's random source: an
  // integer offset from min whose two ends are half as likely as the values between.
  static double getRandom(double min, double max);
  // The rotation that turns an object's up direction from (x1, y1) towards (x2, y2).
  static double rotateTowards(double x1, double y1, double x2, double y2);
  // The same turned away from (x2, y2).
  static double rotateAway(double x1, double y1, double x2, double y2);
  static double degreesToRadians(double degrees);
  static double radiansToDegrees(double radians);

  // Places the nodes evenly on a circle, the first at `startAngle` (radians). Null entries
  // are skipped but still take their place.
  template <class T>
  static void arrangeDisplayObjectInCircle(const QBPoint& centre, double radius, double startAngle,
                                           const std::vector<std::shared_ptr<T>>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      place(list[i].get(), centre, radius, startAngle + 2 * M_PI * i / n);
    }
  }
  // Places the nodes evenly on an arc, the first at `startAngle`, the last at `endAngle`. A
  // single node goes to `startAngle`.
  template <class T>
  static void arrangeDisplayObjectInArc(const QBPoint& centre, double radius, double startAngle,
                                        double endAngle, const std::vector<std::shared_ptr<T>>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      double f = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
      place(list[i].get(), centre, radius, startAngle + (endAngle - startAngle) * f);
    }
  }
  template <class T>
  static void arrangeBaseElementInCircle(const QBPoint& centre, double radius, double startAngle,
                                         const std::vector<std::shared_ptr<T>>& list) {
    arrangeDisplayObjectInCircle(centre, radius, startAngle, list);
  }
  template <class T>
  static void arrangeBaseElementInArc(const QBPoint& centre, double radius, double startAngle,
                                      double endAngle, const std::vector<std::shared_ptr<T>>& list) {
    arrangeDisplayObjectInArc(centre, radius, startAngle, endAngle, list);
  }

 private:
  template <class T>
  static void place(T* node, const QBPoint& centre, double radius, double angle) {
    if (!node) return;
    node->setX(std::cos(angle) * radius + centre.x);
    node->setY(std::sin(angle) * radius + centre.y);
  }
};
