/*
 * Computes rounded random offsets, and facing angles in degrees from atan2's radians.
 */
#include "utils/MathUtils.h"

#include "platform/Random.h"

double MathUtils::getRandom(double min, double max) {
  // From 1 to 3, a draw of 0.2 gives 1 + floor(0.9) = 1; 0.25 gives 2.
  return min + std::floor(platform::random() * (max - min) + 0.5);
}

double MathUtils::rotateTowards(double x1, double y1, double x2, double y2) {
  // A target straight right has atan2 0, so up turns by 90.
  return radiansToDegrees(std::atan2(y2 - y1, x2 - x1)) + 90;
}

double MathUtils::rotateAway(double x1, double y1, double x2, double y2) {
  return radiansToDegrees(std::atan2(y2 - y1, x2 - x1)) - 90;
}

double MathUtils::degreesToRadians(double degrees) { return degrees * M_PI / 180; }

double MathUtils::radiansToDegrees(double radians) { return radians * 180 / M_PI; }
