/*
 * Maps progress t to an eased fraction: t outside 0 to 1 is settled first, then each curve has its
 * own closed formula.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {

double applyEase(Ease ease, double t) {
  // The ends are returned exactly; the ExpoInOut formula alone would give about 0.0005 at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double pi = std::numbers::pi;
  constexpr double s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::QuadInOut:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::CubicIn:
      return t * t * t;
    case Ease::CubicOut: {
      const double u = t - 1;
      return u * u * u + 1;
    }
    case Ease::CubicInOut: {
      if (t < 0.5) return 4 * t * t * t;
      // u runs from -1 to 0 here: t = 0.75 gives u = -0.5 and a result of 0.9375.
      const double u = 2 * t - 2;
      return 0.5 * u * u * u + 1;
    }
    case Ease::SineIn:
      return 1 - std::cos(t * pi / 2);
    case Ease::SineOut:
      return std::sin(t * pi / 2);
    case Ease::SineInOut:
      return -0.5 * (std::cos(pi * t) - 1);
    case Ease::ExpoInOut:
      return t < 0.5 ? 0.5 * std::exp2(20 * t - 10) : 1 - 0.5 * std::exp2(10 - 20 * t);
    case Ease::BackIn:
      // With a positive s this is negative while t < s / (s + 1).
      return t * t * ((s + 1) * t - s);
    case Ease::BackOut: {
      const double u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

}  // namespace platform
