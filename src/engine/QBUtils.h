#pragma once
// The engine's stateless helpers: arithmetic that matches the game's own rounding rules,
// unseeded random picks, colours, texts for times, money and arrays, type names, motion and
// angle arithmetic (with the fast sine the collision positions depend on) and line tests.
// Angles are degrees, 0 up, clockwise on screen, unless a function says radians.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/QBPoint.h"

class QBBasic;

class QBUtils {
 public:
  QBUtils() = delete;

  // Degrees to radians; the name is spelled as the engine has always spelled it.
  static constexpr double degressToRadians = 0.017453293;

  static double abs(double v) { return v > 0 ? v : -v; }
  static double floor(double v);
  static double ceil(double v);
  // Halves away from zero: 2.5 gives 3, -2.5 gives -3.
  static double round(double v);
  static double min(double a, double b) { return a <= b ? a : b; }
  static double max(double a, double b) { return a >= b ? a : b; }
  static double bound(double v, double low, double high);

  // One step of the seeded generator, s in [0, 1) to the next value in [0, 1).
  static double srand(double s);

  // The index that getRandom picks in an array of `length` slots, or -1 for none. `draw`
  // gives a uniform value in [0, 1) and is called only when there is something to pick.
  static int pickIndex(size_t length, unsigned start, unsigned count, double (*draw)());
  // `count` swaps of two slots picked with `draw` (i first, then j).
  template <class T>
  static std::vector<T>& shuffleWith(std::vector<T>& array, unsigned count, double (*draw)()) {
    const size_t n = array.size();
    if (n == 0) return array;
    for (unsigned k = 0; k < count; ++k) {
      size_t i = static_cast<size_t>(draw() * static_cast<double>(n));
      size_t j = static_cast<size_t>(draw() * static_cast<double>(n));
      std::swap(array[i], array[j]);
    }
    return array;
  }

  // Unseeded versions of QBGlobals::shuffle and QBGlobals::getRandom (platform random).
  template <class T>
  static std::vector<T>& shuffle(std::vector<T>& array, unsigned count) {
    return shuffleWith(array, count, &platformRandom);
  }
  // A pointer to the picked element, or null for no array or nothing to pick.
  template <class T>
  static T* getRandom(std::vector<T>* array, unsigned start = 0, unsigned count = 0) {
    if (!array) return nullptr;
    int i = pickIndex(array->size(), start, count, &platformRandom);
    return i < 0 ? nullptr : &(*array)[static_cast<size_t>(i)];
  }
  template <class T>
  static const T* getRandom(const std::vector<T>* array, unsigned start = 0, unsigned count = 0) {
    return getRandom(const_cast<std::vector<T>*>(array), start, count);
  }

  // The platform's millisecond timer.
  static uint64_t getTicks();
  // "1.5s" for 1500 ms.
  static std::string formatTicks(uint64_t start, uint64_t end);

  // 0xAARRGGBB. Components are taken modulo 256; alpha up to 1 is a fraction, above 1 a byte.
  static uint32_t makeColor(uint32_t red, uint32_t green, uint32_t blue, double alpha = 1);
  // Hue in degrees [0, 360], saturation and brightness 0..1.
  static uint32_t makeColorFromHSB(double hue, double saturation, double brightness, double alpha = 1);
  // Red, green, blue 0..255 and alpha 0..1.
  static std::array<double, 4> getRGBA(uint32_t color);
  // Hue 0 <= h < 360, saturation, brightness and alpha 0..1.
  static std::array<double, 4> getHSB(uint32_t color);

  // "m:ss", or "m:ss.hh" with hundredths.
  static std::string formatTime(double seconds, bool showMS = false);
  // The elements' texts joined by ", "; "" for no array.
  template <class T>
  static std::string formatArray(const std::vector<T>* array) {
    std::string out;
    if (!array) return out;
    for (size_t i = 0; i < array->size(); ++i) {
      if (i > 0) out += ", ";
      out += elementText((*array)[i]);
    }
    return out;
  }
  // "1,234,567.89" (English style) or "1.234.567,89". Meant for amounts >= 0; a negative
  // amount gets a leading "-" and the text of its absolute value.
  static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
  // The shortest decimal text that reads back as the same number ("1.5", "3", "0.016").
  static std::string numberToText(double v);

