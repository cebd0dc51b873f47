/*
 * Implements the engine's arithmetic, colour, text, type-name, motion and line helpers. The
 * functions work from their arguments alone, except that the velocity step reads
 * QBGlobals::elapsed, the line marker draws on the game's debug layer, and timer, random values
 * and web addresses go to the platform. The one thing kept between calls is the table of class
 * factories, filled by registerClass() and read by getClass(). The angle code shares one
 * convention: fastSin() accepts only one turn around zero, so rotatePoint() folds its angle before
 * each use.
 */
#include "engine/QBUtils.h"

#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/display/Shape.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// A function-local static is built on first use, so a registration made during another file's
// static initialisation finds the table ready.
std::map<std::string, QBUtils::ClassFactory>& classRegistry() {
  static std::map<std::string, QBUtils::ClassFactory> registry;
  return registry;
}

std::string twoDigits(long long v) {
  std::string s = std::to_string(v);
  return v < 10 ? "0" + s : s;
}

}  // namespace

double QBUtils::floor(double v) {
  double t = std::trunc(v);
  if (v > 0) return t;
  return t == v ? t : t - 1;
}

// The mirror of floor(): 2.1 truncates to 2 and gives 3, while -2.1 is already right at -2.
double QBUtils::ceil(double v) {
  double t = std::trunc(v);
  if (v > 0) return t != v ? t + 1 : t;
  return t;
}

