#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its end) to the
// eased progress. Every curve gives exactly 0 at 0 and 1 at 1; the back curves overshoot in
// between (below 0 for BackIn, above 1 for BackOut).

namespace platform {

enum class Ease {
  Linear,
  QuadIn,
  QuadOut,  // the default of every tween
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  SineIn,
  SineOut,
  SineInOut,
  ExpoInOut,
  BackIn,   // overshoot 1.70158
  BackOut,  // overshoot 1.70158
};

// The standard overshoot of the back curves (about a 10% swing past the ends).
inline constexpr double kBackOvershoot = 1.70158;

// Eased progress of `t` in 0..1. Values outside 0..1 are clamped first.
double applyEase(Ease ease, double t);

}  // namespace platform