  // Type names in dotted form ("platform.Stage", "PlayState"); `simple` keeps only the part
  // after the last dot.
  static std::string getClassName(const std::type_info& type, bool simple = false);
  template <class T>
  static std::string getClassName(const T& object, bool simple = false) {
    return getClassName(typeid(object), simple);
  }
  template <class A, class B>
  static bool compareClassNames(const A& a, const B& b) {
    return typeid(a) == typeid(b);
  }
  // Factories of engine objects by dotted type name, so a type can be made from its name
  // (QBGlobals::resetState). Registering a name again replaces its factory.
  using ClassFactory = std::function<std::shared_ptr<QBBasic>()>;
  static void registerClass(const std::string& dottedName, ClassFactory factory);
  template <class T>
  static void registerClass() {
    registerClass(getClassName(typeid(T)), [] { return std::make_shared<T>(); });
  }
  // The factory registered under the name; an empty function when none is.
  static ClassFactory getClass(const std::string& dottedName);

  // Opens an http or https address in the browser; false when refused.
  static bool openURL(const std::string& address);

  // The velocity after one step of QBGlobals::elapsed seconds. Drag applies only without
  // acceleration and never reverses the sign; a maximum of exactly 10000 means no limit.
  static double computeVelocity(double velocity, double acceleration = 0, double drag = 0,
                                double max = 10000);

  // Fast sine for a in [-pi, pi] radians.
  static double fastSin(double a);
  // The point turned by `angle` degrees about the pivot, with the fast sine. With pivot
  // (0, 0): (-x cos t - y sin t, x sin t - y cos t).
  static QBPoint& rotatePoint(double x, double y, double pivotX, double pivotY, double angle,
                              QBPoint& result);
  static QBPoint rotatePoint(double x, double y, double pivotX, double pivotY, double angle) {
    QBPoint p;
    return rotatePoint(x, y, pivotX, pivotY, angle, p);
  }
  // Direction from one point to another, in (-180, 180]; exact on the axes and diagonals,
  // up to about four degrees off between them. 0 when the points coincide.
  static double getAngle(const QBPoint& from, const QBPoint& to) {
    return getAngleXY(from.x, from.y, to.x, to.y);
  }
  static double getAngleXY(double x1, double y1, double x2, double y2);
  static double getDistance(const QBPoint& a, const QBPoint& b) { return getDistanceXY(a.x, a.y, b.x, b.y); }
  static double getDistanceXY(double x1, double y1, double x2, double y2);
  // Exactly getDistanceXY(...) < limit, but the square root is taken only when the squared
  // distance lies within rounding of the squared limit (the collision tests' hot path).
  static bool isDistanceBelow(double x1, double y1, double x2, double y2, double limit);

  // (x1 + t (x1 - x2), y1 + t (y1 - y2)): t = 0 gives the first point, t = -1 the second.
  static QBPoint& movePointOnLine(double x1, double y1, double x2, double y2, double t, QBPoint& result);
  static QBPoint movePointOnLine(double x1, double y1, double x2, double y2, double t) {
    QBPoint p;
    return movePointOnLine(x1, y1, x2, y2, t, p);
  }
  // A debugging aid: marks the crossing point of the two lines on the debug layer and
  // always answers false.
  static bool checkLinesIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                     double x4, double y4);
  // Whether the segment comes within `radius` of the centre (touching counts). A segment of
  // zero length gives false.
  static bool checkLineVSCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                                            double radius);
  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

 private:
  static double platformRandom();

  template <class T>
  static std::string elementText(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) {
      return numberToText(static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(v);
    } else {
      return v ? v->toString() : std::string("null");
    }
  }
};