double QBUtils::round(double v) { return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

// The upper limit is applied last, so `high` wins if the limits are crossed. NaN fails both
// comparisons and passes through.
double QBUtils::bound(double v, double low, double high) {
  double r = v < low ? low : v;
  return r > high ? high : r;
}

// Scales the seed to an integer, multiplies it modulo 2^31 - 1 and scales back. A seed of 0 yields
// 0 again, so a sequence needs a non-zero start.
double QBUtils::srand(double s) {
  // 69621 * (2^31 - 1) stays below 2^53, so the product is exact in a double.
  return std::fmod(69621.0 * std::trunc(s * 2147483647.0), 2147483647.0) / 2147483647.0;
}

int QBUtils::pickIndex(size_t length, unsigned start, unsigned count, double (*draw)()) {
  // Signed arithmetic lets a start beyond the end become negative and return -1 instead of
  // wrapping. With length 5 and start 2, a count of 0 or 10 becomes 3, so the pick is 2, 3 or 4.
  long long available = static_cast<long long>(length) - static_cast<long long>(start);
  long long k = count;
  if (k == 0 || k > available) k = available;
  if (k <= 0) return -1;
  return static_cast<int>(start + static_cast<long long>(draw() * static_cast<double>(k)));
}

double QBUtils::platformRandom() { return platform::random(); }

uint64_t QBUtils::getTicks() { return platform::Host::current().timerMs(); }

std::string QBUtils::formatTicks(uint64_t start, uint64_t end) {
  // Subtracting as doubles keeps an end before the start negative: 2000 to 500 gives "-1.5s".
  double ms = static_cast<double>(end) - static_cast<double>(start);
  return numberToText(ms / 1000) + "s";
}

uint32_t QBUtils::makeColor(uint32_t red, uint32_t green, uint32_t blue, double alpha) {
  // Fractions truncate: 0.5 becomes 127. Exactly 1 counts as a fraction and gives 255.
  uint32_t a = static_cast<uint32_t>(static_cast<int64_t>(alpha > 1 ? alpha : alpha * 255)) & 0xFF;
  return a << 24 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}

uint32_t QBUtils::makeColorFromHSB(double hue, double saturation, double brightness, double alpha) {
  double red = 0, green = 0, blue = 0;
  if (saturation == 0) {
    red = green = blue = brightness;
  } else {
    // 360 is the same hue as 0, but would fall into slice 6, which has no case.
    if (hue == 360) hue = 0;
    int slice = static_cast<int>(hue / 60);
    // `f` is the position inside the 60-degree slice. Hue 90 at full saturation and brightness is
    // slice 1 with f = 0.5, so q = 0.5 and p = 0, giving red 127, green 255, blue 0.
    double f = hue / 60 - slice;
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * f);
    double t = brightness * (1 - saturation * (1 - f));
    switch (slice) {
      case 0:
        red = brightness;
        green = t;
        blue = p;
        break;
      case 1:
        red = q;
        green = brightness;
        blue = p;
        break;
      case 2:
        red = p;
        green = brightness;
        blue = t;
        break;
      case 3:
        red = p;
        green = q;
        blue = brightness;
        break;
      case 4:
        red = t;
        green = p;
        blue = brightness;
        break;
      case 5:
        red = brightness;
        green = p;
        blue = q;
        break;
      // Hues above 360 end here and leave the colour black.
      default:
        break;
    }
  }
  auto byte = [](double c) { return static_cast<uint32_t>(static_cast<int64_t>(c * 255)) & 0xFF; };
  uint32_t a = static_cast<uint32_t>(static_cast<int64_t>(alpha > 1 ? alpha : alpha * 255)) & 0xFF;
  return a << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

std::array<double, 4> QBUtils::getRGBA(uint32_t color) {
  return {static_cast<double>((color >> 16) & 0xFF), static_cast<double>((color >> 8) & 0xFF),
          static_cast<double>(color & 0xFF), static_cast<double>((color >> 24) & 0xFF) / 255};
}

std::array<double, 4> QBUtils::getHSB(uint32_t color) {
  double r = static_cast<double>((color >> 16) & 0xFF) / 255;
  double g = static_cast<double>((color >> 8) & 0xFF) / 255;
  double b = static_cast<double>(color & 0xFF) / 255;
  double mx = std::max(r, std::max(g, b));
  double mn = std::min(r, std::min(g, b));
  double dif = mx - mn;
  double saturation = mx != 0 ? dif / mx : 0;
  double hue = 0;
  // Greys have no hue and `dif` is 0 for them, so the divisions below must be skipped; hue stays
  // 0.
  if (saturation != 0) {
    if (r == mx)
      hue = (g - b) / dif;
    else if (g == mx)
      hue = 2 + (b - r) / dif;
    else
      hue = 4 + (r - g) / dif;
    hue *= 60;
    // Negative when red is the largest and blue exceeds green: 0xFF00FF gives -60, which becomes
    // 300.
    if (hue < 0) hue += 360;
  }
  return {hue, saturation, mx, static_cast<double>((color >> 24) & 0xFF) / 255};
}

std::string QBUtils::formatTime(double seconds, bool showMS) {
  // Minutes are not carried into hours: 3725 seconds gives "62:05".
  std::string text = std::to_string(static_cast<long long>(seconds / 60)) + ":";
  text += twoDigits(static_cast<long long>(seconds) % 60);
  if (showMS) {
    text += ".";
    text += twoDigits(static_cast<long long>((seconds - std::trunc(seconds)) * 100));
  }
  return text;
}

std::string QBUtils::formatMoney(double amount, bool showDecimal, bool englishStyle) {
  if (amount < 0) return "-" + formatMoney(-amount, showDecimal, englishStyle);
  long long n = static_cast<long long>(amount);
  std::string text, separator;
  while (n > 0) {
    // Groups are built from the right, so the separator stays empty until one group exists:
    // 1234567 grows as "567", "234,567", "1,234,567".
    if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
    long long r = n % 1000;
    n /= 1000;
    std::string digits = std::to_string(r);
    // Every group except the leftmost needs three digits, or 1005 would read "1,5".
    if (n > 0) digits.insert(0, 3 - digits.size(), '0');
    text = digits + separator + text;
  }
  if (showDecimal) {
    // Cents are truncated, not rounded: 2.999 gives 99.
    long long c = static_cast<long long>(amount * 100) - static_cast<long long>(amount) * 100;
    text += englishStyle ? "." : ",";
    text += twoDigits(c);
  }
  return text;
}

std::string QBUtils::numberToText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Fixed notation of the tiniest doubles takes over 320 characters. to_chars writes no
  // terminating zero, so the string is cut at `res.ptr`.
  char buf[400];
  auto fmt = std::abs(v) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
  auto res = std::to_chars(buf, buf + sizeof buf, v, fmt);
  return std::string(buf, res.ptr);
}

std::string QBUtils::getClassName(const std::type_info& type, bool simple) {
  int status = 0;
  // The demangler returns memory from malloc, so it is copied and then released with free. If
  // demangling fails, the raw type name is used.
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  std::string dotted;
  dotted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  if (simple) {
    size_t dot = dotted.rfind('.');
    if (dot != std::string::npos) return dotted.substr(dot + 1);
  }
  return dotted;
}

void QBUtils::registerClass(const std::string& dottedName, ClassFactory factory) {
  classRegistry()[dottedName] = std::move(factory);
}

QBUtils::ClassFactory QBUtils::getClass(const std::string& dottedName) {
  auto& reg = classRegistry();
  // find() rather than operator[], so that asking for an unknown name adds no empty entry.
  auto it = reg.find(dottedName);
  return it == reg.end() ? ClassFactory() : it->second;
}

bool QBUtils::openURL(const std::string& address) { return platform::Host::current().openURL(address); }

double QBUtils::computeVelocity(double velocity, double acceleration, double drag, double max) {
  const double e = QBGlobals::elapsed;
  if (acceleration != 0) {
    velocity += acceleration * e;
  } else if (drag != 0) {
    // Drag stops at zero instead of overshooting: with k = 5, a velocity of 8 becomes 3, and 3
    // becomes 0.
    double k = drag * e;
    if (velocity - k > 0)
      velocity -= k;
    else if (velocity + k < 0)
      velocity += k;
    else
      velocity = 0;
  }
  if (velocity != 0 && max != 10000) {
    if (velocity > max)
      velocity = max;
    else if (velocity < -max)
      velocity = -max;
  }
  return velocity;
}

// A parabola through 0, ±pi/2 and ±pi, then a correction that pulls it towards the true sine. For
// pi/6 the parabola gives 0.5556 and the correction 0.5. Outside [-pi, pi] the parabola runs away,
// so callers fold the angle first.
double QBUtils::fastSin(double a) {
  double y = 1.27323954 * a - 0.405284735 * a * std::abs(a);
  return y + 0.225 * (y * std::abs(y) - y);
}

// Angle 0 does not return the point itself: about pivot (0, 0), (10, 0) goes to (-10, 0) at 0
// degrees and to (0, 10) at 90.
QBPoint& QBUtils::rotatePoint(double x, double y, double pivotX, double pivotY, double angle,
                              QBPoint& result) {
  double a = angle * -0.017453293;
  while (a < -3.14159265) a += 6.28318531;
  while (a > 3.14159265) a -= 6.28318531;
  double s = fastSin(a);
  // Cosine is the sine a quarter turn further on; the shift can pass pi, hence the second fold.
  a += 1.57079632;
  if (a > 3.14159265) a -= 6.28318531;
  double c = fastSin(a);
  double dx = x - pivotX;
  double dy = pivotY + y;
  return result.make(-(pivotX + c * dx - s * dy), pivotY - s * dx - c * dy);
}

double QBUtils::getAngleXY(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  // Coinciding points would divide 0 by 0 below.
  if (dx == 0 && dy == 0) return 0;
  const double q = 3.14159265 * 0.25;
  double ay = std::abs(dy);
  // A ratio of the sides stands in for the arc tangent, giving 0 to the right and 90 degrees
  // straight up or down before the sign of dy is applied.
  double r = dx >= 0 ? q - q * (dx - ay) / (dx + ay) : 3 * q - q * (dx + ay) / (ay - dx);
  r = (dy < 0 ? -r : r) * 57.2957796;
  // Turns zero from right to up and keeps the range: down-left is 135 here and becomes -135, not
  // 225.
  return r > 90 ? r - 270 : r + 90;
}

double QBUtils::getDistanceXY(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

bool QBUtils::isDistanceBelow(double x1, double y1, double x2, double y2, double limit) {
  if (!(limit > 0)) return false;  // a distance is never below 0 (nor below NaN)
  double dx = x2 - x1;
  double dy = y2 - y1;
  double d2 = dx * dx + dy * dy;
  double l2 = limit * limit;
  // Far from the boundary the squares decide; 1e-12 is far beyond their rounding error.
  if (d2 > l2 * (1 + 1e-12)) return false;
  if (d2 < l2 * (1 - 1e-12)) return true;
  // NaN coordinates fail both tests above and give false here.
  return std::sqrt(d2) < limit;
}

QBPoint& QBUtils::movePointOnLine(double x1, double y1, double x2, double y2, double t, QBPoint& result) {
  return result.make(x1 + t * (x1 - x2), y1 + t * (y1 - y2));
}

bool QBUtils::checkLinesIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                     double x4, double y4) {
  // Each line is written as a*x + b*y = c and the pair solved by determinants. The lines count as
  // endless, so the crossing may lie outside both segments; d is 0 when they are parallel.
  double a1 = y2 - y1, b1 = x1 - x2, c1 = a1 * x1 + b1 * y1;
  double a2 = y4 - y3, b2 = x3 - x4, c2 = a2 * x3 + b2 * y3;
  double d = a1 * b2 - a2 * b1;
  if (d == 0) return false;
  QBGame* game = QBGlobals::game();
  if (game && game->debugSprite) {
    auto marker = QBGlobals::drawCircle(game->debugSprite, 3);
    marker->setPosition((b2 * c1 - b1 * c2) / d, (a1 * c2 - a2 * c1) / d);
  }
  return false;
}

bool QBUtils::checkLineVSCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                                            double radius) {
  double dx = x2 - x1, dy = y2 - y1;
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) return false;
  double t = dotProduct(cx - x1, cy - y1, dx, dy) / len2;
  // Clamping picks the segment's nearest point. For (0, 0) to (10, 0) and centre (13, 4), t = 1.3
  // becomes 1, the offset is (-3, -4), and radius 5 just touches.
  t = bound(t, 0, 1);
  double px = x1 + t * dx - cx, py = y1 + t * dy - cy;
  return px * px + py * py <= radius * radius;
}
